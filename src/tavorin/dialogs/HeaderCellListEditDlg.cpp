/*
 * Edits one master list of the document, the kind being chosen through SetListKind before the
 * dialog shows. The table holds one row per item, and m_rowIndexes leads from a row back to the
 * item's place in the list. An action that goes through changes the document at once, by
 * DocOperations or a property dialog, then calls RefreshList and UpdateControls in that order,
 * since the button states are worked out from the refilled table. Closing the dialog therefore
 * takes nothing back.
 */
#include "HeaderCellListEditDlg.h"

#include "CellMaster.h"
#include "DocHistoryGroup.h"
#include "DocOperations.h"
#include "HeaderLists.h"
#include "IniFile.h"
#include "ListCtrlEx.h"
#include "MasterItemDialogs.h"
#include "MessageBox.h"
#include "Registry.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "YearSchedule.h"

#include <wx/button.h>
#include <wx/checkbox.h>

#include <algorithm>
#include <set>

namespace {

const char* const kTips = "IDD_HEADER_CELL_LIST_EDIT_DLG";

const char* Caption(int kind)
{
    switch (kind) {
    case CellKind::Subject: return "教科設定";
    case CellKind::Room: return "クラス設定";
    case CellKind::Teacher: return "先生設定";
    case CellKind::HourType: return "時間コマ設定";
    case CellKind::YearType: return "学年設定";
    default: return "";
    }
}

// The last item of these lists is never deleted: a school year needs one of each.
bool KeepsLastItem(int kind)
{
    return kind == CellKind::Subject || kind == CellKind::HourType || kind == CellKind::YearType;
}

} // namespace

CHeaderCellListEditDlg::CHeaderCellListEditDlg(wxWindow* parent, CTavorinDoc& doc)
    : CResizeDialog("IDD_HEADER_CELL_LIST_EDIT_DLG", parent), m_doc(doc)
{
    m_allowEscape = true;
    m_table = XRCCTRL(*this, "IDC_LIST_HEADER", CListCtrlEx);
    m_add = XRCCTRL(*this, "IDC_BUTTON_ADD", wxButton);
    m_edit = XRCCTRL(*this, "IDC_BUTTON_EDIT", wxButton);
    m_delete = XRCCTRL(*this, "IDC_BUTTON_DEL", wxButton);
    m_up = XRCCTRL(*this, "IDC_BUTTON_UP", wxButton);
    m_down = XRCCTRL(*this, "IDC_BUTTON_DOWN", wxButton);
    m_standardGrade = XRCCTRL(*this, "IDC_CHECK_LAST_DEFAULT", wxCheckBox);
    // The box shows a setting held outside the dialog. OnStandardGrade writes it at each click, so
    // it does not wait for the dialog to close.
    m_standardGrade->SetValue(GetLastYearRoom2DefaultFlag());

    Bind(wxEVT_CHAR_HOOK, &CHeaderCellListEditDlg::OnCharHook, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Add(); }, m_add->GetId());
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Edit(); }, m_edit->GetId());
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Delete(); }, m_delete->GetId());
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveUp(); }, m_up->GetId());
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveDown(); }, m_down->GetId());
    // The close button carries wxID_CANCEL, so its click passes through the question in OnClose
    // instead of ending the dialog directly.
    Bind(wxEVT_BUTTON, &CHeaderCellListEditDlg::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_CHECKBOX, &CHeaderCellListEditDlg::OnStandardGrade, this, m_standardGrade->GetId());
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateControls(); }, m_table->GetId());
    Bind(
        wxEVT_LISTBOX_DCLICK,
        [this](wxCommandEvent&) {
            // A double click can arrive with no row selected, for instance below the last row;
            // then only the buttons are brought up to date.
            if (!m_table->GetSelectedIndexes().empty())
                Edit();
            UpdateControls();
        },
        m_table->GetId());
}

CHeaderCellListEditDlg::~CHeaderCellListEditDlg() = default;

// Needed before the dialog is shown, because Show takes the title, the stored placement and the
// default width from m_kind. While the dialog is hidden this only notes the list, and OnInitDialog
// fills the table later.
void CHeaderCellListEditDlg::SetListKind(int kind)
{
    m_kind = kind;
    m_list = m_doc.GetHeaderCellList(kind);
    if (m_table && IsShown())
        RefreshList();
}

bool CHeaderCellListEditDlg::Show(bool show)
{
    // Only the step from hidden to shown prepares the window; a further Show(true) leaves the size
    // and place as the user has set them.
    if (show && !IsShown()) {
        // A size given once the dialog is on the display races the window manager's framing of it,
        // and its middle is worked out from its size as it comes up.
        SetTitle(wxString::FromUTF8(Caption(m_kind)));
        MeasureBeforeShowing();
        RestorePlacement();
    }
    return CResizeDialog::Show(show);
}

bool CHeaderCellListEditDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    // The table is filled first, since UpdateControls reads its item count and selection.
    RefreshList();
    UpdateControls();
    AddToolTip(kTips, m_standardGrade->GetId(), "IDC_CHECK_LAST_DEFAULT");
    return true;
}

// Storing and restoring both take the name from here, so each kind finds its own placement again.
std::string CHeaderCellListEditDlg::PlacementName() const
{
    return FormatStr(kPlacementKey, m_kind);
}

void CHeaderCellListEditDlg::RestorePlacement()
{
    // The frame stands where it was left, as large, maximised or not.
    m_placementRestored = false;
    // The flag was cleared just before, so it is true only when Restore reports success; otherwise
    // the default width below applies and the height stays as it was measured.
    ReadProfile([&](const IniFile& profile) { m_placementRestored = Placement().Restore(profile, PlacementName()); });
    // The width is of the area inside the frame, where the list stands: a window manager's frame
    // comes on top.
    if (!m_placementRestored)
        SetClientSize(m_kind == CellKind::Subject ? 800 : 500, GetClientSize().y);
}

void CHeaderCellListEditDlg::OnDialogClosing()
{
    // The place is kept per kind in the profile, in place of the one the resizable dialogs keep per
    // layout for the run.
    UpdateProfile([&](IniFile& profile) { Placement().Store(profile, PlacementName()); });
    CDialogBase::OnDialogClosing();
}

// The table follows with its right and bottom edges and so takes up the room a larger dialog
// gives. The other controls follow with opposite edges together, which moves them and keeps their
// size.
void CHeaderCellListEditDlg::GetLayout(std::vector<CtrlLayout>& layouts)
{
    CtrlLayout table;
    table.id = m_table->GetId();
    table.followBottom = table.followRight = true;
    layouts.push_back(table);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_add, m_edit, m_delete, m_up, m_down, m_standardGrade}) {
        CtrlLayout layout;
        layout.id = control->GetId();
        layout.followLeft = layout.followRight = true;
        layouts.push_back(layout);
    }
    CtrlLayout close;
    close.id = wxID_CANCEL;
    close.followTop = close.followBottom = close.followLeft = close.followRight = true;
    layouts.push_back(close);
}

void CHeaderCellListEditDlg::GetMinMaxSize(wxSize& minSize, wxSize& maxSize)
{
    minSize = wxSize(320, 300);
    maxSize = wxSize(NoLimit, NoLimit);
}

// Turns a table row into an index of the list, or -1 for a row outside the table. The two differ
// once the list has an empty entry: for the cells {A, null, B} m_rowIndexes is {0, 2}, and row 1
// gives index 2.
int CHeaderCellListEditDlg::ItemIndex(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_rowIndexes.size() ? m_rowIndexes[static_cast<size_t>(row)] : -1;
}

// The index is checked against the list's present count as well, because m_rowIndexes dates from
// the last RefreshList and the list may have become shorter since. Callers must expect null.
CellPtr CHeaderCellListEditDlg::ItemOfRow(int row) const
{
    const int index = ItemIndex(row);
    if (!m_list || index < 0 || static_cast<unsigned>(index) >= m_list->GetCount())
        return nullptr;
    return m_list->GetCells()[static_cast<size_t>(index)];
}

// Refills the table and carries the selection over by name, since rows and indexes may have
// shifted. With a name given, that item is selected instead of the earlier selection. The old
// names must be read before SetTable replaces the rows, and matching relies on column 0 showing
// the item's name. Items that share a name are all selected.
void CHeaderCellListEditDlg::RefreshList(const std::string& name)
{
    std::set<std::string> names;
    int highest = -1;
    const std::vector<int> selected = m_table->GetSelectedIndexes();
    if (name.empty()) {
        for (int row : selected)
            names.insert(m_table->GetItemText(row, 0));
        if (!selected.empty())
            highest = selected.back();
    } else {
        names.insert(name);
    }

    // The first entry is the title row, so item row 0 is the second entry. The colours and
    // m_rowIndexes have no entry for the titles and start at item row 0.
    std::vector<std::vector<std::string>> rows{GetHeaderListColumnTitles(m_kind)};
    std::vector<ColorRef> colors;
    m_rowIndexes.clear();
    if (m_list) {
        const CellVector& cells = m_list->GetCells();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i])
                continue;
            rows.push_back(GetHeaderListRowTexts(cells[i].get()));
            colors.push_back(cells[i]->GetTextColor());
            m_rowIndexes.push_back(static_cast<int>(i));
        }
    }
    m_table->SetTable(rows);
    m_table->SetRowColors(std::move(colors));

    m_table->SetSelected(false, -1);
    int shown = -1;
    for (int row = 0; row < m_table->GetItemCount(); ++row) {
        const CellPtr item = ItemOfRow(row);
        if (item && names.count(item->GetName()) != 0) {
            m_table->SetSelected(true, row);
            shown = row;
        }
    }
    // When none of the old names is left, the selection falls back to the position of the highest
    // selected row: with row 4 selected and three rows remaining, row 2 is chosen. A call with a
    // name leaves highest at -1 and skips this.
    if (shown < 0 && highest >= 0 && m_table->GetItemCount() > 0) {
        shown = std::min(highest, m_table->GetItemCount() - 1);
        m_table->SetSelected(true, shown);
    }
    if (shown >= 0)
        m_table->EnsureVisible(shown);
}

// The number of leading rows that can be edited but not added to, deleted or moved. With a
// schedule of 6 hours, rows 0 to 29 are fixed. Other kinds, or a document without a year schedule,
// have none.
int CHeaderCellListEditDlg::FixedRows() const
{
    if (m_kind != CellKind::HourType || !m_doc.GetYearSchedule())
        return 0;
    return 5 * static_cast<int>(m_doc.GetYearSchedule()->GetHourNum());
}

// Tells whether a swap with the neighbour would break the ascending order of sort keys. With the
// keys 1, 1, 2, row 1 may change places with row 0, but row 2 may not move above row 1. A key of
// -1 on either side lifts the restriction.
bool CHeaderCellListEditDlg::CrossesSortGroup(int row, int neighbour) const
{
    const CellPtr item = ItemOfRow(row);
    const CellPtr other = ItemOfRow(neighbour);
    if (!item || !other)
        return false;
    const int key = item->GetSortKey();
    const int otherKey = other->GetSortKey();
    if (key == -1 || otherKey == -1)
        return false;
    return neighbour < row ? otherKey < key : otherKey > key;
}

void CHeaderCellListEditDlg::UpdateControls()
{
    const std::vector<int> selected = m_table->GetSelectedIndexes();
    const int count = m_table->GetItemCount();
    const int fixed = FixedRows();
    const bool one = selected.size() == 1;
    // The first selected row is taken as the lowest, which relies on GetSelectedIndexes answering
    // in ascending order. If that row lies past the fixed ones, the whole selection does.
    const int lowest = selected.empty() ? -1 : selected.front();
    const bool inFixed = lowest >= 0 && lowest < fixed;
    // A negative maximum means that the list has no limit.
    const bool full = m_list && m_list->GetMaxCount() >= 0 && count >= m_list->GetMaxCount();
    const bool any = m_list && !selected.empty();

    m_add->Enable(m_list && selected.size() <= 1 && !inFixed && !full);
    m_delete->Enable(any && !inFixed);
    m_edit->Enable(any);
    // The first row after the fixed ones must not move up, as it would change places with a fixed
    // one: with 30 fixed rows, row 30 stays and row 31 may move.
    m_up->Enable(m_list && one && lowest > 0 && (fixed == 0 || lowest > fixed) && !CrossesSortGroup(lowest, lowest - 1));
    m_down->Enable(m_list && one && lowest + 1 < count && !inFixed && !CrossesSortGroup(lowest, lowest + 1));
    m_standardGrade->Show(m_kind == CellKind::YearType);
}

// Shared by Add and Edit. False means that nothing was confirmed, or that the kind has no property
// dialog, and the callers then leave the table alone. The added name is read from the dialog's
// work cells, which are still there after ShowModal because the dialog object lives until this
// method returns.
bool CHeaderCellListEditDlg::RunPropertyDialog(bool addMode, const std::vector<int>& indexes, const CellVector& items,
                                               std::string* addedName)
{
    std::unique_ptr<CCellPropDlgBase> dialog = CreateMasterItemDialog(m_doc, m_kind);
    if (!dialog)
        return false;
    dialog->SetAddMode(addMode);
    dialog->SetTargetItems(indexes, items);
    // The edit and the key order it may upset are one step for the user.
    DocHistoryGroup group(m_doc);
    if (dialog->ShowModal() != wxID_OK)
        return false;
    DocOperations(m_doc).SortHeaderCellList(m_kind);
    group.End();
    if (addedName && !dialog->GetWorkCells().empty() && dialog->GetWorkCells().front())
        *addedName = dialog->GetWorkCells().front()->GetName();
    return true;
}

void CHeaderCellListEditDlg::Add()
{
    TransferDataFromWindow();
    const std::vector<int> selected = m_table->GetSelectedIndexes();
    if (!m_list || selected.size() > 1)
        return;
    // The property dialog gets the list index of the selected item, or -1 when no row is selected,
    // along with a fresh item made from the list's prototype.
    const int index = selected.empty() ? -1 : ItemIndex(selected.front());
    std::string added;
    if (!RunPropertyDialog(true, {index}, {m_list->GetPrototype()->CreateNew()}, &added))
        return;
    // With the old selection gone, RefreshList selects the new item by its name, or nothing if no
    // name came back.
    m_table->SetSelected(false, -1);
    RefreshList(added);
    UpdateControls();
}

void CHeaderCellListEditDlg::Edit()
{
    const std::vector<int> selected = m_table->GetSelectedIndexes();
    if (!m_list || selected.empty())
        return;
    // Both vectors are filled together, so that indexes[i] always belongs to items[i]; a row
    // without an item is left out of both.
    std::vector<int> indexes;
    CellVector items;
    for (int row : selected) {
        if (const CellPtr item = ItemOfRow(row)) {
            indexes.push_back(ItemIndex(row));
            items.push_back(item);
        }
    }
    if (items.empty())
        return;
    // Copied before the dialog runs, because the item itself changes. After a rename the table
    // still shows the old name, which RefreshList would look for in vain, so the new name is
    // passed instead.
    const std::string oldName = items.front()->GetName();
    if (!RunPropertyDialog(false, indexes, items, nullptr))
        return;
    // The edited item keeps its object; only its contents changed.
    if (items.size() == 1 && items.front()->GetName() != oldName)
        RefreshList(items.front()->GetName());
    else
        RefreshList();
    UpdateControls();
}

void CHeaderCellListEditDlg::Delete()
{
    if (!m_list)
        return;
    const int count = m_table->GetItemCount();
    if (count == 1 && KeepsLastItem(m_kind)) {
        MessageBoxF("%s", kLastItemMessage);
        return;
    }
    std::vector<int> rows = m_table->GetSelectedIndexes();
    if (rows.empty())
        return;
    // Descending order puts the highest row in front, which the test for the last grade and the
    // selection after deleting both use. With rows 1 and 3 of 4 selected, front is 3 and equals
    // count - 1; once both are gone, min(3, 1) selects row 1.
    std::sort(rows.rbegin(), rows.rend());
    const bool lastGrade = m_kind == CellKind::YearType && m_standardGrade->GetValue() && rows.front() == count - 1;
    const char* question = lastGrade ? kDeleteStandardGradeQuestion : kDeleteQuestion;
    if (ShowMessageBox(wxString::FromUTF8(question), wxEmptyString, wxYES_NO, this) != wxYES)
        return;
    std::vector<int> indexes;
    for (int row : rows)
        indexes.push_back(ItemIndex(row));
    DocOperations(m_doc).DelHeaderCells(m_kind, indexes);
    m_table->SetSelected(false, -1);
    RefreshList();
    SelectRow(std::min(rows.front(), m_table->GetItemCount() - 1));
    UpdateControls();
}

// A negative row is what Delete passes when the table has become empty; nothing is selected then.
void CHeaderCellListEditDlg::SelectRow(int row)
{
    if (row < 0)
        return;
    m_table->SetSelected(true, row);
    m_table->EnsureVisible(row);
}

void CHeaderCellListEditDlg::MoveUp()
{
    const std::vector<int> selected = m_table->GetSelectedIndexes();
    if (!m_list || selected.size() != 1 || selected.front() <= 0)
        return;
    const int row = selected.front();
    // Neighbouring rows are translated to list indexes one by one, since an empty entry may lie
    // between them. The table still shows the old order afterwards, so RefreshList picks up the
    // moved item's name from it and the selection follows the item. Fixed rows and sort groups are
    // kept by the button state set in UpdateControls.
    DocOperations(m_doc).SwapHeaderCell(m_kind, ItemIndex(row - 1), ItemIndex(row));
    RefreshList();
    UpdateControls();
}

void CHeaderCellListEditDlg::MoveDown()
{
    const std::vector<int> selected = m_table->GetSelectedIndexes();
    if (!m_list || selected.size() != 1 || selected.front() + 1 >= m_table->GetItemCount())
        return;
    const int row = selected.front();
    DocOperations(m_doc).SwapHeaderCell(m_kind, ItemIndex(row), ItemIndex(row + 1));
    RefreshList();
    UpdateControls();
}

void CHeaderCellListEditDlg::OnStandardGrade(wxCommandEvent&)
{
    SetLastYearRoom2DefaultFlag(m_standardGrade->GetValue());
}

// The keys follow the enabled state of the buttons, so the rules in UpdateControls hold for them
// too. Delete goes on to the focused control when its button is disabled. Enter is consumed in
// either case, so it does not press a focused button either.
void CHeaderCellListEditDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        if (m_delete->IsEnabled())
            Delete();
        else
            event.Skip();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Enter never closes the editor.
        if (m_edit->IsEnabled())
            Edit();
        return;
    default: event.Skip();
    }
}

void CHeaderCellListEditDlg::OnClose(wxCommandEvent&)
{
    TransferDataFromWindow();
    // Only the grade list asks, and only while the box is off; any answer but OK keeps the dialog
    // open.
    if (m_kind == CellKind::YearType && !m_standardGrade->GetValue() &&
        ShowMessageBox(wxString::FromUTF8(kCloseWithoutStandardGradeQuestion), wxEmptyString, wxOK | wxCANCEL, this) !=
            wxOK)
        return;
    EndModal(wxID_CANCEL);
}

void RunHeaderCellListEditor(wxWindow* parent, CTavorinDoc& doc, int kind)
{
    CHeaderCellListEditDlg dialog(parent, doc);
    // The kind has to be set before ShowModal. The result is not looked at, since the changes are
    // already in the document.
    dialog.SetListKind(kind);
    dialog.ShowModal();
}
