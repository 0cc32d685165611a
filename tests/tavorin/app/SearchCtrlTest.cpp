/*
 * Drives the search pane of a running main window over a small timetable: which lesson a keyword
 * selects, which message comes with it, and how the word history is kept. A test opens the window,
 * places lessons through recorded edits, and then presses the search button through Search(),
 * which returns the selected cell and leaves the new message text in lastMessage. Dialog settings
 * are redirected to a temporary folder before the window opens, and the window must be closed
 * before that redirection ends. A search moves on from the previous hit or selection, so the order
 * of presses matters in these tests.
 */
#include "SearchCtrl.h"

#include "ActiveDocumentScope.h"
#include "AppTestSupport.h"
#include "CellLesson.h"
#include "DialogSettings.h"
#include "DocSchoolBuilder.h"
#include "DockPanes.h"
#include "GridCtrlBase2.h"
#include "GridMatrixBase2.h"
#include "IniFile.h"
#include "MainFrameFixture.h"
#include "RecordingDocShell.h"
#include "TavorinView.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>

#include <string>
#include <vector>

using gui_test::Pump;

// The search pane in the running main window, finding lessons of a small school's timetable.

namespace {

// Both texts are compared whole with the message boxes, so they must match the pane's wording
// exactly.
const std::string kNotFound = "該当する文字列は見つかりませんでした。";
const std::string kFinished = "検索が終わりました。";

// One subject in full-width letters and one in small half-width letters give the width and case
// matching something to prove in both directions.
SchoolShape Shape()
{
    SchoolShape shape;
    shape.subjects = {"国語", "ＰＣ", "abc"};
    return shape;
}

class SearchCtrlTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        BuildSchool(doc, Shape());
        // This must be set before Open(), so that the pane finds its history in the temporary
        // folder and not among a real user's settings.
        DialogBaseCore::s_iniFolder = settings.Folder();
    }
    void TearDown() override
    {
        // The window closes while the folder is still set, because the history has to be written
        // there by the time it is gone.
        Close();
        DialogBaseCore::s_iniFolder.clear();
    }

    void Open()
    {
        OpenFrame(doc);
        doc.SetViewMatrixType(1);
        Pump();
        frame->GetPane(PaneId::Search)->Show();
        Pump();
    }
    MatrixBase2& Timetable() { return *doc.GetCurrentMatrix(); }
    // The three names must exist in the school's master lists. The cell change goes into a command
    // list and is recorded as an edit, the way a user's own change reaches the document.
    void Put(const CPoint& pos, const std::string& teacher, const std::string& room, const std::string& subject,
             const std::string& comment = "")
    {
        auto lesson = std::make_shared<CellClass2>(Master(doc, CellKind::Teacher, teacher),
                                                   Master(doc, CellKind::Room, room),
                                                   Master(doc, CellKind::Subject, subject));
        lesson->SetFreeComment(comment);
        auto list = std::make_shared<CommandList>();
        list->Add(Timetable().SetCell(pos, lesson));
        RecordAsEdit(doc, list);
    }

    CSearchCtrl& Pane() const { return *dynamic_cast<CSearchCtrl*>(frame->GetPane(PaneId::Search)->GetContent()); }
    wxComboBox* Keyword() const { return gui_test::Find<wxComboBox>(&Pane(), "IDC_COMBO_KEYWORD"); }
    CGridMatrixBase2* Body() const { return frame->GetView()->GetCurrentGrid()->GetBody(); }

    // Types the keyword and presses "検索"; the cell the grid selected, or (-1, -1).
    CPoint Search(const std::string& keyword)
    {
        Keyword()->SetValue(wxString::FromUTF8(keyword));
        // The recorder keeps old boxes, so the count taken before the click tells a message of
        // this press from an earlier one; without a new box lastMessage becomes empty.
        const size_t before = boxes.Boxes().size();
        gui_test::ClickButton(Pane().FindWindow(wxID_OK));
        Pump();
        lastMessage = boxes.Boxes().size() > before ? boxes.Boxes().back().message : "";
        // The message is looked at before the selection, because a failed search may leave an
        // earlier selection standing, which must not pass for a hit. A finished pass still returns
        // its cell.
        if (lastMessage == kNotFound || doc.GetSelection().empty())
            return CPoint(-1, -1);
        return doc.GetSelection().front().GetPos();
    }
    std::vector<std::string> History() const
    {
        std::vector<std::string> words;
        for (unsigned i = 0; i < Keyword()->GetCount(); ++i)
            words.push_back(Keyword()->GetString(i).utf8_string());
        return words;
    }

    UserFolderScope user;
    gui_test::TempDir settings;
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    RecordingDocShell shell;
    gui_test::MessageBoxRecorder boxes;
    std::string lastMessage;
};

TEST_F(SearchCtrlTest, KeywordsMatchAcrossWidthAndCaseAndFindTheClassOfALesson)
{
    Open();
    const CPoint pc(1, 0), abc(3, 1), comment(5, 2);
    Put(pc, "佐藤", "1-1", "ＰＣ");
    Put(abc, "鈴木", "2-1", "abc");
    Put(comment, "高橋", "3-1", "国語", "Ｍｉｘ 補習");
    struct Case {
        const char* keyword;
        CPoint hit;
    };
    // The keyword bc鈴 runs from the end of the subject abc into the teacher 鈴木, so it is found
    // only if the two stand side by side in the searched text. Full-width keywords must find
    // half-width text and the other way round.
    const Case cases[] = {
        {"pc", pc},          {"ＰＣ", pc},     {"Pc", pc},  {"ＡＢＣ", abc}, {"ABC", abc},
        {"bc鈴", abc},       {"mix", comment}, {"ＭＩＸ", comment},
        {"3-1", comment},    // the class of a lesson whose name is its comment
        {"３－１", comment}, {"佐藤", pc},     {"xyz", CPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        // Without this a leftover selection could pass for a hit. Neighbouring cases such as pc
        // and ＰＣ land on the same cell, and the empty message expected below shows that this does
        // not count as the end of a pass.
        doc.ClearSelection();
        Pump();
        EXPECT_EQ(Search(c.keyword), c.hit) << c.keyword;
        EXPECT_EQ(lastMessage, c.hit == CPoint(-1, -1) ? kNotFound : "") << c.keyword;
    }
}

TEST_F(SearchCtrlTest, APassComesBackToItsFirstHitSaysSoAndStartsAgain)
{
    Open();
    // Down each column in turn: (1, 0), then the adjacent (1, 1), then (6, 2).
    Put(CPoint(6, 2), "高橋", "3-1", "国語");
    Put(CPoint(1, 0), "佐藤", "1-1", "国語");
    Put(CPoint(1, 1), "鈴木", "2-1", "国語");
    doc.ClearSelection();
    Body()->SetCurrentCell(CPoint(0, 0));
    Pump();
    std::vector<CPoint> hits;
    std::vector<std::string> messages;
    // Presses one to three visit the three lessons. The fourth returns to (1, 0), where the pass
    // began, and says so. The fifth begins a new pass at (1, 1), which therefore ends when the
    // eighth press comes back to (1, 1), not at (1, 0) on the seventh.
    for (int press = 0; press < 8; ++press) {
        hits.push_back(Search("国語"));
        messages.push_back(lastMessage);
    }
    const std::vector<CPoint> expected = {CPoint(1, 0), CPoint(1, 1), CPoint(6, 2), CPoint(1, 0),
                                          CPoint(1, 1), CPoint(6, 2), CPoint(1, 0), CPoint(1, 1)};
    EXPECT_EQ(hits, expected);
    EXPECT_EQ(messages, (std::vector<std::string>{"", "", "", kFinished, "", "", "", kFinished}));

    // Backwards: up each column.
    gui_test::Find<wxCheckBox>(&Pane(), "IDC_CHECK_SEARCH_PREV")->SetValue(true);
    // The last forward hit was (1, 1), so going up gives (1, 0) first, and the next step wraps
    // round to the last lesson at (6, 2).
    EXPECT_EQ(Search("国語"), CPoint(1, 0));
    EXPECT_EQ(Search("国語"), CPoint(6, 2));
}

TEST_F(SearchCtrlTest, ASearchWithoutAHitSaysSoAtEveryPress)
{
    Open();
    Put(CPoint(1, 0), "佐藤", "1-1", "国語");
    // Repeated presses make sure that a search without hits goes on saying so, and does not switch
    // to the message for a finished pass.
    for (int press = 0; press < 3; ++press) {
        EXPECT_EQ(Search("数学"), CPoint(-1, -1));
        EXPECT_EQ(lastMessage, kNotFound);
    }
}

TEST_F(SearchCtrlTest, ASelectionByHandStartsANewPassFromTheSelectedCell)
{
    Open();
    Put(CPoint(1, 0), "佐藤", "1-1", "国語");
    Put(CPoint(3, 1), "鈴木", "2-1", "国語");
    Put(CPoint(5, 2), "高橋", "3-1", "国語");
    doc.ClearSelection();
    Body()->SetCurrentCell(CPoint(0, 0));
    Pump();
    EXPECT_EQ(Search("国語"), CPoint(1, 0));
    // The user clicks the cell.
    Body()->SetCurrentCell(CPoint(4, 0));
    // Cell (4, 0) is empty and lies between the lessons in columns 3 and 5. The new pass thus
    // begins at (5, 2) and is finished at its return there. Had the old pass gone on, its end
    // would have been reported at (1, 0), two presses too early.
    Body()->SelectCell(CPoint(4, 0), false);
    Pump();
    // The new pass's first hit is the one after the selected cell.
    EXPECT_EQ(Search("国語"), CPoint(5, 2));
    EXPECT_EQ(Search("国語"), CPoint(1, 0));
    EXPECT_EQ(Search("国語"), CPoint(3, 1));
    EXPECT_EQ(lastMessage, "");
    EXPECT_EQ(Search("国語"), CPoint(5, 2));
    EXPECT_EQ(lastMessage, kFinished);
}

TEST_F(SearchCtrlTest, TheHistoryKeepsThirtyWordsLastUsedFirstAcrossARestart)
{
    Open();
    for (int i = 0; i < 32; ++i)
        Search("w" + std::to_string(i));
    // The word w5 is already in the list, so it moves to the front and is not entered twice.
    // Expected are w5, then w31 down to w6, then w4, w3 and w2: 1 + 26 + 3 = 30 words, with w1 and
    // w0 dropped.
    Search("w5");
    std::vector<std::string> expected = {"w5"};
    for (int i = 31; i >= 0; --i)
        if (i != 5 && expected.size() < 30)
            expected.push_back("w" + std::to_string(i));
    const std::vector<std::string> history = History();
    // The open combo box may hold more than thirty words, so just its first thirty are compared
    // here; after the restart the list must be exactly thirty long.
    ASSERT_GE(history.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(history.begin(), history.begin() + 30), expected);
    Close();

    IniFile written;
    // The history is read back from the file itself, to show that the limit and the order hold in
    // what is stored.
    ASSERT_TRUE(written.Load(settings.Folder() + "SearcCtrl.ini"));
    EXPECT_EQ(written.GetInt("Setting", "WordNum", 0), 30);
    EXPECT_EQ(written.GetString("Setting", "Word000", ""), "w5");
    EXPECT_EQ(written.GetString("Setting", "Word001", ""), "w31");

    Open();
    EXPECT_EQ(History(), expected);
    EXPECT_EQ(Keyword()->GetSelection(), 0);
    EXPECT_EQ(Keyword()->GetValue().utf8_string(), "w5");
}

TEST_F(SearchCtrlTest, CloseHidesThePane)
{
    Open();
    ASSERT_TRUE(frame->GetPane(PaneId::Search)->IsVisible());
    gui_test::ClickButton(Pane().FindWindow(wxID_CANCEL));
    Pump();
    EXPECT_FALSE(frame->GetPane(PaneId::Search)->IsVisible());
}

} // namespace
