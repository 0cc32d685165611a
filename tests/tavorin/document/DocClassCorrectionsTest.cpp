// A correction entered on the class-by-subject summary is what the user set: the same after the daily
// schedules are rebuilt from the plan, after undo, redo, list edits and their undo, and after a reopen.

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

// Grade 1年 with classes 1-1 and 1-2, subjects A and B and the twin subject of the hour type 行事,
// teachers T1 and T2. Week pattern A: T1 teaches 1-1 A on two periods and 1-1 行事 on one, T2 1-2 B on
// one; the daily schedules hold the year made from it. Corrections: 1-1 A +2/+1, 1-2 B +3/0, 1-1 行事
// -1/+4 on the classes, A 1-1 T1 -1/0 on the pair.
class ClassCorrectionFixture : public DocFileIOFixture {
protected:
    void SetUp() override
    {
        DocFileIOFixture::SetUp();
        doc.ResetContents();
        BuildSchool(doc, TwoClassShape());
        ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, std::make_shared<CellHourType>("行事")));
        ASSERT_TRUE(Item(CellKind::Subject, "行事"));
        doc.SetViewMatrixType(1, true);
        ASSERT_TRUE(SetWeekLesson("月１", "T1", "1-1", "A"));
        ASSERT_TRUE(SetWeekLesson("火２", "T1", "1-1", "A"));
        ASSERT_TRUE(SetWeekLesson("水３", "T1", "1-1", "行事"));
        ASSERT_TRUE(SetWeekLesson("木１", "T2", "1-2", "B"));
        doc.RebuildTeacherSchedules();
        shell.messages.clear();
        doc.GetSummary<MatrixSumRoomSubject2>()->SetWholeYear(true);
        doc.GetSummary<MatrixSumSubjectRoomWeek>();
        doc.GetSummary<MatrixSumTeacherSubject>()->SetWholeYear(true);
        ASSERT_TRUE(CorrectClass("1-1", "A", 2, 1));
        ASSERT_TRUE(CorrectClass("1-2", "B", 3, 0));
        ASSERT_TRUE(CorrectClass("1-1", "行事", -1, 4));
        ASSERT_TRUE(CorrectPair("A", "1-1", "T1", -1, 0));
    }

public:
    CTavorinDoc& Doc() { return doc; }
    RecordingDocShell& Shell() { return shell; }
    CellPtr Item(int kind, const std::string& name) { return Master(doc, kind, name); }
    bool SetWeekLesson(const std::string& slot, const std::string& teacher, const std::string& room,
                       const std::string& subject)
    {
        const CPoint at(doc.GetHourTypeList()->IndexOfName(slot), doc.GetTeacherList()->IndexOfName(teacher));
        CellPtr lesson = std::make_shared<CellClass2>(Item(CellKind::Teacher, teacher), Item(CellKind::Room, room),
                                                      Item(CellKind::Subject, subject));
        return DocOperations(doc).SetCells({at}, {lesson}, doc.GetTeacherScheduleMatrix(0).get());
    }
    // Entered on the class-by-subject summary's place as its correction dialog enters it.
    bool CorrectClass(const std::string& room, const std::string& subject, int curr, int plan)
    {
        return CorrectClassOnSummary(doc, room, subject, curr, plan);
    }
    bool CorrectPair(const std::string& subject, const std::string& room, const std::string& teacher, int curr, int plan)
    {
        return CorrectPairOnWeeklySummary(doc, subject, room, teacher, curr, plan);
    }
    // Every class-by-subject place that shows a correction, "class subject curr/plan", as a document
    // shows them.
    static std::vector<std::string> ClassCorrections(CTavorinDoc& d)
    {
        std::vector<std::string> out;
        MatrixSumRoomSubject2& classes = *d.GetSummary<MatrixSumRoomSubject2>();
        const CellGrid& grid = classes.GetCells();
        for (size_t y = 0; y < grid.size(); ++y)
            for (size_t x = 0; x < grid[y].size(); ++x) {
                const CellBase2& sum = *grid[y][x];
                const CorrectionValues shown = classes.CorrectionAt(CPoint(static_cast<int>(x), static_cast<int>(y)));
                if (shown.curr || shown.plan)
                    out.push_back(FormatStr("%s %s %d/%d", sum.GetRefCell(0)->GetName().c_str(),
                                            sum.GetRefCell(1)->GetName().c_str(), shown.curr, shown.plan));
            }
        return out;
    }
    std::vector<std::string> ClassCorrections() { return ClassCorrections(doc); }
    // The class corrections a save writes, read back into another document.
    std::vector<std::string> SavedClassCorrections()
    {
        const docfile::Bytes bytes = docfile::SaveDocument(doc);
        CTavorinDoc read;
        SetActiveDoc(&read);
        docfile::LoadDocument(read, bytes);
        const std::vector<std::string> shown = ClassCorrections(read);
        read.ClearAll();
        SetActiveDoc(&doc);
        return shown;
    }
    // What the panes show: a class's corrected counts, a teacher's corrected counts and a pair row's
    // correction of the first week.
    std::string Shown()
    {
        MatrixSumRoomSubject2& classes = *doc.GetSummary<MatrixSumRoomSubject2>();
        MatrixSumTeacherSubject& teachers = *doc.GetSummary<MatrixSumTeacherSubject>();
        MatrixSumSubjectRoomWeek& week = *doc.GetSummary<MatrixSumSubjectRoomWeek>();
        std::string out;
        for (const auto& [room, subject] : {std::pair{"1-1", "A"}, std::pair{"1-2", "B"}, std::pair{"1-1", "行事"}}) {
            const CorrectionValues corrected = classes.CorrectedCountsAt(
                CPoint(doc.GetSubjectList()->IndexOfName(subject), doc.GetRoomList()->IndexOfName(room)));
            out += FormatStr("%s %s %d/%d; ", room, subject, corrected.curr, corrected.plan);
        }
        for (const auto& [teacher, subject] : {std::pair{"T1", "A"}, std::pair{"T2", "B"}}) {
            const auto& cell = static_cast<const CellSumTeacherSubject&>(*teachers.GetCell(
                CPoint(doc.GetSubjectList()->IndexOfName(subject), doc.GetTeacherList()->IndexOfName(teacher))));
            out += FormatStr("%s %s %d/%d; ", teacher, subject, cell.m_currNum + cell.m_currOffset,
                             cell.m_planNum + cell.m_planOffset);
        }
        week.Update();
        const int row = week.FindRow(Item(CellKind::Subject, "A").get(), Item(CellKind::Room, "1-1").get(),
                                     Item(CellKind::Teacher, "T1").get());
        const auto* first = row < 0 ? nullptr : dynamic_cast<const CellSumSubjectRoomWeek*>(week.GetCell(CPoint(0, row)));
        out += first ? FormatStr("week %d/%d", first->GetCorrectionNum(0), first->GetCorrectionNum(1)) : "no week row";
        return out;
    }
    bool RenameItem(int kind, const std::string& from, const std::string& to)
    {
        return RenameListItem(doc, kind, from, to);
    }
    bool DeleteItem(int kind, const std::string& name) { return DeleteListItem(doc, kind, name); }

    const std::vector<std::string> kEntered = {"1-1 A 2/1", "1-1 行事 -1/4", "1-2 B 3/0"};
};

// The ways the daily schedules are made again from the plan.
struct RebuildCase {
    const char* name;
    std::function<void(ClassCorrectionFixture&)> rebuild;
};

void PrintTo(const RebuildCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClassCorrectionsThroughTheRebuild : public ClassCorrectionFixture,
                                          public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(ClassCorrectionsThroughTheRebuild, StayWithTheirClassesAndReachEverySummaryAndTheFile)
{
    const std::string shown = Shown();
    ASSERT_EQ(ClassCorrections(), kEntered);
    GetParam().rebuild(*this);
    ASSERT_EQ(shell.messages, std::vector<std::string>{"更新しました。"});

    EXPECT_EQ(ClassCorrections(), kEntered);
    EXPECT_EQ(Shown(), shown);
    EXPECT_FALSE(doc.GetCommandManager().CanUndo());
    EXPECT_EQ(SavedClassCorrections(), kEntered);

    const std::string path = dir / "school.tavo";
    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    doc.GetSummary<MatrixSumRoomSubject2>()->SetWholeYear(true);
    doc.GetSummary<MatrixSumTeacherSubject>()->SetWholeYear(true);
    EXPECT_EQ(Shown(), shown);
}

const RebuildCase kRebuilds[] = {
    {"DailyScheduleUpdateButton", [](ClassCorrectionFixture& f) { f.Doc().RebuildTeacherSchedules(); }},
    {"PlanUpdateApplyingThePlan",
     [](ClassCorrectionFixture& f) {
         PlanUpdateChoice choice;
         choice.method = PlanUpdateChoice::Rebuild;
         f.Shell().planUpdates = {choice};
         EXPECT_TRUE(f.Doc().UpdatePlan("全期間"));
     }},
    {"OneTermOnly",
     [](ClassCorrectionFixture& f) {
         const Date start = f.Doc().GetYearSchedule()->GetStartDate();
         f.Doc().SetTeacherScheduleRangeType(DocDateRules::RANGE_STORED);
         f.Doc().SetTeacherScheduleDateStart(Date(start.GetTime() + 7 * 86400LL));
         f.Doc().SetTeacherScheduleDateEnd(Date(start.GetTime() + 120 * 86400LL));
         f.Doc().RebuildTeacherSchedules();
     }},
};

INSTANTIATE_TEST_SUITE_P(Rebuilds, ClassCorrectionsThroughTheRebuild, ::testing::ValuesIn(kRebuilds),
                         [](const auto& info) { return std::string(info.param.name); });

// List edits and their undo and redo, with nothing read between: each place shows the correction of
// its class and subject, and no other place takes it.
struct ListEditCase {
    const char* name;
    std::function<bool(ClassCorrectionFixture&)> edit;
    std::vector<std::string> edited; // the places that show a correction after the edit
};

void PrintTo(const ListEditCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClassCorrectionsThroughListEdits : public ClassCorrectionFixture,
                                         public ::testing::WithParamInterface<ListEditCase> {};

TEST_P(ClassCorrectionsThroughListEdits, FollowTheirItems)
{
    const ListEditCase& c = GetParam();
    ASSERT_TRUE(c.edit(*this));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(ClassCorrections(), c.edited);
    EXPECT_EQ(SavedClassCorrections(), c.edited);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(ClassCorrections(), kEntered);
    EXPECT_EQ(SavedClassCorrections(), kEntered);

    // Undone and redone again, with the rebuild of the daily schedules after the last undo.
    ASSERT_TRUE(doc.Redo());
    ASSERT_TRUE(doc.Undo());
    doc.RebuildTeacherSchedules();
    EXPECT_EQ(ClassCorrections(), kEntered);
}

const ListEditCase kListEdits[] = {
    {"ClassRenamed", [](ClassCorrectionFixture& f) { return f.RenameItem(CellKind::Room, "1-2", "1-9"); },
     {"1-1 A 2/1", "1-1 行事 -1/4", "1-9 B 3/0"}},
    {"SubjectRenamed", [](ClassCorrectionFixture& f) { return f.RenameItem(CellKind::Subject, "A", "Z"); },
     {"1-1 Z 2/1", "1-1 行事 -1/4", "1-2 B 3/0"}},
    {"ClassDeleted", [](ClassCorrectionFixture& f) { return f.DeleteItem(CellKind::Room, "1-1"); }, {"1-2 B 3/0"}},
    {"SubjectDeleted", [](ClassCorrectionFixture& f) { return f.DeleteItem(CellKind::Subject, "B"); },
     {"1-1 A 2/1", "1-1 行事 -1/4"}},
    // The twin subject goes with its hour type, and an undo makes the twin anew.
    {"HourTypeOfASharedSubjectDeleted", [](ClassCorrectionFixture& f) { return f.DeleteItem(CellKind::HourType, "行事"); },
     {"1-1 A 2/1", "1-2 B 3/0"}},
    {"ClassesSwapped",
     [](ClassCorrectionFixture& f) { return DocOperations(f.Doc()).SwapHeaderCell(CellKind::Room, 0, 1); },
     {"1-2 B 3/0", "1-1 A 2/1", "1-1 行事 -1/4"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, ClassCorrectionsThroughListEdits, ::testing::ValuesIn(kListEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// A correction's undo and redo go through the store: after a rebuild in between, a new correction's
// undo gives back the one before it, and a correction taken back to nothing leaves nothing.
TEST_F(ClassCorrectionFixture, UndoAndRedoOfACorrectionAfterARebuild)
{
    doc.RebuildTeacherSchedules();
    ASSERT_TRUE(CorrectClass("1-1", "A", 5, 5));
    ASSERT_TRUE(CorrectClass("1-2", "A", 1, 0));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(ClassCorrections(), kEntered);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(ClassCorrections(), (std::vector<std::string>{"1-1 A 5/5", "1-1 行事 -1/4", "1-2 B 3/0"}));
    ASSERT_TRUE(CorrectClass("1-1", "A", 0, 0));
    EXPECT_EQ(SavedClassCorrections(), (std::vector<std::string>{"1-1 行事 -1/4", "1-2 B 3/0"}));
}

} // namespace
