/*
 * Edits the column titles of the year plan without touching the plan until OK. OnInitDialog puts
 * the standard titles into five text boxes and clones the custom field cells; from then on each
 * change in a custom group is written at once to the clones by SetCustomShow, SetCustomWeekUnit or
 * SetCustomName. The standard titles stay in their boxes until OnOK reads them. OnOK checks all
 * texts, then looks for duplicate titles, and only then hands titles and clones to DocOperations,
 * so a refusal leaves both the plan and the dialog as they were.
 */
#include "EditYearScheduleFldDlg.h"

#include "CellField.h"
#include "DocImportExport.h"
#include "DocOperations.h"
#include "FreeTextKeys.h"
#include "MatrixBase2.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {
constexpr const char* kTips = "IDD_EDIT_YEAR_SCHEDULE_FLD_DLG";
// A per-grade custom column takes seven consecutive field types, one cell for each grade slot: 16
// to 22 for the third group and 23 to 29 for the fourth.
constexpr int kGradeSlots = 7;

using Fld = YearScheduleFiledType;

bool IsPerGrade(int type)
{
    return type == Fld::FLD_CUSTOM3 || type == Fld::FLD_CUSTOM4;
}

// The placeholder a per-grade title carries for its grade's name.
std::string GradeSuffix(const CellFldName& cell)
{
    return "\r\n$YEAR" + std::to_string(cell.m_gradeSlot);
}

std::string WithoutAll(std::string text, const std::string& part)
{
    // The search resumes where the text was cut, so repeated copies standing side by side all go.
    // The part must not be empty, as find would then match at the same place for ever; GradeSuffix
    // meets this, since it begins with a line break.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// The widest line in code page 932 bytes, the unit the stored column widths are counted in.
size_t LongestLineBytes(const std::string& text)
{
    const std::string lines = ToControlText(text);
    size_t longest = 0;
    size_t start = 0;
    while (true) {
        const size_t end = lines.find('\n', start);
        // For the last line end is npos, and substr cuts the oversized length down to what is
        // left.
        longest = std::max(longest, Cp932Length(lines.substr(start, end - start)));
        if (end == std::string::npos)
            return longest;
        start = end + 1;
    }
}

void SetWidths(CellFldName& cell, const std::vector<std::uint32_t>& widths)
{
    if (cell.m_widths != widths)
        cell.m_widths = widths;
}
} // namespace

CEditYearScheduleFldDlg::CEditYearScheduleFldDlg(wxWindow* parent)
    : CDialogBase("IDD_EDIT_YEAR_SCHEDULE_FLD_DLG", parent)
{
    m_allowEscape = true;
    m_allowEnter = true;
    // The order matters: OnInitDialog and OnOK pair these boxes by index with the types from
    // GetStdFldTypeList.
    for (const char* name : {"IDC_EDIT_SCHOOL_EVENT", "IDC_EDIT_OUTSIDE_EVENT", "IDC_EDIT_WEEK_PLAN_EVENT",
                             "IDC_EDIT_NOTE", "IDC_EDIT_DUTY"})
        m_stdEdits.push_back(XRCCTRL(*this, name, wxTextCtrl));
    m_groups = {
        {Fld::FLD_CUSTOM1, XRCCTRL(*this, "IDC_EDIT_CUSTOM_NAME1", wxTextCtrl),
         XRCCTRL(*this, "IDC_CHECK_FLD_CUSTOM1", wxCheckBox), XRCCTRL(*this, "IDC_CHECK_CUSTOM_WEEK1", wxCheckBox)},
        {Fld::FLD_CUSTOM2, XRCCTRL(*this, "IDC_EDIT_CUSTOM_NAME2", wxTextCtrl),
         XRCCTRL(*this, "IDC_CHECK_FLD_CUSTOM2", wxCheckBox), XRCCTRL(*this, "IDC_CHECK_CUSTOM_WEEK2", wxCheckBox)},
        {Fld::FLD_CUSTOM3, XRCCTRL(*this, "IDC_EDIT_CUSTOM_NAME3", wxTextCtrl),
         XRCCTRL(*this, "IDC_CHECK_FLD_CUSTOM3", wxCheckBox), XRCCTRL(*this, "IDC_CHECK_CUSTOM_WEEK3", wxCheckBox)},
        {Fld::FLD_CUSTOM4, XRCCTRL(*this, "IDC_EDIT_CUSTOM_NAME4", wxTextCtrl),
         XRCCTRL(*this, "IDC_CHECK_FLD_CUSTOM4", wxCheckBox), XRCCTRL(*this, "IDC_CHECK_CUSTOM_WEEK4", wxCheckBox)},
    };
    // The handlers run long after this loop, so they capture copies of the type and the control
    // pointers, not the loop's reference.
    for (const CustomGroup& group : m_groups) {
        const int type = group.type;
        wxCheckBox* shown = group.shown;
        wxCheckBox* perWeek = group.perWeek;
        wxTextCtrl* name = group.name;
        Bind(wxEVT_CHECKBOX, [this, type, shown](wxCommandEvent&) { SetCustomShow(type, shown->GetValue()); },
             shown->GetId());
        Bind(wxEVT_CHECKBOX, [this, type, perWeek](wxCommandEvent&) { SetCustomWeekUnit(type, perWeek->GetValue()); },
             perWeek->GetId());
        Bind(wxEVT_TEXT, [this, type, name](wxCommandEvent&) { SetCustomName(type, ToStoredText(name->GetValue().utf8_string())); },
             name->GetId());
    }
    Bind(wxEVT_CHAR_HOOK, &CEditYearScheduleFldDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, &CEditYearScheduleFldDlg::OnOK, this, wxID_OK);
}

bool CEditYearScheduleFldDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    CTavorinDoc* doc = GetActiveDoc();
    YearSchedule* plan = doc ? doc->GetYearSchedule().get() : nullptr;
    if (plan) {
        if (const auto& matrix = doc->GetMatrixYearSchedule())
            matrix->Update();
        m_stdTypes = YearSchedule::GetStdFldTypeList();
        const std::vector<std::string> titles = plan->GetFldNameList(m_stdTypes);
        for (size_t i = 0; i < m_stdEdits.size() && i < titles.size(); ++i)
            m_stdEdits[i]->ChangeValue(wxString::FromUTF8(ToControlText(titles[i])));
        m_customCells.clear();
        // Clones keep the plan unchanged if the dialog is cancelled. An empty cell still takes its
        // place as null, because CustomCell finds a cell by its position.
        for (const CellPtr& cell : plan->GetCustomFldCells())
            m_customCells.push_back(cell ? cell->Clone() : nullptr);
    }
    for (const CustomGroup& group : m_groups) {
        // For a per-grade group the type is that of its first slot, so this one cell stands for
        // all seven in the controls.
        const auto* cell = dynamic_cast<const CellFldName*>(CustomCell(group.type));
        if (!cell)
            continue;
        group.shown->SetValue(cell->IsShow());
        group.perWeek->SetValue(cell->IsWeekUnit());
        // The grade placeholder is hidden from the user and put back by SetCustomName. ChangeValue
        // raises no text event, so filling the box does not rewrite the clones' names and widths.
        group.name->ChangeValue(wxString::FromUTF8(ToControlText(WithoutAll(cell->GetName(), GradeSuffix(*cell)))));
    }
    for (wxTextCtrl* edit : m_stdEdits)
        AddToolTip(kTips, edit->GetId(), "m_idFldNameList[i]");
    for (const char* key : {"IDC_EDIT_CUSTOM_NAME1", "IDC_CHECK_FLD_CUSTOM1", "IDC_CHECK_CUSTOM_WEEK1",
                            "IDC_EDIT_CUSTOM_NAME2", "IDC_CHECK_FLD_CUSTOM2", "IDC_CHECK_CUSTOM_WEEK2",
                            "IDC_EDIT_CUSTOM_NAME3", "IDC_CHECK_FLD_CUSTOM3", "IDC_CHECK_CUSTOM_WEEK3",
                            "IDC_EDIT_CUSTOM_NAME4", "IDC_CHECK_FLD_CUSTOM4", "IDC_CHECK_CUSTOM_WEEK4"})
        AddToolTip(kTips, XRCID(key), key);
    if (!m_stdEdits.empty())
        m_stdEdits.front()->SetFocus();
    return true;
}

CellBase2* CEditYearScheduleFldDlg::CustomCell(int type) const
{
    // Type 16, for example, is at index 6. A type below the first custom one becomes a huge
    // unsigned number, fails the bounds check and gives null, as does a type past the end.
    const size_t at = static_cast<size_t>(type - Fld::FLD_MONTH_REPORT_COMMENT);
    return at < m_customCells.size() ? m_customCells[at].get() : nullptr;
}

void CEditYearScheduleFldDlg::SetCustomShow(int type, bool shown)
{
    if (!IsPerGrade(type)) {
        if (auto* cell = dynamic_cast<CellFldName*>(CustomCell(type)))
            cell->m_shown = shown;
        return;
    }
    // Only the slots of existing grades can show a column.
    CTavorinDoc* doc = GetActiveDoc();
    const int grades = doc && doc->GetYearTypeListPtr() ? static_cast<int>(doc->GetYearTypeListPtr()->GetCount()) : 0;
    // With three grades, ticking the box shows slots 0 to 2 and hides 3 to 6. Without a document
    // or grade list the count is 0 and all seven are hidden.
    for (int slot = 0; slot < kGradeSlots; ++slot)
        if (auto* cell = dynamic_cast<CellFldName*>(CustomCell(type + slot)))
            cell->m_shown = slot < grades && shown;
}

void CEditYearScheduleFldDlg::SetCustomWeekUnit(int type, bool perWeek)
{
    // Unlike the shown flag, the unit goes to all seven slots, whether or not a grade exists for
    // them.
    const int cells = IsPerGrade(type) ? kGradeSlots : 1;
    for (int slot = 0; slot < cells; ++slot)
        if (auto* cell = dynamic_cast<CellFldName*>(CustomCell(type + slot)))
            cell->m_perWeek = perWeek;
}

void CEditYearScheduleFldDlg::SetCustomName(int type, const std::string& text)
{
    const auto bytes = static_cast<std::uint32_t>(LongestLineBytes(text));
    // Three widths, at 6, 7 and 8 units a byte of the longest line: a line of two full-width
    // characters is 4 bytes and gives 24, 28 and 32.
    const std::vector<std::uint32_t> widths{6 * bytes, 7 * bytes, 8 * bytes};
    if (!IsPerGrade(type)) {
        if (auto* cell = dynamic_cast<CellFldName*>(CustomCell(type))) {
            SetWidths(*cell, widths);
            cell->SetName(text);
        }
        return;
    }
    CTavorinDoc* doc = GetActiveDoc();
    const auto* grades = doc ? doc->GetYearTypeListPtr().get() : nullptr;
    for (int slot = 0; slot < kGradeSlots; ++slot) {
        auto* cell = dynamic_cast<CellFldName*>(CustomCell(type + slot));
        if (!cell)
            continue;
        // A per-grade column is headed by its grade's name, so the name sets its width.
        const int grade = cell->m_gradeSlot;
        // The slot number comes from the cell and is checked against the current grade list, which
        // can be shorter than the seven slots.
        if (grades && grade >= 0 && grade < static_cast<int>(grades->GetCount()) && grades->GetCells()[grade]) {
            const auto g = static_cast<std::uint32_t>(Cp932Length(grades->GetCells()[grade]->GetName()));
            // A grade name of 4 bytes gives 26, 31 and 36.
            SetWidths(*cell, {6 * g + 2, 7 * g + 3, 8 * g + 4});
        } else {
            // No grade stands behind this slot, so the typed text sets the width.
            SetWidths(*cell, widths);
        }
        // Each slot gets its own placeholder, so the seven cells keep different names although the
        // user typed one text.
        cell->SetName(text + GradeSuffix(*cell));
    }
}

void CEditYearScheduleFldDlg::OnCharHook(wxKeyEvent& event)
{
    HandleFreeTextKey(*this, event);
}

void CEditYearScheduleFldDlg::OnOK(wxCommandEvent&)
{
    TransferDataFromWindow();
    std::vector<std::string> titles;
    for (const wxTextCtrl* edit : m_stdEdits)
        titles.push_back(ToStoredText(edit->GetValue().utf8_string()));
    std::vector<std::string> texts = titles;
    // The custom names are already in the clones, written there as they were typed. They are read
    // from the boxes here just to be checked.
    for (const CustomGroup& group : m_groups)
        texts.push_back(group.name->GetValue().utf8_string());
    // Every text is tested before anything is applied; the first one refused is reported and the
    // dialog stays open with all entries kept.
    for (const std::string& text : texts) {
        const std::string refused = UnstorableTextMessage(text);
        if (!refused.empty()) {
            MessageBoxF("%s", refused.c_str());
            return;
        }
    }
    CTavorinDoc* doc = GetActiveDoc();
    YearSchedule* plan = doc ? doc->GetYearSchedule().get() : nullptr;
    if (plan) {
        // The plan refuses a repeated title without a word: the user is told here and keeps the dialog.
        if (plan->HasDuplicateFldNames(m_stdTypes, titles) || plan->HasDuplicateCustomFldNames(m_customCells)) {
            MessageBoxF("%s", kDuplicateName);
            return;
        }
        DocOperations(*doc).SetYearScheduleFldNames(m_customCells, m_stdTypes, titles);
    }
    EndModal(wxID_OK);
}
