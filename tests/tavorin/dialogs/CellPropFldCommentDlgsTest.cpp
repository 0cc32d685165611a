/*
 * Drives the comment dialogs of the yearly plan, first alone and then through the functions that
 * open them for a selection or a lesson click, and checks what comes back from them. Stored text
 * breaks its lines with CR LF while the edits work with LF alone, so a round trip passes through
 * both conversions. In the opener tests a DriveModal object has to be set up before the Show call,
 * because that call blocks until the dialog ends; the document's texts and command count are read
 * afterwards.
 */
#include "CellPropTestSupport.h"
#include "OpenerTestSupport.h"

#include "CellPropFldCommentDlgs.h"
#include "CellPropOpeners.h"
#include "DocOperations.h"
#include "YearSchedule.h"
#include "YearScheduleComment.h"

#include <wx/statbox.h>
#include <wx/textctrl.h>

using namespace gui_test;
using namespace celltest;

namespace {

using Fld = YearScheduleFiledType;

std::string Shown(const wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }

class CellPropFldCommentDlgsTest : public YearPlanSelection<CellPropDlgTest> {};

// Texts a school types: separators of the stored form, Japanese with full-width blanks, line breaks.
const std::pair<std::string, std::string> kParts[] = {
    {"行事, 予定", ""},
    {"", "\"引用\" と \\ 記号"},
    {"　全角　空白　", "一行目\r\n二行目"},
    {"a,b\\c\"d", "備考,\r\n,"},
};

TEST_F(CellPropFldCommentDlgsTest, AMonthlyCommentConfirmedUnchangedGivesBackItsStoredText)
{
    for (const auto& [header, remarks] : kParts) {
        SCOPED_TRACE(header + "|" + remarks);
        // The first sub key is the header and the second the remarks; the weekly report test
        // further down relies on the same order.
        const std::vector<int> keys = YearScheduleComment::GetCommentSubKeys(Fld::FLD_MONTH_REPORT_COMMENT);
        const std::string text = YearScheduleComment::MakeCommentText(Fld::FLD_MONTH_REPORT_COMMENT,
                                                                      {{keys[0], header}, {keys[1], remarks}});
        CCellPropFldMonthWeekScheduleCommentDlg dialog(Fld::FLD_MONTH_REPORT_COMMENT);
        dialog.SetCommentText(text);
        std::string shownHeader;
        std::string shownRemarks;
        const int result = RunModal(dialog, [&] {
            shownHeader = Shown(dialog.HeaderEdit());
            shownRemarks = Shown(dialog.RemarksEdit());
            // Enter confirms even in the multi-line remarks and must add no break of its own, or
            // the text compared below would differ.
            PressKey(dialog.RemarksEdit(), WXK_RETURN);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.GetCommentText(), text);
        // No CR may reach the edits: the two lines 一行目 and 二行目 are stored with CR LF between them,
        // shown with LF alone, and returned with CR LF again.
        EXPECT_EQ(shownHeader.find('\r'), std::string::npos);
        EXPECT_EQ(shownRemarks.find('\r'), std::string::npos);
    }
}

TEST_F(CellPropFldCommentDlgsTest, AltOrShiftEnterBreaksTheLineOnceAndEnterConfirmsFromEveryControl)
{
    CCellPropFldWeekReportCommentDlg dialog;
    dialog.m_teacherRemarks = "前";
    const int result = RunModal(dialog, [&] {
        wxTextCtrl* remarks = dialog.TeacherRemarksEdit();
        remarks->SetFocus();
        // The breaks are to follow 前, one for Alt+Enter and one for Shift+Enter, which gives the
        // two CR LF pairs expected below. A key handled by both the dialog and the edit would
        // leave more.
        remarks->SetInsertionPointEnd();
        Pump();
        EXPECT_FALSE(PressKey(remarks, WXK_RETURN, wxMOD_ALT));
        EXPECT_FALSE(PressKey(remarks, WXK_RETURN, wxMOD_SHIFT));
        // A one-line header takes no break.
        dialog.TeacherHeaderEdit()->SetFocus();
        Pump();
        EXPECT_FALSE(PressKey(dialog.TeacherHeaderEdit(), WXK_RETURN, wxMOD_SHIFT));
        EXPECT_EQ(Shown(dialog.TeacherHeaderEdit()), "");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_teacherRemarks, "前\r\n\r\n");

    // The list includes the focused Cancel button, where Enter still has to confirm; Escape is the
    // key that cancels. Each name gets a new dialog, as the previous one has already ended.
    for (const char* name : {"IDC_EDIT_MONTH_HEADER", "IDC_EDIT_WEEK_HEADER", "IDC_EDIT_MONTH_COMMENT",
                             "IDC_EDIT_WEEK_COMMENT", "wxID_CANCEL"}) {
        SCOPED_TRACE(name);
        CCellPropFldWeekReportCommentDlg again;
        const int ended = RunModal(again, [&] {
            wxWindow* control = again.FindWindow(XRCID(name));
            control->SetFocus();
            Pump();
            PressKey(control, WXK_RETURN);
        });
        EXPECT_EQ(ended, wxID_OK);
    }
    CCellPropFldWeekReportCommentDlg escaped;
    EXPECT_EQ(RunModal(escaped, [&] { PressKey(escaped.TeacherHeaderEdit(), WXK_ESCAPE); }), wxID_CANCEL);
}

TEST_F(CellPropFldCommentDlgsTest, TheWeeklyReportReadsWeeklyAndATypedLetterStartsTheHeader)
{
    CCellPropFldMonthWeekScheduleCommentDlg dialog(Fld::FLD_WEEK_REPORT_COMMENT);
    dialog.SetCommentText(YearScheduleComment::MakeCommentText(
        Fld::FLD_WEEK_REPORT_COMMENT,
        {{YearScheduleComment::GetCommentSubKeys(Fld::FLD_WEEK_REPORT_COMMENT)[0], "古い"},
         {YearScheduleComment::GetCommentSubKeys(Fld::FLD_WEEK_REPORT_COMMENT)[1], "備考"}}));
    // The typed letter replaces the stored header 古い. The selection is expected to start at 1,
    // behind the letter, so that further typing continues the text instead of overwriting it.
    dialog.SetTypedText("a");
    dialog.SetTitleSuffix("4/8");
    std::string title;
    std::string group;
    std::string header;
    long from = -1;
    long to = -1;
    RunModal(dialog, [&] {
        title = dialog.GetTitle().utf8_string();
        group = XRCCTRL(dialog, "IDC_STATIC_REPORT_GROUP", wxStaticBox)->GetLabel().utf8_string();
        header = Shown(dialog.HeaderEdit());
        dialog.HeaderEdit()->GetSelection(&from, &to);
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(title, "週報(エクセルファイル)に出力するコメント類 [4/8]");
    EXPECT_EQ(group, "週報");
    EXPECT_EQ(header, "a");
    EXPECT_EQ(from, 1);
}

TEST_F(CellPropFldCommentDlgsTest, ATextTheFileCannotHoldIsRefusedAndTheDialogStays)
{
    CCellPropFldWeekReportCommentDlg dialog;
    MessageBoxRecorder boxes;
    bool stillShown = false;
    RunModal(dialog, [&] {
        // ChangeValue sets the text without sending a text event, so the refusal has to come from
        // the OK click itself.
        dialog.ClassHeaderEdit()->ChangeValue(wxString::FromUTF8("絵文字\U0001F600"));
        ClickButton(dialog.FindWindow(wxID_OK));
        stillShown = dialog.IsShown();
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_TRUE(stillShown);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].message.find("U+1F600"), std::string::npos);
    // The refused text must not have reached the member, which holds the dialog's result.
    EXPECT_EQ(dialog.m_classHeader, "");
}

TEST_F(CellPropFldCommentDlgsTest, OpeningAndConfirmingAStoredCommentLeavesTheDocumentAlone)
{
    DocOperations ops(doc);
    // Written out here rather than built by MakeCommentText, with an escaped comma, a plain one,
    // quotes, a line break and a full-width blank. Confirming must not write it back in another
    // spelling.
    const std::string stored = "見出し\\,一,\"備考\"\r\n　二行目";
    ASSERT_TRUE(ops.SetDayFldText(3, Fld::FLD_MONTH_REPORT_COMMENT, stored));
    ASSERT_TRUE(ops.SetDayFldText(3, Fld::FLD_WEEK_SCHEDULE_COMMENT,
                                  YearScheduleComment::MakeCommentText(Fld::FLD_WEEK_SCHEDULE_COMMENT,
                                                                       {{4096, "先生\r\n備考"}, {4097, "クラス"}})));
    doc.GetCommandManager().Clear();
    const docfile::Bytes before = Saved();
    for (const int kind : {Fld::FLD_MONTH_REPORT_COMMENT, Fld::FLD_WEEK_SCHEDULE_COMMENT}) {
        Select({CPoint(Col(kind), 3)});
        // Starts as true, so the false expected below can only come from the opener.
        bool changed = true;
        {
            DriveModal<wxDialog> drive([](wxDialog& d) { PressKey(d.FindWindow(wxID_OK), WXK_RETURN); });
            changed = ShowCellPropFldDlg(Widths(), Heights(), "");
        }
        EXPECT_FALSE(changed) << kind;
    }
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    EXPECT_EQ(Saved(), before);
}

TEST_F(CellPropFldCommentDlgsTest, TheWeeklyTimetableRemarksOfOneCellAreEditedAlone)
{
    DocOperations ops(doc);
    ASSERT_TRUE(ops.SetDayFldText(3, Fld::FLD_WEEK_SCHEDULE_COMMENT,
                                  YearScheduleComment::MakeCommentText(Fld::FLD_WEEK_SCHEDULE_COMMENT,
                                                                       {{4096, "先生"}, {4097, "クラス"}})));
    doc.GetCommandManager().Clear();
    Select({CPoint(Col(Fld::FLD_WEEK_SCHEDULE_COMMENT), 3)});
    // Starts as true, so the false expected later also proves that the driver ran.
    bool headersEnabled = true;
    std::string teacher;
    bool changed = false;
    {
        DriveModal<CCellPropFldWeekReportCommentDlg> drive([&](CCellPropFldWeekReportCommentDlg& d) {
            headersEnabled = d.TeacherHeaderEdit()->IsEnabled();
            teacher = Shown(d.TeacherRemarksEdit());
            // The edit gets an LF and the document is expected to hold CR LF. The teacher remarks
            // under key 4096 are left alone and must survive the write of the class remarks under
            // 4097.
            d.ClassRemarksEdit()->ChangeValue(wxString::FromUTF8("クラス\n変更"));
            ClickButton(d.FindWindow(wxID_OK));
        });
        changed = ShowCellPropFldDlg(Widths(), Heights(), "");
    }
    EXPECT_TRUE(changed);
    EXPECT_FALSE(headersEnabled);
    EXPECT_EQ(teacher, "先生");
    const YearSchedule::DayInfo& day = Plan().GetDayList()[3];
    EXPECT_EQ(day.GetCommentText(Fld::FLD_WEEK_SCHEDULE_COMMENT, 4096), "先生");
    EXPECT_EQ(day.GetCommentText(Fld::FLD_WEEK_SCHEDULE_COMMENT, 4097), "クラス\r\n変更");
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
}

TEST_F(CellPropFldCommentDlgsTest, ALessonClickWithoutSelectionOpensTheDaysWeeklyComments)
{
    doc.SetViewMatrixType(2, true);
    doc.ClearSelection();
    // Column 13 at 6 periods a day is day 2.
    bool changed = false;
    std::string suffixShown;
    {
        DriveModal<CCellPropFldWeekReportCommentDlg> drive([&](CCellPropFldWeekReportCommentDlg& d) {
            suffixShown = d.GetTitle().utf8_string();
            d.TeacherHeaderEdit()->ChangeValue(wxString::FromUTF8("今週"));
            ClickButton(d.FindWindow(wxID_OK));
        });
        changed = ShowCellPropClassDlg(CPoint(13, 0));
    }
    EXPECT_TRUE(changed);
    // A header goes into a field of its own, so the remarks field of the same day stays empty.
    EXPECT_EQ(Plan().GetDayList()[2].GetCommentText(Fld::FLD_WEEK_SCHEDULE_HEADER, 256), "今週");
    EXPECT_EQ(Plan().GetDayList()[2].GetFldText(Fld::FLD_WEEK_SCHEDULE_COMMENT), "");
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    // No driver is active any more, so these calls must return false without opening a dialog,
    // which would block the test. Column -1 belongs to no day, and view type 0 is refused even for
    // day 2, which worked before.
    EXPECT_FALSE(ShowCellPropClassDlg(CPoint(-1, 0)));
    doc.SetViewMatrixType(0, true);
    EXPECT_FALSE(ShowWeekReportCommentDlg(2));
}

} // namespace
