/*
 * Gives the document its windows without the document knowing the toolkit. The constructor stores
 * the settings files and fills the table of dialog hooks, mostly with small functions that open a
 * modal dialog and turn its answer into a plain value; in the hooks written out here that return
 * an optional, a dialog left without OK comes back as nullopt. The overridden methods are thin:
 * they forward to a message box, the wait cursor, the progress object, a file chooser or the
 * clipboard. Strings cross this border as UTF-8 and are converted to and from wxString here.
 */
#include "WxDocShell.h"

#include "Clipboard.h"
#include "DialogCentring.h"
#include "ExportFileDlg.h"
#include "FileChoice.h"
#include "HeaderCellListEditDlg.h"
#include "IMportDiffYearSchedule.h"
#include "ImportPatternConfirmDlg.h"
#include "IniFile.h"
#include "Log.h"
#include "MainFrame.h"
#include "MasterEditListDlg.h"
#include "MessageBox.h"
#include "NewProjDlg.h"
#include "OfficeSession.h"
#include "PasswordDialogs.h"
#include "ReportJobs.h"
#include "SelFileDlg.h"
#include "UpdatePlanDlg.h"
#include "WorkbookImportRun.h"
#include "WxDocProgress.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

// The program's files in any letter case (a copy from another system may be named SCHOOL.TAVO), then all
// files. The first pattern is the plain one, which the toolkit appends to a saved name typed without it.
wxString FileFilter()
{
    return "Tavorin Files (*.tavo)|*.tavo;" + AnyCasePattern("*.tavo") + "|" +
           wxString::FromUTF8("すべてのファイル (*.*)") + "|*";
}

// Asked anew at each use, so a box or dialog gets the main window of that moment and not the one
// known when the hooks were set. Null when there is no application object.
wxWindow* Parent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// Returns the toolkit's button code, such as wxYES or wxNO, which the Ask methods compare against.
// An empty caption is replaced by the main window's title.
int ShowBox(const std::string& text, const std::string& caption, long style)
{
    return ShowMessageBox(wxString::FromUTF8(text),
                          wxString::FromUTF8(caption.empty() ? CMainFrame::kTitle : caption), style, Parent());
}

// Runs the chooser for the program's own files. The suggested name and folder count only when
// saving; for opening, both are passed empty.
std::optional<std::string> ChooseDocumentPath(const DocFileChoice& choice)
{
    std::string name;
    // The suggestion comes without its ending: "plan" is offered as "plan.tavo". An empty one
    // stays empty, so that the user does not see a bare ".tavo".
    if (choice.save && !choice.suggested.empty())
        name = choice.suggested + ".tavo";
    const long style = choice.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    // A save never offers the folder the program happened to be started in.
    std::error_code ec;
    wxString folder;
    // The error-code form of is_directory answers false for a path that cannot be examined instead
    // of throwing, so a folder that has since gone simply leads to the home directory.
    if (choice.save)
        folder = !choice.folder.empty() && std::filesystem::is_directory(choice.folder, ec)
                     ? wxString::FromUTF8(choice.folder)
                     : wxGetHomeDir();
    wxFileDialog dialog(Parent(), FileChooserTitle(choice.title, !choice.save), folder, wxString::FromUTF8(name), FileFilter(),
                        style);
    CentreOverParent(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath().utf8_string();
}

} // namespace

template <class R, class... A>
void WxDocShell::Placeholder(std::function<R(A...)>& hook, const char* name)
{
    m_placeholders.emplace_back(name);
    hook = [name](A...) -> R {
        Log log("WxDocShell", true, false);
        log.Write("no dialog yet: %s", name);
        if constexpr (!std::is_void_v<R>)
            return R{};
    };
}

// The hooks run long after this constructor has returned, so they capture pointers by value and
// nothing that lives on its stack.
WxDocShell::WxDocShell(IniFile* userSettings, const IniFile* installSettings)
    : m_progress(std::make_unique<WxDocProgress>())
{
    SetSettingFiles(userSettings, installSettings);
    DocDialogs& dialogs = Dialogs();
    dialogs.askPassword = AskPasswordWithDialog;
    dialogs.editPassword = EditPasswordWithDialog;
    dialogs.chooseStart = [installSettings](const std::vector<std::string>& recentPaths) {
        // Read each time the start dialog opens, not once here. Without an installation file the
        // old import stays off.
        const bool oldImport =
            installSettings && installSettings->GetBool("Setting", "EnableOldXlsImportFlag", false);
        return ChooseStartWithDialog(Parent(), recentPaths, oldImport);
    };
    // The year-type editor is handed in as a function and receives its parent from the caller, so
    // it can open above the new-year dialog instead of above the main window.
    dialogs.newYear = [](CTavorinDoc& doc) {
        return NewYearWithDialog(Parent(), doc, [](wxWindow* parent, CTavorinDoc& edited) {
            RunHeaderCellListEditor(parent, edited, CellKind::YearType);
        });
    };
    dialogs.masterListEditor = [](CTavorinDoc& doc) {
        wxWindow* parent = Parent();
        CMasterEditListDlg dialog(parent, doc);
        // The year's calendar is built from the standard hours once the launcher closes: nothing to
        // apply to it here.
        if (auto* frame = dynamic_cast<CMainFrame*>(parent))
            dialog.SetStandardHoursEditor([frame] { frame->EditDefaultYearHours(false); });
        dialog.ShowModal();
    };
    dialogs.confirmImport = ConfirmImportWithDialog;
    // An empty period selects the question template, any other text the method template. The
    // choice is copied out of the dialog's fields before the dialog goes out of scope.
    dialogs.updatePlan = [](const std::string& applyPeriod) -> std::optional<PlanUpdateChoice> {
        CUpdatePlanDlg dialog(Parent(),
                              applyPeriod.empty() ? CUpdatePlanDlg::kQuestionTemplate : CUpdatePlanDlg::kMethodTemplate,
                              applyPeriod);
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return PlanUpdateChoice{dialog.m_method, dialog.m_wholePeriod, dialog.m_fromDay};
    };
    dialogs.chooseImport = [](CTavorinDoc& doc) -> std::optional<WorkbookImportChoice> {
        CIMportDiffYearSchedule dialog(doc, Parent());
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return WorkbookImportChoice{dialog.GetWorkbookPath(), dialog.GetImportType(),   dialog.GetStart(),
                                    dialog.GetEnd(),          dialog.GetPeriodType(),   dialog.GetSelectedTeachers()};
    };
    dialogs.runImport = RunWorkbookImport;
    dialogs.exportWorkbooks = [](CTavorinDoc& doc) {
        // Started while the user chooses, so that the first report rarely waits for the office.
        StartOfficeInBackground();
        // Bound by reference: the dialog outlives this call, unlike the local ones above. The
        // preparer is therefore set again on each opening, before the dialog is shown.
        CExportFileDlg& dialog = CExportFileDlg::Kept(Parent(), doc);
        dialog.SetExportPreparer(PrepareWorkbookExport);
        dialog.ShowModal();
    };
}

// Defined here because the header only declares WxDocProgress, and unique_ptr needs the complete
// type to delete it.
WxDocShell::~WxDocShell() = default;

void WxDocShell::ShowMessage(const std::string& text, const std::string& caption)
{
    ShowBox(text, caption, wxOK | wxICON_EXCLAMATION);
}

// Anything but a click on Yes gives false. The preset only decides which button has the focus; a
// preset of Cancel has no button here and falls to Yes.
bool WxDocShell::AskYesNo(const std::string& text, const std::string& caption, Answer preset)
{
    const long focus = preset == Answer::No ? wxNO_DEFAULT : wxYES_DEFAULT;
    return ShowBox(text, caption, wxYES_NO | wxICON_QUESTION | focus) == wxYES;
}

// A box closed without choosing Yes or No counts as Cancel, so the default branch must stay the
// harmless answer.
DocShell::Answer WxDocShell::AskYesNoCancel(const std::string& text, const std::string& caption, Answer preset)
{
    const long focus = preset == Answer::No ? wxNO_DEFAULT : preset == Answer::Cancel ? wxCANCEL_DEFAULT : wxYES_DEFAULT;
    switch (ShowBox(text, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION | focus)) {
    case wxYES: return Answer::Yes;
    case wxNO: return Answer::No;
    default: return Answer::Cancel;
    }
}

// The toolkit counts these calls, so busy sections may nest, but each one needs its own EndBusy
// before the normal cursor returns.
void WxDocShell::BeginBusy()
{
    wxBeginBusyCursor();
}

void WxDocShell::EndBusy()
{
    wxEndBusyCursor();
}

// The progress calls may come from a worker thread: the progress object guards its state with a
// mutex and repaints on the user-interface thread. A job calls this first and EndProgress last.
void WxDocShell::BeginProgress(const std::string& title, int total)
{
    m_progress->Begin(title, total);
}

// False tells the job to stop. After a cancel the steps keep answering false until the next
// BeginProgress clears the mark.
bool WxDocShell::StepProgress(const std::string& text)
{
    return m_progress->Step(text);
}

bool WxDocShell::IsProgressCancelled()
{
    return m_progress->IsCancelled();
}

// Fills the bar but leaves the dialog up; EndProgress is what takes it down.
void WxDocShell::FinishProgress()
{
    m_progress->Finish();
}

void WxDocShell::EndProgress()
{
    m_progress->End();
}

bool WxDocShell::OpenWithDesktop(const std::string& path)
{
    return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}

bool WxDocShell::IsUiThread()
{
    return wxIsMainThread();
}

// Queues even when called on the user-interface thread, so the task has not run when this returns.
// Waiting for it on that thread would block the very loop that has to run it.
void WxDocShell::RunOnUiThread(std::function<void()> task)
{
    // Without an application there is no loop left to run it: dropping it tells a waiting caller.
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(task));
}

// For workbooks and folders the path goes in as the suggestion and is returned only if the chooser
// reports success; a refused choice must not hand the suggestion back as if it had been picked.
std::optional<std::string> WxDocShell::ChoosePath(const DocFileChoice& choice)
{
    std::string path = choice.suggested;
    switch (choice.kind) {
    case DocFileChoice::Kind::Document: return ChooseDocumentPath(choice);
    case DocFileChoice::Kind::Workbook:
        if (!ChooseExcelFile(Parent(), path, !choice.save))
            return std::nullopt;
        return path;
    case DocFileChoice::Kind::Folder:
        if (!ChooseFolder(Parent(), choice.title, path))
            return std::nullopt;
        return path;
    }
    // Reached only by a kind outside the three cases; it is answered like a cancel.
    return std::nullopt;
}

bool WxDocShell::PutClipboardText(const std::string& text)
{
    return SetClipboardText(text);
}

std::optional<std::string> WxDocShell::GetClipboardText()
{
    // The leading colons pick the free function. Without them the name would find this method
    // again and recurse without end.
    return ::GetClipboardText();
}
