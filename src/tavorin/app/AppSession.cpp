/*
 * Builds the parts of a run, connects them, and takes them apart again. The session owns the
 * settings, shell, file layer, document and autosave, while these parts are handed plain pointers
 * or references to one another; so Start makes each one after those it needs, and Shutdown must
 * release them in a matching order. The main window is the exception: it is held by a weak
 * reference and destroyed through its own Destroy. m_started links the phases: Start sets it as
 * its last step, StartDocument refuses to run without it, and Shutdown clears it.
 */
#include "AppSession.h"

#include "AboutDlg.h"
#include "AutoSaveDriver.h"
#include "AutoSaveFiles.h"
#include "AutoSaveRestore.h"
#include "AutoSaveScheduler.h"
#include "CommandIds.h"
#include "DialogSettings.h"
#include "DialogXmlHandlers.h"
#include "DocFileIO.h"
#include "DocShell.h"
#include "DocStandardHoursEdit.h"
#include "EditYearScheduleFldDlg.h"
#include "FileTypeRegistration.h"
#include "HeaderCellListEditDlg.h"
#include "LayoutCatalog.h"
#include "Log.h"
#include "MainFrame.h"
#include "PathUtils.h"
#include "PlanOperations.h"
#include "Registry.h"
#include "SchoolNameDlg.h"
#include "RoomSubjectSumPlug.h"
#include "SumPeriodPanes.h"
#include "SummaryPanes.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TavorinView.h"
#include "TemplateFiles.h"
#include "TermEditDlg.h"
#include "UiFont.h"
#include "UpdateService.h"
#include "WindowOnScreen.h"
#include "WxDocShell.h"

#include <wx/app.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <system_error>

namespace {

// Shared by Start and StartDocument, so both halves of the start are traced under one scope name.
constexpr const char* kStartScope = "CTavorinApp::InitInstance";

// Folders that cannot be made go unreported: what needs them later fails quietly.
void MakeFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
}

// A settings file that is there but cannot be read (no permission, a read error, too large, a link to a
// pipe, a device or a folder): the program neither uses nor replaces it, and says so once.
std::string RefusedSettingsLine(const IniFile& settings)
{
    if (!settings.IsUnreadable())
        return std::string();
    return "設定ファイル[" + settings.GetPath() + "]は" + settings.GetReadFailure().Describe() + "\n";
}

// Each refused file's line already ends in a newline, so the closing sentence stands on its own
// line and one message serves for several files.
std::string RefusedSettingsMessage(const std::string& lines)
{
    if (lines.empty())
        return std::string();
    return lines + "そのため設定を読み込めず、変更した設定も保存されません（このファイルは置き換えません）。";
}

// The frame's term command: the term dialog on the school year's terms.
std::optional<CMainFrame::TermEdit> RunTermDialog(wxWindow* parent, int aprilYear, int termCount,
                                                  const std::vector<TermInfo>& terms)
{
    // Terms belong to a school year: before one exists there are no dates to offer.
    if (aprilYear < 1970) {
        DocMessageBox(DocStandardHoursEdit::kNoYearMessage);
        return std::nullopt;
    }
    CTermEditDlg dialog(parent);
    dialog.m_year = aprilYear;
    dialog.m_termCount = termCount;
    dialog.m_terms = terms;
    // Cancel gives no value, which tells the frame apart from an edit that was confirmed without
    // changes.
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return CMainFrame::TermEdit{dialog.m_termCount, dialog.m_terms};
}

// The main view's lock and rebuild buttons run the document's own plan commands.
class DocumentPlanOperations : public PlanOperations {
public:
    // Keeps a reference, so the document must outlive this object; Shutdown resets it before the
    // document.
    explicit DocumentPlanOperations(CTavorinDoc& doc) : m_doc(doc) {}
    bool UpdatePlan(const std::string& periodText) override { return m_doc.UpdatePlan(periodText); }
    bool RebuildTeacherSchedules() override { return m_doc.RebuildTeacherSchedules(); }

private:
    CTavorinDoc& m_doc;
};

} // namespace

// Defined here because the header only declares the types the unique_ptr members point to, and
// making or destroying those members needs the complete types.
AppSession::AppSession() = default;

// Covers a session that was not shut down explicitly; after an earlier Shutdown, or a Start that
// ended early, the call returns at once.
AppSession::~AppSession()
{
    Shutdown();
}

bool AppSession::Start(const Options& options)
{
    m_options = options;
    Log::StartTracing(Log::PerUserLogFolder());
    Log trace(kStartScope, false, false);

    const std::filesystem::path settingFolder =
        options.settingFolder.empty() ? GetSettingFolderPath() : options.settingFolder;
    const std::string settingPath = (settingFolder / "TavorinSetting.ini").lexically_normal().string();
    trace.Write("%s", settingPath.c_str());
    if (m_settingIni.Load(settingPath))
        trace.Write(" Load %s ok ", settingPath.c_str());
    // The font face and the layouts are set up before the version notice, the first dialog that
    // may come up.
    SetUiFontFace(m_settingIni.GetString("Setting", "FontFaceName", kDefaultUiFontFace));
    LoadLayouts(trace);

    m_update = std::make_unique<UpdateService>(m_settingIni);
    m_latestVersion = m_update->ReadLatestVersion();
    const NoticeDialog notice = options.notice ? options.notice : MakeNoticeDialog(nullptr, m_update->GetDownloadUrl());
    // Ending here leaves m_started false, so Shutdown has nothing to undo: no document, shell or
    // window exists yet.
    if (RunVersionNotice(m_latestVersion, Date(std::string()).GetTime(), notice))
        return false;

    // Without a per-user folder the run goes on: m_userIni is simply not loaded, and the later
    // steps still receive it.
    const std::string userFolder = GetPerUserFolder();
    if (!userFolder.empty()) {
        MakeFolder(userFolder);
        DialogBaseCore::s_iniFolder = userFolder;
        MakeFolder(AutoSaveFiles::DefaultFolder());
        trace.Write(" CreatePath OK  %s ok \n", userFolder.c_str());
        // Joined as plain text, so the folder must already end in a slash; the template folder, by
        // contrast, is joined as a path.
        const std::string userIni = userFolder + "Tavorin.ini";
        m_userIni.Load(userIni);
        SettingInfo::Instance().Load(m_userIni);
        trace.Write(" m_historyIni.Load OK  %s ok \n", userIni.c_str());
    }

    // Before the document, which reads its display settings from the per-user file when it is made.
    m_shell = std::make_unique<WxDocShell>(&m_userIni, &m_settingIni);
    // The installed shell is a plain pointer to an object of this session, which Shutdown
    // uninstalls before freeing it.
    InstallDocShell(m_shell.get());
    InstallTemplates(trace);
    std::string refused = RefusedSettingsLine(m_userIni);
    // The refusals of the per-user file and the profile are gathered into one message. It is kept
    // for StartDocument, as there is no main window yet for it to come up over.
    ReadProfile([&](const IniFile& profile) {
        m_recent.Load(profile);
        refused += RefusedSettingsLine(profile);
    });
    m_settingsRefusal = RefusedSettingsMessage(refused);

    m_fileIO = std::make_unique<DocFileIO>();
    m_doc = std::make_unique<CTavorinDoc>();
    // The document gets plain pointers to the file layer and the recent files. Both belong to the
    // session, and Shutdown detaches the file layer before deleting it.
    m_doc->SetFileIO(m_fileIO.get());
    m_doc->SetRecentFileList(&m_recent);

    m_autoSaveFiles = std::make_unique<AutoSaveFiles>(AutoSaveFiles::DefaultFolder());
    m_autoSaveFiles->Start();
    // The scheduler works on the document, the file layer and the copies' folder object, so all
    // three are made first.
    m_autoSave = std::make_unique<AutoSaveScheduler>(*m_doc, *m_fileIO, *m_autoSaveFiles);

    // Not held by a unique_ptr, because a wxWidgets window is deleted through Destroy. m_frame
    // becomes null by itself once the window is gone.
    auto* frame = new CMainFrame(*m_doc);
    m_frame = frame;
    // The main window: the dialogs of the document come up over it.
    if (wxTheApp)
        wxTheApp->SetTopWindow(frame);
    PlugCommands(*frame);
    m_autoSaveDriver = std::make_unique<AutoSaveDriver>(*m_autoSave, *frame);
    trace.Write(" AddDocTemplate OK  ");
    trace.Write(" ParseCommandLine Set  ");
    trace.Write(" EnableShellOpen  ");
    if (options.registerFileType)
        RegisterFileType(trace);
    // Set last, so that StartDocument and Shutdown can use the document, file layer and autosave
    // objects without testing each for null.
    m_started = true;
    return true;
}

void AppSession::LoadLayouts(Log& trace)
{
    // The layouts lie beside the installation settings.
    const std::filesystem::path folder = (GetDataFolderPath() / "xrc").lexically_normal();
    RegisterDialogXmlHandlers();
    // Each file is parsed when a window first needs one of its layouts.
    const std::vector<std::string> failed = IndexLayoutFolder(folder);
    // A layout that fails is traced and the start goes on.
    for (const std::string& file : failed)
        trace.Write(" cannot load layout %s ", file.c_str());
    std::error_code error;
    // An empty failure list alone does not show that the folder exists, so that is tested too. The
    // overload with an error code gives false for a missing folder instead of throwing.
    if (failed.empty() && std::filesystem::is_directory(folder, error))
        trace.Write(" Load %s ok ", folder.c_str());
}

void AppSession::InstallTemplates(Log& trace)
{
    TemplateContext context;
    context.shippedFolder =
        ((m_options.settingFolder.empty() ? GetSettingFolderPath() : m_options.settingFolder) / "template")
            .lexically_normal();
    trace.Write(" template %s ", context.shippedFolder.c_str());
    if (const std::string userFolder = GetPerUserFolder(); !userFolder.empty())
        context.userFolder = std::filesystem::path(userFolder) / "template";
    // The context keeps the address of a member, so Shutdown replaces it with an empty context
    // before the session goes.
    context.record = &m_userIni;
    context.askReplace = [](const std::string& question) { return DocAskYesNo(question); };
    SetTemplateContext(std::move(context));
}

// The share folder is found from the program's own: a program in /usr/bin gives /usr/share. A
// failed registration is traced and does not stop the start.
void AppSession::RegisterFileType(Log& trace)
{
    // The desktop files lie under "share" beside "bin" both installed and in the build's stage.
    const std::filesystem::path share = (std::filesystem::path(GetModuleFolder()) / ".." / "share").lexically_normal();
    FileTypeRegistration registration;
    registration.program = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    registration.desktopEntry = share / "applications" / "tavorin.desktop";
    registration.mimePackage = share / "mime" / "packages" / "tavorin.xml";
    registration.icon = share / "icons" / "hicolor" / "scalable" / "apps" / "tavorin.svg";
    registration.sampleFileName = "Tavorin.tavo";
    if (RegisterFileTypeIfUnopened(registration) == FileTypeRegistrationResult::Failed)
        trace.Write(" cannot register %s ", registration.desktopEntry.c_str());
    trace.Write(" RegisterShellFileTypes  ");
}

bool AppSession::StartDocument()
{
    if (!m_started || !m_doc)
        return false;
    Log trace(kStartScope, false, false);
    if (!m_settingsRefusal.empty())
        DocMessageBox(m_settingsRefusal);
    // Only a named file that fails to open turns this false. A declined copy's newer file that
    // does not open falls back to a new document, and after a restore the named file is not opened
    // at all.
    bool opened = true;
    const AutoSaveRestore::Outcome offer = AutoSaveRestore::Offer(*m_doc, *m_fileIO, *m_autoSaveFiles, *m_autoSave);
    if (!offer.restored) {
        // A relative name is resolved against the current folder, so the document is given an
        // absolute path.
        if (!m_options.file.empty())
            opened = m_doc->OpenDocumentFile(ToAbsolutePath(GetCurrentFolder(), m_options.file));
        else if (offer.newerFile.empty() || !m_doc->OpenDocumentFile(offer.newerFile))
            m_doc->NewDocument();
    }
    if (m_frame)
        m_frame->RefreshRecentFiles();
    if (opened)
        trace.Write(" ParseCommandLine parse OK  ");
    return opened;
}

void AppSession::StartDocumentWhenShown(std::function<void(bool started)> done, std::chrono::milliseconds bound)
{
    // The callback captures this, so the session must still exist when the window appears. Without
    // a window nothing is scheduled and done is not called, so Start must have succeeded first.
    if (m_frame)
        CallWhenOnScreen(*m_frame, [this, done = std::move(done)] { done(StartDocument()); }, bound);
}

bool AppSession::CanClose()
{
    // The autosave copy goes at exit, so unsaved work must be saved or given up now.
    return !m_doc || m_doc->SaveModified();
}

// The commands plugged in here capture the session or the frame and look up m_doc and m_update
// when they run, not now. They must therefore not run after Shutdown has reset the document.
void AppSession::PlugCommands(CMainFrame& frame)
{
    CommandSlots& slots = frame.GetCommandSlots();
    slots.Plug(Cmd::AppAbout, [this, &frame] {
        CAboutDlg dialog(&frame, m_latestVersion, m_update->GetDownloadUrl());
        dialog.ShowModal();
    });
    // The second function is true when a help address is set, so the command depends on the
    // address at the time of asking.
    slots.Plug(
        Cmd::HelpOnline, [this] { wxLaunchDefaultBrowser(wxString::FromUTF8(m_update->GetHelpUrl())); },
        [this] { return !m_update->GetHelpUrl().empty(); });
    slots.Plug(Cmd::ExportWorkbook, [this] { m_doc->OnExportXls(); });
    slots.Plug(Cmd::ImportWorkbook, [this] { m_doc->OnImportXls(); });
    slots.Plug(Cmd::UpdatePlan, [this] { m_doc->UpdatePlan(std::string()); });
    slots.Plug(Cmd::RebuildTeacherSchedules, [this] { m_doc->RebuildTeacherSchedules(); });
    m_planOperations = std::make_unique<DocumentPlanOperations>(*m_doc);
    // The view receives a plain pointer; the session keeps the object until Shutdown.
    if (CTavorinView* view = frame.GetView())
        view->SetPlanOperations(m_planOperations.get());
    slots.Plug(Cmd::SchoolName, [&frame] {
        CSchoolNameDlg dialog(&frame);
        dialog.ShowModal();
    });
    const struct {
        int command;
        int kind;
    } masterLists[] = {{Cmd::EditGrades, CellKind::YearType}, {Cmd::EditHourTypes, CellKind::HourType},
                       {Cmd::EditClasses, CellKind::Room},     {Cmd::EditSubjects, CellKind::Subject},
                       {Cmd::EditTeachers, CellKind::Teacher}};
    // The kind is copied into each closure because the table is local and gone when the commands
    // run. Five commands thus share one editor and differ in the cell kind alone.
    for (const auto& list : masterLists)
        slots.Plug(list.command, [this, &frame, kind = list.kind] { RunHeaderCellListEditor(&frame, *m_doc, kind); });
    slots.Plug(Cmd::YearScheduleFields, [&frame] {
        CEditYearScheduleFldDlg dialog(&frame);
        dialog.ShowModal();
    });
    HostSummaryPanes(frame,
                     [this](CGridRoomSubjectCtrl2& roomSubject) { PlugRoomSubjectSumExport(roomSubject, *m_doc); });
    frame.SetStandardHoursDialog(RunStandardHoursDialog);
    frame.SetTermDialog(RunTermDialog);
}

void AppSession::Shutdown()
{
    // The flag is cleared before any teardown, so a second call, such as the destructor's, does
    // not repeat it.
    if (!m_started)
        return;
    m_started = false;
    Log trace("CTavorinApp::ExitInstance", true, true);
    // The window's teardown tears the document down and writes the per-user settings.
    if (m_frame)
        m_frame->Destroy();
    // The driver was given both the scheduler and the frame, so it goes before the scheduler is
    // reset.
    m_autoSaveDriver.reset();
    // The document lets go of the file layer before the lock is released, while the file layer
    // itself still exists.
    m_doc->SetFileIO(nullptr);
    m_fileIO->ReleaseLock();
    // Once only: the window's teardown has done it unless it never came.
    m_doc->ClearAll();
    trace.Write("SaveIni");
    // The recent files are a member of the session, not of the document, so they can still be
    // saved after ClearAll.
    UpdateProfile([this](IniFile& profile) { m_recent.Save(profile); });
    trace.Write("%s", m_autoSaveFiles->GetFolder().c_str());
    m_autoSaveFiles->Finish();
    trace.Write("RemoveFolderEnd");
    trace.Write("CloseMtexEnd");
    // The scheduler and the plan operations refer to the document, so they go before it, and the
    // document goes before its file layer. m_autoSaveFiles is not reset here and so outlives the
    // scheduler that was given it.
    m_autoSave.reset();
    m_planOperations.reset();
    m_doc.reset();
    m_fileIO.reset();
    // The template context and the installed shell are global and point into this session, so both
    // are cleared before the shell is freed and the settings members end.
    SetTemplateContext(TemplateContext());
    InstallDocShell(nullptr);
    m_shell.reset();
    trace.Write("CWinAppEx::ExitInstance() End");
}
