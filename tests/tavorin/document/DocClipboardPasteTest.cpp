/*
 * Runs copy, cut, hold and paste through ops and checks what lands in the timetable, the holding
 * place, the clipboard and the undo history. A case selects cells, copies or cuts them, selects a
 * target and pastes; text cases hand the document a clipboard text instead. Questions and messages
 * are recorded by shell, and the answers to questions are queued there before the paste that may
 * ask them. Document dumps and step counts taken just before an operation show whether it changed
 * anything and whether undo gives back the same state.
 */
#include "DocEditTestSupport.h"

#include "DocClipboardText.h"

using namespace edittest;

namespace {

class DocClipboardPasteTest : public EditFixture {
protected:
    // Replaces the selection with single cells, each given as column then row. The matrix is
    // resolved at each call, so a case names one only when its cells lie outside Main(), as in the
    // holding place or the year plan.
    void Select(std::vector<CPoint> positions, MatrixBase2* matrix = nullptr)
    {
        std::vector<SelCellInfo> records;
        for (const CPoint& p : positions)
            records.emplace_back(matrix ? matrix : &Main(), p, SELKIND_CELL);
        doc.ClearSelection();
        doc.SetSelection(records, false);
    }

    // 鈴木 (row 1) teaches only 数学.
    void NarrowSuzuki()
    {
        // The teacher is built anew and put over the entry at index 1, so 数学 is the whole subject
        // list and nothing of the earlier entry remains to let another subject through.
        auto narrow = std::make_shared<CellTeacher2>();
        narrow->SetName("鈴木");
        narrow->AddSubject(Master(doc, CellKind::Subject, "数学"));
        doc.GetTeacherList()->DoSet(1, narrow, nullptr, true);
    }
};

TEST_F(DocClipboardPasteTest, TwoLessonsGiveTheTextOfTheirRectangle)
{
    // The lessons stand on a diagonal, so both kinds of gap show: the empty cell after the first
    // lesson leaves a bare tab before the line break, and the one before the second leaves a tab
    // at the start of its row. No line break follows the last row.
    const std::vector<CellVector> grid{{MakeLesson(doc, "田中", "1-1", "国語"), nullptr},
                                       {nullptr, MakeLesson(doc, "佐藤", "1-2", "数学")}};
    EXPECT_EQ(BuildClipboardText(grid), "\"1-1\n国語\n田中\n\"\t\n\t\"1-2\n数学\n佐藤\n\"");
    auto quoted = MakeLesson(doc, "田中", "1-1", "国語");
    // A lesson's text has line breaks inside it, so the cell is wrapped in quotes and quotes
    // within it are doubled. The comment "A" therefore ends the text as two quotes, A, and three
    // quotes, the last closing the cell.
    static_cast<CellClass2&>(*quoted).SetFreeComment("\"A\"");
    EXPECT_EQ(BuildClipboardText({{quoted}}), "\"1-1\n国語\n田中\n\"\"A\"\"\"");
}

TEST_F(DocClipboardPasteTest, CopyPutsTheSelectionsRectangleOnTheClipboard)
{
    Put(CPoint(2, 0), "佐藤", "1-1", "国語");
    Put(CPoint(3, 1), "鈴木", "1-2", "数学");
    // Selected in the opposite order to their place in the grid. The copy goes by position: the
    // text starts with column 2 of row 0, and the first copied cell is that one, not the one
    // selected first.
    Select({CPoint(3, 1), CPoint(2, 0)});
    EXPECT_TRUE(ops.Copy());
    const std::string put = "\"1-1\n国語\n佐藤\n\"\t\n\t\"1-2\n数学\n鈴木\n\"";
    EXPECT_EQ(shell.clipboardPuts, std::vector<std::string>{put});
    EXPECT_EQ(doc.GetClipboardText(), put);
    ASSERT_EQ(doc.GetCopiedSelection().size(), 2u);
    EXPECT_EQ(doc.GetCopiedSelection().front().GetPos(), CPoint(2, 0));
    // A clipboard that cannot be opened leaves no text behind; the internal copy still stands.
    shell.clipboardWorks = false;
    EXPECT_TRUE(ops.Copy());
    EXPECT_EQ(doc.GetClipboardText(), "");
    EXPECT_EQ(doc.GetCopiedSelection().size(), 2u);
}

TEST_F(DocClipboardPasteTest, ABlockPastedOnOneCellGrowsTheSelection)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 0), "佐藤", "1-2", "数学");
    Put(CPoint(0, 1), "鈴木", "2-1", "英語");
    // Three cells of a two by two block, with the corner at column 1, row 1 left out. The paste
    // must keep that shape rather than fill the rectangle.
    Select({CPoint(0, 0), CPoint(1, 0), CPoint(0, 1)});
    ASSERT_TRUE(ops.Copy());
    Select({CPoint(10, 2)});
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.Paste());
    // Each lesson keeps its offset from the block's top left cell, so column 1, row 0 lands on
    // column 11, row 2. The class and subject are carried over, while the teacher becomes that of
    // the row pasted on: 高橋 in row 2, 田中 in row 3.
    EXPECT_EQ(NameAt(Main(), CPoint(10, 2)), MakeLesson(doc, "高橋", "1-1", "国語")->GetName());
    EXPECT_EQ(NameAt(Main(), CPoint(11, 2)), MakeLesson(doc, "高橋", "1-2", "数学")->GetName());
    EXPECT_EQ(NameAt(Main(), CPoint(10, 3)), MakeLesson(doc, "田中", "2-1", "英語")->GetName());
    // The selection ends as the three cells that took a lesson, without the empty corner.
    EXPECT_EQ(doc.GetSelection().size(), 3u);
    ExpectUndoRedo(before);
}

TEST_F(DocClipboardPasteTest, TooSmallATargetAndTheHoldingPlaceAreRefused)
{
    for (int x = 0; x < 4; ++x)
        Put(CPoint(x, 0), "佐藤", "1-1", "国語");
    Select({CPoint(0, 0), CPoint(1, 0), CPoint(2, 0), CPoint(3, 0)});
    ASSERT_TRUE(ops.Copy());
    // Two cells for a block of four. A single target cell would be grown to fit, but a target of
    // several cells is taken as the wanted area and has to be large enough.
    Select({CPoint(10, 1), CPoint(11, 1)});
    EXPECT_FALSE(ops.Paste());
    Hold("1-2", "数学");
    Select({CPoint(0, 0)}, &Held());
    EXPECT_FALSE(ops.Paste());
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"コピー先の領域が足りません。", "待避領域へのペーストは出来ません。"}));
}

TEST_F(DocClipboardPasteTest, TheMoveLimitQuestionAndItsThreeAnswers)
{
    SetOptions(true, false, true);
    // The target row is 鈴木's, so of the three lessons only the middle one, 数学, can go there under
    // the limits. That gives a mixed block, for which all three answers lead to different rows.
    NarrowSuzuki();
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 0), "佐藤", "1-2", "数学");
    Put(CPoint(2, 0), "佐藤", "2-1", "英語");
    const std::string question = "移動制限が有効のため貼り付けできないコマがあります。無視して移動しますか？\r\n"
                                 "[はい:全て移動][いいえ：移動できるコマのみ移動][貼り付けをキャンセル]";
    struct Case {
        // The answer given, what Paste returns for it, and the names expected in columns 10 to 12
        // of row 1 afterwards.
        DocShell::Answer answer;
        bool result;
        std::vector<std::string> row;
    } cases[] = {
        {DocShell::Answer::Cancel, false, {"", "", ""}},
        {DocShell::Answer::No, true, {"", "1-2数学鈴木", ""}},
        {DocShell::Answer::Yes, true, {"1-1国語鈴木", "1-2数学鈴木", "2-1英語鈴木"}},
    };
    for (const Case& c : cases) {
        Select({CPoint(0, 0), CPoint(1, 0), CPoint(2, 0)});
        ASSERT_TRUE(ops.Copy());
        Select({CPoint(10, 1)});
        shell.questions.clear();
        shell.answers = {c.answer};
        EXPECT_EQ(ops.Paste(), c.result);
        EXPECT_EQ(shell.questions, std::vector<std::string>{question});
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(NameAt(Main(), CPoint(10 + x, 1)), c.row[static_cast<size_t>(x)]) << x;
        // Yes sets the limits aside for that paste alone. Were the suspension to outlast it, the
        // next paste would ask nothing.
        EXPECT_FALSE(doc.IsMoveLimitSuspended());
        // The target cells have to be empty again for the next answer. Cancel pasted nothing, so
        // it has no step of its own to take back.
        if (c.result)
            doc.Undo();
    }
    // Every lesson refused: a yes/no question.
    Select({CPoint(0, 0), CPoint(2, 0)});
    // 国語 and 英語 are both beyond 鈴木, so no part of the block could go. Moving only what fits is
    // then no choice, and No ends the paste with nothing done.
    ASSERT_TRUE(ops.Copy());
    Select({CPoint(10, 1)});
    shell.questions.clear();
    shell.answers = {DocShell::Answer::No};
    EXPECT_FALSE(ops.Paste());
    EXPECT_EQ(shell.questions,
              std::vector<std::string>{"移動制限が有効のため貼り付けできるコマがありません。無視して移動しますか？"});
}

TEST_F(DocClipboardPasteTest, APasteTakesBackOnlyWhatTheLastCutHeld)
{
    doc.SetWorkAreaDistType(0);
    Hold("1-1", "国語"); // held earlier, not by the cut
    // Kept as a pointer because the lesson cut below is of the same class and subject. Only the
    // identity of the cell tells afterwards which of the two was taken out of the holding place.
    const CellPtr older = Held().GetCellPtr(CPoint(0, 0));
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Select({CPoint(0, 0)});
    const auto counts = CountLessons(doc);
    // A cut without complete deletion moves the lesson to the holding place, which gives it a
    // second row while the lesson counts stay as they were.
    ASSERT_TRUE(ops.DeleteSelection(false));
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    ASSERT_EQ(Held().GetRowCount(), 2u);
    EXPECT_EQ(CountLessons(doc), counts);
    Select({CPoint(4, 0)});
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.Paste());
    EXPECT_EQ(NameAt(Main(), CPoint(4, 0)), MakeLesson(doc, "佐藤", "1-1", "国語")->GetName());
    // The pasted lesson leaves the holding place as it enters the timetable. If it stayed, the
    // same lesson would count twice and the comparison with the counts below would fail.
    ASSERT_EQ(Held().GetRowCount(), 1u);
    EXPECT_EQ(Held().GetCellPtr(CPoint(0, 0)), older);
    EXPECT_EQ(CountLessons(doc), counts);
    ExpectUndoRedo(before);
    // A second paste of the same copy takes nothing more out of the holding place.
    Select({CPoint(6, 0)});
    EXPECT_TRUE(ops.Paste());
    EXPECT_EQ(Held().GetRowCount(), 1u);
}

TEST_F(DocClipboardPasteTest, DeleteCompletelyKeepsNothing)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Select({CPoint(0, 0)});
    const std::string before = Dump(doc);
    // With true the lesson goes nowhere: no row in the holding place, no copied cells and no text,
    // so undo is what brings it back.
    EXPECT_TRUE(ops.DeleteSelection(true));
    EXPECT_EQ(NameAt(Main(), CPoint(0, 0)), "");
    EXPECT_EQ(Held().GetRowCount(), 0u);
    EXPECT_TRUE(doc.GetClipboardCells().empty());
    EXPECT_EQ(doc.GetClipboardText(), "");
    ExpectUndoRedo(before);
}

TEST_F(DocClipboardPasteTest, TextPastedIntoTheYearPlanFillsItsFields)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    MatrixBase2& matrix = *doc.GetMatrixYearSchedule();
    const int event = plan.GetFldColIdx(YearScheduleFiledType::FLD_SCHOOL_EVENT);
    Select({CPoint(event, 10)}, &matrix);
    // Two rows of three fields, the last row ending in two empty ones. Rows go to successive days
    // from index 10, and fields to successive columns from the school event on.
    doc.OnClipboardUpdate(std::string("入学式\t遠足\t\"C:\\data\"\n始業式\t\t"));
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.Paste());
    EXPECT_EQ(plan.GetDayList()[10].GetFldText(YearScheduleFiledType::FLD_SCHOOL_EVENT), "入学式");
    EXPECT_EQ(plan.GetDayList()[10].GetFldText(static_cast<unsigned>(plan.GetColFldType(event + 1))), "遠足");
    EXPECT_EQ(plan.GetDayList()[11].GetFldText(YearScheduleFiledType::FLD_SCHOOL_EVENT), "始業式");
    ExpectUndoRedo(before);
    // Past the last column: refused, nothing changes.
    Select({CPoint(static_cast<int>(matrix.GetColCount()) - 2, 10)}, &matrix);
    const std::string now = Dump(doc);
    EXPECT_FALSE(ops.Paste());
    EXPECT_EQ(shell.messages.back(), "領域サイズが異なるためコピーできません。");
    EXPECT_TRUE(Dump(doc) == now);
}

TEST_F(DocClipboardPasteTest, TextPastedIntoTheDatedScheduleMakesLessonsOfTheRow)
{
    doc.SetViewMatrixType(0, true);
    MatrixBase2& actual = *doc.GetMatrixTeacherHour();
    ASSERT_EQ(doc.GetCurrentMatrix().get(), &actual);
    Select({CPoint(8, 2)});
    // The first field names 佐藤 but is pasted on 高橋's row, and the row decides the teacher. The
    // second has a piece that names nothing in the school, followed after a comma by a class; the
    // unknown piece must neither throw nor keep 1-2 from being found.
    doc.OnClipboardUpdate(std::string("\"1-1\n国語\n佐藤\n\"\tC:\\data,1-2"));
    EXPECT_NO_THROW(EXPECT_TRUE(ops.Paste()));
    EXPECT_EQ(NameAt(actual, CPoint(8, 2)), MakeLesson(doc, "高橋", "1-1", "国語")->GetName());
    const auto* second = dynamic_cast<const CellClass2*>(actual.GetCell(CPoint(9, 2)));
    ASSERT_TRUE(second);
    EXPECT_EQ(NameOf(second->GetRoom()), "1-2");
    // A text pasted into the timetable changes nothing.
    doc.SetViewMatrixType(1, true);
    Select({CPoint(0, 0)});
    // The text from above is still on the clipboard. Paste returns true here, so the unchanged
    // step count is what shows that nothing was done.
    const size_t steps = doc.GetCommandManager().GetCount();
    EXPECT_TRUE(ops.Paste());
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
}

TEST_F(DocClipboardPasteTest, ACutDayRowOfThePlanClearsAllButTheWeekFields)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    MatrixBase2& matrix = *doc.GetMatrixYearSchedule();
    {
        DocEdit edit(doc);
        edit.SetFldText(3, YearScheduleFiledType::FLD_SCHOOL_EVENT, "行事");
        edit.SetFldText(3, YearScheduleFiledType::FLD_NOTE, "備考");
    }
    const std::string weekNo = plan.GetDayList()[3].GetFldText(YearScheduleFiledType::FLD_WEEK_NO);
    doc.ClearSelection();
    // A whole row is selected by its row number with -1 as the column; whole columns below use -1
    // as the row.
    doc.SetSelection({SelCellInfo(&matrix, CPoint(-1, 3), SELKIND_ROW)}, false);
    const std::string before = Dump(doc);
    EXPECT_TRUE(ops.DeleteSelection(false));
    const YearSchedule::DayInfo& day = plan.GetDayList()[3];
    EXPECT_EQ(day.GetFldText(YearScheduleFiledType::FLD_SCHOOL_EVENT), "");
    EXPECT_EQ(day.GetFldText(YearScheduleFiledType::FLD_NOTE), "");
    EXPECT_EQ(day.GetFldText(30), "");
    EXPECT_EQ(day.GetFldText(YearScheduleFiledType::FLD_WEEK_NO), weekNo);
    ExpectUndoRedo(before);
}

// A week pattern's column pasted into a dated timetable, or a dated column into a week pattern, cannot go
// there whatever the move limits say: the paste asks nothing and says why.
TEST_F(DocClipboardPasteTest, AColumnOfTheOtherKindOfTimetableIsRefusedWithWhyAndNoQuestion)
{
    // View 1 is the week pattern and view 2 the dated timetable. The second case leaves its
    // message empty because only a part of that message is compared further down.
    const struct {
        const char* what;
        int from;
        int to;
        const char* said;
    } cases[] = {
        {"a week pattern's column into the dated timetable", 1, 2,
         "時間割の列「月１」は、先生日課表には貼り付けできません。時間割に貼り付けてください。"},
        {"a dated column into the week pattern", 2, 1, ""},
    };
    for (const auto& c : cases)
        for (const bool limits : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (limits ? ", move limits on" : ", move limits off"));
            SetOptions(limits, limits, limits);
            doc.SetViewMatrixType(c.from, true);
            const int column = c.from == 1 ? 0 : PeriodColumn(doc, 2, 0);
            Put(CPoint(column, 1), "鈴木", "1-1", "数学");
            doc.ClearSelection();
            doc.SetSelection({SelCellInfo(&Main(), CPoint(column, -1), SELKIND_COL)}, false);
            ASSERT_TRUE(ops.DeleteSelection(false));
            doc.SetViewMatrixType(c.to, true);
            const int other = c.to == 1 ? 3 : PeriodColumn(doc, 3, 2);
            doc.ClearSelection();
            doc.SetSelection({SelCellInfo(&Main(), CPoint(other, -1), SELKIND_COL)}, false);
            const std::string before = Dump(doc);
            const size_t steps = doc.GetCommandManager().GetCount();
            shell.questions.clear();
            shell.messages.clear();
            // A Yes stands ready for either kind of question, so a paste that did ask would be
            // told to go on and would show in the checks below.
            shell.answers = {DocShell::Answer::Yes};
            shell.yesNoAnswers = {true};
            EXPECT_FALSE(ops.Paste());
            EXPECT_EQ(shell.questions, std::vector<std::string>());
            ASSERT_EQ(shell.messages.size(), 1u);
            if (c.to == 2)
                EXPECT_EQ(shell.messages[0], c.said);
            else
                EXPECT_NE(shell.messages[0].find("時間割には貼り付けできません"), std::string::npos) << shell.messages[0];
            EXPECT_TRUE(Dump(doc) == before);
            EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
            // One document serves all four rounds. Undoing everything, the cut and the lesson put
            // before it included, keeps a round from finding what the last one left.
            while (doc.GetCommandManager().CanUndo())
                ASSERT_TRUE(doc.Undo());
        }
}

// The move-limit question comes only where setting the limits aside lets more go: with the limits off a
// block reaching past the grid's last teacher pastes what fits and says why the rest did not go.
TEST_F(DocClipboardPasteTest, ABlockReachingPastTheGridAsksNothingAndSaysWhy)
{
    Put(CPoint(0, 0), "佐藤", "1-1", "国語");
    Put(CPoint(0, 1), "鈴木", "1-2", "数学");
    Select({CPoint(0, 0), CPoint(0, 1)});
    ASSERT_TRUE(ops.Copy());
    const int last = static_cast<int>(Main().GetRowCount()) - 1;
    // The block is two rows high and starts on the last row, so its second lesson falls one row
    // below the grid. The first still goes in, and that is enough for Paste to return true.
    Select({CPoint(5, last)});
    shell.answers = {DocShell::Answer::Yes};
    EXPECT_TRUE(ops.Paste());
    EXPECT_EQ(shell.questions, std::vector<std::string>());
    EXPECT_EQ(NameAt(Main(), CPoint(5, last)), MakeLesson(doc, "田中", "1-1", "国語")->GetName());
    EXPECT_EQ(shell.messages, std::vector<std::string>{"貼り付け先が表の外にあるため、貼り付けできません。"});
}

// A column without a lesson has nothing to hold: holding or cutting it records no step and leaves the
// document unmodified.
TEST_F(DocClipboardPasteTest, HoldingOrCuttingAnEmptyColumnRecordsNothing)
{
    for (const int view : {1, 2}) {
        SCOPED_TRACE(view == 1 ? "week pattern" : "dated");
        doc.SetViewMatrixType(view, true);
        const int column = view == 1 ? 4 : PeriodColumn(doc, 2, 3);
        const std::string before = Dump(doc);
        // Three ways to the holding place are tried on the same empty column: moving the column
        // directly, cutting the selected column, and moving the selection.
        EXPECT_FALSE(ops.MoveCellsToWorkArea(CPoint(column, -1), {}, CPoint(0, -1)));
        doc.ClearSelection();
        doc.SetSelection({SelCellInfo(&Main(), CPoint(column, -1), SELKIND_COL)}, false);
        EXPECT_FALSE(ops.DeleteSelection(false));
        EXPECT_FALSE(ops.MoveSelectionToWorkArea(CPoint(0, 0)));
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(Dump(doc) == before);
    }
}

} // namespace
