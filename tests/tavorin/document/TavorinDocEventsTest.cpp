/*
 * Checks what the document does by itself when a list, a timetable or an option changes: it keeps
 * shared subjects and their hour types in step, moves lessons with a teacher's home room,
 * refreshes the other views, marks periods and rebuilds derived lists. Changes to lists are mostly
 * recorded as edits, so the document's events run as they do for a user's change, and several
 * tests then undo them to send the same events backwards. The default school has three subjects,
 * three classes, three teachers and six periods, which gives 5 x 6 = 30 weekly slots at the front
 * of the hour type list. Much of the index arithmetic below rests on those numbers.
 */
#include "TavorinDoc.h"

#include "DocEditTestSupport.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "RecordingDocShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class EventsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveDoc(&doc);
        BuildSchool(doc, SchoolShape());
    }
    void TearDown() override { SetActiveDoc(nullptr); }

    // A null cell is shown as "<empty>", so a gap in the list appears in the comparison instead of
    // crashing it.
    std::vector<std::string> Names(const HeaderCellListBase& list)
    {
        std::vector<std::string> names;
        for (const CellPtr& cell : list.GetCells())
            names.push_back(cell ? cell->GetName() : "<empty>");
        return names;
    }
    // Runs one command through the same recording path as an edit, which makes it undoable.
    // ASSERT_TRUE leaves only this helper, so after a refused command the calling test carries on
    // with the failure already noted.
    void Record(const CommandPtr& command)
    {
        auto list = std::make_shared<CommandList>();
        ASSERT_TRUE(list->Add(command));
        RecordAsEdit(doc, list);
    }
    // The first three flags are false, true, false, the reverse of the plain subject in
    // PlainSubjectAndWeeklySlotsHaveNoTwins. Subjects built this way get a twin in the hour type
    // list.
    static CellPtr Shared(const std::string& name)
    {
        return std::make_shared<CellSubject2>(name, "", false, true, false, true, false, false, false, 0);
    }

    CTavorinDoc doc;
};

TEST_F(EventsFixture, SharedSubjectAndItsHourTypeComeAndGoTogether)
{
    // F = 3 (three plain subjects), P = 6: the weekly slots fill hour types 0..29.
    Record(doc.GetSubjectList()->AddCell(3, Shared("行事")));
    Record(doc.GetSubjectList()->AddCell(4, Shared("学活")));
    Record(doc.GetSubjectList()->AddCell(5, Shared("総合")));
    ASSERT_EQ(doc.GetHourTypeList()->GetCount(), 33u);
    EXPECT_EQ(doc.GetHourTypeList()->GetCells()[32]->GetName(), "総合");
    // A shared subject's twin sits as far behind the slots as the subject sits behind the plain
    // subjects: 5 - 3 + 30 = 32. Subject 1 is plain, so it has no twin and gives -1.
    EXPECT_EQ(doc.SubjectToHourTypeIndex(5), 32);
    EXPECT_EQ(doc.SubjectToHourTypeIndex(1), -1);
    EXPECT_EQ(doc.HourTypeToSubjectIndex(32), 5);

    // The link works in both directions: deleting hour type 32 also removes subject 5.
    Record(doc.GetHourTypeList()->DelCell(32));
    EXPECT_EQ(Names(*doc.GetSubjectList()), (std::vector<std::string>{"国語", "数学", "英語", "行事", "学活"}));
    // Undo repeats the twin change through the same events.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetSubjectList()->GetCount(), 6u);
    EXPECT_EQ(doc.GetHourTypeList()->GetCount(), 33u);

    // Swapping two shared subjects swaps their twins.
    Record(doc.GetSubjectList()->SwapCell(3, 4));
    EXPECT_EQ(doc.GetHourTypeList()->GetCells()[30]->GetName(), "学活");
    EXPECT_EQ(doc.GetHourTypeList()->GetCells()[31]->GetName(), "行事");
}

// Deleting a shared subject also removes its hour type, and with it a column of the week pattern.
// Undo has to bring back the column as well as the two list entries, so the whole matrix is
// compared as text. The second round, redo then undo, shows that redo leaves enough behind for
// another undo.
TEST(SharedSubjectUndo, UndoingTheDeletionOfASharedSubjectPutsItsWeekPatternColumnBack)
{
    CTavorinDoc doc;
    SetActiveDoc(&doc);
    SchoolShape shape;
    // One period gives only five weekly slots, which puts the shared subject's hour type at index
    // 5.
    shape.periods = 1;
    shape.grades = {"1年"};
    shape.rooms = {"1-1"};
    shape.subjects = {"国語"};
    shape.teachers = {"T1"};
    BuildSchool(doc, shape);
    auto list = std::make_shared<CommandList>();
    ASSERT_TRUE(list->Add(doc.GetSubjectList()->AddCell(
        1, std::make_shared<CellSubject2>("行事", "", false, true, false, true, false, false, false, 0))));
    ASSERT_TRUE(RecordAsEdit(doc, list));
    // The five weekly slots, then the shared subject's hour type.
    ASSERT_EQ(doc.GetHourTypeList()->IndexOfName("行事"), 5);
    // The pattern is initialised before the dump, so the text taken as "before" describes a filled
    // matrix.
    ASSERT_TRUE(doc.GetTeacherSchedule(0)->InitEmpty(0));
    MatrixBase2* pattern = doc.GetTeacherScheduleMatrix(0).get();
    const std::string before = edittest::DumpMatrix(pattern);

    DocEdit edit(doc);
    ASSERT_TRUE(edit.DelHeaderCells(doc.GetSubjectList().get(), {1}));
    ASSERT_TRUE(edit.Commit());
    ASSERT_EQ(doc.GetHourTypeList()->IndexOfName("行事"), -1);
    ASSERT_TRUE(doc.Undo());
    // The matrix is fetched from the document again instead of through the earlier raw pointer, so
    // the check does not depend on the same object surviving the edit.
    EXPECT_EQ(edittest::DumpMatrix(doc.GetTeacherScheduleMatrix(0).get()), before);
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(edittest::DumpMatrix(doc.GetTeacherScheduleMatrix(0).get()), before);
    SetActiveDoc(nullptr);
}

TEST_F(EventsFixture, PlainSubjectAndWeeklySlotsHaveNoTwins)
{
    Record(doc.GetSubjectList()->AddCell(3, std::make_shared<CellSubject2>("理科", "", true, false, true, true,
                                                                         false, false, false, 0)));
    EXPECT_EQ(doc.GetHourTypeList()->GetCount(), 30u);
    // A weekly slot deleted (as a year with fewer periods does) takes no subject with it, whatever
    // the index arithmetic would say.
    for (int i = 0; i < 30; ++i)
        Record(doc.GetSubjectList()->AddCell(doc.GetSubjectList()->GetCount(), Shared("共有" + std::to_string(i))));
    // Three built subjects, 理科 and thirty shared ones make 34. With four plain subjects, a mapping
    // that forgot the slots would turn slot 5 into 4 + 5 = 9, the index of a real shared subject,
    // and delete it.
    ASSERT_EQ(doc.GetSubjectList()->GetCount(), 34u);
    Record(doc.GetHourTypeList()->DelCell(5));
    EXPECT_EQ(doc.GetSubjectList()->GetCount(), 34u);
}

// The hour type list is the source here. Entries after the 30 slots become shared subjects behind
// the three plain ones, in the same order, and a shared subject without such an entry is dropped.
TEST_F(EventsFixture, SharedSubjectsAreRebuiltFromTheHourTypes)
{
    // As a file leaves them: hour types beyond the slots, and stale shared subjects at the end.
    CellVector hourTypes = doc.GetHourTypeList()->GetCells();
    hourTypes.push_back(std::make_shared<CellHourType>("行事", "行", "国語", 0, true, false, false, false));
    hourTypes.push_back(std::make_shared<CellHourType>("学活", "", "", 0, false, true, false, false));
    doc.GetHourTypeList()->SetCells(hourTypes, true);
    CellVector subjects = doc.GetSubjectList()->GetCells();
    subjects.push_back(Shared("古い共有"));
    doc.GetSubjectList()->SetCells(subjects, false);

    EXPECT_TRUE(doc.RebuildSharedSubjects());
    EXPECT_EQ(Names(*doc.GetSubjectList()), (std::vector<std::string>{"国語", "数学", "英語", "行事", "学活"}));
    const auto& event = static_cast<const CellSubject2&>(*doc.GetSubjectList()->GetCells()[3]);
    // The hour type refers to 国語 by name only; the rebuilt subject points to the master cell of
    // that name.
    EXPECT_EQ(event.GetSameSubject(), Master(doc, CellKind::Subject, "国語"));
    EXPECT_TRUE(event.m_alwaysInSums);
    EXPECT_FALSE(event.m_alwaysInTeacherSums);
    EXPECT_TRUE(event.m_sharedWithHourTypes);
    // 4 - 3 + 30 = 31, the place of 学活 in the hour type list.
    EXPECT_EQ(doc.SubjectToHourTypeIndex(4), 31);
}

// The keys are 2, -1, 0. The class without a grade keeps index 1 while the other two are sorted
// around it, giving 0, -1, 2.
TEST_F(EventsFixture, SortKeepsUnkeyedCellsInPlace)
{
    // Classes sort by grade index: 2, none (-1), 0.
    auto room = [](const std::string& name, const std::string& grade) {
        auto cell = std::make_shared<CellRoom2>();
        cell->SetName(name);
        cell->GetYearTypeRef().SetName(grade);
        return cell;
    };
    doc.GetRoomList()->SetCells({room("3-1", "3年"), room("特別", ""), room("1-1", "1年")}, false);
    ASSERT_TRUE(DocOperations(doc).SortHeaderCellList(CellKind::Room));
    EXPECT_EQ(Names(*doc.GetRoomList()), (std::vector<std::string>{"1-1", "特別", "3-1"}));
    // A list already in order and a kind that cannot be sorted both return false. Neither may
    // leave a step in the history, because the single Undo below has to reverse the first sort.
    EXPECT_FALSE(DocOperations(doc).SortHeaderCellList(CellKind::Room));
    EXPECT_FALSE(DocOperations(doc).SortHeaderCellList(CellKind::Lesson));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Names(*doc.GetRoomList()), (std::vector<std::string>{"3-1", "特別", "1-1"}));
}

// When a teacher's home room changes, that teacher's lessons follow only if their subject is
// shared. Here 学活 moves from 1-1 to 2-1 and the plain 国語 stays. The trigger is a change of class
// name between the old and new teacher cell.
TEST_F(EventsFixture, NewHomeRoomMovesOnlyLessonsOfSharedSubjects)
{
    Record(doc.GetSubjectList()->AddCell(3, Shared("学活")));
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    ASSERT_TRUE(PutLesson(doc, actual, CPoint(0, 0), "佐藤", "1-1", "学活"));
    ASSERT_TRUE(PutLesson(doc, actual, CPoint(1, 0), "佐藤", "1-1", "国語"));
    // A lesson without a class gives an empty string, so the comparison fails cleanly instead of
    // reading through null.
    auto lessonRoom = [&](int col) {
        const auto* lesson = static_cast<const CellClass2*>(actual.GetCell(CPoint(col, 0)));
        return lesson->GetRoom() ? lesson->GetRoom()->GetName() : std::string();
    };

    // The change is made on a clone, so the cell in the list keeps its old home room until the
    // command replaces it. Editing the listed cell directly would leave no difference to detect.
    auto changed = std::static_pointer_cast<CellTeacher2>(doc.GetTeacherList()->GetCells()[0]->Clone());
    changed->SetHomeRoom(Master(doc, CellKind::Room, "2-1"));
    Record(doc.GetTeacherList()->SetCell(0, changed));
    EXPECT_EQ(lessonRoom(0), "2-1");
    EXPECT_EQ(lessonRoom(1), "1-1");

    // The same class name again, even as another object, moves nothing.
    actual.GetCell(CPoint(0, 0))->SetRefCell(1, Master(doc, CellKind::Room, "3-1"), CellKind::Room);
    auto same = std::static_pointer_cast<CellTeacher2>(doc.GetTeacherList()->GetCells()[0]->Clone());
    same->SetName("佐藤一郎");
    Record(doc.GetTeacherList()->SetCell(0, same));
    EXPECT_EQ(lessonRoom(0), "3-1");
}

// Receivers are asked in the order they were added, and false counts as no answer. The first says
// false, the second says true and ends the round, so the third is not asked and the total is 2.
TEST_F(EventsFixture, QuestionsStopAtTheFirstNonDefaultAnswer)
{
    class Answering : public CTavorinDocReceiver {
    public:
        explicit Answering(bool answer) : m_answer(answer) {}
        bool ShowCell(CTavorinDoc*, MatrixBase2*, const CPoint&) override
        {
            ++asked;
            return m_answer;
        }
        int asked = 0;

    private:
        bool m_answer;
    };
    Answering no(false), yes(true), late(true);
    doc.AddReceiver(&no);
    doc.AddReceiver(&yes);
    doc.AddReceiver(&late);
    EXPECT_TRUE(doc.EnsureCellVisible(doc.GetMatrixTeacherHour().get(), CPoint(0, 0)));
    EXPECT_EQ(no.asked + yes.asked + late.asked, 2);
    doc.SetMute(true);
    // Two receivers would answer true, so false shows that a muted document does not use their
    // answers.
    EXPECT_FALSE(doc.EnsureCellVisible(doc.GetMatrixTeacherHour().get(), CPoint(0, 0)));
    doc.SetMute(false);
}

// A full list is refused in two places: CheckListCapacity returns false and tells the user, and
// AddCell at index 255 yields no command. The names R0 to R254 fill the list exactly. The subject
// and hour type lists still have room, so a full class list does not block them.
TEST_F(EventsFixture, FullMasterListsRefuseWithAMessage)
{
    RecordingDocShell shell;
    CellVector rooms;
    for (int i = 0; i < CTavorinDoc::kMaxMasterCount; ++i) {
        auto room = std::make_shared<CellRoom2>();
        room->SetName("R" + std::to_string(i));
        rooms.push_back(room);
    }
    doc.GetRoomList()->SetCells(rooms, false);
    EXPECT_FALSE(doc.CheckListCapacity(doc.GetRoomList().get()));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"クラスは255件までしか登録できません。"});
    auto extra = std::make_shared<CellRoom2>();
    extra->SetName("R255");
    EXPECT_FALSE(doc.GetRoomList()->AddCell(255, extra));
    EXPECT_TRUE(doc.CheckListCapacity(doc.GetSubjectList().get()));
    EXPECT_TRUE(doc.CheckListCapacity(doc.GetHourTypeList().get()));
}

class RefreshSpy : public MatrixBase2EventReceiver {
public:
    bool OnRefresh(MatrixBase2*) override
    {
        ++refreshes;
        return false;
    }
    int refreshes = 0;
};

// Column 7 of the timetable belongs to entry 7 of the hour list. That entry's flag is cleared
// before the lesson is placed, so a raised flag can only come from this change. Views other than
// the edited one must refresh at least once.
TEST_F(EventsFixture, ALessonChangeRefreshesTheOtherViewsAndMarksItsPeriod)
{
    RefreshSpy plan, timetable, actual;
    doc.GetMatrixYearSchedule()->AddReceiver(&plan);
    doc.GetTeacherScheduleMatrix(0)->AddReceiver(&timetable);
    doc.GetMatrixTeacherHour()->AddReceiver(&actual);
    const CellPtr hour = doc.GetHourList()->GetCells()[7];
    hour->SetListFlag(false);
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(7, 2), "高橋", "2-1", "英語"));
    EXPECT_GT(plan.refreshes, 0);
    EXPECT_GT(timetable.refreshes, 0);
    EXPECT_TRUE(hour->GetListFlag());

    // A changed option repaints the lesson views once each.
    plan.refreshes = timetable.refreshes = actual.refreshes = 0;
    // Switching the option and switching it back are two changes, hence exactly two refreshes per
    // view. The second call also restores the shared settings object for later tests.
    const bool old = SettingInfo::Instance().GetBool(SettingInfo::BOOL_DISP_EMPHASIS_CLASS);
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_EMPHASIS_CLASS, !old);
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_DISP_EMPHASIS_CLASS, old);
    EXPECT_EQ(plan.refreshes, 2);
    EXPECT_EQ(timetable.refreshes, 2);
    EXPECT_EQ(actual.refreshes, 2);
}

// Putting a lesson into a work area repaints the timetables but does not alter what the period
// holds, so its flag stays down.
TEST_F(EventsFixture, AHoldingPlaceChangeRefreshesTheOtherViewsButLeavesThePeriodMarks)
{
    RefreshSpy timetable;
    doc.GetTeacherScheduleMatrix(0)->AddReceiver(&timetable);
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(7, 2), "高橋", "2-1", "英語"));
    const CellPtr hour = doc.GetHourList()->GetCells()[7];
    // Placing the lesson raised the flag and refreshed the view, so both are reset before the step
    // under test.
    hour->SetListFlag(false);
    timetable.refreshes = 0;
    ASSERT_TRUE(doc.GetWorkArea(0)->Insert(-1, doc.GetMatrixTeacherHour()->GetCellPtr(CPoint(7, 2))));
    EXPECT_GT(timetable.refreshes, 0);
    EXPECT_FALSE(hour->GetListFlag());
}

class ChangeSpy : public MatrixBase2EventReceiver {
public:
    void OnChanged(MatrixBase2*) override { ++changes; }
    int changes = 0;
};

TEST_F(EventsFixture, ASummaryFollowingAnEditRefreshesTheViewsButLeavesThePeriodMarks)
{
    // The periods' class lists read the timetables and the year plan; a summary's recount changes
    // neither, so every mark it used to raise would only make a view work its lists out again.
    MatrixBase2* summaries[] = {doc.GetSummary<MatrixSumRoomSubject2>().get(),
                                doc.GetSummary<MatrixSumTeacherSubject>().get(),
                                doc.GetSummary<MatrixSumSubjectRoomWeek>().get()};
    // The summaries are brought up to date first, so the Update after the lesson has exactly that
    // lesson to take in.
    for (MatrixBase2* sum : summaries)
        sum->Update();
    ChangeSpy told[3];
    for (int i = 0; i < 3; ++i)
        summaries[i]->AddReceiver(&told[i]);
    RefreshSpy timetable;
    doc.GetTeacherScheduleMatrix(0)->AddReceiver(&timetable);
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(7, 2), "高橋", "2-1", "英語"));
    const CellPtr lessonPeriod = doc.GetHourList()->GetCells()[7];
    EXPECT_TRUE(lessonPeriod->GetListFlag()) << "the lesson's own period";
    const CellVector periods = doc.GetHourList()->GetCells();
    const CellVector hourTypes = doc.GetHourTypeList()->GetCells();
    // The lesson has just marked its own period. All marks on periods and hour types are cleared,
    // so one found at the end must come from the recount.
    for (const CellVector* cells : {&periods, &hourTypes})
        for (const CellPtr& cell : *cells)
            cell->SetListFlag(false);
    timetable.refreshes = 0;
    for (ChangeSpy& spy : told)
        spy.changes = 0;
    for (MatrixBase2* sum : summaries)
        sum->Update();
    // This guards the flag checks below: if a summary had not changed at all, finding no marks
    // would prove nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(told[i].changes, 0) << "summary " << i << " followed the lesson";
    EXPECT_GT(timetable.refreshes, 0);
    for (const CellVector* cells : {&periods, &hourTypes})
        for (const CellPtr& cell : *cells)
            EXPECT_FALSE(cell->GetListFlag()) << cell->GetName();
    for (int i = 0; i < 3; ++i)
        summaries[i]->RemoveReceiver(&told[i]);
    doc.GetTeacherScheduleMatrix(0)->RemoveReceiver(&timetable);
}

// ---------------------------------------------------------------------------------------------------
// Derived lists

TEST_F(EventsFixture, StandardHoursFollowThePeriodsAndTheWeeklySlots)
{
    // Rows are the five weekdays and columns the six periods, and each cell refers to the weekly
    // slot at row x 6 + column. CPoint takes the column first, so (5, 4) is Friday's sixth period,
    // slot 4 x 6 + 5 = 29, the last one.
    MatrixYearHour& m = *doc.GetMatrixYearHour();
    EXPECT_EQ(m.GetRowCount(), 5u);
    EXPECT_EQ(m.GetColCount(), 6u);
    const auto* monday1 = dynamic_cast<const CellHourTypeRef*>(m.GetCell(CPoint(0, 0)));
    ASSERT_TRUE(monday1 && monday1->GetHourType());
    EXPECT_EQ(monday1->GetHourType()->GetName(), "月１");
    const auto* friday6 = dynamic_cast<const CellHourTypeRef*>(m.GetCell(CPoint(5, 4)));
    ASSERT_TRUE(friday6 && friday6->GetHourType());
    EXPECT_EQ(friday6->GetHourType()->GetName(), "金６");
}

// The number of period cells follows the plan's ten periods, not the nine slots that exist. The
// tenth cell has an empty name, and its column is still created so that cells and columns match.
// Positions without a slot hold a reference cell whose hour type is null.
TEST(TavorinDocDerived, TenPeriodsGiveTenPeriodCellsTheTenthUnnamed)
{
    CTavorinDoc doc;
    SetActiveDoc(&doc);
    doc.GetYearSchedule()->SetHourNum(10);
    CellVector slots;
    // DayHourText takes 1 for the day that is row 0 of the matrix, and its periods count from 0.
    for (int p = 0; p < 9; ++p)
        slots.push_back(std::make_shared<CellHourType>(DayHourText(1, p)));
    doc.GetHourTypeList()->SetCells(slots, true);
    doc.RebuildStandardHours();
    ASSERT_EQ(doc.GetSimpleHourList()->GetCount(), 10u);
    EXPECT_EQ(doc.GetSimpleHourList()->GetCells()[8]->GetName(), "９");
    EXPECT_EQ(doc.GetSimpleHourList()->GetCells()[9]->GetName(), "");
    MatrixYearHour& m = *doc.GetMatrixYearHour();
    EXPECT_EQ(m.GetColCount(), 10u);
    EXPECT_TRUE(static_cast<const CellHourTypeRef*>(m.GetCell(CPoint(8, 0)))->GetHourType());
    EXPECT_FALSE(static_cast<const CellHourTypeRef*>(m.GetCell(CPoint(9, 0)))->GetHourType());
    EXPECT_FALSE(static_cast<const CellHourTypeRef*>(m.GetCell(CPoint(0, 1)))->GetHourType());
    SetActiveDoc(nullptr);
}

// 2024-04-01 to 2025-04-06 is 371 days, exactly 53 weeks. Names carry no leading zeros, and week
// numbers start at 1 while list indexes start at 0. The weekly sums take one column per week, so a
// change in the calendar's length changes their width too.
TEST_F(EventsFixture, WeekListHoldsTheMondaysAndSizesTheWeeklySums)
{
    HeaderCellListPtr weeks = doc.GetHeaderCellList(CellKind::Week);
    ASSERT_EQ(weeks->GetCount(), 53u);
    const auto& first = static_cast<const CellWeek&>(*weeks->GetCells()[0]);
    EXPECT_EQ(first.GetName(), "4/1");
    EXPECT_EQ(first.GetWeekNumber(), 1);
    EXPECT_EQ(static_cast<const CellWeek&>(*weeks->GetCells()[1]).GetDate(), Date(2024, 4, 8));
    EXPECT_EQ(doc.GetSumSubjectRoomWeekMatrix()->GetColCount(), 53u);
    EXPECT_EQ(doc.GetSumRoomSubjectMatrix()->GetRowCount(), 3u);
    EXPECT_EQ(doc.GetSumRoomSubjectMatrix()->GetColCount(), 3u);
    EXPECT_EQ(doc.GetSumTeacherSubjectMatrix()->GetRowCount(), 3u);
}

// A subject that no teacher takes still gets one pair for each of the three classes, with a null
// teacher, so code reading the pairs must allow for that. Rebuilding the list also clears its
// stale mark and sizes the weekly sums to one row per pair.
TEST_F(EventsFixture, EverySubjectHasATeacherlessPairPerClass)
{
    auto orphan = std::make_shared<CellSubject2>("書写", "", false, false, false, true, false, false, false, 0);
    Record(doc.GetSubjectList()->AddCell(3, orphan));
    doc.ResetSubjectRoomList();
    const CellVector& pairs = doc.GetHeaderCellList(CellKind::SubjectRoom)->GetCells();
    int orphanPairs = 0;
    for (const CellPtr& cell : pairs) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*cell);
        if (pair.GetSubject() && pair.GetSubject()->GetName() == "書写") {
            ++orphanPairs;
            EXPECT_EQ(pair.GetTeacher(), nullptr);
        }
    }
    EXPECT_EQ(orphanPairs, 3);
    EXPECT_FALSE(doc.IsSubjectRoomListStale());
    EXPECT_EQ(doc.GetSumSubjectRoomWeekMatrix()->GetRowCount(), pairs.size());
}

// No school is built, so the plan has no days and there is no Monday to start a week from. The
// rebuild must end with zero weeks and zero columns.
TEST(TavorinDocDerived, PlanWithoutAMondayLeavesTheWeeksEmpty)
{
    CTavorinDoc doc;
    SetActiveDoc(&doc);
    doc.RebuildDerivedHeaders();
    EXPECT_EQ(doc.GetWeekList()->GetCount(), 0u);
    EXPECT_EQ(doc.GetSumSubjectRoomWeekMatrix()->GetColCount(), 0u);
    SetActiveDoc(nullptr);
}

} // namespace
