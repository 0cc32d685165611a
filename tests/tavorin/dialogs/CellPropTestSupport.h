#pragma once

// The property dialogs' tests: a small school made active, the master lists compared field by field,
// the user's choices in the bound combos and check lists, and the colour dialog answered.

#include "DialogTestFixture.h"

#include "ActiveDocumentScope.h"
#include "CellPropDlgBase.h"
#include "ColorChooserDlg.h"
#include "DocFileTestSupport.h"
#include "DocSchoolBuilder.h"
#include "HeaderListCheckListBox.h"
#include "HeaderListComboBox.h"
#include "MultiValueEdit.h"

#include <wx/testing.h>

#include <string>
#include <vector>

namespace celltest {

// Answers the colour dialog with a colour, optionally after putting it into a custom slot.
class ExpectColor : public wxModalExpectation {
public:
    explicit ExpectColor(ColorRef color, int customSlot = -1, int answer = wxID_OK)
        : m_color(color), m_slot(customSlot), m_answer(answer)
    {
    }

    int Invoke(wxDialog* dialog) const override
    {
        auto* chooser = dynamic_cast<CColorChooserDlg*>(dialog);
        if (!chooser)
            return wxID_NONE;
        if (m_slot >= 0)
            chooser->ChooseCustom(m_slot);
        chooser->SetMadeColor(m_color);
        if (m_slot >= 0)
            chooser->AddToCustom();
        return m_answer;
    }

protected:
    wxString GetDefaultDescription() const override { return "the colour dialog"; }

private:
    ColorRef m_color;
    int m_slot;
    int m_answer;
};

class CellPropDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BuildSchool(doc, Shape());
        doc.GetCommandManager().Clear();
        doc.SetModifiedFlag(false);
    }

    // The school the test starts from.
    virtual SchoolShape Shape() const { return SchoolShape(); }

    // Clones of a master list's items, to compare with after an edit and its undo.
    CellVector Snapshot(int kind)
    {
        CellVector cells;
        for (const CellPtr& cell : doc.GetHeaderCellList(kind)->GetCells())
            cells.push_back(cell->Clone());
        return cells;
    }

    void ExpectList(int kind, const CellVector& expected)
    {
        const CellVector& cells = doc.GetHeaderCellList(kind)->GetCells();
        ASSERT_EQ(cells.size(), expected.size());
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE(cells[i]->IsEqual(*expected[i])) << i << ": " << cells[i]->GetName();
    }

    // One undo gives the list as it was, one redo the list after the edit.
    void ExpectOneUndoStep(int kind, const CellVector& before)
    {
        const CellVector after = Snapshot(kind);
        ASSERT_TRUE(doc.Undo());
        ExpectList(kind, before);
        ASSERT_TRUE(doc.Redo());
        ExpectList(kind, after);
    }

    std::vector<int> Indexes(int kind, const std::vector<std::string>& names)
    {
        std::vector<int> indexes;
        for (const std::string& name : names)
            indexes.push_back(doc.GetHeaderCellList(kind)->IndexOfName(name));
        return indexes;
    }

    CellVector Items(int kind, const std::vector<std::string>& names)
    {
        CellVector cells;
        for (const std::string& name : names)
            cells.push_back(Master(doc, kind, name));
        return cells;
    }

    void Target(CCellPropDlgBase& dialog, int kind, const std::vector<std::string>& names)
    {
        dialog.SetTargetItems(Indexes(kind, names), Items(kind, names));
    }

    static bool OkEnabled(wxWindow* dialog) { return dialog->FindWindow(wxID_OK)->IsEnabled(); }
    static void Ok(wxWindow* dialog) { gui_test::ClickButton(dialog->FindWindow(wxID_OK)); }

    static void Retype(wxTextCtrl* edit, const std::string& text)
    {
        edit->SelectAll();
        if (text.empty())
            edit->Remove(0, edit->GetLastPosition());
        else
            gui_test::TypeText(edit, text);
        gui_test::Pump();
    }

    // The user picks an entry of a bound combo.
    static void Choose(CHeaderListComboBox* combo, int index)
    {
        combo->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(index);
        combo->GetEventHandler()->ProcessEvent(event);
        gui_test::Pump();
    }

    // The entry of the cell of that name, -1 when none shows it.
    static int EntryOf(const CHeaderListComboBox* combo, const std::string& name)
    {
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            if (const CellPtr cell = combo->GetCell(static_cast<int>(i)); cell && cell->GetName() == name)
                return static_cast<int>(i);
        return -1;
    }

    // The user clicks an item's check box.
    static void ClickCheck(CHeaderListCheckListBox* list, int index)
    {
        const wxRect item = list->GetItemRect(static_cast<size_t>(index));
        const wxRect box = list->GetCheckBoxRect(item);
        gui_test::MousePress(list, wxPoint(box.x + box.width / 2, box.y + box.height / 2));
        gui_test::MouseRelease(list, wxPoint(box.x + box.width / 2, box.y + box.height / 2));
    }

    docfile::Bytes Saved() { return docfile::SaveDocument(doc); }

    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
};

} // namespace celltest
