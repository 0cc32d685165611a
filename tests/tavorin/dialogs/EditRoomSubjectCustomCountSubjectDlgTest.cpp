/*
 * Tests a dialog for choosing subjects from a check list. It receives m_initialSubjects before it
 * opens, keeps m_chosenSubjects up to date with the checks, and enables OK only while the two
 * differ. The fixture supplies an active school with four subjects, two of them standard, which
 * the button for standard subjects depends on.
 */
#include "DialogTestFixture.h"

#include "ActiveDocumentScope.h"
#include "CellMaster.h"
#include "DocSchoolBuilder.h"
#include "EditRoomSubjectCustomCountSubjectDlg.h"
#include "HeaderListCheckListBox.h"

#include <functional>

using namespace gui_test;

namespace {

class CountSubjectDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SchoolShape shape;
        // This order is the list order that the tests rely on: 国語 is item 0, 数学 1, 英語 2 and 理科 3.
        shape.subjects = {"国語", "数学", "英語", "理科"};
        BuildSchool(doc, shape);
        // 英語 and 理科 are no standard subjects.
        for (const char* name : {"英語", "理科"})
            std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, name))->m_standard = false;
    }

    CellVector Subjects(const std::vector<std::string>& names)
    {
        CellVector cells;
        for (const std::string& name : names)
            cells.push_back(Master(doc, CellKind::Subject, name));
        return cells;
    }
    // A null cell becomes "?", so a comparison shows it as a wrong name instead of crashing the
    // test.
    static std::vector<std::string> NamesOf(const CellVector& cells)
    {
        std::vector<std::string> names;
        for (const CellPtr& cell : cells)
            names.push_back(cell ? cell->GetName() : "?");
        return names;
    }
    static void ClickCheck(CHeaderListCheckListBox* list, int index)
    {
        // The click goes to the middle of the item's check box, found from the item's own
        // rectangle.
        const wxRect box = list->GetCheckBoxRect(list->GetItemRect(static_cast<size_t>(index)));
        const wxPoint at(box.x + box.width / 2, box.y + box.height / 2);
        MousePress(list, at);
        MouseRelease(list, at);
        Pump();
    }
    static void Click(wxWindow* dialog, const char* name)
    {
        ClickButton(dialog->FindWindow(XRCID(name)));
        Pump();
    }
    static bool OkEnabled(wxWindow* dialog) { return dialog->FindWindow(wxID_OK)->IsEnabled(); }

    // Declared before the scope, so the document is destroyed after it.
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
};

TEST_F(CountSubjectDlgTest, OkIsOfferedOnlyForAChoiceOtherThanTheInitialListInListOrder)
{
    // A deleted subject, held by the list only.
    auto gone = std::make_shared<CellSubject2>("社会", "", true, false, true, true, false, false, false, 0);
    struct Case {
        const char* what;
        CellVector initial;
        bool okAtOpen;
    };
    // The chosen subjects are the initial ones brought into list order without those the school
    // lacks. 英語, 国語 turns into 国語, 英語, and the deleted subject drops out, so both rows differ from
    // their initial list and OK is available at once. The other two rows come out unchanged.
    const std::vector<Case> cases = {
        {"in list order", Subjects({"国語", "数学", "英語"}), false},
        {"in another order", Subjects({"英語", "国語"}), true},
        {"with a deleted subject", {Master(doc, CellKind::Subject, "国語"), gone}, true},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditRoomSubjectCustomCountSubjectDlg dialog(nullptr);
        dialog.m_initialSubjects = c.initial;
        RunModal(dialog, [&] {
            EXPECT_EQ(OkEnabled(&dialog), c.okAtOpen);
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(CountSubjectDlgTest, ChecksAndButtonsSetTheChosenSubjectsInListOrder)
{
    CEditRoomSubjectCustomCountSubjectDlg dialog(nullptr);
    dialog.m_initialSubjects = Subjects({"国語", "数学", "英語"});
    const int result = RunModal(dialog, [&] {
        CHeaderListCheckListBox* list = dialog.SubjectList();
        EXPECT_EQ(NamesOf(dialog.m_chosenSubjects), (std::vector<std::string>{"国語", "数学", "英語"}));
        // Checking 理科 makes a difference and unchecking it restores the initial choice, so OK goes
        // on and off again. It follows the comparison, not the fact that something was clicked.
        ClickCheck(list, 3);
        EXPECT_TRUE(OkEnabled(&dialog));
        ClickCheck(list, 3);
        EXPECT_FALSE(OkEnabled(&dialog));

        // Standard subjects are added to the checks, the others kept.
        ClickCheck(list, 1);
        EXPECT_EQ(NamesOf(dialog.m_chosenSubjects), (std::vector<std::string>{"国語", "英語"}));
        // Puts 数学 back beside 国語, and 英語 stays although it is not standard. That equals the
        // initial list again, so OK is disabled.
        Click(&dialog, "IDC_BUTTON_SEL_STANDARD_SUBJECT");
        EXPECT_EQ(NamesOf(dialog.m_chosenSubjects), (std::vector<std::string>{"国語", "数学", "英語"}));
        EXPECT_FALSE(OkEnabled(&dialog));

        // An empty choice is a valid change here, because the initial list had three subjects.
        Click(&dialog, "IDC_BUTTON_CLEAR");
        EXPECT_TRUE(dialog.m_chosenSubjects.empty());
        EXPECT_TRUE(OkEnabled(&dialog));
        // Clicked in reverse, 理科 before 英語, to show that the result follows the list and not the
        // clicks.
        ClickCheck(list, 3);
        ClickCheck(list, 2);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(NamesOf(dialog.m_chosenSubjects), (std::vector<std::string>{"英語", "理科"}));
    // OK leaves the document's own list alone; the choice is handed over in m_chosenSubjects only.
    EXPECT_TRUE(doc.GetCustumDispCountSubjectList().empty());
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "CEditRoomSubjectCustomCountSubjectDlg"));
}

TEST_F(CountSubjectDlgTest, StandardWithoutStandardSubjectsKeepsTheChecksAndClearOfAnEmptyListOffersNothing)
{
    // SetUp left these two as the standard subjects, so after this there are none.
    for (const char* name : {"国語", "数学"})
        std::static_pointer_cast<CellSubject2>(Master(doc, CellKind::Subject, name))->m_standard = false;
    CEditRoomSubjectCustomCountSubjectDlg dialog(nullptr);
    RunModal(dialog, [&] {
        ClickCheck(dialog.SubjectList(), 2);
        Click(&dialog, "IDC_BUTTON_SEL_STANDARD_SUBJECT");
        EXPECT_EQ(NamesOf(dialog.m_chosenSubjects), std::vector<std::string>{"英語"});
        // The initial list was empty too, so clearing leads back to it and OK is disabled, unlike
        // in the test above.
        Click(&dialog, "IDC_BUTTON_CLEAR");
        EXPECT_FALSE(OkEnabled(&dialog));
        dialog.EndModal(wxID_CANCEL);
    });
}

// Sends both keys to the list while a subject is checked, so OK is enabled and Enter would have a
// button to press. Neither key may end the dialog.
TEST_F(CountSubjectDlgTest, EscapeAndEnterDoNotCloseItButTheButtonsDo)
{
    CEditRoomSubjectCustomCountSubjectDlg dialog(nullptr);
    const int result = RunModal(dialog, [&] {
        ClickCheck(dialog.SubjectList(), 0);
        EXPECT_FALSE(PressKey(dialog.SubjectList(), WXK_ESCAPE));
        EXPECT_FALSE(PressKey(dialog.SubjectList(), WXK_RETURN));
        // Lets pending events run first, so a close that was only queued would show in the next
        // check.
        Pump();
        EXPECT_TRUE(dialog.IsModal());
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

} // namespace
