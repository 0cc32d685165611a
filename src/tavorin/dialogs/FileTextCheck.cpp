/*
 * Brings a cell's texts to their code page 932 form and looks for what that form cannot hold.
 * Folding and searching pick the texts by the same two tests, KeepsItsName for the names and a
 * cast to CellClass2 for the free comment, so a text added to one must be added to the other. The
 * search takes the cell as it stands, which leaves folding beforehand to the caller.
 */
#include "FileTextCheck.h"

#include "CellLesson.h"
#include "TextCodec.h"
#include "TextUtils.h"

#include <vector>

namespace {

// Master items keep their names; the names of the other kinds are made from their references.
bool KeepsItsName(const CellBase2& cell)
{
    switch (cell.GetCellType()) {
    case CellKind::Subject:
    case CellKind::Room:
    case CellKind::Teacher:
    case CellKind::HourType:
    case CellKind::YearType:
        return true;
    default:
        return false;
    }
}

std::vector<std::string> StoredTexts(const CellBase2& cell)
{
    std::vector<std::string> texts;
    if (KeepsItsName(cell)) {
        texts.push_back(cell.GetName());
        texts.push_back(cell.GetRawShortName());
    }
    if (const auto* lesson = dynamic_cast<const CellClass2*>(&cell))
        texts.push_back(lesson->GetFreeComment());
    return texts;
}

} // namespace

void FoldCellTextsForFile(CellBase2& cell)
{
    if (KeepsItsName(cell)) {
        const std::string name = TextCodec::FoldForCp932(cell.GetName());
        const std::string shortName = TextCodec::FoldForCp932(cell.GetRawShortName());
        // SetName takes both names, so a change in either rewrites the pair; when folding alters
        // neither, the cell is not touched.
        if (name != cell.GetName() || shortName != cell.GetRawShortName())
            cell.SetName(name, shortName);
    }
    if (auto* lesson = dynamic_cast<CellClass2*>(&cell))
        lesson->SetFreeComment(TextCodec::FoldForCp932(lesson->GetFreeComment()));
}

std::optional<char32_t> FindUnstorableChar(const CellBase2& cell)
{
    for (const std::string& text : StoredTexts(cell)) {
        const TextCodec::Conversion conversion = TextCodec::Utf8ToCp932(text);
        if (!conversion.unencodable.empty())
            return conversion.unencodable.front();
    }
    return std::nullopt;
}

std::string UnstorableCharMessage(char32_t c)
{
    std::string glyph;
    TextCodec::AppendUtf8(glyph, c);
    // %04X pads to four digits but does not cut: 0xE9 reads U+00E9 and 0x1F600 reads U+1F600.
    return FormatStr("ファイルに保存できない文字が含まれています。「%s」(U+%04X)", glyph.c_str(), static_cast<unsigned>(c));
}
