#pragma once

#include <string>
#include <vector>

// Leaves the named sheets out of the .xlsx package at path, rewriting it in place, so that an office
// opening it never loads them: each sheet's entry in the workbook, its relationship, its part and the
// part's own relationships, its content type, and the names defined on it; later sheets' local names
// and the workbook views' sheet indexes move down with them. A sheet anything else could refer to
// (a formula, name, chart or other part naming it, a calculation chain, pivot tables, external links,
// macros, relationships of the sheet beyond its printer settings), a name that is no sheet, a part that
// cannot be read for sure and any zip failure leave the file as it was: false. True when all are gone.
// The parts are read through the XML parser, names decoded; a part that is not well-formed raises
// package_xml::BrokenPackage, the file left as it was.
bool RemoveSheetsFromPackage(const std::string& path, const std::vector<std::string>& names);
