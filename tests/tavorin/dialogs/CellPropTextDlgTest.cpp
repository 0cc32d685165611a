#include "CellPropTestSupport.h"
#include "OpenerTestSupport.h"

#include "CellPropOpeners.h"
#include "CellPropTextDlg.h"
#include "DocOperations.h"
#include "FreeTextKeys.h"
#include "InputDateDlg.h"
#include "PopupPlacement.h"
#include "YearSchedule.h"

#include <optional>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/display.h>
#include <wx/textctrl.h>

using namespace gui_test;
using namespace celltest;

namespace {

using Fld = YearScheduleFiledType;

TEST(FreeTextKeysTest, LineBreaksChangeFormAndNothingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"一\r\n二\r\n", "一\n二\n"},
        {"a\rb", "a\rb"},             // a lone CR is the user's
        {"　全角,\"\\", "　全角,\"\\"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(ToControlText(stored), shown) << stored;
        EXPECT_EQ(ToStoredText(shown), stored) << shown;
    }
}

class CellPropTextDlgTest : public YearPlanSelection<CellPropDlgTest> {};

// Text typed on the grid, letters of either case or an input method's text, replaces the cell's text
// and the caret stands after it; without any, the whole text is selected.
TEST_F(CellPropTextDlgTest, TypedTextStartsTheTextOtherwiseAllIsSelected)
{
    struct Case {
        std::string typed;
        std::string shown;
        long from;
        long to;
    };
    const Case cases[] = {
        {"", "遠足", 0, 2},
        {"a", "a", 1, 1},
        {"CRASHA1", "CRASHA1", 7, 7},
        {"PTA総会", "PTA総会", 5, 5},
    };
    for (const Case& c : cases) {
        CCellPropTextDlg dialog;
        dialog.SetText("遠足");
        dialog.SetTypedText(c.typed);
        std::string shown;
        long from = -1;
        long to = -1;
        RunModal(dialog, [&] {
            shown = dialog.Edit()->GetValue().utf8_string();
            dialog.Edit()->GetSelection(&from, &to);
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(shown, c.shown) << c.typed;
        EXPECT_EQ(from, c.from) << c.typed;
        EXPECT_EQ(to, c.to) << c.typed;
    }
}

TEST_F(CellPropTextDlgTest, ATallCellIsCappedAndTheWindowFollowsTheTextArea)
{
    PopupCursorOverride cursor(wxPoint(10, 10));
    CCellPropTextDlg dialog;
    dialog.SetTextSize(250, 500);
    wxSize inside;
    RunModal(dialog, [&] {
        inside = dialog.GetClientSize();
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(dialog.GetTextHeight(), 440);
    // The area inside the window's frame, which a window manager's frame comes around.
    EXPECT_EQ(inside, wxSize(310, 600));
}

TEST_F(CellPropTextDlgTest, TheEditOpensAsLargeAsItsTextNeedsWithinTheScreen)
{
    const std::string longLine(400, 'W');
    std::string manyLines;
    for (int i = 0; i < 60; ++i)
        manyLines += "行\r\n";
    struct Case {
        int width;
        int height;
        std::string text;
    };
    const Case cases[] = {
        {21, 120, "成人の日"},          // the holiday column: one grid character wide
        {21, 120, ""},
        {40, 20, "遠足（雨天時は体育館）\r\n持ち物：弁当"},
        {250, 60, longLine},             // wider than the largest dialog
        {250, 60, manyLines},            // taller than any screen
    };
    for (const Case& c : cases) {
        PopupCursorOverride cursor(wxPoint(10, 10));
        CCellPropTextDlg dialog;
        dialog.SetTextSize(c.width, c.height);
        dialog.SetFontHeight(16);
        dialog.SetText(c.text);
        wxSize client;
        wxSize needed;
        wxRect window;
        wxSize inside;
        wxSize insideAsShown = wxDefaultSize;
        dialog.Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
            if (event.IsShown() && insideAsShown == wxDefaultSize)
                insideAsShown = dialog.GetClientSize();
            event.Skip();
        });
        RunModal(dialog, [&] {
            ASSERT_TRUE(WaitFor([&] { return ServerHasRect(&dialog); }));
            wxTextCtrl* edit = dialog.Edit();
            client = edit->GetClientSize();
            wxClientDC dc(edit);
            dc.SetFont(edit->GetFont());
            for (const wxString& line : wxSplit(edit->GetValue(), '\n', '\0')) {
                const wxSize extent = dc.GetTextExtent(line.empty() ? wxString("x") : line);
                needed.x = std::max(needed.x, extent.x);
                needed.y += dc.GetCharHeight();
            }
            window = dialog.GetScreenRect();
            inside = dialog.GetClientSize();
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        const wxRect screen = wxDisplay(0u).GetClientArea();
        EXPECT_TRUE(screen.Contains(window)) << c.text.substr(0, 20);
        // The dialog is at most 800 pixels wide; a longer line wraps in it.
        if (needed.x <= 700) {
            EXPECT_GE(client.x, needed.x) << c.text.substr(0, 20);
        } else {
            EXPECT_EQ(inside.x, 800) << "a line wider than the largest dialog takes its largest width";
        }
        // It comes on the display at that size: given once it is there, a window manager's framing of the
        // window can answer with the size it came up with, which the toolkit then keeps.
        EXPECT_TRUE(insideAsShown == inside) << c.text.substr(0, 20) << ": shown at " << insideAsShown.x << "x"
                                             << insideAsShown.y << ", then " << inside.x << "x" << inside.y;
        if (needed.y <= CCellPropTextDlg::kMaxTextHeight - 40) {
            EXPECT_GE(client.y, needed.y) << c.text.substr(0, 20);
        }
    }
}

// The controls below the edit follow the area inside the window's frame, which a window manager's
// frame does not take from: they stand clear of the edit and inside the window, however large the text.
TEST_F(CellPropTextDlgTest, TheControlsBelowTheEditStandClearOfItInsideTheWindow)
{
    const wxSize cases[] = {{21, 20}, {250, 60}, {250, 500}};
    for (const wxSize& c : cases) {
        PopupCursorOverride cursor(wxPoint(10, 10));
        CCellPropTextDlg dialog;
        dialog.SetTextSize(c.x, c.y);
        dialog.SetText("遠足");
        wxSize client;
        wxRect edit;
        std::vector<std::pair<std::string, wxRect>> below;
        RunModal(dialog, [&] {
            client = dialog.GetClientSize();
            edit = dialog.Edit()->GetRect();
            for (const char* name : {"IDC_STATIC_TEACHER", "IDC_COMBO_TEACHER", "wxID_OK", "wxID_CANCEL",
                                     "IDC_STATIC_NEWLINE", "IDC_STATIC_ENTER_OK"})
                below.emplace_back(name, dialog.FindWindow(wxXmlResource::GetXRCID(name))->GetRect());
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(client.y, dialog.GetTextHeight() + 160) << c.x << "x" << c.y;
        EXPECT_GE(client.x, 280) << c.x << "x" << c.y;
        for (const auto& [name, rect] : below) {
            EXPECT_GT(rect.y, edit.GetBottom()) << name << " " << c.x << "x" << c.y;
            EXPECT_TRUE(wxRect(client).Contains(rect)) << name << " " << c.x << "x" << c.y;
        }
    }
}

// Also when the display's keyboard focus has moved to another window by the time the keys are handled
// (another program's, here one of this program's own), as on a desktop shared with other programs.
TEST_F(CellPropTextDlgTest, EachInsertedLineBreakGrowsTheDialogByALine)
{
    for (const bool focusElsewhere : {false, true}) {
        SCOPED_TRACE(focusElsewhere ? "the display's focus elsewhere" : "the dialog focused");
        CCellPropTextDlg dialog;
        dialog.SetFontHeight(16);
        dialog.SetText("行");
        wxSize before;
        wxSize after;
        wxFrame* other = nullptr;
        std::optional<DisplayKeyboard> otherFocused;
        const int result = RunModal(dialog, [&] {
            dialog.Edit()->SetInsertionPointEnd();
            ASSERT_TRUE(WaitFor([&] { return ServerHasSize(&dialog); }));
            before = dialog.GetSize();
            if (focusElsewhere) {
                // Clear of the display's pointer, which the programs beside this one leave alone.
                other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(0, 0), wxSize(200, 100));
                other->Show();
                // Given as a click on it would: a window manager keeps a new window from taking it.
                otherFocused.emplace(other);
                ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() != dialog.Edit(); }));
            }
            // One key after the other, without waiting for the window to take the size the first asked
            // for: a fast typist's keys on a busy machine come before the display server answers.
            EXPECT_FALSE(PressKey(dialog.Edit(), WXK_RETURN, wxMOD_SHIFT));
            EXPECT_FALSE(PressKey(dialog.Edit(), WXK_RETURN, wxMOD_ALT));
            EXPECT_TRUE(WaitFor(
                [&] { return ServerHasSize(&dialog) && dialog.GetSize().GetHeight() == before.GetHeight() + 32; }));
            after = dialog.GetSize();
            PressKey(dialog.Edit(), WXK_RETURN);
        });
        otherFocused.reset();
        if (other)
            other->Destroy();
        Pump();
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.GetText(), "行\r\n\r\n");
        EXPECT_EQ(after.GetHeight(), before.GetHeight() + 32);
    }
}

TEST_F(CellPropTextDlgTest, ATeachersNameGoesBeforeTheSelectionAndIsSelectedWithIt)
{
    struct Case {
        long from;
        long to;
        std::string text;
        long selFrom;
        long selTo;
    };
    const Case cases[] = {
        {3, 3, "一二三佐藤四五六", 3, 5},
        {3, 6, "一二三佐藤四五六", 3, 8},
    };
    for (const Case& c : cases) {
        CCellPropTextDlg dialog;
        dialog.SetText("一二三四五六");
        std::string text;
        long from = -1;
        long to = -1;
        RunModal(dialog, [&] {
            // The edit takes the focus when the window does; a selection set before that is the
            // window's to change.
            WaitFor([&] { return wxWindow::FindFocus() == dialog.Edit(); });
            dialog.Edit()->SetSelection(c.from, c.to);
            Choose(dialog.Teachers(), EntryOf(dialog.Teachers(), "佐藤"));
            text = dialog.Edit()->GetValue().utf8_string();
            dialog.Edit()->GetSelection(&from, &to);
            // The empty first entry inserts nothing.
            Choose(dialog.Teachers(), 0);
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(from, c.selFrom);
        EXPECT_EQ(to, c.selTo);
        EXPECT_EQ(dialog.Edit()->GetValue().utf8_string(), c.text);
    }
}

TEST_F(CellPropTextDlgTest, TwoCellsWithEqualTextsShowItAndAnUnchangedOkLeavesThemAlone)
{
    DocOperations ops(doc);
    const std::string text = "朝会\r\n\"全校\", 体育館\\前";
    const int note = Col(Fld::FLD_NOTE);
    ASSERT_TRUE(ops.SetDayFldText(3, Fld::FLD_NOTE, text));
    ASSERT_TRUE(ops.SetDayFldText(4, Fld::FLD_NOTE, text));
    ASSERT_TRUE(ops.SetDayFldText(5, Fld::FLD_NOTE, "別"));
    doc.GetCommandManager().Clear();
    const docfile::Bytes before = Saved();

    Select({CPoint(note, 3), CPoint(note, 4)});
    std::string shown;
    {
        DriveModal<CCellPropTextDlg> drive([&](CCellPropTextDlg& d) {
            shown = d.Edit()->GetValue().utf8_string();
            PressKey(d.Edit(), WXK_RETURN);
        });
        EXPECT_FALSE(ShowCellPropFldDlg(Widths(), Heights(), ""));
    }
    EXPECT_EQ(shown, "朝会\n\"全校\", 体育館\\前");
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    EXPECT_EQ(Saved(), before);

    // Differing texts open empty; the typed text goes to both cells as one step.
    Select({CPoint(note, 4), CPoint(note, 5)});
    {
        DriveModal<CCellPropTextDlg> drive([&](CCellPropTextDlg& d) {
            shown = d.Edit()->GetValue().utf8_string();
            d.Edit()->ChangeValue(wxString::FromUTF8("新\n行"));
            PressKey(d.Edit(), WXK_RETURN);
        });
        EXPECT_TRUE(ShowCellPropFldDlg(Widths(), Heights(), ""));
    }
    EXPECT_EQ(shown, "");
    EXPECT_EQ(Plan().GetDayList()[4].GetFldText(Fld::FLD_NOTE), "新\r\n行");
    EXPECT_EQ(Plan().GetDayList()[5].GetFldText(Fld::FLD_NOTE), "新\r\n行");
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
}

TEST_F(CellPropTextDlgTest, AMonthlyCommentAndAPlainTextTogetherOpenNothing)
{
    Select({CPoint(Col(Fld::FLD_NOTE), 3), CPoint(Col(Fld::FLD_MONTH_REPORT_COMMENT), 3)});
    EXPECT_FALSE(ShowCellPropFldDlg(Widths(), Heights(), ""));
}

TEST_F(CellPropTextDlgTest, TheHiddenDateButtonOpensTheDateDialogAndInsertsNothing)
{
    CCellPropTextDlg dialog;
    dialog.SetText("遠足");
    bool dateShown = true;
    bool timeShown = true;
    bool opened = false;
    const int result = RunModal(dialog, [&] {
        wxWindow* date = dialog.FindWindow(XRCID("IDC_BUTTON_INSERT_DATE"));
        ASSERT_NE(date, nullptr);
        dateShown = date->IsShown();
        timeShown = dialog.FindWindow(XRCID("IDC_BUTTON_INSERT_TIME"))->IsShown();
        {
            DriveModal<CInputDateDlg> drive([&](CInputDateDlg& d) {
                opened = true;
                EXPECT_EQ(d.GetMonth(), 1);
                EXPECT_EQ(d.GetDay(), 1);
                EXPECT_EQ(d.GetHourIndex(), 11);
                EXPECT_EQ(d.GetMinuteStepIndex(), 2);
                EXPECT_FALSE(d.IsDateOn());
                EXPECT_FALSE(d.IsTimeOn());
                ClickButton(d.FindWindow(wxID_OK));
            });
            ClickButton(date);
        }
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_INSERT_TIME")));
        PressKey(dialog.Edit(), WXK_RETURN);
    });
    EXPECT_FALSE(dateShown);
    EXPECT_FALSE(timeShown);
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetText(), "遠足");
    EXPECT_FALSE(dialog.IsTextChanged());
}

} // namespace
