// A correction entered on a subject-class-teacher row of the weekly summary is what the user set: the
// same after undo, redo, list edits and a reopen, whatever is read first and whenever.

#include "CellSum.h"
#include "DocFileIOTestFixture.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Grade 1年 with classes 1-1 and 1-2, subjects A and B, teachers T1 (A in charge) and T2 (nothing in
// charge); T1 teaches 1-2 A on day 1 of both dated timetables. The summaries are handed out as the
// panes ask for them.
class PairCorrectionFixture : public DocFileIOFixture {
protected:
    void SetUp() override
    {
        DocFileIOFixture::SetUp();
        doc.ResetContents();
        SchoolShape shape = TwoClassShape();
        shape.teacherSubjects = {{"A"}, {}};
        BuildSchool(doc, shape);
        for (MatrixBase2* m : {doc.GetMatrixTeacherHour().get(), doc.GetMatrixTeacherHourPlan().get()})
            ASSERT_TRUE(PutLesson(doc, *m, Place(1, "T1"), "T1", "1-2", "A"));
        doc.GetCommandManager().Clear();
        HandOutSummaries();
    }

public:
    void HandOutSummaries()
    {
        doc.GetSummary<MatrixSumRoomSubject2>()->SetWholeYear(true);
        doc.GetSummary<MatrixSumSubjectRoomWeek>();
        doc.GetSummary<MatrixSumTeacherSubject>()->SetWholeYear(true);
    }

    CellPtr Item(int kind, const std::string& name) { return Master(doc, kind, name); }
    CTavorinDoc& Doc() { return doc; }
    CPoint Place(int day, const std::string& teacher)
    {
        return CPoint(PeriodColumn(doc, day, 1), doc.GetTeacherList()->IndexOfName(teacher));
    }
    // A lesson set as the timetable grid of the view sets it.
    bool SetLesson(int view, const CPoint& at, const std::string& teacher, const std::string& room,
                   const std::string& subject)
    {
        doc.SetViewMatrixType(view, true);
        CellPtr lesson = std::make_shared<CellClass2>(Item(CellKind::Teacher, teacher),
                                                      room.empty() ? CellPtr() : Item(CellKind::Room, room),
                                                      subject.empty() ? CellPtr() : Item(CellKind::Subject, subject));
        return DocOperations(doc).SetCells({at}, {lesson}, doc.GetCurrentMatrix().get());
    }
    // Entered on the weekly summary's row as its correction dialog enters it.
    bool CorrectPair(const std::string& subject, const std::string& room, const std::string& teacher, int curr, int plan)
    {
        return CorrectPairOnWeeklySummary(doc, subject, room, teacher, curr, plan);
    }
    // The correction of the pair the list shows for these names, "none" when it shows no such pair.
    std::string ShownPair(CTavorinDoc& d, const std::string& subject, const std::string& room, const std::string& teacher)
    {
        const HeaderCellListPtr pairs = d.GetHeaderCellList(CellKind::SubjectRoom);
        const CellPtr pair = FindSubjectRoom(pairs->GetCells(), Master(d, CellKind::Teacher, teacher).get(),
                                             Master(d, CellKind::Room, room).get(), Master(d, CellKind::Subject, subject).get());
        if (!pair)
            return "none";
        const CorrectionValues shown = Shown(d, *pair);
        return FormatStr("%d/%d", shown.curr, shown.plan);
    }
    // What a listed pair shows.
    static CorrectionValues Shown(CTavorinDoc& d, const CellBase2& pair)
    {
        return d.GetCorrections().OfPair(pair.PeekRefCell(0), pair.PeekRefCell(1), pair.PeekRefCell(2));
    }
    std::string ShownPair(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        return ShownPair(doc, subject, room, teacher);
    }
    // Every pair that shows a correction, "subject class teacher curr/plan".
    std::vector<std::string> Corrected()
    {
        std::vector<std::string> out;
        for (const CellPtr& cell : doc.GetHeaderCellList(CellKind::SubjectRoom)->GetCells()) {
            const auto& p = static_cast<const CellSubjectRoom&>(*cell);
            const CorrectionValues shown = Shown(doc, p);
            if (shown.curr || shown.plan)
                out.push_back(FormatStr("%s %s %s %d/%d", NameOf(p.GetSubject()).c_str(), NameOf(p.GetRoom()).c_str(),
                                        NameOf(p.GetTeacher()).c_str(), shown.curr, shown.plan));
        }
        return out;
    }
    static std::string NameOf(const CellBase2* cell) { return cell ? cell->GetName() : std::string("-"); }
    // The teacher summary's counts and corrections of a place, as its pane shows them.
    std::string TeacherPlace(const std::string& teacher, const std::string& subject)
    {
        MatrixSumTeacherSubject& sum = *doc.GetSummary<MatrixSumTeacherSubject>();
        const CPoint at(doc.GetSubjectList()->IndexOfName(subject), doc.GetTeacherList()->IndexOfName(teacher));
        const auto* cell = dynamic_cast<const CellSumTeacherSubject*>(sum.GetCell(at));
        if (!cell)
            return "no place";
        return FormatStr("%d/%d %+d/%+d", cell->m_currNum, cell->m_planNum, cell->m_currOffset, cell->m_planOffset);
    }
    // The pair's correction as a save of the document writes it, read back into another document.
    std::string SavedPair(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        const docfile::Bytes bytes = docfile::SaveDocument(doc);
        CTavorinDoc read;
        SetActiveDoc(&read);
        docfile::LoadDocument(read, bytes);
        const std::string shown = ShownPair(read, subject, room, teacher);
        read.ClearAll();
        SetActiveDoc(&doc);
        return shown;
    }
    bool RenameItem(int kind, const std::string& from, const std::string& to)
    {
        return RenameListItem(doc, kind, from, to);
    }
    bool DeleteItem(int kind, const std::string& name) { return DeleteListItem(doc, kind, name); }
};

// Where another teacher's lesson that makes a new pair is set, as each view sets it.
struct NewPairCase {
    const char* where;
    int view;
    bool weekPattern;
};

void PrintTo(const NewPairCase& c, std::ostream* out)
{
    *out << c.where;
}

class NewPairAfterACorrection : public PairCorrectionFixture, public ::testing::WithParamInterface<NewPairCase> {};

TEST_P(NewPairAfterACorrection, UndoAndRedoWithNothingReadBetweenGiveTheCorrectionBack)
{
    ASSERT_TRUE(CorrectPair("A", "1-2", "T1", 1, 2));
    const std::string corrected = TeacherPlace("T1", "A");
    ASSERT_EQ(corrected, "1/1 +1/+2");
    // T2 has no pair for 1-1 A: the lesson makes one.
    const CPoint at = GetParam().weekPattern ? CPoint(0, doc.GetTeacherList()->IndexOfName("T2")) : Place(2, "T2");
    ASSERT_TRUE(SetLesson(GetParam().view, at, "T2", "1-1", "A"));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());

    // The summary read first, then the pairs, then the file.
    EXPECT_EQ(TeacherPlace("T1", "A"), corrected);
    EXPECT_EQ(ShownPair("A", "1-2", "T1"), "1/2");
    EXPECT_EQ(ShownPair("A", "1-1", "T2"), "0/0");
    EXPECT_EQ(SavedPair("A", "1-2", "T1"), "1/2");

    // And undone, with nothing read between, it is gone from every reader.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(TeacherPlace("T1", "A"), "1/1 +0/+0");
    EXPECT_EQ(Corrected(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Views, NewPairAfterACorrection,
                         ::testing::Values(NewPairCase{"dated timetable", 0, false}, NewPairCase{"week pattern", 1, true}),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.where; *c; ++c)
                                 if (*c != ' ')
                                     name += *c;
                             return name;
                         });

// Edits after the correction and their undo and redo, with nothing read between: the pair of the same
// items shows the correction whenever it is listed, and no other pair takes it.
struct ItemEditCase {
    const char* name;
    // The edit; its undo and redo follow it.
    std::function<bool(PairCorrectionFixture&)> edit;
    // The names of the pair corrected on T1 after the edit: subject, class, teacher.
    const char* names[3];
    // Every pair that shows a correction after the edit.
    std::vector<std::string> edited;
};

void PrintTo(const ItemEditCase& c, std::ostream* out)
{
    *out << c.name;
}

class PairCorrectionThroughEdits : public PairCorrectionFixture, public ::testing::WithParamInterface<ItemEditCase> {};

TEST_P(PairCorrectionThroughEdits, FollowsThePairsItems)
{
    const ItemEditCase& c = GetParam();
    // T2's pair of 1-1 A comes from its lesson alone.
    ASSERT_TRUE(SetLesson(0, Place(3, "T2"), "T2", "1-1", "A"));
    ASSERT_TRUE(CorrectPair("A", "1-1", "T2", -1, 3));
    ASSERT_TRUE(CorrectPair("A", "1-2", "T1", 2, 1));
    const std::vector<std::string> before = Corrected();
    ASSERT_EQ(before, (std::vector<std::string>{"A 1-1 T2 -1/3", "A 1-2 T1 2/1"}));

    ASSERT_TRUE(c.edit(*this));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Corrected(), c.edited);
    EXPECT_EQ(ShownPair(c.names[0], c.names[1], c.names[2]), "2/1");
    EXPECT_EQ(SavedPair(c.names[0], c.names[1], c.names[2]), "2/1");

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Corrected(), before);
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(Corrected(), c.edited);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Corrected(), before);
}

const ItemEditCase kItemEdits[] = {
    {"ClassRenamed", [](PairCorrectionFixture& f) { return f.RenameItem(CellKind::Room, "1-2", "1-9"); },
     {"A", "1-9", "T1"}, {"A 1-1 T2 -1/3", "A 1-9 T1 2/1"}},
    {"TeacherRenamed", [](PairCorrectionFixture& f) { return f.RenameItem(CellKind::Teacher, "T1", "T9"); },
     {"A", "1-2", "T9"}, {"A 1-1 T2 -1/3", "A 1-2 T9 2/1"}},
    {"SubjectRenamed", [](PairCorrectionFixture& f) { return f.RenameItem(CellKind::Subject, "A", "Z"); },
     {"Z", "1-2", "T1"}, {"Z 1-1 T2 -1/3", "Z 1-2 T1 2/1"}},
    // T2's lesson names no class now: its class-less pair must not take the correction of 1-1.
    {"OtherClassDeleted", [](PairCorrectionFixture& f) { return f.DeleteItem(CellKind::Room, "1-1"); },
     {"A", "1-2", "T1"}, {"A 1-2 T1 2/1"}},
    // T2's only lesson taken away: its pair goes, and comes back with its correction.
    {"LessonOfAPairTakenAway", [](PairCorrectionFixture& f) { return f.SetLesson(0, f.Place(3, "T2"), "T2", "", ""); },
     {"A", "1-2", "T1"}, {"A 1-2 T1 2/1"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, PairCorrectionThroughEdits, ::testing::ValuesIn(kItemEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// A pair gone for a while comes back with its correction, also by a lesson set anew; and while the
// class or teacher of a pair is deleted no other pair shows its correction.
TEST_F(PairCorrectionFixture, APairGoneForAWhileComesBackWithItsCorrection)
{
    ASSERT_TRUE(SetLesson(0, Place(3, "T2"), "T2", "1-1", "A"));
    ASSERT_TRUE(CorrectPair("A", "1-1", "T2", -1, 3));
    ASSERT_TRUE(SetLesson(0, Place(3, "T2"), "T2", "", ""));
    EXPECT_EQ(ShownPair("A", "1-1", "T2"), "none");
    EXPECT_EQ(SavedPair("A", "1-1", "T2"), "none");
    ASSERT_TRUE(SetLesson(0, Place(5, "T2"), "T2", "1-1", "A"));
    EXPECT_EQ(ShownPair("A", "1-1", "T2"), "-1/3");

    ASSERT_TRUE(CorrectPair("A", "1-2", "T1", 2, 1));
    ASSERT_TRUE(DeleteItem(CellKind::Room, "1-2"));
    ASSERT_TRUE(DeleteItem(CellKind::Teacher, "T2"));
    EXPECT_EQ(Corrected(), std::vector<std::string>());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Corrected(), (std::vector<std::string>{"A 1-1 T2 -1/3", "A 1-2 T1 2/1"}));
}

// A pair that no lesson and no teacher's subjects list any more keeps its correction in the file as it
// does in memory: set again after a save and an open, the lesson shows it; saved again, the file is
// the same. T2's pair of 1-1 A comes from its lesson alone.
class PairOffTheList : public PairCorrectionFixture,
                       public ::testing::WithParamInterface<std::pair<const char*, bool (*)(PairCorrectionFixture&)>> {};

TEST_P(PairOffTheList, KeepsItsCorrectionThroughASaveAndAnOpen)
{
    ASSERT_TRUE(SetLesson(0, Place(3, "T2"), "T2", "1-1", "A"));
    ASSERT_TRUE(CorrectPair("A", "1-1", "T2", -1, 3));
    ASSERT_TRUE(GetParam().second(*this));
    ASSERT_EQ(ShownPair("A", "1-1", "T2"), "none");
    const std::string path = dir / "school.tavo";
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(path));
    const std::string saved = ReadBytes(path);
    shell.messages.clear();
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_TRUE(shell.messages.empty()) << shell.messages.front();
    HandOutSummaries();
    EXPECT_TRUE(docfile::SaveDocument(doc) == docfile::Bytes(saved.begin(), saved.end()));

    ASSERT_TRUE(SetLesson(0, Place(5, "T2"), "T2", "1-1", "A"));
    EXPECT_EQ(ShownPair("A", "1-1", "T2"), "-1/3");
    EXPECT_EQ(TeacherPlace("T2", "A"), "1/0 -1/+3");
}

INSTANTIATE_TEST_SUITE_P(
    Gone, PairOffTheList,
    ::testing::Values(
        std::pair<const char*, bool (*)(PairCorrectionFixture&)>{
            "ByItsLessonTakenAway",
            [](PairCorrectionFixture& f) { return f.SetLesson(0, f.Place(3, "T2"), "T2", "", ""); }},
        // The week pattern is empty: the rebuilt daily schedules hold no lesson.
        std::pair<const char*, bool (*)(PairCorrectionFixture&)>{
            "ByTheDailySchedulesRebuilt", [](PairCorrectionFixture& f) { return f.Doc().RebuildTeacherSchedules(); }}),
    [](const auto& info) { return std::string(info.param.first); });

// A file names each correction's pair by its subject, class and teacher: it goes back to that pair,
// though several pairs run their names together alike (two subjects of one short name, classes and
// teachers whose names join into one text).
TEST_F(PairCorrectionFixture, EachCorrectionReopensOnThePairOfItsOwnNames)
{
    doc.ResetContents();
    SchoolShape shape = TwoClassShape();
    shape.rooms = {"1-1", "1-11"};
    shape.subjects = {"国語総合", "国語表現"};
    shape.teachers = {"1A", "A"};
    BuildSchool(doc, shape);
    for (const CellPtr& subject : doc.GetSubjectList()->GetCells())
        static_cast<CellSubject2&>(*subject).SetShortName("国");
    doc.ResetSubjectRoomList();
    HandOutSummaries();
    struct Entered {
        const char* subject;
        const char* room;
        const char* teacher;
        int curr;
        int plan;
    };
    // All four pairs are named 国1-11A.
    const Entered entered[] = {{"国語総合", "1-1", "1A", 1, 2}, {"国語表現", "1-1", "1A", 3, 4},
                                 {"国語総合", "1-11", "A", 5, 6}, {"国語表現", "1-11", "A", 7, 8}};
    for (const Entered& c : entered)
        ASSERT_TRUE(CorrectPair(c.subject, c.room, c.teacher, c.curr, c.plan));

    const std::string path = dir / "school.tavo";
    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    ASSERT_TRUE(shell.messages.empty()) << shell.messages.front();
    for (const Entered& c : entered)
        EXPECT_EQ(ShownPair(c.subject, c.room, c.teacher), FormatStr("%d/%d", c.curr, c.plan))
            << c.subject << " " << c.room << " " << c.teacher;
    EXPECT_EQ(Corrected().size(), 4u);
}

// Another school's file opened over this one shows its own corrections only, though its items have the
// same names.
TEST_F(PairCorrectionFixture, AnotherFileOpenedShowsNoneOfTheCorrectionsBefore)
{
    const std::string other = dir / "other.tavo";
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(other));
    ASSERT_TRUE(CorrectPair("A", "1-2", "T1", 2, 1));
    ASSERT_TRUE(doc.DoSave(dir / "corrected.tavo"));

    ASSERT_TRUE(doc.OpenDocumentFile(other));
    EXPECT_EQ(Corrected(), std::vector<std::string>());
    EXPECT_EQ(TeacherPlace("T1", "A"), "1/1 +0/+0");
    ASSERT_TRUE(doc.OpenDocumentFile(dir / "corrected.tavo"));
    EXPECT_EQ(Corrected(), std::vector<std::string>{"A 1-2 T1 2/1"});
}

// A correction redone while the pairs wait to be rebuilt reaches only the store; the rebuilt list hands
// out the very pairs again, and the weekly summary counts with what they show now, also when another
// reader had the pairs made first.
TEST_F(PairCorrectionFixture, ACorrectionRedoneWhileThePairsWaitToBeRebuiltReachesTheWeeklyRow)
{
    // T2 teaches nothing: the lesson names a new pair and lets the pairs go.
    ASSERT_TRUE(SetLesson(2, Place(3, "T2"), "T2", "1-1", "A"));
    ASSERT_TRUE(CorrectPair("A", "1-2", "T1", 3, 2));
    MatrixSumSubjectRoomWeek& week = *doc.GetSummary<MatrixSumSubjectRoomWeek>();
    const auto weekly = [&] {
        week.Update();
        const int row = week.FindRow(Item(CellKind::Subject, "A").get(), Item(CellKind::Room, "1-2").get(),
                                     Item(CellKind::Teacher, "T1").get());
        CellSumSubjectRoomWeek::Counts counts;
        if (row < 0 || !week.GetCounts(row, 0, counts))
            return std::string("no row");
        return FormatStr("%d/%d", counts.offset[0], counts.offset[1]);
    };
    ASSERT_EQ(weekly(), "3/2");
    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(weekly(), "0/0");
    // Nothing is read between the steps.
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.IsSubjectRoomListStale());
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Redo());
    // Another reader (the teacher pane, a report) has the pairs made before the weekly summary counts.
    doc.BuildSubjectRoomList();
    EXPECT_EQ(weekly(), "3/2");
    EXPECT_EQ(ShownPair(doc, "A", "1-2", "T1"), "3/2");
}

// The teacher summary takes a teacher's corrections from the classes the weekly summary counts for
// them: after an open it shows them whichever summary is read first.
struct FirstReader {
    const char* name;
    std::function<void(CTavorinDoc&)> read;
};

void PrintTo(const FirstReader& c, std::ostream* out)
{
    *out << c.name;
}

class FirstReadAfterAnOpen : public PairCorrectionFixture, public ::testing::WithParamInterface<FirstReader> {
protected:
    void SetUp() override
    {
        PairCorrectionFixture::SetUp();
        ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, std::make_shared<CellHourType>("行事")));
        const CellPtr shared = Item(CellKind::Subject, "行事");
        ASSERT_TRUE(shared);
        CellPtr teacher = Item(CellKind::Teacher, "T1")->Clone();
        static_cast<CellTeacher2&>(*teacher).AddSubject(shared);
        ASSERT_TRUE(DocOperations(doc).SetHeaderCells({doc.GetTeacherList()->IndexOfName("T1")}, {teacher}));
        for (int day : {2, 3}) {
            ASSERT_TRUE(SetLesson(0, Place(day, "T1"), "T1", "1-1", "A"));
            ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHourPlan(), Place(day, "T1"), "T1", "1-1", "A"));
        }
        ASSERT_TRUE(SetLesson(0, Place(4, "T1"), "T1", "1-1", "行事"));
        // A class correction, a weekly one on the same class and one on the shared subject.
        ASSERT_TRUE(CorrectClassOnSummary(doc, "1-1", "A", 2, 2));
        ASSERT_TRUE(CorrectPair("A", "1-1", "T1", -1, -1));
        ASSERT_TRUE(CorrectPair("行事", "1-1", "T1", 3, 3));
    }
    std::string TeacherPlaces() { return TeacherPlace("T1", "A") + " " + TeacherPlace("T1", "行事"); }
};

TEST_P(FirstReadAfterAnOpen, TheTeacherSummaryShowsTheWeeklyCorrections)
{
    const std::string before = TeacherPlaces();
    ASSERT_EQ(before, "3/3 +1/+1 1/0 +3/+3");
    const std::string path = dir / "school.tavo";
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    ASSERT_TRUE(shell.messages.empty()) << shell.messages.front();
    GetParam().read(doc);
    EXPECT_EQ(TeacherPlaces(), before);

    // A document that has handed out no summary yet, as a program started with the file.
    CTavorinDoc fresh;
    SetActiveDoc(&fresh);
    docfile::LoadDocument(fresh, docfile::SaveDocument(doc));
    GetParam().read(fresh);
    MatrixSumTeacherSubject& sum = *fresh.GetSummary<MatrixSumTeacherSubject>();
    sum.SetWholeYear(true);
    std::string places;
    for (const char* subject : {"A", "行事"}) {
        const auto& cell = static_cast<const CellSumTeacherSubject&>(*sum.GetCell(
            CPoint(fresh.GetSubjectList()->IndexOfName(subject), fresh.GetTeacherList()->IndexOfName("T1"))));
        places += FormatStr("%s%d/%d %+d/%+d", places.empty() ? "" : " ", cell.m_currNum, cell.m_planNum,
                            cell.m_currOffset, cell.m_planOffset);
    }
    EXPECT_EQ(places, before);
    fresh.ClearAll();
    SetActiveDoc(&doc);
}

const FirstReader kFirstReaders[] = {
    {"TeacherSummary", [](CTavorinDoc& d) { d.GetSummary<MatrixSumTeacherSubject>()->Update(); }},
    {"ClassSummary", [](CTavorinDoc& d) { d.GetSummary<MatrixSumRoomSubject2>()->Update(); }},
    {"HourTypeSummary", [](CTavorinDoc& d) { d.GetSummary<MatrixYearScheduleSum>()->Update(); }},
    {"WeeklySummary", [](CTavorinDoc& d) { d.GetSummary<MatrixSumSubjectRoomWeek>()->Update(); }},
};

INSTANTIATE_TEST_SUITE_P(Readers, FirstReadAfterAnOpen, ::testing::ValuesIn(kFirstReaders),
                         [](const auto& info) { return std::string(info.param.name); });

// Shown alone, the teacher summary takes the weekly corrections without the costly weekly summary, which
// stays unbound until its own pane asks for it: after an open, after a switch of the week pattern and
// after a correction entered while the pairs wait to be rebuilt.
TEST_F(PairCorrectionFixture, TheTeacherSummaryAloneShowsTheWeeklyCorrectionsWithoutTheWeeklySummary)
{
    ASSERT_TRUE(CorrectPair("A", "1-2", "T1", 3, 2));
    ASSERT_EQ(TeacherPlace("T1", "A"), "1/1 +3/+2");

    // A document that has handed out no summary yet, as a program started with the file.
    CTavorinDoc fresh;
    SetActiveDoc(&fresh);
    docfile::LoadDocument(fresh, docfile::SaveDocument(doc));
    fresh.SetWeekPatternCount(2);
    MatrixSumTeacherSubject& sum = *fresh.GetSummary<MatrixSumTeacherSubject>();
    sum.SetWholeYear(true);
    const MatrixSumSubjectRoomWeek& weekly = *fresh.GetSumSubjectRoomWeekMatrix();
    const auto shown = [&](const char* teacher) {
        const auto& cell = static_cast<const CellSumTeacherSubject&>(*sum.GetCell(
            CPoint(fresh.GetSubjectList()->IndexOfName("A"), fresh.GetTeacherList()->IndexOfName(teacher))));
        return FormatStr("%d/%d %+d/%+d", cell.m_currNum, cell.m_planNum, cell.m_currOffset, cell.m_planOffset);
    };
    EXPECT_EQ(shown("T1"), "1/1 +3/+2");
    EXPECT_FALSE(weekly.GetActualSource());
    ASSERT_TRUE(fresh.SetTeacherScheduleIndex(1));
    EXPECT_EQ(shown("T1"), "1/1 +3/+2");
    EXPECT_FALSE(weekly.GetActualSource());

    // T2 takes a lesson of 1-2 A: the pairs are let go; the correction of T1's pair is taken away then.
    const CellPtr lesson = std::make_shared<CellClass2>(Master(fresh, CellKind::Teacher, "T2"),
                                                        Master(fresh, CellKind::Room, "1-2"),
                                                        Master(fresh, CellKind::Subject, "A"));
    const CPoint place(PeriodColumn(fresh, 3, 1), fresh.GetTeacherList()->IndexOfName("T2"));
    fresh.SetViewMatrixType(2, true);
    ASSERT_TRUE(DocOperations(fresh).SetCells({place}, {lesson}, fresh.GetCurrentMatrix().get()));
    ASSERT_TRUE(fresh.IsSubjectRoomListStale());
    fresh.PutCorrection(CorrectionPlace::OfPair(Master(fresh, CellKind::Teacher, "T1"), Master(fresh, CellKind::Room, "1-2"),
                                                Master(fresh, CellKind::Subject, "A")),
                        std::nullopt);
    EXPECT_EQ(shown("T1"), "1/1 +0/+0");
    EXPECT_FALSE(weekly.GetActualSource());
    fresh.ClearAll();
    SetActiveDoc(&doc);
}

} // namespace
