// The yearly plan taken back from a workbook through the import command: our own export of a school
// read back by the real office, changed in places, broken in others.

#include "CellLesson.h"
#include "DocEdit.h"
#include "DocFileIO.h"
#include "MatrixBase2.h"
#include "ReportTestSupport.h"
#include "TimetableImport.h"
#include "WorkbookImportRun.h"
#include "YearPlanReports.h"
#include "YearScheduleImport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Cell puts this sheet name before the addresses it builds. The reads in ChangedBook and the write
// in the NoDayRows case spell the same name out, so a renamed sheet has to change there too.
const char* const kPlan = "年間計画表";

// A/B weeks, five grades, six periods; 佐藤 teaches 1-1 国語 on Monday's second period of the A week,
// and the dated schedules follow the timetables.
void BuildImportSchool(CTavorinDoc& doc)
{
    ReportSchoolShape shape;
    shape.weekKinds = 2;
    BuildReportSchool(doc, shape);
    YearSchedule& plan = *doc.GetYearSchedule();
    // Rows 0 to 6 of the day list become A, rows 7 to 13 B, and so on. The list begins on Monday 1
    // April 2024, so the blocks are calendar weeks: 2 April is an A day and 8 April (row 7) a B
    // day, which the lesson checks below rely on.
    for (size_t d = 0; d < plan.GetDayList().size(); ++d)
        plan.GetDayList()[d].SetFldText(YearSchedule::FLD_WEEK_AB, (d / 7) % 2 == 0 ? "A" : "B");
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_SCHOOL_EVENT, "始業式");
    // The note holds a line break on purpose: the unchanged round trip then also shows that "\r\n"
    // comes back from a cell as it went in.
    SetDayText(doc, Date(2024, 4, 10), YearSchedule::FLD_NOTE, "一行目\r\n二行目");
    static_cast<CellTeacher2&>(*doc.GetTeacherList()->GetCells()[0]).GetYearTypeRef().SetName("1年");
    doc.RebuildReferenceMap();
    // Columns count periods from 0 across the week and rows count teachers, so (1, 0) is Monday's
    // second period of the first teacher. Matrix 0 is the A week's timetable; the B week's stays
    // without this lesson.
    EXPECT_TRUE(PutLesson(doc, *doc.GetTeacherScheduleMatrix(0), CPoint(1, 0), "佐藤", "1-1", "国語"));
    DocEdit edit(doc);
    // Carries the timetable lesson into the dated schedules over the whole plan. Without it
    // LessonAt would find nothing on Monday 1 April, and the snapshots would hold no dated lessons
    // to compare.
    edit.RebuildTeacherHourMatrices(plan.GetStartDate(), plan.GetEndDate());
    edit.Commit();
}

// Every day text of the plan and every lesson of both dated schedules, to compare whole documents.
std::vector<std::string> Snapshot(CTavorinDoc& doc)
{
    // The result is one line for each day first, then one for each filled cell as
    // "row,column:name". The schedule is not named in a line, so the same lesson at the same place
    // in both schedules gives two equal lines. Empty cells are skipped, so a new lesson lengthens
    // the result.
    std::vector<std::string> lines;
    for (const YearSchedule::DayInfo& day : doc.GetYearSchedule()->GetDayList()) {
        std::string line;
        for (const std::string& text : day.GetTexts())
            line += text + "|";
        lines.push_back(line);
    }
    for (MatrixBase2* matrix : {doc.GetMatrixTeacherHour().get(), doc.GetMatrixTeacherHourPlan().get()}) {
        const CellGrid& cells = matrix->GetCells();
        for (size_t r = 0; r < cells.size(); ++r)
            for (size_t c = 0; c < cells[r].size(); ++c)
                if (cells[r][c] && !cells[r][c]->IsEmpty())
                    lines.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + cells[r][c]->GetName());
    }
    return lines;
}

// The lines only one of the snapshots has, "-" before and "+" after.
std::vector<std::string> Differences(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    // Compares by presence, not by position or count: a line found anywhere in the other snapshot
    // is no difference. Its use is a readable failure, since comparing the result with an empty
    // list prints just the odd lines; where order and count matter the snapshots are compared
    // directly.
    std::vector<std::string> lines;
    for (const std::string& line : before)
        if (std::find(after.begin(), after.end(), line) == after.end())
            lines.push_back("-" + line);
    for (const std::string& line : after)
        if (std::find(before.begin(), before.end(), line) == before.end())
            lines.push_back("+" + line);
    return lines;
}

std::string LessonAt(CTavorinDoc& doc, MatrixBase2& matrix, const Date& date, int period, const std::string& teacher)
{
    // The column comes from the date's row in the plan and the period counted from 1; the row is
    // the teacher's place in the teacher list. A missing cell and an empty one both give an empty
    // string, so callers test for "no lesson" with "".
    const CPoint pos(PeriodColumn(doc, DayRow(doc, date), period), doc.GetTeacherList()->IndexOfName(teacher));
    const CellBase2* cell = matrix.GetCell(pos);
    return cell && !cell->IsEmpty() ? cell->GetName() : std::string();
}

// Holds a fresh school for each test and one exported workbook shared by them. The helpers are
// public because the failure cases call them from lambdas outside the class. A test changes a copy
// of the export with ChangedBook, runs Import on it and compares the document with a snapshot
// taken before.
class WorkbookImportTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Comes first because the first call builds and exports a school of its own; the active
        // document is set again only after that. An empty path means the export failed, and
        // nothing below would have a workbook to read.
        ASSERT_FALSE(ExportedBook().empty());
        SetActiveDoc(&doc); // the export's own school was the active document meanwhile
        BuildImportSchool(doc);
        // The import dialog is answered by the real import run, which works on the choice that
        // Import queues in the shell.
        settings.shell.Dialogs().runImport = RunWorkbookImport;
        settings.shell.messages.clear();
        // Building the school edits the document, so the flag is cleared last. Otherwise the test
        // of the unchanged import could not tell a modification by the import from one by the
        // setup.
        doc.SetModifiedFlag(false);
    }

    // The school's yearly plan as our export writes it, once for the program.
    static const std::string& ExportedBook()
    {
        // The lambda runs on the first call and its path is kept, so later tests reuse the file.
        // For that reason a test must not write to this path; ChangedBook works on a copy.
        static const std::string path = [] {
            ReportSettingsScope scope;
            CTavorinDoc school;
            ActiveDocumentScope active{school};
            BuildImportSchool(school);
            const std::string folder = OutputFolder("年間計画");
            // The export records the written file in the ini file, so the ini path is set beside
            // the output folder before exporting.
            scope.ini.SetPath(folder + "/../Tavorin.ini");
            const YearPlanReportInput in =
                GatherYearSchedule(ReportSources(school), ReportRequest{folder, ShippedTemplate("年間計画表テンプレート.xlsx"), true},
                                   "", Date(2024, 5, 10));
            const ReportResult result = ExportXlsYearSchedule(in, ReportFillContext());
            return result.status == ReportStatus::Written ? result.path : std::string();
        }();
        return path;
    }

    // A copy of the export changed through the office: cells by the day in column A and the title
    // in row 2 (the first hour column of that title for a grade's period).
    std::string ChangedBook(const std::function<void(ExcelAccess&, const TextGrid& titles, const TextGrid& days)>& change)
    {
        // The shared export stays as it is for the other tests; overwriting lets a copy left by an
        // earlier run be replaced.
        const std::string path = ScratchPath("-changed.xlsx");
        fs::copy_file(ExportedBook(), path, fs::copy_options::overwrite_existing);
        ExcelAccess excel;
        EXPECT_TRUE(excel.Open(path));
        const TextGrid titles = excel.ReadValues("年間計画表!A2:CE2");
        // Both reads begin at column A, so a column index found in the titles fits the day rows
        // too. The first row read here is sheet row 3, and 400 leaves room below the last day of
        // the plan.
        const TextGrid days = excel.ReadValues("年間計画表!A3:CE400");
        change(excel, titles, days);
        EXPECT_TRUE(excel.Save());
        return path;
    }

    // Gives the address, with its sheet, of the cell where a date's row meets a title's column.
    // The period titles repeat for each grade, so occurrence picks the grade: "２" with 0 is the
    // first grade's second period, with 1 the second grade's. The title must stand in row 2.
    static std::string Cell(const TextGrid& titles, const TextGrid& days, const std::string& date,
                            const std::string& title, int occurrence = 0)
    {
        int column = -1;
        // The count goes down only on a matching title, because the right side of && is not
        // evaluated otherwise. The loop ends as soon as a column is set.
        for (size_t c = 0; c < titles[0].size() && column < 0; ++c)
            if (titles[0][c] == title && occurrence-- == 0)
                column = static_cast<int>(c);
        // CellAddress counts rows from 0 and the days begin at sheet row 3, hence the 2. For
        // 2024/04/11, r is 10, the row passed is 12 and the cell lies in sheet row 13.
        for (size_t r = 0; r < days.size(); ++r)
            if (!days[r].empty() && days[r][0] == date)
                return std::string(kPlan) + "!" + CellAddress(column, static_cast<int>(r) + 2);
        // An unknown date fails the test without stopping it; the returned address merely lets the
        // caller go on.
        ADD_FAILURE() << date << " " << title;
        return "Z1";
    }

    static void Write(ExcelAccess& excel, const std::string& cell, const std::string& text)
    {
        // WriteValues takes a range, so the cell is repeated without its sheet: "年間計画表!D13"
        // becomes "年間計画表!D13:D13". An address without "!" is repeated whole, because npos + 1 is
        // 0.
        EXPECT_TRUE(excel.WriteValues(cell + ":" + cell.substr(cell.find('!') + 1), TextGrid{{text}}));
    }

    void Import(const std::string& path, int importType = WorkbookImportChoice::PlanOnly,
                const Date& start = Date(2024, 4, 1), const Date& end = Date(2025, 3, 31))
    {
        // The choice is queued before the command runs, since the command asks the dialog for it
        // on the way. The default dates span the school year from 1 April to 31 March.
        settings.shell.importChoices.push_back(WorkbookImportChoice{path, importType, start, end, 0, {}});
        doc.OnImportXls();
    }

    // The message that ended the run, after the three notices.
    std::string EndMessage() const
    {
        // Four messages are the three notices and the ending. With another count the result is a
        // text such as "<3 messages>", which equals no expected ending and shows the count in the
        // failure.
        const auto& messages = settings.shell.messages;
        return messages.size() == 4 ? messages.back() : "<" + std::to_string(messages.size()) + " messages>";
    }

    // The order of these members matters: the settings are in place before the document is built,
    // and the scope that makes the document active is destroyed before the document it refers to.
    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(WorkbookImportTest, OurOwnExportReadBackChangesNothingAndLeavesNoUndoStep)
{
    const std::vector<std::string> before = Snapshot(doc);
    // Both parts are imported over the whole year, so each text and lesson that is read has to
    // compare equal to what the document holds. One that came back in another form would show as a
    // change and as an undo step.
    Import(ExportedBook(), WorkbookImportChoice::PlanAndTimetable);
    EXPECT_EQ(EndMessage(), kImportNoChangeMessage);
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Differences(before, Snapshot(doc)), std::vector<std::string>{});
    EXPECT_EQ(settings.shell.messages.front(), CTavorinDoc::kImportNotices[0]);
}

TEST_F(WorkbookImportTest, AChangedEventAndHourTypeComeBackAsExactlyThoseChangesUndoneInOneStep)
{
    // Tuesday 2 April, an A-week day: the first grade's second period follows Monday's second period,
    // which gives 佐藤 his 1-1 国語 lesson there.
    const std::string path = ChangedBook([](ExcelAccess& excel, const TextGrid& titles, const TextGrid& days) {
        Write(excel, Cell(titles, days, "2024/04/11", "校内行事"), "避難訓練");
        // The first "２" is the first grade's second period. "月２" makes that Tuesday period follow
        // Monday's second one.
        Write(excel, Cell(titles, days, "2024/04/02", "２"), "月２");
    });
    const std::vector<std::string> before = Snapshot(doc);
    // The lesson found after the import proves something only if the place was empty before it.
    ASSERT_EQ(LessonAt(doc, *doc.GetMatrixTeacherHour(), Date(2024, 4, 2), 2, "佐藤"), "");
    Import(path);
    EXPECT_EQ(EndMessage(), kImportDoneMessage);
    // The text changes and the lessons that follow from them count as a single step, which the one
    // Undo below depends on.
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    EXPECT_TRUE(doc.IsModified());

    YearSchedule& plan = *doc.GetYearSchedule();
    const YearSchedule::DayInfo& thursday = plan.GetDayList()[static_cast<size_t>(DayRow(doc, Date(2024, 4, 11)))];
    EXPECT_EQ(thursday.GetFldText(YearSchedule::FLD_SCHOOL_EVENT), "避難訓練");
    const YearSchedule::DayInfo& tuesday = plan.GetDayList()[static_cast<size_t>(DayRow(doc, Date(2024, 4, 2)))];
    // The hour fields lie one after another from FLD_HOUR, beginning with the first grade, so + 1
    // is its second period.
    EXPECT_EQ(tuesday.GetTexts()[YearSchedule::FLD_HOUR + 1], "月２");
    const std::string lesson = LessonAt(doc, *doc.GetMatrixTeacherHour(), Date(2024, 4, 2), 2, "佐藤");
    EXPECT_NE(lesson, "");
    EXPECT_EQ(LessonAt(doc, *doc.GetMatrixTeacherHourPlan(), Date(2024, 4, 2), 2, "佐藤"), lesson);

    // Exactly three lines differ: the two days and the one lesson in each dated schedule.
    const std::vector<std::string> after = Snapshot(doc);
    std::vector<std::string> added;
    for (const std::string& line : after)
        if (std::find(before.begin(), before.end(), line) == before.end())
            added.push_back(line);
    // The four new lines are two changed days and the same lesson once in each of the two
    // schedules. The changed days replace their old lines, so the snapshot grows by just the two
    // lessons.
    EXPECT_EQ(added.size(), 4u) << ::testing::PrintToString(added);
    EXPECT_EQ(after.size(), before.size() + 2);

    ASSERT_TRUE(doc.Undo());
    // Compared whole instead of through Differences, so that order and number of lines must be
    // restored as well.
    EXPECT_EQ(Snapshot(doc), before);
}

// The timetable part of the command, with the move limit on: 佐藤's 月２ becomes 1-2 数学 on the sheet
// of the A weeks.
struct TimetableStepCase {
    // Becomes the end of the test's name, so it has to be plain letters or digits.
    const char* name;
    // Queued in the shell as the reply to the move limit question.
    DocShell::Answer answer;
    bool imported;
};

class WorkbookImportTimetable : public WorkbookImportTest, public ::testing::WithParamInterface<TimetableStepCase> {};

TEST_P(WorkbookImportTimetable, TheMoveLimitQuestionDecidesAndTheChangeIsOneUndoStep)
{
    const TimetableStepCase& c = GetParam();
    const std::string path = ChangedBook([](ExcelAccess& excel, const TextGrid&, const TextGrid&) {
        // Checks the layout before writing into it: column B has the teacher, C Monday's first
        // period and D the second, with the room above the subject. If the export moved its cells,
        // this fails here and not as a puzzling import result.
        EXPECT_EQ(excel.ReadValues("時間割!B4:D5"), (TextGrid{{"佐藤", "", "1-1"}, {"", "", "国語"}}));
        // The leading apostrophe makes the office keep "1-2" as text; without it the entry could
        // be taken for a date.
        EXPECT_TRUE(excel.WriteValues("時間割!D4:D5", TextGrid{{"'1-2"}, {"数学"}}));
    });
    // The option has to be on for the question to come up, and the reply must be queued before the
    // command asks.
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, true);
    settings.shell.answers.push_back(c.answer);
    const std::vector<std::string> before = Snapshot(doc);
    const std::string monday = LessonAt(doc, *doc.GetMatrixTeacherHour(), Date(2024, 4, 1), 2, "佐藤");
    ASSERT_NE(monday, "");

    Import(path, WorkbookImportChoice::TimetableOnly, Date(2024, 4, 1), Date(2024, 4, 30));
    // One question for the whole run, and the option is still on after it, whichever answer was
    // given.
    EXPECT_EQ(settings.shell.questions, std::vector<std::string>{kMoveLimitQuestion});
    EXPECT_TRUE(SettingInfo::Instance().GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT));
    // Fetched after the import, so that it is the cell as the timetable holds it now. The two
    // assertions below guard the uses of its room.
    const auto* lesson = dynamic_cast<const CellClass2*>(doc.GetTeacherScheduleMatrix(0)->GetCell(CPoint(1, 0)));
    ASSERT_NE(lesson, nullptr);
    ASSERT_NE(lesson->GetRoom(), nullptr);
    // Cancel ends like an import without changes: no undo step, the old room and an equal
    // snapshot.
    if (!c.imported) {
        EXPECT_EQ(EndMessage(), kImportNoChangeMessage);
        EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
        EXPECT_EQ(lesson->GetRoom()->GetName(), "1-1");
        EXPECT_EQ(Snapshot(doc), before);
        return;
    }
    EXPECT_EQ(EndMessage(), kImportDoneMessage);
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 1u);
    EXPECT_EQ(lesson->GetRoom()->GetName(), "1-2");
    // The A week's Monday in the range takes the new lesson; the B week's keeps what it had.
    EXPECT_NE(LessonAt(doc, *doc.GetMatrixTeacherHour(), Date(2024, 4, 1), 2, "佐藤"), monday);
    // 8 April is in the B week, whose timetable has no lesson at this place, so it stays empty
    // although it lies within the imported range.
    EXPECT_EQ(LessonAt(doc, *doc.GetMatrixTeacherHour(), Date(2024, 4, 8), 2, "佐藤"), "");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Snapshot(doc), before);
}

INSTANTIATE_TEST_SUITE_P(Answers, WorkbookImportTimetable,
                         ::testing::Values(TimetableStepCase{"Yes", DocShell::Answer::Yes, true},
                                           TimetableStepCase{"Cancel", DocShell::Answer::Cancel, false}),
                         [](const ::testing::TestParamInfo<TimetableStepCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // Makes the workbook (or names a path) and may change the choice's dates.
    std::function<std::string(WorkbookImportTest&, Date& start, Date& end)> book;
    const char* message; // empty: the command ends silently after the dialog
};

class WorkbookImportFailure : public WorkbookImportTest, public ::testing::WithParamInterface<FailureCase> {};

// The same checks serve each failing workbook: whatever stopped the run, the document, the option,
// the shared-cell flags and the view must be as they were.
TEST_P(WorkbookImportFailure, ShowsItsMessageRecordsNothingAndPutsFlagsOptionAndViewBack)
{
    const FailureCase& c = GetParam();
    Date start(2024, 4, 1);
    Date end(2025, 3, 31);
    // The dates go in by reference, so a case can replace the full-year range before the import
    // uses it.
    const std::string path = c.book(*this, start, end);
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, true);
    // One timetable shares cells and the other does not, and view and index are moved to 1.
    // Putting the same fixed values back everywhere would therefore fail the checks at the end.
    doc.GetTeacherScheduleMatrix(1)->SetSharedCells(true);
    ASSERT_TRUE(doc.SetViewMatrixType(1));
    ASSERT_TRUE(doc.SetTeacherScheduleIndex(1));
    const std::vector<std::string> before = Snapshot(doc);
    // EndMessage counts from the start of the run, so anything shown while preparing the workbook
    // must not remain.
    settings.shell.messages.clear();

    Import(path, WorkbookImportChoice::PlanAndTimetable, start, end);
    if (*c.message) {
        EXPECT_NE(EndMessage().find(c.message), std::string::npos) << EndMessage();
    } else {
        // The three notices alone: the run showed no message about the path.
        EXPECT_EQ(settings.shell.messages.size(), 3u);
    }
    EXPECT_EQ(doc.GetCommandManager().GetCount(), 0u);
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_TRUE(SettingInfo::Instance().GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT));
    EXPECT_FALSE(doc.GetTeacherScheduleMatrix(0)->IsSharedCells());
    EXPECT_TRUE(doc.GetTeacherScheduleMatrix(1)->IsSharedCells());
    EXPECT_EQ(doc.GetViewMatrixType(), 1);
    EXPECT_EQ(doc.GetTeacherScheduleIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkbookImportFailure,
    ::testing::Values(
        FailureCase{"NoFile", [](auto&, Date&, Date&) { return ScratchPath("-none.xlsx"); }, ""},
        FailureCase{"Folder",
                    [](auto&, Date&, Date&) {
                        // A folder that bears a workbook's name: the path exists, but there is no
                        // file to open.
                        const std::string folder = ScratchPath("-folder.xlsx");
                        fs::create_directories(folder);
                        return folder;
                    },
                    ""},
        FailureCase{"Unreadable",
                    [](auto&, Date&, Date&) {
                        const std::string path = ScratchPath("-broken.xlsx");
                        // The bytes begin with the signature of a zip archive, which an xlsx file
                        // is, but no archive follows. The length is given because it takes in the
                        // literal's closing zero; the temporary stream closes at the end of the
                        // statement, so the file is complete when its path is returned.
                        std::ofstream(path, std::ios::binary) << std::string("PK\x03\x04\xff\xfe broken", 14);
                        return path;
                    },
                    "["},
        FailureCase{"RangeOutsideTheYear",
                    [](auto&, Date& start, Date& end) {
                        // The end lies before the start, and both lie years after the plan, so no
                        // row of the unchanged export falls into the range.
                        start = Date(2030, 1, 6);
                        end = Date(2030, 1, 5);
                        return WorkbookImportTest::ExportedBook();
                    },
                    "指定した日付範囲にデータがありませんでした。"},
        FailureCase{"NoTitleRange",
                    [](WorkbookImportTest& t, Date&, Date&) {
                        return t.ChangedBook([](ExcelAccess& excel, const TextGrid&, const TextGrid&) {
                            EXPECT_TRUE(excel.DeleteSheet("マスタ"));
                        });
                    },
                    "列名の定義が取得出来ませんでした"},
        FailureCase{"UnknownHourType",
                    [](WorkbookImportTest& t, Date&, Date&) {
                        return t.ChangedBook([](ExcelAccess& excel, const TextGrid& titles, const TextGrid& days) {
                            // The third period of the first grade on 9 April gets a name that is
                            // not among the hour types. The expected message names both the date
                            // and the text, so the user can find the cell.
                            WorkbookImportTest::Write(excel, WorkbookImportTest::Cell(titles, days, "2024/04/09", "３"),
                                                         "謎３");
                        });
                    },
                    "未登録のコマ名があります日付:[2024/04/09] コマ名:[謎３]"},
        FailureCase{"NoDayRows",
                    [](WorkbookImportTest& t, Date&, Date&) {
                        return t.ChangedBook([](ExcelAccess& excel, const TextGrid&, const TextGrid& days) {
                            // Just the first day's date is emptied; the rows below keep theirs.
                            // The import is still expected to report no data, so an empty date in
                            // the top row means there are no days to read.
                            EXPECT_TRUE(excel.WriteValues("年間計画表!A3:A3", TextGrid{{""}}));
                            (void)days;
                        });
                    },
                    "指定した日付範囲にデータがありませんでした。"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(WorkbookImportTest, CharactersOutsideTheFilesCodePageAreFoldedOrStoodInForAndTheDocumentSavesAndReopens)
{
    // Kept outside the lambda because the closing message must name exactly this cell.
    std::string replacedCell;
    const std::string path = ChangedBook([&](ExcelAccess& excel, const TextGrid& titles, const TextGrid& days) {
        // The wave dash here and the fullwidth tilde expected below look alike but are different
        // characters. The import folds one into the other, which loses nothing worth reporting.
        Write(excel, Cell(titles, days, "2024/04/15", "備考"), "4/15〜4/19");
        replacedCell = Cell(titles, days, "2024/04/16", "備考");
        // The first character lies outside the basic plane and takes two UTF-16 units, yet it must
        // become one "〓", not two.
        Write(excel, replacedCell, "𠮷田先生");
    });
    Import(path);
    const std::string end = EndMessage();
    // The closing text must begin with the usual message; the list of replaced cells follows it.
    EXPECT_EQ(end.rfind(kImportDoneMessage, 0), 0u) << end;
    // The address has to come straight after the heading, so the folded cell of 15 April, which
    // stands above it in the sheet, is not listed before it.
    EXPECT_NE(end.find("次のセルの文字はファイルに保存できないため「〓」に置き換えました。\r\n" + replacedCell), std::string::npos)
        << end;
    auto note = [](CTavorinDoc& d, const Date& date) {
        return d.GetYearSchedule()->GetDayList()[static_cast<size_t>(DayRow(d, date))].GetFldText(YearSchedule::FLD_NOTE);
    };
    EXPECT_EQ(note(doc, Date(2024, 4, 15)), "4/15～4/19");
    EXPECT_EQ(note(doc, Date(2024, 4, 16)), "〓田先生");

    const std::string saved = ScratchPath("-folded") + "/school.tavo";
    fs::create_directories(fs::path(saved).parent_path());
    {
        // The file access object lives only in this block, so the document's pointer to it is
        // cleared before the block ends.
        DocFileIO io;
        doc.SetFileIO(&io);
        ASSERT_TRUE(doc.DoSave(saved));
        doc.SetFileIO(nullptr);
    }
    CTavorinDoc reopened;
    // Declared after the document and so destroyed before it, which is why the pointer is cleared
    // again at the end.
    DocFileIO io;
    reopened.SetFileIO(&io);
    ASSERT_TRUE(reopened.OnOpenDocument(saved));
    EXPECT_EQ(note(reopened, Date(2024, 4, 15)), "4/15～4/19");
    EXPECT_EQ(note(reopened, Date(2024, 4, 16)), "〓田先生");
    reopened.SetFileIO(nullptr);
}

} // namespace

// A workbook of the older kind has no "マスタ": its plan is read at the default ranges of "年間行事入力用".
TEST_F(WorkbookImportTest, AWorkbookWithoutTheMasterSheetIsReadAtTheDefaultRanges)
{
    // A second school takes the place of the fixture's document, while the dialog hook and the
    // shell from SetUp are still used.
    CTavorinDoc school;
    ActiveDocumentScope scope{school};
    ReportSchoolShape shape; // the default day range holds the hours of four grades at most
    shape.grades = {"1年", "2年"};
    shape.rooms = {"1-1", "1-2", "2-1"};
    BuildReportSchool(school, shape);
    // Queued by hand because Import would run the command on the fixture's document.
    settings.shell.importChoices.push_back(WorkbookImportChoice{TemplateFixture("legacy_import.xlsx"),
                                                                WorkbookImportChoice::PlanOnly, Date(2024, 4, 1),
                                                                Date(2024, 4, 14), 0, {}});
    school.OnImportXls();
    EXPECT_EQ(EndMessage(), kImportDoneMessage);
    const auto& days = school.GetYearSchedule()->GetDayList();
    EXPECT_EQ(days[static_cast<size_t>(DayRow(school, Date(2024, 4, 8)))].GetFldText(YearSchedule::FLD_SCHOOL_EVENT),
              "始業式");
    // Makes the fixture's document active again before this local school is destroyed.
    SetActiveDoc(&doc);
}
