#pragma once

#include "ExcelAccess.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// What the report writers rely on in a template, checked through the office as they read it.

void PrintTo(const ExcelCellPos& pos, std::ostream* os);

// The text of a numbered placeholder: Numbered("$DAY%02d", 3) is "$DAY03".
std::string Numbered(const char* format, int n);

std::string TemplatePath(const std::string& fileName);
std::string FixturePath(const std::string& fileName);
// The "Revision Number" written in the kept text dump of a template (tests/data/templates).
std::string KeptRevision(const std::string& dumpName);

// One workbook opened for a whole test suite.
std::unique_ptr<ExcelAccess> OpenWorkbook(const std::string& path);

// A block of one sheet as a writer sees it: its placeholders, and the sheet's texts from A1 over
// the block and a margin right of and below it (so that what lies outside the block shows too).
struct SheetBlock {
    PlaceholderMap map;
    TextGrid texts;

    const std::string& Text(int col, int row) const;
    const std::string& Text(const std::string& address) const;
    // The positions of a placeholder, in reading order.
    std::vector<ExcelCellPos> Positions(const std::string& key) const;
    // The one position of a placeholder that must stand in one cell; (-1, -1) otherwise.
    ExcelCellPos Single(const std::string& key) const;
};

// Empty when the sheet cannot be selected or read. An empty sheet name reads the active sheet.
SheetBlock ReadBlock(ExcelAccess& excel, const std::string& sheet, const std::string& block,
                     int marginColumns = 20, int marginRows = 60);

// Placeholders a writer finds by position: key to every cell it must stand in.
class PositionTable {
public:
    void Add(const std::string& key, int col, int row);
    void Add(const std::string& key, const std::string& address);
    bool Has(const std::string& key) const;
    const PlaceholderMap& Map() const { return m_map; }

private:
    PlaceholderMap m_map;
};

struct PlaceholderRules {
    // Tokens of the report's replacement list; a title may be made of them and other text.
    std::vector<std::string> freeTokens;
    // Tokens a report clears as leftovers when it has no value: each stands alone in its cell.
    std::vector<std::string> aloneTokens;
};

// Every positional placeholder stands exactly where the table says and nowhere else; every other
// placeholder cell is made of free tokens only, and a leftover token is its cell's whole text.
void ExpectPlaceholders(const SheetBlock& block, const PositionTable& positions, const PlaceholderRules& rules);
// Every fixed text reads back as a text: the writers write their blocks back as typed.
void ExpectTextsStayTexts(const SheetBlock& block);
// Nothing outside the area (A1 notation), inside the block or in the margin beyond it.
void ExpectNothingOutside(const SheetBlock& block, const std::string& area);
// The texts of a rectangle are all empty.
void ExpectEmptyArea(const SheetBlock& block, const std::string& area);

// Whether text is made of free tokens, each "$" starting one that no letter, digit or "_" continues.
bool IsMadeOfTokens(const std::string& text, const std::vector<std::string>& tokens);
