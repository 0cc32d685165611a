#pragma once

#include <string>

// What the program reads from and fixes in a workbook's zip package itself, around the office, through
// the XML parser (XmlStream.h). Nothing here raises for a broken package: what cannot be read is
// answered as if absent, or left as the office wrote it.

// The "Revision Number" of a workbook, read straight from the package (the core properties the
// package's relationships name, cp:revision) so that no office needs to run and no office counting its own saves gets in the
// way. A file that is no zip package (an .xls), a package without core properties and core
// properties without a revision all give an empty text: that is no failure.
std::string ReadWorkbookRevision(const std::string& path);

// Whether a cell of the workbook may have a number format that keeps a typed number as text: false
// only when its package surely has none (no format code with an "@" anywhere, no cell or style format
// built-in 49, or no styles part at all). A file that is no zip package, and anything unexpected or
// unreadable on the way from the package's relationships to the styles part, gives true.
bool MayHoldTextFormat(const std::string& path);

// Fixes up a package the office has just stored: puts revision back into the core properties
// (the office raises it on every store; an empty revision removes the element), and makes the
// first sheet the active one with "A1" selected (the export takes these from the office's current
// view, never from the hidden view of the stored workbook). False when the package could not be
// rewritten; true, doing nothing, for a file that is no zip package.
bool FinishStoredWorkbook(const std::string& path, const std::string& revision);

// The XML text with attribute (unprefixed) set to value in the first element of the local name element
// (added when it lacks it), written anew; unchanged when there is no such element, nothing would change
// or the text is not well-formed XML.
std::string WithAttributeInXml(const std::string& xml, const std::string& element, const std::string& attribute,
                               const std::string& value);

// The text of the first element whose local name is "revision" in an XML text; empty if none or the
// text is not well-formed. found tells whether the element was there at all.
std::string RevisionOfCoreXml(const std::string& xml, bool* found = nullptr);
// The XML text written anew with that element's content set to revision, the element removed when
// revision is empty, or one added in the root's namespace before its end when none was there; unchanged
// when it is not well-formed.
std::string WithRevisionInCoreXml(const std::string& xml, const std::string& revision);
