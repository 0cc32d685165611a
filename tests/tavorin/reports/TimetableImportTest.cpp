/*
 * Checks the timetable import end to end: a small school is built in memory, exported to a
 * workbook, edited cell by cell and imported back. The results are compared as sets of lesson
 * strings, so a change that lands in the wrong slot or on another teacher shows up as well as one
 * that is lost. The fixture fixes the order: build, clear the command history, export, edit,
 * import inside one transaction, then look at the weekly patterns, the dated schedules and the
 * undo count. Parameterized tests run the same path over sheet edits and over answers to the
 * move-limit question.
 */
#include "CellLesson.h"
#include "DocEdit.h"
#include "ImportedTextFolding.h"
#include "ReportTestSupport.h"
#include "TimetableImport.h"
#include "YearPlanReports.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

namespace {

// Every lesson of a week pattern as "teacher slot class/subject".
std::set<std::string> Lessons(CTavorinDoc& doc, int pattern)
{
    // Rows are teachers and columns are weekly slots, so one lesson reads like "佐藤 月２ 1-1/国語". A
    // lesson lacking a room or a subject leaves that side of the slash blank, as in "佐藤 月２ 1-2/".
    std::set<std::string> out;
    MatrixBase2& matrix = *doc.GetTeacherScheduleMatrix(pattern);
    for (unsigned y = 0; y < matrix.GetRowCount(); ++y)
        for (unsigned x = 0; x < matrix.GetColCount(); ++x) {
            // The cast gives null for a null cell or one of another kind, so such positions are
            // skipped just like empty lessons.
            const auto* lesson = dynamic_cast<const CellClass2*>(matrix.GetCell(CPoint(static_cast<int>(x), static_cast<int>(y))));
            if (!lesson || lesson->IsEmpty())
                continue;
            out.insert(doc.GetTeacherList()->GetCells()[y]->GetName() + " " +
                       doc.GetHourTypeList()->GetCells()[x]->GetName() + " " +
                       (lesson->GetRoom() ? lesson->GetRoom()->GetName() : "") + "/" +
                       (lesson->GetSubject() ? lesson->GetSubject()->GetName() : ""));
        }
    return out;
}

// Works on its own copy, so the snapshot taken before an import stays usable for later
// comparisons. Names that are not in the set are ignored.
std::set<std::string> Without(std::set<std::string> all, const std::set<std::string>& gone)
{
    for (const std::string& lesson : gone)
        all.erase(lesson);
    return all;
}

// The dated lesson of a teacher on a period (from 1) of a day, "class/subject"; empty when none.
std::string Dated(CTavorinDoc& doc, const Date& date, int period, const std::string& teacher)
{
    // The dated matrix has one column per day and period and one row per teacher, so the date is
    // first turned into its row in the day list, then into a column.
    const CPoint pos(PeriodColumn(doc, DayRow(doc, date), period), doc.GetTeacherList()->IndexOfName(teacher));
    const auto* lesson = dynamic_cast<const CellClass2*>(doc.GetMatrixTeacherHour()->GetCell(pos));
    if (!lesson || lesson->IsEmpty())
        return {};
    return (lesson->GetRoom() ? lesson->GetRoom()->GetName() : "") + "/" +
           (lesson->GetSubject() ? lesson->GetSubject()->GetName() : "");
}

// Changes a written workbook the way a user would before bringing it back.
void EditBook(const std::string& path, const std::function<void(ExcelAccess&)>& edit)
{
    // The assertions here leave only this function, or only the lambda when they fail inside the
    // edit; the calling test runs on with the failure recorded.
    ExcelAccess excel;
    ASSERT_TRUE(excel.Open(path));
    edit(excel);
    ASSERT_TRUE(excel.Save());
}

// Shared fixture: one document, the helpers that fill, export and import it, and the folding
// record that the import writes to. Expected values throughout rely on the lessons placed by
// Build.
class TimetableImportTest : public ::testing::Test {
protected:
    // With the limit in force a replaced lesson goes to the holding place, so tests start with it
    // off; the move-limit cases set it again themselves once the school and workbook are ready.
    void SetUp() override { SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, false); }

    // The school of the yearly-plan export: 佐藤 (1年, homeroom 1-1) teaches 1-1 国語 on 月２ and 2-1 数学 on 火１,
    // 鈴木 1-2 英語 on 月１; with B weeks, pattern B has 高橋 3-1 数学 on 水３ alone.
    void Build(int weekKinds)
    {
        ReportSchoolShape shape;
        shape.weekKinds = weekKinds;
        // The name ends in the full-width tilde so that a sheet cell typed with the wave dash can
        // be matched against it.
        shape.subjects.push_back("総合\uFF5E");
        BuildReportSchool(doc, shape);
        Teacher("佐藤").GetYearTypeRef().SetName("1年");
        Teacher("鈴木").GetYearTypeRef().SetName("1年");
        Teacher("佐藤").SetHomeRoom(Master(doc, CellKind::Room, "1-1"));
        doc.RebuildReferenceMap();
        // Slots count from 0 with six periods a day: 1 is 月２, 6 is 火１, and 14 is 2 * 6 + 2, which
        // is 水３.
        ASSERT_TRUE(Put(0, "佐藤", 1, "1-1", "国語"));
        ASSERT_TRUE(Put(0, "佐藤", 6, "2-1", "数学"));
        ASSERT_TRUE(Put(0, "鈴木", 0, "1-2", "英語"));
        if (weekKinds > 1) {
            ASSERT_TRUE(Put(1, "高橋", 14, "3-1", "数学"));
        }
        // Drops the steps recorded while building, so that UndoSteps counts from 0 and a later
        // Undo takes back the import rather than the setup.
        doc.GetCommandManager().Clear();
    }

    bool Put(int pattern, const std::string& teacher, int slot, const std::string& room, const std::string& subject)
    {
        return PutLesson(doc, *doc.GetTeacherScheduleMatrix(pattern),
                         CPoint(slot, doc.GetTeacherList()->IndexOfName(teacher)), teacher, room, subject);
    }

    CellTeacher2& Teacher(const std::string& name)
    {
        return static_cast<CellTeacher2&>(*Master(doc, CellKind::Teacher, name));
    }

    // Our own yearly-plan export of the school, as the import's workbook.
    std::string Export()
    {
        const YearPlanReportInput in =
            GatherYearSchedule(ReportSources(doc), ReportRequest{OutputFolder("年間計画"), ShippedTemplate("年間計画表テンプレート.xlsx"), false},
                               "", Date(2024, 5, 10));
        const ReportResult result = ExportXlsYearSchedule(in, ReportFillContext());
        // An EXPECT is needed because the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(result.status, ReportStatus::Written);
        return result.path;
    }

    // The import as the import command runs it: one transaction, one undo step.
    bool Import(const std::string& path, const Date& start, const Date& end, int periodType = 0,
                const std::vector<std::string>& chosen = {})
    {
        // An empty list of chosen names is passed on as an empty vector, which the import takes to
        // mean every teacher.
        CellVector teachers;
        for (const std::string& name : chosen) {
            CellPtr teacher = Master(doc, CellKind::Teacher, name);
            if (!teacher) {
                // A name the document does not know becomes a loose teacher cell that belongs to
                // no list, which lets a case choose someone who is not in the school.
                auto stranger = std::make_shared<CellTeacher2>();
                stranger->SetName(name);
                teacher = stranger;
            }
            teachers.push_back(teacher);
        }
        DocEdit edit(doc);
        const bool changed =
            ImportXlsTeacherSchedule(doc, *edit.GetCommandList(), path, start, end, periodType, teachers, folding);
        // Committed even when nothing changed; the tests expect such a transaction to add no undo
        // step.
        edit.Commit();
        return changed;
    }

    size_t UndoSteps() { return doc.GetCommandManager().GetCount(); }

    ReportSettingsScope settings;
    // Declared before the scope that refers to it, so the document is built first and outlives
    // that scope on destruction.
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    // One record serves all imports of a test, so replaced cells can be checked after the import
    // that should have named them.
    ImportedTextFolding folding;
};

TEST_F(TimetableImportTest, OurOwnExportComesBackUnchangedAndOneChangedLessonAsExactlyThatChange)
{
    Build(1);
    const std::string path = Export();
    const std::set<std::string> before = Lessons(doc, 0);
    ASSERT_EQ(before.size(), 3u);
    const int viewType = doc.GetViewMatrixType();

    // An unchanged sheet reports false and leaves no undo step, yet the date range of the import
    // is still stored in the document.
    EXPECT_FALSE(Import(path, Date(2024, 4, 8), Date(2024, 4, 14)));
    EXPECT_EQ(Lessons(doc, 0), before);
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_EQ(doc.GetTeacherScheduleDateStart(), Date(2024, 4, 8));
    EXPECT_EQ(doc.GetTeacherScheduleDateEnd(), Date(2024, 4, 14));

    // 佐藤's 月２ (the third column of the sheet, rows 4 and 5) becomes 1-2 数学.
    EditBook(path, [](ExcelAccess& excel) {
        ASSERT_TRUE(excel.SelectSheet("時間割"));
        // Pins the layout the edit depends on: each teacher takes two rows, name over homeroom in
        // column B, room over subject in the slot columns. The leading apostrophe in the next
        // write keeps 1-2 as text, since Excel would otherwise read it as a date.
        ASSERT_EQ(excel.ReadValues("B4:D5"), (TextGrid{{"佐藤", "", "1-1"}, {"1-1", "", "国語"}}));
        ASSERT_TRUE(excel.WriteValues("D4:D5", TextGrid{{"'1-2"}, {"数学"}}));
    });
    // The dates are given in reverse on purpose: the import must still cover April 8 to 14, as the
    // dated check for April 8 shows.
    EXPECT_TRUE(Import(path, Date(2024, 4, 14), Date(2024, 4, 8)));
    std::set<std::string> after = Without(before, {"佐藤 月２ 1-1/国語"});
    after.insert("佐藤 月２ 1-2/数学");
    EXPECT_EQ(Lessons(doc, 0), after);
    EXPECT_EQ(UndoSteps(), 1u);
    // The change reaches the dated schedules over the imported days only.
    EXPECT_EQ(Dated(doc, Date(2024, 4, 8), 2, "佐藤"), "1-2/数学");
    EXPECT_EQ(Dated(doc, Date(2024, 4, 15), 2, "佐藤"), "");
    // 鈴木's 月１ lesson is in the pattern but did not change, so it is not written to the dated day;
    // only differences are carried over.
    EXPECT_EQ(Dated(doc, Date(2024, 4, 8), 1, "鈴木"), "");

    EXPECT_FALSE(Import(path, Date(2024, 4, 8), Date(2024, 4, 14))) << "a second import finds nothing new";
    // The single undo step must take back both the pattern and the dated lessons written from it.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Lessons(doc, 0), before);
    EXPECT_EQ(Dated(doc, Date(2024, 4, 8), 2, "佐藤"), "");
    EXPECT_EQ(doc.GetViewMatrixType(), viewType) << "the view the import found is back";
    EXPECT_EQ(doc.GetTeacherScheduleIndex(), 0);
    EXPECT_TRUE(folding.ReplacedCells().empty());

    // A text the document file cannot hold is named by its cell for the import's ending message.
    EditBook(path, [](ExcelAccess& excel) { ASSERT_TRUE(excel.WriteValues("時間割!D5", TextGrid{{"\U00020BB7組"}})); });
    // After the undo the document holds 1-1/国語 again while D4 still says 1-2, so there is a change
    // to import even though the subject in D5 cannot be taken.
    EXPECT_TRUE(Import(path, Date(2024, 4, 8), Date(2024, 4, 14)));
    EXPECT_EQ(folding.ReplacedCells(), (std::vector<std::string>{"時間割!D5"}));
    after = Without(after, {"佐藤 月２ 1-2/数学"});
    after.insert("佐藤 月２ 1-2/");
    EXPECT_EQ(Lessons(doc, 0), after) << "the class still comes over";
}

// What the import takes from which sheet, and for whom. Each case edits a fresh export of the school
// with A and B weeks, then imports it.
struct SheetCase {
    const char* name;
    std::function<void(ExcelAccess&)> edit;
    int yearWeekKinds;  // the year's week kinds at import time
    // Empty takes every teacher; otherwise only the named ones may be written or cleared.
    std::vector<std::string> chosen;
    std::set<std::string> removedA, addedA, removedB, addedB;
};

class TimetableImportSheets : public TimetableImportTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(TimetableImportSheets, TakesWhatTheSheetsGiveForTheChosenTeachers)
{
    const SheetCase& c = GetParam();
    Build(2);
    const std::string path = Export();
    EditBook(path, [&](ExcelAccess& excel) {
        // The cases write to fixed addresses, so both sheets are first checked to hold 佐藤 in rows
        // 4 and 5 and 鈴木 in rows 6 and 7. B7 is blank because 鈴木 has no homeroom.
        for (const char* sheet : {"時間割", "時間割2"})
            ASSERT_EQ(excel.ReadValues(std::string(sheet) + "!B4:B7"), (TextGrid{{"佐藤"}, {"1-1"}, {"鈴木"}, {""}})) << sheet;
        c.edit(excel);
    });
    // Changed only after the export, so the workbook still has both sheets while the year has a
    // single kind of week.
    if (c.yearWeekKinds != 2)
        doc.GetYearSchedule()->SetWeekABNum(c.yearWeekKinds);
    const std::set<std::string> a = Lessons(doc, 0);
    const std::set<std::string> b = Lessons(doc, 1);

    const bool expectChange = !(c.removedA.empty() && c.addedA.empty() && c.removedB.empty() && c.addedB.empty());
    EXPECT_EQ(Import(path, Date(2024, 4, 1), Date(2024, 4, 30), 0, c.chosen), expectChange);
    std::set<std::string> wantA = Without(a, c.removedA);
    wantA.insert(c.addedA.begin(), c.addedA.end());
    std::set<std::string> wantB = Without(b, c.removedB);
    wantB.insert(c.addedB.begin(), c.addedB.end());
    EXPECT_EQ(Lessons(doc, 0), wantA);
    EXPECT_EQ(Lessons(doc, 1), wantB);
    EXPECT_EQ(UndoSteps(), expectChange ? 1u : 0u);
    if (expectChange) {
        // One undo must restore both patterns, even when the import changed both.
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Lessons(doc, 0), a);
        EXPECT_EQ(Lessons(doc, 1), b);
    }
}

// On both sheets 佐藤's pair is the first (rows 4 and 5), 鈴木's the second (6 and 7); C is 月１, D 月２.
const SheetCase kSheetCases[] = {
    {"BothPatternsComeBackUnchanged", [](ExcelAccess&) {}, 2, {}, {}, {}, {}, {}},
    // A sheet typed elsewhere may hold the wave dash where the document holds the full-width tilde.
    {"NamesAreFoldedBeforeTheyAreMatched",
     [](ExcelAccess& e) { e.WriteValues("時間割!C4:C5", TextGrid{{"'1-2"}, {"総合\u301C"}}); }, 2, {}, {},
     {"佐藤 月１ 1-2/総合\uFF5E"}, {}, {}},
    {"PatternBFromTheSecondSheet",
     [](ExcelAccess& e) { e.WriteValues("時間割2!C6:C7", TextGrid{{"'1-1"}, {"国語"}}); }, 2, {}, {}, {}, {},
     {"鈴木 月１ 1-1/国語"}},
    {"AOneWeekYearReadsOnlyTheFirstSheet",
     [](ExcelAccess& e) { e.WriteValues("時間割2!C6:C7", TextGrid{{"'1-1"}, {"国語"}}); }, 1, {}, {}, {}, {}, {}},
    {"APatternWithoutItsSheetIsLeftAsItIs",
     [](ExcelAccess& e) {
         // A whole sheet being absent differs from a teacher being absent from a sheet: pattern B
         // keeps its lessons, whereas an unlisted teacher is cleared.
         e.DeleteSheet("時間割2");
         e.WriteValues("時間割!C4:C5", TextGrid{{"'1-2"}, {"英語"}});
     },
     2, {}, {}, {"佐藤 月１ 1-2/英語"}, {}, {}},
    {"EveryTeacherTakenClearsOneTheSheetLeavesOut",
     [](ExcelAccess& e) { e.WriteValues("時間割!B4", TextGrid{{""}}); }, 2, {},
     {"佐藤 月２ 1-1/国語", "佐藤 火１ 2-1/数学"}, {}, {}, {}},
    {"AChosenTeacherMissingFromTheSheetIsClearedTheOthersKept",
     [](ExcelAccess& e) {
         // 佐藤 is chosen and no longer named on the sheet, so both his pattern A lessons go. The
         // two writes after this one touch 鈴木, who is not chosen, and must have no effect on
         // either pattern.
         e.WriteValues("時間割!B4:B5", TextGrid{{""}, {""}});
         e.WriteValues("時間割!C6:C7", TextGrid{{""}, {""}});
         e.WriteValues("時間割2!D6:D7", TextGrid{{"'1-2"}, {"国語"}});
     },
     2, {"佐藤"}, {"佐藤 月２ 1-1/国語", "佐藤 火１ 2-1/数学"}, {}, {}, {}},
    {"OnlyTheChosenTeachersRowsAreWritten",
     [](ExcelAccess& e) {
         // Moves 鈴木's only pattern A lesson: blank C cells remove 月１ 1-2/英語 and the D cells add 月２
         // 2-1/英語. The next write is to 佐藤's rows and must be ignored, and the unknown 無名 in the
         // chosen list must not disturb the import.
         e.WriteValues("時間割!C6:D7", TextGrid{{"", "'2-1"}, {"", "英語"}});
         e.WriteValues("時間割!C4:C5", TextGrid{{"'1-2"}, {"国語"}});
         e.WriteValues("時間割2!D6:D7", TextGrid{{"'1-2"}, {"国語"}});
     },
     2, {"鈴木", "無名"}, {"鈴木 月１ 1-2/英語"}, {"鈴木 月２ 2-1/英語"}, {}, {"鈴木 月２ 1-2/国語"}},
};

// The case names become part of the test names, so they must be unique and use only ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TimetableImportSheets, ::testing::ValuesIn(kSheetCases),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST_F(TimetableImportTest, EachPatternsChangesReachTheDatedSchedulesOfItsOwnWeeks)
{
    Build(2);
    const std::string path = Export();
    EditBook(path, [](ExcelAccess& excel) {
        // The two edits use different slots, period 2 for pattern A and period 1 for pattern B, so
        // a dated lesson shows which pattern it came from.
        ASSERT_TRUE(excel.WriteValues("時間割!D6:D7", TextGrid{{"'2-1"}, {"英語"}}));
        ASSERT_TRUE(excel.WriteValues("時間割2!C6:C7", TextGrid{{"'1-1"}, {"国語"}}));
    });
    ASSERT_TRUE(Import(path, Date(2024, 4, 1), Date(2024, 4, 30)));
    std::set<int> kinds;
    // The first three Mondays lie within the imported April days; May 6 lies after them and must
    // stay empty whatever its kind of week.
    for (const Date& monday : {Date(2024, 4, 8), Date(2024, 4, 15), Date(2024, 4, 22), Date(2024, 5, 6)}) {
        const int kind = doc.GetYearSchedule()->GetDayList()[static_cast<size_t>(DayRow(doc, monday))].GetWeekABIdx();
        kinds.insert(kind);
        const bool inRange = monday < Date(2024, 5, 1);
        // On an A week period 1 stays empty although 鈴木 has 1-2/英語 there in the pattern, because
        // that lesson was not changed by the import.
        EXPECT_EQ(Dated(doc, monday, 1, "鈴木"), inRange && kind == 1 ? "1-1/国語" : "") << monday.GetTime();
        EXPECT_EQ(Dated(doc, monday, 2, "鈴木"), inRange && kind == 0 ? "2-1/英語" : "") << monday.GetTime();
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1})) << "both kinds of week are looked at";
}

// The import command's timetable step with the move limit on or off and each answer to its question.
struct MoveLimitCase {
    const char* name;
    bool limit;
    std::optional<DocShell::Answer> answer;  // none: no question may be asked
    bool imported;
    unsigned held;  // lessons the limit moved to the holding place
};

class TimetableImportMoveLimit : public TimetableImportTest, public ::testing::WithParamInterface<MoveLimitCase> {};

TEST_P(TimetableImportMoveLimit, TheQuestionDecidesWhetherAndHowTheTimetableComes)
{
    const MoveLimitCase& c = GetParam();
    Build(1);
    const std::string path = Export();
    EditBook(path, [](ExcelAccess& excel) { ASSERT_TRUE(excel.WriteValues("時間割!D4:D5", TextGrid{{"'1-2"}, {"数学"}})); });
    // Set after Build and Export so that placing the school's own lessons is not subject to the
    // limit.
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, c.limit);
    if (c.answer)
        settings.shell.answers.push_back(*c.answer);
    const std::set<std::string> before = Lessons(doc, 0);
    // Only the growth of the holding place is compared, so whatever it held beforehand does not
    // matter.
    const unsigned heldBefore = doc.GetWorkArea(1)->GetRowCount();

    DocEdit edit(doc);
    EXPECT_EQ(ImportTimetableAskingMoveLimit(doc, *edit.GetCommandList(), path, Date(2024, 4, 8), Date(2024, 4, 14), 0,
                                             {}, folding),
              c.imported);
    // Committed for Cancel too; the timetable must then be the same as before.
    edit.Commit();
    EXPECT_EQ(settings.shell.questions,
              c.answer ? std::vector<std::string>{kMoveLimitQuestion} : std::vector<std::string>{});
    // Yes and No lead to the same timetable. They differ in the replaced 1-1/国語, which is held as
    // one lesson when the limit stays in force and is not held when it is lifted.
    std::set<std::string> want = before;
    if (c.imported) {
        want.erase("佐藤 月２ 1-1/国語");
        want.insert("佐藤 月２ 1-2/数学");
    }
    EXPECT_EQ(Lessons(doc, 0), want);
    EXPECT_EQ(doc.GetWorkArea(1)->GetRowCount() - heldBefore, c.held);
    EXPECT_EQ(SettingInfo::Instance().GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT), c.limit) << "the option is back";
}

const MoveLimitCase kMoveLimitCases[] = {
    {"LimitOffAsksNothing", false, std::nullopt, true, 0},
    {"YesLiftsTheLimitForTheImport", true, DocShell::Answer::Yes, true, 0},
    {"NoImportsWithTheLimitInForce", true, DocShell::Answer::No, true, 1},
    {"CancelSkipsTheTimetable", true, DocShell::Answer::Cancel, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Answers, TimetableImportMoveLimit, ::testing::ValuesIn(kMoveLimitCases),
                         [](const ::testing::TestParamInfo<MoveLimitCase>& info) { return std::string(info.param.name); });

TEST_F(TimetableImportTest, AWorkbookWithoutTheTimetableSheetGivesPatternAFromTheDayMasterRange)
{
    ReportSchoolShape shape;
    shape.rooms = {"1-1", "1-2", "2-1"};
    shape.teachers = {"山田", "佐藤", "鈴木"};
    BuildReportSchool(doc, shape);
    // This lesson is not in the expected set below, so the import must clear it as well as add
    // what the workbook gives.
    ASSERT_TRUE(Put(0, "佐藤", 0, "2-1", "英語"));
    doc.GetCommandManager().Clear();

    EXPECT_TRUE(Import(TemplateFixture("legacy_import.xlsx"), Date(2024, 4, 1), Date(2024, 4, 14)));
    EXPECT_EQ(Lessons(doc, 0), (std::set<std::string>{"山田 月１ 1-1/国語", "山田 火２ 1-2/国語", "山田 水３ 1-1/国語",
                                                      "佐藤 月２ 1-2/数学", "佐藤 木１ 1-1/数学",
                                                      "鈴木 月１ 2-1/英語", "鈴木 金６ 2-1/英語"}));
}

TEST_F(TimetableImportTest, APeriodTypeStoresTheWholeYearAsTheRange)
{
    Build(1);
    const std::string path = Export();
    // The June dates passed here do not end up as the range: with type -1 the stored range runs
    // from Monday April 1, 2024 to Sunday April 6, 2025, which is 53 whole weeks. It is stored
    // although no lesson changed.
    EXPECT_FALSE(Import(path, Date(2024, 6, 3), Date(2024, 6, 9), -1));
    EXPECT_EQ(doc.GetTeacherScheduleDateStart(), Date(2024, 4, 1));
    EXPECT_EQ(doc.GetTeacherScheduleDateEnd(), Date(2025, 4, 6));
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), -1);
}

// Each failure gives its message and leaves nothing recorded.
TEST_F(TimetableImportTest, FailuresGiveTheirMessages)
{
    struct Failure {
        const char* name;
        std::string path;
        Date start, end;
        int type;
        std::string message;
    };
    Build(1);
    const std::string missing = ScratchPath("-none") + "/無い.xlsx";
    const Failure failures[] = {
        {"unreadable file", missing, Date(2024, 4, 8), Date(2024, 4, 14), ERRTYPE_FILE_NOT_OPEN,
         "[" + missing + "] ファイルを開いていません。"},
        {"range outside the year", TemplateFixture("legacy_import.xlsx"), Date(2026, 4, 6), Date(2026, 4, 12),
         ERRTYPE_MESSAGE, "指定した日付範囲にデータがありませんでした。"},
    };
    const std::set<std::string> before = Lessons(doc, 0);
    for (const Failure& f : failures) {
        int type = 0;
        // The import is called with a bare command list instead of through the Import helper, so
        // the test can see that a failing import recorded nothing in it.
        CommandList commands;
        const std::string message =
            ExceptionOf([&] { ImportXlsTeacherSchedule(doc, commands, f.path, f.start, f.end, 0, {}, folding); }, &type);
        EXPECT_EQ(type, f.type) << f.name;
        // The message is searched for as a part, so extra text around it is allowed.
        EXPECT_NE(message.find(f.message), std::string::npos) << f.name << ": " << message;
        EXPECT_TRUE(commands.IsEmpty()) << f.name;
        EXPECT_EQ(Lessons(doc, 0), before) << f.name;
    }

    CTavorinDoc empty;
    ActiveDocumentScope emptyActive(empty);
    int type = 0;
    CommandList commands;
    // The path is the unreadable one from above, yet the complaint is about the year schedule, so
    // that condition must be tested before the workbook is opened.
    const std::string message = ExceptionOf(
        [&] { ImportXlsTeacherSchedule(empty, commands, missing, Date(2024, 4, 8), Date(2024, 4, 14), 0, {}, folding); }, &type);
    EXPECT_NE(message.find("年間スケジュールがありません"), std::string::npos) << message;
    EXPECT_EQ(type, ERRTYPE_MESSAGE);
}

} // namespace
