#include "ClassTimetableWriter.h"
#include "PackageSheets.h"
#include "ReportCopy.h"
#include "ReportTestSupport.h"
#include "RoomSubjectSumSchool.h"
#include "RoomSubjectSumWriter.h"
#include "XlsxFixture.h"
#include "PackageDamage.h"
#include "PackageRows.h"
#include "WeekPlanWriter.h"
#include "WeekTimetablesWriter.h"
#include "YearPlanReports.h"
#include "XmlStream.h"
#include "YearSheetsWriter.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

// Templates as other programs write them, or as a hand edit leaves them: each report written from one
// is, part by part, the workbook the office writes from the same template when it reads everything
// itself (a document type in the workbook part leaves every package reading to it); a broken one ends
// the report with a message naming it, an earlier report left as it was.
namespace {

const std::string kMonthTemplate = "月報テンプレート.xlsx";
const std::string kYearTemplate = "年間計画表テンプレート.xlsx";
const std::string kTablesTemplate = "先生週日課表テンプレート.xlsx";
const std::string kMonthSheet = "xl/worksheets/sheet1.xml";

// Every non-ASCII character of the XML written as a decimal character reference.
std::string WithCharacterReferences(const std::string& xml)
{
    std::string out;
    for (size_t i = 0; i < xml.size();) {
        const unsigned char lead = static_cast<unsigned char>(xml[i]);
        if (lead < 0x80) {
            out += xml[i++];
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t code = lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(xml[i + static_cast<size_t>(k)]) & 0x3F);
        out += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
        i += static_cast<size_t>(length);
    }
    return out;
}

// The main namespace bound to a prefix that every element carries.
std::string WithMainPrefix(const std::string& xml)
{
    std::string out = std::regex_replace(xml, std::regex("<(/?)([A-Za-z][A-Za-z0-9]*)([\\s/>])"), "<$1x:$2$3");
    const std::string declaration = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    out.replace(out.find(declaration), 5, "xmlns:x");
    return out;
}

// Rows and cells written without their references wherever their place follows from the one before.
std::string WithoutImpliedReferences(const std::string& xml)
{
    static const std::regex reference("<(row|c) r=\"([A-Z]*)([0-9]+)\"");
    std::string out;
    long lastRow = 0;
    int lastColumn = 0;
    auto from = xml.cbegin();
    for (std::sregex_iterator it(xml.begin(), xml.end(), reference), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(from, m[0].first);
        from = m[0].second;
        const long row = std::stol(m[3].str());
        if (m[1] == "row") {
            out += row == lastRow + 1 ? "<row" : m[0].str();
            lastRow = row;
            lastColumn = 0;
            continue;
        }
        int column = 0;
        for (const char letter : m[2].str())
            column = column * 26 + (letter - 'A' + 1);
        out += column == lastColumn + 1 ? "<c" : m[0].str();
        lastColumn = column;
    }
    out.append(from, xml.cend());
    return out;
}

// Every part of a stored workbook but its document properties, which carry the time of storing.
std::map<std::string, std::string> StoredParts(const std::string& path)
{
    std::map<std::string, std::string> parts;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (name.rfind("docProps/", 0) != 0)
            parts[name] = ReadZipEntry(path, name);
    }
    zip_close(archive);
    return parts;
}

// The office's own workbook of a template: loaded and stored by the office as it is.
std::string OfficeStored(const std::string& path)
{
    const std::string stored = ScratchPath("-office.xlsx");
    std::filesystem::copy_file(path, stored);
    ExcelAccess excel;
    EXPECT_TRUE(excel.Open(stored));
    EXPECT_TRUE(excel.Save());
    excel.Close();
    return stored;
}

// A copy of the template whose workbook part begins with a document type: the office reads it as
// before, the report writers leave all of the package to the office.
std::string ForTheOfficeAlone(const std::string& path)
{
    const std::string copy = ScratchPath("-office-alone.xlsx");
    std::filesystem::copy_file(path, copy);
    std::string workbook = ReadZipEntry(copy, "xl/workbook.xml");
    const size_t root = workbook.rfind("?>", workbook.find("<workbook") == std::string::npos ? workbook.find("<x:workbook")
                                                                                               : workbook.find("<workbook"));
    workbook.insert(root == std::string::npos ? 0 : root + 2, "<!DOCTYPE workbook>");
    PutZipEntry(copy, "xl/workbook.xml", workbook);
    return copy;
}

void Edit(const std::string& path, const std::string& part, const std::function<std::string(std::string)>& change)
{
    PutZipEntry(path, part, change(ReadZipEntry(path, part)));
}

// The styles part under a name in capitals, as the package's relationships and content types name it.
void StylesInCapitals(const std::string& path)
{
    NameEntry(path, "xl/styles.xml", "xl/STYLES.XML");
    Edit(path, "xl/_rels/workbook.xml.rels", [](std::string xml) { return xml.replace(xml.find("styles.xml"), 10, "STYLES.XML"); });
    Edit(path, "[Content_Types].xml", [](std::string xml) { return xml.replace(xml.find("/xl/styles.xml"), 14, "/xl/STYLES.XML"); });
}

std::string Inserted(std::string xml, const std::string& before, const std::string& text)
{
    const size_t at = xml.find(before);
    EXPECT_NE(at, std::string::npos) << before;
    return at == std::string::npos ? xml : xml.insert(at, text);
}

std::string Replaced(std::string xml, const std::string& from, const std::string& to)
{
    const size_t at = xml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? xml : xml.replace(at, from.size(), to);
}

const std::string kWorkbookRels = "xl/_rels/workbook.xml.rels";
const std::string kRelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct Variant {
    const char* what;
    const std::string& book;
    std::function<void(const std::string& path)> write;
    // Whether the staged copy loses its rows (the monthly report) or sheets (the yearly plan) before the
    // office loads it; otherwise the office deletes them.
    bool cut = false;
    // What the message of a broken template tells beside its name (the part, what is wrong); nothing
    // when the report is written.
    std::vector<std::string> told = {};
    // Whether the office loads the template: otherwise the report ends with the message that it could
    // not be read, naming it.
    bool officeLoads = true;
    // Whether the report is also, part by part, the one the office writes from the shipped template.
    bool asShipped = false;
};

const std::vector<Variant> kVariants = {
    {"the template as shipped", kMonthTemplate, [](const std::string&) {}, true},
    {"the yearly plan's template as shipped", kYearTemplate, [](const std::string&) {}, true},
    {"sheet names and texts in character references", kMonthTemplate,
     [](const std::string& path) {
         for (const std::string& part : {std::string("xl/workbook.xml"), kMonthSheet, std::string("xl/worksheets/sheet2.xml")})
             Edit(path, part, WithCharacterReferences);
     },
     true},
    {"a name reaching the day rows, its sheet in character references", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, "xl/workbook.xml", [](std::string xml) {
             return Inserted(xml, "</definedNames>", "<definedName name=\"下端\">'&#26376;&#22577;'!$A$250</definedName>");
         });
     }},
    {"the main namespace under a prefix", kMonthTemplate,
     [](const std::string& path) {
         for (const std::string& part : {std::string("xl/workbook.xml"), kMonthSheet, std::string("xl/worksheets/sheet2.xml")})
             Edit(path, part, WithMainPrefix);
     },
     true},
    {"rows and cells without their references", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, kMonthSheet, WithoutImpliedReferences);
         Edit(path, "xl/worksheets/sheet2.xml", WithoutImpliedReferences);
     },
     true},
    // The weekly timetables lose columns too: the cells right of them move and are written with their
    // references.
    {"the weekly timetables' rows and cells without their references", kTablesTemplate,
     [](const std::string& path) {
         Edit(path, "xl/worksheets/sheet1.xml", WithoutImpliedReferences);
         Edit(path, "xl/worksheets/sheet2.xml", WithoutImpliedReferences);
     },
     true},
    {"the weekly timetables under a prefixed main namespace", kTablesTemplate,
     [](const std::string& path) {
         for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
             Edit(path, part, WithMainPrefix);
     },
     true},
    {"the template as the office stores it", kMonthTemplate,
     [](const std::string& path) {
         std::filesystem::copy_file(OfficeStored(path), path, std::filesystem::copy_options::overwrite_existing);
     },
     true},
    {"styles under a name in capitals", kMonthTemplate, StylesInCapitals, true},
    // The office looks for a part once more with the last segment of its name in lower case.
    {"the main sheet named in capitals by its relationship, stored in lower case", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, kWorkbookRels, [](std::string xml) { return Replaced(xml, "worksheets/sheet1.xml", "worksheets/Sheet1.xml"); });
     },
     true, {}, true, true},
    {"styles named in capitals by their relationship, stored in lower case", kMonthTemplate,
     [](const std::string& path) { Edit(path, kWorkbookRels, [](std::string xml) { return Replaced(xml, "styles.xml", "STYLES.XML"); }); },
     true, {}, true, true},
    {"the main sheet stored twice under names differing in case alone, of the same bytes", kMonthTemplate,
     [](const std::string& path) { PutZipEntry(path, "xl/worksheets/Sheet1.xml", ReadZipEntry(path, kMonthSheet)); }, true, {}, true,
     true},
    // The office reads no part that no relationship names, and no calculation chain: the package readers
    // leave the rows to it, as a calculation chain could point into them.
    {"an empty calculation chain and empty application properties that nothing names", kMonthTemplate,
     [](const std::string& path) {
         PutZipEntry(path, "xl/calcChain.xml", "");
         PutZipEntry(path, "docProps/app.xml", "");
         Edit(path, "_rels/.rels", [](std::string xml) {
             const size_t app = xml.find("docProps/app.xml");
             const size_t begin = xml.rfind("<Relationship ", app);
             return xml.erase(begin, xml.find("/>", app) + 2 - begin);
         });
     },
     false, {}, true, true},
    {"an empty calculation chain the workbook names", kMonthTemplate,
     [](const std::string& path) {
         PutZipEntry(path, "xl/calcChain.xml", "");
         Edit(path, kWorkbookRels, [](std::string xml) {
             return Inserted(xml, "</Relationships>",
                             "<Relationship Type=\"" + kRelTypes + "/calcChain\" Target=\"calcChain.xml\" Id=\"rId9\"/>");
         });
     },
     false, {}, true, true},
    // Left to the office, which reads it as written.
    {"a sheet part whose document type names an external subset no reference needs", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, kMonthSheet, [](std::string xml) { return Inserted(xml, "<worksheet", "<!DOCTYPE worksheet SYSTEM \"worksheet.dtd\">"); });
     }},
    {"a row past the sheet's last", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, kMonthSheet, [](std::string xml) {
             return Inserted(xml, "</sheetData>",
                             "<row r=\"1048577\"><c r=\"A1048577\" t=\"inlineStr\"><is><t>外</t></is></c></row>");
         });
     }},
    {"a formula naming an unused timetable sheet in character references", kYearTemplate,
     [](const std::string& path) {
         Edit(path, "xl/worksheets/sheet6.xml", [](std::string xml) {
             return Inserted(xml, "</sheetData>", "<row r=\"70\"><c r=\"A70\"><f>&#26178;&#38291;&#21106;3!B1</f></c></row>");
         });
     }},
    {"a sheet part missing one row's end", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, kMonthSheet, [](std::string xml) { return xml.erase(xml.find("</row>", xml.size() / 2), 6); });
     },
     false, {kMonthSheet}},
    // Found while the unused timetable sheets are left out of the staged copy.
    {"a sheet part of the yearly plan missing one row's end", kYearTemplate,
     [](const std::string& path) {
         Edit(path, "xl/worksheets/sheet6.xml", [](std::string xml) { return xml.erase(xml.find("</row>"), 6); });
     },
     false, {"xl/worksheets/sheet6.xml"}},
    {"texts in a shared string table that is missing", kMonthTemplate,
     [](const std::string& path) {
         const std::string stored = OfficeStored(path);
         std::filesystem::copy_file(stored, path, std::filesystem::copy_options::overwrite_existing);
         RemoveZipEntry(path, "xl/sharedStrings.xml");
     },
     false, {"xl/sharedStrings.xml"}},
    // The office reads the bytes an entry states and no more: the styles cut short.
    {"styles whose zip entry states fewer bytes than they inflate to", kMonthTemplate,
     [](const std::string& path) {
         StateEntrySize(path, "xl/styles.xml", static_cast<std::uint32_t>(ReadZipEntry(path, "xl/styles.xml").size() / 2));
     },
     false, {"xl/styles.xml: 展開した大きさが記録された大きさ("}},
    {"the yearly plan's main sheet stating fewer bytes than it inflates to", kYearTemplate,
     [](const std::string& path) {
         StateEntrySize(path, "xl/worksheets/sheet1.xml",
                        static_cast<std::uint32_t>(ReadZipEntry(path, "xl/worksheets/sheet1.xml").size() - 1000));
     },
     false, {"xl/worksheets/sheet1.xml: 展開した大きさが記録された大きさ("}},
    // The office stops reading the sheet at the first reference.
    {"a sheet part whose document type declares an entity it uses", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, kMonthSheet, [](std::string xml) {
             xml = Inserted(xml, "<worksheet", "<!DOCTYPE worksheet [<!ENTITY 月 \"月\">]>");
             const size_t text = xml.find("<t>", xml.find("<sheetData")) + 3;
             return xml.insert(text, "&月;");
         });
     },
     false, {"xl/worksheets/sheet1.xmlの1行目", "文書型宣言(DOCTYPE)で実体が宣言されています。"}},
    {"a part inflating past any template's size (a zip bomb)", kYearTemplate,
     [](const std::string& path) { PutZeroFilledEntry(path, "xl/media/image9.png", std::uint64_t{1200} << 20); }, false,
     {"xl/media/image9.png: 展開すると全部で 1204 MB になり、ひな形の上限(32 MB)を超えます。"}},
    // Eight times what the shipped templates need: the office would take seconds and a gigabyte.
    {"a value inflating just past what any template needs", kYearTemplate,
     [](const std::string& path) {
         const std::string xml = ReadZipEntry(path, "xl/worksheets/sheet6.xml");
         const size_t end = xml.find("</sheetData>");
         PutFilledEntry(path, "xl/worksheets/sheet6.xml",
                        xml.substr(0, end) + "<row r=\"900\"><c r=\"A900\" t=\"inlineStr\"><is><t>", 'a', std::uint64_t{29} << 20,
                        "</t></is></c></row>" + xml.substr(end));
     },
     false, {"xl/worksheets/sheet6.xml: 展開すると全部で 33 MB になり、ひな形の上限(32 MB)を超えます。"}},
    {"a template cut short", kMonthTemplate,
     [](const std::string& path) {
         const std::string bytes = FileBytes(path);
         std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() * 3 / 4);
     },
     false, {"ひな形ファイルが壊れています。\r\nzip の書庫として読めません"}},
    // Damage found before the office reads a part: a wrong report without a word otherwise.
    {"the main sheet's part stored twice, the office reading the last", kMonthTemplate,
     [](const std::string& path) {
         PutZipEntry(path, "xl/worksheets/sheet1.xmx", "<worksheet xmlns=\"" + std::string(xml_stream::kMainNs) + "\"><sheetData/></worksheet>");
         NameEntry(path, "xl/worksheets/sheet1.xmx", kMonthSheet);
     },
     false, {kMonthSheet + ": 同じ名前の部品が二つあります"}},
    {"a sheet part referring to an entity its document type leaves to an external subset", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, kMonthSheet, [](std::string xml) {
             xml = Inserted(xml, "<worksheet", "<!DOCTYPE worksheet SYSTEM \"worksheet.dtd\">");
             return xml.insert(xml.find("<t>", xml.find("<sheetData")) + 3, "&月;");
         });
     },
     false, {kMonthSheet, "文書型宣言(DOCTYPE)の外部で定義される実体が参照されています。"}},
    {"styles that are not well-formed", kMonthTemplate,
     [](const std::string& path) { Edit(path, "xl/styles.xml", [](std::string xml) { return xml.erase(xml.find("</fonts>"), 8); }); },
     false, {"xl/styles.xml", "開始タグと終了タグが対応していません。"}},
    {"styles under a name in capitals declaring an entity", kMonthTemplate,
     [](const std::string& path) {
         Edit(path, "xl/styles.xml", [](std::string xml) { return Inserted(xml, "<styleSheet", "<!DOCTYPE styleSheet [<!ENTITY e \"\">]>"); });
         StylesInCapitals(path);
     },
     false, {"xl/STYLES.XML", "文書型宣言(DOCTYPE)で実体が宣言されています。"}},
    {"the main sheet's part missing", kMonthTemplate, [](const std::string& path) { RemoveZipEntry(path, kMonthSheet); }, false,
     {"シート「月報」(xl/worksheets/sheet1.xml): 部品がありません。"}},
    // The office would load the sheet empty: it looks again with the name in lower case, not in capitals.
    {"the main sheet stored in capitals, named in lower case by its relationship", kMonthTemplate,
     [](const std::string& path) { NameEntry(path, kMonthSheet, "xl/worksheets/Sheet1.xml"); }, false,
     {"シート「月報」(xl/worksheets/sheet1.xml): 部品がありません。"}},
    // The office would lose every format.
    {"styles the workbook names missing", kMonthTemplate, [](const std::string& path) { RemoveZipEntry(path, "xl/styles.xml"); },
     false, {"xl/styles.xml: ブックが書式に使う部品(スタイル)がありません。"}},
    {"the workbook's relationships missing", kMonthTemplate,
     [](const std::string& path) { RemoveZipEntry(path, "xl/_rels/workbook.xml.rels"); }, false, {"xl/_rels/workbook.xml.rels: "}},
    // The office would take a minute and gigabytes over the one value.
    {"a value inflating past the template's size many times over", kMonthTemplate,
     [](const std::string& path) {
         const std::string xml = ReadZipEntry(path, "xl/worksheets/sheet3.xml");
         const size_t end = xml.find("</sheetData>");
         PutFilledEntry(path, "xl/worksheets/sheet3.xml",
                        xml.substr(0, end) + "<row r=\"900\"><c r=\"A900\" t=\"inlineStr\"><is><t>", 'a', std::uint64_t{128} << 20,
                        "</t></is></c></row>" + xml.substr(end));
     },
     false,
     {"xl/worksheets/sheet3.xml: 展開すると全部で 130 MB になり、ひな形の上限(32 MB)を超えます。"}},
    {"an empty template", kMonthTemplate, [](const std::string& path) { std::ofstream(path, std::ios::trunc); }, false,
     {"ひな形ファイルが壊れています。\r\nファイルが空です(0 バイト)。"}},
    {"a template that is no zip package", kMonthTemplate,
     [](const std::string& path) { std::ofstream(path, std::ios::trunc) << "月,日\n4,1\n"; }, false,
     {"ひな形ファイルが壊れています。\r\nxlsx 形式のファイル(zip の書庫)ではありません。"}},
    // Nothing the package readers follow is amiss: the office does not load it.
    {"a package without its content types", kMonthTemplate,
     [](const std::string& path) { RemoveZipEntry(path, "[Content_Types].xml"); }, false, {}, false},
};

class TemplateVariantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As many grades as the yearly plan's summary has columns: the fill deletes none, so nothing
        // but its own writes measures that sheet's rows.
        ReportSchoolShape shape;
        shape.grades = {"1年", "2年", "3年", "4年", "5年", "6年", "7年"};
        BuildReportSchool(doc, shape);
        ASSERT_TRUE(PutAprilLessons(doc));
        SetDayText(doc, Date(2024, 4, 8), YearSchedule::FLD_SCHOOL_EVENT, "始業式");
    }

    // The report the template is for, written into folder; its path.
    std::string Report(const std::string& book, const std::string& templatePath, const std::string& folder)
    {
        const ReportRequest request{folder, templatePath, true};
        ReportResult result;
        if (book == kYearTemplate)
            result = ExportXlsYearSchedule(GatherYearSchedule(ReportSources(doc), request, "", Date(2024, 5, 10)), ReportFillContext());
        else if (book == kTablesTemplate)
            result = ExportXlsTeacherWeekSchedule(
                GatherWeekTimetables(ReportSources(doc), request, Date(2024, 4, 10), ExportOptions()), ReportFillContext());
        else
            result = ExportXlsMonthReport(GatherMonthReport(ReportSources(doc), request, 4), ReportFillContext());
        EXPECT_EQ(result.status, ReportStatus::Written);
        return result.path;
    }

    // Whether a staged copy of the template loses what the fill would delete before the office loads it.
    bool Cut(const std::string& book, const std::string& templatePath)
    {
        const std::string copy = ScratchPath("-staged.xlsx");
        std::filesystem::copy_file(templatePath, copy);
        if (book == kYearTemplate)
            return RemoveSheetsFromPackage(copy, {"時間割3", "時間割2"});
        if (book == kTablesTemplate) {
            // The last of the block's columns and rows of each sheet.
            std::vector<SheetCuts> cuts;
            for (const char* sheet : {"先生週日課表", "クラス週日課表"})
                cuts.push_back({sheet, ParseCellRange("A1:BZ250"),
                                [](const TextGrid&) { return SheetCut{{{249, 1}}, {{77, 1}}}; }});
            const std::vector<bool> left = LeaveCutsOutOfPackage(copy, cuts);
            return left == std::vector<bool>{true, true};
        }
        const ReportRequest request{OutputFolder("staged"), copy, true};
        return !LeaveDayRowsOutOfCopy(copy, GatherMonthReport(ReportSources(doc), request, 4).sheets).runs.empty();
    }

    // Where the report of the template will be written.
    std::string Target(const std::string& book, const std::string& templatePath, const std::string& folder)
    {
        const ReportRequest request{folder, templatePath, true};
        return book == kYearTemplate ? GatherYearSchedule(ReportSources(doc), request, "", Date(2024, 5, 10)).file.Path()
                                     : GatherMonthReport(ReportSources(doc), request, 4).file.Path();
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(TemplateVariantsTest, EachReportIsTheOfficesOwnOrTheTemplateIsNamedBroken)
{
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.what);
        const std::string path = ScratchPath("-variant.xlsx");
        std::filesystem::copy_file(ShippedTemplate(variant.book), path);
        variant.write(path);
        if (!variant.told.empty() || !variant.officeLoads) {
            const std::string folder = OutputFolder("broken");
            const std::string target = Target(variant.book, path, folder);
            std::filesystem::create_directories(folder);
            std::ofstream(target, std::ios::binary) << "earlier report";
            int type = 0;
            const std::string message = ExceptionOf([&] { Report(variant.book, path, folder); }, &type);
            EXPECT_EQ(type, ERRTYPE_MESSAGE);
            const std::string opening = variant.officeLoads ? "]ひな形ファイルが壊れています。" : "]ひな形ファイルを読み込めませんでした。";
            EXPECT_NE(message.find("[" + path + opening), std::string::npos) << message;
            for (const std::string& text : variant.told)
                EXPECT_NE(message.find(text), std::string::npos) << message;
            EXPECT_EQ(FileBytes(target), "earlier report");
            EXPECT_FALSE(std::filesystem::exists(StagedReportPath(target)));
            continue;
        }
        EXPECT_EQ(Cut(variant.book, path), variant.cut);
        const std::string written = Report(variant.book, path, OutputFolder("variant"));
        const std::string byOffice = Report(variant.book, ForTheOfficeAlone(path), OutputFolder("office"));
        const std::map<std::string, std::string> parts = StoredParts(written);
        const std::map<std::string, std::string> officeParts = StoredParts(byOffice);
        std::vector<std::string> names;
        std::vector<std::string> officeNames;
        for (const auto& [part, xml] : parts)
            names.push_back(part);
        for (const auto& [part, xml] : officeParts)
            officeNames.push_back(part);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names, officeNames);
        for (const auto& [part, xml] : officeParts) {
            if (parts.count(part) != 0) {
                EXPECT_TRUE(parts.at(part) == xml) << part;
            }
        }
        if (!variant.asShipped)
            continue;
        const std::string shipped = ScratchPath("-shipped.xlsx");
        std::filesystem::copy_file(ShippedTemplate(variant.book), shipped);
        EXPECT_TRUE(StoredParts(Report(variant.book, shipped, OutputFolder("shipped"))) == parts);
    }
}

// A template the office would load otherwise is refused before anything is copied beside the report.
TEST_F(TemplateVariantsTest, ATemplateMissingASheetOrItsStylesIsRefusedBeforeItIsCopied)
{
    const std::pair<std::string, std::string> missing[] = {
        {kMonthSheet, "シート「月報」(" + kMonthSheet + "): 部品がありません。"},
        {"xl/styles.xml", "xl/styles.xml: ブックが書式に使う部品(スタイル)がありません。"},
    };
    for (const auto& [part, told] : missing) {
        SCOPED_TRACE(part);
        const std::string path = ScratchPath("-missing.xlsx");
        std::filesystem::copy_file(ShippedTemplate(kMonthTemplate), path);
        RemoveZipEntry(path, part);
        const std::string folder = OutputFolder("missing");
        std::filesystem::create_directories(folder);
        bool copied = false;
        int type = 0;
        const std::string message = ExceptionOf(
            [&] {
                WriteStagedReport(
                    path, folder + "/月報.xlsx", ReportFillContext(),
                    [](ExcelAccess&, ReportResult&) { return std::optional<bool>(true); }, [&copied] { copied = true; });
            },
            &type);
        EXPECT_FALSE(copied);
        EXPECT_EQ(type, ERRTYPE_MESSAGE);
        EXPECT_NE(message.find("[" + path + "]ひな形ファイルが壊れています。\r\n"), std::string::npos) << message;
        EXPECT_NE(message.find(told), std::string::npos) << message;
        EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}

// The reports whose blocks the office reads: it would load a broken sheet part only up to the fault.
struct OfficeFilledReport {
    const char* what;
    const char* book;
    std::function<void(CTavorinDoc& doc, const std::string& templatePath, const std::string& folder)> write;
};

const std::vector<OfficeFilledReport> kOfficeFilled = {
    {"the weekly plans", "週案テンプレート.xlsx",
     [](CTavorinDoc& doc, const std::string& templatePath, const std::string& folder) {
         ExportXlsWeekPlan(GatherWeekPlans(ReportSources(doc), ReportRequest{folder, templatePath, false}, Date(2024, 4, 8),
                                           ExportOptions()),
                           ReportFillContext());
     }},
    {"the class timetables", "クラス時間割テンプレート.xlsx",
     [](CTavorinDoc& doc, const std::string& templatePath, const std::string& folder) {
         ExportXlsClassSchedule(
             GatherClassTimetables(ReportSources(doc), ReportRequest{folder, templatePath, false}, Date(2024, 4, 8)),
             ReportFillContext());
     }},
    {"the class-by-subject summary", "クラス教科集計表テンプレート.xlsx",
     [](CTavorinDoc& doc, const std::string& templatePath, const std::string& folder) {
         ExportXlsRoomSubjectSum(GatherRoomSubjectSum(doc, WholeSumView(doc, 0), folder + "/集計.xlsx", templatePath),
                                 ReportFillContext());
     }},
};

// Every file below folder.
std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(entry.path().string());
    return files;
}

// How a template is damaged, and the opening and part of the message that ends its report.
struct Damage {
    const char* what;
    std::function<void(const std::string& path)> damage;
    std::string opening;
    std::string part;
};

const std::vector<Damage> kDamages = {
    {"a sheet part missing one row's end",
     [](const std::string& path) {
         Edit(path, "xl/worksheets/sheet1.xml", [](std::string xml) { return xml.erase(xml.find("</row>", xml.size() / 2), 6); });
     },
     "]ひな形ファイルが壊れています。", "xl/worksheets/sheet1.xml"},
    {"styles whose zip entry states fewer bytes than they inflate to",
     [](const std::string& path) {
         StateEntrySize(path, "xl/styles.xml", static_cast<std::uint32_t>(ReadZipEntry(path, "xl/styles.xml").size() / 2));
     },
     "]ひな形ファイルが壊れています。", "xl/styles.xml"},
    {"a sheet part whose document type declares an entity",
     [](const std::string& path) {
         Edit(path, "xl/worksheets/sheet1.xml",
              [](std::string xml) { return Inserted(xml, "<worksheet", "<!DOCTYPE worksheet [<!ENTITY e \"x\">]>"); });
     },
     "]ひな形ファイルが壊れています。", "xl/worksheets/sheet1.xml"},
    {"a sheet part missing", [](const std::string& path) { RemoveZipEntry(path, "xl/worksheets/sheet1.xml"); },
     "]ひな形ファイルが壊れています。", "(xl/worksheets/sheet1.xml): 部品がありません。"},
    {"styles stored twice",
     [](const std::string& path) {
         PutZipEntry(path, "xl/styles.xmx", ReadZipEntry(path, "xl/styles.xml"));
         NameEntry(path, "xl/styles.xmx", "xl/styles.xml");
     },
     "]ひな形ファイルが壊れています。", "xl/styles.xml: 同じ名前の部品が二つあります"},
    {"an empty template", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }, "]ひな形ファイルが壊れています。",
     "ファイルが空です(0 バイト)。"},
    {"styles the workbook names missing", [](const std::string& path) { RemoveZipEntry(path, "xl/styles.xml"); },
     "]ひな形ファイルが壊れています。", "xl/styles.xml: ブックが書式に使う部品(スタイル)がありません。"},
    {"a package without its content types, which the office does not load",
     [](const std::string& path) { RemoveZipEntry(path, "[Content_Types].xml"); }, "]ひな形ファイルを読み込めませんでした。", ""},
};

TEST_F(TemplateVariantsTest, TheReportsTheOfficeFillsAloneNameTheirBrokenTemplateAndWriteNothing)
{
    for (const OfficeFilledReport& report : kOfficeFilled) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(report.what) + ", " + damage.what);
            const std::string path = ScratchPath("-broken.xlsx");
            std::filesystem::copy_file(ShippedTemplate(report.book), path);
            damage.damage(path);
            const std::string folder = OutputFolder("office-filled");
            std::filesystem::create_directories(folder);
            const std::string earlier = folder + "/集計.xlsx";
            std::ofstream(earlier, std::ios::binary) << "earlier report";
            const std::set<std::string> before = FilesBelow(folder);
            int type = 0;
            const std::string message = ExceptionOf([&] { report.write(doc, path, folder); }, &type);
            EXPECT_EQ(type, ERRTYPE_MESSAGE);
            EXPECT_NE(message.find("[" + path + damage.opening), std::string::npos) << message;
            EXPECT_NE(message.find(damage.part), std::string::npos) << message;
            EXPECT_EQ(FilesBelow(folder), before);
            EXPECT_TRUE(FileBytes(earlier) == "earlier report");
        }
    }
}

} // namespace
