// A workbook's macros never run when the program opens it, whichever way it is loaded. The office
// itself, told to allow them, shows that the workbook's macro does run as it loads and that the check
// sees it.

#include "ExcelAccess.h"
#include "OfficeProcess.h"
#include "OfficeTestEnvironment.h"
#include "OfficeUrl.h"
#include "XlsxFixture.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Loading = ExcelAccess::Loading;

// Labels one pass of the tests' loops in a failure message, since both passes fail on the same
// lines. Any value other than WithView is named model only.
const char* LoadingWay(Loading loading)
{
    return loading == Loading::WithView ? "with a view" : "model only";
}

// A spreadsheet whose cell C1 calls a Basic function of the workbook's own; the function writes the
// marker file and answers 42. A formula without a stored result is worked out as the workbook loads.
void WriteMacroBook(const std::string& path, const std::string& marker)
{
    // The mimetype entry is listed first and WriteZip stores it uncompressed, as the OpenDocument
    // package format asks. A1 and B1 carry stored results, while C1 has a formula and none. Basic
    // ignores case in names, so MARKIT finds MarkIt. The function writes its file before it sets
    // 42, so a 42 in the cell means the marker was written as well. The marker's path goes
    // unescaped into XML and into a Basic string literal, so it must hold no character special to
    // either.
    WriteZip(path,
             {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
              {"META-INF/manifest.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="Basic/script-lc.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="Basic/Standard/script-lb.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="Basic/Standard/Module1.xml" manifest:media-type="text/xml"/>
</manifest:manifest>)"},
              {"Basic/script-lc.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<library:libraries xmlns:library="http://openoffice.org/2000/library" xmlns:xlink="http://www.w3.org/1999/xlink">
 <library:library library:name="Standard" library:link="false"/>
</library:libraries>)"},
              {"Basic/Standard/script-lb.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<library:library xmlns:library="http://openoffice.org/2000/library" library:name="Standard" library:readonly="false" library:passwordprotected="false">
 <library:element library:name="Module1"/>
</library:library>)"},
              {"Basic/Standard/Module1.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" script:language="StarBasic">Function MarkIt() As Double
Open &quot;)" + marker + R"(&quot; For Output As #1
Print #1, &quot;ran&quot;
Close #1
MarkIt = 42
End Function
</script:module>)"},
              {"content.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2">
 <office:body>
  <office:spreadsheet>
   <table:table table:name="Sheet1">
    <table:table-row>
     <table:table-cell office:value-type="string"><text:p>untouched</text:p></table:table-cell>
     <table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
     <table:table-cell table:formula="of:=MARKIT()+0"/>
    </table:table-row>
   </table:table>
  </office:spreadsheet>
 </office:body>
</office:document-content>)"}});
}

// The name must be plain ASCII, as createFromAscii requires; the struct's other fields keep their
// defaults.
css::beans::PropertyValue LoadArgument(const char* name, const css::uno::Any& value)
{
    css::beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// C1 of the workbook loaded by the office itself with its macros allowed, as a user's office set to
// trust it would; loaded the same two ways the program loads workbooks.
double C1WithMacrosAllowed(const std::string& path, Loading loading)
{
    const OfficeProcess::Connection office = OfficeProcess::Instance().Connect();
    // createFromAscii takes 7-bit characters only, so the URL must come with any others
    // percent-encoded.
    const rtl::OUString url = rtl::OUString::createFromAscii(FileUrlFromPath(path).c_str());
    css::uno::Sequence<css::beans::PropertyValue> args(2);
    args.getArray()[0] = LoadArgument("Hidden", css::uno::Any(true));
    // Macros run without a question being asked, which nobody could answer for a hidden document.
    args.getArray()[1] = LoadArgument("MacroExecutionMode", css::uno::Any(css::document::MacroExecMode::ALWAYS_EXECUTE_NO_WARN));
    css::uno::Reference<css::lang::XComponent> document;
    if (loading == Loading::ModelOnly) {
        // The bare document model is created and told to load itself, so this branch asks for no
        // frame. UNO_QUERY_THROW turns a service that cannot be created into an exception instead
        // of a null reference.
        const css::uno::Reference<css::frame::XLoadable> loadable(
            office.context->getServiceManager()->createInstanceWithContext("com.sun.star.sheet.SpreadsheetDocument",
                                                                           office.context),
            css::uno::UNO_QUERY_THROW);
        // Growing the sequence keeps the first two arguments. A model that loads itself has to be
        // told the address and the filter, which the desktop's loader works out in the other
        // branch; calc8 is the office's filter for .ods files.
        args.realloc(4);
        args.getArray()[2] = LoadArgument("URL", css::uno::Any(url));
        args.getArray()[3] = LoadArgument("FilterName", css::uno::Any(rtl::OUString("calc8")));
        loadable->load(args);
        document.set(loadable, css::uno::UNO_QUERY_THROW);
    } else {
        const css::uno::Reference<css::frame::XComponentLoader> loader(office.desktop, css::uno::UNO_QUERY_THROW);
        document = loader->loadComponentFromURL(url, "_blank", 0, args);
    }
    // A load that gave no document ends here with an exception, as this query throws on a null
    // reference.
    const css::uno::Reference<css::sheet::XSpreadsheetDocument> workbook(document, css::uno::UNO_QUERY_THROW);
    const css::uno::Reference<css::container::XIndexAccess> sheets(workbook->getSheets(), css::uno::UNO_QUERY_THROW);
    const css::uno::Reference<css::table::XCellRange> sheet(sheets->getByIndex(0), css::uno::UNO_QUERY_THROW);
    // Column comes before row and both count from 0, so (2, 0) is C1. It is read before the close
    // below, after which the cell can no longer be used.
    const double value = sheet->getCellByPosition(2, 0)->getValue();
    css::uno::Reference<css::util::XCloseable>(document, css::uno::UNO_QUERY_THROW)->close(true);
    return value;
}

// The 42 shows that the function's answer reached the cell, the marker that its body ran. Both are
// EXPECT checks, so when one fails the other is still reported and the second way of loading is
// still tried.
TEST(WorkbookMacros, AWorkbooksMacroRunsAsItLoadsWhereTheOfficeAllowsIt)
{
    for (const Loading loading : {Loading::WithView, Loading::ModelOnly}) {
        SCOPED_TRACE(LoadingWay(loading));
        const std::string path = ScratchPath(".ods");
        const std::string marker = ScratchPath(".ran");
        WriteMacroBook(path, marker);
        EXPECT_EQ(C1WithMacrosAllowed(path, loading), 42);
        EXPECT_TRUE(std::filesystem::exists(marker));
    }
}

// ExcelAccess gets just the path and the way of loading. A failed ASSERT leaves the whole test, so
// the model-only pass may then not be reached.
TEST(WorkbookMacros, NoMacroOfAWorkbookRunsWhenTheProgramOpensIt)
{
    for (const Loading loading : {Loading::WithView, Loading::ModelOnly}) {
        SCOPED_TRACE(LoadingWay(loading));
        const std::string path = ScratchPath(".ods");
        // No file may stand at this path beforehand: the last check takes any file there as a sign
        // that the macro ran.
        const std::string marker = ScratchPath(".ran");
        WriteMacroBook(path, marker);
        ExcelAccess excel;
        ASSERT_TRUE(excel.Open(path, loading));
        // Read back, the formula has been worked out: where the office allows macros, it ran the
        // macro by then.
        const TextGrid row = excel.ReadValues("A1:C1");
        // The sizes are asserted first, because indexing a missing row or cell would be undefined.
        ASSERT_EQ(row.size(), 1u);
        ASSERT_EQ(row[0].size(), 3u);
        // A1 and B1 show that the workbook's content was really loaded; without them an empty
        // document would pass the checks on the macro too.
        EXPECT_EQ(row[0][0], "untouched");
        EXPECT_EQ(row[0][1], "1.000000");
        // Numbers are read back with six decimals, as B1's 1 is, so the macro's answer would be
        // 42.000000. What stands there instead is left open.
        EXPECT_NE(row[0][2], "42.000000");
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
}

} // namespace
