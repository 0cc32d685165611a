/*
 * Gives a test one object that owns the lists and matrices, answers the DocumentServices and
 * MatrixSumHost calls, and offers short edit and read helpers. A test fills the master lists and
 * the calendar first and then calls Wire, because the timetables and summaries take their rows and
 * columns from those lists. Lessons go in through Put and corrections through one shared store;
 * ClassCell, TeacherCell and WeekCell read the results. The pair list is rebuilt on demand: a
 * reset empties it and marks it stale, and the next request derives it again from the masters, the
 * dated timetables and the pairs it held before.
 */
#pragma once

// A small school for the summary tests: master lists, dated periods, weeks, the actual and planned
// timetables, one week pattern and the three lazily counting summaries, wired as the document wires
// them. It is the active document while it lives and derives its pair list and terms as the document does.

#include "CellDate.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"
#include "CommandManager.h"
#include "DocumentServices.h"
#include "HeaderCellListT.h"
#include "ItemChange.h"
#include "MatrixKinds.h"
#include "MatrixSumHost.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "SubjectRoomWatch.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sumtest {

// The order of the members matters. The corrections store is built from three of the lists, so it
// must stay declared below them, and the watch comes last so that it is destroyed while the
// matrices and lists it was given still exist.
class School : public DocumentServices, public MatrixSumHost {
public:
    std::shared_ptr<HeaderCellListT<CellSubject2>> subjects = std::make_shared<HeaderCellListT<CellSubject2>>();
    std::shared_ptr<HeaderCellListT<CellRoom2>> rooms = std::make_shared<HeaderCellListT<CellRoom2>>();
    std::shared_ptr<HeaderCellListT<CellTeacher2>> teachers = std::make_shared<HeaderCellListT<CellTeacher2>>();
    std::shared_ptr<HeaderCellListT<CellYearType>> grades = std::make_shared<HeaderCellListT<CellYearType>>();
    std::shared_ptr<HeaderCellListT<CellHourType>> hourTypes = std::make_shared<HeaderCellListT<CellHourType>>();
    std::shared_ptr<HeaderCellListT<CellWeek>> weeks = std::make_shared<HeaderCellListT<CellWeek>>();
    std::shared_ptr<HeaderCellListT<CellSubjectRoom>> pairs = std::make_shared<HeaderCellListT<CellSubjectRoom>>();
    HeaderCellListPtr hours = std::make_shared<HeaderCellListBase>(std::make_shared<CellHour2>(), false);

    std::shared_ptr<MatrixTeacherHour2> actual = std::make_shared<MatrixTeacherHour2>(false);
    std::shared_ptr<MatrixTeacherHour2> plan = std::make_shared<MatrixTeacherHour2>(false);
    std::shared_ptr<MatrixTeacherSchedule> week = std::make_shared<MatrixTeacherSchedule>(false);

    std::shared_ptr<MatrixSumRoomSubject2> classSum = std::make_shared<MatrixSumRoomSubject2>();
    std::shared_ptr<MatrixSumSubjectRoomWeek> weekSum = std::make_shared<MatrixSumSubjectRoomWeek>();
    std::shared_ptr<MatrixSumTeacherSubject> teacherSum = std::make_shared<MatrixSumTeacherSubject>();

    // Terms as first and last day; FindTermIndex answers as the document's FindTerm does.
    std::vector<std::pair<Date, Date>> terms;
    int periodsPerDay = 2;
    // Starts true so that the first BuildSubjectRoomList does the work; from then on only a reset
    // sets it again.
    bool pairsStale = true;
    // The pairs held before the last reset that found any, handed to MakeSubjectRoomCells at the
    // next build.
    CellVector previousPairs;
    // The corrections entered, as the document keeps them.
    Corrections corrections{*teachers, *rooms, *subjects};
    // Counts real rebuilds, not requests, so a test can tell whether an edit made the list stale.
    int pairRebuilds = 0;
    CommandManager history;
    // Keeps the pair list current as the document's does.
    SubjectRoomWatch watch{*this};

    School() { SetActiveDocServices(this); }
    ~School() override
    {
        // Summaries first: they hold registrations with everything else.
        teacherSum.reset();
        weekSum.reset();
        classSum.reset();
        // A school made later may have become the active one meanwhile; clearing without this
        // check would take its place away.
        if (GetActiveDocServices() == this)
            SetActiveDocServices(nullptr);
    }
    // The active-document pointer and the watch both refer to this very object, so a copy would
    // share or miss those ties.
    School(const School&) = delete;
    School& operator=(const School&) = delete;

    // ---- building ----
    CellPtr Grade(const std::string& name)
    {
        // Rooms and teachers naming the same grade share one cell; a second cell is never made for
        // a name already listed.
        if (CellPtr g = grades->GetCellByName(name))
            return g;
        auto g = std::make_shared<CellYearType>();
        g->SetName(name);
        CellVector cells = grades->GetCells();
        cells.push_back(g);
        grades->SetCells(cells, true);
        return g;
    }
    CellPtr AddSubject(const std::string& name, bool standard = true)
    {
        auto s = std::make_shared<CellSubject2>();
        s->SetName(name);
        s->m_standard = standard;
        Append(*subjects, s);
        return s;
    }
    // The grade is created if it is not listed yet. The members are the cells FindReferringCells
    // later follows in both directions.
    CellPtr AddRoom(const std::string& name, const std::string& grade, const CellVector& members = {})
    {
        auto r = std::make_shared<CellRoom2>();
        r->SetName(name);
        r->GetYearTypeRef() = CellHeaderWRef(Grade(grade));
        if (!members.empty())
            r->SetMemberCells(members);
        Append(*rooms, r);
        return r;
    }
    CellPtr AddTeacher(const std::string& name, const std::string& grade, const CellVector& taught = {})
    {
        auto t = std::make_shared<CellTeacher2>();
        t->SetName(name);
        t->GetYearTypeRef() = CellHeaderWRef(Grade(grade));
        for (const CellPtr& s : taught)
            t->AddSubject(s);
        Append(*teachers, t);
        return t;
    }
    // Works on a copy of the cells and hands the whole vector back through SetCells. Names are not
    // compared, so adding the same name twice gives two entries, unlike Grade.
    static void Append(HeaderCellListBase& list, const CellPtr& cell)
    {
        CellVector cells = list.GetCells();
        cells.push_back(cell);
        list.SetCells(cells, true);
    }

    // Days from the first Monday on, six a week, with the weeks listed from the first listed Monday.
    void SetCalendar(const Date& firstDay, int dayCount, int perDay, int firstListedWeek = 0)
    {
        periodsPerDay = perDay;
        CellVector hourCells;
        CellVector weekCells;
        for (int d = 0; d < dayCount; ++d) {
            Date day = firstDay;
            // Adds one day for each full six, which skips the seventh day of the week. Counted
            // from a Monday, d = 5 is Saturday, and d = 6 gives 6 + 1 = 7 days, the next Monday.
            day.AddTimeSpan(std::chrono::hours(24 * (d + d / 6)));
            // Hours are laid out day by day and period by period, the order Col counts in. With
            // two periods a day, period 2 of day 1 is 1 * 2 + 2 - 1 = column 3.
            for (int p = 1; p <= perDay; ++p)
                hourCells.push_back(std::make_shared<CellHour2>(day, p));
            // Weeks before firstListedWeek keep their hours and are only left out of the week
            // list. Numbers still count from the first day: with firstListedWeek 1 the first
            // listed week has number 2. A last week that is cut short is listed too.
            if (d % 6 == 0 && d / 6 >= firstListedWeek) {
                auto w = std::make_shared<CellWeek>();
                w->SetName(day.FormatMonthDay("%d/%d"));
                w->SetDate(day);
                w->SetWeekNumber(d / 6 + 1);
                weekCells.push_back(w);
            }
        }
        hours->SetCells(hourCells, true);
        weeks->SetCells(weekCells, true);
        CellVector slots;
        // The weekly slots always cover six days, whatever dayCount is, so Col fits the weekly
        // timetable for days 0 to 5. DayHourText is given the weekday from 1 but the period from
        // 0.
        for (const char* day : {"月", "火", "水", "木", "金", "土"})
            for (int p = 1; p <= perDay; ++p)
                slots.push_back(std::make_shared<CellHourType>(DayHourText(WeekdayOf(day), p - 1)));
        hourTypes->SetCells(slots, true);
    }
    // Counts from 1 for the first entry to 7 for the last; any other text gives 0.
    static int WeekdayOf(const std::string& kanji)
    {
        const char* days[] = {"月", "火", "水", "木", "金", "土", "日"};
        for (int i = 0; i < 7; ++i)
            if (kanji == days[i])
                return i + 1;
        return 0;
    }

    // Binds everything as the document and the summary panes do, the timetables holding the given cells.
    void Wire(const CellGrid& actualCells = {}, const CellGrid& planCells = {}, const CellGrid& weekCells = {})
    {
        // The timetables must have their cells before RebuildSummaries runs, since building the
        // pair list reads the actual and planned ones.
        actual->Init(hours, teachers, actualCells, std::make_shared<CellClass2>());
        plan->Init(hours, teachers, planCells, std::make_shared<CellClass2>());
        week->Init(hourTypes, teachers, weekCells, std::make_shared<CellClass2>());
        // The watch gets plain pointers, which stay valid because the school holds the owners for
        // as long as it lives.
        watch.Watch(actual.get(), plan.get(), teachers.get(), rooms.get(), subjects.get());
        RebuildSummaries();
        classSum->Bind(actual, plan, week);
        classSum->SetWholeYear(true);
        weekSum->Bind(actual, plan, week, teachers.get(), rooms.get(), subjects.get());
        teacherSum->Bind(actual, plan, week);
        teacherSum->SetWholeYear(true);
    }
    void RebuildSummaries()
    {
        classSum->Init(subjects, rooms, Grid<CellSumRoomSubject2>(*rooms, CellKind::Room, *subjects, CellKind::Subject),
                       std::make_shared<CellSumRoomSubject2>());
        teacherSum->Init(subjects, teachers,
                         Grid<CellSumTeacherSubject>(*teachers, CellKind::Teacher, *subjects, CellKind::Subject),
                         std::make_shared<CellSumTeacherSubject>());
        // Fills the pairs before the week summary takes them as its rows; it does nothing when the
        // list is current.
        BuildSubjectRoomList();
        // As the document does: the pair-by-week places are made when first read.
        weekSum->Init(weeks, pairs, CellGrid(), std::make_shared<CellSumSubjectRoomWeek>());
        // All three summaries share one store, so a correction is entered once and not per
        // summary.
        classSum->SetCorrections(&corrections);
        weekSum->SetCorrections(&corrections);
        teacherSum->SetCorrections(&corrections);
        teacherSum->SetCorrectionHost(this);
    }
    // Makes one new cell for each row and column pair, with the row header as reference 0 and the
    // column header as reference 1. Two rooms and three subjects give two lines of three cells; an
    // empty column list still gives one empty line per row.
    template <class Cell>
    static CellGrid Grid(HeaderCellListBase& rowList, int rowKind, HeaderCellListBase& colList, int colKind)
    {
        CellGrid grid;
        for (const CellPtr& row : rowList.GetCells()) {
            CellRow line;
            for (const CellPtr& col : colList.GetCells()) {
                auto cell = std::make_shared<Cell>();
                cell->SetRefCell(0, row, rowKind);
                cell->SetRefCell(1, col, colKind);
                line.push_back(cell);
            }
            grid.push_back(line);
        }
        return grid;
    }

    // ---- edits ----
    // The column of period p (1-based) of day d (0-based).
    int Col(int day, int period) const { return day * periodsPerDay + period - 1; }
    CellPtr Lesson(const CellPtr& teacher, const CellPtr& room, const CellPtr& subject) const
    {
        return std::make_shared<CellClass2>(teacher, room, subject);
    }
    // Puts a lesson (or an empty place with no room and subject) into a timetable, recorded for undo.
    void Put(MatrixBase2& m, int col, const CellPtr& teacher, const CellPtr& room, const CellPtr& subject)
    {
        // The row is the teacher's place in the list, so the teacher must already have been added
        // to this school.
        const int row = teachers->IndexOf(teacher.get());
        // A room or a subject alone still makes a lesson. With neither, the new cell is blank and
        // does not carry the teacher either.
        CellPtr cell = (room || subject) ? Lesson(teacher, room, subject) : std::make_shared<CellClass2>();
        auto list = std::make_shared<CommandList>();
        if (auto command = m.SetCell(CPoint(col, row), cell))
            list->Add(command);
        // When SetCell hands back no command the list is empty, and the history gets no step that
        // would undo nothing.
        if (!list->IsEmpty())
            history.AddCommand(list);
    }
    // A class-subject correction entered as the document takes it: into the store the summaries follow.
    void CorrectClass(const CellPtr& room, const CellPtr& subject, int curr, int plan = 0)
    {
        // A plan value left out is passed on as 0, not as a request to keep an earlier one.
        corrections.Put(CorrectionPlace::OfClass(room, subject), CorrectionValues{curr, plan});
    }
    const CellSumRoomSubject2& ClassCell(const CellPtr& room, const CellPtr& subject)
    {
        // Columns are subjects and rows are rooms, as RebuildSummaries lays them out; the cast
        // relies on Grid having filled this matrix with that cell type. Read the cell again after
        // RebuildSummaries, which supplies new ones.
        const CPoint pos(subjects->IndexOf(subject.get()), rooms->IndexOf(room.get()));
        return static_cast<const CellSumRoomSubject2&>(*classSum->GetCell(pos));
    }
    const CellSumTeacherSubject& TeacherCell(const CellPtr& teacher, const CellPtr& subject)
    {
        const CPoint pos(subjects->IndexOf(subject.get()), teachers->IndexOf(teacher.get()));
        return static_cast<const CellSumTeacherSubject&>(*teacherSum->GetCell(pos));
    }
    // The week cell of a (subject, class, teacher) row; null when the row does not exist.
    const CellSumSubjectRoomWeek* WeekCell(const CellPtr& subject, const CellPtr& room, const CellPtr& teacher, int w)
    {
        // Pair rows can be dropped and rebuilt after an edit, so the update comes before the
        // search, and a row number should not be kept across edits.
        weekSum->Update();
        const int row = weekSum->FindRow(subject.get(), room.get(), teacher.get());
        if (row < 0)
            return nullptr;
        // w is a position in the week list, not a week number: if the first listed week has number
        // 2, it is read with w = 0.
        return static_cast<const CellSumSubjectRoomWeek*>(weekSum->GetCell(CPoint(w, row)));
    }

    // ---- DocumentServices ----
    HeaderCellListPtr GetHeaderCellList(int kind) override
    {
        switch (kind) {
        case CellKind::Subject: return subjects;
        case CellKind::Room: return rooms;
        case CellKind::Teacher: return teachers;
        case CellKind::Hour: return hours;
        case CellKind::HourType: return hourTypes;
        // Asking for the pairs brings them up to date first, so the count, index and cell lookups
        // that go through here do so too.
        case CellKind::SubjectRoom: BuildSubjectRoomList(); return pairs;
        case CellKind::Week: return weeks;
        case CellKind::YearType: return grades;
        default: return {};
        }
    }
    CellPtr FindMasterCell(int kind, const std::string& name) override
    {
        // A pair is looked up in the list as it stands, without a rebuild; after a reset nothing
        // is found until something else asks for the list.
        HeaderCellListPtr list = kind == CellKind::SubjectRoom ? pairs : GetHeaderCellList(kind);
        return list ? list->GetCellByName(name) : nullptr;
    }
    CellPtr FindPeriodCell(std::int64_t dateTime, int period) override
    {
        for (const CellPtr& c : hours->GetCells()) {
            const auto* h = static_cast<const CellHour2*>(c.get());
            // Both parts must match, since the periods of one day share its date.
            if (h->GetDate().GetTime() == dateTime && h->GetPeriod() == period)
                return c;
        }
        return nullptr;
    }
    int GetMasterCount(int kind) override
    {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        // An unknown kind gives -1, which keeps it apart from a known list that is empty.
        return list ? static_cast<int>(list->GetCount()) : -1;
    }
    int IndexOfMasterName(int kind, const std::string& name) override
    {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        return list ? list->IndexOfName(name) : -1;
    }
    CellPtr GetMasterCell(int kind, int index) override
    {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        // The negative test must come before the cast, which would turn -1 into a huge unsigned
        // number.
        if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
            return nullptr;
        return list->GetCells()[static_cast<size_t>(index)];
    }
    // Relates rooms both ways: those that have the given room as a member, and those that are its
    // members. If X has members Y and Z, asking for Y gives X but not Z, and asking for X gives Y
    // and Z. The room itself is left out, and roomCell must not be null.
    CellVector FindReferringCells(const CellBase2* roomCell) override
    {
        CellVector out;
        for (const CellPtr& r : rooms->GetCells()) {
            if (r.get() == roomCell)
                continue;
            bool related = false;
            for (const CellPtr& m : r->GetMemberCells())
                related = related || m.get() == roomCell;
            for (const CellPtr& m : roomCell->GetMemberCells())
                related = related || m == r;
            if (related)
                out.push_back(r);
        }
        return out;
    }

    // ---- MatrixSumHost ----
    void BuildSubjectRoomList() override
    {
        if (!pairsStale)
            return;
        // The earlier pairs go in along with the current sources, which is why the reset saves
        // them before emptying the list.
        pairs->SetCells(
            MakeSubjectRoomCells(*teachers, *rooms, *subjects, actual.get(), plan.get(), previousPairs), true);
        pairsStale = false;
        ++pairRebuilds;
    }
    bool PairsNameByName(int kind, const std::string& one, const std::string& other) const override
    {
        return ListNamesByName(*pairs, kind, one, other);
    }
    bool ResetSubjectRoomList() override
    {
        // Set before the early return, so that a list that was already empty is also built anew at
        // the next request.
        pairsStale = true;
        // A second reset in a row stops here and returns false, leaving the pairs saved by the
        // first; going on would overwrite them with an empty vector.
        if (pairs->GetCount() == 0)
            return false;
        previousPairs = pairs->GetCells();
        pairs->SetCells({}, true);
        return true;
    }
    // A pair correction entered as the document takes it: into the store the summaries follow.
    void CorrectPair(const CellPtr& subject, const CellPtr& room, const CellPtr& teacher, int curr, int plan = 0)
    {
        corrections.Put(CorrectionPlace::OfPair(teacher, room, subject), CorrectionValues{curr, plan});
    }
    SubjectRoomWatch& GetSubjectRoomWatch() override { return watch; }
    int FindTermIndex(const Date& date) override
    {
        // Runs from the last term back, so the later one wins where two overlap.
        for (int i = static_cast<int>(terms.size()) - 1; i >= 0; --i) {
            // A term counts from the Monday of its first week. If one term ends on Tuesday the 2nd
            // and the next begins on Wednesday the 3rd, Monday the 1st lies in both, and the later
            // term is returned.
            const Date start = terms[static_cast<size_t>(i)].first.GetMonday();
            // Both ends are inclusive; a date outside all terms falls through to -1.
            if (!(date < start) && !(terms[static_cast<size_t>(i)].second < date))
                return i;
        }
        return -1;
    }
};

} // namespace sumtest
