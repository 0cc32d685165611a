/*
 * Edits the year schedule, where a position's y is the day and its x a column that GetColFldType
 * turns into a field type. The operations on the selection go through its records and write only
 * where the cell is of the fitting kind, while those for a single day take day and field from the
 * caller. Cells of the timetable and the room and subject sums, and the corrections, are written
 * here too. Changes are made through a DocEdit, and the sum matrices' change notices are sent from
 * here before its Commit.
 */
#include "DocOperations.h"

#include "CellField.h"
#include "CellPeriod.h"
#include "DocDragPlan.h"
#include "DocEdit.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"


namespace {

// Without a plan the answer is -1, which is no field type.
int FieldOfColumn(YearSchedule* plan, int column)
{
    return plan ? plan->GetColFldType(column) : -1;
}

} // namespace

bool DocOperations::MoveCellsInYearSchedule(const CPoint& grabbed, const std::vector<CPoint>& dragged, const CPoint& drop)
{
    MatrixBase2* matrix = m_doc.GetMatrixYearSchedule().get();
    if (!matrix)
        return false;
    const DocDragPlan plan = DocDragPlan::Make(matrix, grabbed, dragged, drop);
    DocEdit edit(m_doc);
    // Sources and targets run in parallel: the cell at index i goes to the target at index i.
    for (std::size_t i = 0; i < plan.sources.size(); ++i)
        edit.CopyYearScheduleCell(plan.sources[i], plan.targets[i]);
    return edit.Commit(plan.selection);
}

bool DocOperations::SetSelectedFldText(const std::string& text)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    DocEdit edit(m_doc);
    // The loop runs over a copy, so an edit that changes the document's selection cannot upset it.
    // The other operations on the selection do the same.
    for (SelCellInfo& record : std::vector<SelCellInfo>(m_doc.GetSelection())) {
        const CellPtr cell = record.GetCell();
        if (cell && cell->GetCellType() == CellKind::Text)
            edit.SetFldText(record.GetPos().y, FieldOfColumn(plan, record.GetPos().x), text);
    }
    return edit.Commit();
}

bool DocOperations::SetDayReportText(int day, int type, const std::string& text)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    // Only the two week schedule fields, header and comment, are accepted, and with 365 days the
    // valid days are 0 to 364.
    if (!plan || day < 0 || static_cast<unsigned>(day) >= plan->GetDayCount() ||
        (type != YearScheduleFiledType::FLD_WEEK_SCHEDULE_HEADER && type != YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT))
        return false;
    DocEdit edit(m_doc);
    edit.SetFldText(day, type, text);
    return edit.Commit();
}

bool DocOperations::SetSelectedHourTypes(const CellPtr& hourType)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan)
        return false;
    const int periods = static_cast<int>(plan->GetHourNum());
    DocEdit edit(m_doc);
    for (SelCellInfo& record : std::vector<SelCellInfo>(m_doc.GetSelection())) {
        const CellPtr cell = record.GetCell();
        const int type = FieldOfColumn(plan, record.GetPos().x);
        // The negative test has to come before the cast, which would turn -1 into a huge unsigned
        // field number.
        if (!cell || cell->GetCellType() != CellKind::HourTypeRef || type < 0 || !plan->IsHourFld(static_cast<unsigned>(type)))
            continue;
        // Hour fields are numbered from 30, grade by grade with the periods inside: with 6
        // periods, type 45 gives 15, which is grade 2, period 3, both counted from 0.
        edit.SetHourType(record.GetPos().y, (type - 30) / periods, (type - 30) % periods, hourType.get());
    }
    return edit.Commit();
}

bool DocOperations::SetSelectedWeekNoAB(bool setWeekNo, bool setLetter, bool clearWeekNo, unsigned letterIndex,
                                        bool dayFlag)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan)
        return false;
    static const char* const kLetters[] = {"", "A", "B", "C"};
    const std::string weekNo = clearWeekNo ? std::string() : std::string("1");
    // An index beyond the letters in use clears the letter: with two in use, 0 gives A, 1 gives B
    // and 2 gives the empty text.
    const unsigned e = letterIndex + 1 <= static_cast<unsigned>(plan->GetWeekABNum()) ? letterIndex + 1 : 0;
    // The limit of 3 keeps the index inside the four entries of the table.
    const std::string letter = kLetters[std::min(e, 3u)];
    // The day flag goes along only with a letter; clearing the letter passes false.
    const bool passDayFlag = e != 0 && dayFlag;
    DocEdit edit(m_doc);
    for (SelCellInfo& record : std::vector<SelCellInfo>(m_doc.GetSelection())) {
        const CellPtr cell = record.GetCell();
        const int type = FieldOfColumn(plan, record.GetPos().x);
        // A selected cell in either of the two columns is enough for its day to get both values,
        // as far as the caller asked for them: selecting only the week number cell can still set
        // the letter.
        if (!cell || cell->GetCellType() != CellKind::Text ||
            (type != YearScheduleFiledType::FLD_WEEK_NO && type != YearScheduleFiledType::FLD_WEEK_AB))
            continue;
        const int day = record.GetPos().y;
        if (setWeekNo)
            edit.SetWeekNoAB(day, YearScheduleFiledType::FLD_WEEK_NO, weekNo, false);
        if (setLetter)
            edit.SetWeekNoAB(day, YearScheduleFiledType::FLD_WEEK_AB, letter, passDayFlag);
    }
    return edit.Commit();
}

bool DocOperations::SetDayFldText(int day, int type, const std::string& text)
{
    DocEdit edit(m_doc);
    edit.SetFldText(day, type, text);
    return edit.Commit();
}

bool DocOperations::SetDayHourType(int day, int grade, int period, const CellPtr& hourType)
{
    DocEdit edit(m_doc);
    edit.SetHourType(day, grade, period, hourType.get());
    return edit.Commit();
}

bool DocOperations::SetDayWeekNoText(int day, const std::string& text)
{
    DocEdit edit(m_doc);
    edit.SetWeekNoAB(day, YearScheduleFiledType::FLD_WEEK_NO, text, false);
    return edit.Commit();
}

bool DocOperations::SetSelectedDefaultHourType(const std::string& name)
{
    const CellPtr hourType = m_doc.GetHourTypeList()->GetCellByName(name);
    DocEdit edit(m_doc);
    for (SelCellInfo& record : std::vector<SelCellInfo>(m_doc.GetSelection())) {
        const CellPtr cell = record.GetCell();
        // The position is passed on whole here, without being split into grade and period as in
        // SetSelectedHourTypes.
        if (cell && cell->GetCellType() == CellKind::HourTypeRef)
            edit.SetDefaultHourType(record.GetPos(), hourType);
    }
    return edit.Commit();
}

bool DocOperations::SetYearScheduleFldNames(const CellVector& customList,
                                            const std::vector<YearScheduleFiledType::FiledType>& stdTypes,
                                            const std::vector<std::string>& stdNames)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan)
        return false;
    DocEdit edit(m_doc);
    edit.Record(plan->SetFldStdNameList(stdTypes, stdNames));
    return edit.Record(plan->SetFldCustomNameList(customList));
}

bool DocOperations::SetCells(const std::vector<CPoint>& positions, const CellVector& cells, MatrixBase2* matrix)
{
    if (!matrix)
        return false;
    // For lists of different length the surplus entries of the longer one are left out of the sum
    // cells.
    const size_t n = std::min(positions.size(), cells.size());
    DocEdit edit(m_doc);
    // The matrix decides the way of writing. One that is neither the current timetable nor the
    // room and subject sums leaves the edit empty.
    if (matrix == m_doc.GetCurrentMatrix().get()) {
        edit.SetCells(positions, cells);
    } else if (matrix == m_doc.GetSumRoomSubjectMatrix().get()) {
        bool changed = false;
        // SetSumCell stands before the ||, so it still runs for the cells after the first change.
        for (size_t i = 0; i < n; ++i)
            changed = edit.SetSumCell(positions[i], cells[i]) || changed;
        // One notice covers the whole batch, and none is sent when no cell changed.
        if (changed)
            m_doc.Send(&CTavorinDocReceiver::OnMatrixChanged, &m_doc, matrix);
    }
    return edit.Commit();
}

bool DocOperations::SetCorrections(const std::vector<std::pair<CorrectionPlace, CorrectionValues>>& corrections)
{
    // All values are checked before the first is written, so a single one out of bounds leaves
    // every correction as it was.
    for (const auto& [place, values] : corrections)
        if (!IsCorrectionInBounds(values.curr) || !IsCorrectionInBounds(values.plan))
            return false;
    DocEdit edit(m_doc);
    bool classes = false;
    bool pairs = false;
    // Only places that really changed count, and place.pair tells which of the two summaries shows
    // them; each gets at most one notice below.
    for (const auto& [place, values] : corrections)
        if (edit.SetCorrection(place, values))
            (place.pair ? pairs : classes) = true;
    // The panes showing the summaries of those places lay them out again.
    if (classes)
        m_doc.Send(&CTavorinDocReceiver::OnMatrixChanged, &m_doc, static_cast<MatrixBase2*>(m_doc.GetSumRoomSubjectMatrix().get()));
    if (pairs)
        m_doc.Send(&CTavorinDocReceiver::OnMatrixChanged, &m_doc,
                   static_cast<MatrixBase2*>(m_doc.GetSumSubjectRoomWeekMatrix().get()));
    return edit.Commit();
}
