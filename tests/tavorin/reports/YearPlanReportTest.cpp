/*
 * Exports the yearly plan of small test schools to workbooks and reads the stored files back. In
 * the fixture, Build fills the document and Export gathers its data and writes the file, so day
 * texts, options and names have to be set before Export. Cell texts are checked through
 * WrittenBook within the areas of kSheets; widths, heights, styles and sheet order come from the
 * stored parts. The export deletes unused columns, rows and sheets of the template, so the
 * expected addresses follow from the school's shape and move when Build changes.
 */
#include "DocUserSettings.h"
#include "PackageCells.h"
#include "ReportCopy.h"
#include "ReportTestSupport.h"
#include "XlsxFixture.h"
#include "YearPlanFile.h"
#include "YearPlanReports.h"

#include <filesystem>

namespace {

// The areas reach past the expected contents, for example to row 420 where the plan ends at 373,
// so that leftovers of the template would be seen. Sheets that an export drops are listed as well;
// the tests ask Has for them.
const std::map<std::string, std::string> kSheets = {{"年間計画表", "A1:CZ420"},
                                                    {"集計表", "A1:J110"},
                                                    {"時間割", "A1:CZ340"},
                                                    {"時間割2", "A1:CZ340"},
                                                    {"時間割3", "A1:CZ340"},
                                                    {"マスタ", "A1:H60"}};

// The width of a column (1-based) as the sheet's XML gives it; -1 when no entry covers it.
double ColumnWidth(const std::string& sheetXml, int column)
{
    // One entry may cover several columns: min 4 and max 5 give the width of both D and E. The
    // blank in "<col " keeps the enclosing "<cols>" element from matching.
    for (size_t at = sheetXml.find("<col "); at != std::string::npos; at = sheetXml.find("<col ", at + 1)) {
        const std::string element = sheetXml.substr(at, sheetXml.find('>', at) - at + 1);
        if (std::stoi(AttributeOf(element, "col", "min")) <= column &&
            column <= std::stoi(AttributeOf(element, "col", "max")))
            return std::stod(AttributeOf(element, "col", "width"));
    }
    return -1;
}

// The sheet names of a stored workbook, in order.
std::vector<std::string> SheetNames(const std::string& path)
{
    const std::string workbook = ReadZipEntry(path, "xl/workbook.xml");
    std::vector<std::string> names;
    // The blank after "<sheet" keeps the "<sheets>" element out, and the order of the entries is
    // the order of the tabs.
    for (size_t at = workbook.find("<sheet "); at != std::string::npos; at = workbook.find("<sheet ", at + 1))
        names.push_back(AttributeOf(workbook.substr(at, workbook.find('>', at) - at + 1), "sheet", "name"));
    return names;
}

// Keeps the document, the gathered input and the settings of one test together. Build and Export
// are separate so that a test can change texts or options between them.
class YearPlanReportTest : public ::testing::Test {
protected:
    void Build(int weekKinds)
    {
        ReportSchoolShape shape;
        shape.weekKinds = weekKinds;
        // The lists of "マスタ" begin in row 3, so the seventh room, "101", is expected in D9 and the
        // fourth teacher, "a/b", in F6.
        shape.rooms = {"1-1", "1-2", "2-1", "3-1", "4-1", "5-1", "101"};
        shape.teachers = {"佐藤", "鈴木", "高橋", "a/b"};
        BuildReportSchool(doc, shape);
        // Two teachers get the first grade and two get none, so the timetable sheet needs a block
        // for "1年" and one for "その他".
        Teacher(0).GetYearTypeRef().SetName("1年");
        Teacher(1).GetYearTypeRef().SetName("1年");
        Teacher(0).SetHomeRoom(Master(doc, CellKind::Room, "1-1"));
        doc.RebuildReferenceMap();
        SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_SCHOOL_EVENT, "始業式");
        // "$DAY" looks like a marker of the template, but it is the user's text: the fill has to
        // leave it as it is and not replace or clear it.
        SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_NOTE, "平成30年度卒業 $DAY");
        // A note made of a digit must stay a text: it is expected back as "3", while a count such
        // as the one in B3 of "集計表" reads "53.000000".
        SetDayText(doc, Date(2024, 4, 9), YearSchedule::FLD_NOTE, "3");
        SetDayText(doc, Date(2024, 4, 29), YearSchedule::FLD_HOLIDAY, "昭和の日");
        // 佐藤 teaches 1-1 国語 on Monday's second period; a/b teaches 101 英語 on Tuesday's first.
        ASSERT_TRUE(PutLesson(doc, *doc.GetTeacherScheduleMatrix(0), CPoint(1, 0), "佐藤", "1-1", "国語"));
        // With six periods a day, column 6 is Tuesday's first period; row 3 is the fourth teacher.
        ASSERT_TRUE(PutLesson(doc, *doc.GetTeacherScheduleMatrix(0), CPoint(6, 3), "a/b", "101", "英語"));
    }

    // The index follows the order of the teachers given in Build.
    CellTeacher2& Teacher(size_t index)
    {
        return static_cast<CellTeacher2&>(*doc.GetTeacherList()->GetCells()[index]);
    }

    // Gathers anew on each call, so one test can export several times with different templates.
    // The date given here ends up in the file name, so two exports in one test need separate
    // folders if both files are to be kept.
    ReportResult Export(const std::string& folder, const std::string& templatePath = ShippedTemplate("年間計画表テンプレート.xlsx"))
    {
        in = GatherYearSchedule(ReportSources(doc), ReportRequest{folder, templatePath, true}, "", Date(2024, 5, 10));
        ReportFillContext context;
        // Counts what the export hands over to the UI thread and runs it at once, so that this
        // work is done by the time Export returns.
        context.onUiThread = [this](const std::function<void()>& work) {
            ++uiCalls;
            work();
        };
        return ExportXlsYearSchedule(in, context);
    }

    // Constructed first and destroyed last, so the settings are in place for as long as the
    // document exists; the scope below refers to the document and ends before it.
    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    YearPlanReportInput in;
    int uiCalls = 0;
};

TEST_F(YearPlanReportTest, FiveGradesSixPeriodsWithoutABWeeks)
{
    Build(1);
    const std::string folder = OutputFolder("年間計画");
    // The ini file is placed beside the output folder, because the export records its path
    // relative to that file.
    settings.ini.SetPath(folder + "/../Tavorin.ini");
    const ReportResult result = Export(folder);
    ASSERT_EQ(result.status, ReportStatus::Written);
    // The year in the name is the school year in the Japanese era, 2024 being Reiwa 6; the eight
    // digits are the date passed to GatherYearSchedule.
    EXPECT_EQ(result.path, folder + "/年間計画表_令和6年度_20240510.xlsx");
    EXPECT_EQ(uiCalls, 1);
    EXPECT_EQ(settings.ini.GetString("Setting", kLastYearScheduleFileKey, ""),
              settings.ini.ToRelativePath(result.path));
    // Teachers without a grade fit the "その他" block: nobody is left out.
    EXPECT_TRUE(result.leftOut.empty());

    const WrittenBook book(result.path, kSheets);
    const std::string plan = "年間計画表";
    // The only "$" left is the one the user wrote into a note.
    EXPECT_EQ(book.Markers(plan), (std::vector<std::string>{"G10 平成30年度卒業 $DAY"}));
    for (const char* sheet : {"集計表", "時間割", "マスタ"})
        EXPECT_TRUE(book.Markers(sheet).empty()) << sheet << ": " << ::testing::PrintToString(book.Markers(sheet));
    EXPECT_EQ(book.At(plan, "A1"), "令和6年度　年間計画表");
    EXPECT_EQ(book.At(plan, "F1"), "第一中学校");
    // Nine day fields (the A/B week column gone), then six periods of each of the five grades; the
    // custom fields, the two absent grades and periods 7 and 8 are deleted.
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"A2", "月日"},     {"D2", "校内行事"}, {"H2", "日直"},   {"J2", "１"},     {"O2", "６"},
        {"P2", "１"},       {"J1", "1年"},      {"P1", "2年"},    {"AH1", "5年"},   {"AN1", ""},
        {"A3", "2024/04/01"}, {"B3", "月"},     {"I3", "1"},      {"J3", "月１"},   {"O3", "月６"},
        {"AH3", "月１"},    {"AM3", "月６"},    {"AN3", ""},      {"J9", ""},       {"D10", "始業式"},
        {"G10", "平成30年度卒業 $DAY"}, {"I10", "2"}, {"G11", "3"}, {"C31", "昭和の日"}, {"J31", "月１"},
        {"A373", "2025/04/06"},
    };
    // Nine day fields take A to I, then each grade takes six columns: J to O for the first and AH
    // to AM for the fifth (9 + 4 * 6 + 1 = 34, which is AH). A day's row is 3 plus its distance
    // from 1 April, so 8 April is row 10 and 6 April 2025 is row 373. J9 is a Sunday and has no
    // hours, while the holiday in row 31 keeps its own.
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At(plan, address), text) << address;
    // Three bytes are one Japanese character in UTF-8, so just the first character of the title is
    // compared.
    EXPECT_EQ(book.At(plan, "B2").substr(0, 3), "曜");
    EXPECT_EQ(book.LastRow(plan), 373);
    EXPECT_EQ(book.LastColumn(plan), "AM");

    EXPECT_EQ(book.At("集計表", "B2"), "1年");
    EXPECT_EQ(book.At("集計表", "F2"), "5年");
    EXPECT_EQ(book.At("集計表", "G2"), "");
    EXPECT_EQ(book.At("集計表", "A3"), "月１");
    // The plan runs for 371 days, which is exactly 53 weeks, so Monday's first period occurs 53
    // times; holidays count too.
    EXPECT_EQ(book.At("集計表", "B3"), "53.000000");
    EXPECT_EQ(book.At("集計表", "A32"), "金６");
    // Five days of six periods are 30 hour types, in rows 3 to 32.
    EXPECT_EQ(book.LastRow("集計表"), 32);

    // The grades without teachers are gone; 1年 keeps its two teachers, "その他" the other two.
    const std::string week = "時間割";
    // With one kind of week there is one timetable, so the sheets for a second and a third are
    // gone.
    EXPECT_FALSE(book.Has("時間割2"));
    EXPECT_FALSE(book.Has("時間割3"));
    EXPECT_EQ(SheetNames(result.path), (std::vector<std::string>{"年間計画表", "集計表", "時間割", "マスタ"}));
    const std::vector<std::pair<const char*, const char*>> timetable = {
        {"B2", "1年"},  {"C3", "月１"}, {"H3", "月６"}, {"I3", "火１"}, {"AF3", "金６"}, {"AG3", ""},
        {"B4", "佐藤"}, {"B5", "1-1"},  {"D4", "1-1"},  {"D5", "国語"}, {"C4", ""},      {"B6", "鈴木"},
        {"B8", "その他"}, {"C9", "月１"}, {"B10", "高橋"}, {"B12", "a/b"}, {"I12", "101"}, {"I13", "英語"},
    };
    // A teacher takes two rows, the room above the subject. The 30 periods run from C to AF, so
    // Tuesday's first is I. The block of "1年" fills rows 2 to 7 with its title, its heading and
    // two teachers, and "その他" follows directly in row 8 and ends in row 13.
    for (const auto& [address, text] : timetable)
        EXPECT_EQ(book.At(week, address), text) << address;
    EXPECT_EQ(book.LastRow(week), 13);

    const std::vector<std::pair<const char*, const char*>> master = {
        {"A3", "１"},  {"A8", "６"},  {"A9", ""},     {"B3", "1年"}, {"B7", "5年"},  {"C3", "月１"},
        {"C32", "金６"}, {"D9", "101"}, {"E3", "国語"}, {"F6", "a/b"}, {"B2", "学年"},
    };
    // Each column of "マスタ" is a list of its own length: six periods, five grades, 30 hour types.
    // A9 is empty because the school has no seventh period.
    for (const auto& [address, text] : master)
        EXPECT_EQ(book.At("マスタ", address), text) << address;
}

TEST_F(YearPlanReportTest, AutoFitFitsTheFourEventColumnsAndLeavesTheDutyColumn)
{
    Build(1);
    // The long text goes into the duty column, which is not fitted, to show that its width stays
    // at the template's 8.
    SetDayText(doc, Date(2024, 4, 10), YearSchedule::FLD_DUTY, "日直の当番はとても長い名前の先生です");
    // The school's name stands in F1: a long one needs F wider than the template has it.
    const std::string school = "学校法人第一学園第一中学校高等学校附属";
    // Written after Build and before Export, so that the exported sheet carries the long name.
    WriteSchoolName(school);
    const ReportResult result = Export(OutputFolder("年間計画"));
    ASSERT_EQ(result.status, ReportStatus::Written);
    const WrittenBook book(result.path, kSheets);
    ASSERT_EQ(book.At("年間計画表", "H2"), "日直");
    ASSERT_EQ(book.At("年間計画表", "F1"), school);

    // Template widths: A 7, B 4, C 6, D and E 16, F and G 12, H 8, I 4. The four event columns D to G
    // take their fitted widths; the columns beside them, H under its long text too, keep theirs.
    const std::string xml = SheetXml(result.path, 1);
    // Columns are counted from 1, so 4 is D. D and E shrink from 16, F grows past 12 for the
    // school's name and G falls just below 12: fitting can go either way.
    EXPECT_LT(ColumnWidth(xml, 4), 14);
    EXPECT_LT(ColumnWidth(xml, 5), 14);
    EXPECT_GT(ColumnWidth(xml, 6), 20);
    EXPECT_LT(ColumnWidth(xml, 7), 11.9);
    // These columns are not touched, so their widths must equal the template's exactly.
    for (const auto& [column, width] : std::vector<std::pair<int, double>>{{1, 7}, {2, 4}, {3, 6}, {8, 8}, {9, 4}})
        EXPECT_DOUBLE_EQ(ColumnWidth(xml, column), width) << column;
}

TEST_F(YearPlanReportTest, ABWeeksShownCustomFieldsAndDifferingLessons)
{
    SettingInfo::Instance().SetBool(SettingInfo::BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS, true);
    Build(2);
    YearSchedule& plan = *doc.GetYearSchedule();
    // Custom fields 1 and 3 are shown and 2 is not, so the expected columns also prove that a
    // hidden field between two shown ones is taken out.
    plan.GetCustomFldCell(YearSchedule::FLD_CUSTOM1)->m_shown = true;
    plan.GetCustomFldCell(YearSchedule::FLD_CUSTOM3)->m_shown = true;
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_CUSTOM1, "朝会");
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_CUSTOM3, "一年");
    // Custom field 3 has one text for each grade, one after another, so + 4 is the fifth grade's.
    SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_CUSTOM3 + 4, "五年");
    const ReportResult result = Export(OutputFolder("年間計画"));
    ASSERT_EQ(result.status, ReportStatus::Written);

    const WrittenBook book(result.path, kSheets);
    const std::string sheet = "年間計画表";
    EXPECT_EQ(book.Markers(sheet), (std::vector<std::string>{"G10 平成30年度卒業 $DAY"}));
    // The A/B week column stays; custom 1 and the five grade columns of custom 3 follow it.
    const std::vector<std::pair<const char*, const char*>> cells = {
        {"J3", "A"},  {"J10", "B"},   {"K10", "朝会"}, {"L1", "1年"},  {"P1", "5年"}, {"L10", "一年"},
        {"P10", "五年"}, {"Q1", "1年"}, {"Q2", "１"},  {"Q3", "月１"}, {"AT3", "月６"}, {"AU3", ""},
    };
    // Here the day fields take A to I, the week J, custom 1 K and custom 3 L to P. The hours begin
    // at Q, and 30 of them end at AT (16 + 30 = 46), which leaves AU empty.
    for (const auto& [address, text] : cells)
        EXPECT_EQ(book.At(sheet, address), text) << address;
    // Six bytes are the first two characters of the title in UTF-8.
    EXPECT_EQ(book.At(sheet, "K2").substr(0, 6), "任意");
    EXPECT_EQ(book.At(sheet, "L2"), "任意３");

    ASSERT_TRUE(book.Has("時間割2"));
    EXPECT_FALSE(book.Has("時間割3"));
    EXPECT_EQ(SheetNames(result.path), (std::vector<std::string>{"年間計画表", "集計表", "時間割", "時間割2", "マスタ"}));
    EXPECT_NE(book.At("時間割", "B1").find("A週"), std::string::npos) << book.At("時間割", "B1");
    EXPECT_NE(book.At("時間割2", "B1").find("B週"), std::string::npos) << book.At("時間割2", "B1");
    // The lesson was put into the first timetable only, so its place on the B sheet is empty. This
    // is what makes the two sheets differ there.
    EXPECT_EQ(book.At("時間割2", "D4"), "");
    // Pattern A's lessons that pattern B lacks are marked on both sheets; others are not.
    for (int sheetIndex : {3, 4}) {
        // Sheets are addressed by position: 3 is "時間割" and 4 is "時間割2". D4 and D5 are the room and
        // the subject of Monday's second period; the empty cell is marked on the B sheet as well,
        // so the difference is seen from either side.
        for (const char* ref : {"D4", "D5"}) {
            const XlsxCellStyle style = CellStyleOf(result.path, sheetIndex, ref);
            EXPECT_TRUE(style.bold) << sheetIndex << ref;
            EXPECT_EQ(style.fillRgb, "FFC0C0C0") << sheetIndex << ref;
        }
        EXPECT_FALSE(CellStyleOf(result.path, sheetIndex, "E4").bold);
    }
    // a/b's lesson lies below the empty slots of the first grade, deleted before it: its mark moved
    // up with it.
    EXPECT_EQ(book.At("時間割", "B12"), "a/b");
    EXPECT_EQ(book.At("時間割", "I12"), "101");
    // The first grade has 20 slots of two rows in the template and fills two, so 18 slots, or 36
    // rows, go from its block alone before this lesson reaches row 12. A mark set by the old row
    // and not moved along would miss it.
    for (const char* ref : {"I12", "I13"}) {
        const XlsxCellStyle style = CellStyleOf(result.path, 3, ref);
        EXPECT_TRUE(style.bold) << ref;
        EXPECT_EQ(style.fillRgb, "FFC0C0C0") << ref;
    }
    // The same period of the teacher above has no lesson in either week, so it must not have
    // caught the mark.
    EXPECT_FALSE(CellStyleOf(result.path, 3, "I10").bold);
}

TEST_F(YearPlanReportTest, ThreeWeekKindsFillEveryTimetableSheet)
{
    Build(3);
    const ReportResult result = Export(OutputFolder("年間計画"));
    ASSERT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(SheetNames(result.path),
              (std::vector<std::string>{"年間計画表", "集計表", "時間割", "時間割2", "時間割3", "マスタ"}));
    const WrittenBook book(result.path, kSheets);
    for (const auto& [sheet, label] : std::vector<std::pair<const char*, const char*>>{
             {"時間割", "A週"}, {"時間割2", "B週"}, {"時間割3", "C週"}}) {
        EXPECT_NE(book.At(sheet, "B1").find(label), std::string::npos) << sheet << ": " << book.At(sheet, "B1");
        // Teachers are listed on each sheet, also where the week's timetable holds no lesson for
        // them.
        EXPECT_EQ(book.At(sheet, "B4"), "佐藤") << sheet;
        EXPECT_TRUE(book.Markers(sheet).empty()) << sheet;
    }
}

// A template the copy cannot leave sheets out of for sure (here one with a calculation chain) is copied
// whole and loses the same sheets in the office; the template itself never changes.
TEST_F(YearPlanReportTest, UnusedTimetablesGoWhetherOrNotTheCopyCouldLeaveThemOut)
{
    Build(1);
    const std::string chained = ScratchPath(".xlsx");
    std::filesystem::copy_file(ShippedTemplate("年間計画表テンプレート.xlsx"), chained);
    // The added part is what keeps the copy from leaving sheets out of this template; otherwise it
    // is the shipped one.
    PutZipEntry(chained, "xl/calcChain.xml",
                "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
    const std::vector<std::string> unfilled = {"時間割3", "時間割2"};
    {
        // This block looks at the copying step alone: the lean copy already lacks the two sheets,
        // the other still has them. The loop below then shows that the finished reports agree.
        const std::string folder = OutputFolder("staged");
        std::filesystem::create_directories(folder);
        const StagedReport lean(ShippedTemplate("年間計画表テンプレート.xlsx"), folder + "/a.xlsx", unfilled);
        EXPECT_EQ(SheetNames(lean.Path()), (std::vector<std::string>{"年間計画表", "集計表", "時間割", "マスタ"}));
        const StagedReport whole(chained, folder + "/b.xlsx", unfilled);
        EXPECT_EQ(SheetNames(whole.Path()),
                  (std::vector<std::string>{"年間計画表", "集計表", "時間割", "時間割2", "時間割3", "マスタ"}));
    }
    for (const std::string& templatePath : {ShippedTemplate("年間計画表テンプレート.xlsx"), chained}) {
        // The bytes are taken before the export and compared after it, so that even a rewrite with
        // equal contents would be noticed.
        const std::string before = FileBytes(templatePath);
        const ReportResult result = Export(OutputFolder("年間計画"), templatePath);
        ASSERT_EQ(result.status, ReportStatus::Written) << templatePath;
        EXPECT_EQ(SheetNames(result.path), (std::vector<std::string>{"年間計画表", "集計表", "時間割", "マスタ"}))
            << templatePath;
        const WrittenBook book(result.path, kSheets);
        EXPECT_EQ(book.At("時間割", "B4"), "佐藤") << templatePath;
        EXPECT_EQ(book.At("マスタ", "B3"), "1年") << templatePath;
        EXPECT_EQ(FileBytes(templatePath), before) << templatePath;
    }
}

// The shipped template's blocks hold only texts, so the fill takes them from the copy instead of the
// office's reading; blocks the copy cannot answer for (a phonetic run in each here) are read by the
// office. Every sheet comes out the same either way, row heights included.
TEST_F(YearPlanReportTest, EverySheetIsTheSameWhetherItsBlockIsReadFromTheCopyOrByTheOffice)
{
    // Three kinds of weeks, so that each timetable sheet is filled and can be compared.
    Build(3);
    const std::string shipped = ShippedTemplate("年間計画表テンプレート.xlsx");
    const std::string phonetic = ScratchPath("-phonetic.xlsx");
    std::filesystem::copy_file(shipped, phonetic);
    const std::vector<std::pair<std::string, std::string>> blocks = {
        {"年間計画表", "A1:CZ420"}, {"集計表", "A1:I100"}, {"時間割", "A1:CZ338"}, {"時間割2", "A1:CZ338"}, {"時間割3", "A1:CZ338"}};
    for (int sheet = 1; sheet <= static_cast<int>(blocks.size()); ++sheet) {
        ASSERT_TRUE(AddPhoneticRun(phonetic, sheet));
        const auto& [name, block] = blocks[static_cast<size_t>(sheet) - 1];
        // These two checks prove that the exports below really take different ways: the texts can
        // be read from the shipped file but not from the altered one. If both could be read, the
        // comparison would show nothing.
        ASSERT_TRUE(ReadStoredTexts(shipped, name, block).has_value()) << name;
        ASSERT_FALSE(ReadStoredTexts(phonetic, name, block).has_value()) << name;
    }

    // Separate folders, because both exports have the same date and would get the same file name.
    const ReportResult fromCopy = Export(OutputFolder("copy"), shipped);
    const ReportResult byOffice = Export(OutputFolder("office"), phonetic);
    ASSERT_EQ(fromCopy.status, ReportStatus::Written);
    ASSERT_EQ(byOffice.status, ReportStatus::Written);
    const WrittenBook copyBook(fromCopy.path, kSheets);
    const WrittenBook officeBook(byOffice.path, kSheets);
    for (const auto& [name, area] : kSheets) {
        // Two empty results would be equal as well, so there must be something to compare first.
        EXPECT_FALSE(copyBook.Values(name).empty()) << name;
        EXPECT_EQ(copyBook.Values(name), officeBook.Values(name)) << name;
    }
    EXPECT_EQ(copyBook.At("時間割2", "B4"), "佐藤");
    // The office's reading writes empty cells below the texts back too; the rows holding anything
    // have the same heights.
    for (int sheet = 1; sheet <= 6; ++sheet) {
        const std::map<std::string, std::string> copyHeights = RowHeights(SheetXml(fromCopy.path, sheet));
        const std::map<std::string, std::string> officeHeights = RowHeights(SheetXml(byOffice.path, sheet));
        ASSERT_FALSE(copyHeights.empty()) << sheet;
        // Compared from the copy's side only: the office's file may hold additional rows for the
        // empty cells it wrote back, and those have no counterpart here.
        for (const auto& [row, height] : copyHeights) {
            const auto other = officeHeights.find(row);
            ASSERT_NE(other, officeHeights.end()) << sheet << " " << row;
            EXPECT_EQ(other->second, height) << sheet << " " << row;
        }
    }
}

TEST(YearPlanTimetables, TeachersBeyondTheTwentySlotsOfAGradeAreReportedLeftOut)
{
    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active(doc);
    ReportSchoolShape shape;
    shape.teachers.clear();
    // One teacher more than the 20 slots of a grade, the smallest number at which somebody has to
    // be left out.
    for (int t = 1; t <= 21; ++t)
        shape.teachers.push_back("先生" + std::to_string(t));
    BuildReportSchool(doc, shape);
    // All are put into the same grade; with the teachers spread over several blocks nobody would
    // be left out.
    for (const CellPtr& teacher : doc.GetTeacherList()->GetCells())
        static_cast<CellTeacher2&>(*teacher).GetYearTypeRef().SetName("2年");
    const YearPlanReportInput in =
        GatherYearSchedule(ReportSources(doc), ReportRequest{OutputFolder("年間計画"), ShippedTemplate("年間計画表テンプレート.xlsx"), false},
                           "", Date(2024, 5, 10));
    const ReportResult result = ExportXlsYearSchedule(in, ReportFillContext());
    // Leaving a teacher out does not fail the export: the file is written and the name is reported
    // beside it.
    EXPECT_EQ(result.status, ReportStatus::Written);
    EXPECT_EQ(result.leftOut, (std::vector<std::string>{"先生21"}));
    const WrittenBook book(result.path, {{"時間割", "A1:CZ340"}});
    EXPECT_EQ(book.At("時間割", "B2"), "2年");
    // The block begins in row 2, its teachers in row 4 with two rows each, so the twentieth stands
    // in row 4 + 19 * 2 = 42.
    EXPECT_EQ(book.At("時間割", "B42"), "先生20");
    EXPECT_EQ(book.LastRow("時間割"), 42); // "その他" went with its empty slots
}

TEST_F(YearPlanReportTest, AMissingTemplateRaisesBeforeAnythingIsRecorded)
{
    Build(1);
    in = GatherYearSchedule(ReportSources(doc), ReportRequest{OutputFolder("年間計画"), "/no/such/年間計画表テンプレート.xlsx", false},
                            "", Date(2024, 5, 10));
    int type = 0;
    // Gathering the input lies outside the capture and must succeed; the missing template is first
    // noticed when the export needs it.
    const std::string message = ExceptionOf([&] { ExportXlsYearSchedule(in, ReportFillContext()); }, &type);
    EXPECT_EQ(type, ERRTYPE_FILE_NOT_FOUND) << message;
    // The fallback "none" comes back only if the key was not written, so a failed export does not
    // become the last file.
    EXPECT_EQ(settings.ini.GetString("Setting", kLastYearScheduleFileKey, "none"), "none");
}

} // namespace
