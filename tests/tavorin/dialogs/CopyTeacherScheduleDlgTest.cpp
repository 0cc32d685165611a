/*
 * Exercises the week-pattern combo box and the dialog that copies a teacher schedule between two
 * patterns, against a document built in memory. The first test drives the combo alone, as a
 * receiver of the document; the others run the dialog modally and act on it from the callback
 * handed to RunModal. Pattern counts are changed on the document, and the tests read what reaches
 * the lists.
 */
#include "DialogTestFixture.h"

#include "ActiveDocumentScope.h"
#include "CopyTeacherScheduleDlg.h"
#include "DocSchoolBuilder.h"
#include "WeekABIdxComboBox.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

using namespace gui_test;

namespace {

// Gives each entry as label, equals sign and item data, so one comparison covers text, order and
// stored index. An empty combo gives an empty vector.
std::vector<std::string> Entries(const CWeekABIdxComboBox& combo)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        texts.push_back(combo.GetString(i).utf8_string() + "=" + std::to_string(combo.GetItemData(static_cast<int>(i))));
    return texts;
}

class CopyTeacherScheduleDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        BuildSchool(doc, SchoolShape());
        doc.SetWeekPatternCount(2);
    }

    // Forces an update-UI pass over the dialog and its children first, so the button's state is
    // current without waiting for idle time.
    bool OkEnabled(CCoptTeacherScheduleDlg& dialog)
    {
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog.FindWindow(wxID_OK)->IsEnabled();
    }

    CTavorinDoc doc;
    // Must stay below doc: it is built from it, and members are destroyed in reverse order, so the
    // scope ends before the document does.
    ActiveDocumentScope scope{doc};
};

TEST_F(CopyTeacherScheduleDlgTest, ComboListsThePatternsOfTheYearAndFollowsTheCurrentOne)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    auto* combo = new CWeekABIdxComboBox(frame, wxID_ANY);
    EXPECT_TRUE(Entries(*combo).empty());
    doc.AddReceiver(combo);
    EXPECT_EQ(Entries(*combo), (std::vector<std::string>{"A週=0", "B週=1"}));
    EXPECT_EQ(combo->GetSelection(), 0);

    doc.SetWeekPatternCount(3);
    EXPECT_EQ(Entries(*combo), (std::vector<std::string>{"A週=0", "B週=1", "C週=2"}));
    doc.SetTeacherScheduleIndex(2);
    EXPECT_EQ(combo->GetSelection(), 2);

    // A single pattern leaves the list empty rather than with one entry.
    doc.SetWeekPatternCount(1);
    EXPECT_TRUE(Entries(*combo).empty());

    doc.RemoveReceiver(combo);
    EXPECT_EQ(combo->GetDocument(), nullptr);
    // Two patterns filled the list while it was a receiver, so a list still empty here shows that
    // it no longer follows the document.
    doc.SetWeekPatternCount(2);
    EXPECT_TRUE(Entries(*combo).empty());
    frame->Destroy();
    Pump();
}

TEST_F(CopyTeacherScheduleDlgTest, OkOnlyForDifferentPatternsAndTheChoicesComeBack)
{
    CCoptTeacherScheduleDlg dialog(nullptr, doc);
    dialog.m_sourceIndex = 1;
    dialog.m_targetIndex = 0;
    dialog.m_emptySlotsOnly = true;
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.SourceCombo()->GetSelection(), 1);
        EXPECT_EQ(dialog.TargetCombo()->GetSelection(), 0);
        EXPECT_TRUE(dialog.EmptySlotsCheck()->GetValue());
        EXPECT_TRUE(OkEnabled(dialog));

        ChooseEntry(dialog.TargetCombo(), 1);
        EXPECT_FALSE(OkEnabled(dialog));
        ChooseEntry(dialog.SourceCombo(), 0);
        EXPECT_TRUE(OkEnabled(dialog));
        // With this, all three fields end up different from what went in: source 1 to 0, target 0
        // to 1, flag true to false.
        dialog.EmptySlotsCheck()->SetValue(false);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_sourceIndex, 0);
    EXPECT_EQ(dialog.m_targetIndex, 1);
    EXPECT_FALSE(dialog.m_emptySlotsOnly);
}

TEST_F(CopyTeacherScheduleDlgTest, BothListsRefillWhenThePatternCountChangesWhileOpen)
{
    CCoptTeacherScheduleDlg dialog(nullptr, doc);
    dialog.m_sourceIndex = 0;
    dialog.m_targetIndex = 1;
    RunModal(dialog, [&] {
        EXPECT_TRUE(OkEnabled(dialog));
        doc.SetWeekPatternCount(3);
        Pump();
        EXPECT_EQ(dialog.SourceCombo()->GetCount(), 3u);
        EXPECT_EQ(dialog.TargetCombo()->GetCount(), 3u);
        // Both lists show the document's current pattern again: nothing to copy until one changes.
        EXPECT_FALSE(OkEnabled(dialog));
        ChooseEntry(dialog.TargetCombo(), 2);
        EXPECT_TRUE(OkEnabled(dialog));
        dialog.EndModal(wxID_CANCEL);
    });
}

} // namespace
