// A whole period column held aside and put back, by a drop or by a cut and paste, after teachers were
// added, deleted or reordered: each lesson goes back to its own teacher, and one whose teacher is gone
// is named in a question, and the rest go back only when the user says so, in one session and after a save
// and an open.
// Copying a held column changes nothing of it, and its copy pastes its lessons.

#include "DocEditTestSupport.h"
#include "DocFileTestSupport.h"

#include <functional>
#include <tuple>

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
        TakeOutColumn(false);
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

    // The places the held column at the row carries: teacher/class/subject, "-" for none; a teacher no
    // longer listed by the name the lesson was given, in brackets.
    std::string Carried(int row = 0)
    {
        const CellBase2* held = Held().IsValidPos(CPoint(0, row)) ? Held().GetCell(CPoint(0, row)) : nullptr;
        const CellVector* carried = held ? const_cast<CellBase2*>(held)->GetCellList() : nullptr;
        if (!carried)
            return "<no column>";
        std::string out;
        for (const CellPtr& cell : *carried) {
            const auto* lesson = dynamic_cast<const CellClass2*>(cell.get());
            if (!lesson || lesson->IsEmpty()) {
                out += "- ";
                continue;
            }
            const std::string teacher = lesson->GetTeacher() ? NameOf(lesson->GetTeacher())
                                                              : "(" + DocRules::GivenName(*lesson, 0) + ")";
            out += teacher + "/" + NameOf(lesson->GetRoom()) + "/" + NameOf(lesson->GetSubject()) + " ";
        }
        return out;
    }

    // The lessons held on their own, in row order: teacher/class/subject, "-" for no teacher.
    std::string HeldLessons()
    {
        std::string out;
        for (int row = 0; row < static_cast<int>(Held().GetRowCount()); ++row) {
            const auto* lesson = dynamic_cast<const CellClass2*>(Held().GetCell(CPoint(0, row)));
            if (!lesson)
                continue;
            const std::string teacher = lesson->GetTeacher() ? NameOf(lesson->GetTeacher()) : "-";
            out += teacher + "/" + NameOf(lesson->GetRoom()) + "/" + NameOf(lesson->GetSubject()) + " ";
        }
        return out;
    }

    void SelectHeld(int row)
    {
        doc.ClearSelection();
        doc.SetSelection({SelCellInfo(&Held(), CPoint(0, row), SELKIND_CELL)}, false);
    }

    void AddTeacherNamed(const std::string& name)
    {
        auto teacher = std::make_shared<CellTeacher2>();
        teacher->SetName(name);
        ASSERT_TRUE(ops.AddHeaderCell(-1, teacher));
    }

    // Saved and opened again, in the view it was in.
    void Reopen(const View& view)
    {
        const docfile::Bytes bytes = docfile::SaveDocument(doc);
        EXPECT_EQ(docfile::LoadDocument(doc, bytes), std::vector<std::string>());
        doc.SetViewMatrixType(view.type, true);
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

    // The column at x taken out into the holding place: cut (its paste puts it back), or dropped there.
    void TakeOutColumn(bool byCut)
    {
        SelectColumn(x);
        if (byCut)
            ASSERT_TRUE(ops.DeleteSelection(false));
        else
            ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(x, -1), {}, CPoint(0, -1)));
    }

    // The first held column put on the target column: its copy (made beforehand) pasted there, or the
    // column itself dropped there.
    bool PutHeldOnTarget(bool byPaste)
    {
        if (byPaste) {
            SelectColumn(target);
            return ops.Paste();
        }
        return ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1));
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
            TakeOutColumn(true);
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

// The lesson of a deleted teacher has no row to go to. Putting the column back, by a drop or by a cut and
// paste, before and after a save and an open, asks first, naming the lesson and its teacher: No changes
// nothing, and once a teacher of that name is listed again the whole column goes back; Yes puts the rest
// back without it.
TEST_F(DocHeldColumnTest, ALessonOfADeletedTeacherIsNamedAndTheRestGoBackOnlyWhenTheUserSaysSo)
{
    const std::vector<std::pair<const char*, bool>> saves = {{"in one session", false}, {"saved and opened", true}};
    // An open starts the history anew: each case starts from the school as the fixture built it.
    const docfile::Bytes school = docfile::SaveDocument(doc);
    for (const View& view : kViews)
        for (const auto& [when, reopen] : saves)
            for (const bool byPaste : {false, true})
                for (const bool yes : {false, true}) {
                    SCOPED_TRACE(std::string(view.name) + ", " + when + (byPaste ? ", cut and pasted" : ", dropped") +
                                 (yes ? ", yes" : ", no"));
                    docfile::LoadDocument(doc, school);
                    Restart(view);
                    Put(CPoint(x, 1), "鈴木", "1-1", "数学");
                    Put(CPoint(x, 2), "高橋", "1-2", "国語");
                    TakeOutColumn(byPaste);
                    DeleteTeacher("鈴木");
                    if (reopen)
                        Reopen(view);
                    ASSERT_EQ(Held().GetRowCount(), 1u);
                    ASSERT_NE(Carried().find("(鈴木)/1-1/数学"), std::string::npos) << Carried();
                    // The clipboard goes with the document: after an open the held column is copied again,
                    // and its copy pasted.
                    const bool copied = byPaste && reopen;
                    if (copied) {
                        SelectHeld(0);
                        ASSERT_TRUE(ops.Copy());
                    }
                    const std::string carried = Carried();
                    const std::string before = Dump(doc);
                    const size_t steps = doc.GetCommandManager().GetCount();
                    shell.questions.clear();
                    shell.yesNoAnswers = {yes};
                    EXPECT_EQ(PutHeldOnTarget(byPaste), yes);
                    ASSERT_EQ(shell.questions.size(), 1u);
                    const std::string& question = shell.questions[0];
                    for (const char* named : {"1-1", "「鈴木」", "先生の一覧", copied ? "貼り付け" : "戻し"})
                        EXPECT_NE(question.find(named), std::string::npos) << named << " in " << question;
                    EXPECT_TRUE(shell.messages.empty());
                    if (!yes) {
                        EXPECT_TRUE(Dump(doc) == before);
                        EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
                        AddTeacherNamed("鈴木");
                        EXPECT_TRUE(PutHeldOnTarget(byPaste));
                        EXPECT_EQ(LessonOf(target, "鈴木"), "鈴木 1-1 数学");
                        EXPECT_EQ(LessonOf(target, "高橋"), "高橋 1-2 国語");
                        EXPECT_EQ(shell.questions.size(), 1u);
                        continue;
                    }
                    EXPECT_EQ(LessonOf(target, "高橋"), "高橋 1-2 国語");
                    EXPECT_EQ(LessonsIn(target), 1);
                    // A copy pasted leaves the held column as it was. A put-back takes the column out and
                    // leaves held, where the column was, the lesson it could not take, as the question said.
                    if (copied) {
                        EXPECT_EQ(Held().GetRowCount(), 1u);
                        EXPECT_EQ(Carried(), carried);
                        EXPECT_NE(question.find("はい: これらのコマを除いて、残りのコマを貼り付けます。"), std::string::npos)
                            << question;
                        ExpectUndoRedo(before);
                        continue;
                    }
                    EXPECT_NE(question.find("はい: 残りのコマを戻し、これらのコマは退避場所に残します。"), std::string::npos)
                        << question;
                    EXPECT_EQ(HeldLessons(), "-/1-1/数学 ");
                    ExpectUndoRedo(before);
                    // Kept across a save and an open.
                    Reopen(view);
                    EXPECT_EQ(HeldLessons(), "-/1-1/数学 ");
                    // Once the teacher is listed again, the held lesson goes to the teacher's row.
                    AddTeacherNamed("鈴木");
                    const int row = doc.GetTeacherList()->IndexOfName("鈴木");
                    EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, row)));
                    EXPECT_EQ(LessonOf(target, "鈴木"), "鈴木 1-1 数学");
                    EXPECT_EQ(Held().GetRowCount(), 0u);
                }
}

// A held column dropped where it cannot go stays held, records nothing and says why, as its paste
// would; a held lesson dropped where it cannot go stays without a word. A lesson dropped with a held
// column that cannot go goes, and the column says why it stayed.
TEST_F(DocHeldColumnTest, AHeldColumnDroppedWhereItCannotGoSaysWhy)
{
    // The week pattern's hour type without a weekday and period: the column after the weekday slots.
    doc.SetViewMatrixType(1, true);
    ASSERT_TRUE(ops.AddHeaderCell(-1, std::make_shared<CellHourType>("行事")));
    const int event = static_cast<int>(Main().GetColCount()) - 1;
    ASSERT_EQ(Main().GetColHeaderCell(CPoint(event, -1))->GetName(), "行事");
    const int monday4 = 3;
    ASSERT_EQ(Main().GetColHeaderCell(CPoint(monday4, -1))->GetName(), DayHourText(1, 3));
    doc.GetCommandManager().Clear();

    struct Case {
        const char* what;
        int view;   // where the column is held from
        int column; // the held column, by its place in that view; -1: a held lesson
        std::function<void()> before;
        int dropView;
        CPoint drop;
        std::vector<CPoint> dragged;
        bool done;
        std::vector<std::string> said;
    };
    const auto nothing = [] {};
    const std::string monday1 = DayHourText(1, 0);
    const std::vector<Case> cases = {
        {"行事 onto 月４", 1, event, nothing, 1, CPoint(monday4, -1), {}, false,
         {"曜日と時限のない列「行事」は、曜日と時限の列には戻せません。"}},
        {"月１ onto 行事", 1, 0, nothing, 1, CPoint(event, -1), {}, false,
         {"曜日と時限の列「" + monday1 + "」は、曜日と時限の列にだけ戻せます。"}},
        {"月１ onto a lesson's place of 行事", 1, 0, nothing, 1, CPoint(event, 2), {}, false,
         {"曜日と時限の列「" + monday1 + "」は、曜日と時限の列にだけ戻せます。"}},
        {"月１ past the last column", 1, 0, nothing, 1, CPoint(event + 1, -1), {}, false,
         {"戻す先が表の外にあるため、戻せません。"}},
        {"月１ outside the grid", 1, 0, nothing, 1, CPoint(-1, -1), {}, false, {"戻す先が表の外にあるため、戻せません。"}},
        {"月１ onto the locked week pattern", 1, 0,
         [this] { ASSERT_TRUE(doc.SetEditLock(CTavorinDoc::kEditLockLimit + 1)); }, 1,
         CPoint(monday4, -1), {}, false, {"現在編集ロック中です。編集する場合は、ロック解除して下さい。"}},
        {"a dated column onto the plan shown in the teachers' days", 2, -2, nothing, 3, CPoint(-2, -1), {}, false,
         {"現在計画表を表示中です。計画表は直接編集出来ません。\r\n年間計画、時間割を編集するか、\r\n"
          "「計画表示」のチェックを外し実績表を編集後、メニュー＞設定＞計画時数の更新を実行してください。"}},
        {"a held lesson outside the grid", 1, -1, nothing, 1, CPoint(0, 99), {}, false, {}},
        {"a lesson onto 行事 with 月１ held below it", 1, -1,
         [this] {
             Put(CPoint(0, 1), "鈴木", "1-1", "数学");
             ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(0, -1), {}, CPoint(0, -1)));
         },
         1,
         CPoint(event, 3), {CPoint(0, 1)}, true,
         {"曜日と時限の列「" + monday1 + "」は、曜日と時限の列にだけ戻せます。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (doc.GetCommandManager().CanUndo())
            ASSERT_TRUE(doc.Undo());
        doc.SetViewMatrixType(c.view, true);
        if (c.column == -1) {
            Put(CPoint(1, 3), "田中", "3-1", "英語");
            ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(1, 3), {}, CPoint(0, -1)));
        } else {
            const int column = c.column == -2 ? PeriodColumn(doc, 2, 1) : c.column;
            Put(CPoint(column, 1), "鈴木", "1-1", "数学");
            ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(column, -1), {}, CPoint(0, -1)));
        }
        c.before();
        doc.SetViewMatrixType(c.dropView, true);
        const CPoint drop = c.drop.x == -2 ? CPoint(PeriodColumn(doc, 3, 2), -1) : c.drop;
        shell.messages.clear();
        shell.questions.clear();
        const std::string before = Dump(doc);
        const size_t steps = doc.GetCommandManager().GetCount();
        EXPECT_EQ(ops.MoveCellsFromWorkArea(CPoint(0, 0), c.dragged, drop), c.done);
        EXPECT_EQ(shell.messages, c.said);
        EXPECT_TRUE(shell.questions.empty());
        if (c.done) {
            EXPECT_EQ(LessonOf(event, "田中"), "田中 3-1 英語");
            // The column stays held; the lesson of the place the held lesson took is held in its stead.
            EXPECT_EQ(DumpMatrix(&Held()), monday1 + "|\n行事|\n");
        } else {
            EXPECT_TRUE(Dump(doc) == before);
            EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
        }
        doc.SetEditLock(0);
    }
}

// Whatever the holding place keeps of a column none of whose lessons has a row is left as it is.
TEST_F(DocHeldColumnTest, AColumnNoneOfWhoseLessonsHasARowStaysAsItWasWithAMessage)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Restart(view);
        FillAndHold();
        DeleteTeacher("鈴木");
        DeleteTeacher("高橋");
        Put(CPoint(target, 0), "佐藤", "2-1", "英語");
        const std::string before = Dump(doc);
        const size_t steps = doc.GetCommandManager().GetCount();
        EXPECT_FALSE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
        EXPECT_TRUE(Dump(doc) == before);
        EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
        ASSERT_EQ(shell.messages.size(), 1u);
        EXPECT_NE(shell.messages[0].find("「鈴木」"), std::string::npos) << shell.messages[0];
        EXPECT_NE(shell.messages[0].find("「高橋」"), std::string::npos) << shell.messages[0];
    }
}

// Reading for the clipboard changes nothing it reads: a held column copied keeps what it carries, and
// the header of a grid's column copied carries nothing. The copy of a held column pasted on a column
// header pastes its lessons, each in its teacher's row, and leaves the held column where it is; pasted
// on a lesson it is refused, with a message.
TEST_F(DocHeldColumnTest, CopyingAHeldColumnChangesNothingAndItsCopyPastesItsLessons)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Restart(view);
        FillAndHold();
        const std::string carried = Carried();
        const std::string before = Dump(doc);
        SelectHeld(0);
        ASSERT_TRUE(ops.Copy());
        EXPECT_EQ(Carried(), carried);
        EXPECT_TRUE(Dump(doc) == before);

        doc.ClearSelection();
        doc.SetSelection({SelCellInfo(&Main(), CPoint(target, 3), SELKIND_CELL)}, false);
        EXPECT_FALSE(ops.Paste());
        EXPECT_EQ(shell.messages, std::vector<std::string>{"列は、貼り付け先の列の見出しを選んでから貼り付けてください。"});
        EXPECT_TRUE(Dump(doc) == before);

        SelectColumn(target);
        EXPECT_TRUE(ops.Paste());
        EXPECT_EQ(LessonOf(target, "鈴木"), "鈴木 1-1 数学");
        EXPECT_EQ(LessonOf(target, "高橋"), "高橋 1-2 国語");
        EXPECT_EQ(Held().GetRowCount(), 1u);
        EXPECT_EQ(Carried(), carried);
        ExpectUndoRedo(before);

        // Dropped back, the held column brings its own lessons.
        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(x, -1)));
        EXPECT_EQ(LessonOf(x, "鈴木"), "鈴木 1-1 数学");
        EXPECT_EQ(LessonOf(x, "高橋"), "高橋 1-2 国語");
        EXPECT_EQ(Held().GetRowCount(), 0u);

        // The grid's own header copied: it carries what it did before.
        const CellPtr header = Main().GetColHeaderCell(CPoint(x, -1));
        ASSERT_TRUE(header && header->GetCellList());
        const CellVector headerCarried = *header->GetCellList();
        SelectColumn(x);
        ASSERT_TRUE(ops.Copy());
        EXPECT_TRUE(*header->GetCellList() == headerCarried);
    }
}

// A held column deleted (a cut in the holding place) and the deletion undone: it carries its own lessons.
TEST_F(DocHeldColumnTest, AHeldColumnDeletedAndBroughtBackCarriesItsOwnLessons)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        Restart(view);
        Put(CPoint(0, 3), "田中", "3-1", "英語");
        FillAndHold();
        const std::string carried = Carried();
        SelectHeld(0);
        ASSERT_TRUE(ops.DeleteSelection(false));
        EXPECT_EQ(Held().GetRowCount(), 0u);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Carried(), carried);
    }
}

// A week pattern's column has no place in a dated timetable: the edit door refuses it there, so that
// no answer to a question can put its lessons there while they stay held.
TEST_F(DocHeldColumnTest, AWeekPatternsColumnIsNotPutIntoADatedTimetable)
{
    Restart(kViews[0]);
    FillAndHold();
    const CellPtr held = Held().GetCellPtr(CPoint(0, 0));
    for (const bool limits : {false, true}) {
        SCOPED_TRACE(limits ? "move limits on" : "move limits off");
        SetOptions(limits);
        doc.SetViewMatrixType(0, true);
        const int column = PeriodColumn(doc, 3, 2);
        const std::string before = Dump(doc);
        {
            DocEdit edit(doc);
            EXPECT_FALSE(edit.SetCell(CPoint(column, -1), held));
        }
        EXPECT_TRUE(Dump(doc) == before);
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

namespace {

// A held column's lesson whose teacher was deleted and listed again by name (in one session, or saved
// and opened between; its class likewise in one session) goes back naming the listed items themselves:
// a later rename of them takes it along, as it takes every other lesson.
TEST_F(DocHeldColumnTest, ALessonPutBackAfterItsItemsWereListedAgainFollowsTheirRename)
{
    const docfile::Bytes school = docfile::SaveDocument(doc);
    for (const View& view : kViews)
        for (const bool reopen : {false, true})
            for (const bool byPaste : {false, true}) {
                SCOPED_TRACE(std::string(view.name) + (reopen ? ", saved and opened" : "") +
                             (byPaste ? ", cut and pasted" : ", dropped"));
                docfile::LoadDocument(doc, school);
                Restart(view);
                Put(CPoint(x, 1), "鈴木", "1-1", "数学");
                TakeOutColumn(byPaste);
                DeleteTeacher("鈴木");
                if (!reopen)
                    DeleteClass("1-1");
                if (reopen)
                    Reopen(view);
                AddTeacherNamed("鈴木");
                if (!reopen) {
                    auto room = std::make_shared<CellRoom2>();
                    room->SetName("1-1");
                    ASSERT_TRUE(ops.AddHeaderCell(-1, room));
                }
                if (byPaste && reopen) {
                    SelectHeld(0);
                    ASSERT_TRUE(ops.Copy());
                }
                ASSERT_TRUE(PutHeldOnTarget(byPaste));
                ASSERT_EQ(LessonOf(target, "鈴木"), "鈴木 1-1 数学");
                for (const auto& [kind, from, to] : {std::tuple{CellKind::Teacher, "鈴木", "鈴木一"},
                                                     std::tuple{CellKind::Room, "1-1", "1-1A"}}) {
                    HeaderCellListBase& list = *doc.GetHeaderCellList(kind);
                    const int at = list.IndexOfName(from);
                    CellPtr renamed = list.GetCells()[static_cast<size_t>(at)]->Clone();
                    renamed->SetName(to);
                    ASSERT_TRUE(ops.SetHeaderCells({at}, {renamed}));
                }
                EXPECT_EQ(LessonOf(target, "鈴木一"), "鈴木一 1-1A 数学");
            }
}

// A held column's lesson whose teacher was renamed, then deleted, shows that teacher's last name: its
// question names it, a save keeps it, and once a teacher of that name is listed again (added, or another
// renamed onto it) the lesson goes back to that teacher's row with the others, whatever came between: the
// rename before the column was held, a save and an open, the history emptied by a rebuild, a copy of
// the column pasted in part.
TEST_F(DocHeldColumnTest, ALessonWhoseRenamedTeacherWasDeletedGoesToTheTeacherListedUnderItsLastName)
{
    struct Case {
        const char* what;
        bool renameFirst;
        // After the deletion, before the teacher is listed again.
        std::function<void(const View&)> between;
        bool byRename;
        // After the teacher is listed again.
        bool reopenAfter;
    };
    const auto nothing = [](const View&) {};
    const auto reopen = [this](const View& view) { Reopen(view); };
    const auto rebuild = [this](const View& view) {
        ASSERT_TRUE(doc.RebuildTeacherSchedules());
        doc.SetViewMatrixType(view.type, true);
        ASSERT_FALSE(doc.GetCommandManager().CanUndo());
    };
    // The column's copy pasted: yes leaves 鈴木's lesson out and the held column as it was.
    const auto pastedInPart = [this](const View&) {
        SelectHeld(0);
        ASSERT_TRUE(ops.Copy());
        shell.yesNoAnswers = {true};
        ASSERT_TRUE(PutHeldOnTarget(true));
        ASSERT_EQ(LessonOf(target, "高橋"), "高橋 1-2 国語");
        ASSERT_EQ(LessonsIn(target), 1);
        ASSERT_TRUE(doc.Undo());
    };
    const std::vector<Case> cases = {
        {"renamed while held, added again", false, nothing, false, false},
        {"renamed before the column was held, added again", true, nothing, false, false},
        {"renamed while held, another renamed onto its name", false, nothing, true, false},
        {"saved and opened before it is added again", false, reopen, false, false},
        {"saved and opened after it is listed again by a rename", false, nothing, true, true},
        {"the history emptied by a rebuild before it is added again", false, rebuild, false, false},
        {"a copy pasted in part before it is added again", false, pastedInPart, false, false},
    };
    const docfile::Bytes school = docfile::SaveDocument(doc);
    for (const View& view : kViews)
        for (const Case& c : cases)
            for (const bool byCut : {false, true}) {
                SCOPED_TRACE(std::string(view.name) + ", " + c.what + (byCut ? ", cut" : ", held"));
                docfile::LoadDocument(doc, school);
                Restart(view);
                Put(CPoint(x, 1), "鈴木", "1-1", "数学");
                Put(CPoint(x, 2), "高橋", "1-2", "国語");
                if (c.renameFirst) {
                    ASSERT_TRUE(RenameListItem(doc, CellKind::Teacher, "鈴木", "XT"));
                }
                TakeOutColumn(byCut);
                if (!c.renameFirst) {
                    ASSERT_TRUE(RenameListItem(doc, CellKind::Teacher, "鈴木", "XT"));
                }
                DeleteTeacher("XT");
                ASSERT_NE(Carried().find("(XT)/1-1/数学"), std::string::npos) << Carried();
                c.between(view);
                if (HasFatalFailure())
                    return;
                // Not listed: the question names the teacher by that name; no does nothing.
                shell.questions.clear();
                shell.yesNoAnswers = {false};
                EXPECT_FALSE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
                ASSERT_EQ(shell.questions.size(), 1u);
                EXPECT_NE(shell.questions[0].find("(先生「XT」が先生の一覧にありません)"), std::string::npos)
                    << shell.questions[0];
                if (c.byRename) {
                    ASSERT_TRUE(RenameListItem(doc, CellKind::Teacher, "佐藤", "XT"));
                } else {
                    AddTeacherNamed("XT");
                }
                if (c.reopenAfter)
                    Reopen(view);
                EXPECT_NE(Carried().find(" XT/1-1/数学"), std::string::npos) << Carried();
                const std::string before = Dump(doc);
                shell.questions.clear();
                shell.messages.clear();
                EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
                EXPECT_TRUE(shell.questions.empty()) << shell.questions.front();
                EXPECT_TRUE(shell.messages.empty());
                EXPECT_EQ(LessonOf(target, "XT"), "XT 1-1 数学");
                EXPECT_EQ(LessonOf(target, "高橋"), "高橋 1-2 国語");
                EXPECT_EQ(Held().GetRowCount(), 0u);
                ExpectUndoRedo(before);
                Reopen(view);
                EXPECT_EQ(LessonOf(target, "XT"), "XT 1-1 数学");
            }
}

} // namespace

namespace {

// A held column whose lessons' classes and subjects all left the list would show nothing once put on a
// column: its copy pasted, or it dropped back, does nothing and says why, and it stays held. Once one
// lesson's items are listed again, its copy pastes that lesson when the user says so; the held column
// itself still does not go back (the holding place could not keep the lesson that shows nothing), until
// that lesson's items are listed again too.
TEST_F(DocHeldColumnTest, AColumnWhoseLessonsNameOnlyUnlistedItemsSaysWhyAndLosesNothing)
{
    const auto deleteItem = [this](int kind, const std::string& name) {
        ASSERT_TRUE(ops.DelHeaderCells(kind, {doc.GetHeaderCellList(kind)->IndexOfName(name)}));
    };
    const auto listAgain = [this](const CellPtr& item, const std::string& name) {
        item->SetName(name);
        ASSERT_TRUE(ops.AddHeaderCell(-1, item));
    };
    for (const View& view : kViews)
        for (const bool byPaste : {true, false}) {
            SCOPED_TRACE(std::string(view.name) + (byPaste ? ", copied and pasted" : ", dropped"));
            Restart(view);
            FillAndHold();
            for (const auto& [room, subject] : {std::pair{"1-1", "数学"}, std::pair{"1-2", "国語"}}) {
                deleteItem(CellKind::Room, room);
                deleteItem(CellKind::Subject, subject);
            }
            const std::string column = Held().GetCell(CPoint(0, 0))->GetName();
            const std::string before = Dump(doc);
            const size_t steps = doc.GetCommandManager().GetCount();
            shell.messages.clear();
            shell.questions.clear();
            if (byPaste) {
                SelectHeld(0);
                ASSERT_TRUE(ops.Copy());
            }
            EXPECT_FALSE(PutHeldOnTarget(byPaste));
            const std::string verb = byPaste ? "貼り付け" : "戻し";
            EXPECT_EQ(shell.messages,
                      std::vector<std::string>{
                          (byPaste ? "コピーした列「" + column + "」には、貼り付けできるコマがありません。"
                                   : "退避場所の列「" + column + "」には、戻せるコマがありません。") +
                          "\n\n次のコマは、学級と教科が一覧にありません。\n・「1-1 数学」\n・「1-2 国語」"
                          "\n\n一覧を直してから(いない学級、教科、先生は加えてから)、もう一度" + verb + "てください。" +
                          (byPaste ? "" : "要らない列なら、退避場所から削除してください。")});
            EXPECT_TRUE(shell.questions.empty());
            EXPECT_TRUE(Dump(doc) == before);
            EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);

            listAgain(std::make_shared<CellRoom2>(), "1-1");
            listAgain(std::make_shared<CellSubject2>(), "数学");
            shell.messages.clear();
            shell.yesNoAnswers = {true};
            if (byPaste) {
                SelectColumn(target);
                EXPECT_TRUE(ops.Paste());
            } else {
                EXPECT_FALSE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
                EXPECT_TRUE(shell.questions.empty());
                EXPECT_EQ(shell.messages,
                          std::vector<std::string>{
                              "退避場所の列「" + column + "」には、退避場所に残せないコマがあるため、戻せません。"
                              "\n\n次のコマは、学級と教科が一覧にありません。\n・「1-2 国語」"
                              "\n\n一覧を直してから(いない学級、教科、先生は加えてから)、もう一度戻してください。"
                              "要らない列なら、退避場所から削除してください。"});
                EXPECT_EQ(LessonOf(target, "鈴木"), "");
                listAgain(std::make_shared<CellRoom2>(), "1-2");
                listAgain(std::make_shared<CellSubject2>(), "国語");
                EXPECT_TRUE(ops.MoveCellsFromWorkArea(CPoint(0, 0), {}, CPoint(target, -1)));
                ExpectBackWithTheirTeachers(target);
                continue;
            }
            EXPECT_EQ(LessonOf(target, "鈴木"), "鈴木 1-1 数学");
            EXPECT_EQ(LessonOf(target, "高橋"), "");
            EXPECT_TRUE(shell.messages.empty());
            EXPECT_EQ(shell.questions,
                      std::vector<std::string>{
                          "コピーした列「" + column + "」には、貼り付けできないコマがあります。"
                          "\n\n次のコマは、学級と教科が一覧にありません。\n・「1-2 国語」\n\nはい: "
                          "これらのコマを除いて、残りのコマを貼り付けます。"
                          "\nいいえ: 何もしません。一覧を直してから(いない学級、教科、先生は加えてから)、もう一度"
                          "貼り付けてください。"});
            listAgain(std::make_shared<CellRoom2>(), "1-2");
            listAgain(std::make_shared<CellSubject2>(), "国語");
            EXPECT_EQ(Carried(), "- 鈴木/1-1/数学 高橋/1-2/国語 - ") << "the copied column stays held as it was";
        }
}

} // namespace


namespace {

// A held column that carries no lesson that shows (its places empty, or lessons naming nothing) changes
// nothing seen where it goes: its copy pasted, or it dropped back, does nothing and says so.
TEST_F(DocHeldColumnTest, AColumnCarryingNothingThatShowsSaysSo)
{
    for (const View& view : kViews)
        for (const bool byPaste : {true, false}) {
            SCOPED_TRACE(std::string(view.name) + (byPaste ? ", copied and pasted" : ", dropped"));
            Restart(view);
            const CellPtr column = Main().GetColHeaderCell(CPoint(x, -1))->Clone();
            column->SetCellList(CellVector{nullptr, MakeLesson(doc, "鈴木", "", "")});
            ASSERT_TRUE(Held().DoInsertRow(0, column));
            doc.GetCommandManager().Clear();
            const std::string name = Held().GetCell(CPoint(0, 0))->GetName();
            const std::string before = Dump(doc);
            shell.messages.clear();
            if (byPaste) {
                SelectHeld(0);
                ASSERT_TRUE(ops.Copy());
            }
            EXPECT_FALSE(PutHeldOnTarget(byPaste));
            EXPECT_EQ(shell.messages,
                      std::vector<std::string>{byPaste ? "コピーした列「" + name + "」には、貼り付けるコマがありません。"
                                                       : "退避場所の列「" + name +
                                                             "」には、戻すコマがありません。要らない列なら、退避場所から削除してください。"});
            EXPECT_TRUE(Dump(doc) == before);
            EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        }
}

} // namespace
