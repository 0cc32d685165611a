#include "OfficeTestEnvironment.h"
#include "WorkbookPackage.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

namespace {

const char* const kCore =
    "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\"><dc:title>t</dc:title>"
    "<cp:revision>12</cp:revision></cp:coreProperties>";

TEST(WorkbookPackage, CoreXmlRevisionIsFoundAndReplaced)
{
    bool found = false;
    EXPECT_EQ(RevisionOfCoreXml(kCore, &found), "12");
    EXPECT_TRUE(found);
    EXPECT_EQ(RevisionOfCoreXml("<x:revision a=\"1\">A&amp;B</x:revision>"), "A&B");
    EXPECT_EQ(RevisionOfCoreXml("<cp:coreProperties xmlns:cp=\"urn:cp\"/>", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(RevisionOfCoreXml("<cp:revisions>3</cp:revisions>"), ""); // another element

    EXPECT_EQ(RevisionOfCoreXml(WithRevisionInCoreXml(kCore, "13")), "13");
    const std::string removed = WithRevisionInCoreXml(kCore, "");
    EXPECT_EQ(removed, "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\"><dc:title>t</dc:title>"
                       "</cp:coreProperties>");
    EXPECT_EQ(RevisionOfCoreXml(WithRevisionInCoreXml(removed, "5")), "5"); // added back
    EXPECT_EQ(RevisionOfCoreXml(WithRevisionInCoreXml("<cp:revision/>", "7")), "7");
}

TEST(WorkbookPackage, AttributesAreSetInTheFirstStartTag)
{
    EXPECT_EQ(WithAttributeInXml("<w><workbookView a=\"1\" activeTab=\"2\"/></w>", "workbookView", "activeTab", "0"),
              "<w><workbookView a=\"1\" activeTab=\"0\"/></w>");
    EXPECT_EQ(WithAttributeInXml("<sheetViews><sheetView zoom=\"1\"><x/></sheetView>", "sheetView", "tabSelected", "true"),
              "<sheetViews><sheetView zoom=\"1\" tabSelected=\"true\"><x/></sheetView>");
    EXPECT_EQ(WithAttributeInXml("<sheetView/>", "sheetView", "tabSelected", "false"), "<sheetView tabSelected=\"false\"/>");
    EXPECT_EQ(WithAttributeInXml("<other/>", "sheetView", "tabSelected", "false"), "<other/>");
    // Attributes broken over lines or indented with tabs are replaced, not given a second time; a
    // longer name that ends like the attribute is another attribute.
    EXPECT_EQ(WithAttributeInXml("<workbookView\n\tactiveTab=\"2\"\r\n firstSheet=\"1\"/>", "workbookView", "activeTab", "0"),
              "<workbookView\n\tactiveTab=\"0\"\r\n firstSheet=\"1\"/>");
    EXPECT_EQ(WithAttributeInXml("<definedName\tlocalSheetId=\"3\">x</definedName>", "definedName", "localSheetId", "1"),
              "<definedName\tlocalSheetId=\"1\">x</definedName>");
    EXPECT_EQ(WithAttributeInXml("<sheetView xtabSelected=\"1\"/>", "sheetView", "tabSelected", "true"),
              "<sheetView xtabSelected=\"1\" tabSelected=\"true\"/>");
}

TEST(WorkbookPackage, ReadAndRestoredInThePackage)
{
    XlsxBook book;
    book.sheets.push_back({"S", {}});
    book.revision = "12";
    const std::string path = ScratchPath(".xlsx");
    WriteXlsx(path, book);
    EXPECT_EQ(ReadWorkbookRevision(path), "12");
    ASSERT_TRUE(FinishStoredWorkbook(path, "4"));
    EXPECT_EQ(ReadWorkbookRevision(path), "4");
    EXPECT_FALSE(ReadZipEntry(path, "xl/workbook.xml").empty()); // the rest of the package survives

    book.revision.reset();
    const std::string without = ScratchPath(".xlsx");
    WriteXlsx(without, book);
    EXPECT_EQ(ReadWorkbookRevision(without), "");

    const std::string notZip = ScratchPath(".xls");
    WriteTextFile(notZip, "\xD0\xCF\x11\xE0 not really a workbook");
    EXPECT_EQ(ReadWorkbookRevision(notZip), "");
    EXPECT_TRUE(FinishStoredWorkbook(notZip, "3"));
    EXPECT_EQ(ReadWorkbookRevision(ScratchPath(".missing")), "");
}

} // namespace
