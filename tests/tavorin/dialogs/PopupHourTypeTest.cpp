/*
 * Tests the picker that offers hour types as a grid of weekday and period buttons, with a choice
 * list for the types beyond the grid. An index counts period by period through the weekdays, so it
 * is the number of periods times the weekday plus the period, both from zero, and the other types
 * follow. The first tests run CPopupHourType directly and read its chosen index; the later ones go
 * through ShowPopupHourType, which takes the cells from the document's selection and changes them
 * as an undoable edit.
 */
#include "CellPropTestSupport.h"
#include "OpenerTestSupport.h"

#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellPropOpeners.h"
#include "MatrixKinds.h"
#include "PopupHourType.h"

#include <wx/choice.h>
#include <wx/tglbtn.h>

#include <functional>

using namespace gui_test;
using namespace celltest;

namespace {

const char* const kWeekdays[] = {"月", "火", "水", "木", "金"};

class PopupHourTypeTest : public CellPropDlgTest {
protected:
    // The school's 30 weekday types, then two others.
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        // Works on a copy of the list and puts it back whole. The two names land behind the 30
        // weekday types, at indexes 30 and 31.
        CellVector types = doc.GetHourTypeList()->GetCells();
        for (const char* name : {"行事", "休日"}) {
            auto type = std::make_shared<CellHourType>();
            type->SetName(name);
            types.push_back(type);
        }
        doc.GetHourTypeList()->SetCells(types, true);
    }

    // Reads the buttons in index order, so that position periods * w + p in the result belongs to
    // that button and can be compared with a preset index.
    std::vector<bool> Pressed(const CPopupHourType& picker, int periods)
    {
        std::vector<bool> pressed;
        for (int w = 0; w < 5; ++w)
            for (int p = 0; p < periods; ++p)
                pressed.push_back(picker.Button(w, p)->GetValue());
        return pressed;
    }
};

TEST_F(PopupHourTypeTest, EachButtonChoosesTheIndexOfItsWeekdayAndPeriod)
{
    for (int periods = 5; periods <= 9; ++periods) {
        SCOPED_TRACE(periods);
        for (int w = 0; w < 5; ++w)
            for (int p : {0, periods - 1}) {
                CPopupHourType picker(*doc.GetHourTypeList(), periods);
                // One past the last period there is no button, so the grid is no wider than asked
                // for.
                ASSERT_EQ(picker.Button(w, periods), nullptr);
                EXPECT_EQ(picker.Button(w, p)->GetLabel().utf8_string(), kWeekdays[w] + GetFullWidthDigit(p + 1));
                // Picks a preset that always differs from the button to be clicked: the next
                // weekday, and the opposite end of the periods. With 6 periods, w 4 and p 5 give
                // preset 0 while the click chooses 29; w 0 and p 0 give preset 11 while the click
                // chooses 0.
                const int preset = periods * ((w + 1) % 5) + (p == 0 ? periods - 1 : 0);
                picker.SetInitialIndex(preset);
                std::vector<bool> pressed;
                const int result = RunModal(picker, [&] {
                    // Taken before the click, so that it shows the preset alone: exactly one
                    // button down.
                    pressed = Pressed(picker, periods);
                    ClickButton(picker.Button(w, p));
                });
                EXPECT_EQ(result, wxID_OK);
                EXPECT_EQ(picker.GetChosenIndex(), periods * w + p);
                std::vector<bool> expected(static_cast<size_t>(5 * periods), false);
                expected[static_cast<size_t>(preset)] = true;
                EXPECT_EQ(pressed, expected);
            }
    }
}

TEST_F(PopupHourTypeTest, OtherTypesBlankEnterAndEscape)
{
    struct Case {
        const char* name;
        int preset;
        std::function<void(CPopupHourType&)> act;
        int result;
        int chosen;
        int shownOther;
    };
    // With 6 periods the grid covers 0 to 29, so entry 1 of the list is index 31, and preset 30
    // selects entry 0 there. Preset 8 is 6 * 1 + 2, the button that gets the keys. Blank and Enter
    // both end with wxID_OK and index -1, so only the result tells them from Escape.
    const Case cases[] = {
        {"another type", -1, [](CPopupHourType& d) { ChooseEntry(d.OtherTypes(), 1); }, wxID_OK, 31, wxNOT_FOUND},
        {"preset other", 30, [](CPopupHourType& d) { ClickButton(d.FindWindow(XRCID("IDC_BUTTON_BLANK"))); }, wxID_OK,
         -1, 0},
        {"Enter keeps none", 8, [](CPopupHourType& d) { PressKey(d.Button(1, 2), WXK_RETURN); }, wxID_OK, -1,
         wxNOT_FOUND},
        {"Escape", 8, [](CPopupHourType& d) { PressKey(d.Button(1, 2), WXK_ESCAPE); }, wxID_CANCEL, -1, wxNOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPopupHourType picker(*doc.GetHourTypeList(), 6);
        picker.SetInitialIndex(c.preset);
        std::vector<std::string> others;
        // Neither an index nor wxNOT_FOUND, so a lambda that never ran cannot pass for a list
        // without a selection.
        int shownOther = -2;
        const int result = RunModal(picker, [&] {
            for (unsigned i = 0; i < picker.OtherTypes()->GetCount(); ++i)
                others.push_back(picker.OtherTypes()->GetString(i).utf8_string());
            shownOther = picker.OtherTypes()->GetSelection();
            c.act(picker);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(picker.GetChosenIndex(), c.chosen);
        EXPECT_EQ(others, (std::vector<std::string>{"行事", "休日"}));
        EXPECT_EQ(shownOther, c.shownOther);
    }
}

TEST_F(PopupHourTypeTest, TheOpenerSetsTheChosenStandardHourTypeAsOneStep)
{
    MatrixBase2& hours = *doc.GetMatrixYearHour();
    auto list = std::make_shared<CommandList>();
    for (const CPoint& place : {CPoint(0, 0), CPoint(1, 0)})
        list->Add(hours.SetCell(place, std::make_shared<CellHourTypeRef>(Master(doc, CellKind::HourType, "水３"))));
    ASSERT_TRUE(RecordAsEdit(doc, list));
    // Forgets the edit that filled the cells, so that the Undo below can only take back the
    // picker's change.
    doc.GetCommandManager().Clear();
    ASSERT_TRUE(doc.SetSelection({SelCellInfo(&hours, CPoint(0, 0), SELKIND_CELL),
                                  SelCellInfo(&hours, CPoint(1, 0), SELKIND_CELL)},
                                 false));
    auto typeAt = [&](int x) { return hours.GetCell(CPoint(x, 0))->GetRefCell(0)->GetName(); };

    bool presetShown = false;
    bool changed = false;
    {
        DriveModal<CPopupHourType> drive([&](CPopupHourType& picker) {
            // Both cells hold "水３", third weekday and third period, so button (2, 2) has to be
            // down when the picker opens.
            presetShown = picker.Button(2, 2)->GetValue();
            ClickButton(picker.Button(4, 5));
        });
        changed = ShowPopupHourType();
    }
    EXPECT_TRUE(presetShown);
    EXPECT_TRUE(changed);
    EXPECT_EQ(typeAt(0), "金６");
    EXPECT_EQ(typeAt(1), "金６");
    // A single Undo has to bring back both cells, which shows that they were changed in one step.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(typeAt(0), "水３");
    EXPECT_EQ(typeAt(1), "水３");

    {
        // Escape makes the opener report no change, and the cell keeps its type.
        DriveModal<CPopupHourType> drive([&](CPopupHourType& picker) { PressKey(picker.Button(0, 0), WXK_ESCAPE); });
        EXPECT_FALSE(ShowPopupHourType());
    }
    EXPECT_EQ(typeAt(0), "水３");
}

TEST_F(PopupHourTypeTest, TheOpenerNeedsHourTypeCells)
{
    doc.SetViewMatrixType(0, true);
    // Selects a lesson cell in another matrix. The opener has to return without showing the
    // picker, as no hook is in place here to answer it.
    ASSERT_TRUE(PutLesson(doc, *doc.GetCurrentMatrix(), CPoint(0, 0), "佐藤", "1-1", "国語"));
    ASSERT_TRUE(doc.SetSelection({SelCellInfo(doc.GetCurrentMatrix().get(), CPoint(0, 0), SELKIND_CELL)}, false));
    EXPECT_FALSE(ShowPopupHourType());
}

} // namespace
