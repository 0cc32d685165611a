#pragma once

#include "PackageXml.h"

#include <zip.h>

#include <optional>
#include <string>
#include <vector>

// The workbook part of an .xlsx package as the package fix-ups need it, read through the XML parser.
namespace package_xml {

struct WorkbookSheet {
    std::string name; // decoded
    std::string relId;
    // Its worksheet part (the entry the office opens); empty when the relationship names something else
    // or leaves the package.
    std::string part;
    // The entry of that part's relationships.
    std::string rels;
};

struct WorkbookName {
    std::string name;
    int localSheet = -1; // the sheet index of a local name, -1 for a workbook name
    std::string formula; // decoded
};

struct WorkbookLayout {
    std::string part;        // "xl/workbook.xml"
    std::string relsPart;    // "xl/_rels/workbook.xml.rels"
    std::vector<PartRelationship> rels;
    std::vector<WorkbookSheet> sheets;
    std::vector<WorkbookName> names;
    // Elements that can reach into the sheets from outside them.
    bool externalReferences = false;
    bool pivotCaches = false;
    bool customViews = false;

    // The first relationship of the type ending in tail; null without one.
    const PartRelationship* Related(const std::string& tail) const;
    // The index of the sheet of that name; -1 without one.
    int SheetIndex(const std::string& name) const;
};

// The package's main part as its relationships name it ("xl/workbook.xml"); empty when they name none or
// more than one, or cannot be read for sure. Raises BrokenPackage when they are not well-formed.
std::string WorkbookPart(zip_t* archive);
// The package's main part, found through the package's relationships. Nothing when there is none, it has
// no relationships part or it cannot be read for sure; raises BrokenPackage when its XML is not well-formed.
std::optional<WorkbookLayout> ReadWorkbookLayout(zip_t* archive);

// Raises BrokenPackage where a part the workbook (workbook, as read of archive) names is missing, so that
// the office would load it otherwise than it is written: the workbook's relationships part (every sheet
// loads empty), a sheet's relationship or worksheet part (the sheet loads empty) or the styles part
// (every cell loses its format).
void ThrowIfNamedPartsMissing(zip_t* archive, const std::optional<WorkbookLayout>& workbook);

} // namespace package_xml
