/*
 * Runs the complete new-year flow on a document with a scripted shell in place of real windows. A
 * test sets the shell's answers, file choices and dialog result, starts the flow through Run, then
 * examines the document, the file lock and the shell's log. Answers are used in the order of the
 * questions, and the question about the open document comes only when that document has a path, so
 * the length of an answer list depends on whether the test bound one. Some tests also hook into
 * the dialog or the master list editor to act while the flow is under way.
 */
#include "DocNewYear.h"

#include "ActiveDocumentScope.h"
#include "DocNewYearTestSupport.h"
#include "DocSchoolBuilder.h"
#include "DocTestSupport.h"
#include "IniFile.h"
#include "RecordingDocShell.h"
#include "ThrowException.h"
#include "WarningConditionBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Used both to build the school and as the expected tail of its hour types and subjects, so a
// change here moves both sides together.
const std::vector<std::string> kNamedHours = {"行事", "学活", "委員会", "部活", "清掃", "集会"};

// The first list is taken by value and extended, so the constants passed in stay unchanged.
std::vector<std::string> Plus(std::vector<std::string> names, const std::vector<std::string>& more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

// Must stand after kNamedHours: constants in one source file are initialised from top to bottom,
// and this one copies the other. The three taught subjects take indexes 0 to 2, so the first twin,
// 行事, is subject 3.
const std::vector<std::string> kSubjects = Plus({"国語", "数学", "英語"}, kNamedHours);

// Weekdays count from 1 and periods from 0, so 6 periods give 30 names, from DayHourText(1, 0) to
// DayHourText(5, 5). The order is weekday by weekday, which is the order expected in the hour type
// list.
std::vector<std::string> WeekdaySlots(int periods)
{
    std::vector<std::string> names;
    for (int weekday = 1; weekday <= 5; ++weekday)
        for (int period = 0; period < periods; ++period)
            names.push_back(DayHourText(weekday, period));
    return names;
}

// The index of an hour type in its list is also its column in the week pattern timetables, so a
// column must be looked up again after slots are inserted or removed.
int ColumnOf(CTavorinDoc& doc, const std::string& hourType)
{
    return doc.GetHourTypeList()->IndexOfName(hourType);
}

// Wait cursors up (shell begins minus ends) at each entry of the log that names a window.
std::vector<int> BusyDepthAtWindows(const std::vector<std::string>& log)
{
    // A log of busy+, busy-, dialog, busy+ gives 0 at the dialog and 1 at the end, so a wait
    // cursor that is never taken down shows up in the last item.
    std::vector<int> depths;
    int depth = 0;
    for (const std::string& entry : log) {
        if (entry == "busy+")
            ++depth;
        else if (entry == "busy-")
            --depth;
        else if (entry == "dialog" || entry == "editor" || entry.rfind("yesno:", 0) == 0 ||
                 entry.rfind("message:", 0) == 0)
            depths.push_back(depth);
    }
    depths.push_back(depth); // at the end
    return depths;
}

class DocNewYearTest : public ::testing::Test {
protected:
    // Points the per-user configuration directory at the temporary folder, so settings stored
    // there during a test do not reach the real user's. The document gets its file access here,
    // before any test opens or saves.
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
        doc.SetFileIO(&io);
    }

    // The shell's answers and dialog result must be set before this call, because the flow runs to
    // its end inside it. A null settings pointer stands for having no installation file.
    bool Run(const IniFile* settings = nullptr)
    {
        shell.SetSettingFiles(nullptr, settings);
        return DocNewYear(doc, &io).CreateNewYear();
    }

    // A school with named hour types beyond the weekday slots (each with its twin subject) and a lesson
    // in the timetable of week pattern A at 火３ for the first teacher.
    void BuildTakeOverSchool(int periods)
    {
        // Starts from empty contents, so a test may call this repeatedly on the same document.
        doc.ResetContents();
        SchoolShape shape;
        shape.periods = periods;
        BuildSchool(doc, shape);
        // Adding a named hour type is expected to make the document add the subject of the same
        // name. The second check stops the build if that twin is absent, since later tests count
        // on it.
        for (const std::string& name : kNamedHours) {
            ASSERT_TRUE(doc.GetHourTypeList()->AddCell(doc.GetHourTypeList()->GetCount(),
                                                       std::make_shared<CellHourType>(name)));
            ASSERT_TRUE(doc.GetSubjectList()->GetCellByName(name));
        }
        auto lesson = std::make_shared<CellClass2>(Master(doc, CellKind::Teacher, "佐藤"),
                                                   Master(doc, CellKind::Room, "1-1"),
                                                   Master(doc, CellKind::Subject, "数学"));
        // Column 火３ and row 0, the row of 佐藤. With 6 periods the column is 6 + 2 = 8, and with 7
        // it is 7 + 2 = 9, so the lesson has to move when the period count changes.
        ASSERT_TRUE(doc.GetTeacherScheduleMatrix(0)->SetCell(CPoint(ColumnOf(doc, "火３"), 0), lesson));
        // Building the school may leave undo steps and a modified mark behind. Both are cleared so
        // that a test sees only what the flow itself does.
        doc.GetCommandManager().Clear();
        doc.SetModifiedFlag(false);
    }

    // Writes through the file access object directly, without the document's own save. A failed
    // write is reported but does not stop the test.
    std::string WriteFile(const std::string& name)
    {
        const std::string path = folder / name;
        EXPECT_TRUE(io.Write(doc, path));
        return path;
    }

    // Members are destroyed in reverse order, so the folder goes last, after the document and the
    // file access that may still have files in it.
    TempFolder folder;
    LockingFileIO io; // outlives the document, which lets go of its lock when it goes
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    RecordingDocShell shell;
};

TEST_F(DocNewYearTest, DecliningTheFirstQuestionChangesNothing)
{
    BuildTakeOverSchool(6);
    const std::vector<std::string> subjects = NamesOf(*doc.GetSubjectList());
    // A single answer is enough, as the flow must stop after the first question. The 7 periods
    // prepared for the dialog would show up as a change from 6 if it went on.
    shell.yesNoAnswers = {false};
    shell.newYearSettings = YearSettings(2025, 7);

    EXPECT_FALSE(Run());
    EXPECT_EQ(shell.questions, std::vector<std::string>{DocNewYear::kAskCreate});
    EXPECT_EQ(shell.newYearDialogs, 0);
    EXPECT_EQ(NamesOf(*doc.GetSubjectList()), subjects);
    EXPECT_EQ(doc.GetPeriodsPerDay(), 6);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocNewYearTest, FreshStartFromAnEmptyInstallationFileGivesTheDefaultGradesAndSlotsOnly)
{
    const IniFile emptySettings;
    for (int periods : {6, 7, 8}) {
        SCOPED_TRACE(periods);
        BuildTakeOverSchool(6);
        // Gives the document a warning condition, so that the count of 0 checked below means it
        // was removed.
        doc.GetWarningConditions().AddCondition(CreateWarningCondition(&doc, 1), 0);
        // Yes to creating, no to taking over a file. The built school has no path, so the flow
        // does not ask about the open document.
        shell.yesNoAnswers = {true, false};
        shell.newYearSettings = YearSettings(2025, periods);
        // The shell lives through the whole loop, so its counter has to start again for each
        // period count.
        shell.masterListEditors = 0;

        ASSERT_TRUE(Run(&emptySettings));
        EXPECT_EQ(NamesOf(*doc.GetYearTypeListPtr()), (std::vector<std::string>{"1年", "2年", "3年", "無"}));
        EXPECT_TRUE(GetLastYearRoom2DefaultFlag());
        EXPECT_EQ(NamesOf(*doc.GetHourTypeList()), WeekdaySlots(periods));
        EXPECT_EQ(doc.GetSubjectList()->GetCount(), 0u);
        EXPECT_EQ(doc.GetTeacherList()->GetCount(), 0u);
        EXPECT_EQ(doc.GetRoomList()->GetCount(), 0u);
        EXPECT_EQ(doc.GetWarningConditions().GetCount(), 0u);
        EXPECT_EQ(doc.GetPeriodsPerDay(), periods);
        EXPECT_EQ(doc.GetTeacherScheduleMatrix(0)->GetColCount(), static_cast<unsigned>(5 * periods));
        // The hour list holds one entry for each period of each day in the calendar, and the
        // teacher matrix must have a column for each of them.
        EXPECT_EQ(doc.GetHourList()->GetCount(), doc.GetYearSchedule()->GetDayCount() * static_cast<unsigned>(periods));
        EXPECT_EQ(doc.GetMatrixTeacherHour()->GetColCount(), doc.GetHourList()->GetCount());
        // The calendar begins on the Monday of the week that contains April 1, which is a Tuesday
        // in 2025.
        EXPECT_EQ(doc.GetYearSchedule()->GetStartDate(), Date(2025, 3, 31));
        EXPECT_EQ(doc.GetCurrentDate(), Date(2025, 3, 31));
        EXPECT_EQ(doc.GetTermCount(), 3);
        EXPECT_EQ(doc.GetEditLock(), DocNewYear::kEditLockNewYear);
        EXPECT_EQ(doc.GetViewMatrixType(), 0);
        EXPECT_EQ(doc.GetTitle(), doc.GetYearSchedule()->GetWarekiNendoFullText() + " 無題");
        // Checked as fixed text too, since the line above takes its expected value from the same
        // calendar. Reiwa 1 is 2019, so 2025 is year 7.
        EXPECT_EQ(doc.GetTitle(), "令和7年度 無題");
        EXPECT_TRUE(doc.GetPathName().empty());
        EXPECT_EQ(shell.masterListEditors, 1);
        EXPECT_FALSE(DocNewYear::IsRunning());
    }
}

TEST_F(DocNewYearTest, FreshStartTakesTheInstallationDefaultsAndPairsHourTypesWithTheirSubjects)
{
    IniFile settings;
    settings.SetString("Default", "YearTypeListName", "1年,2年");
    settings.SetString("Default", "YearTypeListCol", "0 0 255");
    settings.SetString("Default", "LastYearRoom2DefaultFlag", "false");
    settings.SetString("Default", "HourTypeListName", "行事,委員会活動");
    settings.SetString("Default", "HourTypeListSame", ",学活");
    settings.SetString("Default", "StdSubjectListName", "国語,学活");
    settings.SetString("Default", "NoRoomSubjectListName", "部活");
    // Set to the opposite of the setting first, so the false found afterwards must come from the
    // installation file.
    SetLastYearRoom2DefaultFlag(true);
    shell.yesNoAnswers = {true, false};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run(&settings));
    EXPECT_EQ(NamesOf(*doc.GetYearTypeListPtr()), (std::vector<std::string>{"1年", "2年"}));
    EXPECT_EQ(doc.GetYearTypeListPtr()->GetCells()[0]->GetTextColor(), RgbColor(0, 0, 255));
    EXPECT_FALSE(GetLastYearRoom2DefaultFlag());
    std::vector<std::string> hourTypes = WeekdaySlots(6);
    hourTypes.insert(hourTypes.end(), {"行事", "委員会活動"});
    EXPECT_EQ(NamesOf(*doc.GetHourTypeList()), hourTypes);
    // 学活 is already a standard subject and 行事 and 委員会活動 are not, so the two hour types add their
    // twins at the end, at indexes 3 and 4.
    EXPECT_EQ(NamesOf(*doc.GetSubjectList()),
              (std::vector<std::string>{"国語", "学活", "部活", "行事", "委員会活動"}));
    // The document finds each twin where it keeps them in step with their hour types.
    EXPECT_EQ(doc.SubjectToHourTypeIndex(3), 30);
    // The 30 weekday slots come first, so the named hour types are 30 and 31. The second one also
    // carries the link to 学活 from the second item of HourTypeListSame.
    EXPECT_EQ(doc.SubjectToHourTypeIndex(4), 31);
    const auto& twin = static_cast<const CellSubject2&>(*doc.GetSubjectList()->GetCells()[4]);
    EXPECT_EQ(twin.GetSameSubject(), doc.GetSubjectList()->GetCellByName("学活"));
    // The named hour types are columns of every timetable, free periods of nobody yet.
    EXPECT_EQ(doc.GetTeacherScheduleMatrix(2)->GetColCount(), 32u);
}

TEST_F(DocNewYearTest, FreshStartFromAnOpenFileLetsGoOfItsLock)
{
    BuildTakeOverSchool(6);
    const std::string path = WriteFile("school.tavo");
    // Opening through the document takes the lock and puts a .lock file beside the school file.
    // Both are confirmed first, or the checks for their absence below would prove nothing.
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    ASSERT_TRUE(io.IsLocked());
    ASSERT_TRUE(std::filesystem::exists(path + ".lock"));
    // An opened file has a path, so there are three questions: create, take over the open
    // document, take over a file.
    shell.yesNoAnswers = {true, false, false};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run());
    EXPECT_EQ(shell.questions, (std::vector<std::string>{DocNewYear::kAskCreate, DocNewYear::kAskTakeOverOpen,
                                                         DocNewYear::kAskTakeOverFile}));
    EXPECT_FALSE(io.IsLocked());
    EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetSubjectList()->GetCount(), 0u);
    // The file itself is left as it was.
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(DocNewYearTest, TakingOverFitsTheWeekdaySlotsToTheNewPeriodCount)
{
    struct Case {
        int from;
        int to;
    };
    // Covers growing by one and by two periods, and shrinking by one from two different starts.
    for (const Case c : {Case{6, 7}, Case{6, 8}, Case{6, 5}, Case{7, 6}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        BuildTakeOverSchool(c.from);
        // Only binds a path; no such file is written. That is enough for the flow to ask about the
        // open document, and the second yes then takes it over without a third question.
        doc.SetPathName(folder / "open.tavo", false);
        // Each case keeps at least 5 periods, so 火３ exists before and after. Comparing the pointer
        // later shows that the very same lesson cell was moved and not rebuilt.
        const CellPtr lesson = doc.GetTeacherScheduleMatrix(0)->GetCellPtr(CPoint(ColumnOf(doc, "火３"), 0));
        shell.yesNoAnswers = {true, true};
        shell.newYearSettings = YearSettings(2025, c.to);

        ASSERT_TRUE(Run());
        EXPECT_EQ(NamesOf(*doc.GetHourTypeList()), Plus(WeekdaySlots(c.to), kNamedHours));
        // The twins of the named hour types stay: no weekday slot is taken for the hour type of one.
        EXPECT_EQ(NamesOf(*doc.GetSubjectList()), kSubjects);
        // Subject 3 is 行事, the first named hour type, which must come right after the weekday
        // slots: index 40 for 8 periods, 25 for 5.
        EXPECT_EQ(doc.SubjectToHourTypeIndex(3), 5 * c.to);
        MatrixBase2& timetable = *doc.GetTeacherScheduleMatrix(0);
        EXPECT_EQ(timetable.GetColCount(), static_cast<unsigned>(5 * c.to) + 6u);
        EXPECT_EQ(timetable.GetCellPtr(CPoint(ColumnOf(doc, "火３"), 0)), lesson);
        // Looks at the last period of Tuesday, weekday 2, in row 1, which belongs to 鈴木. When the
        // count shrinks there is no new slot to look at.
        if (c.to > c.from) {
            // A new slot is a free period of the row's teacher, as in an empty timetable.
            const auto* added = dynamic_cast<const CellClass2*>(
                timetable.GetCell(CPoint(ColumnOf(doc, DayHourText(2, c.to - 1)), 1)));
            ASSERT_TRUE(added);
            ASSERT_TRUE(added->GetTeacher());
            EXPECT_EQ(added->GetTeacher()->GetName(), "鈴木");
            EXPECT_FALSE(added->GetSubject());
        }
        EXPECT_EQ(NamesOf(*doc.GetYearTypeListPtr()), (std::vector<std::string>{"1年", "2年", "3年"}));
        EXPECT_EQ(NamesOf(*doc.GetTeacherList()), (std::vector<std::string>{"佐藤", "鈴木", "高橋"}));
    }
}

TEST_F(DocNewYearTest, SevenPeriodsInsertTheSeventhSlotRightAfterEachWeekdaysSixth)
{
    BuildTakeOverSchool(6);
    doc.SetPathName(folder / "open.tavo", false);
    shell.yesNoAnswers = {true, true};
    shell.newYearSettings = YearSettings(2025, 7);

    ASSERT_TRUE(Run());
    for (int weekday = 1; weekday <= 5; ++weekday) {
        const std::string seventh = DayHourText(weekday, 6);
        // Periods count from 0, so 5 is the sixth and 6 the seventh. A seventh slot appended
        // behind the others would keep the earlier columns but fail here.
        EXPECT_EQ(ColumnOf(doc, seventh), ColumnOf(doc, DayHourText(weekday, 5)) + 1) << seventh;
    }
    EXPECT_EQ(ColumnOf(doc, "月７"), 6);
    // Friday is the fifth weekday, so its seventh period is at 4 * 7 + 6 = 34.
    EXPECT_EQ(ColumnOf(doc, "金７"), 34);
}

TEST_F(DocNewYearTest, TakingOverFromAnotherFileCarriesOverWhatTheFileHeld)
{
    BuildTakeOverSchool(6);
    // Fills patterns 1 and 2 with the same lesson one and two columns after 水２. Together with the
    // lesson in pattern 0, a mix-up between these patterns would show in the comparison.
    for (int i = 1; i <= 2; ++i) {
        auto lesson = std::make_shared<CellClass2>(Master(doc, CellKind::Teacher, "鈴木"),
                                                   Master(doc, CellKind::Room, "2-1"),
                                                   Master(doc, CellKind::Subject, "英語"));
        doc.GetTeacherScheduleMatrix(i)->SetCell(CPoint(ColumnOf(doc, "水２") + i, 1), lesson);
    }
    WarningConditionPtr condition = CreateWarningCondition(&doc, 2);
    condition->SetName("一日最大");
    doc.GetWarningConditions().AddCondition(condition, 0);
    doc.SetCustumDispCountSubjectList({Master(doc, CellKind::Subject, "英語")});
    // Puts a lesson in a holding place, which must be empty in the new year although the file was
    // written with it.
    doc.GetWorkArea(0)->Insert(-1, doc.GetTeacherScheduleMatrix(0)->GetCellPtr(CPoint(ColumnOf(doc, "火３"), 0)));
    // Names are kept as text, because the contents are reset and read from the file again before
    // they are compared.
    const std::vector<std::string> grades = NamesOf(*doc.GetYearTypeListPtr());
    const std::vector<std::string> hourTypes = NamesOf(*doc.GetHourTypeList());
    const std::vector<std::string> rooms = NamesOf(*doc.GetRoomList());
    const std::vector<std::string> subjects = NamesOf(*doc.GetSubjectList());
    const std::vector<std::string> teachers = NamesOf(*doc.GetTeacherList());
    std::vector<std::vector<std::vector<std::string>>> timetables;
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        timetables.push_back(CellNames(*doc.GetTeacherScheduleMatrix(i)));
    const std::string path = WriteFile("last-year.tavo");

    // Something else is open, bound to no file.
    doc.ResetContents();
    // The open school uses other names than the file, so anything left over from it would show in
    // the lists.
    SchoolShape other;
    other.grades = {"中1"};
    other.subjects = {"理科"};
    other.teachers = {"田中"};
    BuildSchool(doc, other);
    shell.openPaths = {path};
    shell.yesNoAnswers = {true, true};
    // Year, periods, week patterns and terms, in that order. Two patterns and two terms show below
    // that these come from the dialog.
    shell.newYearSettings = YearSettings(2026, 6, 2, 2);

    ASSERT_TRUE(Run());
    EXPECT_EQ(shell.questions, (std::vector<std::string>{DocNewYear::kAskCreate, DocNewYear::kAskTakeOverFile}));
    EXPECT_EQ(NamesOf(*doc.GetYearTypeListPtr()), grades);
    EXPECT_EQ(NamesOf(*doc.GetHourTypeList()), hourTypes);
    EXPECT_EQ(NamesOf(*doc.GetRoomList()), rooms);
    EXPECT_EQ(NamesOf(*doc.GetSubjectList()), subjects);
    EXPECT_EQ(NamesOf(*doc.GetTeacherList()), teachers);
    // The loop goes through kWeekPatternCount timetables although the new year uses only 2
    // patterns, so the timetable of a pattern not in use must be carried over as well.
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        EXPECT_EQ(CellNames(*doc.GetTeacherScheduleMatrix(i)), timetables[static_cast<size_t>(i)]) << i;
    ASSERT_EQ(doc.GetWarningConditions().GetCount(), 1u);
    EXPECT_EQ(doc.GetWarningConditions().GetCondition(0)->GetName(), "一日最大");
    ASSERT_EQ(doc.GetCustumDispCountSubjectList().size(), 1u);
    EXPECT_EQ(doc.GetCustumDispCountSubjectList()[0]->GetName(), "英語");

    // What belongs to a year is new: calendar, terms, dates, holding places, history.
    EXPECT_EQ(doc.GetYearSchedule()->GetStartDate(), Date(2026, 3, 30));
    EXPECT_EQ(doc.GetWeekPatternCount(), 2);
    EXPECT_EQ(doc.GetTermCount(), 2);
    EXPECT_EQ(doc.GetWorkArea(0)->GetRowCount(), 0u);
    EXPECT_FALSE(doc.GetCommandManager().CanUndo());
    EXPECT_EQ(doc.GetMatrixTeacherHour()->GetRowCount(), 3u);
    EXPECT_EQ(doc.GetMatrixTeacherHour()->GetColCount(), doc.GetHourList()->GetCount());

    // Not bound to the file it came from, nor holding it.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.GetTitle(), "令和8年度 無題");
    EXPECT_FALSE(io.IsLocked());
    EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
}

TEST_F(DocNewYearTest, TakingOverTheOpenDocumentKeepsItsPasswordButNotItsDates)
{
    BuildTakeOverSchool(6);
    doc.SetPathName(folder / "open.tavo", false);
    doc.SetTeacherScheduleRangeType(DocDateRules::RANGE_STORED);
    doc.SetTeacherScheduleDateStart(Date(2024, 6, 3));
    doc.SetTeacherScheduleDateEnd(Date(2024, 6, 28));
    // Picks a sum type other than SUM_YEAR, so the reset to SUM_YEAR can be seen.
    doc.SetSumPeriodType(DocDateRules::SUM_YEAR - 1);
    DocPasswordState& password = doc.GetPasswordState();
    password.hint = "いつもの";
    password.method = 0x53324854u;
    password.digest.assign(32, 0xA5);
    // A copy, because password is a reference into the document and would follow whatever the flow
    // does to it.
    const DocPasswordState kept = password;
    shell.yesNoAnswers = {true, true};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run());
    EXPECT_EQ(doc.GetPasswordState(), kept);
    // The year runs in whole weeks from Monday to Sunday, 53 of them here. Its last week, from
    // March 30, 2026, is also the first week of the 2026 year.
    const DateRange year{Date(2025, 3, 31), Date(2026, 4, 5)};
    ASSERT_EQ(doc.GetYearRange(), year);
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), DocDateRules::RANGE_WHOLE_YEAR);
    EXPECT_EQ(doc.GetTeacherScheduleDateRange(), year);
    EXPECT_EQ(doc.GetTeacherScheduleDateStart(), year.start);
    EXPECT_EQ(doc.GetTeacherScheduleDateEnd(), year.end);
    EXPECT_EQ(doc.GetSumPeriodType(), DocDateRules::SUM_YEAR);
    EXPECT_EQ((DateRange{doc.GetSumStartDate(), doc.GetSumEndDate()}), year);
}

// The new year's pairs of the same items show the corrections entered on them; the class-by-subject
// summary of the new year starts without corrections.
TEST_F(DocNewYearTest, TakingOverKeepsThePairCorrectionsButNotTheClassSubjectOnes)
{
    BuildTakeOverSchool(6);
    ActiveDocumentScope active{doc};
    doc.SetPathName(folder / "open.tavo", false);
    // These pointers are held across the flow and used as lookup keys afterwards, so the pair
    // correction is found only if the take-over keeps the same cell objects.
    const CellPtr teacher = Master(doc, CellKind::Teacher, "佐藤");
    const CellPtr room = Master(doc, CellKind::Room, "1-1");
    const CellPtr subject = Master(doc, CellKind::Subject, "数学");
    doc.PutCorrection(CorrectionPlace::OfPair(teacher, room, subject), CorrectionValues{2, 1});
    doc.PutCorrection(CorrectionPlace::OfClass(room, subject), CorrectionValues{3, 0});
    shell.yesNoAnswers = {true, true};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run());
    doc.BuildSubjectRoomList();
    EXPECT_EQ(doc.GetCorrections().OfPair(teacher.get(), room.get(), subject.get()), (CorrectionValues{2, 1}));
    EXPECT_EQ(doc.GetCorrections().OfClass(room.get(), subject.get()), CorrectionValues());
    // A lookup without an entry may look the same as one holding default values. Walking through
    // the entries and counting those that are not pairs shows that none is left.
    int classEntries = 0;
    doc.GetCorrections().ForEachEntry(
        [&](bool pair, const CellBase2*, const CellBase2*, const CellBase2*, const CorrectionValues&) { classEntries += !pair; });
    EXPECT_EQ(classEntries, 0);
}

// A fresh year after a protected file is a new file of its own: no password, none asked when it is
// saved and opened again.
TEST_F(DocNewYearTest, AFreshYearAfterAProtectedFileHasNoPassword)
{
    BuildTakeOverSchool(6);
    doc.SetPathName(folder / "open.tavo", false);
    DocPasswordState& password = doc.GetPasswordState();
    password.hint = "いつもの";
    password.method = 0x53324854u;
    password.digest.assign(32, 0xA5);
    shell.yesNoAnswers = {true, false, false};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run());
    EXPECT_FALSE(doc.GetPasswordState().HasPassword());
    EXPECT_EQ(doc.GetPasswordState().hint, "");
    // Compares the whole state, so a method or digest left behind would fail even with the hint
    // cleared.
    EXPECT_EQ(doc.GetPasswordState(), DocPassword().NoPassword());
    const std::string path = WriteFile("fresh.tavo");
    // The length of 4 is needed since the expected bytes contain zeros; without it the string
    // would end at the first one.
    EXPECT_EQ(ReadBytes(path).substr(0, 4), std::string("\x04\x00\x02\x00", 4));
}

TEST_F(DocNewYearTest, TakingOverADocumentWithoutGradesStartsFromTheDefaultGrades)
{
    BuildTakeOverSchool(6);
    // Empties only the grades and leaves the subjects filled, so the test has one list that must
    // take the defaults and one that must ignore 道徳.
    doc.GetYearTypeListPtr()->Clear();
    doc.SetPathName(folder / "open.tavo", false);
    IniFile settings;
    settings.SetString("Default", "YearTypeListName", "中1,中2");
    settings.SetString("Default", "StdSubjectListName", "道徳");
    shell.yesNoAnswers = {true, true};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run(&settings));
    EXPECT_EQ(NamesOf(*doc.GetYearTypeListPtr()), (std::vector<std::string>{"中1", "中2"}));
    // The calendar is laid out by grade, so it must count the two default grades and not the three
    // of the old school.
    EXPECT_EQ(doc.GetYearSchedule()->GetYearNum(), 2u);
    EXPECT_EQ(NamesOf(*doc.GetSubjectList()), kSubjects); // only an empty list takes the defaults
}

TEST_F(DocNewYearTest, CancelledFileChoiceTakesOverWhatIsOpen)
{
    BuildTakeOverSchool(6);
    shell.yesNoAnswers = {true, true};
    // An empty choice means that the file window was cancelled. The flow then goes on with the
    // open document, although it has no path.
    shell.openPaths = {std::nullopt};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run());
    EXPECT_EQ(shell.newYearDialogs, 1);
    EXPECT_EQ(NamesOf(*doc.GetSubjectList()), kSubjects);
}

TEST_F(DocNewYearTest, AFileThatDoesNotOpenEndsTheFlow)
{
    BuildTakeOverSchool(6);
    const std::string path = folder / "broken.tavo";
    // Bytes that cannot be read as a school. The flow must end before the dialog and must not
    // leave the lock or the path of the file it tried.
    WriteBytes(path, "not a school year");
    shell.yesNoAnswers = {true, true};
    shell.openPaths = {path};
    shell.newYearSettings = YearSettings(2025, 6);

    // A failed opening returns false, whereas Cancel in the dialog, tested next, returns true.
    EXPECT_FALSE(Run());
    EXPECT_EQ(shell.newYearDialogs, 0);
    EXPECT_FALSE(io.IsLocked());
    EXPECT_FALSE(std::filesystem::exists(path + ".lock"));
    EXPECT_TRUE(doc.GetPathName().empty());
}

TEST_F(DocNewYearTest, CancelInTheDialogRestoresTheEditLockGradesAndHistory)
{
    BuildTakeOverSchool(6);
    doc.SetEditLock(CTavorinDoc::kEditLocked);
    // Leaves one undo step that was there before the flow. The end of the test undoes it to show
    // that the history still leads to the right place.
    ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(3, 1), "鈴木", "2-1", "英語"));
    doc.SetModifiedFlag(false);
    HeaderCellListBase& grades = *doc.GetYearTypeListPtr();
    // Changed directly on the cell, without an undo step. The default 2年 has colour 0, so green
    // afterwards means the old grade is back and not merely one of the same name.
    grades.GetCells()[1]->SetTextColor(RgbColor(0, 128, 0));
    // Keeps the pointers, so the later comparison asks for the same grade objects in the same
    // order.
    const CellVector objects = grades.GetCells();
    const size_t steps = doc.GetCommandManager().GetCount();
    shell.yesNoAnswers = {true, false}; // fresh: the defaults replace the grades before the dialog
    // Without settings the scripted dialog counts as cancelled, but onNewYear still runs first and
    // can act as the user in the open dialog.
    shell.newYearSettings.reset();
    shell.onNewYear = [&](CTavorinDoc& d) {
        EXPECT_EQ(d.GetEditLock(), DocNewYear::kEditLockDialog);
        EXPECT_EQ(NamesOf(*d.GetYearTypeListPtr()), (std::vector<std::string>{"1年", "2年", "3年", "無"}));
        EXPECT_TRUE(DocNewYear::IsRunning());
        // The grade editor of the dialog: one renamed in place, one added, each an undo step.
        auto edits = std::make_shared<CommandList>();
        // The clone is renamed and then set in place of the original, so the change goes through a
        // command and the stored grade object is not touched.
        auto renamed = d.GetYearTypeListPtr()->GetCells()[0]->Clone();
        renamed->SetName("一年");
        edits->Add(d.GetYearTypeListPtr()->SetCell(0, renamed));
        auto added = std::make_shared<CellYearType>();
        added->SetName("特別");
        edits->Add(d.GetYearTypeListPtr()->AddCell(1, added));
        EXPECT_TRUE(RecordAsEdit(d, edits));
    };

    // Cancel at this stage still counts as a flow that ran, so the result is true and the restored
    // state has to be checked separately.
    EXPECT_TRUE(Run());
    EXPECT_EQ(doc.GetEditLock(), CTavorinDoc::kEditLocked);
    EXPECT_EQ(grades.GetCells(), objects);
    EXPECT_EQ(NamesOf(grades), (std::vector<std::string>{"1年", "2年", "3年"}));
    EXPECT_EQ(grades.GetCells()[1]->GetTextColor(), RgbColor(0, 128, 0));
    EXPECT_FALSE(grades.IsMuted());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetCommandManager().IsGroupOpen());
    // The two grade edits were recorded while the dialog was open. The count must be back to the
    // value taken before the flow, or Undo would replay edits on grades that are gone.
    EXPECT_EQ(doc.GetCommandManager().GetCount(), steps);
    // Undo takes back the lesson put before, and leaves the grades alone.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(NamesOf(grades), (std::vector<std::string>{"1年", "2年", "3年"}));
    EXPECT_TRUE(doc.GetMatrixTeacherHour()->GetCellPtr(CPoint(3, 1))->IsEmpty());
    // The last-grade option the defaults set stays; nothing else of the school went.
    EXPECT_TRUE(GetLastYearRoom2DefaultFlag());
    EXPECT_EQ(NamesOf(*doc.GetSubjectList()), kSubjects);
    EXPECT_EQ(shell.masterListEditors, 0);
}

TEST_F(DocNewYearTest, NoWaitCursorIsUpWhileAWindowIsOpen)
{
    BuildTakeOverSchool(6);
    shell.yesNoAnswers = {true, false};
    shell.newYearSettings = YearSettings(2025, 6);

    ASSERT_TRUE(Run());
    const std::vector<int> depths = BusyDepthAtWindows(shell.log);
    // Compares with a list of zeros of the same length, so each window and the end of the log must
    // have no wait cursor up.
    EXPECT_EQ(depths, std::vector<int>(depths.size(), 0));
    // Without these two checks the test would also pass if the flow showed no wait cursor or never
    // opened the editor.
    EXPECT_NE(std::find(shell.log.begin(), shell.log.end(), "busy+"), shell.log.end());
    EXPECT_NE(std::find(shell.log.begin(), shell.log.end(), "editor"), shell.log.end());
}

TEST_F(DocNewYearTest, TheMasterListEditorsChangesShapeTheFinalCalendar)
{
    shell.yesNoAnswers = {true, false};
    shell.newYearSettings = YearSettings(2025, 6);
    // Runs while the master list editor is open, when the default grades and slots are already in
    // the document but the final calendar is still to be made.
    shell.onMasterListEditor = [&](CTavorinDoc& d) {
        EXPECT_TRUE(DocNewYear::IsRunning());
        EXPECT_EQ(d.GetEditLock(), DocNewYear::kEditLockNewYear);
        auto grade = std::make_shared<CellYearType>();
        grade->SetName("特別支援");
        auto edits = std::make_shared<CommandList>();
        // The four default grades take indexes 0 to 3, so 4 appends a fifth.
        edits->Add(d.GetYearTypeListPtr()->AddCell(4, grade));
        // Monday's first period is a Tuesday slot by default.
        edits->Add(d.GetMatrixYearHour()->SetCell(
            CPoint(0, 0), std::make_shared<CellHourTypeRef>(d.GetHourTypeList()->GetCellByName("火２"))));
        EXPECT_TRUE(RecordAsEdit(d, edits));
    };

    ASSERT_TRUE(Run());
    const YearSchedule& plan = *doc.GetYearSchedule();
    EXPECT_EQ(plan.GetYearNum(), 5u);
    const YearSchedule::DayInfo& monday = plan.GetDayList()[0];
    ASSERT_EQ(monday.GetDate(), Date(2025, 3, 31));
    // Goes through all five grades, so the added one must have its hours too. The second period
    // still being 月２ shows that only the edited slot changed.
    for (unsigned grade = 0; grade < 5; ++grade) {
        const CellBase2* first = monday.GetHourType(grade, 0, false);
        ASSERT_TRUE(first) << grade;
        EXPECT_EQ(first->GetName(), "火２");
        ASSERT_TRUE(monday.GetHourType(grade, 1, false));
        EXPECT_EQ(monday.GetHourType(grade, 1, false)->GetName(), "月２");
    }
}

TEST_F(DocNewYearTest, AnErrorOnTheWayShowsItsMessageAndLeavesAnEmptyUntitledYear)
{
    BuildTakeOverSchool(6);
    const std::string path = WriteFile("school.tavo");
    // Opens a real file so that the document holds a lock and a path, both of which the error
    // handling has to let go.
    ASSERT_TRUE(doc.OpenDocumentFile(path));
    shell.yesNoAnswers = {true, true};
    shell.newYearSettings = YearSettings(2025, 6);
    // A window that fails counts as Cancel; this error comes from the flow itself, when it tells the
    // windows that the document was replaced.
    class Breaking : public CTavorinDocReceiver {
    public:
        void OnDocumentRebuilt(CTavorinDoc*) override
        {
            ThrowError(ThrowException(__FILE__, __LINE__), ERRTYPE_MESSAGE, "壊れています");
        }
    } breaking;
    // Registered only once the dialog is open, so document replacements before that point do not
    // fail. The error then strikes after the settings were accepted.
    shell.onNewYear = [&](CTavorinDoc& d) { d.AddReceiver(&breaking); };

    EXPECT_TRUE(Run());
    // The receiver is a local object and the document outlives it, so it must be taken out before
    // the test ends.
    doc.RemoveReceiver(&breaking);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].find("壊れています"), std::string::npos);
    // The taken-over lists are emptied as well: after an error in the middle the document holds no
    // half-built year.
    EXPECT_EQ(doc.GetSubjectList()->GetCount(), 0u);
    EXPECT_EQ(doc.GetYearTypeListPtr()->GetCount(), 0u);
    // The flow mutes the grade list and groups commands on its way. An error must undo both, or
    // later edits would go unnoticed or join a group that never closes.
    EXPECT_FALSE(doc.GetYearTypeListPtr()->IsMuted());
    EXPECT_FALSE(doc.GetCommandManager().IsGroupOpen());
    EXPECT_EQ(shell.masterListEditors, 0);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_NE(doc.GetTitle().find(" 無題"), std::string::npos);
    EXPECT_FALSE(io.IsLocked());
    EXPECT_FALSE(DocNewYear::IsRunning());
    // The message counts as a window too, so the wait cursor has to be down before the error is
    // shown.
    const std::vector<int> depths = BusyDepthAtWindows(shell.log);
    EXPECT_EQ(depths, std::vector<int>(depths.size(), 0));
}

TEST_F(DocNewYearTest, ANewYearSavedAndOpenedAgainIsTheSame)
{
    BuildTakeOverSchool(6);
    doc.SetPathName(folder / "open.tavo", false);
    shell.yesNoAnswers = {true, true};
    // 7 periods differ from the 6 of the school, and 2 terms from the 3 that the earlier tests get
    // without naming a count, so values lost in the file would show.
    shell.newYearSettings = YearSettings(2025, 7, 3, 2);
    ASSERT_TRUE(Run());

    const std::string path = folder / "new-year.tavo";
    // Saving through the document, unlike WriteFile, binds it to the path.
    ASSERT_TRUE(doc.DoSave(path));
    // Days, timetables and lessons are kept as text, since opening the file replaces the cells
    // they were read from.
    std::vector<YearSchedule::TextRow> days;
    for (const YearSchedule::DayInfo& day : doc.GetYearSchedule()->GetDayList())
        days.push_back(day.GetTexts());
    const std::vector<std::string> hourTypes = NamesOf(*doc.GetHourTypeList());
    const auto timetable = CellNames(*doc.GetTeacherScheduleMatrix(0));
    const auto lessons = CellNames(*doc.GetMatrixTeacherHour());

    ASSERT_TRUE(doc.OpenDocumentFile(path));
    EXPECT_EQ(doc.GetPeriodsPerDay(), 7);
    EXPECT_EQ(doc.GetWeekPatternCount(), 3);
    EXPECT_EQ(doc.GetTermCount(), 2);
    EXPECT_EQ(doc.GetEditLock(), DocNewYear::kEditLockNewYear);
    EXPECT_EQ(NamesOf(*doc.GetHourTypeList()), hourTypes);
    EXPECT_EQ(CellNames(*doc.GetTeacherScheduleMatrix(0)), timetable);
    EXPECT_EQ(CellNames(*doc.GetMatrixTeacherHour()), lessons);
    std::vector<YearSchedule::TextRow> reopenedDays;
    for (const YearSchedule::DayInfo& day : doc.GetYearSchedule()->GetDayList())
        reopenedDays.push_back(day.GetTexts());
    EXPECT_EQ(reopenedDays, days);
    EXPECT_EQ(doc.GetCurrentDate(), Date(2025, 3, 31));
    // The title now comes from the file name without its extension, in place of the untitled year
    // text.
    EXPECT_EQ(doc.GetTitle(), "new-year");
    EXPECT_TRUE(io.IsLocked());
    // Written again, it writes the bytes of the first save and reads back to them.
    const std::string again = folder / "again.tavo";
    ASSERT_TRUE(io.Write(doc, again));
    // Comparing inside EXPECT_TRUE reports only that the files differ, without printing their
    // bytes.
    EXPECT_TRUE(ReadBytes(again) == ReadBytes(path));
    // A second round from the copy: reading it and writing again must give the same bytes, so
    // nothing drifts from one save to the next.
    ASSERT_TRUE(doc.OpenDocumentFile(again));
    const std::string thirdPath = folder / "third.tavo";
    ASSERT_TRUE(io.Write(doc, thirdPath));
    EXPECT_TRUE(ReadBytes(thirdPath) == ReadBytes(again));
}

} // namespace
