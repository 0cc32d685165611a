/*
 * Carries out the undoable edits of the year plan. An operation such as SetFldText checks its
 * arguments, builds a command that holds the old and new values, runs it once and hands it back
 * only if Do reported success; null means that nothing is to be put on an undo stack. The Do...
 * primitives make the change, and Undo mostly runs the same primitive with the old values. A day's
 * field lives both in its text row and in a grid cell, so the primitives must write the two
 * together, with GetFldColIdx giving the column of a field type.
 */
#include "YearSchedule.h"

#include "TextUtils.h"
#include "ToolTipVariables.h"
#include "YearScheduleHost.h"
#include "YearScheduleCommands.h"

#include <set>

namespace {

// The name is refreshed before it is read, so a stale one is not stored in a day's texts. No cell
// gives an empty name, which stands for "no hour type" in the hour slots.
std::string NameAfterUpdate(const CellBase2* cell)
{
    if (!cell)
        return std::string();
    cell->UpdateName();
    return cell->GetName();
}

// A null cell is of no kind, so a true result also makes the static_cast that follows it in this
// code valid.
bool IsKind(const CellPtr& cell, int kind)
{
    return cell && cell->GetCellType() == kind;
}

// A row may be shorter than the field index asked for; the lacking entry reads as empty. The
// static string is there because a reference is returned and must outlive the call.
const std::string& TextAt(const YearSchedule::TextRow& texts, size_t i)
{
    static const std::string empty;
    return i < texts.size() ? texts[i] : empty;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Commands

YearSchedule::CommandSwapHour::CommandSwapHour(YearSchedule* ys, unsigned dayA, unsigned periodA, unsigned dayB,
                                               unsigned periodB)
    : m_ys(ys), m_dayA(dayA), m_periodA(periodA), m_dayB(dayB), m_periodB(periodB)
{
}

bool YearSchedule::CommandSwapHour::Do()
{
    return m_ys->DoSwapHour(m_dayA, m_dayB, m_periodA, m_periodB);
}

// Swapping the same two slots again restores them, so the undo needs no saved contents.
bool YearSchedule::CommandSwapHour::Undo()
{
    return m_ys->DoSwapHour(m_dayA, m_dayB, m_periodA, m_periodB);
}

std::string YearSchedule::CommandSwapHour::Describe()
{
    return FormatStr("SwapHour(%d,%d)<>(%d,%d)", static_cast<int>(m_dayA), static_cast<int>(m_dayB),
                     static_cast<int>(m_periodA), static_cast<int>(m_periodB));
}

YearSchedule::CommandSetHourType::CommandSetHourType(YearSchedule* ys, unsigned day, unsigned grade, unsigned period,
                                                     std::string oldName, std::string newName)
    : m_ys(ys), m_day(day), m_grade(grade), m_period(period), m_oldName(std::move(oldName)),
      m_newName(std::move(newName))
{
}

bool YearSchedule::CommandSetHourType::Do()
{
    // The hour type is kept by name and looked up in the list at each run, so the command does not
    // hold on to a cell.
    return m_ys->DoSetHourType(m_day, m_grade, m_period, m_newName);
}

bool YearSchedule::CommandSetHourType::Undo()
{
    return m_ys->DoSetHourType(m_day, m_grade, m_period, m_oldName);
}

std::string YearSchedule::CommandSetHourType::Describe()
{
    return FormatStr("SetHour(%d,%d,%d) (%s>(%s)", static_cast<int>(m_day), static_cast<int>(m_period),
                     static_cast<int>(m_grade), m_oldName.c_str(), m_newName.c_str());
}

YearSchedule::CommandSetFldText::CommandSetFldText(YearSchedule* ys, unsigned day, int type, std::string oldText,
                                                   std::string newText)
    : m_ys(ys), m_day(day), m_type(type), m_oldText(std::move(oldText)), m_newText(std::move(newText))
{
    // Every day the text may reach keeps its own old text for the undo.
    const auto [first, end] = ys->GetFldTextRange(day, type);
    // The range is half open and is fixed here, before Do runs. For a week-wide field whose range
    // is [7, 14), seven pairs of day and old text are stored.
    for (unsigned d = first; d < end; ++d)
        m_oldTexts.emplace_back(d, ys->GetDayList()[d].GetFldText(static_cast<unsigned>(type)));
}

bool YearSchedule::CommandSetFldText::Do()
{
    return m_ys->DoSetFldText(m_day, m_type, m_newText);
}

bool YearSchedule::CommandSetFldText::Undo()
{
    // DoSetFldText would spread one text over the whole range. The days may have held different
    // texts before, so each gets its own back.
    return m_ys->SetFldTextOnDays(m_type, m_oldTexts);
}

std::string YearSchedule::CommandSetFldText::Describe()
{
    return FormatStr("SetFldText(%d,%d) (%s>(%s)", static_cast<int>(m_day), m_type, m_oldText.c_str(),
                     m_newText.c_str());
}

YearSchedule::CommandSetElem::CommandSetElem(YearSchedule* ys, unsigned day, const DayInfo& oldRow,
                                             const DayInfo& newRow)
    : m_ys(ys), m_day(day), m_oldRow(oldRow), m_newRow(newRow)
{
}

bool YearSchedule::CommandSetElem::Do()
{
    // Both directions hand over a complete row, and DoSetElem writes just the entries that differ
    // from the present one.
    return m_ys->DoSetElem(m_day, m_newRow);
}

bool YearSchedule::CommandSetElem::Undo()
{
    return m_ys->DoSetElem(m_day, m_oldRow);
}

std::string YearSchedule::CommandSetElem::Describe()
{
    return FormatStr("SetElem(%d)", static_cast<int>(m_day));
}

// ---------------------------------------------------------------------------------------------------
// Operations

CommandPtr YearSchedule::SwapHour(unsigned firstPos, unsigned secondPos)
{
    // Positions are day * P + period: a plan without periods has none.
    if (m_hourNum == 0)
        return nullptr;
    // With 6 periods a day, position 20 is day 20 / 6 = 3 and period 20 % 6 = 2.
    const unsigned dayA = firstPos / m_hourNum;
    const unsigned dayB = secondPos / m_hourNum;
    if (dayA >= m_days.size() || dayB >= m_days.size())
        return nullptr;
    // The command takes day, period, day, period, whereas DoSwapHour takes both days and then both
    // periods. All four are unsigned, so a mix-up would compile without complaint.
    auto command = std::make_shared<CommandSwapHour>(this, dayA, firstPos % m_hourNum, dayB, secondPos % m_hourNum);
    return command->Do() ? command : nullptr;
}

CommandPtr YearSchedule::SetHourType(unsigned day, unsigned grade, unsigned period, CellBase2* hourType)
{
    // Grade and period must be checked here, because DoSetHourType only sees the combined type.
    // With 6 periods, grade 0 period 6 would become type 30 + 6 = 36, which is grade 1 period 0.
    if (day >= m_days.size() || grade >= GetGradeCount() || period >= m_hourNum)
        return nullptr;
    const std::string oldName = NameAfterUpdate(m_days[day].GetHourType(grade, period, false));
    auto command =
        std::make_shared<CommandSetHourType>(this, day, grade, period, oldName, NameAfterUpdate(hourType));
    return command->Do() ? command : nullptr;
}

CommandPtr YearSchedule::SetFldText(unsigned day, int type, const std::string& text)
{
    if (day >= m_days.size())
        return nullptr;
    // This single old text serves the description; the undo relies on the per-day texts that the
    // command collects itself.
    const std::string oldText =
        IsTextFld(static_cast<unsigned>(type)) ? m_days[day].GetFldText(static_cast<unsigned>(type)) : std::string();
    auto command = std::make_shared<CommandSetFldText>(this, day, type, oldText, text);
    return command->Do() ? command : nullptr;
}

CommandPtr YearSchedule::SetElem(unsigned day, const DayInfo& row)
{
    if (day >= m_days.size())
        return nullptr;
    auto command = std::make_shared<CommandSetElem>(this, day, m_days[day], row);
    return command->Do() ? command : nullptr;
}

// Lays the new names over a copy of the present titles and only then looks for repeats. That lets
// two columns trade names: titles A, B with new names B, A end as B, A and pass, where a check of
// one name at a time would refuse them. A null cell counts as an empty title, so two empty titles
// also clash.
bool YearSchedule::HasDuplicateFldNames(const std::vector<FiledType>& types,
                                        const std::vector<std::string>& names) const
{
    const CellVector& cells = m_fldNameList->GetCells();
    std::vector<std::string> titles;
    for (const CellPtr& cell : cells)
        titles.push_back(cell ? cell->GetName() : std::string());
    for (size_t i = 0; i < types.size() && i < names.size(); ++i) {
        const int col = GetFldColIdx(static_cast<int>(types[i]));
        // A type without a column has no title to replace, so its new name is left out of the
        // comparison.
        if (col >= 0 && static_cast<size_t>(col) < titles.size())
            titles[static_cast<size_t>(col)] = names[i];
    }
    std::set<std::string> seen;
    for (const std::string& title : titles)
        if (!seen.insert(title).second)
            return true;
    return false;
}

// Tells whether the given custom fields could be shown without a repeated title. The custom
// columns now in the list are left out of the first pass, because the given cells are to replace
// them; the remaining titles are collected, and a repeat among those alone already counts.
bool YearSchedule::HasDuplicateCustomFldNames(const CellVector& cells) const
{
    std::set<std::string> seen;
    for (const CellPtr& cell : m_fldNameList->GetCells()) {
        const int type = IsKind(cell, CellKind::FldName) ? static_cast<const CellFldName&>(*cell).GetFldType() : -1;
        if (!IsCustomFld(static_cast<unsigned>(type)) && !seen.insert(cell ? cell->GetName() : std::string()).second)
            return true;
    }
    // Hidden fields get no column, so their names may repeat freely.
    for (const CellPtr& cell : cells)
        if (IsKind(cell, CellKind::FldName) && static_cast<const CellFldName&>(*cell).IsShow() &&
            !seen.insert(cell->GetName()).second)
            return true;
    return false;
}

CommandPtr YearSchedule::SetFldStdNameList(const std::vector<FiledType>& types, const std::vector<std::string>& names)
{
    class CommandSetFldStdNameList : public CommandBase {
    public:
        // The old names are read while the command is being built, before Do renames the columns.
        // They are passed back with the same type list, so name i has to belong to types[i].
        CommandSetFldStdNameList(YearSchedule* ys, const std::vector<FiledType>& types,
                                 const std::vector<std::string>& names)
            : m_ys(ys), m_types(types), m_newNames(names), m_oldNames(ys->GetFldNameList(types))
        {
        }
        bool Do() override { return m_ys->DoSetFldStdNameList(m_types, m_newNames); }
        bool Undo() override { return m_ys->DoSetFldStdNameList(m_types, m_oldNames); }
        std::string Describe() override { return "YearSchedule::SetFldStdNameList"; }

    private:
        YearSchedule* m_ys;
        std::vector<FiledType> m_types;
        std::vector<std::string> m_newNames;
        std::vector<std::string> m_oldNames;
    };

    // Two columns of one title would break the field-name list; the dialog says why it refused.
    if (types.size() != names.size() || HasDuplicateFldNames(types, names))
        return nullptr;
    auto command = std::make_shared<CommandSetFldStdNameList>(this, types, names);
    return command->Do() ? command : nullptr;
}

CommandPtr YearSchedule::SetFldCustomNameList(const CellVector& cells)
{
    class CommandSetFldCustomNameList : public CommandBase {
    public:
        CommandSetFldCustomNameList(YearSchedule* ys, const CellVector& cells) : m_ys(ys)
        {
            // Clones, because the caller may go on editing its cells after the call, and a redo
            // must still apply what was given here.
            for (const CellPtr& cell : cells)
                m_newCells.push_back(cell ? cell->Clone() : nullptr);
            // The present cells are cloned too, since the command must keep their contents after
            // the plan has moved on to other ones.
            for (const CellPtr& cell : ys->GetCustomFldCells())
                m_oldCells.push_back(cell ? cell->Clone() : nullptr);
        }
        bool Do() override { return m_ys->DoSetFldCustomNameList(m_newCells); }
        bool Undo() override { return m_ys->DoSetFldCustomNameList(m_oldCells); }
        std::string Describe() override { return "YearSchedule::SetFldCustomNameList"; }

    private:
        YearSchedule* m_ys;
        CellVector m_newCells;
        CellVector m_oldCells;
    };

    if (HasDuplicateCustomFldNames(cells))
        return nullptr;
    auto command = std::make_shared<CommandSetFldCustomNameList>(this, cells);
    return command->Do() ? command : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Primitives

bool YearSchedule::DoSwapHour(unsigned dayA, unsigned dayB, unsigned periodA, unsigned periodB)
{
    // A slot swapped with itself is refused, so no command without effect comes back.
    if (!m_matrix || dayA >= m_days.size() || dayB >= m_days.size() || periodA >= m_hourNum ||
        periodB >= m_hourNum || (dayA == dayB && periodA == periodB))
        return false;
    m_matrix->Update();
    const unsigned gradeCount = GetGradeCount();
    // A period is exchanged for all grades at once. With 6 periods, grade 1 at period 2 is type 30
    // + 1 * 6 + 2 = 38, and its partner differs only in the period.
    for (unsigned g = 0; g < gradeCount; ++g) {
        const unsigned typeA = FLD_HOUR + g * m_hourNum + periodA;
        const unsigned typeB = FLD_HOUR + g * m_hourNum + periodB;
        const int colA = GetFldColIdx(static_cast<int>(typeA));
        const int colB = GetFldColIdx(static_cast<int>(typeB));
        // A grade slot without a column is passed over as a whole, its texts included, so grid and
        // texts do not drift apart.
        if (colA < 0 || colB < 0)
            continue;
        m_matrix->DoSwapCell(CPoint(colA, static_cast<int>(dayA)), CPoint(colB, static_cast<int>(dayB)));
        TextRow& textsA = m_days[dayA].GetTexts();
        TextRow& textsB = m_days[dayB].GetTexts();
        // Both rows may be the same one when only the periods differ; the two indexes are then
        // different, so the swap still works.
        if (typeA < textsA.size() && typeB < textsB.size())
            std::swap(textsA[typeA], textsB[typeB]);
    }
    return true;
}

// Points one hour slot at the hour type of the given name, or at none. An empty name and a name
// the list does not know both lead to a null hour type, hence to an empty text and an empty
// reference. That is how the undo brings back a slot that had no hour type.
bool YearSchedule::DoSetHourType(unsigned day, unsigned grade, unsigned period, const std::string& name)
{
    if (!m_matrix || day >= m_days.size())
        return false;
    m_matrix->Update();
    const unsigned type = FLD_HOUR + grade * m_hourNum + period;
    const int col = GetFldColIdx(static_cast<int>(type));
    const HeaderCellListPtr& cols = m_matrix->GetColHeaderList();
    const CPoint pos(col, static_cast<int>(day));
    if (!cols || col < 0 || static_cast<unsigned>(col) >= cols->GetCount() || !m_matrix->IsValidPos(pos))
        return false;
    // The slot must already hold an hour-type reference; a cell of another kind is not
    // overwritten.
    if (!IsKind(m_matrix->GetCellPtr(pos), CellKind::HourTypeRef))
        return false;
    const CellPtr hourType = (m_hourTypeList && !name.empty()) ? m_hourTypeList->GetCellByName(name) : nullptr;
    // The text takes the name of the cell that was found and not the name asked for, so text and
    // reference agree even when the lookup fails.
    m_days[day].SetFldText(type, NameAfterUpdate(hourType.get()));
    return m_matrix->SetCell(pos, std::make_shared<CellHourTypeRef>(hourType)) != nullptr;
}

// Gives the days that share one text with the given day, as a half-open range [first, end). The
// command's constructor and DoSetFldText both use it, so the days saved for the undo are the days
// that get written; a new shared field has to be added here and nowhere else.
std::pair<unsigned, unsigned> YearSchedule::GetFldTextRange(unsigned day, int type) const
{
    // An empty range: loops over it do nothing, so callers need no check of their own.
    if (day >= m_days.size())
        return {0, 0};
    if (type == static_cast<int>(FLD_MONTH_REPORT_COMMENT))
        return GetMonthRange(day);
    if (type == static_cast<int>(FLD_WEEK_REPORT_COMMENT) || type == static_cast<int>(FLD_WEEK_SCHEDULE_HEADER))
        return GetWeekRange(day);
    // A custom field is shared by the week only if its cell says so; without a cell it counts as a
    // day field.
    if (type >= static_cast<int>(FLD_CUSTOM1) && type < static_cast<int>(FLD_HOUR)) {
        const CellFldName* cell = GetCustomFldCell(type);
        if (cell && cell->IsWeekUnit())
            return GetWeekRange(day);
    }
    // The remaining types, type 13 among them, belong to their own day alone.
    return {day, day + 1};
}

// Writes a text of its own to each listed day: first the row, then the grid cell, and for the
// holiday field also the date header. The result tells whether a cell changed, not whether a row
// did, so a field without a text cell in the grid has its text stored and still reports no change.
bool YearSchedule::SetFldTextOnDays(int type, const std::vector<std::pair<unsigned, std::string>>& texts)
{
    if (!m_matrix || type < 0)
        return false;
    const int col = GetFldColIdx(type);
    bool changed = false;
    for (const auto& [day, text] : texts) {
        if (day >= m_days.size())
            continue;
        m_days[day].SetFldText(static_cast<unsigned>(type), text);
        const CPoint pos(col, static_cast<int>(day));
        const CellPtr& current = m_matrix->GetCellPtr(pos);
        if (col >= 0 && IsKind(current, CellKind::Text)) {
            // The live cell is not edited in place: a clone gets the new text, and SetCell's
            // result decides whether this counts as a change.
            CellPtr cell = current->Clone();
            cell->SetName(text);
            if (m_matrix->SetCell(pos, cell))
                changed = true;
        }
        // The holiday is also kept in the day's date cell, whose index in the date list is the day
        // number. Without this step the header would go on showing the old holiday.
        if (type == static_cast<int>(FLD_HOLIDAY) && m_dateList && day < m_dateList->GetCount()) {
            const CellPtr& dateCell = m_dateList->GetCells()[day];
            if (IsKind(dateCell, CellKind::Date)) {
                CellPtr cell = dateCell->Clone();
                static_cast<CellDate&>(*cell).SetHolidayText(text);
                if (m_dateList->SetCell(day, cell, false))
                    changed = true;
            }
        }
    }
    return changed;
}

bool YearSchedule::DoSetFldText(unsigned day, int type, const std::string& text)
{
    if (!m_matrix || day >= m_days.size() || type < 0)
        return false;
    m_matrix->Update();
    const int col = GetFldColIdx(type);
    const HeaderCellListPtr& cols = m_matrix->GetColHeaderList();
    const CPoint pos(col, static_cast<int>(day));
    // Only the given day's cell is tested here; for the other days of the range SetFldTextOnDays
    // looks at each cell itself.
    if (!cols || col < 0 || static_cast<unsigned>(col) >= cols->GetCount() || !m_matrix->IsValidPos(pos) ||
        !IsKind(m_matrix->GetCellPtr(pos), CellKind::Text))
        return false;
    const auto [first, end] = GetFldTextRange(day, type);
    // The edit is refused only if the whole range already holds the text. When the given day has
    // it but another day of the week does not, the write goes ahead and evens them out.
    bool same = true;
    for (unsigned d = first; d < end && same; ++d)
        same = m_days[d].GetFldText(static_cast<unsigned>(type)) == text;
    if (same)
        return false;
    // The given day goes first and the others follow in order: day 9 in the range [7, 14) is
    // written as 9, 7, 8, 10, 11, 12, 13.
    std::vector<std::pair<unsigned, std::string>> texts{{day, text}};
    for (unsigned d = first; d < end; ++d)
        if (d != day)
            texts.emplace_back(d, text);
    return SetFldTextOnDays(type, texts);
}

// Takes over the entries of a given row that differ from the present one. Types 10 to 29, the
// comment and custom fields, are not written here, so a row that differs only in those gives
// false.
bool YearSchedule::DoSetElem(unsigned day, const DayInfo& row)
{
    if (!m_matrix || day >= m_days.size())
        return false;
    const TextRow& now = m_days[day].GetTexts();
    const TextRow& given = row.GetTexts();
    if (now == given)
        return false;
    // Replacing a row never moves a day. An entry the given row lacks changes nothing.
    for (size_t t : {size_t{FLD_DATE}, size_t{FLD_DAYOFWEEK}})
        if (t < given.size() && TextAt(now, t) != given[t])
            return false;
    m_matrix->Update();
    const unsigned colCount = m_matrix->GetColCount();
    bool changed = false;
    for (unsigned t : {FLD_HOLIDAY, FLD_SCHOOL_EVENT, FLD_OUTSIDE_EVENT, FLD_WEEK_PLAN_EVENT, FLD_NOTE, FLD_DUTY,
                       FLD_WEEK_NO, FLD_WEEK_AB}) {
        // A short row changes just the fields it has; the rest of the day stays as it is.
        if (t >= given.size())
            continue;
        const int col = GetFldColIdx(static_cast<int>(t));
        const CPoint pos(col, static_cast<int>(day));
        if (col < 0 || static_cast<unsigned>(col) >= colCount || !m_matrix->IsValidPos(pos) ||
            TextAt(m_days[day].GetTexts(), t) == given[t])
            continue;
        if (!IsKind(m_matrix->GetCellPtr(pos), CellKind::Text))
            continue;
        // The text is written for this one day, without the widening that DoSetFldText applies.
        // Going through this function also keeps the date header in step when the holiday changes.
        if (SetFldTextOnDays(static_cast<int>(t), {{day, given[t]}}))
            changed = true;
    }
    // Hour entries hold names, which have to be turned into references, so they need a loop of
    // their own. Entries beyond the plan's own field count are ignored.
    for (size_t j = FLD_HOUR; j < given.size() && j < GetFldCount(); ++j) {
        const int col = GetFldColIdx(static_cast<int>(j));
        const CPoint pos(col, static_cast<int>(day));
        if (col < 0 || static_cast<unsigned>(col) >= colCount || !m_matrix->IsValidPos(pos) ||
            TextAt(m_days[day].GetTexts(), j) == given[j])
            continue;
        if (!IsKind(m_matrix->GetCellPtr(pos), CellKind::HourTypeRef))
            continue;
        const CellPtr hourType =
            (m_hourTypeList && !given[j].empty()) ? m_hourTypeList->GetCellByName(given[j]) : nullptr;
        m_days[day].SetFldText(static_cast<unsigned>(j), NameAfterUpdate(hourType.get()));
        if (m_matrix->SetCell(pos, std::make_shared<CellHourTypeRef>(hourType)))
            changed = true;
    }
    return changed;
}

// Renames the standard columns in place and drops their short names. Types without a column are
// skipped, and false comes back if no title changed, so the caller creates no command.
bool YearSchedule::DoSetFldStdNameList(const std::vector<FiledType>& types, const std::vector<std::string>& names)
{
    bool changed = false;
    const CellVector& cells = m_fldNameList->GetCells();
    for (size_t i = 0; i < types.size() && i < names.size(); ++i) {
        const int col = GetFldColIdx(static_cast<int>(types[i]));
        if (col < 0 || static_cast<size_t>(col) >= cells.size() || !cells[static_cast<size_t>(col)])
            continue;
        CellBase2& cell = *cells[static_cast<size_t>(col)];
        const bool nameChanged = cell.GetName() != names[i];
        // A short name stored equal to the name is no short name of its own: clearing it is no change.
        const bool shortChanged = cell.GetShortName() != cell.GetName();
        // Giving a column the name it already has still counts as a change if it had a separate
        // short name, because that is cleared here.
        if (nameChanged || shortChanged) {
            cell.SetName(names[i], std::string());
            changed = true;
        }
    }
    if (!changed)
        return false;
    // The titles were renamed in place: let the list index its names afresh.
    m_fldNameList->SetCells(CellVector(cells), true);
    PublishStdFldNames();
    if (!m_detached)
        if (YearScheduleHost* host = GetYearScheduleHost())
            host->NotifyDocumentReset();
    return true;
}

void YearSchedule::PublishStdFldNames()
{
    // An import's temporary plan must not retitle the program's tool tips.
    if (m_detached)
        return;
    // Entry i is the variable for types[i], so this array must keep the order and length of
    // GetStdFldTypeList; a sixth type there would read past its end.
    static const char* const kNames[] = {"$校内行事$", "$校外行事$", "$週案行事$", "$備考$", "$日直$"};
    const std::vector<FiledType> types = GetStdFldTypeList();
    const CellVector& cells = m_fldNameList->GetCells();
    ToolTipVariables::Map values;
    for (size_t i = 0; i < types.size(); ++i) {
        const int col = GetFldColIdx(static_cast<int>(types[i]));
        if (col < 0 || static_cast<size_t>(col) >= cells.size() || !cells[static_cast<size_t>(col)])
            continue;
        // Fields without a column were skipped above, so the map may hold fewer than five entries.
        values[kNames[i]] = NameAfterUpdate(cells[static_cast<size_t>(col)].get());
    }
    ToolTipVariables::Publish(values);
}

bool YearSchedule::DoSetFldCustomNameList(const CellVector& cells)
{
    // 30 - 10 = 20 fields: four comment fields, two single custom fields and two groups of seven
    // grade slots. Entry i stands for type 10 + i throughout this method.
    constexpr size_t kCount = FLD_HOUR - FLD_MONTH_REPORT_COMMENT;
    if (cells.size() == m_customCells.size()) {
        bool equal = true;
        for (size_t i = 0; i < cells.size() && equal; ++i)
            equal = cells[i] && m_customCells[i] ? cells[i]->IsEqual(*m_customCells[i]) : cells[i] == m_customCells[i];
        if (equal)
            return false;
    }
    // An empty vector is accepted and means that no custom field is shown; any other length would
    // break the link between index and type.
    if (!cells.empty() && cells.size() != kCount)
        return false;
    // An index past the end counts as hidden, which is what lets an empty vector go through the
    // same steps as a full one.
    auto shownIn = [](const CellVector& v, size_t i) {
        return i < v.size() && IsKind(v[i], CellKind::FldName) && static_cast<const CellFldName&>(*v[i]).IsShow();
    };
    auto typeOf = [this](size_t col) {
        const CellPtr& cell = m_fldNameList->GetCells()[col];
        return IsKind(cell, CellKind::FldName) ? static_cast<const CellFldName&>(*cell).GetFldType() : -1;
    };
    auto isCustomType = [](int type) { return type >= static_cast<int>(FLD_MONTH_REPORT_COMMENT) && type < static_cast<int>(FLD_HOUR); };
    // Finds the unbroken run of custom columns as [start, end). Without any, both equal the column
    // count. The result goes stale as soon as a column is added or removed, so it is looked up
    // again after such steps.
    auto findRun = [&](size_t& start, size_t& end) {
        const size_t count = m_fldNameList->GetCount();
        start = count;
        for (size_t c = 0; c < count; ++c)
            if (isCustomType(typeOf(c))) {
                start = c;
                break;
            }
        end = start;
        while (end < count && isCustomType(typeOf(end)))
            ++end;
    };

    size_t start = 0;
    size_t end = 0;
    findRun(start, end);
    // Hide.
    for (size_t c = end; c-- > start;) {
        // The walk goes from right to left, so deleting a column does not shift the ones still to
        // be visited.
        const int type = typeOf(c);
        const size_t i = static_cast<size_t>(type) - FLD_MONTH_REPORT_COMMENT;
        if (isCustomType(type) && shownIn(m_customCells, i) && !shownIn(cells, i))
            m_fldNameList->DelCell(static_cast<unsigned>(c));
    }
    // Show.
    for (size_t i = 0; i < kCount; ++i) {
        if (shownIn(m_customCells, i) || !shownIn(cells, i))
            continue;
        const int type = static_cast<int>(FLD_MONTH_REPORT_COMMENT + i);
        findRun(start, end);
        size_t at = end;
        if (start == end) {
            // No custom column is left: the new one goes before the hour columns.
            at = static_cast<size_t>(FindFirstHourColInList());
        } else {
            // The new column goes before the first one of a higher type, which keeps the run in
            // type order: with types 10 and 14 shown, type 12 takes the place of 14. If none is
            // higher it goes to the end of the run.
            for (size_t c = start; c < end; ++c)
                if (typeOf(c) > type) {
                    at = c;
                    break;
                }
        }
        if (!m_fldNameList->AddCell(static_cast<unsigned>(at), cells[i], false) || !m_matrix)
            continue;
        // Hiding a field removes its column but leaves the day texts alone, so the new column is
        // filled from them and shows again what was entered earlier.
        std::vector<CPoint> positions;
        CellVector texts;
        for (size_t d = 0; d < m_days.size(); ++d) {
            positions.emplace_back(static_cast<int>(at), static_cast<int>(d));
            texts.push_back(std::make_shared<CellText>(m_days[d].GetFldText(static_cast<unsigned>(type)), type));
        }
        m_matrix->FillEach(positions, texts);
    }
    // Change.
    findRun(start, end);
    for (size_t i = 0; i < kCount; ++i) {
        // Fields hidden or shown by the steps above are already done; what remains are columns
        // that stay but have new contents.
        if (!shownIn(m_customCells, i) || !shownIn(cells, i) || cells[i]->IsEqual(*m_customCells[i]))
            continue;
        // The column is searched by type, since hidden fields leave gaps and its place in the run
        // is not i.
        for (size_t c = start; c < end; ++c)
            if (typeOf(c) == static_cast<int>(FLD_MONTH_REPORT_COMMENT + i)) {
                m_fldNameList->SetCell(static_cast<unsigned>(c), cells[i], false);
                break;
            }
    }
    // Only now is the old state given up, because the three steps above compare against it.
    m_customCells.clear();
    for (const CellPtr& cell : cells)
        m_customCells.push_back(cell ? cell->Clone() : nullptr);
    ClearColIndex();
    RebuildColIndex(m_fldNameList->GetCells());
    if (!m_detached)
        if (YearScheduleHost* host = GetYearScheduleHost())
            host->NotifyDataChanged();
    return true;
}
