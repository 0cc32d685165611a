/*
 * Tests the dialog that collects the settings of a new school year: year and era, periods, week
 * kinds, terms, grades and school name. A test prepares the document, constructs the dialog with a
 * current year, works the controls inside RunModal and reads GetSettings afterwards. The year is
 * the centre of it: changing it moves the term dates and withdraws the next button until the term
 * dialog has been confirmed. The era switch in Wareki is shared by the whole program, so the
 * fixture saves it before each test and puts it back after.
 */
#include "DialogTestFixture.h"

#include "ActiveDocumentScope.h"
#include "CellMaster.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "RecordingDocShell.h"
#include "DateTimeCtrlEx.h"
#include "NewProjDlg.h"
#include "OpenerTestSupport.h"
#include "TavorinDoc.h"
#include "TermEditDlg.h"
#include "Wareki.h"
#include "YearSchedule.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace gui_test;

namespace {

class NewProjDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The switch is static and one test turns it on through the dialog. Left on, it would make
        // later tests read 平成31 where they expect 令和1.
        m_keptPrevEra = Wareki::UsePrevGengo;
        Wareki::UsePrevGengo = false;
        doc.GetYearSchedule()->SetHourNum(6);
        SetGrades({"1年", "2年", "3年"});
    }
    void TearDown() override
    {
        Wareki::UsePrevGengo = m_keptPrevEra;
        DialogTest::TearDown();
    }

    void SetGrades(const std::vector<std::string>& names)
    {
        CellVector grades;
        for (const std::string& name : names) {
            auto grade = std::make_shared<CellYearType>();
            grade->SetName(name);
            grades.push_back(grade);
        }
        doc.GetYearTypeListPtr()->SetCells(grades, false);
    }

    static std::string Text(const CNewProjDlg& dialog, const char* name)
    {
        return XRCCTRL(dialog, name, wxTextCtrl)->GetValue().utf8_string();
    }
    // The era name, the era year and the Western year as shown.
    static std::string Year(const CNewProjDlg& dialog)
    {
        return Text(dialog, "IDC_EDIT_ERA_NAME") + Text(dialog, "IDC_EDIT_ERA_YEAR") + "/" + Text(dialog, "IDC_EDIT_YEAR");
    }
    // Whether "次へ" is offered, and whether the two red notes show.
    static std::string Next(const CNewProjDlg& dialog)
    {
        // Gives "next" when the button is enabled and no note shows, "-+note+note" when it is
        // disabled and both show. The notes add the same text, so a single one would be noticed
        // but not told apart.
        std::string state = dialog.FindWindow(wxID_OK)->IsEnabled() ? "next" : "-";
        for (const char* note : {"IDC_STATIC_SET_TERMS", "IDC_STATIC_PRESS_OK"})
            state += dialog.FindWindow(XRCID(note))->IsShown() ? "+note" : "";
        return state;
    }
    // Builds the arrow's event by hand and sends it to the spin button's handlers, with the
    // position one step from the present value, as a click would report it.
    static void Spin(CNewProjDlg& dialog, bool up)
    {
        wxSpinButton* spin = dialog.YearSpin();
        wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
        event.SetEventObject(spin);
        event.SetPosition(spin->GetValue() + (up ? 1 : -1));
        spin->ProcessWindowEvent(event);
        Pump();
    }
    // Opens the term dialog and accepts it without changing anything: confirming alone has to
    // bring the next button back. wxTEST_DIALOG reports a failure if the expected dialog does not
    // open.
    static void ConfirmTerms(CNewProjDlg& dialog)
    {
        wxTEST_DIALOG(ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_EDIT_TERMS"))),
                      ExpectOpened<CTermEditDlg>([](CTermEditDlg&) {}, wxID_OK));
        Pump();
    }
    // Each term ends with a space, the last one included, so the expected strings need it too.
    // Months and days have no leading zeros.
    static std::string Dates(const std::vector<TermInfo>& terms)
    {
        std::string text;
        for (const TermInfo& term : terms)
            text += std::to_string(term.GetNumber()) + ":" + term.GetStart().Format("%d/%d/%d") + "-" +
                    term.GetEnd().Format("%d/%d/%d") + " ";
        return text;
    }

    CTavorinDoc doc;
    // Declared after the document and therefore destroyed before it, so the scope does not outlive
    // what it refers to.
    ActiveDocumentScope scope{doc};
    bool m_keptPrevEra = false;
};

// The second term ends in the following calendar year, so moving the terms must carry both years
// along. The gap between 9 and 14 October would show if the dates were rebuilt from defaults.
std::vector<TermInfo> TwoTerms(int year)
{
    return {TermInfo(1, Date(year, 4, 6), Date(year, 10, 9)), TermInfo(2, Date(year, 10, 14), Date(year + 1, 3, 24))};
}

TEST_F(NewProjDlgTest, TheEraFollowsTheYearAndThePreviousEraCheckShowsInTheNewErasFirstTwoYears)
{
    // 平成 counts 1989 as year 1, so with the previous era kept 2019 is 31 and 2020 is 32. The check
    // shows in 2019 and 2020 and is gone from 2021; 1989 is also the first year of an era but does
    // not show it.
    struct Case {
        int currentYear;
        bool previousEra;
        std::string year;
        bool checkShown;
    };
    const Case cases[] = {
        {2019, false, "令和1/2019", true}, {2019, true, "平成31/2019", true}, {2020, false, "令和2/2020", true},
        {2020, true, "平成32/2020", true}, {2021, false, "令和3/2021", false}, {2025, false, "令和7/2025", false},
        {1989, false, "平成1/1989", false},
    };
    for (const Case& c : cases) {
        // Set before the dialog is constructed, since the check must open with this value.
        Wareki::UsePrevGengo = c.previousEra;
        CNewProjDlg dialog(nullptr, doc, c.currentYear);
        RunModal(dialog, [&] {
            EXPECT_EQ(Year(dialog), c.year) << c.currentYear << " " << c.previousEra;
            EXPECT_EQ(dialog.PrevEraCheck()->IsShown(), c.checkShown) << c.currentYear;
            EXPECT_EQ(dialog.PrevEraCheck()->GetValue(), c.previousEra);
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

TEST_F(NewProjDlgTest, ThePreviousEraCheckChangesTheProgramsEraAtOnce)
{
    CNewProjDlg dialog(nullptr, doc, 2019);
    RunModal(dialog, [&] {
        EXPECT_EQ(Year(dialog), "令和1/2019");
        dialog.PrevEraCheck()->SetValue(true);
        // SetValue sends no event in wxWidgets, so the click is completed by hand; the int carries
        // the ticked state that a handler reads with IsChecked.
        wxCommandEvent event(wxEVT_CHECKBOX, dialog.PrevEraCheck()->GetId());
        event.SetInt(1);
        dialog.PrevEraCheck()->ProcessWindowEvent(event);
        EXPECT_TRUE(Wareki::UsePrevGengo);
        EXPECT_EQ(Year(dialog), "平成31/2019");
        // Only a change of the year asks for the terms again.
        EXPECT_EQ(Next(dialog), "next");
        dialog.EndModal(wxID_CANCEL);
    });
    // The dialog was cancelled, yet the switch stays on: this change is not undone.
    EXPECT_TRUE(Wareki::UsePrevGengo);
}

TEST_F(NewProjDlgTest, TheSpinMovesTheYearAndItsTermsWhichMustBeConfirmedAgainWithinTheDatesRange)
{
    // The document's terms belong to 2024 while the dialog opens on 2025, so they are moved once
    // before the first spin. That move does not ask for confirmation.
    doc.SetTerms(2, TwoTerms(2024));
    CNewProjDlg dialog(nullptr, doc, 2025);
    RunModal(dialog, [&] {
        EXPECT_EQ(Next(dialog), "next");
        Spin(dialog, true);
        EXPECT_EQ(Year(dialog), "令和8/2026");
        EXPECT_EQ(Next(dialog), "-+note+note");
        Spin(dialog, false);
        // Two steps down from 2026 reach 2024, the year the terms had in the document, and even so
        // they must be confirmed again.
        Spin(dialog, false);
        EXPECT_EQ(Year(dialog), "令和6/2024");
        EXPECT_EQ(Next(dialog), "-+note+note");
        ConfirmTerms(dialog);
        EXPECT_EQ(Next(dialog), "next");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog.GetSettings().schoolYear, 2024);
    EXPECT_EQ(Dates(dialog.GetSettings().terms), "1:2024/4/6-2024/10/9 2:2024/10/14-2025/3/24 ");

    // Each start lies one step inside the limit and is spun three times: 1971 goes down to 1970
    // and stays, 2998 goes up to 2999 and stays.
    for (const auto& [start, up, end] : {std::tuple{1971, false, 1970}, std::tuple{2998, true, 2999}}) {
        CNewProjDlg edge(nullptr, doc, start);
        // The flag is copied into a variable of the lambda's own, because before C++20 a
        // structured binding cannot be captured directly.
        RunModal(edge, [&, up = up] {
            for (int i = 0; i < 3; ++i)
                Spin(edge, up);
            EXPECT_EQ(Text(edge, "IDC_EDIT_YEAR"), std::to_string(end));
            edge.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(edge.GetYear(), end);
    }
}

TEST_F(NewProjDlgTest, TypingAnEraYearMovesTheWesternYearAndTheTermDates)
{
    doc.SetTerms(2, TwoTerms(2024));
    CNewProjDlg dialog(nullptr, doc, 2025);
    RunModal(dialog, [&] {
        wxTextCtrl* edit = dialog.EraYearEdit();
        edit->SelectAll();
        // Each keystroke takes effect at once: 令和 counts 2019 as year 1, so "1" gives 2019 and
        // "10" gives 2028. The second key relies on the caret staying behind the first digit when
        // the dialog updates its fields; in front of it, the text would become "01".
        TypeText(edit, "1");
        EXPECT_EQ(Year(dialog), "令和1/2019");
        TypeText(edit, "0");
        EXPECT_EQ(Year(dialog), "令和10/2028");
        EXPECT_EQ(Next(dialog), "-+note+note");
        ConfirmTerms(dialog);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog.GetSettings().schoolYear, 2028);
    EXPECT_EQ(Dates(dialog.GetSettings().terms), "1:2028/4/6-2028/10/9 2:2028/10/14-2029/3/24 ");
}

TEST_F(NewProjDlgTest, TheTermDialogGetsTheYearAndTermsAndItsAnswerIsTaken)
{
    CNewProjDlg dialog(nullptr, doc, 2025);
    const int result = RunModal(dialog, [&] {
        wxTEST_DIALOG(ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_EDIT_TERMS"))),
                      ExpectOpened<CTermEditDlg>(
                          [](CTermEditDlg& terms) {
                              // The lambda runs on the opened term dialog and fills its members as
                              // a user's edits would, before it is closed with OK.
                              EXPECT_EQ(terms.m_year, 2025);
                              terms.m_termCount = 2;
                              terms.m_terms = TwoTerms(2025);
                          },
                          wxID_OK));
        EXPECT_EQ(Text(dialog, "IDC_EDIT_TERMS"), "2学期制");
        // Cancel keeps what the dialog had.
        wxTEST_DIALOG(ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_EDIT_TERMS"))),
                      ExpectOpened<CTermEditDlg>(
                          [](CTermEditDlg& terms) {
                              // The second opening must receive the two terms accepted in the
                              // first. What is cleared after that is dropped by Cancel.
                              EXPECT_EQ(terms.m_termCount, 2);
                              terms.m_termCount = 0;
                              terms.m_terms.clear();
                          },
                          wxID_CANCEL));
        EXPECT_EQ(Text(dialog, "IDC_EDIT_TERMS"), "2学期制");
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetSettings().termCount, 2);
    EXPECT_EQ(Dates(dialog.GetSettings().terms), "1:2025/4/6-2025/10/9 2:2025/10/14-2026/3/24 ");
}

TEST_F(NewProjDlgTest, TheDocumentsValuesAreShownAndReadBackAfterNext)
{
    // The period text serves twice, for the list entry shown and for the number read back. A
    // document with 5 periods therefore comes back as 6, the first entry, and not as 5.
    struct Case {
        unsigned periods;
        int weekKinds;
        int termCount;
        std::string periodText;
        std::string weekText;
        std::string termText;
    };
    const Case cases[] = {
        {7, 2, 2, "7", "AB週", "2学期制"},
        {8, 3, 3, "8", "ABC週", "3学期制"},
        // Periods the list does not offer start at its first entry.
        {5, 1, 0, "6", "使用しない", "未指定"},
    };
    for (const Case& c : cases) {
        doc.GetYearSchedule()->SetHourNum(c.periods);
        doc.GetYearSchedule()->SetWeekABNum(c.weekKinds);
        // Made for 2023 and expected back as the defaults for 2025: opening the dialog moves the
        // terms by two years and still leaves the next button enabled.
        std::vector<TermInfo> terms = MakeDefaultTermList(2023, c.termCount);
        doc.SetTerms(c.termCount, terms);
        CNewProjDlg dialog(nullptr, doc, 2025);
        NewYearSettings shown;
        const int result = RunModal(dialog, [&] {
            EXPECT_EQ(dialog.PeriodsCombo()->GetStringSelection().utf8_string(), c.periodText);
            EXPECT_EQ(dialog.WeekPatternCombo()->GetStringSelection().utf8_string(), c.weekText);
            EXPECT_EQ(Text(dialog, "IDC_EDIT_TERMS"), c.termText);
            EXPECT_EQ(Text(dialog, "IDC_EDIT_GRADES"), "1年,2年,3年");
            EXPECT_EQ(Next(dialog), "next");
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        ASSERT_EQ(result, wxID_OK);
        const NewYearSettings settings = dialog.GetSettings();
        EXPECT_EQ(settings.schoolYear, 2025);
        EXPECT_EQ(std::to_string(settings.periodsPerDay), c.periodText);
        EXPECT_EQ(settings.weekPatternCount, c.weekKinds);
        EXPECT_EQ(settings.termCount, c.termCount);
        EXPECT_EQ(Dates(settings.terms), Dates(MakeDefaultTermList(2025, c.termCount)));
    }

    // The document still has the values of the last case. Entry 2 of the periods 6, 7, 8 is 8, and
    // entry 1 of the week kinds stands for two.
    CNewProjDlg dialog(nullptr, doc, 2025);
    RunModal(dialog, [&] {
        ChooseEntry(dialog.PeriodsCombo(), 2);
        ChooseEntry(dialog.WeekPatternCombo(), 1);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(dialog.GetSettings().periodsPerDay, 8);
    EXPECT_EQ(dialog.GetSettings().weekPatternCount, 2);
}

TEST_F(NewProjDlgTest, TheGradeEditorEditsTheDocumentAndTheGradesTextFollows)
{
    // Without a grade editor set, the button must stay disabled, as there would be nothing to
    // call.
    CNewProjDlg withoutEditor(nullptr, doc, 2025);
    RunModal(withoutEditor, [&] {
        EXPECT_FALSE(withoutEditor.FindWindow(XRCID("IDC_BUTTON_EDIT_GRADES"))->IsEnabled());
        withoutEditor.EndModal(wxID_CANCEL);
    });

    CNewProjDlg dialog(nullptr, doc, 2025);
    wxWindow* parentSeen = nullptr;
    // The editor gets the dialog as parent and the document itself, not a copy, so the fourth
    // grade is still there after the dialog is cancelled.
    dialog.SetGradeEditor([&](wxWindow* parent, CTavorinDoc& edited) {
        parentSeen = parent;
        EXPECT_EQ(&edited, &doc);
        SetGrades({"1年", "2年", "3年", "特支"});
    });
    RunModal(dialog, [&] {
        ClickButton(dialog.FindWindow(XRCID("IDC_BUTTON_EDIT_GRADES")));
        EXPECT_EQ(Text(dialog, "IDC_EDIT_GRADES"), "1年,2年,3年,特支");
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(parentSeen, &dialog);
    EXPECT_EQ(doc.GetYearTypeListPtr()->GetCount(), 4u);
}

TEST_F(NewProjDlgTest, TheSchoolNameIsEnteredBesideItsLabelAndStoredOnNext)
{
    const std::string iniPath = m_folder.Folder() + "Tavorin.ini";
    IniFile ini;
    ini.Load(iniPath);
    RecordingDocShell shell;
    // The shell gets the file before WriteSchoolName is called, which takes no file argument
    // itself.
    shell.SetSettingFiles(&ini, nullptr);
    WriteSchoolName("市立第一中学校");

    // Cancel goes first because it must leave the stored name alone. The other way round, the
    // second pass would open on the new name and fail its first check.
    for (const bool next : {false, true}) {
        SCOPED_TRACE(next ? "next" : "cancel");
        CNewProjDlg dialog(nullptr, doc, 2025);
        RunModal(dialog, [&] {
            auto* edit = XRCCTRL(dialog, "IDC_EDIT_SCHOOL_NAME", wxTextCtrl);
            EXPECT_EQ(edit->GetValue().utf8_string(), "市立第一中学校");
            EXPECT_TRUE(edit->IsEditable());
            EXPECT_EQ(XRCCTRL(dialog, "IDC_STATIC_SCHOOL_NAME", wxStaticText)->GetLabel().utf8_string(), "学校名");
            edit->SelectAll();
            // Typed with a space at either end: the field keeps them while the dialog is open, but
            // the stored name must come without them.
            TypeText(edit, " 市立第二中学校 ");
            // Showing the other values again keeps what was typed.
            Spin(dialog, true);
            EXPECT_EQ(edit->GetValue().utf8_string(), " 市立第二中学校 ");
            // The spin has disabled the next button, so the terms are confirmed before it can be
            // clicked.
            ConfirmTerms(dialog);
            ClickButton(dialog.FindWindow(next ? wxID_OK : wxID_CANCEL));
        });
        // A new IniFile reads from disk, which shows that the name was saved and not just kept in
        // the loaded object.
        IniFile written;
        written.Load(iniPath);
        const std::string expected = next ? "市立第二中学校" : "市立第一中学校";
        EXPECT_EQ(ReadSchoolName(), expected);
        if (next) {
            EXPECT_EQ(written.GetString("Setting", "SchoolName", ""), expected);
        }
    }
}

TEST_F(NewProjDlgTest, TheRedNotesAreDrawnInRed)
{
    // The dialog is not run here, so the colour has to be set by the time the constructor returns.
    CNewProjDlg dialog(nullptr, doc, 2025);
    for (const char* note : {"IDC_STATIC_SET_TERMS", "IDC_STATIC_PRESS_OK"})
        EXPECT_EQ(dialog.FindWindow(XRCID(note))->GetForegroundColour(), wxColour(255, 0, 0)) << note;
}

} // namespace
