/*
 * Checks the dialog that edits the class, subject, comment, emphasis and colour of one or more
 * lessons in a timetable. A test puts lessons into the document, builds the dialog for chosen
 * places, acts on it inside the modal loop and then reads the document, the undo history or the
 * dialog's ini file. Building the dialog clears the undo history first, so any command counted
 * later came from the dialog. The comment history is kept in the ini file and is saved apart from
 * the lessons, even when the dialog is cancelled.
 */
#include "CellPropTestSupport.h"

#include "CellMaster.h"
#include "CellPropClassDlg.h"
#include "DocOperations.h"
#include "IniFile.h"
#include "MultiValueControls.h"
#include "TextUtils.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>

using namespace gui_test;
using namespace celltest;

namespace {

// Rows of the dated timetable are the teachers in list order; column c is period c + 1 of Monday 1 April.
constexpr int kSato = 0;
constexpr int kSuzuki = 1;
constexpr int kTakahashi = 2;

// Fixes the dated timetable as the current view, because places, rows and columns below are read
// against whatever matrix is current.
class CellPropClassDlgTest : public CellPropDlgTest {
protected:
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        doc.SetViewMatrixType(0, true);
    }

    // Looked up on each call and not stored, since a test may switch the view and then needs the
    // other matrix.
    MatrixBase2& Timetable() { return *doc.GetCurrentMatrix(); }

    // The row must be 0 to 2, as it also picks the teacher's name. Empty room and subject give a
    // lesson with a teacher only. The assertion leaves just this helper on failure; the calling
    // test goes on.
    void Put(int row, int col, const std::string& room, const std::string& subject)
    {
        const std::string teachers[] = {"佐藤", "鈴木", "高橋"};
        ASSERT_TRUE(PutLesson(doc, Timetable(), CPoint(col, row), teachers[row], room, subject));
    }

    // The cast is unchecked, so the place must hold a lesson cell. Fetch it again after an edit:
    // setting a place can put another cell object there, and an older reference would then not
    // show the result.
    CellClass2& Lesson(int row, int col)
    {
        return static_cast<CellClass2&>(*Timetable().GetCellPtr(CPoint(col, row)));
    }

    std::unique_ptr<CCellPropClassDlg> Dialog(const std::vector<CPoint>& places)
    {
        // Drops the commands that Put recorded. Afterwards a count of 1 means one command from the
        // dialog, and a single undo returns to the state just before it opened. Lessons must
        // therefore be placed before this call.
        doc.GetCommandManager().Clear();
        auto dialog = std::make_unique<CCellPropClassDlg>(doc.GetCurrentMatrix());
        // Cells and places run in parallel: cells[i] is the lesson at places[i].
        CellVector cells;
        for (const CPoint& place : places)
            cells.push_back(Timetable().GetCellPtr(place));
        dialog->SetTargetCells(places, cells);
        // Without teacher choice the teacher is shown but cannot be changed.
        dialog->SetTeacherChoice(false);
        return dialog;
    }

    // Empties the 3 by 3 corner in which the cases place their lessons. The nine commands are
    // recorded together as one edit.
    void ClearLessons()
    {
        auto list = std::make_shared<CommandList>();
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                list->Add(Timetable().SetCell(CPoint(col, row), std::make_shared<CellClass2>()));
        RecordAsEdit(doc, list);
    }

    static std::vector<std::string> Entries(const CHeaderListComboBox* combo)
    {
        std::vector<std::string> names;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            names.push_back(combo->GetItemText(static_cast<int>(i)).utf8_string());
        return names;
    }

    // Runs the pending events after setting the text, so the dialog has reacted before the next
    // step looks at it.
    static void TypeComment(CCellPropClassDlg* dialog, const std::string& text)
    {
        dialog->CommentCombo()->SetValue(wxString::FromUTF8(text));
        Pump();
    }

    // SetValue on a wxCheckBox sends no event, so the dialog would not notice the new state. The
    // event a click would cause is built and sent by hand.
    static void Tick(wxCheckBox* check)
    {
        check->SetValue(!check->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
        event.SetEventObject(check);
        event.SetInt(check->GetValue());
        check->GetEventHandler()->ProcessEvent(event);
        Pump();
    }

    std::filesystem::path IniPath() const { return m_folder.Path() / "CellPropClassDlg.ini"; }

    // Writes the file the dialog reads: a count, then one numbered key per word, newest first. Two
    // words give WordNum=2, Word000 and Word001. It has to run before the dialog is built.
    void WriteHistory(const std::vector<std::string>& words)
    {
        std::string text = "[Setting]\nWordNum=" + std::to_string(words.size()) + "\n";
        for (size_t i = 0; i < words.size(); ++i)
            text += FormatStr("Word%03d=", static_cast<int>(i)) + words[i] + "\n";
        WriteFile(IniPath(), text);
    }

    std::vector<std::string> ReadHistory() const
    {
        IniFile file;
        file.Load(IniPath().string());
        std::vector<std::string> words;
        // A missing count reads as 0 and so as an empty history.
        const int count = file.GetInt("Setting", "WordNum", 0);
        for (int i = 0; i < count; ++i)
            words.push_back(file.GetString("Setting", FormatStr("Word%03d", i), ""));
        return words;
    }
};

TEST_F(CellPropClassDlgTest, OffersTheClassesStillFreeInTheSelectedPeriods)
{
    // A compound class of 1-1 and 2-1.
    auto compound = std::make_shared<CellRoom2>();
    compound->SetName("合同");
    compound->SetMemberCells({Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Room, "2-1")});
    // Position -1 appends, which is why 合同 comes last in the lists below.
    ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, compound));
    struct Lesson {
        int row, col;
        const char* room;
    };
    struct Case {
        const char* what;
        std::vector<Lesson> lessons;
        std::vector<CPoint> targets;
        std::vector<std::string> offered;  // by the class combo, after its empty entry
    };
    // A class is offered unless an unselected lesson uses it in one of the selected periods, and a
    // compound class and its members block each other. In the case with several periods, 2-1 is
    // taken in the first and 3-1 in the second; 合同 falls with its member 2-1. 1-1 is used only by
    // the lessons being edited, so it alone is left.
    const Case cases[] = {
        {"another teacher's lesson in the period", {{kSato, 0, "1-1"}, {kSuzuki, 0, "2-1"}}, {CPoint(0, kSato)},
         {"1-1", "3-1"}},
        {"a member of a compound class is busy", {{kSato, 0, "3-1"}, {kSuzuki, 0, "2-1"}}, {CPoint(0, kSato)},
         {"1-1", "3-1"}},
        {"the compound class is busy, so are its members", {{kSato, 0, "3-1"}, {kSuzuki, 0, "合同"}},
         {CPoint(0, kSato)}, {"3-1"}},
        {"the edited lesson's own compound class", {{kSato, 0, "合同"}, {kSuzuki, 0, "3-1"}}, {CPoint(0, kSato)},
         {"1-1", "2-1", "合同"}},
        {"a lesson in another period does not count", {{kSato, 0, "1-1"}, {kSuzuki, 1, "2-1"}}, {CPoint(0, kSato)},
         {"1-1", "2-1", "3-1", "合同"}},
        {"several selected periods", {{kSato, 0, "1-1"}, {kSato, 1, "1-1"}, {kSuzuki, 1, "3-1"}, {kTakahashi, 0, "2-1"}},
         {CPoint(0, kSato), CPoint(1, kSato)}, {"1-1"}},
        {"an empty cell of a teacher", {{kSuzuki, 2, "3-1"}}, {CPoint(2, kSato)}, {"1-1", "2-1", "合同"}},
    };
    for (const Case& c : cases) {
        // The cases share one document, so lessons of the previous case would otherwise occupy
        // classes here.
        ClearLessons();
        for (const Lesson& l : c.lessons)
            Put(l.row, l.col, l.room, "国語");
        auto dialog = Dialog(c.targets);
        RunModal(*dialog, [&] {
            std::vector<std::string> expected = {""};
            expected.insert(expected.end(), c.offered.begin(), c.offered.end());
            EXPECT_EQ(Entries(dialog->RoomCombo()), expected) << c.what;
            std::vector<std::string> all = Entries(dialog->AllRoomCombo());
            // Only the classes matter here, so an empty entry is removed before comparing.
            all.erase(std::remove(all.begin(), all.end(), ""), all.end());
            // The full list ignores what is busy and must be the same in each case.
            EXPECT_EQ(all, (std::vector<std::string>{"1-1", "2-1", "3-1", "合同"})) << c.what;
            dialog->EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(CellPropClassDlgTest, OffersTheTeachersSubjectsAndTheNonStandardOnes)
{
    // Added as the non-standard subject: it is offered below to 佐藤 although it is not one of his
    // own.
    ASSERT_TRUE(DocOperations(doc).AddHeaderCell(
        -1, std::make_shared<CellSubject2>("行事", "", false, false, true, true, false, false, false, 0)));
    auto& sato = static_cast<CellTeacher2&>(*Master(doc, CellKind::Teacher, "佐藤"));
    sato.ClearSubjects();
    sato.AddSubject(Master(doc, CellKind::Subject, "数学"));
    // A teacher with no subjects in charge is not restricted, so the whole list is offered and not
    // an empty one.
    static_cast<CellTeacher2&>(*Master(doc, CellKind::Teacher, "鈴木")).ClearSubjects();
    Put(kSato, 0, "1-1", "数学");
    Put(kSuzuki, 1, "2-1", "国語");
    const std::vector<std::string> everySubject = {"", "国語", "数学", "英語", "行事"};
    struct Case {
        const char* what;
        CPoint target;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"a teacher with one subject in charge", CPoint(0, kSato), {"", "数学", "行事"}},
        {"a teacher without subjects in charge", CPoint(1, kSuzuki), everySubject},
    };
    for (const Case& c : cases) {
        auto dialog = Dialog({c.target});
        RunModal(*dialog, [&] {
            EXPECT_EQ(Entries(dialog->SubjectCombo()), c.offered) << c.what;
            EXPECT_EQ(Entries(dialog->AllSubjectCombo()), everySubject) << c.what;
            // The qualified call asks wxWindow itself for the shown state and bypasses an override
            // in the combo class. The two combos take turns: the short list is visible at first
            // and the full one hidden.
            EXPECT_TRUE(dialog->SubjectCombo()->wxWindow::IsShown());
            EXPECT_FALSE(dialog->AllSubjectCombo()->wxWindow::IsShown());
            dialog->EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(CellPropClassDlgTest, OneLessonTakesTheNewSubjectAndKeepsEverythingElseAsOneUndoStep)
{
    Put(kSato, 0, "1-1", "国語");
    // Set on the cell directly, before the snapshot, so it is part of the state that the undo must
    // bring back.
    Lesson(kSato, 0).SetEmphasis(true);
    const docfile::Bytes before = Saved();
    auto dialog = Dialog({CPoint(0, kSato)});
    const int result = RunModal(*dialog, [&] {
        // A single lesson shows its teacher in the disabled combo; the label with several names is
        // used only for more than one.
        EXPECT_TRUE(dialog->TeacherCombo()->wxWindow::IsShown());
        EXPECT_FALSE(dialog->TeacherCombo()->IsEnabled());
        EXPECT_FALSE(dialog->TeacherNames()->IsShown());
        EXPECT_EQ(dialog->TeacherCombo()->GetSelectedCell()->GetName(), "佐藤");
        EXPECT_EQ(dialog->EmphasisCheck()->Get3StateValue(), wxCHK_CHECKED);
        // OK stays disabled until something differs from the lesson, so pressing it always means
        // an edit.
        EXPECT_FALSE(OkEnabled(dialog.get()));
        Choose(dialog->SubjectCombo(), EntryOf(dialog->SubjectCombo(), "英語"));
        EXPECT_TRUE(OkEnabled(dialog.get()));
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    CellClass2& lesson = Lesson(kSato, 0);
    EXPECT_EQ(lesson.GetSubject()->GetName(), "英語");
    EXPECT_EQ(lesson.GetRoom()->GetName(), "1-1");
    EXPECT_EQ(lesson.GetTeacher()->GetName(), "佐藤");
    EXPECT_TRUE(lesson.IsEmphasis());
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    ASSERT_TRUE(doc.Undo());
    // Comparing the whole saved document also catches side effects on fields that this test does
    // not name.
    EXPECT_TRUE(Saved() == before);
}

TEST_F(CellPropClassDlgTest, EscapeAndEnterWhileAListIsOpenBelongToTheList)
{
    Put(kSato, 0, "1-1", "国語");
    auto dialog = Dialog({CPoint(0, kSato)});
    const int result = RunModal(*dialog, [&] {
        CHeaderListComboBox* combo = dialog->SubjectCombo();
        // Chosen first, so the check after the loop can tell whether either key disturbed the
        // choice.
        Choose(combo, EntryOf(combo, "英語"));
        for (const int key : {WXK_ESCAPE, WXK_RETURN}) {
            SCOPED_TRACE(key);
            combo->Popup();
            // The popup opens through events, so the key is sent only once the list is really up;
            // earlier it would go to the dialog.
            ASSERT_TRUE(WaitFor([&] { return combo->IsPopupShown(); }));
            PressKey(combo, key);
            // The key closes the list and goes no further.
            ASSERT_TRUE(WaitFor([&] { return !combo->IsPopupShown(); }));
            // An Escape passed on would have cancelled the dialog, and an Enter would have pressed
            // OK.
            EXPECT_TRUE(dialog->IsModal());
        }
        EXPECT_EQ(combo->GetSelectedCell()->GetName(), "英語");
        // With the list closed Escape cancels the dialog as before.
        PressKey(combo, WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(CellPropClassDlgTest, SeveralDifferingLessonsKeepTheirOwnValuesButTheOneChanged)
{
    Put(kSato, 0, "1-1", "国語");
    Put(kSuzuki, 1, "2-1", "数学");
    Lesson(kSuzuki, 1).SetFreeComment("");
    const docfile::Bytes before = Saved();
    // The two lessons differ in teacher, period, class and subject, so just the emphasis and the
    // comment have a common value to show.
    auto dialog = Dialog({CPoint(0, kSato), CPoint(1, kSuzuki)});
    const int result = RunModal(*dialog, [&] {
        EXPECT_TRUE(dialog->TeacherNames()->IsShown());
        EXPECT_FALSE(dialog->TeacherCombo()->wxWindow::IsShown());
        EXPECT_EQ(dialog->TeacherNames()->GetLabel().utf8_string(), "佐藤,鈴木");
        // Differing subjects show the blank entry, which still lets OK through.
        EXPECT_EQ(dialog->SubjectCombo()->GetSelection(), 0);
        // The blank means differing values and is not a choice of no subject. OK must leave such a
        // field alone.
        EXPECT_TRUE(dialog->SubjectCombo()->IsUndecided());
        EXPECT_EQ(dialog->CommentCombo()->GetValue(), "");
        // Both lessons are without emphasis, so one click sets it for both.
        ClickButton(dialog->EmphasisCheck());
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(Lesson(kSato, 0).IsEmphasis());
    EXPECT_TRUE(Lesson(kSuzuki, 1).IsEmphasis());
    // From here on, each lesson must still have its own class, subject and teacher: only the field
    // the user touched is written.
    EXPECT_EQ(Lesson(kSato, 0).GetSubject()->GetName(), "国語");
    EXPECT_EQ(Lesson(kSuzuki, 1).GetSubject()->GetName(), "数学");
    EXPECT_EQ(Lesson(kSato, 0).GetRoom()->GetName(), "1-1");
    EXPECT_EQ(Lesson(kSuzuki, 1).GetRoom()->GetName(), "2-1");
    EXPECT_EQ(Lesson(kSuzuki, 1).GetTeacher()->GetName(), "鈴木");
    // Two lessons were changed, yet a single command covers both, so one undo is enough.
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(Saved() == before);
}

TEST_F(CellPropClassDlgTest, AClassChosenBeforeSwitchingToAllClassesIsStillApplied)
{
    Put(kSato, 0, "1-1", "国語");
    // Keeps 2-1 busy in this period, so the short list has 1-1 and 3-1 but not 2-1.
    Put(kSuzuki, 0, "2-1", "国語");
    auto dialog = Dialog({CPoint(0, kSato)});
    const int result = RunModal(*dialog, [&] {
        Choose(dialog->RoomCombo(), EntryOf(dialog->RoomCombo(), "3-1"));
        Tick(dialog->AllRoomCheck());
        EXPECT_FALSE(dialog->RoomCombo()->wxWindow::IsShown());
        EXPECT_TRUE(dialog->AllRoomCombo()->wxWindow::IsShown());
        // The choice moves over to the other combo when the two are exchanged; otherwise the tick
        // would silently undo it.
        EXPECT_EQ(dialog->AllRoomCombo()->GetSelectedCell()->GetName(), "3-1");
        EXPECT_TRUE(OkEnabled(dialog.get()));
        // The whole list offers the busy class too.
        Choose(dialog->AllRoomCombo(), EntryOf(dialog->AllRoomCombo(), "2-1"));
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    // The class picked last wins, even though 鈴木 has it in the same period.
    EXPECT_EQ(Lesson(kSato, 0).GetRoom()->GetName(), "2-1");
}

TEST_F(CellPropClassDlgTest, AFreeCommentAsksBeforeItClearsClassAndSubject)
{
    Put(kSato, 0, "1-1", "国語");
    const docfile::Bytes before = Saved();
    auto dialog = Dialog({CPoint(0, kSato)});
    std::vector<std::string> asked;
    const int result = RunModal(*dialog, [&] {
        TypeComment(dialog.get(), "校外学習");
        {
            // Answers the question with Cancel. The scope ends this recorder before the next one,
            // with the other answer, takes over.
            MessageBoxRecorder cancel(wxID_CANCEL);
            Ok(dialog.get());
            for (const auto& box : cancel.Boxes())
                asked.push_back(box.message);
        }
        EXPECT_TRUE(dialog->IsModal());
        // Cancelling the question cancels the apply alone: the dialog stays open, nothing is
        // recorded, and the typed text is still there to try again.
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        EXPECT_EQ(dialog->CommentCombo()->GetValue().utf8_string(), "校外学習");
        MessageBoxRecorder ok(wxID_OK);
        Ok(dialog.get());
        for (const auto& box : ok.Boxes())
            asked.push_back(box.message);
    });
    EXPECT_EQ(result, wxID_OK);
    const std::string question = "フリーコメントを記入すると クラス、教科はクリアされます。よろしいですか？";
    // One question for each press of OK; the first refusal is not remembered.
    EXPECT_EQ(asked, (std::vector<std::string>{question, question}));
    CellClass2& lesson = Lesson(kSato, 0);
    EXPECT_EQ(lesson.GetFreeComment(), "校外学習");
    // The comment replaces class and subject with null, while the teacher stays because the row
    // belongs to him.
    EXPECT_EQ(lesson.GetRoom(), nullptr);
    EXPECT_EQ(lesson.GetSubject(), nullptr);
    EXPECT_EQ(lesson.GetTeacher()->GetName(), "佐藤");
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_TRUE(Saved() == before);
}

TEST_F(CellPropClassDlgTest, EmptyingTheCommentNeverAsks)
{
    Put(kSato, 0, "", "");
    // The comment is put on a clone and set through a command, so the document and not just the
    // cell object carries it when the dialog opens.
    auto comment = Lesson(kSato, 0).Clone();
    static_cast<CellClass2&>(*comment).SetFreeComment("職員会議");
    ASSERT_TRUE(DocOperations(doc).SetCells({CPoint(0, kSato)}, {comment}, &Timetable()));
    auto dialog = Dialog({CPoint(0, kSato)});
    // Cancel is the answer that would block OK, so an unexpected question would fail the result as
    // well as the empty list of boxes.
    MessageBoxRecorder boxes(wxID_CANCEL);
    const int result = RunModal(*dialog, [&] {
        EXPECT_EQ(dialog->CommentCombo()->GetValue().utf8_string(), "職員会議");
        TypeComment(dialog.get(), "");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Lesson(kSato, 0).GetFreeComment(), "");
}

TEST_F(CellPropClassDlgTest, TheHistoryKeepsTheTwentyMostRecentCommentsFirst)
{
    std::vector<std::string> words;
    // Fills the history to its limit of twenty, 行事0 being the newest and 行事19 the oldest.
    for (int i = 0; i < 20; ++i)
        words.push_back("行事" + std::to_string(i));
    WriteHistory(words);
    Put(kSato, 0, "", "");
    auto dialog = Dialog({CPoint(0, kSato)});
    MessageBoxRecorder boxes(wxID_OK);
    const int result = RunModal(*dialog, [&] {
        EXPECT_EQ(dialog->CommentCombo()->GetCount(), 20u);
        // The box starts with the lessons' common comment, not the newest entry.
        EXPECT_EQ(dialog->CommentCombo()->GetValue(), "");
        TypeComment(dialog.get(), "遠足");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(boxes.Boxes().empty());  // no class or subject to clear
    std::vector<std::string> expected = {"遠足"};
    // The new comment takes the first place and the oldest drops out: 遠足 plus 行事0 to 行事18 makes
    // twenty again.
    expected.insert(expected.end(), words.begin(), words.begin() + 19);
    EXPECT_EQ(ReadHistory(), expected);
    EXPECT_EQ(Lesson(kSato, 0).GetFreeComment(), "遠足");

    // Choosing an old entry moves it to the top.
    auto again = Dialog({CPoint(0, kSato)});
    RunModal(*again, [&] {
        // The list is now 遠足, 行事0, 行事1 and so on, so entry 5 is 行事4.
        ChooseEntry(again->CommentCombo(), 5);
        EXPECT_EQ(again->CommentCombo()->GetValue().utf8_string(), "行事4");
        Ok(again.get());
    });
    EXPECT_EQ(ReadHistory().front(), "行事4");
    // The reused entry moves and is not copied in; the one that was first slips to second place.
    EXPECT_EQ(ReadHistory()[1], "遠足");
    EXPECT_EQ(Lesson(kSato, 0).GetFreeComment(), "行事4");
}

TEST_F(CellPropClassDlgTest, ADeletedEntryIsGoneAndARefusedApplyStillSavesTheNewOrder)
{
    WriteHistory({"朝会", "遠足", "避難訓練"});
    Put(kSato, 0, "", "");
    auto dialog = Dialog({CPoint(0, kSato)});
    std::vector<std::string> messages;
    RunModal(*dialog, [&] {
        wxWindow* clear = dialog->FindWindow(XRCID("IDC_BUTTON_CLEAR_HISTORY"));
        // The box is empty at the start, so there is no entry to delete.
        EXPECT_FALSE(clear->IsEnabled());
        ChooseEntry(dialog->CommentCombo(), 1);
        EXPECT_TRUE(clear->IsEnabled());
        {
            // Answering No must leave all three entries in place.
            MessageBoxRecorder no(wxID_NO);
            ClickButton(clear);
            ASSERT_EQ(no.Boxes().size(), 1u);
            EXPECT_EQ(no.Boxes()[0].message, "「遠足」を履歴から削除してよろしいですか？");
            EXPECT_EQ(no.Boxes()[0].caption, wxTheApp->GetAppDisplayName().utf8_string());
        }
        EXPECT_EQ(dialog->CommentCombo()->GetCount(), 3u);
        {
            MessageBoxRecorder yes(wxID_YES);
            ClickButton(clear);
        }
        EXPECT_EQ(dialog->CommentCombo()->GetCount(), 2u);
        // Deleting removes the entry from the list but leaves its text in the box, where it could
        // still be applied.
        EXPECT_EQ(dialog->CommentCombo()->GetValue().utf8_string(), "遠足");
        // A character the file cannot hold is refused, after the history took the text.
        TypeComment(dialog.get(), "𠮷野");
        MessageBoxRecorder refused(wxID_OK);
        Ok(dialog.get());
        for (const auto& box : refused.Boxes())
            messages.push_back(box.message);
        // The refusal keeps the dialog open, as a cancelled question does, so the text can be
        // corrected.
        EXPECT_TRUE(dialog->IsModal());
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{"ファイルに保存できない文字が含まれています。「𠮷」(U+20BB7)"}));
    // Saved although the dialog ended with Cancel: the refused text is first, the deleted 遠足 is
    // gone, and the others keep their order.
    EXPECT_EQ(ReadHistory(), (std::vector<std::string>{"𠮷野", "朝会", "避難訓練"}));
    EXPECT_EQ(Lesson(kSato, 0).GetFreeComment(), "");
}

TEST_F(CellPropClassDlgTest, AnEntryWithALineBreakIsWrittenAsOneLine)
{
    Put(kSato, 0, "", "");
    auto dialog = Dialog({CPoint(0, kSato)});
    RunModal(*dialog, [&] {
        // Put straight into the list, because this is about how an entry is saved and not about
        // how it is typed.
        dialog->CommentCombo()->Insert(wxString::FromUTF8("一行目\n二行目"), 0);
        dialog->EndModal(wxID_CANCEL);
    });
    const std::string text = ReadFile(IniPath());
    // An ini value ends with its line. An unchanged break would cut the entry to 一行目 and leave the
    // rest as a stray line, so it is written as a space.
    EXPECT_NE(text.find("Word000=一行目 二行目\n"), std::string::npos) << text;
    EXPECT_EQ(ReadHistory(), (std::vector<std::string>{"一行目 二行目"}));
}

TEST_F(CellPropClassDlgTest, TheCommentBoxStartsWithTheCommonCommentInTheLessonsColour)
{
    // The newest entry begins with the lessons' comment, so a box that matched by prefix would
    // show the longer text.
    WriteHistory({"職員会議（午後）", "朝会"});
    Put(kSato, 0, "", "");
    Put(kSuzuki, 0, "", "");
    for (int row : {kSato, kSuzuki}) {
        auto lesson = Lesson(row, 0).Clone();
        static_cast<CellClass2&>(*lesson).SetFreeComment("職員会議");
        // Red sits in the low byte of a ColorRef, so 0x0000FF is expected below as wxColour(0xFF,
        // 0, 0).
        lesson->SetTextColor(row == kSato ? 0x0000FF : 0x00FF00);
        ASSERT_TRUE(DocOperations(doc).SetCells({CPoint(0, row)}, {lesson}, &Timetable()));
    }
    struct Case {
        std::vector<CPoint> targets;
        wxColour text;
    };
    const Case cases[] = {
        {{CPoint(0, kSato)}, wxColour(0xFF, 0, 0)},
        {{CPoint(0, kSato), CPoint(0, kSuzuki)}, *wxBLACK},  // colours differ
    };
    for (const Case& c : cases) {
        auto dialog = Dialog(c.targets);
        RunModal(*dialog, [&] {
            EXPECT_EQ(dialog->CommentCombo()->GetValue().utf8_string(), "職員会議");
            EXPECT_EQ(dialog->CommentCombo()->GetForegroundColour(), c.text);
            // Filling the box with the common comment is not an edit, so there is nothing to apply
            // yet.
            EXPECT_FALSE(OkEnabled(dialog.get()));
            dialog->EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(CellPropClassDlgTest, TheWeekPatternTimetableLeavesCommentColourAndTeacherAlone)
{
    // Switched before the lesson is placed, so that Put and the dialog both work on this matrix
    // and not on the dated one.
    doc.SetViewMatrixType(1, true);
    Put(kSato, 0, "1-1", "国語");
    auto dialog = Dialog({CPoint(0, kSato)});
    RunModal(*dialog, [&] {
        EXPECT_FALSE(dialog->CommentCombo()->IsEnabled());
        EXPECT_FALSE(dialog->FindWindow(XRCID("IDC_BUTTON_COLOR"))->IsEnabled());
        EXPECT_FALSE(dialog->TeacherCombo()->IsEnabled());
        // The class can still be edited, which shows that only certain fields are locked and not
        // the whole dialog.
        EXPECT_TRUE(dialog->RoomCombo()->IsEnabled());
        dialog->EndModal(wxID_CANCEL);
    });
}

} // namespace
