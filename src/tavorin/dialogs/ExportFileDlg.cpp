/*
 * Collects what to export, for which months and weeks and to which folder, and starts the run.
 * ReadSettings fills the members, ShowMembers puts them on screen, and from then on most handlers
 * begin with TakeControls, which reads the screen back, and end with UpdateControls, which enables
 * what fits the choice. OnStart checks the input, has the preparer turn document and options into
 * a work function and runs it under a progress dialog that is given this object; Run calls the
 * work. Some choices go to the document or the program options at once, the others to the settings
 * when the dialog closes.
 */
#include "ExportFileDlg.h"

#include "DateTimeCtrlEx.h"
#include "DocShell.h"
#include "DocumentBase.h"
#include "FileChoice.h"
#include "IniFile.h"
#include "PathUtils.h"
#include "ReportResult.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TemplateFiles.h"
#include "TextUtils.h"
#include "ToolkitFocus.h"
#include "Wareki.h"
#include "YearSchedule.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

const char* const kSection = "Setting";
constexpr auto kWeek = std::chrono::hours(24 * 7);

// Ties a report's check box to its settings key, the value used when that key is missing, and the
// name shown to the user.
struct ReportCheck {
    const char* control;
    const char* key;
    bool byDefault;
    const char* label; // in the reset question
};

// In report order: the index is the report and its template type.
const ReportCheck kReportChecks[kExportReportCount] = {
    {"IDC_CHECK_YEAR_SCHEDULE", "OutputYearScheduleFlag", false, "年間計画表"},
    {"IDC_CHECK_MONTH_SCHEDULE", "OutputMonthScheduleFlag", false, "月報"},
    {"IDC_CHECK_WEEK_SCHEDULE", "OutputWeekScheduleFlag", false, "週報"},
    {"IDC_CHECK_TEACHER_WEEK", "OutputTeacherWeekFlag", true, "先生週日課表"},
    {"IDC_CHECK_EACH_TEACHER_WEEK", "OutputEachTeacherWeekFlag", true, "週案"},
    {"IDC_CHECK_ROOM_WEEK", "OutputEachRoomWeekFlag", false, "クラス時間割"},
};

// In the same order as kReportChecks: OnTemplateButton takes the index of the pressed button as
// the report number.
const char* const kTemplateButtons[kExportReportCount] = {
    "IDC_BUTTON_TEMPL_YEAR",         "IDC_BUTTON_TEMPL_MONTH",             "IDC_BUTTON_TEMPL_WEEK",
    "IDC_BUTTON_TEMPL_TEACHER_WEEK", "IDC_BUTTON_TEMPL_EACH_TEACHER_WEEK", "IDC_BUTTON_TEMPL_ROOM_WEEK",
};

// The check boxes that show program-wide options.
const std::pair<const char*, unsigned> kOptionChecks[] = {
    {"IDC_CHECK_WEEKAB_PLAN", SettingInfo::BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS},
    {"IDC_CHECK_DIFF_PLAN", SettingInfo::BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS},
    {"IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT", SettingInfo::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_TEACHER_WEEK_REPORT},
    {"IDC_CHECK_EMPHASIS_ROOM_WEEK_REPORT", SettingInfo::BOOL_OUTPUT_XLS_EMPHASIS_CLASS_ROOM_WEEK_REPORT},
    {"IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT2", SettingInfo::BOOL_OUTPUT_XLS_DUPLICATE_CLASS_DAY_TEACHER_WEEK_REPORT},
    {"IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT3",
     SettingInfo::BOOL_OUTPUT_XLS_MAX_NUM_PER_HOUR_OVER_TEACHER_WEEK_REPORT},
    {"IDC_CHECK_OUTPUT_YEAR_HOUR_TYPE", SettingInfo::BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE},
};

// OnInitDialog and OnReportCheck match these by position to four separate document flags, so a new
// order here must be repeated in both.
const char* const kDocFlagChecks[] = {"IDC_CHECK_MONTH_SUM_DRAW_ALL_ROWS", "IDC_CHECK_MONTH_SUM_DRAW_TEACHER",
                                      "IDC_CHECK_MONTH_SUM_DRAW_ROOM", "IDC_CHECK_MONTH_SUM_DRAW_TEACHER_ROOM"};

// Enabled together by UpdateControls while the monthly report is ticked.
const char* const kMonthControls[] = {
    "IDC_STATIC_MONTH_FROM",           "IDC_STATIC_MONTH_CNT",
    "IDC_STATIC_MONTH_SUM",            "IDC_COMBO_START_MONTH",
    "IDC_EDIT_MONTH_CNT",              "IDC_BUTTON_DISP_MONTH",
    "IDC_BUTTON_THIS_MONTH",           "IDC_BUTTON_NEXT_MONTH",
    "IDC_CHECK_MONTH_SUM_DRAW_ALL_ROWS", "IDC_CHECK_MONTH_SUM_EMPASHS_HIGH",
    "IDC_CHECK_MONTH_SUM_EMPASHS_LOW", "IDC_CHECK_MONTH_SUM_DRAW_TEACHER",
    "IDC_CHECK_MONTH_SUM_DRAW_ROOM",   "IDC_CHECK_MONTH_SUM_DRAW_TEACHER_ROOM",
    "IDC_COMBO_MONTH_SUM_OFFSET_TYPE",
};
// Enabled while at least one of the four weekly reports is ticked, as they share the start week
// and the week count.
const char* const kWeekControls[] = {
    "IDC_BUTTON_PREV_WEEK", "IDC_DATETIMEPICKER_START_WEEK", "IDC_EDIT_WEEK_LABEL",
    "IDC_BUTTON_NEXT_WEEK", "IDC_BUTTON_DISP_WEEK",          "IDC_EDIT_WEEK_CNT",
    "IDC_BUTTON_THIS_WEEK", "IDC_BUTTON_NEXT_WEEK2",         "IDC_CHECK_OUTPUT_YEAR_HOUR_TYPE",
    "IDC_STATIC_WEEK_FROM", "IDC_STATIC_WEEK_CNT",
};
// The group box comes before the controls it encloses, because UpdateControls enables them in this
// order.
const char* const kTimetableControls[] = {
    "IDC_STATIC_EMPHASIS_GROUP",
    "IDC_STATIC_EMPHASIS_TEACHER_HEAD",
    "IDC_STATIC_EMPHASIS_ROOM_HEAD",
    "IDC_STATIC_EMPHASIS_ROW",
    "IDC_STATIC_DUPLICATE_ROW",
    "IDC_STATIC_MAX_ROW",
    "IDC_STATIC_TEACHER_PAPER_HEAD",
    "IDC_STATIC_TEACHER_PAPER",
    "IDC_STATIC_ROOM_PAPER_HEAD",
    "IDC_STATIC_ROOM_PAPER",
    "IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT",
    "IDC_CHECK_EMPHASIS_ROOM_WEEK_REPORT",
    "IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT2",
    "IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT3",
    "IDC_COMBO_PAPER_SIZE_TEACHER_WEEK_REPORT",
    "IDC_COMBO_PAPER_SIZE_ROOM_WEEK_REPORT",
    "IDC_CHECK_CELL_MULTILINE_TEACHER_WEEEK_REPORT",
};
// The stamp group box must stay ahead of the stamp names and their captions, for the same reason
// as in kTimetableControls.
const char* const kWeekPlanControls[] = {
    "IDC_CHECK_INCLUDE_CURRWEEK_TOTAL", "IDC_CHECK_WITH_OFFSET", "IDC_STATIC_STAMP_GROUP",
    "IDC_EDIT_STAMP_NAME1",             "IDC_EDIT_STAMP_NAME2",  "IDC_EDIT_STAMP_NAME3",
    "IDC_EDIT_STAMP_NAME4",             "IDC_STATIC_STAMP1",     "IDC_STATIC_STAMP2",
    "IDC_STATIC_STAMP3",                "IDC_STATIC_STAMP4",
};

// The controls with a tool tip under [IDD_EXPORT_DLG].
const char* const kTipControls[] = {
    "IDC_BUTTON_TEMPL_YEAR",
    "IDC_CHECK_YEAR_SCHEDULE",
    "IDC_BUTTON_TEMPL_MONTH",
    "IDC_CHECK_MONTH_SCHEDULE",
    "IDC_CHECK_MONTH_SUM_EMPASHS_HIGH",
    "IDC_CHECK_MONTH_SUM_EMPASHS_LOW",
    "IDC_COMBO_MONTH_SUM_OFFSET_TYPE",
    "IDC_CHECK_MONTH_SUM_DRAW_ALL_ROWS",
    "IDC_CHECK_MONTH_SUM_DRAW_TEACHER",
    "IDC_CHECK_MONTH_SUM_DRAW_ROOM",
    "IDC_CHECK_MONTH_SUM_DRAW_TEACHER_ROOM",
    "IDC_BUTTON_TEMPL_WEEK",
    "IDC_CHECK_WEEK_SCHEDULE",
    "IDC_BUTTON_TEMPL_TEACHER_WEEK",
    "IDC_CHECK_TEACHER_WEEK",
    "IDC_CHECK_DIFF_PLAN",
    "IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT",
    "IDC_CHECK_EMPHASIS_ROOM_WEEK_REPORT",
    "IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT2",
    "IDC_CHECK_EMPHASIS_TEACHER_WEEK_REPORT3",
    "IDC_COMBO_PAPER_SIZE_TEACHER_WEEK_REPORT",
    "IDC_CHECK_CELL_MULTILINE_TEACHER_WEEEK_REPORT",
    "IDC_COMBO_PAPER_SIZE_ROOM_WEEK_REPORT",
    "IDC_CHECK_OUTPUT_YEAR_HOUR_TYPE",
    "IDC_BUTTON_TEMPL_EACH_TEACHER_WEEK",
    "IDC_CHECK_EACH_TEACHER_WEEK",
    "IDC_CHECK_INCLUDE_CURRWEEK_TOTAL",
    "IDC_CHECK_WITH_OFFSET",
    "IDC_EDIT_STAMP_NAME1",
    "IDC_EDIT_STAMP_NAME2",
    "IDC_EDIT_STAMP_NAME3",
    "IDC_EDIT_STAMP_NAME4",
    "IDC_BUTTON_TEMPL_ROOM_WEEK",
    "IDC_CHECK_ROOM_WEEK",
    "IDC_CHECK_AUTO__FIT",
    "IDC_CHECK_USE_PREV_GENGO",
    "IDC_BUTTON_OPEN_DIR",
    "IDC_BUTTON_INIT_EACH_TEMPL_FILE",
    "IDC_BUTTON_INIT_TEMPL_FILE",
};

// Index 0 is the teacher report and 1 the room report, here, in kPaperKeys and where GetOptions
// reads the sizes.
const char* const kPaperCombos[] = {"IDC_COMBO_PAPER_SIZE_TEACHER_WEEK_REPORT", "IDC_COMBO_PAPER_SIZE_ROOM_WEEK_REPORT"};
const char* const kPaperKeys[] = {"PaperSizeTeacherIdx", "PaperSizeRoomIdx"};

// A count as typed: the leading digits, 0 for none.
int ReadCount(const std::string& text)
{
    int value = 0;
    for (const char c : text) {
        // Stops at the first character that is no digit, so "12a" gives 12, while "-3" and an
        // empty text give 0.
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Keeps a long row of digits from overflowing: the value is at most 100000 before the next
        // digit, so it cannot pass 1000009.
        if (value > 100000)
            break;
    }
    return value;
}

bool IsReadWritable(const std::string& path)
{
    // The error_code form of exists reports failure as false instead of throwing. A missing path
    // is therefore simply not writable.
    std::error_code error;
    return std::filesystem::exists(path, error) && ::access(path.c_str(), R_OK | W_OK) == 0;
}

// The Monday of the week of the date, bounded by the plan's days and taken to its Monday again
// (the first day of a year need not be a Monday).
Date BoundedMonday(Date day, const YearSchedule& plan)
{
    // ToMonday changes the date in place, so the bounds below are compared with the Monday and not
    // with the day passed in.
    day.ToMonday();
    const Date first = plan.GetStartDate();
    const Date last = plan.GetEndDate();
    if (day < first)
        day = first;
    else if (day > last)
        day = last;
    // If the plan starts on a Wednesday, an earlier date is first raised to that Wednesday and
    // then taken back two days to its Monday. The result can thus lie just before the plan's first
    // day.
    return day.ToMonday();
}

wxCheckBox* Check(const wxWindow& dialog, const char* name)
{
    // Gives null when the name is missing or belongs to another kind of control. Callers use the
    // result unchecked, so each name passed here must exist in the dialog resource with the right
    // type; the same holds for the three lookups below.
    return dynamic_cast<wxCheckBox*>(dialog.FindWindow(XRCID(name)));
}

wxChoice* Choice(const wxWindow& dialog, const char* name)
{
    return dynamic_cast<wxChoice*>(dialog.FindWindow(XRCID(name)));
}

wxTextCtrl* Edit(const wxWindow& dialog, const char* name)
{
    return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(XRCID(name)));
}

CDateTimeCtrlEx* Picker(const wxWindow& dialog)
{
    return dynamic_cast<CDateTimeCtrlEx*>(dialog.FindWindow(XRCID("IDC_DATETIMEPICKER_START_WEEK")));
}

int CurrentMonth()
{
    return Date().GetMonth();
}

} // namespace

CExportFileDlg::CExportFileDlg(wxWindow* parent, CTavorinDoc& doc) : CDialogBase("IDD_EXPORT_DLG", parent), m_doc(doc)
{
    m_allowEscape = true;
    m_allowEnter = true;
    BindHandlers();
    // Taken before any setting or document value is shown, so that ShowModal can return the
    // controls to this state at each later showing.
    m_pristine.Take(*this);
}

CExportFileDlg& CExportFileDlg::Kept(wxWindow* parent, CTavorinDoc& doc)
{
    // The weak reference turns null by itself when the window is destroyed, for instance along
    // with its parent, so a dead dialog is never handed out.
    static wxWeakRef<CExportFileDlg> kept;
    // m_doc is a reference and cannot be pointed at another document, so a change of document,
    // like a change of parent, needs a new dialog.
    if (kept && (kept->GetParent() != parent || &kept->m_doc != &doc)) {
        kept->Destroy();
        kept = nullptr;
    }
    if (!kept)
        kept = new CExportFileDlg(parent, doc);
    // The preparer of the last showing is dropped; the opener has to set its own each time, or
    // OnStart has no work to run.
    kept->m_preparer = nullptr;
    return *kept;
}

int CExportFileDlg::ShowModal()
{
    // The members are all read again as the showing starts; the controls are put back as built.
    if (m_shownBefore) {
        m_pristine.Restore();
        // The toolkit keeps the focus of the last showing, and would choose another first one now that
        // the controls have their places.
        SetToolkitFocus(*this, m_firstFocus.get());
    }
    return CDialogBase::ShowModal();
}

void CExportFileDlg::BindHandlers()
{
    // The stamp names, the two-line check and the paper sizes have no handler here. The first two
    // are picked up by the next TakeControls, the paper sizes straight from their controls in
    // GetOptions and WriteSettings.
    for (const ReportCheck& check : kReportChecks)
        Bind(wxEVT_CHECKBOX, &CExportFileDlg::OnReportCheck, this, XRCID(check.control));
    for (const char* name : {"IDC_CHECK_INCLUDE_CURRWEEK_TOTAL", "IDC_CHECK_WITH_OFFSET", "IDC_CHECK_AUTO__FIT",
                             "IDC_CHECK_MONTH_SUM_EMPASHS_HIGH", "IDC_CHECK_MONTH_SUM_EMPASHS_LOW"})
        Bind(wxEVT_CHECKBOX, &CExportFileDlg::OnReportCheck, this, XRCID(name));
    for (const char* name : kDocFlagChecks)
        Bind(wxEVT_CHECKBOX, &CExportFileDlg::OnReportCheck, this, XRCID(name));
    for (const auto& [name, option] : kOptionChecks)
        Bind(wxEVT_CHECKBOX, &CExportFileDlg::OnOptionCheck, this, XRCID(name));
    Bind(wxEVT_CHECKBOX, &CExportFileDlg::OnPrevGengo, this, XRCID("IDC_CHECK_USE_PREV_GENGO"));
    Bind(wxEVT_CHOICE, &CExportFileDlg::OnStartMonthChosen, this, XRCID("IDC_COMBO_START_MONTH"));
    Bind(wxEVT_CHOICE, &CExportFileDlg::OnOffsetTypeChosen, this, XRCID("IDC_COMBO_MONTH_SUM_OFFSET_TYPE"));
    Bind(wxEVT_TEXT, &CExportFileDlg::OnCountEdited, this, XRCID("IDC_EDIT_MONTH_CNT"));
    Bind(wxEVT_TEXT, &CExportFileDlg::OnCountEdited, this, XRCID("IDC_EDIT_WEEK_CNT"));
    Bind(wxEVT_TEXT, &CExportFileDlg::OnFolderEdited, this, XRCID("IDC_EDIT_OUTPUT_DIR"));
    Bind(EVT_DATETIMECHANGE, &CExportFileDlg::OnStartWeekPicked, this, XRCID("IDC_DATETIMEPICKER_START_WEEK"));
    for (const char* name : {"IDC_BUTTON_PREV_WEEK", "IDC_BUTTON_NEXT_WEEK", "IDC_BUTTON_THIS_WEEK",
                             "IDC_BUTTON_NEXT_WEEK2", "IDC_BUTTON_DISP_WEEK"})
        Bind(wxEVT_BUTTON, &CExportFileDlg::OnWeekButton, this, XRCID(name));
    for (const char* name : {"IDC_BUTTON_DISP_MONTH", "IDC_BUTTON_THIS_MONTH", "IDC_BUTTON_NEXT_MONTH"})
        Bind(wxEVT_BUTTON, &CExportFileDlg::OnMonthButton, this, XRCID(name));
    for (const char* name : kTemplateButtons)
        Bind(wxEVT_BUTTON, &CExportFileDlg::OnTemplateButton, this, XRCID(name));
    Bind(wxEVT_BUTTON, &CExportFileDlg::OnSelectDir, this, XRCID("IDC_BUTTON_SELECT_DIR"));
    Bind(wxEVT_BUTTON, &CExportFileDlg::OnOpenDir, this, XRCID("IDC_BUTTON_OPEN_DIR"));
    Bind(wxEVT_BUTTON, &CExportFileDlg::OnInitTemplates, this, XRCID("IDC_BUTTON_INIT_TEMPL_FILE"));
    Bind(wxEVT_BUTTON, &CExportFileDlg::OnInitEachTemplate, this, XRCID("IDC_BUTTON_INIT_EACH_TEMPL_FILE"));
    Bind(wxEVT_BUTTON, &CExportFileDlg::OnStart, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CExportFileDlg::OnClose, this, wxID_CANCEL);
}

IniFile* CExportFileDlg::Settings() const
{
    return DocUserSettings();
}

bool CExportFileDlg::OnInitDialog()
{
    // Runs at the first showing only: the control the toolkit chose to focus is remembered, and
    // ShowModal sets it again later.
    if (!m_shownBefore) {
        m_shownBefore = true;
        m_firstFocus = GetToolkitFocus(*this);
    }
    CDialogBase::OnInitDialog();
    // Must come before ShowMembers, which shows the members filled here.
    ReadSettings();

    YearSchedule& plan = *m_doc.GetYearSchedule();
    // The picker's range is set before ShowMembers gives it the start week, so the date is judged
    // by this plan's days.
    CDateTimeCtrlEx::SetRangeAll(plan.GetStartDate().GetTime(), plan.GetEndDate().GetTime());
    // This text depends on Wareki::UsePrevGengo, so OnPrevGengo has to build it again when that
    // changes.
    m_yearFolderName = plan.GetWarekiNendoFullText();

    SettingInfo& options = SettingInfo::Instance();
    for (const auto& [name, option] : kOptionChecks)
        Check(*this, name)->SetValue(options.GetBool(option));
    Check(*this, "IDC_CHECK_USE_PREV_GENGO")->SetValue(Wareki::UsePrevGengo);
    Check(*this, kDocFlagChecks[0])->SetValue(m_doc.GetDrawSubjectRoomWeekAllCellFlag());
    Check(*this, kDocFlagChecks[1])->SetValue(m_doc.GetDrawSubjectRoomWeekDrawTeancerFlag());
    Check(*this, kDocFlagChecks[2])->SetValue(m_doc.GetDrawSubjectRoomWeekDrawRoomFlag());
    Check(*this, kDocFlagChecks[3])->SetValue(m_doc.GetDrawSubjectRoomWeekDrawTeacherRoomFlag());
    ShowMembers();
    ShowYearFolder();

    const IniFile* settings = Settings();
    for (int i = 0; i < 2; ++i) {
        wxChoice* paper = Choice(*this, kPaperCombos[i]);
        // The dialog is kept between showings, so without clearing the entries would be added a
        // second time. The month and offset lists are cleared for the same reason.
        paper->Clear();
        // The attached value marks A3 by being non-null; GetOptions tests just that. The settings
        // store the index instead, 0 for A3 and 1 for A4.
        paper->Append("A3", reinterpret_cast<void*>(1));
        paper->Append("A4", reinterpret_cast<void*>(0));
        const int index = settings ? settings->GetInt(kSection, kPaperKeys[i], 0) : 0;
        // A stored index outside the two entries falls back to A3.
        paper->SetSelection(index >= 0 && index < 2 ? index : 0);
    }
    UpdateWeekLabel();

    wxChoice* months = Choice(*this, "IDC_COMBO_START_MONTH");
    months->Clear();
    for (int i = 0; i < 12; ++i) {
        // Lists the months in school-year order: index 0 gives 4, index 8 gives 12, index 9 gives
        // 1 and index 11 gives 3. The month itself is attached to the entry, so nobody needs to
        // reverse this.
        const int month = (i + 3) % 12 + 1;
        months->Append(wxString::Format("%2d", month), reinterpret_cast<void*>(static_cast<intptr_t>(month)));
    }
    SelectStartMonth(m_startMonth);
    // SelectStartMonth leaves the list alone for a month it does not hold, such as a stored 13.
    // The first entry, April, is then taken and the member set to agree.
    if (months->GetSelection() == wxNOT_FOUND) {
        months->SetSelection(0);
        m_startMonth = 4;
    }

    wxChoice* offset = Choice(*this, "IDC_COMBO_MONTH_SUM_OFFSET_TYPE");
    offset->Clear();
    for (const char* text : {"補正無", "補正込", "補正値"})
        offset->Append(wxString::FromUTF8(text));
    // The position in the list is itself the value the document keeps, so the order of the three
    // texts must not change.
    offset->SetSelection(m_doc.GetDrawSumOffsetType());

    UpdateControls();
    for (const char* name : kTipControls)
        AddToolTip("IDD_EXPORT_DLG", XRCID(name), name);
    FitInsideFrame();
    return true;
}

void CExportFileDlg::ReadSettings()
{
    // Stands in when there are no user settings, so every member still gets the default written
    // beside its key.
    const IniFile empty;
    const IniFile& ini = Settings() ? *Settings() : empty;
    for (int report = 0; report < kExportReportCount; ++report)
        m_wanted[report] = ini.GetBool(kSection, kReportChecks[report].key, kReportChecks[report].byDefault);
    m_includeCurrentWeek = ini.GetBool(kSection, "CheckIncludeCurrWeekTotalFlag", false);
    m_withOffset = ini.GetBool(kSection, "CheckWithOffsetFlag", false);
    m_autoFit = ini.GetBool(kSection, "OutputAutoFitFlag", true);
    m_startMonth = ini.GetInt(kSection, "StartMonth", 4);
    m_monthCount = ini.GetInt(kSection, "ExportMonthCnt", 1);
    m_weekCount = ini.GetInt(kSection, "ExportWeekCnt", 1);

    const YearSchedule& plan = *m_doc.GetYearSchedule();
    const Date current = m_doc.GetCurrentDate();
    Date start = current;
    try {
        // Each missing part is taken from the current date. If the parts form no valid day the
        // constructor throws before the assignment, and start still holds the current date.
        start = Date(ini.GetInt(kSection, "StartWeekY", current.GetYear()), ini.GetInt(kSection, "StartWeekM", current.GetMonth()),
                     ini.GetInt(kSection, "StartWeekD", current.GetDay()));
    } catch (const DateException&) {
        // A stored day no calendar has: the current date's week.
    }
    // The stored week may come from another year's plan, so it is brought within this one.
    m_startWeek = BoundedMonday(start, plan);

    const std::string folder = ini.GetString(kSection, "ExportDir", "");
    // The folder is stored relative to the settings file where WriteSettings could make it so. An
    // empty value stays empty, meaning that no folder is chosen, instead of turning into the
    // settings folder.
    m_outputFolder = folder.empty() ? std::string() : ToAbsolutePath(ini.GetFolder(), folder);
    m_twoLineCells = ini.GetBool(kSection, "OutputTeacherWeekReportCellMultiLineFlag", false);
    for (int i = 0; i < 4; ++i)
        m_stampNames[i] = ini.GetString(kSection, "StampName" + std::to_string(i + 1), "");
    m_emphasiseHigh = ini.GetBool(kSection, "ExportXlsMonthSumEmphasisHighFlag", true);
    // The key ends in LogFlag here, in WriteSettings and in OnReportCheck; all three must keep the
    // same spelling or the stored value is lost.
    m_emphasiseLow = ini.GetBool(kSection, "ExportXlsMonthSumEmphasisLogFlag", true);
}

void CExportFileDlg::WriteSettings()
{
    IniFile* ini = Settings();
    if (!ini)
        return;
    auto flag = [ini](const char* key, bool value) { ini->SetString(kSection, key, value ? "True" : "False"); };
    for (int report = 0; report < kExportReportCount; ++report)
        flag(kReportChecks[report].key, m_wanted[report]);
    flag("CheckIncludeCurrWeekTotalFlag", m_includeCurrentWeek);
    flag("CheckWithOffsetFlag", m_withOffset);
    flag("OutputAutoFitFlag", m_autoFit);
    flag("OutputTeacherWeekReportCellMultiLineFlag", m_twoLineCells);
    flag("ExportXlsMonthSumEmphasisHighFlag", m_emphasiseHigh);
    flag("ExportXlsMonthSumEmphasisLogFlag", m_emphasiseLow);
    ini->SetString(kSection, "StartMonth", std::to_string(m_startMonth));
    ini->SetString(kSection, "ExportMonthCnt", std::to_string(m_monthCount));
    ini->SetString(kSection, "ExportWeekCnt", std::to_string(m_weekCount));
    // The start week is stored as three numbers, which ReadSettings puts together and checks
    // again.
    ini->SetString(kSection, "StartWeekY", std::to_string(m_startWeek.GetYear()));
    ini->SetString(kSection, "StartWeekM", std::to_string(m_startWeek.GetMonth()));
    ini->SetString(kSection, "StartWeekD", std::to_string(m_startWeek.GetDay()));
    // Quotes typed or pasted around the path are taken off first, since ToRelativePath needs the
    // bare path.
    ini->SetString(kSection, "ExportDir", ini->ToRelativePath(UnquoteField(m_outputFolder)));
    // The paper sizes have no member, so the controls are asked directly and must still exist when
    // this runs.
    for (int i = 0; i < 2; ++i)
        ini->SetString(kSection, kPaperKeys[i], std::to_string(Choice(*this, kPaperCombos[i])->GetSelection()));
    for (int i = 0; i < 4; ++i)
        ini->SetString(kSection, "StampName" + std::to_string(i + 1), m_stampNames[i]);
}

// Brings the members in line with the screen before a handler acts on them. The start month and
// start week are not read here: their own handlers and buttons keep those members current.
void CExportFileDlg::TakeControls()
{
    for (int report = 0; report < kExportReportCount; ++report)
        m_wanted[report] = Check(*this, kReportChecks[report].control)->GetValue();
    m_includeCurrentWeek = Check(*this, "IDC_CHECK_INCLUDE_CURRWEEK_TOTAL")->GetValue();
    m_withOffset = Check(*this, "IDC_CHECK_WITH_OFFSET")->GetValue();
    m_autoFit = Check(*this, "IDC_CHECK_AUTO__FIT")->GetValue();
    m_twoLineCells = Check(*this, "IDC_CHECK_CELL_MULTILINE_TEACHER_WEEEK_REPORT")->GetValue();
    m_emphasiseHigh = Check(*this, "IDC_CHECK_MONTH_SUM_EMPASHS_HIGH")->GetValue();
    m_emphasiseLow = Check(*this, "IDC_CHECK_MONTH_SUM_EMPASHS_LOW")->GetValue();
    m_monthCount = ReadCount(GetItemText(XRCID("IDC_EDIT_MONTH_CNT")));
    m_weekCount = ReadCount(GetItemText(XRCID("IDC_EDIT_WEEK_CNT")));
    // Taken exactly as typed, including any quotes; UnquoteFolder and GetOptions remove them
    // before use.
    m_outputFolder = GetItemText(XRCID("IDC_EDIT_OUTPUT_DIR"));
    for (int i = 0; i < 4; ++i)
        m_stampNames[i] = GetItemText(XRCID(("IDC_EDIT_STAMP_NAME" + std::to_string(i + 1)).c_str()));
}

void CExportFileDlg::ShowMembers()
{
    for (int report = 0; report < kExportReportCount; ++report)
        Check(*this, kReportChecks[report].control)->SetValue(m_wanted[report]);
    Check(*this, "IDC_CHECK_INCLUDE_CURRWEEK_TOTAL")->SetValue(m_includeCurrentWeek);
    Check(*this, "IDC_CHECK_WITH_OFFSET")->SetValue(m_withOffset);
    Check(*this, "IDC_CHECK_AUTO__FIT")->SetValue(m_autoFit);
    Check(*this, "IDC_CHECK_CELL_MULTILINE_TEACHER_WEEEK_REPORT")->SetValue(m_twoLineCells);
    Check(*this, "IDC_CHECK_MONTH_SUM_EMPASHS_HIGH")->SetValue(m_emphasiseHigh);
    Check(*this, "IDC_CHECK_MONTH_SUM_EMPASHS_LOW")->SetValue(m_emphasiseLow);
    // Shown without a change event: the handlers would read back what is being shown.
    Edit(*this, "IDC_EDIT_MONTH_CNT")->ChangeValue(std::to_string(m_monthCount));
    Edit(*this, "IDC_EDIT_WEEK_CNT")->ChangeValue(std::to_string(m_weekCount));
    Edit(*this, "IDC_EDIT_OUTPUT_DIR")->ChangeValue(wxString::FromUTF8(m_outputFolder));
    for (int i = 0; i < 4; ++i)
        Edit(*this, ("IDC_EDIT_STAMP_NAME" + std::to_string(i + 1)).c_str())
            ->ChangeValue(wxString::FromUTF8(m_stampNames[i]));
    // Shows the Monday that ReadSettings has already bounded.
    Picker(*this)->SetDate(m_startWeek);
}

void CExportFileDlg::ShowYearFolder()
{
    SetItemText(XRCID("IDC_STATIC_YEAR_FOLDER"), "/" + m_yearFolderName);
}

void CExportFileDlg::UpdateWeekLabel()
{
    const YearSchedule::DayInfo* day = m_doc.GetYearSchedule()->GetDayInfo(m_startWeek.GetTime());
    // A start week for which the plan has no day keeps the label shown before.
    if (day)
        Edit(*this, "IDC_EDIT_WEEK_LABEL")->ChangeValue(wxString::FromUTF8("第" + day->GetWeekNoText("--") + "週"));
}

void CExportFileDlg::UpdateControls()
{
    const auto& w = m_wanted;
    const bool anyWeekly = w[kExportWeekReport] || w[kExportWeekTimetables] || w[kExportWeekPlan] ||
                           w[kExportClassTimetable];
    const bool anyReport = w[kExportYearPlan] || w[kExportMonthReport] || anyWeekly;
    // A report counts only if its period is not empty. With the monthly report ticked and a month
    // count of 0, OK stays off unless a weekly report with a week count above 0 or the year plan
    // is also ticked; the year plan needs no count.
    const bool canStart = !m_outputFolder.empty() &&
                          (w[kExportYearPlan] || (m_monthCount > 0 && w[kExportMonthReport]) ||
                           (m_weekCount > 0 && anyWeekly));
    EnableItem(wxID_OK, canStart);
    EnableItem(XRCID("IDC_BUTTON_INIT_EACH_TEMPL_FILE"), anyReport);
    // While no folder is set the box cannot be typed in; the first one comes from the folder
    // button. Clearing the text disables the box again.
    EnableItem(XRCID("IDC_EDIT_OUTPUT_DIR"), !m_outputFolder.empty());
    const std::string base = m_outputFolder + "/" + m_yearFolderName;
    // Only a local path is looked up on disk. For any other the button stays enabled without a
    // test.
    EnableItem(XRCID("IDC_BUTTON_OPEN_DIR"), !IsLocalPath(base) || IsReadWritable(base));
    // Offered just when the year plan is wanted and the plan's week A/B number is other than 1.
    EnableItem(XRCID("IDC_CHECK_WEEKAB_PLAN"), w[kExportYearPlan] && m_doc.GetYearSchedule()->GetWeekABNum() != 1);
    // The groups first: a disabled box would take the controls inside it along.
    for (const char* name : kTimetableControls)
        EnableItem(XRCID(name), w[kExportWeekTimetables]);
    EnableItem(XRCID("IDC_CHECK_DIFF_PLAN"), w[kExportWeekTimetables]);
    for (const char* name : kWeekPlanControls)
        EnableItem(XRCID(name), w[kExportWeekPlan]);
    for (const char* name : kMonthControls)
        EnableItem(XRCID(name), w[kExportMonthReport]);
    for (const char* name : kWeekControls)
        EnableItem(XRCID(name), anyWeekly);
    wxWindow* prevGengo = FindWindow(XRCID("IDC_CHECK_USE_PREV_GENGO"));
    const bool firstEraYear = m_doc.GetYearSchedule()->GetWarekiNendo() == 1;
    // This method runs at every keystroke in the counts and the folder, so the layout is redone
    // only when the box really appears or disappears.
    if (prevGengo->IsShown() != firstEraYear) {
        prevGengo->Show(firstEraYear);
        Layout();
    }
}

void CExportFileDlg::OnReportCheck(wxCommandEvent&)
{
    // One handler serves many check boxes: it does not ask which one changed but takes them all
    // and writes all four document flags.
    TakeControls();
    m_doc.SetDrawSubjectRoomWeekAllCellFlag(Check(*this, kDocFlagChecks[0])->GetValue());
    m_doc.SetDrawSubjectRoomWeekDrawTeancerFlag(Check(*this, kDocFlagChecks[1])->GetValue());
    m_doc.SetDrawSubjectRoomWeekDrawRoomFlag(Check(*this, kDocFlagChecks[2])->GetValue());
    m_doc.SetDrawSubjectRoomWeekDrawTeacherRoomFlag(Check(*this, kDocFlagChecks[3])->GetValue());
    // The two emphasis flags go to the settings straight away; the other members wait for
    // WriteSettings at closing.
    if (IniFile* ini = Settings()) {
        ini->SetString(kSection, "ExportXlsMonthSumEmphasisHighFlag", m_emphasiseHigh ? "True" : "False");
        ini->SetString(kSection, "ExportXlsMonthSumEmphasisLogFlag", m_emphasiseLow ? "True" : "False");
    }
    UpdateControls();
}

void CExportFileDlg::OnOptionCheck(wxCommandEvent& event)
{
    TakeControls();
    // The option takes effect at once for the whole program and is not undone when the dialog is
    // closed.
    for (const auto& [name, option] : kOptionChecks)
        if (event.GetId() == XRCID(name))
            SettingInfo::Instance().SetBool(option, Check(*this, name)->GetValue());
    UpdateControls();
}

void CExportFileDlg::OnPrevGengo(wxCommandEvent&)
{
    TakeControls();
    // Set before the year text is requested, because that text is worded by this switch.
    Wareki::UsePrevGengo = Check(*this, "IDC_CHECK_USE_PREV_GENGO")->GetValue();
    m_yearFolderName = m_doc.GetYearSchedule()->GetWarekiNendoFullText();
    ShowYearFolder();
}

void CExportFileDlg::OnStartMonthChosen(wxCommandEvent&)
{
    TakeControls();
    wxChoice* months = Choice(*this, "IDC_COMBO_START_MONTH");
    // The month comes from the value attached to the entry, as the index is in school-year order:
    // index 0 is month 4.
    if (const int index = months->GetSelection(); index != wxNOT_FOUND)
        m_startMonth = static_cast<int>(reinterpret_cast<intptr_t>(months->GetClientData(index)));
    UpdateControls();
}

void CExportFileDlg::OnOffsetTypeChosen(wxCommandEvent&)
{
    TakeControls();
    // Goes straight to the document and is not kept in a member or the settings.
    m_doc.SetDrawSumOffsetType(Choice(*this, "IDC_COMBO_MONTH_SUM_OFFSET_TYPE")->GetSelection());
    UpdateControls();
}

void CExportFileDlg::OnCountEdited(wxCommandEvent&)
{
    TakeControls();
    UpdateControls();
}

void CExportFileDlg::OnFolderEdited(wxCommandEvent&)
{
    TakeControls();
    UpdateControls();
}

void CExportFileDlg::SetStartWeek(Date monday, bool readBack)
{
    CDateTimeCtrlEx* picker = Picker(*this);
    picker->SetDate(monday);
    // With readBack the member takes the day the picker settled on, which its range may have
    // changed; without it the Monday passed in is kept.
    m_startWeek = readBack ? picker->GetDate() : monday;
    UpdateWeekLabel();
    UpdateControls();
}

void CExportFileDlg::OnStartWeekPicked(wxCommandEvent&)
{
    TakeControls();
    CDateTimeCtrlEx* picker = Picker(*this);
    const Date picked = picker->GetDate();
    // Any day may be picked; a Thursday, for example, becomes the Monday of its week.
    m_startWeek = BoundedMonday(picked, *m_doc.GetYearSchedule());
    // The picker is set again only if its day had to move.
    if (!(m_startWeek == picked))
        picker->SetDate(m_startWeek);
    UpdateWeekLabel();
    UpdateControls();
}

void CExportFileDlg::OnWeekButton(wxCommandEvent& event)
{
    TakeControls();
    const int id = event.GetId();
    if (id == XRCID("IDC_BUTTON_PREV_WEEK") || id == XRCID("IDC_BUTTON_NEXT_WEEK")) {
        Date monday = m_startWeek;
        // The start week may be a date the picker moved to the edge of its range, which need not
        // be a Monday, so it is aligned before stepping a week.
        monday.ToMonday();
        monday.AddTimeSpan(id == XRCID("IDC_BUTTON_PREV_WEEK") ? -kWeek : kWeek);
        // The picker keeps it inside the school year.
        SetStartWeek(monday, true);
        return;
    }
    // The display button follows the document's current date; the other two start from today.
    Date monday = id == XRCID("IDC_BUTTON_DISP_WEEK") ? m_doc.GetCurrentDate() : Date();
    monday.ToMonday();
    // One week after today, whereas IDC_BUTTON_NEXT_WEEK moves on from the chosen start week.
    if (id == XRCID("IDC_BUTTON_NEXT_WEEK2"))
        monday.AddTimeSpan(kWeek);
    SetStartWeek(monday, false);
}

void CExportFileDlg::SelectStartMonth(int month)
{
    wxChoice* months = Choice(*this, "IDC_COMBO_START_MONTH");
    for (unsigned i = 0; i < months->GetCount(); ++i) {
        // Searches by the attached month. If none matches, both the selection and m_startMonth
        // stay unchanged, which OnInitDialog relies on to notice a bad stored month.
        if (reinterpret_cast<intptr_t>(months->GetClientData(i)) == month) {
            months->SetSelection(static_cast<int>(i));
            // Selecting an entry in code raises no choice event, so OnStartMonthChosen will not
            // run and the member is set here.
            m_startMonth = month;
            return;
        }
    }
}

void CExportFileDlg::OnMonthButton(wxCommandEvent& event)
{
    TakeControls();
    const int id = event.GetId();
    int month = CurrentMonth();
    if (id == XRCID("IDC_BUTTON_DISP_MONTH"))
        month = m_doc.GetCurrentDate().GetMonth();
    else if (id == XRCID("IDC_BUTTON_NEXT_MONTH"))
        month = month % 12 + 1;
    SelectStartMonth(month);
    UpdateControls();
}

void CExportFileDlg::OnTemplateButton(wxCommandEvent& event)
{
    TakeControls();
    for (int report = 0; report < kExportReportCount; ++report) {
        if (event.GetId() != XRCID(kTemplateButtons[report]))
            continue;
        try {
            // An empty path means there is nothing to open. A failure to find or open the template
            // is shown to the user and the dialog goes on.
            if (const std::string path = GetTemplateFile(report); !path.empty())
                GetDocShell().OpenWithDesktop(path);
        } catch (const std::exception& e) {
            DocMessageBox(e.what());
        }
    }
    UpdateControls();
}

void CExportFileDlg::OnSelectDir(wxCommandEvent&)
{
    TakeControls();
    // The chooser works on a copy, so cancelling it leaves the member as it was.
    std::string folder = m_outputFolder;
    if (ChooseFolder(this, "出力フォルダを指定して下さい", folder)) {
        m_outputFolder = folder;
        // ChangeValue raises no text event, so the member is set by hand above and the controls
        // are updated below.
        Edit(*this, "IDC_EDIT_OUTPUT_DIR")->ChangeValue(wxString::FromUTF8(folder));
    }
    UpdateControls();
}

void CExportFileDlg::OnOpenDir(wxCommandEvent&)
{
    TakeControls();
    if (m_outputFolder.empty())
        return;
    const std::string path = m_outputFolder + "/" + m_yearFolderName;
    // Tested again, because the button's state dates from the last UpdateControls and the folder
    // may have gone since then.
    if (IsLocalPath(path) && !IsReadWritable(path)) {
        DocMessageBox("[" + path + "]は存在しないか、アクセスできません");
        return;
    }
    GetDocShell().OpenWithDesktop(path);
}

void CExportFileDlg::OnInitTemplates(wxCommandEvent&)
{
    if (!DocAskYesNo("すべてのひな形ファイルを初期化して良いですか？"))
        return;
    const std::filesystem::path folder = GetTemplateContext().userFolder;
    std::error_code error;
    // Without a user template folder there is nothing to reset, and the method ends without a
    // message.
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return;
    // Regular files only, never through a link: the folder is the user's, its links are not.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        // Only files directly in the folder are removed; subfolders and what they hold stay.
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
    DocMessageBox("初期化しました");
}

void CExportFileDlg::UnquoteFolder()
{
    m_outputFolder = UnquoteField(m_outputFolder);
    // The box must change along with the member: the next TakeControls, such as the one in
    // GetOptions, reads the box and would bring the quotes back.
    Edit(*this, "IDC_EDIT_OUTPUT_DIR")->ChangeValue(wxString::FromUTF8(m_outputFolder));
}

void CExportFileDlg::OnInitEachTemplate(wxCommandEvent&)
{
    TakeControls();
    UnquoteFolder();
    std::vector<std::string> paths;
    std::string question = "チェックの入ったひな形ファイルを初期化して良いですか？";
    // All paths are found before anything is deleted, so an error for one report ends the method
    // with every file still in place. The question meanwhile grows by one line for each ticked
    // report.
    try {
        for (int report = 0; report < kExportReportCount; ++report) {
            if (!m_wanted[report])
                continue;
            paths.push_back(GetTemplateFile(report));
            question += std::string("\r\n") + kReportChecks[report].label;
        }
    } catch (const std::exception& e) {
        DocMessageBox(e.what());
        return;
    }
    if (!DocAskYesNo(question))
        return;
    for (const std::string& path : paths) {
        std::error_code ignored;
        // symlink_status looks at the entry itself, so a link is not a regular file and is left
        // alone, as is a path that no longer exists.
        if (!path.empty() && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored)))
            std::filesystem::remove(path, ignored);
    }
    DocMessageBox("初期化しました");
}

ExportOptions CExportFileDlg::GetOptions()
{
    // Reads the screen again, so the options match it even if a control without a handler was
    // changed last.
    TakeControls();
    ExportOptions options;
    options.wanted = m_wanted;
    options.startMonth = m_startMonth;
    options.monthCount = m_monthCount;
    options.startWeek = m_startWeek;
    options.weekCount = m_weekCount;
    // Unquoted here as well, since TakeControls has just read the text as it stands in the box.
    options.outputFolder = UnquoteField(m_outputFolder);
    options.yearFolderName = m_yearFolderName;
    options.autoFit = m_autoFit;
    options.includeCurrentWeek = m_includeCurrentWeek;
    options.totalsWithOffset = m_withOffset;
    options.stampNames = m_stampNames;
    options.twoLineCells = m_twoLineCells;
    const wxChoice* teacherPaper = Choice(*this, kPaperCombos[0]);
    const wxChoice* classPaper = Choice(*this, kPaperCombos[1]);
    // A3 is assumed when nothing is selected; otherwise the attached value decides, non-null for
    // A3 and null for A4.
    options.teacherPaperA3 = teacherPaper->GetSelection() == wxNOT_FOUND ||
                             teacherPaper->GetClientData(teacherPaper->GetSelection()) != nullptr;
    options.classPaperA3 = classPaper->GetSelection() == wxNOT_FOUND ||
                           classPaper->GetClientData(classPaper->GetSelection()) != nullptr;
    return options;
}

void CExportFileDlg::OnStart(wxCommandEvent&)
{
    TakeControls();
    // Follows TakeControls, which has just put the typed folder into the member.
    UnquoteFolder();
    // Only the weekly plan prints the stamps, and only while it is wanted can they be typed.
    const bool noStampName =
        m_stampNames[0].empty() && m_stampNames[1].empty() && m_stampNames[2].empty() && m_stampNames[3].empty();
    // One name out of the four is enough to go on.
    if (m_wanted[kExportWeekPlan] && noStampName) {
        DocMessageBox("週案承認印の名称を設定してください（設定値は保存されます）。");
        return;
    }
    UpdateControls();
    // Asks whether the chosen period meets the plan at all. The year plan, the monthly report and
    // the weekly report do not trigger this test.
    if (m_wanted[kExportWeekTimetables] || m_wanted[kExportWeekPlan] || m_wanted[kExportClassTimetable]) {
        YearSchedule& plan = *m_doc.GetYearSchedule();
        bool found = false;
        Date day = m_startWeek;
        // Steps through the start days of the weeks and stops at the first one the plan knows. A
        // count of 3 tries the start day and the days 7 and 14 later.
        for (int i = 0; i < m_weekCount && !found; ++i, day.AddTimeSpan(kWeek))
            found = plan.GetDayInfo(day.GetTime()) != nullptr;
        if (!found) {
            DocMessageBox("指定期間に時間割がありません。");
            return;
        }
    }

    ExportOptions options = GetOptions();
    int result = wxID_OK;
    {
        // No autosave from the gather to the run's end.
        DocUseGuard use(m_doc);
        try {
            // The preparer gathers from the document and returns the work to run later. Without a
            // preparer the work is an empty function, and Run does nothing.
            m_work = m_preparer ? m_preparer(m_doc, options) : std::function<void()>();
        } catch (const std::exception& e) {
            DocMessageBox(ReportJobErrorText(e.what()));
            return;
        }
        CProgressExportDlg progress(this, *this);
        result = progress.ShowModal();
        // Dropped inside the block, so whatever the work holds is released while the guard is
        // still in force.
        m_work = nullptr;
    }
    // Just a cancelled run is reported here. In either case the dialog stays open for another
    // export.
    if (result == wxID_CANCEL)
        DocMessageBox("キャンセルしました。");
    // The run may have made the year's folder.
    UpdateControls();
}

void CExportFileDlg::Run(CTavorinDoc*)
{
    // The document argument is not used: the prepared work brings along what it needs.
    if (m_work)
        m_work();
}

void CExportFileDlg::OnClose(wxCommandEvent&)
{
    // The result is wxID_CANCEL even after successful exports, as OnStart never ends the dialog
    // itself.
    EndModal(wxID_CANCEL);
}

void CExportFileDlg::OnDialogClosing()
{
    // Needed before saving: stamp names and the two-line check may have changed since the last
    // handler ran. The settings are thus stored even if nothing was exported.
    TakeControls();
    WriteSettings();
}
