#pragma once

#include "IniFile.h"

#include <wx/app.h>

#include <memory>
#include <optional>
#include <string>

class AutoSaveDriver;
class AutoSaveFiles;
class AutoSaveScheduler;
class CMainFrame;
class CTavorinDoc;
class DocFileIO;
class UpdateService;
class WxDocShell;
class wxCloseEvent;

// The application: the installation and per-user settings files, the per-user folder with its
// autosave folder, the document's shell with the wx windows, the one document with its file layer,
// the main window, and the autosave of the run with the offer of what earlier runs left behind.
class CTavorinApp : public wxApp {
public:
    CTavorinApp();
    ~CTavorinApp() override;

    bool OnInit() override;
    int OnExit() override;

    CTavorinDoc* GetDocument() const { return m_doc.get(); }
    const IniFile& GetSettingIni() const { return m_settingIni; }

private:
    // The newer-version notice; false when the user chose to end the program there.
    bool CheckForNewerVersion();
    // The frame's commands that the application itself answers.
    void PlugCommands(CMainFrame& frame);
    void OnMainFrameClose(wxCloseEvent& event);

    IniFile m_settingIni;
    IniFile m_userIni;
    std::unique_ptr<UpdateService> m_update;
    std::optional<std::string> m_latestVersion;
    std::unique_ptr<WxDocShell> m_shell;
    std::unique_ptr<DocFileIO> m_fileIO;
    std::unique_ptr<CTavorinDoc> m_doc;
    std::unique_ptr<AutoSaveFiles> m_autoSaveFiles;
    std::unique_ptr<AutoSaveScheduler> m_autoSave;
    std::unique_ptr<AutoSaveDriver> m_autoSaveDriver;
};
