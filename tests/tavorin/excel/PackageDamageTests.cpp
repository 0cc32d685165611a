/*
 * Runs ThrowIfPackageDamaged against a table of small workbook packages, one kind of damage to a
 * case, and checks both sides of the line: what is refused and what passes. Book() writes a sound
 * package to disk, and the case's function then changes that file in place through helpers that
 * read an entry, alter its text and put it back. A refusal arrives as a BrokenPackage exception,
 * whose message has to open with the part at fault and contain the expected problem. A fresh
 * package is written for each case, so no damage carries over to the next.
 */
#include "OfficeTestEnvironment.h"
#include "PackageDamage.h"
#include "PackageParts.h"
#include "PackageXml.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace package_damage_tests {

using package_parts::kMain;

// The part that WorkbookParts relates to its first sheet: "worksheets/sheet1.xml", taken from the
// xl folder of the workbook.
const std::string kSheet = "xl/worksheets/sheet1.xml";
// Reached through the relationship Book() adds, whose target "styles.xml" is resolved from the xl
// folder.
const std::string kStyles = "xl/styles.xml";

// Has to match the entry name in WorkbookParts letter for letter: Book() compares with ==, and on
// a mismatch would quietly add no styles relationship.
const std::string kWorkbookRels = "xl/_rels/workbook.xml.rels";

// One sheet of texts and a styles part that no package reader reads, of about 100 kB each.
std::string Book()
{
    // No defined names and no shared strings, so rId1 for the sheet is the one relationship the
    // workbook starts with, and the cells carry their text inline.
    package_parts::Entries entries = package_parts::WorkbookParts({"表"}, "", false);
    // WorkbookParts relates the workbook to its sheets but to no styles, so that relationship is
    // spliced in before the closing tag. The binding is a reference, which makes the insertion
    // change the entry itself. "rIdStyles" cannot clash with the numbered ids.
    for (auto& [name, xml] : entries)
        if (name == kWorkbookRels)
            xml.insert(xml.rfind("</Relationships>"),
                       "<Relationship Id=\"rIdStyles\" Type=\"" + package_parts::kRel + "/styles\" Target=\"styles.xml\"/>");
    std::string rows;
    // Row numbers in a sheet start at 1, so the row and its cell reference are both built from r:
    // r = 7 gives row 7 with cell A7.
    for (int r = 1; r <= 1000; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                "\" t=\"inlineStr\"><is><t>行の文字</t></is></c></row>";
    entries.push_back({kSheet, "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>"});
    std::string fonts;
    // Sizes run from 6 to 45 and start over: f = 39 gives 45, f = 40 gives 6 again.
    for (int f = 0; f < 1000; ++f)
        fonts += "<font><sz val=\"" + std::to_string(f % 40 + 6) + "\"/><name val=\"ＭＳ Ｐゴシック\"/></font>";
    // This part opens with an XML declaration and the sheet does not, so PutDocumentType meets
    // both forms.
    entries.push_back({kStyles, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<styleSheet xmlns=\"" + kMain + "\"><fonts>" +
                                    fonts + "</fonts></styleSheet>"});
    const std::string path = ScratchPath(".xlsx");
    WriteZip(path, entries);
    return path;
}

// A part's XML with a document type put before its root.
void PutDocumentType(const std::string& path, const std::string& part, const std::string& documentType)
{
    std::string xml = ReadZipEntry(path, part);
    // XML allows a document type only after the declaration and before the root. With a
    // declaration, the text goes in behind its two closing characters; without one, as in the
    // sheet part, it goes in at position 0.
    const size_t declaration = xml.find("?>");
    xml.insert(declaration == std::string::npos ? 0 : declaration + 2, documentType);
    PutZipEntry(path, part, xml);
}

// Replaces the first occurrence of from; an empty to deletes it. The assertion keeps a case from
// passing on an undamaged package when the fixture's wording changes. It ends this function alone:
// the calling case goes on, with the failure recorded.
void Edit(const std::string& path, const std::string& part, const std::string& from, const std::string& to)
{
    std::string xml = ReadZipEntry(path, part);
    const size_t at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    PutZipEntry(path, part, xml.replace(at, from.size(), to));
}

// What the entries of the package inflate to together.
std::uint64_t Inflated(const std::string& path)
{
    int error = 0;
    // When the archive cannot be opened the pointer is null, the loop below does not start, and
    // the sum returned is 0.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; archive != nullptr && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Asks for the size the archive records for the entry, so nothing is inflated to get the
        // sum. An entry whose size cannot be had adds nothing.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0)
            total += stat.size;
    }
    // Closes the archive without writing anything back, which suits one opened for reading.
    if (archive != nullptr)
        zip_discard(archive);
    return total;
}

// Filler beside the parts, so that they inflate to total, in a file large enough for that: beside a
// picture that deflate does not shrink.
void FillTo(const std::string& path, std::uint64_t total)
{
    std::string picture(128 * 1024, '\0');
    // A fixed start gives the same bytes in each run, so the size of the file, and with it the
    // outcome of the cases at the bound, does not vary.
    std::uint32_t state = 20261217;
    for (char& byte : picture) {
        // The multiplication overflows on purpose: unsigned 32-bit arithmetic wraps, which is the
        // modulus of this generator.
        state = state * 1664525u + 1013904223u;
        // The top eight bits are taken because the low bits of such a generator repeat after short
        // periods, and deflate would find those repeats.
        byte = static_cast<char>(state >> 24);
    }
    // Zeros alone deflate to almost nothing, and the package could then be refused for its ratio
    // to the file instead of its size. With 128 kB that stay 128 kB, a package inflating to 32 MB
    // is at most about 256 times its file.
    PutZipEntry(path, "xl/media/image2.png", picture);
    // The filler is empty while Inflated measures, so the difference on the next line is exactly
    // what it has to hold. If the other entries came to 300,000 bytes and total were 1,000,000, it
    // would get 700,000. The subtraction is unsigned: a total below what is already there would
    // wrap to a huge size.
    PutZeroFilledEntry(path, "xl/media/image1.bin", 0);
    PutZeroFilledEntry(path, "xl/media/image1.bin", total - Inflated(path));
}

} // namespace package_damage_tests

using namespace package_damage_tests;

// What the office would read otherwise than it is written, or only at a cost no template has, is refused
// naming the part and what is wrong; what it reads as written is not.
TEST(PackageDamage, ATemplateTheOfficeWouldReadOtherwiseIsRefused)
{
    // damage gets the path of a fresh package and changes the file there. An empty part is not the
    // same as "-": it expects a refusal that concerns the file as a whole, with no part to name.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> damage;
        std::string part;    // named in the refusal; "-" when nothing is refused
        std::string problem; // told in it
    };
    // Measured from the package rather than written as a number, so half of it understates the
    // size whatever Book() puts in the styles. Size fields in a zip header have 32 bits, hence the
    // cast.
    const auto stylesSize = [](const std::string& path) {
        return static_cast<std::uint32_t>(ReadZipEntry(path, kStyles).size());
    };
    // Many refused cases stand beside an accepted one that differs in a single respect, such as a
    // document type with and without an entity, or a package at the bound and one byte past it.
    // Loosening or tightening a check should therefore upset one of the pair. The sizes told are
    // rounded up: one byte past 32 MB is reported as 33 MB.
    const Case cases[] = {
        {"a package read as written", [](const std::string&) {}, "-", ""},
        {"an entry stating fewer bytes than it inflates to",
         [&](const std::string& path) { StateEntrySize(path, kStyles, stylesSize(path) / 2); }, kStyles,
         "展開した大きさが記録された大きさ("},
        {"an entry stating more bytes than it inflates to",
         [&](const std::string& path) { StateEntrySize(path, kSheet, static_cast<std::uint32_t>(ReadZipEntry(path, kSheet).size() + 1)); },
         kSheet, "展開した大きさが記録された大きさ("},
        {"an entry failing its checksum", [](const std::string& path) { StateEntryChecksum(path, kStyles, 12345); }, kStyles,
         "検査値(CRC)と合いません。"},
        {"a part no reader reads declaring an entity",
         [](const std::string& path) { PutDocumentType(path, kStyles, "<!DOCTYPE styleSheet [<!ENTITY f \"ＭＳ\">]>"); },
         kStyles, "文書型宣言(DOCTYPE)で実体が宣言されています。"},
        {"the package's relationships declaring a parameter entity",
         [](const std::string& path) { PutDocumentType(path, "_rels/.rels", "<!DOCTYPE Relationships [<!ENTITY % p \"\">]>"); },
         "_rels/.rels", "文書型宣言(DOCTYPE)で実体が宣言されています。"},
        // The office reads such a part as it is written.
        {"a document type declaring no entity",
         [](const std::string& path) { PutDocumentType(path, kStyles, "<!DOCTYPE styleSheet>"); }, "-", ""},
        {"a part in capitals declaring an entity",
         [](const std::string& path) {
             // Done while the entry still has the name kStyles, under which it is read and put
             // back.
             PutDocumentType(path, kStyles, "<!DOCTYPE styleSheet [<!ENTITY f \"ＭＳ\">]>");
             NameEntry(path, kStyles, "xl/STYLES.XML");
             // The relationship follows the new name, so the part is still found as written and
             // the refusal concerns its entity, not a part that is missing.
             Edit(path, kWorkbookRels, "styles.xml", "STYLES.XML");
         },
         "xl/STYLES.XML", "文書型宣言(DOCTYPE)で実体が宣言されています。"},
        // The office reads no external subset and stops at the first entity only one could declare.
        {"a sheet referring to an entity its document type leaves to an external subset",
         [](const std::string& path) {
             // Names an external subset but declares nothing itself. The accepted case further
             // down has the same document type without a reference.
             PutDocumentType(path, kSheet, "<!DOCTYPE worksheet SYSTEM \"sheet.dtd\">");
             // Read again after the document type was put in, so that writing the sheet back keeps
             // it.
             std::string xml = ReadZipEntry(path, kSheet);
             // nbsp is not among the five entities XML predefines, so only a declaration could
             // give it a meaning. It goes into the text of the last row.
             PutZipEntry(path, kSheet, xml.insert(xml.rfind("</t>"), "&nbsp;"));
         },
         kSheet, "文書型宣言(DOCTYPE)の外部で定義される実体が参照されています。"},
        {"an external subset no reference needs",
         [](const std::string& path) { PutDocumentType(path, kSheet, "<!DOCTYPE worksheet SYSTEM \"sheet.dtd\">"); }, "-", ""},
        // The office would lose every style.
        {"styles that are not well-formed",
         [](const std::string& path) {
             std::string xml = ReadZipEntry(path, kStyles);
             // Takes out the 8 characters of "</fonts>", so "</styleSheet>" arrives while fonts is
             // still open: a mismatch of tags, not an early end.
             PutZipEntry(path, kStyles, xml.erase(xml.find("</fonts>"), 8));
         },
         kStyles, "開始タグと終了タグが対応していません。"},
        {"the package's content types not well-formed",
         [](const std::string& path) {
             const std::string xml = ReadZipEntry(path, "[Content_Types].xml");
             // Cuts the text just before the root's end tag. What is left has no mismatched tag
             // but stops with Types open, which is told as a different problem from the styles
             // above.
             PutZipEntry(path, "[Content_Types].xml", xml.substr(0, xml.rfind("</Types>")));
         },
         "[Content_Types].xml", "途中で終わっています。"},
        // The office reads VML drawings leniently.
        {"a VML drawing that is not well-formed",
         [](const std::string& path) { PutZipEntry(path, "xl/drawings/vmlDrawing1.vml", "<xml><br></xml>"); }, "-", ""},
        // The office reads the last entry of a name, the package readers the first.
        {"one part name twice",
         [](const std::string& path) {
             // Put in under a neighbouring name first, because writing to kStyles would meet the
             // entry already there; the renaming then makes the two names equal. The content is
             // well-formed, so the repeated name is all that is wrong.
             PutZipEntry(path, "xl/styles.xmx", "<styleSheet xmlns=\"" + kMain + "\"/>");
             NameEntry(path, "xl/styles.xmx", kStyles);
         },
         kStyles, "同じ名前の部品が二つあります"},
        // Whichever the office reads, the same bytes: another program reading names in any case may read the other.
        {"part names differing in case alone, of the same bytes",
         [](const std::string& path) { PutZipEntry(path, "xl/Styles.xml", ReadZipEntry(path, kStyles)); }, "-", ""},
        {"part names differing in case alone, of other bytes",
         [](const std::string& path) { PutZipEntry(path, "xl/Styles.xml", "<styleSheet xmlns=\"" + kMain + "\"/>"); },
         "xl/Styles.xml", "大文字と小文字だけが違う名前の部品(xl/styles.xml)と中身が違います。"},
        // The office reads what the relationships reach, by the name they give or with its last segment in lower case.
        {"an empty calculation chain nothing names", [](const std::string& path) { PutZipEntry(path, "xl/calcChain.xml", ""); }, "-", ""},
        {"application properties nothing names, empty",
         [](const std::string& path) { PutZipEntry(path, "docProps/app.xml", ""); }, "-", ""},
        {"a part nothing names, not well-formed", [](const std::string& path) { PutZipEntry(path, "xl/extra.xml", "<a><b></a>"); },
         "-", ""},
        {"application properties the package names, empty",
         [](const std::string& path) {
             PutZipEntry(path, "docProps/app.xml", "");
             // An empty docProps/app.xml passes in the case before last; this relationship is what
             // makes it count. The closing tag is replaced by the relationship and the tag again,
             // and rId9 is free, since the package has just rId1.
             Edit(path, "_rels/.rels", "</Relationships>",
                  "<Relationship Id=\"rId9\" Type=\"" + package_parts::kRel + "/extended-properties\" Target=\"docProps/app.xml\"/></Relationships>");
         },
         "docProps/app.xml", "XML の中身がありません。"},
        // The office calculates anew.
        {"an empty calculation chain the workbook names",
         [](const std::string& path) {
             PutZipEntry(path, "xl/calcChain.xml", "");
             // Built like the application properties above, an empty part with a relationship to
             // it, yet accepted: the kind of part decides, not merely that something names it.
             Edit(path, kWorkbookRels, "</Relationships>",
                  "<Relationship Id=\"rId9\" Type=\"" + package_parts::kRel + "/calcChain\" Target=\"calcChain.xml\"/></Relationships>");
         },
         "-", ""},
        {"styles named in capitals, stored in lower case",
         [](const std::string& path) { Edit(path, kWorkbookRels, "styles.xml", "STYLES.XML"); }, "-", ""},
        {"styles named in capitals, stored in lower case, not well-formed",
         [](const std::string& path) {
             Edit(path, kWorkbookRels, "styles.xml", "STYLES.XML");
             // Deletes the end tag. The refusal is expected to name the part as it is stored, in
             // lower case, although the relationship now spells it in capitals.
             Edit(path, kStyles, "</fonts>", "");
         },
         kStyles, "開始タグと終了タグが対応していません。"},
        {"a sheet named in capitals, stored in lower case",
         [](const std::string& path) { Edit(path, kWorkbookRels, "worksheets/sheet1.xml", "worksheets/Sheet1.xml"); }, "-", ""},
        // The office would load the sheet empty.
        {"a sheet named in lower case, stored in capitals", [](const std::string& path) { NameEntry(path, kSheet, "xl/worksheets/Sheet1.xml"); },
         "シート「表」(" + kSheet + ")", "部品がありません。"},
        {"a sheet part missing", [](const std::string& path) { RemoveZipEntry(path, kSheet); }, "シート「表」(" + kSheet + ")",
         "部品がありません。"},
        {"a sheet's relationship missing",
         [](const std::string& path) { Edit(path, kWorkbookRels, "Id=\"rId1\"", "Id=\"rId8\""); }, "シート「表」(" + kWorkbookRels + ")",
         "シートへの関係(rId1)がありません。"},
        {"the workbook's relationships missing", [](const std::string& path) { RemoveZipEntry(path, kWorkbookRels); }, kWorkbookRels,
         "ブックからシートへの関係を記した部品がありません。"},
        // The office would lose every format.
        {"styles the workbook names missing", [](const std::string& path) { RemoveZipEntry(path, kStyles); }, kStyles,
         "ブックが書式に使う部品(スタイル)がありません。"},
        {"parts inflating to the bound together", [](const std::string& path) { FillTo(path, package_damage::kPackageLimit); }, "-",
         ""},
        {"parts inflating one byte past the bound together",
         [](const std::string& path) { FillTo(path, package_damage::kPackageLimit + 1); }, "xl/media/image1.bin",
         "展開すると全部で 33 MB になり、ひな形の上限(32 MB)を超えます。"},
        {"parts inflating past many times the file",
         [](const std::string& path) {
             // The size is taken before the filler goes in, and the filler makes the file somewhat
             // larger. Twice the ratio leaves room for that: a file of 10,000 bytes gets 20,000
             // times the ratio, which stays past the limit until the file itself reaches 20,000
             // bytes.
             const std::uint64_t past = 2 * std::filesystem::file_size(path) * package_damage::kInflationRatio;
             PutFilledEntry(path, "xl/media/image1.bin", "", '\0', past, "");
         },
         "xl/media/image1.bin", ")の " + std::to_string(package_damage::kInflationRatio) + " 倍を超えます。"},
        {"a package cut short",
         [](const std::string& path) {
             // The bytes are read before the stream below opens the same path, since opening it
             // with trunc empties the file.
             const std::string bytes = FileBytes(path);
             // A zip keeps its directory at the end, so the first half has lost it but still
             // begins like a zip. That is why this is told as an unreadable archive, while the
             // last case is told as a file of another format. The temporary stream is closed at
             // the end of the statement, before the check reads the file.
             std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
         },
         "", "zip の書庫として読めません"},
        {"an empty file", [](const std::string& path) { WriteTextFile(path, ""); }, "", "ファイルが空です(0 バイト)。"},
        // An older workbook format under the template's name would be stored as it is.
        {"no zip package", [](const std::string& path) { WriteTextFile(path, std::string("\xD0\xCF\x11\xE0", 4) + "..."); }, "",
         "xlsx 形式のファイル(zip の書庫)ではありません。"},
    };
    for (const Case& c : cases) {
        const std::string path = Book();
        c.damage(path);
        try {
            ThrowIfPackageDamaged(path);
            // Reached only when nothing was thrown, so a case that expects a refusal fails here.
            // An exception of another type is not caught below and fails the whole test.
            EXPECT_EQ(c.part, "-") << c.what;
        } catch (const package_xml::BrokenPackage& broken) {
            const std::string message = broken.Message("ひな形.xlsx");
            EXPECT_NE(c.part, "-") << c.what << ": " << message;
            // rfind from position 0 can match at the very start only, which makes this a test of
            // how the message begins. With an empty part it checks just the general opening.
            EXPECT_EQ(message.rfind("[ひな形.xlsx]ひな形ファイルが壊れています。\r\n" + c.part, 0), 0u) << c.what << ": " << message;
            // Looked for anywhere in the message, because some problems go on with sizes that the
            // table leaves out.
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
        }
    }
}
