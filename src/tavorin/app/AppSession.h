#pragma once

#include "IniFile.h"
#include "RecentFileList.h"
#include "VersionNotice.h"
#include "WindowOnScreen.h"

#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AutoSaveDriver;
class AutoSaveFiles;
class AutoSaveScheduler;
class CMainFrame;
class CTavorinDoc;
class DocFileIO;
class Log;
class PlanOperations;
class UpdateService;
class WxDocShell;

// One run of the program, from start-up to shut-down, in this order:
//   the trace switched on when the per-user "log" folder exists; the installation settings; the
//   newer-version notice (its "アプリ終了" ends the run here); the per-user folder, its autosave
//   folder and "Tavorin.ini" with the options read from it; the document's shell (holding both
//   settings files) and the template resolver; the recent files from the profile; the document with
//   its file layer; the autosave; the main window (the application's top window) with the
//   application's own commands plugged in; when asked, the program made the user's opener of ".tavo" files if they
//   have none.
// Once the window is up, StartDocument says first when a settings file leads to no regular file
// (which is then neither read nor replaced), then makes the first document: the offer of earlier runs'
// autosave copies; after a restore nothing else; otherwise the file named on the command line
// (File > Open of that path; a file that does not open ends the run), else the file of a copy
// declined as older than it, else File > New.
// Shutdown releases the lock, lets the document write the options and "Tavorin.ini" (once), writes
// the recent files, removes this run's autosave copies and uninstalls the shell.
//
// CTavorinApp runs one; tests run one in a per-user folder of their own.
class AppSession {
public:
    struct Options {
        // The document file named on the command line; empty for none.
        std::string file;
        // The installation settings folder; empty: "<program folder>/../Setting".
        std::filesystem::path settingFolder;
        // The notice's dialog; none: the real one.
        NoticeDialog notice;
        // Only the real program registers itself with the desktop, never a test's session.
        bool registerFileType = false;
    };

    AppSession();
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // False when the run ends at once (the user ended it from the newer-version notice).
    bool Start(const Options& options);
    // The first document, once the main window is up; false when the run must end (the file named
    // on the command line did not open).
    bool StartDocument();
    // StartDocument from the event loop once the main window is on the screen, so that every
    // question of the start comes up over it and stays above it; done gets StartDocument's answer.
    // A window the manager neither maps nor minimises is waited for only as long as the bound.
    void StartDocumentWhenShown(std::function<void(bool started)> done,
                                std::chrono::milliseconds bound = kOnScreenWaitBound);
    // The save prompt before the window closes; false keeps the run going.
    bool CanClose();
    void Shutdown();

    CTavorinDoc* GetDocument() const { return m_doc.get(); }
    CMainFrame* GetFrame() const { return m_frame.get(); }
    IniFile& GetUserSettings() { return m_userIni; }
    const IniFile& GetInstallSettings() const { return m_settingIni; }
    RecentFileList& GetRecentFiles() { return m_recent; }
    AutoSaveScheduler* GetAutoSave() const { return m_autoSave.get(); }

private:
    void LoadLayouts(Log& trace);
    void InstallTemplates(Log& trace);
    void RegisterFileType(Log& trace);
    void PlugCommands(CMainFrame& frame);

    Options m_options;
    IniFile m_settingIni;
    IniFile m_userIni;
    RecentFileList m_recent;
    std::unique_ptr<UpdateService> m_update;
    std::optional<std::string> m_latestVersion;
    std::unique_ptr<WxDocShell> m_shell;
    std::unique_ptr<DocFileIO> m_fileIO;
    std::unique_ptr<CTavorinDoc> m_doc;
    std::unique_ptr<AutoSaveFiles> m_autoSaveFiles;
    std::unique_ptr<AutoSaveScheduler> m_autoSave;
    std::unique_ptr<AutoSaveDriver> m_autoSaveDriver;
    std::unique_ptr<PlanOperations> m_planOperations;
    wxWeakRef<CMainFrame> m_frame;
    // Why a settings file is neither read nor written, said at the start; empty when both are files.
    std::string m_settingsRefusal;
    bool m_started = false;
};
