/*
 * Puts together the connecting XML of a minimal workbook package as pairs of entry name and text,
 * to which a test adds its own sheets, strings or styles before writing the zip. WorkbookParts
 * goes through the sheet names once and grows the content types, the sheet list and the
 * relationships side by side, so one number ties a sheet's name, id, relationship and part
 * together. Names go into the XML as they are given, so they must already be escaped.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

// The parts of the small hand-written .xlsx packages the package fix-up tests cut.
namespace package_parts {

using Entries = std::vector<std::pair<std::string, std::string>>;

inline const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves two purposes: the namespace behind the r: prefix in the workbook, and the stem of
// relationship types, to which "/worksheet" and the like are appended.
inline const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// The namespace of the .rels parts themselves, not interchangeable with kRel.
inline const std::string kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";

// Content types, package relationships, the workbook of the named sheets with names as its defined names,
// and its relationships: to xl/worksheets/sheetN.xml for the Nth sheet, and to xl/sharedStrings.xml when
// sharedStrings. The parts themselves are the caller's.
inline Entries WorkbookParts(const std::vector<std::string>& sheets, const std::string& names, bool sharedStrings)
{
    // Entries ending in .xml are plain XML by default, so the workbook, the sheets and the shared
    // strings need an Override to be known for what they are.
    std::string types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    std::string listed;
    std::string rels = "<Relationships xmlns=\"" + kPackageRel + "\">";
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Counts from 1 where the index counts from 0: the second sheet, i = 1, gets sheetId 2,
        // rId2 and sheet2.xml.
        const std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        listed += "<sheet name=\"" + sheets[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    if (sharedStrings) {
        types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        // Takes the id after the last sheet's, so with two sheets the shared strings are rId3.
        rels += "<Relationship Id=\"rId" + std::to_string(sheets.size() + 1) + "\" Type=\"" + kRel +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    // The open Types and Relationships texts are closed only here, once the sheets and the shared
    // strings have been added.
    return {
        {"[Content_Types].xml", types + "</Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>" + listed +
                                "</sheets><definedNames>" + names + "</definedNames></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"},
    };
}

} // namespace package_parts
