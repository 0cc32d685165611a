#include "OfficeTestEnvironment.h"
#include "WorkbookPackage.h"
#include "XlsxFixture.h"

#include "../../support/FileKinds.h"

#include <gtest/gtest.h>

namespace {

const char* const kCore =
    "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\"><dc:title>t</dc:title>"
    "<cp:revision>12</cp:revision></cp:coreProperties>";
// Written anew, a part begins so.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

TEST(WorkbookPackage, CoreXmlRevisionIsFoundAndReplaced)
{
    bool found = false;
    EXPECT_EQ(RevisionOfCoreXml(kCore, &found), "12");
    EXPECT_TRUE(found);
    EXPECT_EQ(RevisionOfCoreXml("<x:revision xmlns:x=\"urn:x\" a=\"1\">A&amp;B&#x43;</x:revision>"), "A&BC");
    EXPECT_EQ(RevisionOfCoreXml("<cp:coreProperties xmlns:cp=\"urn:cp\"/>", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(RevisionOfCoreXml("<cp:revisions xmlns:cp=\"urn:cp\">3</cp:revisions>"), ""); // another element
    // Not XML: nothing is found in it.
    EXPECT_EQ(RevisionOfCoreXml("<cp:revision>3</cp:revision>", &found), "");
    EXPECT_FALSE(found);

    EXPECT_EQ(RevisionOfCoreXml(WithRevisionInCoreXml(kCore, "13")), "13");
    EXPECT_EQ(WithRevisionInCoreXml(kCore, "a<b"), kDeclaration + "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\">"
                                                                  "<dc:title>t</dc:title><cp:revision>a&lt;b</cp:revision></cp:coreProperties>");
    const std::string removed = WithRevisionInCoreXml(kCore, "");
    EXPECT_EQ(removed, kDeclaration + "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\"><dc:title>t</dc:title>"
                                      "</cp:coreProperties>");
    // Added back in the root's namespace.
    EXPECT_EQ(WithRevisionInCoreXml(removed, "5"), kDeclaration + "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\">"
                                                                  "<dc:title>t</dc:title><cp:revision>5</cp:revision></cp:coreProperties>");
    EXPECT_EQ(RevisionOfCoreXml(WithRevisionInCoreXml("<cp:revision xmlns:cp=\"urn:cp\"/>", "7")), "7");
    EXPECT_EQ(WithRevisionInCoreXml("<cp:revision>", "7"), "<cp:revision>");
}

TEST(WorkbookPackage, AttributesAreSetInTheFirstElementOfTheName)
{
    EXPECT_EQ(WithAttributeInXml("<w><workbookView a=\"1\" activeTab=\"2\"/><workbookView activeTab=\"2\"/></w>",
                                 "workbookView", "activeTab", "0"),
              kDeclaration + "<w><workbookView a=\"1\" activeTab=\"0\"/><workbookView activeTab=\"2\"/></w>");
    EXPECT_EQ(WithAttributeInXml("<sheetViews><sheetView zoom=\"1\"><x/></sheetView></sheetViews>", "sheetView", "tabSelected", "true"),
              kDeclaration + "<sheetViews><sheetView zoom=\"1\" tabSelected=\"true\"><x/></sheetView></sheetViews>");
    EXPECT_EQ(WithAttributeInXml("<sheetView/>", "sheetView", "tabSelected", "false"), kDeclaration + "<sheetView tabSelected=\"false\"/>");
    EXPECT_EQ(WithAttributeInXml("<other/>", "sheetView", "tabSelected", "false"), "<other/>");
    // Attributes broken over lines or indented with tabs are replaced, not given a second time; a
    // longer name that ends like the attribute is another attribute, as is one of another namespace.
    EXPECT_EQ(WithAttributeInXml("<workbookView\n\tactiveTab=\"2\"\r\n firstSheet=\"1\"/>", "workbookView", "activeTab", "0"),
              kDeclaration + "<workbookView activeTab=\"0\" firstSheet=\"1\"/>");
    EXPECT_EQ(WithAttributeInXml("<definedName\tlocalSheetId=\"3\">x</definedName>", "definedName", "localSheetId", "1"),
              kDeclaration + "<definedName localSheetId=\"1\">x</definedName>");
    EXPECT_EQ(WithAttributeInXml("<sheetView xtabSelected=\"1\" xmlns:y=\"urn:y\" y:tabSelected=\"1\"/>", "sheetView", "tabSelected", "true"),
              kDeclaration + "<sheetView xmlns:y=\"urn:y\" xtabSelected=\"1\" y:tabSelected=\"1\" tabSelected=\"true\"/>");
    // Prefixed elements are found by their local name, and keep their prefix.
    EXPECT_EQ(WithAttributeInXml("<x:sheetView xmlns:x=\"urn:x\" tabSelected=\"0\">&#x41;</x:sheetView>", "sheetView", "tabSelected", "1"),
              kDeclaration + "<x:sheetView xmlns:x=\"urn:x\" tabSelected=\"1\">A</x:sheetView>");
    // Nothing to change, or no XML: the text as it was.
    EXPECT_EQ(WithAttributeInXml("<sheetView tabSelected='true'/>", "sheetView", "tabSelected", "true"), "<sheetView tabSelected='true'/>");
    EXPECT_EQ(WithAttributeInXml("<sheetView tabSelected=\"1\">", "sheetView", "tabSelected", "true"), "<sheetView tabSelected=\"1\">");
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

// A template's revision is read from a regular file only: a pipe in its place is never opened (the
// export would wait on it), nor looked into for damage.
TEST(WorkbookPackage, APipeInATemplatesPlaceIsNeitherOpenedNorWaitedOn)
{
    const std::string pipe = ScratchPath(".xlsx");
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    file_kinds::PipeReaderWatch watch(pipe);
    EXPECT_EQ(ReadWorkbookRevision(pipe), "");
    EXPECT_TRUE(MayHoldTextFormat(pipe));
    EXPECT_FALSE(watch.ReaderCame());
}

} // namespace
