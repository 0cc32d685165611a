/*
 * Keeps the year plan in step with the lists it is built on. The On... handlers see which list
 * changed: hour-type changes go into the day texts, grade changes also move hour columns and
 * custom fields, and column changes renew the column index. Changes made through list commands are
 * added to the followers, so they are undone with the command that caused them. Texts and cells
 * changed directly have no command, so deletions add a snapshot command instead, while an
 * insertion leaves a memo that lets the matching deletion put the old plan back.
 */
#include "YearSchedule.h"

#include "TextUtils.h"

#include <algorithm>

namespace {

constexpr unsigned kSlotCount = 7; // grade slots of custom fields 3 and 4
constexpr int kCustom3 = YearScheduleFiledType::FLD_CUSTOM3;
constexpr int kCustom4 = YearScheduleFiledType::FLD_CUSTOM4;
constexpr size_t kMaxInsertMemos = 8;

std::string NameAfterUpdate(const CellBase2* cell)
{
    if (!cell)
        return std::string();
    cell->UpdateName();
    return cell->GetName();
}

// Gives -1 for a null cell or a cell of another kind, so range tests on the result fail for them
// without a separate check.
int FldTypeOf(const CellPtr& cell)
{
    return cell && cell->GetCellType() == CellKind::FldName ? static_cast<const CellFldName&>(*cell).GetFldType() : -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Snapshots that make the followers' direct changes undoable

// Everything a grade change touches apart from the grade list itself. Field-name cells keep
// their objects (the matrix and the selection hold them); their contents are copied.
struct YearSchedule::PlanState {
    std::vector<TextRow> texts;
    unsigned yearNum = 0;
    CellVector customCells;
    std::vector<std::pair<CellPtr, CellPtr>> fldCells; // object, copy of its contents
    CellGrid grid;
};

// What a grade insertion did. If that very grade is deleted again while the plan is still as in
// "after", the plan goes back to "before", which also recovers texts that the insertion pushed off
// the end.
struct YearSchedule::InsertMemo {
    // Weak, so the memo does not keep a removed grade alive; once the grade is gone the memo can
    // no longer match.
    std::weak_ptr<CellBase2> grade;
    unsigned index = 0;
    PlanState before;
    PlanState after;
};

// Copies the texts and clones the custom cells, so later edits do not reach the snapshot. A column
// cell is stored as a pair: the live object, to put the same one back, and a clone that remembers
// its contents.
YearSchedule::PlanState YearSchedule::CaptureState() const
{
    PlanState state;
    state.yearNum = m_yearNum;
    for (const DayInfo& day : m_days)
        state.texts.push_back(day.GetTexts());
    for (const CellPtr& cell : m_customCells)
        state.customCells.push_back(cell ? cell->Clone() : nullptr);
    for (const CellPtr& cell : m_fldNameList->GetCells())
        state.fldCells.emplace_back(cell, cell ? cell->Clone() : nullptr);
    if (m_matrix)
        state.grid = m_matrix->GetCells();
    return state;
}

// Tells whether the plan still matches a snapshot in year count, texts, custom cells and columns.
// The grid is not compared.
bool YearSchedule::IsInState(const PlanState& state) const
{
    // The sizes come first, because the loops below index both sides with one counter.
    if (state.yearNum != m_yearNum || state.texts.size() != m_days.size() ||
        state.customCells.size() != m_customCells.size() || state.fldCells.size() != m_fldNameList->GetCount())
        return false;
    for (size_t d = 0; d < m_days.size(); ++d)
        if (state.texts[d] != m_days[d].GetTexts())
            return false;
    // Contents only: a header the user has selected since is still the same column.
    auto same = [](const CellPtr& a, const CellPtr& b) {
        if (!a || !b)
            return a == b;
        return a->GetCellType() == b->GetCellType() && a->GetName() == b->GetName() &&
               a->GetRawShortName() == b->GetRawShortName() && a->IsEqualFields(*b);
    };
    for (size_t i = 0; i < m_customCells.size(); ++i)
        if (!same(state.customCells[i], m_customCells[i]))
            return false;
    // Contents alone are not enough here: the same object must stand at the same place, otherwise
    // columns were moved or replaced since.
    for (size_t i = 0; i < state.fldCells.size(); ++i)
        if (state.fldCells[i].first != m_fldNameList->GetCells()[i] ||
            !same(state.fldCells[i].second, m_fldNameList->GetCells()[i]))
            return false;
    return true;
}

void YearSchedule::RestoreState(const PlanState& state)
{
    m_yearNum = state.yearNum;
    for (size_t d = 0; d < m_days.size() && d < state.texts.size(); ++d)
        m_days[d].GetTexts() = state.texts[d];
    // Cloned once more, so the plan does not share cells with the snapshot, which may be restored
    // again.
    m_customCells.clear();
    for (const CellPtr& cell : state.customCells)
        m_customCells.push_back(cell ? cell->Clone() : nullptr);
    CellVector cells;
    for (const auto& [object, copy] : state.fldCells) {
        if (object && copy)
            *object = *copy;
        cells.push_back(object);
    }
    m_fldNameList->SetCells(cells, true);
    // The grid is set up after the column list, since it is built on that list and on the saved
    // cells.
    if (m_matrix)
        m_matrix->Init(m_fldNameList, m_dateList, state.grid, m_matrix->GetTemplate());
    ClearColIndex();
    RebuildColIndex(m_fldNameList->GetCells());
}

// Undone together with the list command that owns it, after the other followers: it puts the
// plan back as it was before the list changed. A redo of that command runs the handlers again,
// so Do has nothing to do.
class YearSchedule::CommandRestoreState : public CommandBase {
public:
    CommandRestoreState(YearSchedule* ys, PlanState state) : m_ys(ys), m_state(std::move(state)) {}
    bool Do() override { return false; }
    bool Undo() override
    {
        // The argument may not come from a memo in m_insertMemos, since the list is emptied next;
        // the command owns its state.
        m_ys->RestoreState(m_state);
        // Memos taken while the undo re-inserted the grade describe a state that is gone.
        m_ys->m_insertMemos.clear();
        return true;
    }
    std::string Describe() override { return "YearSchedule::RestoreState"; }

private:
    YearSchedule* m_ys;
    PlanState m_state;
};

// The day texts that named a deleted hour type.
class YearSchedule::CommandRestoreTexts : public CommandBase {
public:
    struct Entry {
        size_t day;
        size_t index;
        std::string text;
    };
    // Do writes the one new text to all entries, while Undo gives each entry its own old text. For
    // a deleted hour type the new text is empty.
    CommandRestoreTexts(YearSchedule* ys, std::vector<Entry> entries, std::string newText)
        : m_ys(ys), m_entries(std::move(entries)), m_newText(std::move(newText))
    {
    }
    bool Do() override { return Apply(false); }
    bool Undo() override { return Apply(true); }
    std::string Describe() override { return FormatStr("YearSchedule::RestoreTexts(%d)", static_cast<int>(m_entries.size())); }

private:
    bool Apply(bool old)
    {
        // The rows may have become shorter or fewer since the entries were taken, so a place that
        // no longer exists is skipped.
        for (const Entry& e : m_entries)
            if (e.day < m_ys->m_days.size() && e.index < m_ys->m_days[e.day].GetTexts().size())
                m_ys->m_days[e.day].GetTexts()[e.index] = old ? e.text : m_newText;
        return !m_entries.empty();
    }

    YearSchedule* m_ys;
    std::vector<Entry> m_entries;
    std::string m_newText;
};

// ---------------------------------------------------------------------------------------------------
// Day rows

void YearSchedule::DayInfo::InsertGradeTexts(unsigned grade)
{
    if (!m_owner)
        return;
    // Opens an empty block of one grade's periods at its place in the row. With 6 periods, grade 1
    // gets indexes 36 to 41 and the later grades move up by 6. The row grows by that much, and
    // FollowGradeInsert cuts it to length afterwards.
    const unsigned hourNum = m_owner->m_hourNum;
    const size_t at = std::min<size_t>(FLD_HOUR + static_cast<size_t>(grade) * hourNum, m_texts.size());
    m_texts.insert(m_texts.begin() + static_cast<std::ptrdiff_t>(at), hourNum, std::string());
    // For grade 6 and above there is no later slot to move, as the custom fields have seven.
    if (grade + 1 >= kSlotCount || m_texts.size() < FLD_HOUR)
        return;
    for (size_t base : {size_t{kCustom3}, size_t{kCustom4}}) {
        // Goes from the top down so that no text is overwritten before it has moved: for grade 4,
        // slot 5 goes to 6, then 4 to 5, and slot 4 is cleared. The old text of slot 6 is lost.
        for (size_t s = kSlotCount - 1; s > grade; --s)
            m_texts[base + s] = m_texts[base + s - 1];
        m_texts[base + grade].clear();
    }
}

void YearSchedule::DayInfo::RemoveGradeTexts(unsigned grade)
{
    // The grade has already left the list when this runs, so deleting the last one gives an index
    // equal to the count, and that must pass.
    if (!m_owner || grade > m_owner->GetGradeCount())
        return;
    const unsigned hourNum = m_owner->m_hourNum;
    const size_t from = FLD_HOUR + static_cast<size_t>(grade) * hourNum;
    // Moves the later grades down and clears the block left at the end, so the row keeps its
    // length. With 6 periods and 48 entries, removing grade 1 copies 42..47 to 36..41 and clears
    // 42..47. The size test keeps the subtraction below from wrapping round.
    if (m_texts.size() >= hourNum) {
        for (size_t i = from; i + hourNum < m_texts.size(); ++i)
            m_texts[i] = m_texts[i + hourNum];
        for (size_t i = std::max(from, m_texts.size() - hourNum); i < m_texts.size(); ++i)
            m_texts[i].clear();
    }
    if (grade >= kSlotCount || m_texts.size() < FLD_HOUR)
        return;
    for (size_t base : {size_t{kCustom3}, size_t{kCustom4}}) {
        for (size_t s = grade; s + 1 < kSlotCount; ++s)
            m_texts[base + s] = m_texts[base + s + 1];
        m_texts[base + kSlotCount - 1].clear();
    }
}

// ---------------------------------------------------------------------------------------------------
// Columns

int YearSchedule::FirstHourColumn() const
{
    // Without an hour column, as when there was no grade yet, the hour columns belong right after
    // the last column of another field type.
    const int col = GetFirstHourCol();
    if (col >= 0)
        return col;
    const CellVector& cells = m_fldNameList->GetCells();
    for (size_t i = cells.size(); i-- > 0;) {
        const int type = FldTypeOf(cells[i]);
        if (type >= 0 && type < static_cast<int>(FLD_HOUR))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// Brings the types of the hour columns back in line with their position: column firstCol + k must
// have type 30 + k. After grade 0 is deleted with 6 periods, the first remaining column still has
// type 36 and is set to 30. With null followers the changes are made but not recorded.
void YearSchedule::RenumberHourFldCells(int firstCol, CommandList* followers)
{
    if (firstCol < 0)
        return;
    const unsigned total = GetGradeCount() * m_hourNum;
    for (unsigned k = 0; k < total; ++k) {
        const unsigned col = static_cast<unsigned>(firstCol) + k;
        if (col >= m_fldNameList->GetCount())
            break;
        const CellPtr& current = m_fldNameList->GetCells()[col];
        const int type = static_cast<int>(FLD_HOUR + k);
        if (FldTypeOf(current) < 0 || FldTypeOf(current) == type)
            continue;
        CellPtr cell = current->Clone();
        static_cast<CellFldName&>(*cell).m_fieldType = type;
        CommandPtr command = m_fldNameList->SetCell(col, cell, false);
        if (command && followers)
            followers->Add(command);
    }
}

// Custom fields 3 and 4 keep one column per grade, in grade order, whenever any of them is shown.
void YearSchedule::FollowCustomGrades(int firstType, int insertedGrade, int deletedGrade, CommandList* followers)
{
    // cellOf below computes an index without a check, up to 23 - 10 + 6 = 19, so all 20 cells must
    // be present.
    if (m_customCells.size() < FLD_HOUR - FLD_MONTH_REPORT_COMMENT)
        return;
    auto cellOf = [&](unsigned slot) -> CellFldName* {
        const CellPtr& cell = m_customCells[static_cast<size_t>(firstType) - FLD_MONTH_REPORT_COMMENT + slot];
        return cell && cell->GetCellType() == CellKind::FldName ? static_cast<CellFldName*>(cell.get()) : nullptr;
    };
    bool anyShown = false;
    for (unsigned k = 0; k < kSlotCount; ++k)
        if (CellFldName* cell = cellOf(k))
            anyShown = anyShown || cell->IsShow();
    if (!anyShown)
        return;
    const unsigned gradeCount = GetGradeCount();
    const int base = FindLastColOfType(firstType);
    if (base < 0)
        return;
    auto isKindCol = [&](unsigned col) {
        const int type = col < m_fldNameList->GetCount() ? FldTypeOf(m_fldNameList->GetCells()[col]) : -1;
        return type >= firstType && type < firstType + static_cast<int>(kSlotCount);
    };
    auto record = [followers](const CommandPtr& command) {
        if (command && followers)
            followers->Add(command);
    };
    // The deletion comes before the slot flags are renewed. The column test guards against
    // removing a neighbour when this group has no column for that grade.
    if (deletedGrade >= 0 && isKindCol(static_cast<unsigned>(base + deletedGrade)))
        record(m_fldNameList->DelCell(static_cast<unsigned>(base + deletedGrade)));
    for (unsigned k = 0; k < kSlotCount; ++k)
        if (CellFldName* cell = cellOf(k)) {
            // The grade count is already the new one here. Slots below it are shown and tied to
            // their grade, and the others are hidden with slot -1.
            cell->m_gradeSlot = k < gradeCount ? static_cast<int>(k) : -1;
            cell->m_shown = k < gradeCount;
        }
    // Runs after the loop above, so the clone that becomes the new column already carries its slot
    // and its shown flag.
    if (insertedGrade >= 0 && static_cast<unsigned>(insertedGrade) < kSlotCount)
        if (CellFldName* cell = cellOf(static_cast<unsigned>(insertedGrade)))
            record(m_fldNameList->AddCell(static_cast<unsigned>(base + insertedGrade), cell->Clone(), true));
    // The columns still carry the cells of their former places, so each is given the cell of its
    // present slot: if slot 1 of three is deleted, the columns of slots 0 and 2 remain and become
    // slots 0 and 1.
    for (unsigned k = 0; k < gradeCount && k < kSlotCount; ++k)
        if (CellFldName* cell = cellOf(k))
            if (isKindCol(static_cast<unsigned>(base) + k))
                record(m_fldNameList->SetCell(static_cast<unsigned>(base) + k, cell->Clone(), true));
}

// ---------------------------------------------------------------------------------------------------
// Handlers

void YearSchedule::OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
                         CommandList* /*followers*/)
{
    if (!list)
        return;
    if (list == m_hourTypeList) {
        const std::string oldName = NameAfterUpdate(oldCopy);
        const std::string newName = NameAfterUpdate(newCell);
        // Only a real rename matters. An empty old name must stop here, because it would match
        // each hour slot without an hour type and fill them all with the new name.
        if (oldName.empty() || newName.empty() || oldName == newName)
            return;
        for (DayInfo& day : m_days)
            for (size_t i = FLD_HOUR; i < day.GetTexts().size(); ++i)
                if (day.GetTexts()[i] == oldName)
                    day.GetTexts()[i] = newName;
        return;
    }
    if (list == m_gradeList) {
        if (index < 0 || static_cast<unsigned>(index) >= GetGradeCount())
            return;
        // A changed grade gets fresh header cells for its own hour columns. With 6 periods and the
        // first hour column at 10, grade 2 owns columns 22 to 27.
        const int first = FirstHourColumn();
        for (unsigned p = 0; p < m_hourNum; ++p) {
            const unsigned col = static_cast<unsigned>(first) + static_cast<unsigned>(index) * m_hourNum + p;
            if (col < m_fldNameList->GetCount() && FldTypeOf(m_fldNameList->GetCells()[col]) >= static_cast<int>(FLD_HOUR))
                m_fldNameList->SetCell(col, MakeHourColCell(static_cast<unsigned>(index), p), false);
        }
    }
}

void YearSchedule::OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers)
{
    if (!list)
        return;
    if (list == m_hourTypeList) {
        FollowHourTypeDelete(NameAfterUpdate(cell), followers);
    } else if (list == m_gradeList) {
        if (index >= 0)
            FollowGradeDelete(static_cast<unsigned>(index), cell, followers);
    } else if (list == m_fldNameList.get()) {
        // Removing a column shifts those behind it, so the stored type-to-column index has to be
        // built again.
        ClearColIndex();
        RebuildColIndex(m_fldNameList->GetCells());
    }
}

void YearSchedule::OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* /*cell*/, CommandList* followers)
{
    if (!list)
        return;
    if (list == m_gradeList) {
        if (index >= 0)
            FollowGradeInsert(static_cast<unsigned>(index), followers);
    } else if (list == m_fldNameList.get()) {
        ClearColIndex();
        RebuildColIndex(m_fldNameList->GetCells());
    }
}

void YearSchedule::OnSwap(HeaderCellListBase* list, int first, int second)
{
    if (list && list == m_gradeList && first >= 0 && second >= 0)
        FollowGradeSwap(static_cast<unsigned>(first), static_cast<unsigned>(second));
}

void YearSchedule::FollowHourTypeDelete(const std::string& name, CommandList* followers)
{
    // An empty name would match the slots that have no hour type and record them for nothing.
    if (name.empty())
        return;
    std::vector<CommandRestoreTexts::Entry> entries;
    for (size_t d = 0; d < m_days.size(); ++d) {
        TextRow& texts = m_days[d].GetTexts();
        for (size_t i = FLD_HOUR; i < texts.size(); ++i)
            if (texts[i] == name) {
                // The place and the old name are noted before the text is cleared, since they are
                // all the undo has to go by.
                entries.push_back({d, i, name});
                texts[i].clear();
            }
    }
    if (followers && !entries.empty())
        followers->Add(std::make_shared<CommandRestoreTexts>(this, std::move(entries), std::string()));
}

// Follows the removal of a grade in one of two ways. If the removal takes back a remembered
// insertion, the plan from before it is restored as a whole; otherwise the grade's columns, texts
// and custom slots are taken out one after another.
void YearSchedule::FollowGradeDelete(unsigned grade, const CellBase2* cell, CommandList* followers)
{
    // The deletion that undoes a recent insertion puts back the plan as it was before it.
    for (size_t m = m_insertMemos.size(); m-- > 0;) {
        const InsertMemo& memo = *m_insertMemos[m];
        const CellPtr inserted = memo.grade.lock();
        // The same grade object at the same index is required, and the plan must be unchanged
        // since; after any edit a restore would throw that edit away, so the normal path is taken.
        if (!inserted || inserted.get() != cell || memo.index != grade || !IsInState(memo.after))
            continue;
        if (followers)
            followers->Add(std::make_shared<CommandRestoreState>(this, CaptureState()));
        // Copied first, because the memo is only a reference and erasing its entry may destroy it.
        const PlanState before = memo.before;
        m_insertMemos.erase(m_insertMemos.begin() + static_cast<std::ptrdiff_t>(m));
        RestoreState(before);
        return;
    }

    // First in the followers, so undone last: the day texts and cells come back exactly.
    if (followers)
        followers->Add(std::make_shared<CommandRestoreState>(this, CaptureState()));
    const int first = FirstHourColumn();
    // Deleting from the last period down keeps the column numbers still to come valid: with 6
    // periods and the first hour column at 10, grade 1 goes from column 21 down to 16.
    for (unsigned p = m_hourNum; p-- > 0;) {
        const unsigned col = static_cast<unsigned>(first) + grade * m_hourNum + p;
        if (col < m_fldNameList->GetCount() && FldTypeOf(m_fldNameList->GetCells()[col]) >= static_cast<int>(FLD_HOUR)) {
            CommandPtr command = m_fldNameList->DelCell(col);
            if (command && followers)
                followers->Add(command);
        }
    }
    RenumberHourFldCells(first, followers);
    for (DayInfo& day : m_days)
        day.RemoveGradeTexts(grade);
    FollowCustomGrades(kCustom4, -1, static_cast<int>(grade), followers);
    FollowCustomGrades(kCustom3, -1, static_cast<int>(grade), followers);
    ClearColIndex();
    RebuildColIndex(m_fldNameList->GetCells());
}

// Makes room for a grade in the texts and columns, fills it with hour types and lets the custom
// fields follow. The state is taken before the first change and after the last one, since
// FollowGradeDelete compares the plan with the second and restores the first.
void YearSchedule::FollowGradeInsert(unsigned grade, CommandList* followers)
{
    auto memo = std::make_shared<InsertMemo>();
    if (m_gradeList && grade < m_gradeList->GetCount())
        memo->grade = m_gradeList->GetCells()[grade];
    memo->index = grade;
    memo->before = CaptureState();

    const int first = FirstHourColumn();
    const unsigned gradeCount = GetGradeCount();
    // The number of grade slots may grow but does not shrink: with 6 slots and 4 grades it stays
    // 6, and at 6 periods a row has 30 + 6 * 6 = 66 entries.
    const unsigned yearNum = std::max(m_yearNum, gradeCount);
    const size_t rowLength = FLD_HOUR + static_cast<size_t>(yearNum) * m_hourNum;
    for (DayInfo& day : m_days) {
        TextRow& texts = day.GetTexts();
        // A short row is padded first, so that the new block is inserted at its proper index and
        // not at the early end of the row.
        if (texts.size() < GetFldCount())
            texts.resize(GetFldCount());
        day.InsertGradeTexts(grade);
        // Without a new slot the last slot's texts fall off the end.
        texts.resize(rowLength);
    }
    m_yearNum = yearNum;

    for (unsigned p = 0; p < m_hourNum; ++p) {
        CommandPtr command =
            m_fldNameList->AddCell(static_cast<unsigned>(first) + grade * m_hourNum + p, MakeHourColCell(grade, p), false);
        if (command && followers)
            followers->Add(command);
    }
    // The columns behind the new ones still have the types of their old places and must move up by
    // one grade.
    RenumberHourFldCells(first, followers);

    // The new grade follows the standard weekly pattern on Monday to Friday.
    if (m_matrix) {
        std::vector<CPoint> positions;
        CellVector refs;
        for (size_t d = 0; d < m_days.size(); ++d) {
            int weekday = 0;
            // A day whose date cannot be worked out gets no pattern and keeps the empty slots; one
            // bad row must not stop the others.
            try {
                weekday = m_days[d].GetDate().GetDayOfWeek();
            } catch (const DateException&) {
                continue;
            }
            if (weekday < 1 || weekday > 5)
                continue;
            for (unsigned p = 0; p < m_hourNum; ++p) {
                // If the list has no hour type of that name the reference is null and the text
                // empty, so both still say the same.
                const CellPtr hourType =
                    m_hourTypeList ? m_hourTypeList->GetCellByName(DayHourText(weekday, static_cast<int>(p))) : nullptr;
                auto ref = std::make_shared<CellHourTypeRef>(hourType);
                m_days[d].SetFldText(FLD_HOUR + grade * m_hourNum + p, NameAfterUpdate(hourType.get()));
                // positions and refs grow together, as entry i of one belongs to entry i of the
                // other when the grid is filled.
                positions.emplace_back(first + static_cast<int>(grade * m_hourNum + p), static_cast<int>(d));
                refs.push_back(ref);
            }
        }
        m_matrix->FillEach(positions, refs);
    }

    FollowCustomGrades(kCustom3, static_cast<int>(grade), -1, followers);
    FollowCustomGrades(kCustom4, static_cast<int>(grade), -1, followers);
    ClearColIndex();
    RebuildColIndex(m_fldNameList->GetCells());

    memo->after = CaptureState();
    m_insertMemos.push_back(memo);
    // At most eight insertions are remembered, and the oldest goes first, because each memo holds
    // two full snapshots.
    if (m_insertMemos.size() > kMaxInsertMemos)
        m_insertMemos.erase(m_insertMemos.begin());
}

// Exchanges two grades in the texts, the hour columns and the custom groups. It records no
// followers; running the same swap again reverses it.
void YearSchedule::FollowGradeSwap(unsigned a, unsigned b)
{
    const int first = FirstHourColumn();
    for (DayInfo& day : m_days) {
        TextRow& texts = day.GetTexts();
        // Both grades need a slot and the row its full length, otherwise the indexes would leave
        // the row; such a row keeps its hour texts unswapped.
        if (a < m_yearNum && b < m_yearNum && texts.size() >= GetFldCount())
            for (unsigned p = 0; p < m_hourNum; ++p)
                std::swap(texts[FLD_HOUR + a * m_hourNum + p], texts[FLD_HOUR + b * m_hourNum + p]);
        if (a < kSlotCount && b < kSlotCount && texts.size() >= FLD_HOUR)
            for (size_t base : {size_t{kCustom3}, size_t{kCustom4}})
                std::swap(texts[base + a], texts[base + b]);
    }
    for (unsigned p = 0; p < m_hourNum; ++p)
        m_fldNameList->SwapCell(static_cast<unsigned>(first) + a * m_hourNum + p,
                                static_cast<unsigned>(first) + b * m_hourNum + p);
    // The swapped header cells took their types along, so the columns are numbered afresh by
    // position. With 6 periods and grades 0 and 1, the first column arrives with type 36 and
    // becomes 30.
    RenumberHourFldCells(first, nullptr);
    for (int firstType : {kCustom3, kCustom4}) {
        bool anyShown = false;
        for (unsigned k = 0; k < kSlotCount; ++k)
            if (const CellFldName* cell = GetCustomFldCell(firstType + static_cast<int>(k)))
                anyShown = anyShown || cell->IsShow();
        const int base = anyShown ? FindLastColOfType(firstType) : -1;
        if (base < 0)
            continue;
        m_fldNameList->SwapCell(static_cast<unsigned>(base) + a, static_cast<unsigned>(base) + b);
        // As with the hour columns, the headers are set again from the custom cells, so that slot
        // k is once more the k-th column of its group.
        for (unsigned k = 0; k < GetGradeCount() && k < kSlotCount; ++k)
            if (const CellFldName* cell = GetCustomFldCell(firstType + static_cast<int>(k)))
                m_fldNameList->SetCell(static_cast<unsigned>(base) + k, cell->Clone(), true);
    }
    ClearColIndex();
    RebuildColIndex(m_fldNameList->GetCells());
}
