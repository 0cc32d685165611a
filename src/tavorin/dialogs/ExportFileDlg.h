#pragma once

#include "Date.h"
#include "DialogBase.h"
#include "ExportPlan.h"
#include "PristineControls.h"
#include "ProgressExportDlg.h"

#include <wx/weakref.h>

#include <array>
#include <functional>
#include <string>

class CTavorinDoc;
class IniFile;
class wxChoice;

// The dialog of "エクセルファイル出力": which reports to write, for which months and weeks, their
// options, the approval stamps' names and the output folder; it also opens and resets the templates
// and opens the output folder. "作成開始" copies the choices into ExportOptions, gathers every
// wanted report on this thread and runs the export under the progress dialog, with this dialog as
// the job; the dialog stays open for the next export. The choices live in section "Setting" of the
// per-user settings, read when the dialog opens and written when it closes.
//
// Some check boxes show settings held elsewhere and change them at once: seven program-wide
// options, the document's display of the monthly per-subject sums and the previous-era flag.
class CExportFileDlg : public CDialogBase, public CProgressExportDlg::ExecBase {
public:
    // Prepares an export on the user-interface thread (the templates resolved, every wanted report
    // gathered) and answers the work its worker does. The application's writes the reports.
    using ExportPreparer = std::function<std::function<void()>(CTavorinDoc& doc, ExportOptions& options)>;

    CExportFileDlg(wxWindow* parent, CTavorinDoc& doc);

    // The dialog of the parent and the document, built at its first request and then kept hidden
    // between showings, since building its many controls is most of its wait; the parent takes it
    // down with itself. Each showing starts from what a new dialog would show.
    static CExportFileDlg& Kept(wxWindow* parent, CTavorinDoc& doc);

    int ShowModal() override;
    // A hidden kept dialog keeps no program running.
    bool ShouldPreventAppExit() const override { return IsShown(); }

    void SetExportPreparer(ExportPreparer preparer) { m_preparer = std::move(preparer); }

    // The choices as they stand (the controls read first).
    ExportOptions GetOptions();
    Date GetStartWeek() const { return m_startWeek; }
    int GetStartMonth() const { return m_startMonth; }
    std::string GetYearFolderName() const { return m_yearFolderName; }

    void UpdateControls() override;

    // The job: the prepared run on the progress dialog's worker.
    void Run(CTavorinDoc* doc) override;

protected:
    bool OnInitDialog() override;
    void OnDialogClosing() override;

private:
    void BindHandlers();
    IniFile* Settings() const;
    void ReadSettings();
    void WriteSettings();
    // The members from the controls, and back.
    void TakeControls();
    void ShowMembers();
    void UpdateWeekLabel();
    void ShowYearFolder();
    void SetStartWeek(Date monday, bool readBack);
    void SelectStartMonth(int month);
    // Takes the folder text out of surrounding quotes and shows it again.
    void UnquoteFolder();

    void OnReportCheck(wxCommandEvent& event);
    void OnOptionCheck(wxCommandEvent& event);
    void OnPrevGengo(wxCommandEvent& event);
    void OnStartMonthChosen(wxCommandEvent& event);
    void OnOffsetTypeChosen(wxCommandEvent& event);
    void OnCountEdited(wxCommandEvent& event);
    void OnFolderEdited(wxCommandEvent& event);
    void OnStartWeekPicked(wxCommandEvent& event);
    void OnWeekButton(wxCommandEvent& event);
    void OnMonthButton(wxCommandEvent& event);
    void OnTemplateButton(wxCommandEvent& event);
    void OnSelectDir(wxCommandEvent& event);
    void OnOpenDir(wxCommandEvent& event);
    void OnInitTemplates(wxCommandEvent& event);
    void OnInitEachTemplate(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    CTavorinDoc& m_doc;
    ExportPreparer m_preparer;
    std::function<void()> m_work; // the prepared export while the progress dialog runs it

    std::array<bool, kExportReportCount> m_wanted{};
    bool m_includeCurrentWeek = false;
    bool m_withOffset = false;
    bool m_autoFit = true;
    bool m_twoLineCells = false;
    bool m_emphasiseHigh = true;
    bool m_emphasiseLow = true;
    int m_startMonth = 4;
    int m_monthCount = 1;
    int m_weekCount = 1;
    Date m_startWeek;
    std::string m_outputFolder;
    std::string m_yearFolderName;
    std::array<std::string, 4> m_stampNames;

    PristineControls m_pristine;
    bool m_shownBefore = false;
    wxWeakRef<wxWindow> m_firstFocus; // where the toolkit put the focus at the first showing
};
