#include "TavorinApp.h"

#include "AboutDlg.h"
#include "AutoSaveDriver.h"
#include "AutoSaveFiles.h"
#include "AutoSaveRestore.h"
#include "AutoSaveScheduler.h"
#include "CommandIds.h"
#include "DialogSettings.h"
#include "DialogXmlHandlers.h"
#include "DocFileIO.h"
#include "Log.h"
#include "MainFrame.h"
#include "OfficeSession.h"
#include "PathUtils.h"
#include "SchoolNameDlg.h"
#include "SettingInfo.h"
#include "ToolkitBackend.h"
#include "UiFont.h"
#include "TavorinDoc.h"
#include "UiXmlHandlers.h"
#include "UpdateService.h"
#include "VersionNotice.h"
#include "WxDocShell.h"

#include <wx/utils.h>

#include <filesystem>
#include <system_error>

CTavorinApp::CTavorinApp() = default;

CTavorinApp::~CTavorinApp() = default;

bool CTavorinApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    // The toolkit has chosen its backend: what the program starts chooses its own.
    ForgetPreferredBackend();
    SetAppDisplayName(wxString::FromUTF8(CMainFrame::kTitle));
    Log::StartTracing(Log::PerUserLogFolder());

    const std::string settingPath = (GetSettingFolderPath() / "TavorinSetting.ini").lexically_normal().string();
    if (m_settingIni.Load(settingPath)) {
        Log log("CTavorinApp::OnInit", false, false);
        log.Write(" Load %s ok ", settingPath.c_str());
    }
    SetUiFontFace(m_settingIni.GetString("Setting", "FontFaceName", kDefaultUiFontFace));
    m_update = std::make_unique<UpdateService>(m_settingIni);
    // The layouts are installed beside the settings: "<program folder>/../xrc".
    RegisterDialogXmlHandlers();
    for (const std::string& file : LoadLayoutFolder(std::filesystem::path(GetModuleFolder()) / ".." / "xrc")) {
        Log log("CTavorinApp::OnInit", false, false);
        log.Write(" cannot load layout %s ", file.c_str());
    }
    if (!CheckForNewerVersion()) {
        // Ends the run as a normal exit, once the loop runs.
        CallAfter([this] { ExitMainLoop(); });
        return true;
    }
    // A folder that cannot be made goes unreported: what needs it later fails quietly.
    if (const std::string userFolder = GetPerUserFolder(); !userFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(userFolder, ec);
        DialogBaseCore::s_iniFolder = userFolder;
        m_userIni.Load(userFolder + "Tavorin.ini");
        SettingInfo::Instance().Load(m_userIni);
    }

    // Before the document, which reads its display settings from the per-user file when it is made.
    m_shell = std::make_unique<WxDocShell>(&m_userIni, &m_settingIni);
    InstallDocShell(m_shell.get());
    m_fileIO = std::make_unique<DocFileIO>();
    m_doc = std::make_unique<CTavorinDoc>();
    m_doc->SetFileIO(m_fileIO.get());

    m_autoSaveFiles = std::make_unique<AutoSaveFiles>(AutoSaveFiles::DefaultFolder());
    m_autoSaveFiles->Start();
    m_autoSave = std::make_unique<AutoSaveScheduler>(*m_doc, *m_fileIO, *m_autoSaveFiles);

    auto* frame = new CMainFrame(*m_doc);
    frame->Bind(wxEVT_CLOSE_WINDOW, &CTavorinApp::OnMainFrameClose, this);
    PlugCommands(*frame);
    SetTopWindow(frame);
    m_autoSaveDriver = std::make_unique<AutoSaveDriver>(*m_autoSave, *frame);
    frame->Show();
    // Once the window is up, so that the questions have it as their parent.
    CallAfter([this] { AutoSaveRestore::Offer(*m_doc, *m_fileIO, *m_autoSaveFiles, *m_autoSave); });
    return true;
}

bool CTavorinApp::CheckForNewerVersion()
{
    m_latestVersion = m_update->ReadLatestVersion();
    return !RunVersionNotice(m_latestVersion, Date(std::string()).GetTime(),
                             MakeNoticeDialog(nullptr, m_update->GetDownloadUrl()));
}

void CTavorinApp::PlugCommands(CMainFrame& frame)
{
    CommandSlots& slots = frame.GetCommandSlots();
    slots.Plug(Cmd::AppAbout, [this, &frame] {
        CAboutDlg dialog(&frame, m_latestVersion, m_update->GetDownloadUrl());
        dialog.ShowModal();
    });
    slots.Plug(
        Cmd::HelpOnline, [this] { wxLaunchDefaultBrowser(wxString::FromUTF8(m_update->GetHelpUrl())); },
        [this] { return !m_update->GetHelpUrl().empty(); });
    slots.Plug(Cmd::SchoolName, [&frame] {
        CSchoolNameDlg dialog(&frame);
        dialog.ShowModal();
    });
}

void CTavorinApp::OnMainFrameClose(wxCloseEvent& event)
{
    // The autosave copy goes at exit, so unsaved work must be saved or given up now.
    if (event.CanVeto() && m_doc && !m_doc->SaveModified()) {
        event.Veto();
        return;
    }
    event.Skip();
}

int CTavorinApp::OnExit()
{
    m_autoSaveDriver.reset();
    if (m_doc)
        m_doc->SetFileIO(nullptr);
    if (m_fileIO)
        m_fileIO->ReleaseLock();
    if (m_autoSaveFiles)
        m_autoSaveFiles->Finish();
    m_autoSave.reset();
    // The teardown writes the per-user settings file, so it runs while the shell still holds it.
    if (m_doc)
        m_doc->ClearAll();
    m_doc.reset();
    m_fileIO.reset();
    InstallDocShell(nullptr);
    m_shell.reset();
    // Asked to end, the office leaves its reused profile in order; process exit would kill it.
    ShutdownOffice();
    return wxApp::OnExit();
}
