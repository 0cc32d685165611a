#pragma once

#include <wx/app.h>

#include <memory>
#include <string>

class AppSession;
class CTavorinDoc;
class wxCloseEvent;
class wxCmdLineParser;

// The application: runs one AppSession (start-up, the document and its main window, shut-down) in
// the toolkit's event loop. The command line may name one document file to open.
class CTavorinApp : public wxApp {
public:
    CTavorinApp();
    ~CTavorinApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    CTavorinDoc* GetDocument() const;

private:
    void OnMainFrameClose(wxCloseEvent& event);

    std::unique_ptr<AppSession> m_session;
    std::string m_file;
};
