/*
 * Checks the import dialog for the year plan and timetable by operating its controls in a modal
 * run, with a fixed date passed in as today so that the expected dates do not depend on the clock.
 * Inputs travel in a circle: the dialog takes them from the History section of the fixture's ini
 * and writes them back on closing, even on Cancel, while only OK stores the period in the
 * document. The tests therefore fill the ini before they build the dialog, and read the ini, the
 * document or the dialog's getters after the run.
 */
#include "DateTimeCtrlEx.h"
#include "DialogTestFixture.h"
#include "DocEditTestSupport.h"
#include "IMportDiffYearSchedule.h"
#include "IniFile.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

using namespace gui_test;
using namespace edittest;

namespace {

const char* const kHistory = "History";
// A Wednesday of the fixture's school year; its week's Monday is 2025/2/10.
const Date kToday(2025, 2, 12);
const Date kMonday(2025, 2, 10);

// Turns a date into text such as 2025/02/12, so that a failed comparison prints two readable
// dates.
std::string Text(const Date& date)
{
    return date.Format("%d/%02d/%02d");
}

class IMportDiffYearScheduleTest : public EditFixture {
protected:
    // The base class comes first, because the steps below use its shell and document. The ini
    // starts without entries in a fresh folder, which is what the first-use test depends on.
    void SetUp() override
    {
        EditFixture::SetUp();
        // The folder against which the dialog resolves and shortens paths. It ends in a separator,
        // as file names are appended to it directly.
        DialogBaseCore::s_iniFolder = m_folder.Folder();
        // No shared picker range: the dates the dialog works out are shown as they are.
        CDateTimeCtrlEx::SetRangeAll(0, 0);
        m_ini.Load(m_folder.Folder() + "Tavorin.ini");
        // The shell receives the address of a fixture member, so TearDown has to take it back
        // before the fixture is destroyed.
        shell.SetSettingFiles(&m_ini, nullptr);
        // Any period: the dates are the user's.
        doc.SetTeacherScheduleRangeType(0);
    }
    void TearDown() override
    {
        shell.SetSettingFiles(nullptr, nullptr);
        DialogBaseCore::s_iniFolder.clear();
    }

    static wxWindow* Item(wxWindow* dialog, const char* name) { return dialog->FindWindow(XRCID(name)); }
    static CDateTimeCtrlEx* Start(wxWindow* d) { return Find<CDateTimeCtrlEx>(d, "IDC_DATETIMEPICKER_START"); }
    static CDateTimeCtrlEx* End(wxWindow* d) { return Find<CDateTimeCtrlEx>(d, "IDC_DATETIMEPICKER_END"); }
    static wxListBox* Left(wxWindow* d) { return Find<wxListBox>(d, "IDC_LIST_TEACHERS"); }
    static wxListBox* Right(wxWindow* d) { return Find<wxListBox>(d, "IDC_LIST_SELECTED_TEACHERS"); }
    static bool OkEnabled(wxWindow* d) { return d->FindWindow(wxID_OK)->IsEnabled(); }

    // The parameter type is the common base of wxChoice and wxListBox, so one helper reads both.
    static std::vector<std::string> Items(wxItemContainerImmutable* list)
    {
        std::vector<std::string> items;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(list->GetString(i).utf8_string());
        return items;
    }
    // Returns the names in list order, whatever the order in which they were highlighted.
    static std::vector<std::string> Highlighted(wxListBox* list)
    {
        std::vector<std::string> items;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->IsSelected(static_cast<int>(i)))
                items.push_back(list->GetString(i).utf8_string());
        return items;
    }
    // The user highlights exactly these items of a list.
    static void Highlight(wxListBox* list, const std::vector<std::string>& names)
    {
        // The old selection is cleared first, since selecting by name adds to it in a list that
        // allows several.
        list->DeselectAll();
        for (const std::string& name : names)
            list->SetStringSelection(wxString::FromUTF8(name));
        // Selecting from code sends no event in wxWidgets. The dialog learns of the new selection,
        // and can update its Add and Delete buttons, only through this one.
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
        Pump();
    }
    // Clicks the box and so flips it: the first call on the everyone box, which starts ticked,
    // clears it, and a second call ticks it again.
    static void Tick(wxWindow* dialog, const char* name)
    {
        auto* box = Find<wxCheckBox>(dialog, name);
        ClickButton(box);
    }

    // The fallback text tells a key that was never written apart from one stored with an empty
    // value.
    std::string History(const char* key) { return m_ini.GetString(kHistory, key, "(none)"); }

    gui_test::TempDir m_folder;
    IniFile m_ini;
};

// With an empty history, start and end both fall on the Monday of today's week: Wednesday
// 2025/2/12 gives 2025/2/10. The test then changes path, type and end date and cancels, to see
// which inputs are kept.
TEST_F(IMportDiffYearScheduleTest, FirstUseOffersThisWeeksMondayAndAGivenFileAndCancelStillWritesHistory)
{
    {
        CIMportDiffYearSchedule dialog(doc, nullptr, kToday);
        const int result = RunModal(dialog, [&] {
            EXPECT_EQ(dialog.GetTitle().utf8_string(), "年間計画表、時間割取り込み");
            EXPECT_EQ(Text(Start(&dialog)->GetDate()), Text(kMonday));
            EXPECT_EQ(Text(End(&dialog)->GetDate()), Text(kMonday));
            EXPECT_EQ(Items(Find<wxChoice>(&dialog, "IDC_COMBO_IMPORT_TYPE")),
                      (std::vector<std::string>{"年間計画＋時間割", "年間計画のみ", "時間割のみ"}));
            EXPECT_EQ(Find<wxChoice>(&dialog, "IDC_COMBO_IMPORT_TYPE")->GetSelection(), 0);
            // Nothing exported yet: the given file, and no choice between the two.
            EXPECT_TRUE(Find<wxRadioButton>(&dialog, "IDC_RADIO_FILE")->GetValue());
            EXPECT_FALSE(Item(&dialog, "IDC_RADIO_FILE")->IsEnabled());
            EXPECT_FALSE(Item(&dialog, "IDC_RADIO_LAST_EXPORT")->IsEnabled());
            EXPECT_FALSE(Item(&dialog, "IDC_EDIT_LAST_EXPORT_PATH")->IsEnabled());
            EXPECT_TRUE(Item(&dialog, "IDC_EDIT_IMPORT_PATH")->IsEnabled());
            EXPECT_TRUE(Find<wxCheckBox>(&dialog, "IDC_CHECK_ALL_TEACHERS")->GetValue());
            EXPECT_FALSE(Left(&dialog)->IsEnabled());
            EXPECT_EQ(Items(Left(&dialog)), (std::vector<std::string>{"佐藤", "鈴木", "高橋", "田中"}));
            EXPECT_TRUE(Items(Right(&dialog)).empty());
            // No file named yet.
            EXPECT_FALSE(OkEnabled(&dialog));
            // The path is typed in quotation marks, as it looks when pasted from a file manager.
            // OK accepts it in that form.
            TypeText(Find<wxTextCtrl>(&dialog, "IDC_EDIT_IMPORT_PATH"), "\"" + m_folder.Folder() + "学校/計画.xlsx\"");
            EXPECT_TRUE(OkEnabled(&dialog));
            ChooseEntry(Find<wxChoice>(&dialog, "IDC_COMBO_IMPORT_TYPE"), 2);
            // Moves only the end date, to 31 March of the calendar year after today's, which is
            // why the history below holds 2026, 3 and 31.
            ClickButton(Item(&dialog, "IDC_BUTTON_YEAR_END"));
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
    // Cancel changes nothing in the document but keeps the inputs, the path without its quotes.
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), 0);
    // A path below the settings folder is stored relative to it, starting with "./".
    EXPECT_EQ(History("ImportDiffYearSchedulePath"), "./学校/計画.xlsx");
    EXPECT_EQ(History("ImportDiffYearSchedule_Y"), "2025");
    EXPECT_EQ(History("ImportDiffYearSchedule_M"), "2");
    EXPECT_EQ(History("ImportDiffYearSchedule_D"), "10");
    EXPECT_EQ(History("ImportDiffYearSchedule_EndY"), "2026");
    EXPECT_EQ(History("ImportDiffYearSchedule_EndM"), "3");
    EXPECT_EQ(History("ImportDiffYearSchedule_EndD"), "31");
    EXPECT_EQ(History("ImportDiffYearSchedule_ImportYearScheduleTeacerAllFlag"), "True");
    EXPECT_EQ(History("ImportDiffYearSchedule_ImportTypeIdx"), "2");
    // 1 is the given file and 0 the last export; the next test stores 0 and finds the other radio
    // button chosen.
    EXPECT_EQ(History("ImportDiffYearSchedule_ImportFileType"), "1");
}

// Round trip in the other direction: the values are written to the ini first and then looked for
// in the controls.
TEST_F(IMportDiffYearScheduleTest, StoredInputsComeBackAndALaterEndBecomesTheNextYearsEnd)
{
    struct Case {
        Date storedEnd;
        Date shownEnd;
    };
    // The stored end is measured against this week's Monday, 2025/2/10, not against today.
    // 2025/2/11 is later than that Monday and is replaced by 2026/3/31, although it lies before
    // today; the Monday itself and the earlier 2025/1/5 are shown as stored.
    const Case cases[] = {
        {Date(2025, 2, 11), Date(2026, 3, 31)},
        {kMonday, kMonday},
        {Date(2025, 1, 5), Date(2025, 1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.storedEnd));
        // All keys are written anew for each case, because the dialog of the case before wrote its
        // own inputs back when it was cancelled, including the replaced end date.
        m_ini.SetString(kHistory, "ImportDiffYearSchedulePath", "./取込/plan.xlsx");
        m_ini.SetString("Setting", "ExportLastYearScheduleFilePath", "./出力/年間計画.xlsx");
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_Y", 2024);
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_M", 12);
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_D", 2);
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_EndY", c.storedEnd.GetYear());
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_EndM", c.storedEnd.GetMonth());
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_EndD", c.storedEnd.GetDay());
        m_ini.SetString(kHistory, "ImportDiffYearSchedule_ImportYearScheduleTeacerAllFlag", "False");
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_ImportTypeIdx", 1);
        m_ini.SetInt(kHistory, "ImportDiffYearSchedule_ImportFileType", 0);
        CIMportDiffYearSchedule dialog(doc, nullptr, kToday);
        RunModal(dialog, [&] {
            EXPECT_EQ(Text(Start(&dialog)->GetDate()), "2024/12/02");
            EXPECT_EQ(Text(End(&dialog)->GetDate()), Text(c.shownEnd));
            // Paths stay with "/" and are made absolute against the settings folder.
            EXPECT_EQ(Find<wxTextCtrl>(&dialog, "IDC_EDIT_IMPORT_PATH")->GetValue().utf8_string(),
                      m_folder.Folder() + "取込/plan.xlsx");
            EXPECT_EQ(Find<wxTextCtrl>(&dialog, "IDC_EDIT_LAST_EXPORT_PATH")->GetValue().utf8_string(),
                      m_folder.Folder() + "出力/年間計画.xlsx");
            EXPECT_TRUE(Find<wxRadioButton>(&dialog, "IDC_RADIO_LAST_EXPORT")->GetValue());
            EXPECT_TRUE(Item(&dialog, "IDC_RADIO_FILE")->IsEnabled());
            EXPECT_FALSE(Item(&dialog, "IDC_EDIT_IMPORT_PATH")->IsEnabled());
            EXPECT_FALSE(Item(&dialog, "IDC_BUTTON_BROWSE")->IsEnabled());
            EXPECT_FALSE(Find<wxCheckBox>(&dialog, "IDC_CHECK_ALL_TEACHERS")->GetValue());
            // The plan only: the teacher part is off and its empty list does not hold OK back.
            EXPECT_EQ(Find<wxChoice>(&dialog, "IDC_COMBO_IMPORT_TYPE")->GetSelection(), 1);
            EXPECT_FALSE(Item(&dialog, "IDC_CHECK_ALL_TEACHERS")->IsEnabled());
            EXPECT_FALSE(Left(&dialog)->IsEnabled());
            EXPECT_TRUE(OkEnabled(&dialog));
            // The path handed out follows the chosen radio button, so here it is the last export
            // and not the given file.
            EXPECT_EQ(dialog.GetWorkbookPath(), m_folder.Folder() + "出力/年間計画.xlsx");
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
    }
    // Shown as an absolute path in the dialog, it has been shortened again to the form in which it
    // was stored.
    EXPECT_EQ(History("ImportDiffYearSchedulePath"), "./取込/plan.xlsx");
    EXPECT_EQ(History("ImportDiffYearSchedule_ImportYearScheduleTeacerAllFlag"), "False");
    // The dialog never writes the export's key.
    EXPECT_EQ(m_ini.GetString("Setting", "ExportLastYearScheduleFilePath", ""), "./出力/年間計画.xlsx");
}

// The entries are built from the document's number of terms. With one term there is no entry for
// it, as it would equal the whole period, and with four the list stays empty.
TEST_F(IMportDiffYearScheduleTest, ThePeriodItemsFollowTheTermCount)
{
    const std::vector<TermInfo> all = {TermInfo(1, Date(2024, 4, 8), Date(2024, 7, 19)),
                                       TermInfo(2, Date(2024, 9, 2), Date(2024, 12, 20)),
                                       TermInfo(3, Date(2025, 1, 8), Date(2025, 3, 21)),
                                       TermInfo(4, Date(2025, 3, 24), Date(2025, 3, 28))};
    struct Case {
        int terms;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {1, {"任意期間", "全期間"}},
        {2, {"任意期間", "1学期", "2学期", "全期間"}},
        {3, {"任意期間", "1学期", "2学期", "3学期", "1,2学期", "2，3学期", "全期間"}},
        {4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms);
        // Copies the first terms of the list, so two terms means the entries 1 and 2.
        doc.SetTerms(c.terms, std::vector<TermInfo>(all.begin(), all.begin() + c.terms));
        doc.SetTeacherScheduleRangeType(0);
        CIMportDiffYearSchedule dialog(doc, nullptr, kToday);
        RunModal(dialog, [&] {
            auto* periods = Find<wxChoice>(&dialog, "IDC_COMBO_PERIOD");
            EXPECT_EQ(Items(periods), c.items);
            // Range type 0 selects the first entry; an empty choice can have no selection.
            EXPECT_EQ(periods->GetSelection(), c.items.empty() ? wxNOT_FOUND : 0);
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
    }
}

// The period entry decides the dates: a named term overwrites both pickers and locks them. OK
// copies type and dates to the document, where the next dialog finds them.
TEST_F(IMportDiffYearScheduleTest, APeriodOtherThanAnyTakesItsDatesAndOkStoresTheRangeInTheDocument)
{
    doc.SetTerms(3, MakeDefaultTermList(2024, 3));
    // With a file already given, OK depends on the dates alone.
    m_ini.SetString(kHistory, "ImportDiffYearSchedulePath", "/tmp/a.xlsx");
    CIMportDiffYearSchedule dialog(doc, nullptr, kToday);
    const int result = RunModal(dialog, [&] {
        auto* periods = Find<wxChoice>(&dialog, "IDC_COMBO_PERIOD");
        // Any period with the start after the end: no OK.
        ClickButton(Item(&dialog, "IDC_BUTTON_END_PREV"));
        // From Monday 2025/2/10 the end goes back to the Sunday before, which is one day ahead of
        // the start and turns OK off.
        EXPECT_EQ(Text(End(&dialog)->GetDate()), "2025/02/09");
        EXPECT_FALSE(OkEnabled(&dialog));
        ChooseEntry(periods, 2); // "2学期"
        // The expected dates come from the document, so the test holds for whatever default terms
        // it was given.
        const DateRange second = doc.GetPeriodDateRange(2);
        EXPECT_EQ(Text(Start(&dialog)->GetDate()), Text(second.start));
        EXPECT_EQ(Text(End(&dialog)->GetDate()), Text(second.end));
        EXPECT_FALSE(Start(&dialog)->IsEnabled());
        EXPECT_FALSE(Item(&dialog, "IDC_BUTTON_YEAR_END")->IsEnabled());
        // The term's dates replaced the reversed pair, so OK is available again without a
        // correction by hand.
        EXPECT_TRUE(OkEnabled(&dialog));
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetPeriodType(), 2);
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), 2);
    EXPECT_EQ(Text(doc.GetTeacherScheduleDateStart()), Text(doc.GetPeriodDateRange(2).start));
    EXPECT_EQ(Text(doc.GetTeacherScheduleDateEnd()), Text(doc.GetPeriodDateRange(2).end));
    // Everyone is still ticked, and in that case no teacher is listed by name.
    EXPECT_TRUE(dialog.GetSelectedTeachers().empty());

    // The next showing opens on the document's period.
    CIMportDiffYearSchedule again(doc, nullptr, kToday);
    RunModal(again, [&] {
        EXPECT_EQ(Find<wxChoice>(&again, "IDC_COMBO_PERIOD")->GetStringSelection().utf8_string(), "2学期");
        ClickButton(again.FindWindow(wxID_CANCEL));
    });
}

// The week buttons move the start to Mondays and the end to Sundays, leaving the other date alone,
// even if the start then lies after the end. Some count from the date shown, some from today:
// THIS_WEEK, NEXT_WEEK, NEXT_MONTH and YEAR_END use today, while ONE_WEEK, TWO_WEEKS and MONTH_END
// work from the start.
TEST_F(IMportDiffYearScheduleTest, TheDateButtonsMoveTheStartAndTheEnd)
{
    struct Case {
        const char* button;
        Date start; // before
        Date end;
        Date today;
        const char* startAfter;
        const char* endAfter;
    };
    const Date wed(2024, 11, 13);
    const Date sun(2024, 11, 17);
    // From Wednesday 2024/11/13, START_PREV goes to the Monday of the week before, 11/4, and not
    // to 11/11 in its own week. END_NEXT takes a Wednesday to the Sunday of its own week, 11/17,
    // but a Sunday a full week on, to 11/24. YEAR_END gives 31 March of the calendar year after
    // today's: 2026 for February 2025, 2025 for November 2024.
    const Case cases[] = {
        {"IDC_BUTTON_START_PREV", wed, sun, kToday, "2024/11/04", "2024/11/17"},
        {"IDC_BUTTON_START_NEXT", wed, sun, kToday, "2024/11/18", "2024/11/17"},
        {"IDC_BUTTON_THIS_WEEK", wed, sun, kToday, "2025/02/10", "2024/11/17"},
        {"IDC_BUTTON_NEXT_WEEK", wed, sun, kToday, "2025/02/17", "2024/11/17"},
        {"IDC_BUTTON_NEXT_MONTH", wed, sun, Date(2024, 12, 20), "2025/01/01", "2024/11/17"},
        {"IDC_BUTTON_END_PREV", wed, sun, kToday, "2024/11/13", "2024/11/10"},
        {"IDC_BUTTON_END_PREV", wed, wed, kToday, "2024/11/13", "2024/11/10"},
        {"IDC_BUTTON_END_NEXT", wed, sun, kToday, "2024/11/13", "2024/11/24"},
        {"IDC_BUTTON_END_NEXT", wed, wed, kToday, "2024/11/13", "2024/11/17"},
        {"IDC_BUTTON_ONE_WEEK", wed, wed, kToday, "2024/11/13", "2024/11/17"},
        {"IDC_BUTTON_TWO_WEEKS", wed, wed, kToday, "2024/11/13", "2024/11/24"},
        {"IDC_BUTTON_MONTH_END", Date(2025, 2, 3), wed, kToday, "2025/02/03", "2025/02/28"},
        // In February as in any other month: the end of the school year after the current one.
        {"IDC_BUTTON_YEAR_END", wed, wed, kToday, "2024/11/13", "2026/03/31"},
        {"IDC_BUTTON_YEAR_END", wed, wed, Date(2024, 11, 1), "2024/11/13", "2025/03/31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + Text(c.end) + " " + Text(c.today));
        CIMportDiffYearSchedule dialog(doc, nullptr, c.today);
        RunModal(dialog, [&] {
            // Both dates are set explicitly, because the case before left its own dates in the ini
            // that this dialog has just read.
            Start(&dialog)->SetDate(c.start);
            End(&dialog)->SetDate(c.end);
            ClickButton(Item(&dialog, c.button));
            EXPECT_EQ(Text(Start(&dialog)->GetDate()), c.startAfter);
            EXPECT_EQ(Text(End(&dialog)->GetDate()), c.endAfter);
            ClickButton(dialog.FindWindow(wxID_CANCEL));
        });
    }
}

// Teachers move between the two lists by highlighting and the Add and Delete buttons; what the
// right list holds at OK is handed over. The dialog starts with everyone ticked, so the box has to
// be cleared before the lists can be used.
TEST_F(IMportDiffYearScheduleTest, TheTeachersHandedOverAreWhatTheChosenListShows)
{
    m_ini.SetString(kHistory, "ImportDiffYearSchedulePath", "/tmp/a.xlsx");
    CIMportDiffYearSchedule dialog(doc, nullptr, kToday);
    const int result = RunModal(dialog, [&] {
        Tick(&dialog, "IDC_CHECK_ALL_TEACHERS");
        EXPECT_TRUE(Left(&dialog)->IsEnabled());
        EXPECT_TRUE(Right(&dialog)->IsEnabled());
        // Nobody chosen and not everyone: nothing to import for.
        EXPECT_FALSE(OkEnabled(&dialog));
        EXPECT_FALSE(Item(&dialog, "IDC_BUTTON_ADD")->IsEnabled());
        // Highlighted in reverse on purpose of the check below: the document's order, and not that
        // of the clicks, decides where the names appear.
        Highlight(Left(&dialog), {"田中", "佐藤"});
        EXPECT_TRUE(Item(&dialog, "IDC_BUTTON_ADD")->IsEnabled());
        ClickButton(Item(&dialog, "IDC_BUTTON_ADD"));
        Highlight(Left(&dialog), {"鈴木"});
        ClickButton(Item(&dialog, "IDC_BUTTON_ADD"));
        // Kept in the document's order, only the second batch highlighted.
        EXPECT_EQ(Items(Right(&dialog)), (std::vector<std::string>{"佐藤", "鈴木", "田中"}));
        EXPECT_EQ(Highlighted(Right(&dialog)), (std::vector<std::string>{"鈴木"}));
        EXPECT_EQ(Items(Left(&dialog)), (std::vector<std::string>{"高橋"}));
        EXPECT_TRUE(OkEnabled(&dialog));
        Highlight(Right(&dialog), {"佐藤"});
        ClickButton(Item(&dialog, "IDC_BUTTON_DEL"));
        // The teacher taken back returns to the place before 高橋 instead of being added at the end,
        // and is highlighted there.
        EXPECT_EQ(Items(Left(&dialog)), (std::vector<std::string>{"佐藤", "高橋"}));
        EXPECT_EQ(Highlighted(Left(&dialog)), (std::vector<std::string>{"佐藤"}));
        EXPECT_TRUE(Highlighted(Right(&dialog)).empty());
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    std::vector<std::string> names;
    for (const CellPtr& teacher : dialog.GetSelectedTeachers())
        names.push_back(teacher->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"鈴木", "田中"}));
    EXPECT_FALSE(dialog.IsAllTeachers());
}

// The choice made in the right list no longer counts once everyone is ticked again: 高橋 was added,
// yet the list handed over is empty and the flag alone says who is meant.
TEST_F(IMportDiffYearScheduleTest, EveryoneTickedAgainHandsOverNobodyByName)
{
    m_ini.SetString(kHistory, "ImportDiffYearSchedulePath", "/tmp/a.xlsx");
    CIMportDiffYearSchedule dialog(doc, nullptr, kToday);
    RunModal(dialog, [&] {
        Tick(&dialog, "IDC_CHECK_ALL_TEACHERS");
        Highlight(Left(&dialog), {"高橋"});
        ClickButton(Item(&dialog, "IDC_BUTTON_ADD"));
        Tick(&dialog, "IDC_CHECK_ALL_TEACHERS");
        EXPECT_FALSE(Right(&dialog)->IsEnabled());
        EXPECT_FALSE(Item(&dialog, "IDC_BUTTON_DEL")->IsEnabled());
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    EXPECT_TRUE(dialog.IsAllTeachers());
    EXPECT_TRUE(dialog.GetSelectedTeachers().empty());
}

} // namespace

namespace {

TEST_F(IMportDiffYearScheduleTest, TheGroupsAndThePathStretchAndTheButtonsOnTheRightFollowTheWidth)
{
    CIMportDiffYearSchedule dialog(doc, nullptr, kToday);
    RunModal(dialog, [&] {
        const wxSize laidOut = dialog.GetSize();
        // Never smaller than its layout, which is larger than 560 x 260 anyway.
        EXPECT_GE(dialog.GetMinSize().GetWidth(), std::max(560, laidOut.GetWidth()));
        EXPECT_GE(dialog.GetMinSize().GetHeight(), std::max(260, laidOut.GetHeight()));
        const auto rectOf = [&](int id) { return dialog.FindWindow(id)->GetRect(); };
        // The order matters to the loops below: entries 0 to 2 grow with the window, 3 to 5 keep
        // their width and shift, 6 and 7 stay put. Entry 4 has to remain the OK button, as the
        // wait after the resize looks at it.
        const int ids[] = {XRCID("IDC_STATIC_GROUP_FILE"), XRCID("IDC_EDIT_IMPORT_PATH"), XRCID("IDC_STATIC_GROUP_RANGE"),
                           XRCID("IDC_BUTTON_BROWSE"),     wxID_OK,                       wxID_CANCEL,
                           XRCID("IDC_EDIT_LAST_EXPORT_PATH"), XRCID("IDC_LIST_SELECTED_TEACHERS")};
        std::vector<wxRect> before;
        for (const int id : ids)
            before.push_back(rectOf(id));
        // Only the width changes, by 100, so that amount has to reappear exactly as added width or
        // as a shift to the right.
        dialog.SetSize(laidOut.GetWidth() + 100, laidOut.GetHeight());
        // The new layout may arrive some events after the call. OK is known to move, so its
        // changed position shows that the other rectangles can be compared.
        ASSERT_TRUE(WaitFor([&] { return rectOf(wxID_OK).GetX() != before[4].GetX(); }));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(rectOf(ids[i]).GetX(), before[i].GetX()) << i;
            EXPECT_EQ(rectOf(ids[i]).GetWidth(), before[i].GetWidth() + 100) << i;
        }
        for (size_t i = 3; i < 6; ++i) {
            EXPECT_EQ(rectOf(ids[i]).GetX(), before[i].GetX() + 100) << i;
            EXPECT_EQ(rectOf(ids[i]).GetWidth(), before[i].GetWidth()) << i;
        }
        for (size_t i = 6; i < 8; ++i)
            EXPECT_EQ(rectOf(ids[i]), before[i]) << i;
        ClickButton(dialog.FindWindow(wxID_CANCEL));
    });
}

} // namespace
