/*
 * Builds an in-memory document around one YearSchedule and offers helpers that turn the plan's
 * state into plain strings for comparison. FakeDoc fills the master lists, makes itself the active
 * document services and only then creates the plan, whose master lookups come back to those same
 * lists. NewYear fills the plan's calendar, and tests that need day rows call it before they read
 * any. StateOf copies the plan into a PlanState, so a test can change the plan, undo the change
 * and compare the two snapshots.
 */
#pragma once

// A small document for the year-plan tests: the three master lists, the matrix holder and the
// document calls the plan makes, recorded.

#include "CellSum.h"
#include "DocumentServices.h"
#include "ThrowException.h"
#include "MatrixKinds.h"
#include "MatrixYearScheduleSum.h"
#include "YearSchedule.h"
#include "YearScheduleHost.h"

#include <memory>
#include <string>
#include <vector>

namespace ystest {

// Names run day by day, all periods of weekday 1 first. The default of 6 periods gives 5 * 6 = 30
// names, and 0 periods gives an empty list.
inline std::vector<std::string> StandardHourNames(unsigned periods = 6)
{
    std::vector<std::string> names;
    for (int w = 1; w <= 5; ++w)
        for (unsigned p = 0; p < periods; ++p)
            names.push_back(DayHourText(w, static_cast<int>(p)));
    return names;
}

// The active services are one global setting, so the newest FakeDoc wins. With several alive, a
// test calls SetActiveDocServices to go back to an earlier one, and they must be destroyed in
// reverse order of creation, or a destructor puts back a document that is already gone.
class FakeDoc : public DocumentServices, public YearScheduleHost {
public:
    explicit FakeDoc(const std::vector<std::string>& grades = {"1年", "2年", "3年"},
                     const std::vector<std::string>& hourTypes = StandardHourNames())
        : hourTypeList(std::make_shared<YearSchedule::HourTypeList>()),
          gradeList(std::make_shared<YearSchedule::GradeList>()), dateList(std::make_shared<YearSchedule::DateList>()),
          matrix(std::make_shared<MatrixYearSchedule>())
    {
        CellVector types;
        for (const std::string& name : hourTypes)
            types.push_back(std::make_shared<CellHourType>(name));
        // This entry follows the timetable hours, so the default list has 30 + 1 = 31 hour types
        // and its index is 30.
        types.push_back(std::make_shared<CellHourType>("行事"));
        hourTypeList->SetCells(types, true);
        CellVector gradeCells;
        for (const std::string& name : grades) {
            auto grade = std::make_shared<CellYearType>();
            grade->SetName(name);
            gradeCells.push_back(grade);
        }
        gradeList->SetCells(gradeCells, true);
        gradeList->SetMaxCount(7);
        // The former services are saved before this document replaces them, and the plan comes
        // last, so that lookups made while it is built already reach the filled lists.
        previous = GetActiveDocServices();
        SetActiveDocServices(this);
        plan = std::make_unique<YearSchedule>(hourTypeList, gradeList, dateList);
    }
    ~FakeDoc() override
    {
        // The plan goes first, while this document is still the active one and its lists are
        // alive; the other order would leave the plan's destructor with the former services.
        plan.reset();
        SetActiveDocServices(previous);
    }

    // A new school year with the plan's own settings.
    bool NewYear(int year, int weekABNum = 2)
    {
        plan->SetWeekABNum(weekABNum);
        return plan->InitCalendar(matrix, year, gradeList->GetCount(), nullptr);
    }

    HeaderCellListPtr ListOf(int kind)
    {
        switch (kind) {
        case CellKind::HourType:
            return hourTypeList;
        case CellKind::YearType:
            return gradeList;
        case CellKind::Date:
            return dateList;
        case CellKind::FldName:
            // The pointer is still null while the YearSchedule constructor runs, and null again
            // while its destructor runs, so a lookup of this kind at those times gets no list.
            return plan ? plan->GetFldNameListPtr() : nullptr;
        default:
            return nullptr;
        }
    }

    // DocumentServices
    HeaderCellListPtr GetHeaderCellList(int kind) override { return ListOf(kind); }
    CellPtr FindMasterCell(int kind, const std::string& name) override
    {
        HeaderCellListPtr list = ListOf(kind);
        return list ? list->GetCellByName(name) : nullptr;
    }
    // There is no timetable behind this document, so every period lookup comes back without a
    // cell.
    CellPtr FindPeriodCell(std::int64_t, int) override { return nullptr; }
    int GetMasterCount(int kind) override
    {
        HeaderCellListPtr list = ListOf(kind);
        // An unknown kind gives -1, which keeps it apart from a known list that is empty and gives
        // 0.
        return list ? static_cast<int>(list->GetCount()) : -1;
    }
    int IndexOfMasterName(int kind, const std::string& name) override
    {
        HeaderCellListPtr list = ListOf(kind);
        return list ? list->IndexOfName(name) : -1;
    }
    CellPtr GetMasterCell(int kind, int index) override
    {
        HeaderCellListPtr list = ListOf(kind);
        // The sign is tested before the cast, because a negative index would turn into a huge
        // unsigned number.
        if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
            return nullptr;
        return list->GetCells()[static_cast<size_t>(index)];
    }
    // No cell is ever reported as referring to a master cell.
    CellVector FindReferringCells(const CellBase2*) override { return {}; }

    // YearScheduleHost
    std::shared_ptr<MatrixYearSchedule>& GetMatrixYearSchedule() override { return matrix; }
    bool SetTerms(int count, const std::vector<TermInfo>& terms) override
    {
        // The setters only record their arguments and report success, so a test reads back what
        // the plan last sent.
        termCount = count;
        termList = terms;
        return true;
    }
    bool SetTeacherScheduleDateStart(const Date& date) override
    {
        rangeStart = date.GetTime();
        return true;
    }
    bool SetTeacherScheduleDateEnd(const Date& date) override
    {
        rangeEnd = date.GetTime();
        return true;
    }
    void NotifyDocumentReset() override { ++resets; }
    void NotifyDataChanged() override { ++dataChanges; }

    std::shared_ptr<YearSchedule::HourTypeList> hourTypeList;
    std::shared_ptr<YearSchedule::GradeList> gradeList;
    std::shared_ptr<YearSchedule::DateList> dateList;
    std::shared_ptr<MatrixYearSchedule> matrix;
    std::unique_ptr<YearSchedule> plan;

    // The value -1 stands until SetTerms is called, so a test can tell no call from a call with 0
    // terms.
    int termCount = -1;
    std::vector<TermInfo> termList;
    Date::TimeValue rangeStart = 0;
    Date::TimeValue rangeEnd = 0;
    int resets = 0;
    int dataChanges = 0;
    DocumentServices* previous = nullptr;
};

// The hour-type summary over the plan, wired as the document wires it: a row per hour type, a column
// per grade, each cell naming its grade first.
inline void BindHourTypeSum(FakeDoc& doc, MatrixYearScheduleSum& sum)
{
    // With the default lists this makes 31 rows of 3 cells. Every position gets a cell object of
    // its own, since each holds its own pair of references.
    CellGrid grid;
    for (const CellPtr& hourType : doc.hourTypeList->GetCells()) {
        CellRow row;
        for (const CellPtr& grade : doc.gradeList->GetCells()) {
            auto cell = std::make_shared<CellYearScheduleSum>();
            cell->SetRefCell(0, grade, CellKind::YearType);
            cell->SetRefCell(1, hourType, CellKind::HourType);
            row.push_back(cell);
        }
        grid.push_back(row);
    }
    sum.Init(doc.gradeList, doc.hourTypeList, grid, std::make_shared<CellYearScheduleSum>());
    // The plan is handed over as a plain pointer that does not keep it alive, so the sum must not
    // be used after the document is destroyed.
    sum.Bind(doc.matrix, doc.plan.get());
}

// The whole visible state of a plan: every day row, the column titles and types, the matrix as
// names and the date list's holiday texts. Two equal states are the same plan to every reader.
struct PlanState {
    std::vector<std::vector<std::string>> texts;
    std::vector<std::string> titles;
    std::vector<int> colTypes;
    std::vector<std::string> grid;
    std::vector<std::string> holidays;
    unsigned yearNum = 0;

    // Members are compared one by one. A member added to the struct takes part without further
    // work, but it detects nothing until StateOf fills it.
    bool operator==(const PlanState&) const = default;
};

inline PlanState StateOf(YearSchedule& plan)
{
    // Everything is copied as text or numbers, so the snapshot stays as it is when the plan
    // changes later.
    PlanState s;
    for (const YearSchedule::DayInfo& day : plan.GetDayList())
        s.texts.push_back(day.GetTexts());
    for (const CellPtr& cell : plan.GetFldNameListPtr()->GetCells())
        s.titles.push_back(cell ? cell->GetName() : "<null>");
    s.colTypes = plan.GetColTypes();
    // Each matrix row becomes one string: a cell named 月１ followed by a null cell gives "月１|-|".
    // Without a matrix the grid stays empty.
    if (MatrixYearSchedule* m = plan.GetMatrix())
        for (const CellRow& row : m->GetCells()) {
            std::string line;
            for (const CellPtr& c : row)
                line += (c ? c->GetName() : std::string("-")) + "|";
            s.grid.push_back(line);
        }
    for (const CellPtr& cell : plan.GetDateList()->GetCells())
        s.holidays.push_back(static_cast<const CellDate&>(*cell).GetHolidayText());
    s.yearNum = plan.GetYearNum();
    return s;
}

// The message text of a program exception, without the place it was raised.
inline std::string MessageOf(const ThrowException& e)
{
    const std::string& message = e.GetMessage();
    // The cut is at the first separator, three characters long: "A : B : C" gives "B : C". A
    // message without one is returned whole.
    const size_t at = message.find(" : ");
    return at == std::string::npos ? message : message.substr(at + 3);
}

// The day is a row index from 0 and is not checked here; the caller keeps it within the day list.
inline std::string Text(YearSchedule& plan, unsigned day, unsigned type)
{
    return plan.GetDayList()[day].GetFldText(type);
}

// The matrix cell's name at (column of the type, day); "<none>" without a column.
inline std::string CellName(YearSchedule& plan, unsigned day, int type)
{
    const int col = plan.GetFldColIdx(type);
    if (col < 0 || !plan.GetMatrix())
        return "<none>";
    CellBase2* cell = plan.GetMatrix()->GetCell(CPoint(col, static_cast<int>(day)));
    return cell ? cell->GetName() : "<null>";
}

} // namespace ystest
