/*
 * Checks the two dialogs that edit correction values: one for a class and subject, one for a
 * subject, class and teacher. Each shows the corrections of the levels above read only, then its
 * own values, then the totals. Tests open a dialog on summary cells, change the own values inside
 * RunModal and compare the stored corrections, the totals counted by both summaries and the saved
 * bytes after an undo. SetUp puts in the lessons before it builds the summaries, and then clears
 * the command history so that counted edits are those of the test.
 */
#include "CellPropTestSupport.h"

#include "CellMaster.h"
#include "CellPropSumCorrectionDlg.h"
#include "CellSum.h"
#include "DocOperations.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "ToolkitFocus.h"

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace gui_test;
using namespace celltest;

namespace {

// The dated timetable has lessons of 佐藤 (1-1 国語, 2-1 国語, 1-1 数学) and 鈴木 (1-1 国語), so both
// summaries have those class-subject cells and pairs.
class CellPropSumCorrectionDlgTest : public CellPropDlgTest {
protected:
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        doc.SetViewMatrixType(0, true);
        MatrixBase2& timetable = *doc.GetCurrentMatrix();
        // The lessons give 国語 two classes and give 1-1 国語 two teachers, which the cases with
        // differing classes and with several teachers need.
        ASSERT_TRUE(PutLesson(doc, timetable, CPoint(0, 0), "佐藤", "1-1", "国語"));
        ASSERT_TRUE(PutLesson(doc, timetable, CPoint(1, 0), "佐藤", "2-1", "国語"));
        ASSERT_TRUE(PutLesson(doc, timetable, CPoint(2, 0), "佐藤", "1-1", "数学"));
        ASSERT_TRUE(PutLesson(doc, timetable, CPoint(3, 1), "鈴木", "1-1", "国語"));
        doc.GetSummary<MatrixSumRoomSubject2>();
        doc.GetSummary<MatrixSumSubjectRoomWeek>();
        // Drops the edits made by PutLesson; tests expect a count of exactly one command after OK
        // and undo that one.
        doc.GetCommandManager().Clear();
    }

    CellSubject2& Subject(const std::string& name)
    {
        return static_cast<CellSubject2&>(*Master(doc, CellKind::Subject, name));
    }

    MatrixBase2& Sums() { return *doc.GetSumRoomSubjectMatrix(); }
    MatrixBase2& Pairs() { return *doc.GetSumSubjectRoomWeekMatrix(); }

    // Searches the body for the cell whose references are this class and subject: reference 0 is
    // the class, 1 the subject. If none matches, the test is marked as failed but goes on with
    // (-1, -1).
    CPoint SumPos(const std::string& room, const std::string& subject)
    {
        for (int y = 0; y < static_cast<int>(Sums().GetRowCount()); ++y)
            for (int x = 0; x < static_cast<int>(Sums().GetColCount()); ++x) {
                const CellBase2* cell = Sums().GetCell(CPoint(x, y));
                if (cell && cell->GetCellType() == CellKind::SumRoomSubject && cell->GetRefCell(0) &&
                    cell->GetRefCell(0)->GetName() == room && cell->GetRefCell(1) &&
                    cell->GetRefCell(1)->GetName() == subject)
                    return CPoint(x, y);
            }
        ADD_FAILURE() << "no sum cell " << room << " " << subject;
        return CPoint(-1, -1);
    }

    CellSumRoomSubject2& Sum(const std::string& room, const std::string& subject)
    {
        return static_cast<CellSumRoomSubject2&>(*Sums().GetCellPtr(SumPos(room, subject)));
    }

    // Column 0 makes the place usable for both reads: GetCell takes the first body cell of the
    // row, and GetRowHeaderCell the pair itself. A missing row is reported without ending the
    // test.
    CPoint PairPos(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        auto& pairs = static_cast<MatrixSumSubjectRoomWeek&>(Pairs());
        const int row = pairs.FindRow(Master(doc, CellKind::Subject, subject).get(),
                                      Master(doc, CellKind::Room, room).get(),
                                      Master(doc, CellKind::Teacher, teacher).get());
        EXPECT_GE(row, 0) << subject << room << teacher;
        return CPoint(0, row);
    }

    CellSubjectRoom& Pair(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        return static_cast<CellSubjectRoom&>(*Pairs().GetRowHeaderCell(PairPos(subject, room, teacher)));
    }

    // The actual correction the weekly summary counts in the pair's row.
    int WeeklyCorrection(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        const auto* cell = dynamic_cast<const CellSumSubjectRoomWeek*>(Pairs().GetCell(PairPos(subject, room, teacher)));
        // INT_MIN marks a place without a weekly cell. It lies far outside the allowed
        // corrections, so it cannot pass for a real value.
        return cell ? cell->GetCorrectionNum(0) : INT_MIN;
    }

    // What the document holds for a class and subject, and for a pair.
    CorrectionValues SumCorrection(const std::string& room, const std::string& subject)
    {
        return doc.GetCorrections().OfClass(Master(doc, CellKind::Room, room).get(),
                                            Master(doc, CellKind::Subject, subject).get());
    }
    CorrectionValues PairCorrection(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        // Mind the order: the helper takes subject, class, teacher as the names in the dialog do,
        // while OfPair takes teacher, class, subject.
        return doc.GetCorrections().OfPair(Master(doc, CellKind::Teacher, teacher).get(),
                                           Master(doc, CellKind::Room, room).get(),
                                           Master(doc, CellKind::Subject, subject).get());
    }
    // The actual correction the pair's row counts: its class's, its own and its subject's.
    int PairTotal(const std::string& subject, const std::string& room, const std::string& teacher)
    {
        // Computed from the stored corrections and not read from a summary cell, so it can be
        // compared with WeeklyCorrection to show that the summary keeps up.
        return doc.GetCorrections()
            .RowTotalOf(Master(doc, CellKind::Teacher, teacher).get(), Master(doc, CellKind::Room, room).get(),
                        Master(doc, CellKind::Subject, subject).get())
            .curr;
    }
    // The class's counts with its and the subject's corrections, as the summary's pane shows them.
    CorrectionValues Corrected(const std::string& room, const std::string& subject)
    {
        return doc.GetSumRoomSubjectMatrix()->CorrectedCountsAt(SumPos(room, subject));
    }

    // Class-subject corrections as the user would have set them: one edit of the summary.
    void SetSumCorrection(const std::string& room, const std::string& subject, int curr, int plan)
    {
        // Values that already stand are left alone, so the assertion below is made only for an
        // edit that changes something.
        if (SumCorrection(room, subject) == CorrectionValues{curr, plan})
            return;
        // The place is derived from the summary cell itself, so it names the same class and
        // subject that the dialog edits through that cell.
        ASSERT_TRUE(DocOperations(doc).SetCorrections(
            {{*CorrectionPlace::Of(*Sums().GetCell(SumPos(room, subject))), CorrectionValues{curr, plan}}}));
    }

    static std::string Text(wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }

    // Every box of the dialog: names of each level, then actual and planned of each level above, the
    // own values and the totals.
    static std::vector<std::string> Boxes(const CCellPropSumCorrectionDlg& dialog, size_t levels)
    {
        // Levels run from the subject downwards. With two levels this gives 8 texts: 2 names, 2
        // for the subject, 2 own and 2 totals. With three levels it gives 11, as one more name and
        // one more upper level come in.
        std::vector<std::string> texts;
        for (size_t level = 0; level < levels; ++level)
            texts.push_back(Text(dialog.NameBox(level)));
        // Each level gives its actual value first and its planned one second; the expected lists
        // in the tests rely on that order.
        for (size_t level = 0; level < dialog.UpperLevelCount(); ++level)
            for (bool plan : {false, true})
                texts.push_back(Text(dialog.UpperEdit(level, plan)));
        for (bool plan : {false, true})
            texts.push_back(Text(dialog.OwnEdit(plan)));
        for (bool plan : {false, true})
            texts.push_back(Text(dialog.TotalEdit(plan)));
        return texts;
    }

    static std::vector<std::string> OwnAndTotals(const CCellPropSumCorrectionDlg& dialog)
    {
        // The boxes an edit can change, in the order actual, planned, own values before totals.
        // The names and upper levels are left out because they are read only.
        return {Text(dialog.OwnEdit(false)), Text(dialog.OwnEdit(true)), Text(dialog.TotalEdit(false)),
                Text(dialog.TotalEdit(true))};
    }

    static void Click(wxWindow* dialog, const char* name) { ClickButton(dialog->FindWindow(XRCID(name))); }
};

// The single action each row of the table below performs; TypeCurr types 7 and EmptyCurr clears
// the edit.
enum class Act { PlusCurr, MinusPlan, TypeCurr, EmptyCurr };

TEST_F(CellPropSumCorrectionDlgTest, ClassSubjectBoxesBeforeAndAfterAStepOrATypedValue)
{
    struct Target {
        const char* room;
        const char* subject;
        int curr, plan;  // own corrections before
        int currAfter, planAfter;
    };
    struct Case {
        const char* what;
        // Actual and planned correction by subject name. A subject that is not listed is set to 0,
        // so nothing carries over from an earlier row.
        std::map<std::string, std::pair<int, int>> subjectCorrections;
        std::vector<Target> targets;
        std::vector<std::string> before;  // names 2, subject 2, own 2, totals 2
        Act act;
        std::vector<std::string> after;   // own 2, totals 2
    };
    // A total is the subject's correction plus the own one: 2 + -1 = 1 in the first row, and 2 + 0
    // = 2 after the step. Own values that differ show empty, and a step gives both cells 1. Where
    // the subjects differ (2 and 5), the total stays empty even after both cells get 7. An emptied
    // edit shows an empty total but stores 0.
    const Case cases[] = {
        {"one cell", {{"国語", {2, 0}}}, {{"1-1", "国語", -1, 3, 0, 3}},
         {"国語", "国語-1-1", "2", "0", "-1", "3", "1", "3"}, Act::PlusCurr, {"0", "3", "2", "3"}},
        {"one cell, planned step", {{"国語", {0, -4}}}, {{"1-1", "国語", 0, 1, 0, 0}},
         {"国語", "国語-1-1", "0", "-4", "0", "1", "0", "-3"}, Act::MinusPlan, {"0", "0", "0", "-4"}},
        {"own actual corrections differ", {{"国語", {2, 1}}}, {{"1-1", "国語", 1, 0, 1, 0}, {"2-1", "国語", 4, 0, 1, 0}},
         {"国語", "国語-1-1,国語-2-1", "2", "1", "", "0", "", "1"}, Act::PlusCurr, {"1", "0", "3", "1"}},
        {"subjects whose corrections differ", {{"国語", {2, 0}}, {"数学", {5, 0}}},
         {{"1-1", "国語", 1, 0, 7, 0}, {"1-1", "数学", 1, 0, 7, 0}},
         {"国語,数学", "国語-1-1,数学-1-1", "", "0", "1", "0", "", "0"}, Act::TypeCurr, {"7", "0", "", "0"}},
        {"emptied by hand", {{"国語", {2, 0}}}, {{"1-1", "国語", -1, 0, 0, 0}},
         {"国語", "国語-1-1", "2", "0", "-1", "0", "1", "0"}, Act::EmptyCurr, {"", "0", "", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"国語", "数学", "英語"}) {
            const auto found = c.subjectCorrections.find(name);
            // Written straight into the subject, so it makes no command and counts as part of the
            // state saved below.
            Subject(name).m_currOffset = found == c.subjectCorrections.end() ? 0 : found->second.first;
            Subject(name).m_planOffset = found == c.subjectCorrections.end() ? 0 : found->second.second;
        }
        std::vector<CPoint> places;
        CellVector cells;
        for (const Target& t : c.targets) {
            // Overwrites whatever an earlier row left on this cell, so the target starts from the
            // own values its row lists.
            SetSumCorrection(t.room, t.subject, t.curr, t.plan);
            places.push_back(SumPos(t.room, t.subject));
            cells.push_back(Sums().GetCellPtr(places.back()));
        }
        // The preparing edits above must not be counted, nor be what Undo takes back.
        doc.GetCommandManager().Clear();
        // Taken after the preparation, so undoing the dialog's edit has to lead back to exactly
        // these bytes.
        const docfile::Bytes before = Saved();
        CCellPropSumRoomSubjectDlg dialog(doc.GetSumRoomSubjectMatrix());
        dialog.SetTargetCells(places, cells);
        const int result = RunModal(dialog, [&] {
            EXPECT_EQ(Boxes(dialog, 2), c.before);
            // Nothing has been edited yet; the act below must be what enables OK.
            EXPECT_FALSE(OkEnabled(&dialog));
            switch (c.act) {
            case Act::PlusCurr: Click(&dialog, "IDC_BUTTON_CURR_PLUS"); break;
            case Act::MinusPlan: Click(&dialog, "IDC_BUTTON_PLAN_MINUS"); break;
            case Act::TypeCurr: Retype(dialog.OwnEdit(false), "7"); break;
            case Act::EmptyCurr: Retype(dialog.OwnEdit(false), ""); break;
            }
            EXPECT_EQ(OwnAndTotals(dialog), c.after);
            EXPECT_TRUE(OkEnabled(&dialog));
            Ok(&dialog);
        });
        EXPECT_EQ(result, wxID_OK);
        // Every target must hold its value, including those whose own corrections differed before
        // and showed as an empty box.
        for (const Target& t : c.targets) {
            EXPECT_EQ(SumCorrection(t.room, t.subject), (CorrectionValues{t.currAfter, t.planAfter})) << t.room << t.subject;
        }
        // One OK is one command, even when it changed two cells, so a single undo takes back both.
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(Saved() == before);
    }
}

TEST_F(CellPropSumCorrectionDlgTest, ClassSubjectCorrectionIsCountedByBothSummaries)
{
    // A subject correction of 1 is present from the start, so the checks can tell it from the 3
    // added in the dialog.
    Subject("国語").m_currOffset = 1;
    // The plain number of lessons without corrections. It is read before the edit and is expected
    // to stay the base of the corrected count.
    const int counted = Sum("1-1", "国語").m_currNum;
    const int pairCorrection = PairTotal("国語", "1-1", "佐藤");
    const int weekly = WeeklyCorrection("国語", "1-1", "佐藤");
    EXPECT_EQ(weekly, pairCorrection);
    CCellPropSumRoomSubjectDlg dialog(doc.GetSumRoomSubjectMatrix());
    const CPoint place = SumPos("1-1", "国語");
    dialog.SetTargetCells({place}, {Sums().GetCellPtr(place)});
    const int result = RunModal(dialog, [&] {
        // Different values with opposite signs, so that actual and planned cannot be swapped
        // unnoticed.
        Retype(dialog.OwnEdit(false), "3");
        Retype(dialog.OwnEdit(true), "-2");
        Ok(&dialog);
    });
    ASSERT_EQ(result, wxID_OK);
    // Lessons, then the subject's 1, then the class's new 3. The planned count below gains only
    // -2, because the subject has no planned correction.
    EXPECT_EQ(Corrected("1-1", "国語").curr, counted + 1 + 3);
    EXPECT_EQ(Corrected("1-1", "国語").plan, Sum("1-1", "国語").m_planNum - 2);
    EXPECT_EQ(PairTotal("国語", "1-1", "佐藤"), pairCorrection + 3);
    // The pair's own correction was not touched; its row rises by 3 because it counts the
    // correction of its class and subject as well.
    EXPECT_EQ(WeeklyCorrection("国語", "1-1", "佐藤"), weekly + 3);
    ASSERT_TRUE(doc.Undo());
    // The weekly cell must follow the undo too, not only the edit.
    EXPECT_EQ(WeeklyCorrection("国語", "1-1", "佐藤"), weekly);
    EXPECT_EQ(Corrected("1-1", "国語").curr, counted + 1);
    EXPECT_EQ(PairTotal("国語", "1-1", "佐藤"), pairCorrection);
}

TEST_F(CellPropSumCorrectionDlgTest, PairDialogShowsTheLevelsAboveAndStoresItsOwnCorrections)
{
    Subject("国語").m_currOffset = 2;
    Subject("国語").m_planOffset = 1;
    SetSumCorrection("1-1", "国語", 3, 0);
    // The class-subject correction just set is preparation, so it must not be among the commands
    // counted below.
    doc.GetCommandManager().Clear();
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> pairs;  // subject, class, teacher
        std::vector<std::string> before;  // names 3, subject 2, class-subject 2, own 2, totals 2
        std::vector<std::string> after;   // after "＋" on the actual value: own 2, totals 2
    };
    // For 1-1 国語 the actual total is 2 + 3 + 0 = 5 and the planned one 1 + 0 + 0 = 1; a step makes
    // the first 6. In the last case 2-1 has no class-subject correction, so 3 and 0 differ: that
    // box and the total stay empty, while the own value still becomes 1 for both pairs.
    const Case cases[] = {
        {"one pair", {{"国語", "1-1", "佐藤"}},
         {"国語", "国語-1-1", "国語-1-1-佐藤", "2", "1", "3", "0", "0", "0", "5", "1"}, {"1", "0", "6", "1"}},
        {"two teachers of one class and subject", {{"国語", "1-1", "佐藤"}, {"国語", "1-1", "鈴木"}},
         {"国語", "国語-1-1", "国語-1-1-佐藤,国語-1-1-鈴木", "2", "1", "3", "0", "0", "0", "5", "1"},
         {"1", "0", "6", "1"}},
        {"class-subject corrections that differ", {{"国語", "1-1", "佐藤"}, {"国語", "2-1", "佐藤"}},
         {"国語", "国語-1-1,国語-2-1", "国語-1-1-佐藤,国語-2-1-佐藤", "2", "1", "", "0", "0", "0", "", "1"},
         {"1", "0", "", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CPoint> places;
        CellVector cells;
        for (const auto& p : c.pairs) {
            places.push_back(PairPos(p[0], p[1], p[2]));
            // The pair is the header cell of its row; the body cells hold weekly counts and are
            // not what this dialog edits.
            cells.push_back(Pairs().GetRowHeaderCell(places.back()));
        }
        const docfile::Bytes before = Saved();
        CCellPropSubjectRoomTeacherDlg dialog(doc.GetSumSubjectRoomWeekMatrix());
        dialog.SetTargetCells(places, cells);
        const int result = RunModal(dialog, [&] {
            EXPECT_EQ(Boxes(dialog, 3), c.before);
            Click(&dialog, "IDC_BUTTON_CURR_PLUS");
            EXPECT_EQ(OwnAndTotals(dialog), c.after);
            Ok(&dialog);
        });
        EXPECT_EQ(result, wxID_OK);
        for (const auto& p : c.pairs) {
            EXPECT_EQ(PairCorrection(p[0], p[1], p[2]), (CorrectionValues{1, 0})) << p[1] << p[2];
        }
        // The pair 国語, 1-1, 佐藤 is part of every case, so its total is 2 + 3 + 1 = 6 each time, and
        // the weekly summary has to agree.
        EXPECT_EQ(PairTotal("国語", "1-1", "佐藤"), 6);
        EXPECT_EQ(WeeklyCorrection("国語", "1-1", "佐藤"), 6);
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(Saved() == before);
        // Leaves an empty history for the next case, which again expects a count of one.
        doc.GetCommandManager().Clear();
    }
}

// Declared ahead because LevelDialog names the fixture in its function type, while the fixture in
// turn returns LevelDialogs.
class CorrectionDialogOfEachLevel;

// Each dialog of a level, with the cell it edits.
struct LevelDialog {
    const char* what;
    // Opens the dialog only when called, so its cells are read from the document as it stands at
    // that moment.
    std::function<std::unique_ptr<CCellPropSumCorrectionDlg>(CorrectionDialogOfEachLevel&)> open;
};

class CorrectionDialogOfEachLevel : public CellPropSumCorrectionDlgTest {
protected:
    // The functions are written inside a member, which lets them use the fixture's protected
    // helpers through t. Both dialogs are returned as their common base, so a test can run the
    // same steps on each.
    std::vector<LevelDialog> Levels()
    {
        return {{"class-subject",
                 [](CorrectionDialogOfEachLevel& t) {
                     auto dialog = std::make_unique<CCellPropSumRoomSubjectDlg>(t.doc.GetSumRoomSubjectMatrix());
                     const CPoint place = t.SumPos("1-1", "国語");
                     dialog->SetTargetCells({place}, {t.Sums().GetCellPtr(place)});
                     return dialog;
                 }},
                {"subject-class-teacher", [](CorrectionDialogOfEachLevel& t) {
                     auto dialog = std::make_unique<CCellPropSubjectRoomTeacherDlg>(t.doc.GetSumSubjectRoomWeekMatrix());
                     const CPoint place = t.PairPos("国語", "1-1", "佐藤");
                     dialog->SetTargetCells({place}, {t.Pairs().GetRowHeaderCell(place)});
                     return dialog;
                 }}};
    }
};

// The names and the levels above come first, read only: the keys start at the actual value edited.
TEST_F(CorrectionDialogOfEachLevel, OpensWithTheFocusOnTheValueItEdits)
{
    for (const LevelDialog& level : Levels()) {
        SCOPED_TRACE(level.what);
        const std::unique_ptr<CCellPropSumCorrectionDlg> dialog = level.open(*this);
        RunModal(*dialog, [&] {
            // Focus may arrive only after the dialog is shown, so the check waits for it instead
            // of asking once.
            EXPECT_TRUE(WaitFor([&] { return GetToolkitFocus(*dialog) == dialog->OwnEdit(false); }));
            dialog->EndModal(wxID_CANCEL);
        });
    }
}

// A correction beyond the bound of every correction is refused with the bound named, the dialog stays
// open on the value; at the bound it is taken, and a step does not pass it.
TEST_F(CorrectionDialogOfEachLevel, AValueBeyondTheBoundIsRefusedWithItsMessage)
{
    for (const LevelDialog& level : Levels()) {
        for (const bool plan : {false, true}) {
            SCOPED_TRACE(std::string(level.what) + (plan ? " planned" : " actual"));
            const docfile::Bytes before = Saved();
            const std::unique_ptr<CCellPropSumCorrectionDlg> dialog = level.open(*this);
            // A new recorder for each dialog, so the three messages counted below belong to this
            // run alone.
            MessageBoxRecorder boxes;
            const int result = RunModal(*dialog, [&] {
                // Just above the bound, just below it, and a number that does not fit into an int;
                // the last must be refused like the others and not wrap into the allowed range.
                for (const char* beyond : {"100000", "-100000", "2147483648"}) {
                    Retype(dialog->OwnEdit(plan), beyond);
                    Ok(dialog.get());
                    EXPECT_TRUE(dialog->IsModal()) << beyond;
                    // The focus goes back to the refused value, planned or actual, so the user can
                    // correct it right away.
                    EXPECT_EQ(GetToolkitFocus(*dialog), dialog->OwnEdit(plan)) << beyond;
                }
                // Three refused attempts must have left no trace in the document.
                EXPECT_TRUE(Saved() == before);
                Retype(dialog->OwnEdit(plan), "99999");
                Click(dialog.get(), plan ? "IDC_BUTTON_PLAN_PLUS" : "IDC_BUTTON_CURR_PLUS");
                EXPECT_EQ(Text(dialog->OwnEdit(plan)), "99999");
                Ok(dialog.get());
            });
            EXPECT_EQ(result, wxID_OK);
            EXPECT_EQ(boxes.Messages(), std::vector<std::string>(3, "補正値は-99999から99999までの整数で入力してください。"));
            // Takes back the stored 99999, so the next run starts from the same document.
            ASSERT_TRUE(doc.Undo());
            EXPECT_TRUE(Saved() == before);
        }
    }
}

TEST_F(CellPropSumCorrectionDlgTest, OnlyCellsOfTheDialogsKindAreEditable)
{
    // Each dialog is asked about its own kind of cell and about the other's. A null cell is not
    // editable either, and asking about it must be possible.
    CCellPropSumRoomSubjectDlg sums(doc.GetSumRoomSubjectMatrix());
    CCellPropSubjectRoomTeacherDlg pairs(doc.GetSumSubjectRoomWeekMatrix());
    const CellPtr sum = Sums().GetCellPtr(SumPos("1-1", "国語"));
    const CellPtr pair = Pairs().GetRowHeaderCell(PairPos("国語", "1-1", "佐藤"));
    EXPECT_TRUE(sums.IsEditableCell(sum));
    EXPECT_FALSE(sums.IsEditableCell(pair));
    EXPECT_TRUE(pairs.IsEditableCell(pair));
    EXPECT_FALSE(pairs.IsEditableCell(sum));
    EXPECT_FALSE(pairs.IsEditableCell(nullptr));
}

} // namespace
