#include "DocEditTestSupport.h"

#include "DocFileTestSupport.h"
#include "YearScheduleFiledType.h"

#include <functional>

using namespace edittest;

namespace {

class RedrawCounter : public CTavorinDocReceiver {
public:
    void OnRedraw(CTavorinDoc*) override { ++redraws; }
    int redraws = 0;
};

// Timetable lessons of 佐藤 (grade 1) at 月１ and 水３; the plan follows the standard week.
class DocPlanCommandsTest : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        Put(CPoint(Slot("月１"), 0), "佐藤", "1-1", "国語");
        Put(CPoint(Slot("水３"), 0), "佐藤", "1-1", "数学");
        doc.GetCommandManager().Clear();
        doc.SetModifiedFlag(false);
    }

    int Slot(const std::string& hourType) { return doc.GetHourTypeList()->IndexOfName(hourType); }
    int Periods() { return doc.GetPeriodsPerDay(); }
    // 佐藤's lesson on a day of the plan, as the actual and the planned dated schedules hold it.
    std::string Dated(int day, int period)
    {
        const CPoint at(day * Periods() + period, 0);
        return NameAt(*doc.GetMatrixTeacherHour(), at) + "/" + NameAt(*doc.GetMatrixTeacherHourPlan(), at);
    }
    // The year plan's column of grade g's hour type at a period.
    int HourColumn(int grade, int period)
    {
        return doc.GetYearSchedule()->GetFldColIdx(YearScheduleFiledType::FLD_HOUR + grade * Periods() + period);
    }
    std::string HourType(int day, int grade, int period)
    {
        const CellBase2* type = doc.GetYearSchedule()->GetDayList()[static_cast<size_t>(day)].GetHourType(
            static_cast<unsigned>(grade), static_cast<unsigned>(period), false);
        return type ? type->GetName() : "";
    }
    // The file's bytes, as saving would write them now.
    std::string Saved()
    {
        const bool modified = doc.IsModified();
        const docfile::Bytes bytes = docfile::SaveDocument(doc);
        doc.SetModifiedFlag(modified);
        return std::string(bytes.begin(), bytes.end());
    }
    // Changes made outside the operation under test, as an edit of their own.
    void Prepare(const std::function<void(DocEdit&)>& change)
    {
        {
            DocEdit edit(doc);
            change(edit);
            ASSERT_TRUE(edit.Commit());
        }
        doc.SetModifiedFlag(false);
        shell.log.clear();
    }
    void SelectOne(MatrixBase2* matrix, const CPoint& pos, int kind = SELKIND_CELL)
    {
        doc.ClearSelection();
        ASSERT_TRUE(doc.SelectCell(SelCellInfo(matrix, pos, kind), false));
    }
};

struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<bool()> run;
    std::function<void()> check;
};

class DocPlanCommandCase : public DocPlanCommandsTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<Case> Cases();
};

std::vector<Case> DocPlanCommandCase::Cases()
{
    const int monday = 0; // the plan's first day
    return {
        {"revert to plan",
         [&] {
             ASSERT_TRUE(doc.SetViewMatrixType(2));
             // By hand 佐藤's Monday first lesson moves to the second period of that day.
             Prepare([&](DocEdit& edit) {
                 ASSERT_TRUE(edit.SetCell(CPoint(monday * Periods() + 1, 0), MakeLesson(doc, "佐藤", "1-1", "国語")));
                 ASSERT_TRUE(edit.SetCell(CPoint(monday * Periods(), 0), nullptr));
             });
             ASSERT_EQ(Dated(monday, 0), "/1-1国語佐藤");
             // The whole period column and the single lesson.
             doc.ClearSelection();
             ASSERT_TRUE(doc.SetSelection({SelCellInfo(doc.GetMatrixTeacherHour().get(), CPoint(0, -1), SELKIND_COL),
                                           SelCellInfo(doc.GetMatrixTeacherHour().get(), CPoint(1, 0), SELKIND_CELL)},
                                          false));
         },
         [&] { return ops.RevertToPlan(); },
         [&] {
             EXPECT_EQ(Dated(monday, 0), "1-1国語佐藤/1-1国語佐藤");
             EXPECT_EQ(Dated(monday, 1), "/");
         }},
        {"standard hours of a day row",
         [&] {
             ASSERT_TRUE(doc.SetViewMatrixType(0));
             Prepare([&](DocEdit& edit) {
                 ASSERT_TRUE(edit.SetHourType(monday, 0, 0, Master(doc, CellKind::HourType, "水３").get()));
             });
             ASSERT_EQ(Dated(monday, 0), "1-1数学佐藤/1-1数学佐藤");
             SelectOne(doc.GetMatrixYearSchedule().get(), CPoint(-1, monday), SELKIND_ROW);
         },
         [&] { return ops.SetStandardHours(); },
         [&] {
             EXPECT_EQ(HourType(monday, 0, 0), "月１");
             EXPECT_EQ(Dated(monday, 0), "1-1国語佐藤/1-1国語佐藤");
         }},
        {"standard hours of one field",
         [&] {
             ASSERT_TRUE(doc.SetViewMatrixType(0));
             Prepare([&](DocEdit& edit) {
                 ASSERT_TRUE(edit.SetHourType(monday, 0, 0, Master(doc, CellKind::HourType, "水３").get()));
             });
             SelectOne(doc.GetMatrixYearSchedule().get(), CPoint(HourColumn(0, 0), monday));
         },
         [&] { return ops.SetStandardHours(); },
         [&] { EXPECT_EQ(Dated(monday, 0), "1-1国語佐藤/1-1国語佐藤"); }},
        {"default hours over the year",
         [&] {
             // Monday's first period becomes 水３ in the standard week.
             Prepare([&](DocEdit& edit) {
                 ASSERT_TRUE(edit.Record(doc.GetMatrixYearHour()->SetCell(
                     CPoint(0, 0), std::make_shared<CellHourTypeRef>(Master(doc, CellKind::HourType, "水３")))));
             });
         },
         [&] { return ops.ApplyDefaultYearHours({CPoint(0, 0)}); },
         [&] {
             for (int day : {monday, monday + 7, monday + 14}) {
                 EXPECT_EQ(HourType(day, 2, 0), "水３") << day;
                 EXPECT_EQ(Dated(day, 0), "1-1数学佐藤/1-1数学佐藤") << day;
             }
             EXPECT_EQ(HourType(monday + 1, 0, 0), "火１");
         }},
        {"sort of a master list",
         [&] {
             Prepare([&](DocEdit& edit) { ASSERT_TRUE(edit.SwapHeaderCell(doc.GetRoomList().get(), 0, 3)); });
             ASSERT_EQ(doc.GetRoomList()->GetCells()[0]->GetName(), "3-1");
         },
         [&] { return ops.SortHeaderCellList(CellKind::Room); },
         [&] {
             std::vector<std::string> names;
             for (const CellPtr& room : doc.GetRoomList()->GetCells())
                 names.push_back(room->GetName());
             // By grade; the two first-grade classes keep the order they had.
             EXPECT_EQ(names, (std::vector<std::string>{"1-2", "1-1", "2-1", "3-1"}));
         }},
    };
}

const char* const kCaseNames[] = {"RevertToPlan", "StandardHoursOfADayRow", "StandardHoursOfOneField",
                                  "DefaultHoursOverTheYear", "SortOfAMasterList"};

// Each former direct commit is one transaction: one undo step, the modified flag, one redraw, the wait
// cursor, and undo and redo that give back the file's bytes exactly; run again it changes nothing.
TEST_P(DocPlanCommandCase, IsOneExactlyUndoableEditAndTheDatedSchedulesFollow)
{
    const Case c = Cases()[static_cast<size_t>(GetParam())];
    c.prepare();
    const std::string before = Saved();
    const size_t steps = doc.GetCommandManager().GetCount();
    RedrawCounter redraws;
    doc.AddReceiver(&redraws);

    ASSERT_TRUE(c.run());
    doc.RemoveReceiver(&redraws);
    c.check();
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(redraws.redraws, 1);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"busy+", "busy-"}));

    const std::string after = Saved();
    ASSERT_NE(after, before);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(Saved() == before) << "undo";
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(Saved() == after) << "redo";
    c.check();

    // Again: nothing left to do, no step.
    EXPECT_FALSE(c.run());
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, DocPlanCommandCase, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return kCaseNames[info.param]; });

TEST_F(DocPlanCommandsTest, DefaultHoursJoinTheOpenGroupOfTheStandardHoursEditor)
{
    const std::string before = Saved();
    const size_t steps = doc.GetCommandManager().GetCount();
    doc.GetCommandManager().BeginGroup();
    Prepare([&](DocEdit& edit) {
        ASSERT_TRUE(edit.Record(doc.GetMatrixYearHour()->SetCell(
            CPoint(0, 0), std::make_shared<CellHourTypeRef>(Master(doc, CellKind::HourType, "水３")))));
    });
    ASSERT_TRUE(ops.ApplyDefaultYearHours({CPoint(0, 0)}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(HourType(0, 0, 0), "水３");
    doc.GetCommandManager().EndGroup();
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(Saved() == before);
}

TEST_F(DocPlanCommandsTest, RevertingOutsideTheDailyScheduleIsRefusedWithoutATrace)
{
    // In the timetable view the grid shows the week pattern, which has no plan to go back to.
    SelectOne(&Main(), CPoint(Slot("月１"), 0));
    shell.log.clear();
    EXPECT_FALSE(ops.RevertToPlan());
    EXPECT_TRUE(shell.log.empty());
    EXPECT_FALSE(doc.IsModified());
    doc.ClearSelection();
    EXPECT_FALSE(ops.RevertToPlan());
    EXPECT_FALSE(ops.SetStandardHours());
    EXPECT_FALSE(ops.ApplyDefaultYearHours({}));
    EXPECT_FALSE(ops.SortHeaderCellList(CellKind::Lesson));
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
}

} // namespace
