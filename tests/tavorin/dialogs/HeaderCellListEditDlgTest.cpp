/*
 * Runs the master list editor modally on a school document, clicks rows and buttons or presses
 * keys, and compares table, document list and undo history. A click that raises a further dialog
 * or message box returns only after that box is answered, so the DriveModal or MessageBoxRecorder
 * that answers it has to exist before the click. The year type list asks a question on closing
 * while the standard grade flag is off, so the tests switch the flag on before closing or supply
 * an answer. The fixture saves that flag and XDG_CONFIG_HOME and puts both back.
 */
#include "CellPropTestSupport.h"
#include "OpenerTestSupport.h"

#include "CellPropHourTypeDlg.h"
#include "CellPropRoomDlg.h"
#include "CellPropSubjectDlg.h"
#include "CellPropYearTypeDlg.h"
#include "DocOperations.h"
#include "HeaderLists.h"
#include "HeaderCellListEditDlg.h"
#include "IniFile.h"
#include "ListCtrlEx.h"
#include "MasterEditListDlg.h"
#include "Registry.h"
#include "WindowPlacement.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/vlbox.h>

#include <cstdlib>
#include <map>
#include <optional>

using namespace gui_test;
using namespace celltest;

namespace {

using Editor = CHeaderCellListEditDlg;

// Classes of the first grade stand together before those of the later ones; after the 30 weekday
// periods come two hour types of the school's own.
class HeaderCellListEditDlgTest : public CellPropDlgTest {
protected:
    // Two classes share the first grade, which gives rows that can change places; 2-1 and 3-1 have
    // no neighbour in their grade and so cannot be moved at all.
    SchoolShape Shape() const override
    {
        SchoolShape shape;
        shape.rooms = {"1-1", "1-2", "2-1", "3-1"};
        return shape;
    }

    // The base class has to build the document first. The two hour types are then appended with
    // index -1, so they land in rows 30 and 31, in the order of the loop.
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        for (const char* name : {"行事", "学活"}) {
            auto hourType = std::make_shared<CellHourType>();
            hourType->SetName(name);
            ASSERT_TRUE(DocOperations(doc).AddHeaderCell(-1, hourType));
        }
        // The two additions are undoable commands themselves. Without the clearing, the tests that
        // expect a command count of 0 would start at 2.
        doc.GetCommandManager().Clear();
        doc.SetModifiedFlag(false);
        // The flag is reached through free functions and not through the document, so a value left
        // behind by one test would carry over into the next.
        m_standardGrade = GetLastYearRoom2DefaultFlag();
        SetLastYearRoom2DefaultFlag(false);
        // The text is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            m_previousConfig = previous;
        // The last argument makes setenv replace a value that is already there; with 0 an existing
        // setting would stay in force.
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    }

    // A variable that was not set before is removed again, since setting it to an empty string
    // would leave a different environment behind.
    void TearDown() override
    {
        if (m_previousConfig)
            setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        SetLastYearRoom2DefaultFlag(m_standardGrade);
        CellPropDlgTest::TearDown();
    }

    // The kind is chosen before the editor is shown, so the table is already that of the right
    // list when the modal run starts. The caller owns the editor and has to keep it alive until
    // RunModal has returned.
    std::unique_ptr<Editor> Open(int kind)
    {
        auto editor = std::make_unique<Editor>(nullptr, doc);
        editor->SetListKind(kind);
        return editor;
    }

    // Finds the inner list box that draws the rows. Mouse events have to be sent to this child, in
    // its own coordinates, and not to the table around it. Gives null when no direct child is of
    // that type.
    static wxVListBox* Rows(CListCtrlEx* table)
    {
        for (wxWindow* child : table->GetChildren())
            if (auto* rows = dynamic_cast<wxVListBox*>(child))
                return rows;
        return nullptr;
    }

    // A click on the row, with Ctrl to add it to the selection.
    static void ClickRow(Editor& editor, int row, int modifiers = 0)
    {
        // GetItemRect returns an empty rectangle for a row that is scrolled out of view. Long
        // lists such as the 255 teachers need the scrolling, and the pump lets it take effect
        // before the position is read.
        editor.Table()->EnsureVisible(row);
        Pump();
        wxVListBox* rows = Rows(editor.Table());
        const wxRect rect = rows->GetItemRect(static_cast<size_t>(row));
        // A failed ASSERT leaves only this helper; the test that called it carries on with its old
        // selection.
        ASSERT_FALSE(rect.IsEmpty()) << row;
        const wxPoint at(rect.x + rect.width / 2, rect.y + rect.height / 2);
        MousePress(rows, at, modifiers);
        MouseRelease(rows, at, modifiers);
        Pump();
    }

    // The plain first click replaces whatever was selected, and the Ctrl clicks add to it: {0, 3}
    // is a click on 0 and a Ctrl click on 3. A row named twice would be toggled off again, and an
    // empty list leaves the selection as it was.
    static void SelectRows(Editor& editor, const std::vector<int>& rows)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            ClickRow(editor, rows[i], i == 0 ? 0 : wxMOD_CONTROL);
    }

    // Reads the first column from the window. Compared with Listed, it reveals a table that was
    // not refreshed after the document changed.
    static std::vector<std::string> Shown(const Editor& editor)
    {
        std::vector<std::string> names;
        for (int row = 0; row < editor.Table()->GetItemCount(); ++row)
            names.push_back(editor.Table()->GetItemText(row, 0));
        return names;
    }

    // Reads the document's own list, independent of what the editor currently displays.
    std::vector<std::string> Listed(int kind)
    {
        std::vector<std::string> names;
        for (const CellPtr& cell : doc.GetHeaderCellList(kind)->GetCells())
            names.push_back(cell->GetName());
        return names;
    }

    // Names are compared instead of row numbers, because sorting, moving and deleting change the
    // row an item stands in.
    static std::vector<std::string> SelectedNames(const Editor& editor)
    {
        std::vector<std::string> names;
        for (int row : editor.Table()->GetSelectedIndexes())
            names.push_back(editor.Table()->GetItemText(row, 0));
        return names;
    }

    // Goes through the Cancel button instead of ending the modal loop directly, so the editor's
    // own check on closing is run as well.
    static void Close(Editor& editor) { ClickButton(editor.FindWindow(wxID_CANCEL)); }

    // The changes of one action: exactly one undo step, which undo takes back exactly and redo repeats.
    template <class Action>
    void ExpectOneStep(int kind, Action action)
    {
        // The snapshot and the count have to be taken before the action. Expectations placed
        // inside the action see the state before undo and redo; those after the call see the
        // redone state, which again contains the change.
        const CellVector before = Snapshot(kind);
        const size_t steps = doc.GetCommandManager().GetCount();
        action();
        EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + 1);
        ExpectOneUndoStep(kind, before);
    }

    // Without a value when the variable was not set, which is not the same as set to an empty
    // string.
    std::optional<std::string> m_previousConfig;
    bool m_standardGrade = false;
};

// Edit needs at least one selected row, Delete at least one and no weekday period among them. Add
// works with no row or one row, but not on a weekday period. Up and Down need a single row with a
// neighbour of the same sort group on that side. Row 30 therefore goes down but not up, since row
// 29 above it is a weekday period.
TEST_F(HeaderCellListEditDlgTest, TheButtonsFollowTheSelectionTheFixedPeriodsAndTheSortGroups)
{
    struct Case {
        int kind;
        std::vector<int> rows;
        bool add, edit, del, up, down;
    };
    const Case cases[] = {
        // 6 periods: rows 0 to 29 are the weekday periods, 30 and 31 the school's own.
        {CellKind::HourType, {}, true, false, false, false, false},
        {CellKind::HourType, {0}, false, true, false, false, false},
        {CellKind::HourType, {29}, false, true, false, false, false},
        {CellKind::HourType, {30}, true, true, true, false, true},
        {CellKind::HourType, {31}, true, true, true, true, false},
        {CellKind::HourType, {29, 30}, false, true, false, false, false},
        {CellKind::HourType, {30, 31}, false, true, true, false, false},
        // 1-1 and 1-2 are of the first grade, 2-1 and 3-1 each alone in theirs.
        {CellKind::Room, {0}, true, true, true, false, true},
        {CellKind::Room, {1}, true, true, true, true, false},
        {CellKind::Room, {2}, true, true, true, false, false},
        {CellKind::Room, {3}, true, true, true, false, false},
        {CellKind::Room, {0, 3}, false, true, true, false, false},
        // Teachers without a grade share one group.
        {CellKind::Teacher, {1}, true, true, true, true, true},
        {CellKind::YearType, {2}, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        auto editor = Open(c.kind);
        RunModal(*editor, [&] {
            SelectRows(*editor, c.rows);
            // The cases share one set of expectations, so the label is what tells from a failure
            // message which kind and rows were meant.
            const std::string label = std::to_string(c.kind) + " " + ::testing::PrintToString(c.rows);
            EXPECT_EQ(editor->Table()->GetSelectedIndexes(), c.rows) << label;
            EXPECT_EQ(editor->AddButton()->IsEnabled(), c.add) << label;
            EXPECT_EQ(editor->EditButton()->IsEnabled(), c.edit) << label;
            EXPECT_EQ(editor->DeleteButton()->IsEnabled(), c.del) << label;
            EXPECT_EQ(editor->UpButton()->IsEnabled(), c.up) << label;
            EXPECT_EQ(editor->DownButton()->IsEnabled(), c.down) << label;
            EXPECT_EQ(editor->StandardGradeCheck()->IsShown(), c.kind == CellKind::YearType) << label;
            // Set for all kinds alike, although only the year type list needs it: with the flag
            // off its closing question would come up with no recorder to answer it.
            SetLastYearRoom2DefaultFlag(true);
            editor->StandardGradeCheck()->SetValue(true);
            Close(*editor);
        });
        // The next case has to start with the flag off again, as SetUp left it.
        SetLastYearRoom2DefaultFlag(false);
    }
}

// Fills a list to its limit, then deletes one item, so both sides of the limit are checked: 7 year
// types leave Add off, 6 turn it on.
TEST_F(HeaderCellListEditDlgTest, AddIsOffOnceTheListHoldsItsMaximum)
{
    struct Case {
        int kind;
        int maximum;
        std::function<CellPtr(int)> make;
    };
    // Takes and returns the base pointer, so factories for different cell classes fit the same
    // function type. The number keeps the names distinct.
    auto named = [](CellPtr cell, int i) {
        cell->SetName("項目" + std::to_string(i));
        return cell;
    };
    const Case cases[] = {
        {CellKind::YearType, 7, [&](int i) { return named(std::make_shared<CellYearType>(), i); }},
        {CellKind::HourType, 60, [&](int i) { return named(std::make_shared<CellHourType>(), i); }},
        {CellKind::Teacher, 255, [&](int i) { return named(std::make_shared<CellTeacher2>(), i); }},
        {CellKind::Room, 255, [&](int i) { return named(std::make_shared<CellRoom2>(), i); }},
    };
    // Needed for the year type case, which would otherwise ask its question when the editor is
    // closed.
    SetLastYearRoom2DefaultFlag(true);
    for (const Case& c : cases) {
        CellVector items;
        for (int i = 0; i < c.maximum; ++i)
            items.push_back(c.make(i));
        // The list is replaced directly before the editor opens, so the table is built full from
        // the start and the limit is not reached by way of Add.
        doc.GetHeaderCellList(c.kind)->SetCells(items, false);
        auto editor = Open(c.kind);
        RunModal(*editor, [&] {
            EXPECT_EQ(editor->Table()->GetItemCount(), c.maximum);
            EXPECT_FALSE(editor->AddButton()->IsEnabled()) << c.kind;
            // Add has to stay off with a selection too, not just without one. For hour types the
            // last row is 59, well behind the 30 weekday periods, so Delete is available there.
            ClickRow(*editor, c.maximum - 1);
            EXPECT_FALSE(editor->AddButton()->IsEnabled()) << c.kind;
            // One fewer: the list has room again.
            {
                // The recorder lives only in this block and so answers nothing but the question of
                // this one deletion.
                MessageBoxRecorder yes(wxID_YES);
                ClickButton(editor->DeleteButton());
            }
            EXPECT_EQ(editor->Table()->GetItemCount(), c.maximum - 1);
            EXPECT_TRUE(editor->AddButton()->IsEnabled()) << c.kind;
            Close(*editor);
        });
    }
}

// The new class is requested next to the selected one, but the grade decides where it ends up: 2-2
// goes behind 2-1 and before 3-1, not behind 1-1.
TEST_F(HeaderCellListEditDlgTest, AnAddedClassJoinsItsGradeIsSelectedAndIsOneUndoStep)
{
    auto editor = Open(CellKind::Room);
    RunModal(*editor, [&] {
        ClickRow(*editor, 0);
        ExpectOneStep(CellKind::Room, [&] {
            // The driver waits for the property dialog, fills it in and confirms it while the
            // click on Add below is still running.
            DriveModal<CCellPropRoomDlg> drive([&](CCellPropRoomDlg& dialog) {
                Retype(dialog.NameEdit(), "2-2");
                Choose(dialog.GradeCombo(), EntryOf(dialog.GradeCombo(), "2年"));
                Ok(&dialog);
            });
            // What follows the click is checked inside the action, because ExpectOneStep undoes
            // and redoes the addition as soon as the action returns.
            ClickButton(editor->AddButton());
            // Asked for after 1-1, placed with the second grade.
            EXPECT_EQ(Listed(CellKind::Room), (std::vector<std::string>{"1-1", "1-2", "2-1", "2-2", "3-1"}));
            EXPECT_EQ(Shown(*editor), Listed(CellKind::Room));
            EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"2-2"}));
        });
        // With nothing selected the document's own place is asked for: the end.
        ClickRow(*editor, 3, wxMOD_CONTROL);
        // Row 3 is 2-2, the one selected row, so the Ctrl click took it out and left the selection
        // empty.
        EXPECT_TRUE(editor->Table()->GetSelectedIndexes().empty());
        DriveModal<CCellPropRoomDlg> drive([&](CCellPropRoomDlg& dialog) {
            // -1 stands for no particular row, the same value that SetUp passes to append its hour
            // types.
            EXPECT_EQ(dialog.GetItemIndexes(), (std::vector<int>{-1}));
            Retype(dialog.NameEdit(), "特別");
            Ok(&dialog);
        });
        {
            // A class without a grade is asked about by its dialog.
            MessageBoxRecorder ok(wxID_OK);
            // Two windows are answered during this one click: the property dialog by the driver,
            // and the question it raises on OK by the recorder.
            ClickButton(editor->AddButton());
            EXPECT_EQ(ok.Boxes().size(), 1u);
        }
        EXPECT_EQ(Listed(CellKind::Room).back(), "特別");
        EXPECT_EQ(Shown(*editor), Listed(CellKind::Room));
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"特別"}));
        Close(*editor);
    });
}

// The grade alone decides the group; the name 1-2 stays as it is while the class moves to the
// third grade.
TEST_F(HeaderCellListEditDlgTest, AnEditThatMovesAnItemOutOfItsGroupIsOneUndoStepAndKeepsItSelected)
{
    auto editor = Open(CellKind::Room);
    RunModal(*editor, [&] {
        ClickRow(*editor, 1);
        ExpectOneStep(CellKind::Room, [&] {
            DriveModal<CCellPropRoomDlg> drive([&](CCellPropRoomDlg& dialog) {
                Choose(dialog.GradeCombo(), EntryOf(dialog.GradeCombo(), "3年"));
                Ok(&dialog);
            });
            // The grades in list order become 1, 3, 2, 3. The sort keeps the order of equal
            // grades, so 1-2 comes before 3-1, which it already preceded.
            ClickButton(editor->EditButton());
            // The sort put it behind the second grade.
            EXPECT_EQ(Listed(CellKind::Room), (std::vector<std::string>{"1-1", "2-1", "1-2", "3-1"}));
            EXPECT_EQ(Shown(*editor), Listed(CellKind::Room));
            EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"1-2"}));
        });

        // A renamed item is found by its new name.
        ClickRow(*editor, 0);
        DriveModal<CCellPropRoomDlg> rename([&](CCellPropRoomDlg& dialog) {
            Retype(dialog.NameEdit(), "1組");
            Ok(&dialog);
        });
        ClickButton(editor->EditButton());
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"1組"}));
        Close(*editor);
    });
}

TEST_F(HeaderCellListEditDlgTest, DeletingAndMovingAreOneUndoStepEachAndTheSelectionFollows)
{
    auto editor = Open(CellKind::Teacher);
    RunModal(*editor, [&] {
        ClickRow(*editor, 0);
        // The selection travels with the teacher from row 0 to row 1. The Up click further down
        // relies on that, as no row is clicked in between.
        ExpectOneStep(CellKind::Teacher, [&] { ClickButton(editor->DownButton()); });
        EXPECT_EQ(Shown(*editor), Listed(CellKind::Teacher));
        EXPECT_EQ(Listed(CellKind::Teacher), (std::vector<std::string>{"鈴木", "佐藤", "高橋"}));
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"佐藤"}));
        ExpectOneStep(CellKind::Teacher, [&] { ClickButton(editor->UpButton()); });
        EXPECT_EQ(Listed(CellKind::Teacher), (std::vector<std::string>{"佐藤", "鈴木", "高橋"}));
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"佐藤"}));

        // The first of these clicks has no modifier, so the selection left by the moves does not
        // mix with the two rows to be deleted.
        SelectRows(*editor, {0, 1});
        {
            MessageBoxRecorder yes(wxID_YES);
            ExpectOneStep(CellKind::Teacher, [&] { ClickButton(editor->DeleteButton()); });
            // An ASSERT, since the next line reads the first box and there has to be one.
            ASSERT_EQ(yes.Boxes().size(), 1u);
            EXPECT_EQ(yes.Boxes()[0].message, Editor::kDeleteQuestion);
        }
        // Rows 0 and 1 are gone and one row is left. The highest deleted row was 1, which is past
        // the end now, so the selection falls on row 0.
        EXPECT_EQ(Listed(CellKind::Teacher), (std::vector<std::string>{"高橋"}));
        EXPECT_EQ(Shown(*editor), Listed(CellKind::Teacher));
        // The highest deleted row, moved up to the last row.
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"高橋"}));
        Close(*editor);
    });
}

// Subjects, hour types and year types have to keep at least one item; classes and teachers may be
// emptied. Where the last item is refused, the message takes the place of the delete question.
TEST_F(HeaderCellListEditDlgTest, DeletingAsksAndRefusesTheLastItemOfTheListsAYearNeeds)
{
    struct Case {
        int kind;
        bool refused;
    };
    SetLastYearRoom2DefaultFlag(true);
    for (const Case c : {Case{CellKind::Subject, true}, Case{CellKind::HourType, true}, Case{CellKind::YearType, true},
                         Case{CellKind::Room, false}, Case{CellKind::Teacher, false}}) {
        // A copy of the pointer keeps the cell alive while the list is replaced. Taking the last
        // cell matters for hour types: it is one of the school's own, whereas a weekday period
        // would leave Delete off.
        const CellPtr only = doc.GetHeaderCellList(c.kind)->GetCells().back();
        doc.GetHeaderCellList(c.kind)->SetCells({only}, true);
        // Counted after the list was cut down to one item, so only what the editor does is
        // measured.
        const size_t steps = doc.GetCommandManager().GetCount();
        auto editor = Open(c.kind);
        RunModal(*editor, [&] {
            ClickRow(*editor, 0);
            {
                // One recorder serves both outcomes: it answers the question with No, or merely
                // dismisses the refusal. The item stays in either case.
                MessageBoxRecorder no(wxID_NO);
                ClickButton(editor->DeleteButton());
                ASSERT_EQ(no.Boxes().size(), 1u);
                EXPECT_EQ(no.Boxes()[0].message, c.refused ? Editor::kLastItemMessage
                                                           : std::string(Editor::kDeleteQuestion));
            }
            EXPECT_EQ(editor->Table()->GetItemCount(), 1);
            if (!c.refused) {
                MessageBoxRecorder yes(wxID_YES);
                ClickButton(editor->DeleteButton());
                EXPECT_EQ(editor->Table()->GetItemCount(), 0);
                EXPECT_FALSE(editor->EditButton()->IsEnabled());
            }
            Close(*editor);
        });
        // The answer No must not leave a step behind, so the allowed kinds add exactly one, from
        // the later Yes.
        EXPECT_EQ(doc.GetCommandManager().GetCount(), steps + (c.refused ? 0 : 1)) << c.kind;
    }
}

// While the flag is on, the last grade in the list is the standard one, here row 2 of three.
// Deleting it raises a question of its own.
TEST_F(HeaderCellListEditDlgTest, DeletingTheStandardGradeAsksItsOwnQuestion)
{
    SetLastYearRoom2DefaultFlag(true);
    auto editor = Open(CellKind::YearType);
    RunModal(*editor, [&] {
        EXPECT_TRUE(editor->StandardGradeCheck()->GetValue());
        ClickRow(*editor, 2);
        {
            MessageBoxRecorder no(wxID_NO);
            ClickButton(editor->DeleteButton());
            ASSERT_EQ(no.Boxes().size(), 1u);
            EXPECT_EQ(no.Boxes()[0].message, Editor::kDeleteStandardGradeQuestion);
        }
        EXPECT_EQ(Listed(CellKind::YearType).size(), 3u);
        {
            MessageBoxRecorder yes(wxID_YES);
            ClickButton(editor->DeleteButton());
            // One box means that the special question replaces the plain one instead of coming in
            // addition to it.
            EXPECT_EQ(yes.Boxes().size(), 1u);
        }
        // The next grade in line is now the last, the standard one.
        EXPECT_EQ(Listed(CellKind::YearType), (std::vector<std::string>{"1年", "2年"}));
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"2年"}));
        // Not the last grade: the plain question.
        ClickRow(*editor, 0);
        MessageBoxRecorder no(wxID_NO);
        ClickButton(editor->DeleteButton());
        ASSERT_EQ(no.Boxes().size(), 1u);
        EXPECT_EQ(no.Boxes()[0].message, Editor::kDeleteQuestion);
        Close(*editor);
    });
}

// The flag is no part of the document's undo history: a click on the check sets it immediately,
// and the command count is still 0 at the end.
TEST_F(HeaderCellListEditDlgTest, TheStandardGradeCheckIsWrittenAtOnceAndClosingWithoutItAsks)
{
    auto editor = Open(CellKind::YearType);
    const int result = RunModal(*editor, [&] {
        EXPECT_FALSE(editor->StandardGradeCheck()->GetValue());
        {
            MessageBoxRecorder cancel(wxID_CANCEL);
            Close(*editor);
            ASSERT_EQ(cancel.Boxes().size(), 1u);
            EXPECT_EQ(cancel.Boxes()[0].message, Editor::kCloseWithoutStandardGradeQuestion);
            // The mask picks out the two button bits, so icon or other style flags do not affect
            // the comparison.
            EXPECT_EQ(cancel.Boxes()[0].style & (wxOK | wxCANCEL), wxOK | wxCANCEL);
            // Escape asks the same.
            PressKey(editor->Table(), WXK_ESCAPE);
            EXPECT_EQ(cancel.Boxes().size(), 2u);
        }
        // Both cancelled attempts left the modal loop running.
        EXPECT_TRUE(editor->IsModal());
        ClickButton(editor->StandardGradeCheck());
        EXPECT_TRUE(GetLastYearRoom2DefaultFlag());
        // Turned off again so that the final Escape meets the question once more, this time
        // answered with OK, which lets the editor close.
        ClickButton(editor->StandardGradeCheck());
        EXPECT_FALSE(GetLastYearRoom2DefaultFlag());
        MessageBoxRecorder ok(wxID_OK);
        PressKey(editor->Table(), WXK_ESCAPE);
        EXPECT_EQ(ok.Boxes().size(), 1u);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
}

// In these expectations PressKey gives true for a key the editor left alone and false for one it
// used up. Enter is used up even with nothing to edit, so that it cannot fall through to a button
// that closes the editor.
TEST_F(HeaderCellListEditDlgTest, DeleteAndEnterReachTheButtonsAndEnterNeverCloses)
{
    auto editor = Open(CellKind::HourType);
    const int result = RunModal(*editor, [&] {
        // Nothing selected: Enter does nothing, not even close the editor.
        EXPECT_FALSE(PressKey(editor->AddButton(), WXK_RETURN));
        EXPECT_TRUE(editor->IsModal());
        // A weekday period cannot be deleted: the key is left alone.
        ClickRow(*editor, 3);
        {
            MessageBoxRecorder boxes(wxID_YES);
            EXPECT_TRUE(PressKey(editor->Table(), WXK_DELETE));
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        // The 30 weekday periods and the two added hour types are still there.
        EXPECT_EQ(Listed(CellKind::HourType).size(), 32u);

        // The expectations inside the driver run only if the dialog really appears; the flag makes
        // its absence a failure.
        bool shown = false;
        {
            DriveModal<CCellPropHourTypeDlg> drive([&](CCellPropHourTypeDlg& dialog) {
                shown = true;
                EXPECT_EQ(dialog.GetItemIndexes(), (std::vector<int>{3}));
                dialog.EndModal(wxID_CANCEL);
            });
            EXPECT_FALSE(PressKey(editor->Table(), WXK_RETURN));
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);

        // Row 31 is one of the school's own hour types, so Delete is accepted. Afterwards row 30
        // is the last one and takes over the selection.
        ClickRow(*editor, 31);
        {
            MessageBoxRecorder yes(wxID_YES);
            EXPECT_FALSE(PressKey(editor->Table(), WXK_DELETE));
            EXPECT_EQ(yes.Boxes().size(), 1u);
        }
        EXPECT_EQ(Listed(CellKind::HourType).back(), "行事");
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"行事"}));
        PressKey(editor->Table(), WXK_ESCAPE);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// Several rows share one property dialog, and its changes are stored as a single command. The name
// fields are left alone, so the items keep their different names and can be reselected by them.
TEST_F(HeaderCellListEditDlgTest, EditingSeveralItemsIsOneUndoStepAndADoubleClickEditsTheRowClicked)
{
    // Looks the subject up by name on each call, so the values are read from the list as it stands
    // at that moment.
    auto subject = [&](const std::string& name) -> CellSubject2& {
        return static_cast<CellSubject2&>(*Master(doc, CellKind::Subject, name));
    };
    // 数学 stands in row 1, between the two selected rows, and has to come through the edit
    // unchanged.
    const std::string mathShortName = subject("数学").GetRawShortName();
    auto editor = Open(CellKind::Subject);
    RunModal(*editor, [&] {
        SelectRows(*editor, {0, 2});
        ExpectOneStep(CellKind::Subject, [&] {
            DriveModal<CCellPropSubjectDlg> drive([&](CCellPropSubjectDlg& dialog) {
                EXPECT_EQ(dialog.GetItemIndexes(), (std::vector<int>{0, 2}));
                Retype(dialog.ShortNameEdit(), "略");
                Ok(&dialog);
            });
            ClickButton(editor->EditButton());
        });
        EXPECT_EQ(subject("国語").GetRawShortName(), "略");
        EXPECT_EQ(subject("英語").GetRawShortName(), "略");
        EXPECT_EQ(subject("数学").GetRawShortName(), mathShortName);
        EXPECT_EQ(SelectedNames(*editor), (std::vector<std::string>{"国語", "英語"}));

        bool shown = false;
        DriveModal<CCellPropSubjectDlg> drive([&](CCellPropSubjectDlg& dialog) {
            shown = true;
            EXPECT_EQ(dialog.GetItemIndexes(), (std::vector<int>{1}));
            dialog.EndModal(wxID_CANCEL);
        });
        // Rows 0 and 2 are still selected here. The double click has to make row 1 the only
        // selected one before the dialog opens, otherwise it would receive the old pair.
        wxVListBox* rows = Rows(editor->Table());
        const wxRect rect = rows->GetItemRect(1);
        MouseDoubleClick(rows, wxPoint(rect.x + 10, rect.y + rect.height / 2));
        Pump();
        EXPECT_TRUE(shown);
        Close(*editor);
    });
}

// Each list kind stores its window placement under its own key, so three editors left at different
// places must not overwrite one another.
TEST_F(HeaderCellListEditDlgTest, EachKindReopensWhereItWasLeftAndStartsAtItsOwnWidth)
{
    const int kinds[] = {CellKind::Subject, CellKind::Room, CellKind::YearType};
    std::map<int, wxRect> left;
    SetLastYearRoom2DefaultFlag(true);
    for (int kind : kinds) {
        auto editor = Open(kind);
        RunModal(*editor, [&] {
            // The scratch configuration holds no placement yet, so this is the starting width of
            // the kind.
            EXPECT_EQ(editor->GetSize().GetWidth(), kind == CellKind::Subject ? 800 : 500) << kind;
            // Every number depends on the kind, so no two kinds share a rectangle: a kind of 1
            // would give position 70, 70 and size 610 by 425.
            const wxRect rect(40 + 30 * kind, 50 + 20 * kind, 600 + 10 * kind, 420 + 5 * kind);
            editor->SetSize(rect);
            WaitFor([&] { return editor->GetRect() == rect; });
            // Records what the window really got, which may differ from the request if the window
            // manager adjusts it.
            left[kind] = editor->GetRect();
            Close(*editor);
        });
    }
    // Loaded from disk after the editors were closed, which shows that the placements were really
    // saved.
    IniFile profile;
    ASSERT_TRUE(profile.Load(GetProfilePath()));
    for (int kind : kinds) {
        const std::string stored = profile.GetString(WindowPlacement::kSection, "HeaderCellList" + std::to_string(kind), "");
        const auto placement = WindowPlacement::Parse(stored);
        ASSERT_TRUE(placement) << stored;
        EXPECT_EQ(placement->rect.GetSize(), left[kind].GetSize()) << kind;
    }
    // A second loop, run once the last kind is saved, so a placement overwritten by a later kind
    // would show up.
    for (int kind : kinds) {
        auto editor = Open(kind);
        RunModal(*editor, [&] {
            WaitFor([&] { return editor->GetRect() == left[kind]; });
            EXPECT_EQ(editor->GetRect(), left[kind]) << kind;
            // The table filled the larger window.
            EXPECT_GT(editor->Table()->GetSize().GetWidth(), 298);
            Close(*editor);
        });
    }
}

TEST_F(HeaderCellListEditDlgTest, TheCaptionAndTheTitlesFollowTheKind)
{
    const struct {
        int kind;
        const char* caption;
    } cases[] = {{CellKind::Subject, "教科設定"}, {CellKind::Room, "クラス設定"}, {CellKind::Teacher, "先生設定"},
                 {CellKind::HourType, "時間コマ設定"}, {CellKind::YearType, "学年設定"}};
    SetLastYearRoom2DefaultFlag(true);
    for (const auto& c : cases) {
        auto editor = Open(c.kind);
        RunModal(*editor, [&] {
            EXPECT_EQ(editor->GetTitle().utf8_string(), c.caption);
            // The expected count comes from the same title table by kind, so a new column needs no
            // change here.
            EXPECT_EQ(editor->Table()->GetColumnCount(), static_cast<int>(GetHeaderListColumnTitles(c.kind).size()));
            EXPECT_EQ(Shown(*editor), Listed(c.kind));
            Close(*editor);
        });
    }
}

// Clicks through the launcher's buttons. The five list buttons open the editor with their kind,
// while the standard hours button calls the function that was handed in, counted here in place of
// a real dialog.
TEST_F(HeaderCellListEditDlgTest, TheLauncherOpensTheEditorOfEachListAndTheStandardHours)
{
    CMasterEditListDlg launcher(nullptr, doc);
    int standardHours = 0;
    launcher.SetStandardHoursEditor([&] { ++standardHours; });
    const struct {
        const char* button;
        int kind;
    } buttons[] = {{"IDC_BUTTON_YEAR_TYPE", CellKind::YearType}, {"IDC_BUTTON_HOUR_TYPE", CellKind::HourType},
                   {"IDC_BUTTON_SUBJECT", CellKind::Subject},    {"IDC_BUTTON_ROOM", CellKind::Room},
                   {"IDC_BUTTON_TEACHER", CellKind::Teacher}};
    SetLastYearRoom2DefaultFlag(true);
    RunModal(launcher, [&] {
        // Every text is as wide as it draws, and inside the window.
        for (const char* name : {"IDC_STATIC_YEAR_TYPE", "IDC_STATIC_SUBJECT_NOTE", "IDC_STATIC_ROOM_NOTE", "IDC_STATIC_CLOSE"}) {
            auto* text = Find<wxStaticText>(&launcher, name);
            ASSERT_NE(text, nullptr) << name;
            wxClientDC dc(text);
            // The measuring context has to use the label's own font, otherwise the extent would be
            // that of another text size.
            dc.SetFont(text->GetFont());
            // Built from the measured text and not from the control's size, so a label too narrow
            // for its text is noticed as well.
            const wxRect drawn(text->GetPosition(), dc.GetTextExtent(text->GetLabel()));
            EXPECT_GE(text->GetSize().x, drawn.width) << name;
            EXPECT_TRUE(wxRect(wxPoint(0, 0), launcher.GetClientSize()).Contains(drawn)) << name;
        }
        for (const auto& b : buttons) {
            int opened = 0;
            // The editor is created inside the launcher, so the driver is the only place where the
            // test can get at it, read its kind and close it.
            DriveModal<Editor> drive([&](Editor& editor) {
                opened = editor.GetListKind();
                EXPECT_EQ(Shown(editor), Listed(b.kind));
                Close(editor);
            });
            ClickButton(Find<wxButton>(&launcher, b.button));
            EXPECT_EQ(opened, b.kind) << b.button;
        }
        ClickButton(Find<wxButton>(&launcher, "IDC_BUTTON_DEFAULT_YEAR_HOUR"));
        EXPECT_EQ(standardHours, 1);
        ClickButton(launcher.FindWindow(wxID_CANCEL));
    });
}

} // namespace
