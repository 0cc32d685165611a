/*
 * Lets the user pick an Excel file or the last export, a date range, what to import and for which
 * teachers. The values live twice, in the controls and in the members; Change reads the controls,
 * applies one step to the members, writes them back and refreshes the enabled state, and most
 * buttons go through it. Remembered choices are loaded in the constructor, shown by OnInitDialog
 * and saved by the destructor. Only OK hands the range and its type to the document.
 */
#include "IMportDiffYearSchedule.h"

#include "DateTimeCtrlEx.h"
#include "DocShell.h"
#include "IniFile.h"
#include "TavorinDoc.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace {

constexpr const char* kHistory = "History";
constexpr const char* kSetting = "Setting";
constexpr const char* kPathKey = "ImportDiffYearSchedulePath";
constexpr const char* kLastExportKey = "ExportLastYearScheduleFilePath";

// One entry of the period combo. Type 0 leaves the dates to the user and -1 is the whole span; the
// others add up 1, 2 and 4 for the three terms, so terms 1 and 2 give 3, and terms 2 and 3 give 6.
struct Period {
    const char* text;
    int type;
};

// A count outside 0 to 3 gives no entries, which leaves the period combo empty.
std::vector<Period> PeriodsFor(int termCount)
{
    switch (termCount) {
    case 0:
    case 1: return {{"任意期間", 0}, {"全期間", -1}};
    case 2: return {{"任意期間", 0}, {"1学期", 1}, {"2学期", 2}, {"全期間", -1}};
    // The two-term items differ in their commas, as users have always seen them.
    case 3:
        return {{"任意期間", 0}, {"1学期", 1},  {"2学期", 2},     {"3学期", 4},
                {"1,2学期", 3},  {"2，3学期", 6}, {"全期間", -1}};
    default: return {};
    }
}

// Removes one pair of surrounding double quotes, as a pasted path may have. The length test keeps
// a single quote character from counting as both ends.
std::string StripQuotes(const std::string& path)
{
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        return path.substr(1, path.size() - 2);
    return path;
}

// 31 March of the calendar year after the given day's.
Date YearEndAfter(const Date& day)
{
    return Date(day.GetYear() + 1, 3, 31);
}

// Each missing part falls back on its own. Parts that together form no date, such as day 31 in
// month 2, raise DateException and give the whole fallback day.
Date ReadDay(const IniFile& ini, const char* year, const char* month, const char* day, const Date& fallback)
{
    try {
        return Date(ini.GetInt(kHistory, year, fallback.GetYear()), ini.GetInt(kHistory, month, fallback.GetMonth()),
                    ini.GetInt(kHistory, day, fallback.GetDay()));
    } catch (const DateException&) {
        return fallback;
    }
}

void WriteDay(IniFile& ini, const char* year, const char* month, const char* day, const Date& date)
{
    ini.SetInt(kHistory, year, date.GetYear());
    ini.SetInt(kHistory, month, date.GetMonth());
    ini.SetInt(kHistory, day, date.GetDay());
}

// The list boxes store a teacher's index in the document's list as the client data itself. It
// points to nothing, so it must not be dereferenced or freed.
int TeacherIndexOf(const wxListBox* list, unsigned item)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(list->GetClientData(item)));
}

// Index 0 becomes a null pointer, which is a valid entry here and not a missing one.
void* TeacherData(int index)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
}

} // namespace

CIMportDiffYearSchedule::CIMportDiffYearSchedule(CTavorinDoc& doc, wxWindow* parent, const Date& today)
    : CResizeDialog("IDD_IMPORT_DIFF_YEAR_SCHEDULE_DLG", parent), m_doc(doc), m_today(today),
      m_start(today.GetMonday()), m_end(today.GetMonday())
{
    m_allowEscape = true;
    m_startPicker = XRCCTRL(*this, "IDC_DATETIMEPICKER_START", CDateTimeCtrlEx);
    m_endPicker = XRCCTRL(*this, "IDC_DATETIMEPICKER_END", CDateTimeCtrlEx);
    m_importTypeCombo = XRCCTRL(*this, "IDC_COMBO_IMPORT_TYPE", wxChoice);
    m_periodCombo = XRCCTRL(*this, "IDC_COMBO_PERIOD", wxChoice);
    m_allCheck = XRCCTRL(*this, "IDC_CHECK_ALL_TEACHERS", wxCheckBox);
    m_teacherList = XRCCTRL(*this, "IDC_LIST_TEACHERS", wxListBox);
    m_selectedList = XRCCTRL(*this, "IDC_LIST_SELECTED_TEACHERS", wxListBox);
    LoadHistory();

    const Date monday = m_today.GetMonday();
    // The step is captured by value, because the function object passed in is gone by the time the
    // button is clicked.
    const auto bindButton = [this](const char* name, std::function<void()> change) {
        Bind(wxEVT_BUTTON, [this, change](wxCommandEvent&) { Change(change); }, XRCID(name));
    };
    // Going to the Monday first brings a start in midweek onto a week boundary: from Wednesday 15
    // May 2024 this gives Monday 6 May, and the next button gives 20 May.
    bindButton("IDC_BUTTON_START_PREV", [this] { m_start = m_start.GetMonday().AddTimeSpan(std::chrono::hours(-7 * 24)); });
    bindButton("IDC_BUTTON_START_NEXT", [this] { m_start = m_start.GetMonday().AddTimeSpan(std::chrono::hours(7 * 24)); });
    bindButton("IDC_BUTTON_THIS_WEEK", [this, monday] { m_start = monday; });
    bindButton("IDC_BUTTON_NEXT_WEEK", [this, monday] { m_start = Date(monday).NextWeek(); });
    bindButton("IDC_BUTTON_NEXT_MONTH", [this] { m_start = Date(m_today).ToFirstOfNextMonth(); });
    // Weekdays counted Sunday 0 to Saturday 6: "<" goes back to the Sunday before, ">" to the one after.
    bindButton("IDC_BUTTON_END_PREV", [this] {
        // From a Wednesday (3) this goes back three days. A Sunday (0) goes back a full seven, so
        // repeated clicks keep moving week by week.
        const int weekday = m_end.GetDayOfWeek() % 7;
        m_end.AddTimeSpan(std::chrono::hours(-24 * (weekday == 0 ? 7 : weekday)));
    });
    bindButton("IDC_BUTTON_END_NEXT", [this] {
        // From a Wednesday this adds 4 days, from a Saturday 1 and from a Sunday 7, so the end
        // moves on at each click.
        const int weekday = m_end.GetDayOfWeek() % 7;
        m_end.AddTimeSpan(std::chrono::hours(24 * (7 - weekday)));
    });
    // Monday plus 6 days is the Sunday of the start's week, and plus 13 the Sunday after. The
    // start itself stays where it is, even in midweek.
    bindButton("IDC_BUTTON_ONE_WEEK", [this] { m_end = m_start.GetMonday().AddTimeSpan(std::chrono::hours(6 * 24)); });
    bindButton("IDC_BUTTON_TWO_WEEKS", [this] { m_end = m_start.GetMonday().AddTimeSpan(std::chrono::hours(13 * 24)); });
    // Worked out on a copy, so that the start does not move along.
    bindButton("IDC_BUTTON_MONTH_END", [this] { m_end = Date(m_start).ToLastOfMonth(); });
    bindButton("IDC_BUTTON_YEAR_END", [this] { m_end = YearEndAfter(m_today); });
    bindButton("IDC_BUTTON_ADD", [this] {
        MoveSelectedTeachers(m_teacherList, m_selectedList);
        // Has to follow the move, since it reads the chosen teachers from the list box.
        SyncSelectedTeachers();
    });
    bindButton("IDC_BUTTON_DEL", [this] {
        MoveSelectedTeachers(m_selectedList, m_teacherList);
        SyncSelectedTeachers();
    });
    // The empty step still takes over the control values and refreshes the enabled state.
    const auto refresh = [this](wxCommandEvent&) { Change([] {}); };
    Bind(EVT_DATETIMECHANGE, refresh, m_startPicker->GetId());
    Bind(EVT_DATETIMECHANGE, refresh, m_endPicker->GetId());
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Change([this] { SyncSelectedTeachers(); }); }, m_allCheck->GetId());
    // The enabled state follows these at once rather than at the next handled event.
    Bind(wxEVT_CHOICE, refresh, m_importTypeCombo->GetId());
    Bind(wxEVT_RADIOBUTTON, refresh, XRCID("IDC_RADIO_LAST_EXPORT"));
    Bind(wxEVT_RADIOBUTTON, refresh, XRCID("IDC_RADIO_FILE"));
    // Does not go through Change: writing the path back into the field at each keystroke could
    // move the insertion point while the user types.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        TakeControlValues();
        UpdateControls();
    }, XRCID("IDC_EDIT_IMPORT_PATH"));
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateControls(); }, m_teacherList->GetId());
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateControls(); }, m_selectedList->GetId());
    Bind(wxEVT_CHOICE, &CIMportDiffYearSchedule::OnPeriod, this, m_periodCombo->GetId());
    Bind(wxEVT_BUTTON, &CIMportDiffYearSchedule::OnBrowse, this, XRCID("IDC_BUTTON_BROWSE"));
    Bind(wxEVT_BUTTON, &CIMportDiffYearSchedule::OnOK, this, wxID_OK);
}

CIMportDiffYearSchedule::~CIMportDiffYearSchedule()
{
    // Runs after a cancel as well, so the choices held in the members are remembered either way.
    SaveHistory();
}

void CIMportDiffYearSchedule::LoadHistory()
{
    const Date monday = m_today.GetMonday();
    // Without user settings the members keep their initial values, and the checks below still
    // apply.
    if (const IniFile* ini = DocUserSettings()) {
        m_importPath = ini->GetPathValue(kHistory, kPathKey, "");
        m_start = ReadDay(*ini, "ImportDiffYearSchedule_Y", "ImportDiffYearSchedule_M", "ImportDiffYearSchedule_D", monday);
        m_end = ReadDay(*ini, "ImportDiffYearSchedule_EndY", "ImportDiffYearSchedule_EndM", "ImportDiffYearSchedule_EndD",
                        monday);
        m_allTeachers = ini->GetBool(kHistory, "ImportDiffYearSchedule_ImportYearScheduleTeacerAllFlag", true);
        m_importType = ini->GetInt(kHistory, "ImportDiffYearSchedule_ImportTypeIdx", 0);
        m_fileType = ini->GetInt(kHistory, "ImportDiffYearSchedule_ImportFileType", 0);
        m_lastExportPath = ini->GetPathValue(kSetting, kLastExportKey, "");
    }
    // The value is used as an index into the three entries of the import type combo, so anything
    // else stored falls back to the first.
    if (m_importType < 0 || m_importType > 2)
        m_importType = 0;
    if (m_fileType != 0 && m_fileType != 1)
        m_fileType = 0;
    // A remembered end past this week means the range reached ahead: offer the rest of the school year.
    if (m_end > monday)
        m_end = YearEndAfter(monday);
    // Without a last export, type 0 would mean an empty path, and UpdateControls locks both radio
    // buttons, so the user could not switch away from it.
    if (m_lastExportPath.empty())
        m_fileType = 1;
}

void CIMportDiffYearSchedule::SaveHistory()
{
    IniFile* ini = DocUserSettings();
    if (!ini)
        return;
    // The quotes are stripped here too, because a cancelled dialog has not been through OnOK.
    const std::string path = StripQuotes(m_importPath);
    ini->SetString(kHistory, kPathKey, path.empty() ? path : ini->ToRelativePath(path));
    WriteDay(*ini, "ImportDiffYearSchedule_Y", "ImportDiffYearSchedule_M", "ImportDiffYearSchedule_D", m_start);
    WriteDay(*ini, "ImportDiffYearSchedule_EndY", "ImportDiffYearSchedule_EndM", "ImportDiffYearSchedule_EndD", m_end);
    ini->SetString(kHistory, "ImportDiffYearSchedule_ImportYearScheduleTeacerAllFlag", m_allTeachers ? "True" : "False");
    ini->SetInt(kHistory, "ImportDiffYearSchedule_ImportTypeIdx", m_importType);
    ini->SetInt(kHistory, "ImportDiffYearSchedule_ImportFileType", m_fileType);
}

bool CIMportDiffYearSchedule::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    // The order of the entries gives m_importType its meaning: 0 both, 1 the yearly plan only, 2
    // the timetable only. The number is also stored in the settings, so reordering them would
    // change what saved choices mean.
    m_importTypeCombo->Clear();
    for (const char* text : {"年間計画＋時間割", "年間計画のみ", "時間割のみ"})
        m_importTypeCombo->Append(wxString::FromUTF8(text));
    // May replace the remembered dates, so it has to run before PutControlValues shows them.
    FillPeriods();

    // Teachers already selected start in the chosen box. They are matched by name, so others of
    // the same name go there too.
    std::set<std::string> chosen;
    for (const CellPtr& teacher : m_selectedTeachers)
        if (teacher)
            chosen.insert(teacher->GetName());
    m_teacherList->Clear();
    m_selectedList->Clear();
    const auto& teachers = m_doc.GetTeacherList()->GetCells();
    // A null cell still gets a line, with empty text, and each line carries its position in the
    // document's list.
    for (size_t i = 0; i < teachers.size(); ++i) {
        const std::string name = teachers[i] ? teachers[i]->GetName() : std::string();
        wxListBox* list = chosen.count(name) ? m_selectedList : m_teacherList;
        list->Append(wxString::FromUTF8(name), TeacherData(static_cast<int>(i)));
    }
    PutControlValues();
    UpdateControls();
    return true;
}

void CIMportDiffYearSchedule::FillPeriods()
{
    m_periodCombo->Clear();
    m_periodItems.clear();
    // m_periodItems runs parallel to the combo and turns a selection into a type: with three
    // terms, selection 4 is terms 1 and 2, type 3.
    for (const Period& period : PeriodsFor(m_doc.GetTermCount())) {
        m_periodCombo->Append(wxString::FromUTF8(period.text));
        m_periodItems.push_back(period.type);
    }
    if (!m_periodItems.empty())
        m_periodCombo->SetSelection(0);
    m_periodType = m_doc.GetTeacherScheduleRangeType();
    for (size_t i = 0; i < m_periodItems.size(); ++i)
        if (m_periodItems[i] == m_periodType)
            m_periodCombo->SetSelection(static_cast<int>(i));
    // A fixed period takes its dates from the document, replacing the remembered ones; type 0
    // leaves those alone.
    if (m_periodType != 0) {
        const DateRange range = m_doc.GetPeriodDateRange(m_periodType);
        m_start = range.start;
        m_end = range.end;
    }
}

// The period combo is left out here: OnPeriod follows it, because a new period must also replace
// the dates.
void CIMportDiffYearSchedule::TakeControlValues()
{
    m_importPath = XRCCTRL(*this, "IDC_EDIT_IMPORT_PATH", wxTextCtrl)->GetValue().utf8_string();
    m_start = m_startPicker->GetDate();
    m_end = m_endPicker->GetDate();
    m_allTeachers = m_allCheck->GetValue();
    // With nothing selected, the previous type stays rather than becoming -1.
    if (m_importTypeCombo->GetSelection() != wxNOT_FOUND)
        m_importType = m_importTypeCombo->GetSelection();
    // 0 stands for the last export, 1 for the path in the edit field.
    m_fileType = XRCCTRL(*this, "IDC_RADIO_LAST_EXPORT", wxRadioButton)->GetValue() ? 0 : 1;
}

void CIMportDiffYearSchedule::PutControlValues()
{
    // ChangeValue sends no text event. SetValue would start the path handler at this point, which
    // would read the date pickers back into the members before the new dates had been written to
    // them.
    XRCCTRL(*this, "IDC_EDIT_IMPORT_PATH", wxTextCtrl)->ChangeValue(wxString::FromUTF8(m_importPath));
    XRCCTRL(*this, "IDC_EDIT_LAST_EXPORT_PATH", wxTextCtrl)->ChangeValue(wxString::FromUTF8(m_lastExportPath));
    m_startPicker->SetDate(m_start);
    m_endPicker->SetDate(m_end);
    m_allCheck->SetValue(m_allTeachers);
    m_importTypeCombo->SetSelection(m_importType);
    XRCCTRL(*this, m_fileType == 0 ? "IDC_RADIO_LAST_EXPORT" : "IDC_RADIO_FILE", wxRadioButton)->SetValue(true);
}

void CIMportDiffYearSchedule::Change(const std::function<void()>& change)
{
    // Taking the controls first keeps what the user has entered since the last step; writing the
    // members back would otherwise overwrite it with older values.
    TakeControlValues();
    change();
    PutControlValues();
    UpdateControls();
}

void CIMportDiffYearSchedule::UpdateControls()
{
    const bool hasLastExport = !m_lastExportPath.empty();
    // Without a last export there is nothing to choose between, so both buttons are locked.
    EnableItem(XRCID("IDC_RADIO_LAST_EXPORT"), hasLastExport);
    EnableItem(XRCID("IDC_RADIO_FILE"), hasLastExport);
    EnableItem(XRCID("IDC_EDIT_LAST_EXPORT_PATH"), m_fileType == 0);
    EnableItem(XRCID("IDC_EDIT_IMPORT_PATH"), m_fileType == 1);
    EnableItem(XRCID("IDC_BUTTON_BROWSE"), m_fileType == 1);
    // The date controls are open only for the free range, as a fixed period has its dates from the
    // document.
    const bool anyPeriod = m_periodType == 0;
    for (const char* name :
         {"IDC_BUTTON_START_PREV", "IDC_BUTTON_START_NEXT", "IDC_BUTTON_THIS_WEEK", "IDC_BUTTON_NEXT_WEEK",
          "IDC_BUTTON_END_PREV", "IDC_BUTTON_END_NEXT", "IDC_BUTTON_ONE_WEEK", "IDC_BUTTON_TWO_WEEKS",
          "IDC_BUTTON_YEAR_END", "IDC_BUTTON_NEXT_MONTH", "IDC_BUTTON_MONTH_END", "IDC_DATETIMEPICKER_START",
          "IDC_DATETIMEPICKER_END"})
        EnableItem(XRCID(name), anyPeriod);
    // Type 1 imports no timetable and so needs no teachers.
    const bool timetable = m_importType == 0 || m_importType == 2;
    EnableItem(m_allCheck->GetId(), timetable);
    const bool lists = timetable && !m_allTeachers;
    EnableItem(m_teacherList->GetId(), lists);
    EnableItem(m_selectedList->GetId(), lists);
    wxArrayInt selections;
    EnableItem(XRCID("IDC_BUTTON_ADD"), lists && m_teacherList->GetSelections(selections) > 0);
    EnableItem(XRCID("IDC_BUTTON_DEL"), lists && m_selectedList->GetSelections(selections) > 0);
    // OK needs a free range that does not end before it starts (a single day passes), a path for
    // the chosen source and, when a timetable is imported, everyone or at least one chosen
    // teacher. Only an empty path is refused; whether the file exists is not looked at.
    bool ok = !anyPeriod || !(m_start > m_end);
    ok = ok && !(m_fileType == 0 ? m_lastExportPath : m_importPath).empty();
    ok = ok && (!timetable || m_allTeachers || m_selectedList->GetCount() > 0);
    EnableItem(wxID_OK, ok);
}

void CIMportDiffYearSchedule::MoveSelectedTeachers(wxListBox* from, wxListBox* to)
{
    std::set<wxString> moved;
    // Goes from the end, so that deleting an item does not shift those still to be visited.
    for (int item = static_cast<int>(from->GetCount()) - 1; item >= 0; --item) {
        if (!from->IsSelected(item))
            continue;
        const wxString text = from->GetString(static_cast<unsigned>(item));
        const int index = TeacherIndexOf(from, static_cast<unsigned>(item));
        from->Delete(static_cast<unsigned>(item));
        // The target stays in the order of the document's teacher list.
        unsigned at = 0;
        // Stops at the first larger index: into a target holding 1, 4 and 7, teacher 5 goes in at
        // position 2.
        while (at < to->GetCount() && TeacherIndexOf(to, at) <= index)
            ++at;
        to->Insert(text, at, TeacherData(index));
        moved.insert(text);
    }
    // Leaves just the moved names highlighted in the target, so the opposite button can take them
    // back at once.
    for (unsigned item = 0; item < to->GetCount(); ++item) {
        if (moved.count(to->GetString(item)))
            to->SetSelection(static_cast<int>(item));
        else
            to->Deselect(static_cast<int>(item));
    }
}

void CIMportDiffYearSchedule::SyncSelectedTeachers()
{
    // What is handed over is what the user sees in the chosen list, highlighted or not; with "全員"
    // on, nobody is named, which means everyone.
    m_selectedTeachers.clear();
    if (m_allTeachers)
        return;
    const auto& teachers = m_doc.GetTeacherList()->GetCells();
    for (unsigned item = 0; item < m_selectedList->GetCount(); ++item) {
        const int index = TeacherIndexOf(m_selectedList, item);
        // The indexes date from when the boxes were filled, so one that no longer fits the
        // document's list is skipped.
        if (index >= 0 && static_cast<size_t>(index) < teachers.size())
            m_selectedTeachers.push_back(teachers[static_cast<size_t>(index)]);
    }
}

void CIMportDiffYearSchedule::OnPeriod(wxCommandEvent&)
{
    Change([this] {
        const int item = m_periodCombo->GetSelection();
        if (item == wxNOT_FOUND || static_cast<size_t>(item) >= m_periodItems.size())
            return;
        m_periodType = m_periodItems[static_cast<size_t>(item)];
        // Runs inside Change, after the pickers were read, so the period's dates win. Going back
        // to type 0 keeps the last dates as the starting point of the free range.
        if (m_periodType != 0) {
            const DateRange range = m_doc.GetPeriodDateRange(m_periodType);
            m_start = range.start;
            m_end = range.end;
        }
    });
}

void CIMportDiffYearSchedule::OnBrowse(wxCommandEvent&)
{
    TakeControlValues();
    if (BrowseExcelFile(m_importPath, true))
        Change([] {});
}

void CIMportDiffYearSchedule::OnOK(wxCommandEvent&)
{
    TakeControlValues();
    // Gathered again because teachers placed in the chosen box at the start may never have passed
    // through the add and remove buttons. It follows TakeControlValues, as it depends on
    // m_allTeachers.
    SyncSelectedTeachers();
    // Stripped on confirming, so the text stays as typed while it is being edited.
    m_importPath = StripQuotes(m_importPath);
    // The type goes along with the dates, since FillPeriods reads it from the document the next
    // time.
    m_doc.SetTeacherScheduleRangeType(m_periodType);
    m_doc.SetTeacherScheduleDateStart(m_start);
    m_doc.SetTeacherScheduleDateEnd(m_end);
    PutControlValues();
    EndModal(wxID_OK);
}

void CIMportDiffYearSchedule::GetLayout(std::vector<CtrlLayout>& layouts)
{
    // A control whose two edges both follow the right side moves and keeps its width; with only
    // its right edge following, it stretches.
    const auto add = [&layouts](int id, bool moves) {
        CtrlLayout layout;
        layout.id = id;
        layout.followRight = true;
        layout.followLeft = moves;
        layouts.push_back(layout);
    };
    add(XRCID("IDC_STATIC_GROUP_FILE"), false);
    add(XRCID("IDC_EDIT_IMPORT_PATH"), false);
    add(XRCID("IDC_STATIC_GROUP_RANGE"), false);
    add(XRCID("IDC_BUTTON_BROWSE"), true);
    add(wxID_OK, true);
    add(wxID_CANCEL, true);
}

void CIMportDiffYearSchedule::GetMinMaxSize(wxSize& minSize, wxSize&)
{
    // Only the groups, the path and the buttons on the right follow the edges: any smaller than the
    // layout, and the lists, the notes and OK would be cut off.
    if (m_laidOut == wxDefaultSize)
        m_laidOut = GetClientSize();
    // The size is recorded at the first call and kept, so enlarging the dialog does not raise its
    // minimum. A layout of 700 by 240 gives a minimum of 700 by 260.
    const wxSize laidOut = m_laidOut;
    minSize = wxSize(std::max(560, laidOut.GetWidth()), std::max(260, laidOut.GetHeight()));
}
