#include "WxDocShell.h"

#include "MainFrame.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

const char* const kFileFilter = "Tavorin Files (*.tavo)|*.tavo";

wxWindow* Parent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

int ShowBox(const std::string& text, long style)
{
    return wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(CMainFrame::kTitle), style, Parent());
}

std::optional<std::string> ChoosePath(const std::string& suggestedFile, long style)
{
    wxFileDialog dialog(Parent(), wxEmptyString, wxEmptyString, wxString::FromUTF8(suggestedFile), kFileFilter,
                        style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath().utf8_string();
}

} // namespace

void WxDocShell::ShowMessage(const std::string& text)
{
    ShowBox(text, wxOK | wxICON_EXCLAMATION);
}

DocShell::Answer WxDocShell::AskYesNoCancel(const std::string& text)
{
    switch (ShowBox(text, wxYES_NO | wxCANCEL | wxICON_QUESTION)) {
    case wxYES: return Answer::Yes;
    case wxNO: return Answer::No;
    default: return Answer::Cancel;
    }
}

void WxDocShell::BeginBusy()
{
    wxBeginBusyCursor();
}

void WxDocShell::EndBusy()
{
    wxEndBusyCursor();
}

std::optional<int> WxDocShell::ChooseStart(const std::vector<std::string>&)
{
    return std::nullopt;
}

std::optional<std::string> WxDocShell::ChooseOpenPath()
{
    return ChoosePath(std::string(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

std::optional<std::string> WxDocShell::ChooseSavePath(const std::string& suggestedName)
{
    return ChoosePath(suggestedName.empty() ? std::string() : suggestedName + ".tavo",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}
