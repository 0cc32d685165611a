/*
 * Drives the grade property dialog, and a small lesson dialog derived from the same base, through
 * their modal loops and checks what reaches the document. A test builds a dialog, gives it target
 * items or cells, and passes RunModal a lambda that types, clicks and ends the dialog; return
 * codes, names, colours, command counts or saved bytes are compared afterwards. A snapshot has to
 * be taken after the test has prepared its data and before the dialog runs, since the undo check
 * compares against it.
 */
#include "CellPropTestSupport.h"

#include "CellLesson.h"
#include "FrameOnDisplay.h"
#include "CellPropYearTypeDlg.h"
#include "MasterItemDialogs.h"
#include "PopupPlacement.h"
#include "SettingInfo.h"
#include "WxColorRef.h"

#include <wx/app.h>
#include <wx/display.h>

#include <cstdlib>

using namespace gui_test;
using namespace celltest;

namespace {

// Lessons in cell mode on the grade layout, which has the name edit and the colour button: only the
// colour can change.
class LessonColorDlg : public CCellPropDlgBase {
public:
    explicit LessonColorDlg(const MatrixPtr& matrix) : CCellPropDlgBase(matrix, "IDD_CELL_YEAR_TYPE_PROP_DLG") {}
    bool IsEditableCell(const CellPtr& cell) const override { return cell && cell->GetCellType() == CellKind::Lesson; }
};

class CellPropDlgBaseTest : public CellPropDlgTest {
protected:
    std::unique_ptr<CCellPropDlgBase> GradeDialog(const std::vector<std::string>& names)
    {
        auto dialog = CreateMasterItemDialog(doc, CellKind::YearType);
        Target(*dialog, CellKind::YearType, names);
        return dialog;
    }

    static CSEditStr* Name(wxWindow* dialog) { return Find<CSEditStr>(dialog, "IDC_EDIT_NAME"); }

    // Writes to the cell itself without a dialog, so it belongs before Snapshot; otherwise the
    // undo check would compare against the old colours.
    void SetGradeColor(const std::string& name, ColorRef color)
    {
        Master(doc, CellKind::YearType, name)->SetTextColor(color);
    }
};

// The results follow max(index, 5 x 6) + 1 for hour types and index + 1 for the others. Index 3 of
// an hour type is raised to 30 and gives 31, while 40 is already past the periods and gives 41.
// Seen as unsigned, -1 is larger than 30, so it is not raised.
TEST_F(CellPropDlgBaseTest, AddPositionGoesAfterTheIndexAndHourTypesAfterTheWeekdayPeriods)
{
    struct Case {
        int index;
        bool hourType;
        int expected;
    };
    const Case cases[] = {
        {-1, false, -1}, {0, false, 1}, {4, false, 5},
        {3, true, 31},   // 5 x 6 periods come first
        {30, true, 31},  {40, true, 41},
        {-1, true, -1},  // compared unsigned: no place stays no place
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCellPropDlgBase::AddPosition(c.index, c.hourType, 6), c.expected) << c.index << " " << c.hourType;
}

// OK follows the comparison with the stored name and not the mere fact that something was typed: a
// new name enables it, an empty one disables it, and typing the original 1年 again disables it too.
TEST_F(CellPropDlgBaseTest, OkIsOfferedOnlyForAChangeThatMayBeApplied)
{
    auto dialog = GradeDialog({"1年"});
    RunModal(*dialog, [&] {
        EXPECT_FALSE(OkEnabled(dialog.get()));
        EXPECT_TRUE(Name(dialog.get())->IsEnabled());
        Retype(Name(dialog.get()), "一年");
        EXPECT_TRUE(OkEnabled(dialog.get()));
        Retype(Name(dialog.get()), "");
        EXPECT_FALSE(OkEnabled(dialog.get()));
        Retype(Name(dialog.get()), "1年");
        EXPECT_FALSE(OkEnabled(dialog.get()));
        dialog->EndModal(wxID_CANCEL);
    });
}

TEST_F(CellPropDlgBaseTest, EnterWithoutAChangeKeepsTheDialogOpenAndEnterWithOneApplies)
{
    const CellVector before = Snapshot(CellKind::YearType);
    auto dialog = GradeDialog({"2年"});
    const int result = RunModal(*dialog, [&] {
        // Enter on an unchanged dialog must do nothing. The modal state is looked at after Pump,
        // so that a close still waiting in the event queue would be noticed.
        EXPECT_FALSE(PressKey(Name(dialog.get()), WXK_RETURN));
        Pump();
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        Retype(Name(dialog.get()), "二年");
        PressKey(Name(dialog.get()), WXK_RETURN);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(doc.GetYearTypeList()->GetCells()[1]->GetName(), "二年");
    ExpectOneUndoStep(CellKind::YearType, before);
}

TEST_F(CellPropDlgBaseTest, CancelLeavesTheDocumentAsItWas)
{
    // The saved bytes cover the content and IsModified the flag; equal bytes alone would not show
    // a document marked as changed.
    const docfile::Bytes before = Saved();
    auto dialog = GradeDialog({"3年"});
    const int result = RunModal(*dialog, [&] {
        Retype(Name(dialog.get()), "三年");
        ClickButton(dialog->FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(Saved() == before);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CellPropDlgBaseTest, ADuplicateNameIsRefusedButTheItemsOwnNamePasses)
{
    auto dialog = GradeDialog({"1年"});
    // Has to exist before the modal loop starts, as it collects the message boxes raised by OK.
    // The single entry expected later shows that the second OK passed without one.
    MessageBoxRecorder boxes;
    const int result = RunModal(*dialog, [&] {
        Retype(Name(dialog.get()), "2年");
        Ok(dialog.get());
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(Name(dialog.get())->GetValue().utf8_string(), "2年");
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        // Its own name with a new colour is a change of this item.
        Retype(Name(dialog.get()), "1年");
        // wxTEST_DIALOG carries out the click and answers the colour dialog it opens, which would
        // otherwise block the test in a nested modal loop.
        wxTEST_DIALOG(ClickButton(dialog->FindWindow(XRCID("IDC_BUTTON_COLOR"))), ExpectColor(0x0000FF));
        Ok(dialog.get());
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message, "既に同じ名前が登録されています。");
    EXPECT_EQ(boxes.Boxes()[0].caption, wxTheApp->GetAppDisplayName().utf8_string());
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Master(doc, CellKind::YearType, "1年")->GetTextColor(), 0x0000FFu);
}

TEST_F(CellPropDlgBaseTest, TextsAreFoldedAsTheFileStoresThemAndACharacterItCannotHoldIsRefused)
{
    auto dialog = GradeDialog({"1年"});
    MessageBoxRecorder boxes;
    const int result = RunModal(*dialog, [&] {
        Retype(Name(dialog.get()), "𠮷組");
        Ok(dialog.get());
        EXPECT_TRUE(dialog->IsModal());
        // A wave dash from the input method becomes the full-width tilde the file holds.
        Retype(Name(dialog.get()), "1年\u301C");
        Ok(dialog.get());
    });
    // One box for two OK clicks: the character that cannot be stored is reported, whereas the wave
    // dash U+301C is turned into U+FF5E without a message.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].message, "ファイルに保存できない文字が含まれています。「𠮷」(U+20BB7)");
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(doc.GetYearTypeList()->GetCells()[0]->GetName(), "1年\uFF5E");
}

TEST_F(CellPropDlgBaseTest, AddModeInsertsAfterTheIndexOrAppendsWithoutOne)
{
    struct Case {
        int index;
        int expected;
    };
    // The document starts with three grades at 0 to 2. Index 0 therefore puts the new one at 1,
    // and -1 appends it at 3.
    for (const Case& c : {Case{0, 1}, Case{-1, 3}}) {
        const CellVector before = Snapshot(CellKind::YearType);
        auto dialog = CreateMasterItemDialog(doc, CellKind::YearType);
        dialog->SetAddMode(true);
        dialog->SetTargetItems({c.index}, {std::make_shared<CellYearType>()});
        const int result = RunModal(*dialog, [&] {
            EXPECT_FALSE(OkEnabled(dialog.get()));
            Retype(Name(dialog.get()), "4年");
            Ok(dialog.get());
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(doc.GetYearTypeList()->IndexOfName("4年"), c.expected) << c.index;
        ExpectOneUndoStep(CellKind::YearType, before);
        // Takes 4年 out again for the next case, which would otherwise start from four grades and
        // meet its own name as a duplicate.
        ASSERT_TRUE(doc.Undo());
    }
}

TEST_F(CellPropDlgBaseTest, DifferingColoursShowMixedUntilAColourIsChosenForAll)
{
    SetGradeColor("1年", 0x112233);
    SetGradeColor("2年", 0x445566);
    // The settings object is shared beyond this test and the cancelled choice below writes into
    // its custom colours, so a copy is kept and put back after the dialog.
    const auto slots = SettingInfo::Instance().GetCustomColors();
    const CellVector before = Snapshot(CellKind::YearType);
    auto dialog = GradeDialog({"1年", "2年"});
    const int result = RunModal(*dialog, [&] {
        wxTextCtrl* name = Name(dialog.get());
        // Names are unique within the list, so two grades cannot take one name together and the
        // edit is closed.
        EXPECT_FALSE(name->IsEnabled());
        EXPECT_EQ(dialog->GetCommonColor(), CCellPropDlgBase::kMixedColor);
        EXPECT_EQ(name->GetForegroundColour(), *wxBLACK);
        EXPECT_EQ(name->GetBackgroundColour(), ToWxColour(0xC0C0C0));
        // A cancelled choice changes nothing, but a custom colour the user made stays.
        wxTEST_DIALOG(ClickButton(dialog->FindWindow(XRCID("IDC_BUTTON_COLOR"))),
                      ExpectColor(0x010203, 2, wxID_CANCEL));
        EXPECT_FALSE(OkEnabled(dialog.get()));
        EXPECT_EQ(SettingInfo::Instance().GetCustomColors()[2], 0x010203u);
        wxTEST_DIALOG(ClickButton(dialog->FindWindow(XRCID("IDC_BUTTON_COLOR"))), ExpectColor(0x00FF00));
        EXPECT_EQ(name->GetForegroundColour(), ToWxColour(0x00FF00));
        EXPECT_TRUE(OkEnabled(dialog.get()));
        Ok(dialog.get());
    });
    SettingInfo::Instance().GetCustomColors() = slots;
    EXPECT_EQ(result, wxID_OK);
    for (const char* grade : {"1年", "2年"})
        EXPECT_EQ(Master(doc, CellKind::YearType, grade)->GetTextColor(), 0x00FF00u) << grade;
    EXPECT_EQ(Master(doc, CellKind::YearType, "3年")->GetTextColor(), before[2]->GetTextColor());
    ExpectOneUndoStep(CellKind::YearType, before);
}

// As the display shows it, its frame included, also under a window manager: it is not centred as other
// dialogs are.
TEST_F(CellPropDlgBaseTest, ThePopupOpensAtTheCursorAndStaysOnTheWorkArea)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    struct Case {
        wxPoint cursor;
        bool atCursor;
    };
    // The first cursor leaves room for the popup. The next two stand 2 pixels inside the right and
    // bottom edges, where it cannot fit, and the last lies outside the area, so there the popup
    // must open away from the cursor.
    const Case cases[] = {
        {{area.x + 40, area.y + 50}, true},
        {{area.GetRight() - 2, area.y + 50}, false},
        {{area.x + 40, area.GetBottom() - 2}, false},
        {{-300, -20}, false},
    };
    for (const Case& c : cases) {
        auto dialog = GradeDialog({"1年"});
        PopupCursorOverride cursor(c.cursor);
        RunModal(*dialog, [&] {
            // Asks for the frame anew on every call, because a window manager may move or decorate
            // the window some time after it was shown.
            const auto shown = [&] {
                const FrameRect frame = FrameOnDisplay(dialog->GetHandle());
                return wxRect(frame.x, frame.y, frame.width, frame.height);
            };
            // Where the popup of its size with its frame stands; the display's frame may be a pixel larger
            // than the margins the manager tells.
            const auto placed = [&] {
                const wxPoint expected = PlacePopup(c.cursor, shown().GetSize(), area);
                return std::abs(shown().x - expected.x) <= 1 && std::abs(shown().y - expected.y) <= 1;
            };
            EXPECT_TRUE(WaitFor([&] {
                return IsFramedOnDisplay(dialog->GetHandle()) && ServerHasRect(dialog.get()) && placed() &&
                       area.Contains(shown());
            })) << c.cursor.x << "," << c.cursor.y;
            EXPECT_TRUE(placed()) << shown().x << "," << shown().y;
            if (c.atCursor) {
                // Exact, without the pixel of tolerance in placed(), and independent of
                // PlacePopup.
                EXPECT_EQ(shown().GetPosition(), c.cursor);
            }
            EXPECT_TRUE(area.Contains(shown())) << c.cursor.x << "," << c.cursor.y;
            dialog->EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(CellPropDlgBaseTest, CellModeSetsTheCellsOfTheMatrixAsOneStep)
{
    doc.SetViewMatrixType(1, true);
    MatrixPtr timetable = doc.GetCurrentMatrix();
    ASSERT_TRUE(PutLesson(doc, *timetable, CPoint(0, 0), "佐藤", "1-1", "国語"));
    ASSERT_TRUE(PutLesson(doc, *timetable, CPoint(1, 1), "鈴木", "2-1", "数学"));
    // Drops whatever was recorded while the lessons were put in, so the count of 1 at the end
    // belongs to the dialog.
    doc.GetCommandManager().Clear();
    const std::vector<CPoint> places = {CPoint(0, 0), CPoint(1, 1)};
    LessonColorDlg dialog(timetable);
    dialog.SetTargetCells(places, {timetable->GetCellPtr(places[0]), timetable->GetCellPtr(places[1])});
    const int result = RunModal(dialog, [&] {
        wxTEST_DIALOG(ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_COLOR"))), ExpectColor(0x0000C0));
        Ok(&dialog);
    });
    EXPECT_EQ(result, wxID_OK);
    for (const CPoint& place : places)
        EXPECT_EQ(timetable->GetCellPtr(place)->GetTextColor(), 0x0000C0u);
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    ASSERT_TRUE(doc.Undo());
    EXPECT_NE(timetable->GetCellPtr(places[0])->GetTextColor(), 0x0000C0u);
}

TEST_F(CellPropDlgBaseTest, CellModeRefusesAMatrixTheDocumentDoesNotEditAndWithoutOneAppliesNothing)
{
    doc.SetViewMatrixType(1, true);
    // The lesson comes from the current matrix, but the first dialog is given this other one,
    // which the document does not edit; OK must be refused there and nothing stored.
    MatrixPtr plan = doc.GetMatrixTeacherHourPlan();
    ASSERT_TRUE(PutLesson(doc, *doc.GetCurrentMatrix(), CPoint(0, 0), "佐藤", "1-1", "国語"));
    const CellPtr lesson = doc.GetCurrentMatrix()->GetCellPtr(CPoint(0, 0));
    const docfile::Bytes before = Saved();
    {
        LessonColorDlg dialog(plan);
        dialog.SetTargetCells({CPoint(0, 0)}, {lesson});
        MessageBoxRecorder boxes;
        RunModal(dialog, [&] {
            wxTEST_DIALOG(ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_COLOR"))), ExpectColor(0x0000C0));
            Ok(&dialog);
            EXPECT_TRUE(dialog.IsModal());
            dialog.EndModal(wxID_CANCEL);
        });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].message, "制限がかかっているため変更出来ませんでした");
    }
    {
        // Braces are needed: with parentheses the line would declare a function instead of a
        // dialog.
        LessonColorDlg dialog{MatrixPtr()};
        dialog.SetTargetCells({CPoint(0, 0)}, {lesson});
        const int result = RunModal(dialog, [&] {
            wxTEST_DIALOG(ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_COLOR"))), ExpectColor(0x0000C0));
            Ok(&dialog);
        });
        EXPECT_EQ(result, wxID_OK);
        // Without a matrix OK still ends the dialog, but the colour is found in the work cells
        // alone. The byte comparison after this block shows that the lesson in the document kept
        // its own.
        EXPECT_EQ(dialog.GetWorkCells()[0]->GetTextColor(), 0x0000C0u);
    }
    EXPECT_TRUE(Saved() == before);
}

} // namespace
