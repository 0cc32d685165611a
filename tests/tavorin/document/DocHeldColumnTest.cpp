// A whole period column held aside and put back, by a drop or by a cut and paste, after teachers were
// added, deleted or reordered: each lesson goes back to its own teacher, and one whose teacher is gone
// keeps the column held with a message.

#include "DocEditTestSupport.h"

#include <functional>

using namespace edittest;

namespace {

// The timetable of a week pattern (its first weekday period) and the dated timetable (a period of the
// third day).
struct View {
    const char* name;
    int type;
};
constexpr View kViews[] = {{"week pattern", 1}, {"dated", 0}};

class DocHeldColumnTest : public EditFixture {
protected:
    // The school as the fixture built it, for each case.
    void Restart(const View& view)
    {
        while (doc.GetCommandManager().CanUndo())
            ASSERT_TRUE(doc.Undo());
        shell.messages.clear();
        doc.SetViewMatrixType(view.type, true);
        x = view.type == 1 ? 0 : PeriodColumn(doc, 2, 1);
        target = view.type == 1 ? 1 : PeriodColumn(doc, 3, 2);
    }

    // 鈴木 and 高橋 teach in the column, which is then held as one item.
    void FillAndHold()
    {
        Put(CPoint(x, 1), "鈴木", "1-1", "数学");
        Put(CPoint(x, 2), "高橋", "1-2", "国語");
        ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(x, -1), {}, CPoint(0, -1)));
        ASSERT_EQ(Held().GetRowCount(), 1u);
    }

    // The lesson at the row of the named teacher, with the teacher it names.
    std::string LessonOf(int column, const std::string& teacher)
    {
        const int row = doc.GetTeacherList()->IndexOfName(teacher);
        if (row < 0)
            return "<no row>";
        const auto* lesson = dynamic_cast<const CellClass2*>(Main().GetCell(CPoint(column, row)));
        if (!lesson || lesson->IsEmpty())
            return "";
        return NameOf(lesson->GetTeacher()) + " " + NameOf(lesson->GetRoom()) + " " + NameOf(lesson->GetSubject());
    }

    int LessonsIn(int column)
    {
        int count = 0;
        for (int y = 0; y < static_cast<int>(Main().GetRowCount()); ++y)
            if (const CellBase2* cell = Main().GetCell(CPoint(column, y)); cell && !cell->IsEmpty())
                ++count;
        return count;
    }

    void ExpectBackWithTheirTeachers(int column)
    {
        EXPECT_EQ(LessonOf(column, "鈴木"), "鈴木 1-1 数学");
        EXPECT_EQ(LessonOf(column, "高橋"), "高橋 1-2 国語");
        EXPECT_EQ(LessonsIn(column), 2);
        EXPECT_EQ(Held().GetRowCount(), 0u);
    }

    void AddTeacher(int at)
    {
        auto teacher = std::make_shared<CellTeacher2>();
        teacher->SetName("新任");
        ASSERT_TRUE(ops.AddHeaderCell(at, teacher));
    }
    void DeleteTeacher(const std::string& name)
    {
        ASSERT_TRUE(ops.DelHeaderCells(CellKind::Teacher, {doc.GetTeacherList()->IndexOfName(name)}));
    }

    void DeleteClass(const std::string& name)
    {
        ASSERT_TRUE(ops.DelHeaderCells(CellKind::Room, {doc.GetRoomList()->IndexOfName(name)}));
    }

    void SelectColumn(int column)
    {
        doc.ClearSelection();
        doc.SetSelection({SelCellInfo(&Main(), CPoint(column, -1), SELKIND_COL)}, false);
    }

    // What happens to the teacher list while the column is held.
    struct ListChange {
        const char* what;
        std::function<void(DocHeldColumnTest&)> apply;
    };
    const std::vector<ListChange> changes = {
        {"a teacher added in front", [](DocHeldColumnTest& t) { t.AddTeacher(0); }},
        {"a teacher added at the end", [](DocHeldColumnTest& t) { t.AddTeacher(-1); }},
        {"another teacher deleted", [](DocHeldColumnTest& t) { t.DeleteTeacher("佐藤"); }},
        {"two teachers swapped",
         [](DocHeldColumnTest& t) { ASSERT_TRUE(t.ops.SwapHeaderCell(CellKind::Teacher, 1, 3)); }},
    };

    int x = 0;
    int target = 1;
};

TEST_F(DocHeldColumnTest, AHeldColumnDroppedBackGoesToTheTeachersOfItsLessons)
{
    for (const View& view : kViews)
        for (const ListChange& change : changes) {
            SCOPED_TRACE(std::string(view.name) + ", " + change.what);
            Restart(view);
            FillAndHold();
            change.apply(*this);
            const std::string before = Dump(doc);
            EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
            ExpectBackWithTheirTeachers(target);
            EXPECT_TRUE(shell.messages.empty());
            ExpectUndoRedo(before);
        }
}

TEST_F(DocHeldColumnTest, ACutColumnPastedGoesToTheTeachersOfItsLessons)
{
    for (const View& view : kViews)
        for (const ListChange& change : changes) {
            SCOPED_TRACE(std::string(view.name) + ", " + change.what);
            Restart(view);
            Put(CPoint(x, 1), "鈴木", "1-1", "数学");
            Put(CPoint(x, 2), "高橋", "1-2", "国語");
            SelectColumn(x);
            ASSERT_TRUE(ops.DeleteSelection(false));
            ASSERT_EQ(Held().GetRowCount(), 1u);
            change.apply(*this);
            SelectColumn(target);
            EXPECT_TRUE(ops.Paste());
            ExpectBackWithTheirTeachers(target);
        }
}

// The dated schedules follow the week pattern's column out and back in, by a drop or by a cut and paste,
// and every undo and redo of the two steps.
TEST_F(DocHeldColumnTest, TheDatedSchedulesGetAWeekPatternColumnBackWhenItIsPutBack)
{
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"held and dropped",
         [this] {
             ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(x, -1), {}, CPoint(0, -1)));
             ASSERT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(x, -1)));
         }},
        {"cut and pasted",
         [this] {
             SelectColumn(x);
             ASSERT_TRUE(ops.DeleteSelection(false));
             SelectColumn(x);
             ASSERT_TRUE(ops.Paste());
         }},
    };
    for (const auto& [what, putBack] : ways) {
        SCOPED_TRACE(what);
        Restart(kViews[0]);
        Put(CPoint(x, 1), "鈴木", "1-1", "数学");
        Put(CPoint(x, 2), "高橋", "1-2", "国語");
        const std::string before = Dump(doc);
        ASSERT_NE(DumpMatrix(doc.GetMatrixTeacherHour().get()).find("1-1"), std::string::npos);
        putBack();
        EXPECT_TRUE(Dump(doc) == before) << "put back";
        ASSERT_TRUE(doc.Undo());
        const std::string held = Dump(doc);
        EXPECT_EQ(DumpMatrix(doc.GetMatrixTeacherHour().get()).find("1-1"), std::string::npos);
        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(Dump(doc) == before) << "both undone";
        ASSERT_TRUE(doc.Redo());
        EXPECT_TRUE(Dump(doc) == held) << "taken out again";
        ASSERT_TRUE(doc.Redo());
        EXPECT_TRUE(Dump(doc) == before) << "put back again";
    }
}

// The lessons of a deleted teacher have no row to go to: the column stays held, whole, until the
// deletion is undone.
TEST_F(DocHeldColumnTest, AColumnWithALessonOfADeletedTeacherStaysHeldWithAMessage)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Restart(view);
        FillAndHold();
        DeleteTeacher("鈴木");
        const std::string before = Dump(doc);
        const size_t steps = doc.GetCommandManager().GetCount();
        EXPECT_FALSE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
        EXPECT_TRUE(Dump(doc) == before);
        EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
        ASSERT_EQ(shell.messages.size(), 1u);
        EXPECT_NE(shell.messages[0].find("「鈴木」"), std::string::npos) << shell.messages[0];

        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
        ExpectBackWithTheirTeachers(target);
    }
}

TEST_F(DocHeldColumnTest, ACutColumnWithALessonOfADeletedTeacherStaysHeldWithAMessage)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Restart(view);
        Put(CPoint(x, 1), "鈴木", "1-1", "数学");
        Put(CPoint(x, 2), "高橋", "1-2", "国語");
        Put(CPoint(target, 0), "佐藤", "2-1", "英語");
        SelectColumn(x);
        ASSERT_TRUE(ops.DeleteSelection(false));
        DeleteTeacher("高橋");
        const std::string before = Dump(doc);
        SelectColumn(target);
        ops.Paste();
        EXPECT_TRUE(Dump(doc) == before);
        ASSERT_EQ(shell.messages.size(), 1u);
        EXPECT_NE(shell.messages[0].find("「高橋」"), std::string::npos) << shell.messages[0];
    }
}

// A place whose lesson names only a class deleted since looks empty, and holding its column clears it:
// undoing the hold and the deletion gives the lesson back.
TEST_F(DocHeldColumnTest, UndoingAHoldBringsBackALessonNamingADeletedClass)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Restart(view);
        Put(CPoint(x, 1), "鈴木", "2-1", "");
        Put(CPoint(x, 2), "高橋", "1-2", "国語");
        const std::string before = Dump(doc);
        DeleteClass("2-1");
        ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(x, -1), {}, CPoint(0, -1)));
        ASSERT_TRUE(doc.Undo());
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(LessonOf(x, "鈴木"), "鈴木 2-1 ");
        EXPECT_TRUE(Dump(doc) == before);
    }
}

} // namespace
