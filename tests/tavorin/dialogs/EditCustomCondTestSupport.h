/*
 * The fixture keeps one document active for the whole test and fills it with the default school
 * before the test body runs. Tests act through helpers that look controls up by their XRC names
 * and pump the event queue after each action, so handlers have run before anything is read. Other
 * helpers turn lists, checks and stored conditions into plain vectors for comparison.
 */
#pragma once

// The condition dialogs' tests: a small school made active, the user's clicks on the dialogs' lists,
// choices and buttons, and the document's condition list.

#include "DialogTestFixture.h"

#include "ActiveDocumentScope.h"
#include "CheckListBoxEx.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "EditCustomCondDlgBase.h"
#include "HeaderListCheckListBox.h"
#include "MultiValueControls.h"
#include "WarningConditionKinds.h"

#include <wx/textctrl.h>

#include <string>
#include <vector>

namespace condtest {

class CondDlgTest : public DialogTest {
protected:
    // The base fixture is set up first, then the school is built. Its commands and the modified
    // flag are cleared afterwards, so that a test's first undo concerns its own edit and not the
    // building.
    void SetUp() override
    {
        DialogTest::SetUp();
        BuildSchool(doc, SchoolShape());
        doc.GetCommandManager().Clear();
        doc.SetModifiedFlag(false);
    }

    static CCheckListBoxEx* List(wxWindow* dialog, const char* name)
    {
        return gui_test::Find<CCheckListBoxEx>(dialog, name);
    }
    static CSCombBox* Combo(wxWindow* dialog, const char* name) { return gui_test::Find<CSCombBox>(dialog, name); }

    // The user clicks an item's check box.
    static void ClickCheck(wxWindow* dialog, const char* name, int index)
    {
        CCheckListBoxEx* list = List(dialog, name);
        const wxRect item = list->GetItemRect(static_cast<size_t>(index));
        const wxRect box = list->GetCheckBoxRect(item);
        // Aims at the middle of the check box, not of the row, and sends both press and release as
        // a real click would.
        const wxPoint at(box.x + box.width / 2, box.y + box.height / 2);
        gui_test::MousePress(list, at);
        gui_test::MouseRelease(list, at);
        gui_test::Pump();
    }
    static void Click(wxWindow* dialog, const char* name)
    {
        gui_test::ClickButton(dialog->FindWindow(XRCID(name)));
        gui_test::Pump();
    }
    static void Choose(wxWindow* dialog, const char* name, int index)
    {
        gui_test::ChooseEntry(Combo(dialog, name), index);
        gui_test::Pump();
    }
    static void Retype(wxWindow* dialog, const std::string& text)
    {
        auto* edit = gui_test::Find<wxTextCtrl>(dialog, "IDC_EDIT_TITLE");
        edit->SelectAll();
        // An empty text is removed directly, while any other text is typed over the selection.
        if (text.empty())
            edit->Remove(0, edit->GetLastPosition());
        else
            gui_test::TypeText(edit, text);
        gui_test::Pump();
    }
    static bool OkEnabled(wxWindow* dialog) { return dialog->FindWindow(wxID_OK)->IsEnabled(); }
    // XRC maps the stock name wxID_OK to the stock id, so this reaches the same button as
    // OkEnabled.
    static void Ok(wxWindow* dialog) { Click(dialog, "wxID_OK"); }
    static bool Shown(wxWindow* dialog, const char* name) { return dialog->FindWindow(XRCID(name))->IsShown(); }
    // Gives the positions of the checked items, counted from 0 and in ascending order.
    static std::vector<int> Checked(wxWindow* dialog, const char* name)
    {
        std::vector<int> checked;
        CCheckListBoxEx* list = List(dialog, name);
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->IsChecked(i))
                checked.push_back(static_cast<int>(i));
        return checked;
    }

    // The names a stored list carries, resolved or not.
    static std::vector<std::string> Names(const WarningCellList& list)
    {
        std::vector<std::string> names;
        for (const WarningCellRef& ref : list)
            names.push_back(ref.GetName());
        return names;
    }
    // Looks each name up in the fixture's document, so the result keeps the order of the names
    // given.
    WarningCellList Refs(int kind, const std::vector<std::string>& names)
    {
        CellVector cells;
        for (const std::string& name : names)
            cells.push_back(Master(doc, kind, name));
        return MakeWarningCellList(cells);
    }

    // Keeps the order of the document's list, so tests can check positions as well as names.
    std::vector<std::string> ConditionNames()
    {
        std::vector<std::string> names;
        for (const WarningConditionPtr& c : doc.GetWarningConditions().GetConditions())
            names.push_back(c->GetName());
        return names;
    }
    // Adds a condition of the kind under a name, as an earlier edit would have.
    WarningConditionPtr AddCondition(int kind, const std::string& name)
    {
        WarningConditionPtr condition = CreateWarningCondition(&doc, kind);
        condition->SetName(name);
        // Index -1 appends, which is why the last entry is the one returned below.
        DocOperations(doc).AddWarninigCondition(condition, -1);
        // Forgets this step, so an undo in the test cannot remove the condition that was only set
        // up here.
        doc.GetCommandManager().Clear();
        return doc.GetWarningConditions().GetCondition(doc.GetWarningConditions().GetCount() - 1);
    }

    // Must stay declared before the scope: members are destroyed in reverse order, so the scope
    // lets go of the document while it still exists.
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
};

} // namespace condtest
