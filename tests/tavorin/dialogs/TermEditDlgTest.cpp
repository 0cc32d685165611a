/*
 * Opens the term dialog over and over and checks which dates it shows, how a typed date moves the
 * later ones, when OK is enabled and what OK writes back. Each test fills m_year, m_termCount and
 * m_terms before RunModal, acts on the open dialog inside the callback, and reads the members
 * again once it has closed. The pickers are numbered in pairs, start then end of each term, and
 * helpers turn all of them into one string, so a single comparison also catches a date that moved
 * unexpectedly.
 */
#include "DialogTestFixture.h"

#include "DateTimeCtrlEx.h"
#include "TermEditDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

using namespace gui_test;

namespace {

// DatePickerRange is static state, so it is cleared on both sides of each test; otherwise limits
// left by one test could reach the pickers of another.
class TermEditDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        DatePickerRange::Clear();
    }
    void TearDown() override
    {
        DatePickerRange::Clear();
        DialogTest::TearDown();
    }

    // Joins the dates in picker order, without leading zeros. Disabled pickers are included, so
    // the expected strings hold six dates even when fewer terms are in use.
    static std::string Dates(const CTermEditDlg& dialog)
    {
        std::string text;
        for (int i = 0; i < CTermEditDlg::kDateCount; ++i)
            text += (i ? " " : "") + dialog.Picker(i)->GetDate().Format("%d/%d/%d");
        return text;
    }
    // Gives one digit per term, "1" only if both its start and its end picker are enabled: two
    // terms give "110".
    static std::string Rows(const CTermEditDlg& dialog)
    {
        std::string rows;
        for (int i = 0; i < CTermEditDlg::kDateCount; i += 2)
            rows += dialog.Picker(i)->IsEnabled() && dialog.Picker(i + 1)->IsEnabled() ? "1" : "0";
        return rows;
    }
    static bool OkEnabled(CTermEditDlg& dialog) { return dialog.FindWindow(wxID_OK)->IsEnabled(); }

    // What the user does: types a day into a picker and presses Enter.
    static void TypeDate(CDateTimeCtrlEx* picker, const std::string& text)
    {
        // Selecting everything first makes the typed text replace the old date instead of being
        // added to it. The tests type only month and day; in school year 2025, "12/31" becomes
        // 2025/12/31 and "3/31" becomes 2026/3/31.
        picker->GetTextCtrl()->SelectAll();
        TypeText(picker->GetTextCtrl(), text);
        picker->CommitText();
        Pump();
    }
};

// Numbers the terms from 1 in the order given, taking the list's size before each addition.
std::vector<TermInfo> Terms(const std::vector<std::pair<Date, Date>>& ranges)
{
    std::vector<TermInfo> terms;
    for (const auto& [start, end] : ranges)
        terms.emplace_back(static_cast<int>(terms.size()) + 1, start, end);
    return terms;
}

// Entry 0 of the combo means no terms, 1 two terms and 2 three terms. Stored dates appear only
// when the list is as long as the number of terms; otherwise that choice's defaults do. Rows not
// in use show the last day of the school year.
TEST_F(TermEditDlgTest, TheDatesOfEachChoiceComeFromAListOfItsLengthOrFromTheDefaults)
{
    const std::vector<TermInfo> two = Terms({{Date(2025, 4, 7), Date(2025, 10, 10)}, {Date(2025, 10, 14), Date(2026, 3, 24)}});
    const std::vector<TermInfo> three = Terms({{Date(2025, 4, 7), Date(2025, 7, 18)},
                                               {Date(2025, 9, 1), Date(2025, 12, 24)},
                                               {Date(2026, 1, 8), Date(2026, 3, 24)}});
    struct Case {
        int storedCount;
        std::vector<TermInfo> stored;
        int choice; // -1: as opened
        std::string dates;
        std::string rows;
    };
    const Case cases[] = {
        {0, {}, -1, "2025/4/1 2026/3/31 2026/3/31 2026/3/31 2026/3/31 2026/3/31", "000"},
        {2, two, -1, "2025/4/7 2025/10/10 2025/10/14 2026/3/24 2026/3/31 2026/3/31", "110"},
        {3, three, -1, "2025/4/7 2025/7/18 2025/9/1 2025/12/24 2026/1/8 2026/3/24", "111"},
        // A list of another length is not shown.
        {2, three, -1, "2025/4/1 2025/9/30 2025/10/1 2026/3/31 2026/3/31 2026/3/31", "110"},
        {2, two, 2, "2025/4/1 2025/8/31 2025/9/1 2025/12/31 2026/1/1 2026/3/31", "111"},
        {3, three, 1, "2025/4/1 2025/9/30 2025/10/1 2026/3/31 2026/3/31 2026/3/31", "110"},
        {3, three, 0, "2025/4/1 2026/3/31 2026/3/31 2026/3/31 2026/3/31 2026/3/31", "000"},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, because choosing another entry can discard the stored
        // list.
        CTermEditDlg dialog(nullptr);
        dialog.m_year = 2025;
        dialog.m_termCount = c.storedCount;
        dialog.m_terms = c.stored;
        RunModal(dialog, [&] {
            // Reiwa 1 is 2019, so the year shown is 2025 - 2018 = 7.
            EXPECT_EQ(dialog.GetItemText(XRCID("IDC_STATIC_SCHOOL_YEAR")), "令和7年度");
            if (c.choice >= 0)
                ChooseEntry(dialog.TermSystemCombo(), c.choice);
            EXPECT_EQ(Dates(dialog), c.dates) << c.storedCount << " " << c.choice;
            EXPECT_EQ(Rows(dialog), c.rows) << c.storedCount << " " << c.choice;
            // Holds even without terms, where most pickers show the same day: disabled rows do not
            // count towards the order.
            EXPECT_TRUE(OkEnabled(dialog));
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(TermEditDlgTest, ThreeTermsEmptyAListOfTwoSoThatTwoTermsComeBackAsTheDefaults)
{
    CTermEditDlg dialog(nullptr);
    dialog.m_year = 2025;
    dialog.m_termCount = 2;
    dialog.m_terms = Terms({{Date(2025, 4, 7), Date(2025, 10, 10)}, {Date(2025, 10, 14), Date(2026, 3, 24)}});
    RunModal(dialog, [&] {
        ChooseEntry(dialog.TermSystemCombo(), 2);
        EXPECT_EQ(Dates(dialog), "2025/4/1 2025/8/31 2025/9/1 2025/12/31 2026/1/1 2026/3/31");
        // The stored 2025/4/7 and 2025/10/10 do not return, although the list had the right length
        // when the dialog opened.
        ChooseEntry(dialog.TermSystemCombo(), 1);
        EXPECT_EQ(Dates(dialog), "2025/4/1 2025/9/30 2025/10/1 2026/3/31 2026/3/31 2026/3/31");
        dialog.EndModal(wxID_CANCEL);
    });
}

// Each date must be later than the one before it. A date that is not becomes the day after its
// predecessor, and the correction runs on through the later dates until one already follows.
TEST_F(TermEditDlgTest, ADateThatNoLongerFollowsMovesToTheNextDayAndPushesTheLaterOnes)
{
    CTermEditDlg dialog(nullptr);
    dialog.m_year = 2025;
    dialog.m_termCount = 3;
    RunModal(dialog, [&] {
        // Term 1 ending before it starts: the day after its start, and every date after it that no
        // longer follows.
        TypeDate(dialog.Picker(2), "4/2");
        // 4/2 lies before the end of term 1 on 8/31, so the start of term 2 goes to the day after,
        // 9/1, which is where it stood.
        EXPECT_EQ(Dates(dialog), "2025/4/1 2025/8/31 2025/9/1 2025/12/31 2026/1/1 2026/3/31");
        TypeDate(dialog.Picker(1), "3/31");
        // The typed 3/31 is taken as 2026/3/31, the last day allowed, so the later dates have
        // nowhere to go and all end up equal. Equal dates are out of order, hence the disabled OK.
        EXPECT_EQ(Dates(dialog), "2025/4/1 2026/3/31 2026/3/31 2026/3/31 2026/3/31 2026/3/31");
        EXPECT_FALSE(OkEnabled(dialog));
        dialog.EndModal(wxID_CANCEL);
    });

    // Starts from the defaults again, since the first dialog now has nearly all its dates on the
    // last day.
    CTermEditDlg pushed(nullptr);
    pushed.m_year = 2025;
    pushed.m_termCount = 3;
    RunModal(pushed, [&] {
        TypeDate(pushed.Picker(1), "12/31");
        // Term 2 is pushed to 1/1 and 1/2; the start of term 3, at 1/1, no longer follows and
        // becomes 1/3. Its end on 3/31 already follows and stays.
        EXPECT_EQ(Dates(pushed), "2025/4/1 2025/12/31 2026/1/1 2026/1/2 2026/1/3 2026/3/31");
        EXPECT_TRUE(OkEnabled(pushed));
        // An equal date is out of order too.
        TypeDate(pushed.Picker(0), "12/31");
        // The start now equals the end on 12/31, so that end moves to 1/1 and each date up to the
        // start of term 3 shifts by one day.
        EXPECT_EQ(Dates(pushed), "2025/12/31 2026/1/1 2026/1/2 2026/1/3 2026/1/4 2026/3/31");
        EXPECT_TRUE(OkEnabled(pushed));
        pushed.EndModal(wxID_CANCEL);
    });
}

TEST_F(TermEditDlgTest, NothingIsPushedPastTheLastDayOfMarchAndOkWaitsForTheOrder)
{
    CTermEditDlg dialog(nullptr);
    dialog.m_year = 2025;
    dialog.m_termCount = 3;
    RunModal(dialog, [&] {
        TypeDate(dialog.Picker(4), "3/30");
        EXPECT_EQ(Dates(dialog), "2025/4/1 2025/8/31 2025/9/1 2025/12/31 2026/3/30 2026/3/31");
        EXPECT_TRUE(OkEnabled(dialog));
        // One day later than the accepted 3/30 leaves no room for an end after the start, so both
        // stay on 3/31.
        TypeDate(dialog.Picker(4), "3/31");
        EXPECT_EQ(Dates(dialog), "2025/4/1 2025/8/31 2025/9/1 2025/12/31 2026/3/31 2026/3/31");
        EXPECT_FALSE(OkEnabled(dialog));
        // Clicking the disabled OK must not close the dialog.
        ClickButton(dialog.FindWindow(wxID_OK));
        EXPECT_TRUE(dialog.IsModal());
        TypeDate(dialog.Picker(4), "3/1");
        EXPECT_TRUE(OkEnabled(dialog));
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    // No list was set before opening, so these three terms were built by OK from the pickers.
    ASSERT_EQ(dialog.m_terms.size(), 3u);
    EXPECT_EQ(dialog.m_terms[2].GetStart(), Date(2026, 3, 1));
    EXPECT_EQ(dialog.m_terms[2].GetEnd(), Date(2026, 3, 31));

    // Two terms leave the unused third row out of the order.
    CTermEditDlg two(nullptr);
    two.m_year = 2025;
    two.m_termCount = 2;
    RunModal(two, [&] {
        TypeDate(two.Picker(2), "3/31");
        EXPECT_EQ(Dates(two), "2025/4/1 2025/9/30 2026/3/31 2026/3/31 2026/3/31 2026/3/31");
        // Term 2 starting and ending on the same day is what disables OK here.
        EXPECT_FALSE(OkEnabled(two));
        two.EndModal(wxID_CANCEL);
    });
}

// The limits run from 1 April of m_year to 31 March of the next year, on the disabled pickers as
// well.
TEST_F(TermEditDlgTest, ThePickersTakeNoDayOutsideTheSchoolYear)
{
    CTermEditDlg dialog(nullptr);
    dialog.m_year = 2030;
    dialog.m_termCount = 2;
    // Stored dates outside the year show at its ends.
    dialog.m_terms = Terms({{Date(2030, 3, 20), Date(2030, 9, 30)}, {Date(2030, 10, 1), Date(2031, 4, 5)}});
    RunModal(dialog, [&] {
        for (int i = 0; i < CTermEditDlg::kDateCount; ++i) {
            EXPECT_EQ(dialog.Picker(i)->GetMinimum(), std::optional<Date>(Date(2030, 4, 1)));
            EXPECT_EQ(dialog.Picker(i)->GetMaximum(), std::optional<Date>(Date(2031, 3, 31)));
        }
        // 2030/3/20 is raised to 4/1 and 2031/4/5 lowered to 3/31; the dates between them are
        // kept.
        EXPECT_EQ(Dates(dialog), "2030/4/1 2030/9/30 2030/10/1 2031/3/31 2031/3/31 2031/3/31");
        EXPECT_EQ(dialog.GetItemText(XRCID("IDC_STATIC_SCHOOL_YEAR")), "令和12年度");
        dialog.EndModal(wxID_CANCEL);
    });
}

// OK replaces both m_termCount and m_terms, so nothing of the former three terms may remain.
TEST_F(TermEditDlgTest, OkRebuildsTheListAndNoTermsGiveAnEmptyOne)
{
    CTermEditDlg dialog(nullptr);
    dialog.m_year = 2025;
    dialog.m_termCount = 3;
    dialog.m_terms = Terms({{Date(2025, 4, 7), Date(2025, 7, 18)},
                            {Date(2025, 9, 1), Date(2025, 12, 24)},
                            {Date(2026, 1, 8), Date(2026, 3, 24)}});
    EXPECT_EQ(RunModal(dialog, [&] {
                  ChooseEntry(dialog.TermSystemCombo(), 1);
                  // The default start of term 2, 10/1, no longer follows 10/3 and is pushed to
                  // 10/4.
                  TypeDate(dialog.Picker(1), "10/3");
                  ClickButton(dialog.FindWindow(wxID_OK));
              }),
              wxID_OK);
    EXPECT_EQ(dialog.m_termCount, 2);
    ASSERT_EQ(dialog.m_terms.size(), 2u);
    EXPECT_EQ(dialog.m_terms[0].GetNumber(), 1);
    EXPECT_EQ(dialog.m_terms[0].GetEnd(), Date(2025, 10, 3));
    EXPECT_EQ(dialog.m_terms[1].GetNumber(), 2);
    EXPECT_EQ(dialog.m_terms[1].GetStart(), Date(2025, 10, 4));
    EXPECT_EQ(dialog.m_terms[1].GetEnd(), Date(2026, 3, 31));

    CTermEditDlg none(nullptr);
    none.m_year = 2025;
    none.m_termCount = 3;
    // Reuses the two terms confirmed above with a count of three, so there is a list for OK to
    // empty.
    none.m_terms = dialog.m_terms;
    EXPECT_EQ(RunModal(none, [&] {
                  ChooseEntry(none.TermSystemCombo(), 0);
                  EXPECT_EQ(Rows(none), "000");
                  ClickButton(none.FindWindow(wxID_OK));
              }),
              wxID_OK);
    EXPECT_EQ(none.m_termCount, 0);
    EXPECT_TRUE(none.m_terms.empty());
}

} // namespace
