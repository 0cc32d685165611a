#include <wx/wx.h>

// Until the real shell exists the program shows its empty main window and exits when it is closed.
class CTavorinApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("タヴォリ"), wxDefaultPosition, wxSize(1024, 768));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(CTavorinApp);
