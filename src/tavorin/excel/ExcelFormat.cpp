#include "ExcelAccessImpl.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/table/BorderLineStyle.hpp>
#include <com/sun/star/table/TableBorder2.hpp>
#include <com/sun/star/table/XCell.hpp>

#include <algorithm>
#include <map>

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// The program's colours are 0x00BBGGRR, the office's 0x00RRGGBB.
sal_Int32 ToOfficeColor(ColorRef color)
{
    return static_cast<sal_Int32>((RedOf(color) << 16) | (GreenOf(color) << 8) | BlueOf(color));
}

ColorRef FromOfficeColor(sal_Int32 color)
{
    return RgbColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// The spreadsheet's border weights as line widths in 1/100 mm. The .xlsx export sorts widths
// into its weights by thresholds that the exact widths of its own import sit on, so these lie
// safely inside each band.
sal_Int16 LineWidthOf(int weight)
{
    switch (weight) {
    case 4: return 100;    // thick
    case -4138: return 70; // medium
    case 1: return 2;      // hairline
    default: return 35;    // thin
    }
}

// Cells that follow each other along a row become one area ("D10:F10"), and such runs over the same
// columns on following rows one block ("D10:F11"): every area costs the office work of its own. Each
// area begins with a listed cell, in the list's order.
std::vector<ExcelArea> JoinedAreas(const std::vector<ExcelCellPos>& cells)
{
    std::vector<ExcelArea> areas;
    for (size_t i = 0; i < cells.size();) {
        size_t end = i + 1;
        while (end < cells.size() && cells[end].row == cells[i].row && cells[end].column == cells[end - 1].column + 1)
            ++end;
        const ExcelArea run{cells[i].column, cells[i].row, cells[end - 1].column, cells[i].row};
        if (!areas.empty() && areas.back().left == run.left && areas.back().right == run.right &&
            areas.back().bottom + 1 == run.top)
            areas.back().bottom = run.top;
        else
            areas.push_back(run);
        i = end;
    }
    return areas;
}

std::vector<std::string> AddressesOf(const std::vector<ExcelArea>& areas)
{
    std::vector<std::string> addresses;
    addresses.reserve(areas.size());
    for (const ExcelArea& a : areas) {
        const bool single = a.left == a.right && a.top == a.bottom;
        addresses.push_back(CellAddress(a.left, a.top) + (single ? std::string() : ":" + CellAddress(a.right, a.bottom)));
    }
    return addresses;
}

// The areas as the office's addresses on the current sheet.
std::vector<css::table::CellRangeAddress> OfficeAreas(ExcelAccess::Impl& m, const std::vector<ExcelArea>& areas)
{
    const Reference<css::sheet::XCellRangeAddressable> whole(m.currentSheet, UNO_QUERY_THROW);
    const sal_Int16 sheet = whole->getRangeAddress().Sheet;
    std::vector<css::table::CellRangeAddress> office;
    office.reserve(areas.size());
    for (const ExcelArea& a : areas)
        office.push_back(css::table::CellRangeAddress(sheet, a.left, a.top, a.right, a.bottom));
    return office;
}

// How many areas each chunk of ApplyInChunks takes: colours added over a reference were always
// added chunk by chunk, each over its own first cell.
std::vector<size_t> ChunkSizes(const std::vector<std::string>& addresses)
{
    std::vector<size_t> sizes;
    ApplyInChunks(addresses, [&sizes](const std::string& chunk) {
        sizes.push_back(static_cast<size_t>(std::count(chunk.begin(), chunk.end(), ',')) + 1);
    });
    return sizes;
}

bool Covers(const ExcelArea& area, int column, int row)
{
    return column >= area.left && column <= area.right && row >= area.top && row <= area.bottom;
}

// The colour of the top-left cell of the first area; white when it cannot be had or has no fill.
ColorRef ReferenceColor(const Reference<css::table::XCellRange>& first)
{
    const ColorRef white = RgbColor(255, 255, 255);
    try {
        const Reference<css::beans::XPropertySet> cell(first->getCellByPosition(0, 0), UNO_QUERY_THROW);
        sal_Int32 color = -1;
        bool transparent = false;
        cell->getPropertyValue("CellBackColor") >>= color;
        cell->getPropertyValue("IsCellBackgroundTransparent") >>= transparent;
        return transparent || color < 0 ? white : FromOfficeColor(color);
    } catch (const css::uno::Exception&) {
        return white;
    } catch (const ThrowException&) {
        return white;
    }
}

ColorRef ReferenceColor(ExcelAccess::Impl& m, const std::string& reference)
{
    try {
        return ReferenceColor(m.GetRange("SetInteriorColor", reference).first);
    } catch (const css::uno::Exception&) {
        return RgbColor(255, 255, 255);
    } catch (const ThrowException&) {
        return RgbColor(255, 255, 255);
    }
}

// Japanese text is drawn with the Asian font, which has a weight of its own; one call sets all three.
void SetBoldWeights(const Reference<css::beans::XMultiPropertySet>& cells)
{
    const Any bold(css::awt::FontWeight::BOLD);
    const rtl::OUString names[] = {"CharWeight", "CharWeightAsian", "CharWeightComplex"};
    const Any values[] = {bold, bold, bold};
    cells->setPropertyValues(css::uno::Sequence<rtl::OUString>(names, 3), css::uno::Sequence<Any>(values, 3));
}

} // namespace

void ExcelAccess::SetInteriorColorCells(const std::vector<ExcelCellPos>& cells, ColorRef color, bool add,
                                        const std::optional<std::string>& reference)
{
    const std::vector<ExcelArea> areas = JoinedAreas(cells);
    const std::vector<std::string> addresses = AddressesOf(areas);
    const std::vector<size_t> chunks = ChunkSizes(addresses);
    // Chunk k's own first cell is its reference. Had an earlier chunk coloured it (a cell listed
    // twice) or is the reference named, it must be read after the chunks before it are coloured.
    bool sequential = add && reference.has_value();
    for (size_t k = 0, first = 0; add && !sequential && k < chunks.size(); first += chunks[k++]) {
        const ExcelArea& head = areas[first];
        for (size_t i = 0; i < first && !sequential; ++i)
            sequential = Covers(areas[i], head.left, head.top);
    }
    if (sequential) {
        ApplyInChunks(addresses, [&](const std::string& range) { SetInteriorColor(range, color, add, reference); });
        return;
    }
    Impl& m = *m_impl;
    if (!m.currentSheet.is() || areas.empty())
        return;
    // The office does the same work for many areas at once as for one: one call per resulting colour.
    RunGuarded("SetInteriorColor", [&] {
        m.RequireWorkbook("SetInteriorColor");
        const std::vector<css::table::CellRangeAddress> office = OfficeAreas(m, areas);
        std::vector<ColorRef> bases(chunks.size(), RgbColor(255, 255, 255));
        if (add) {
            std::vector<css::table::CellRangeAddress> heads;
            for (size_t k = 0, first = 0; k < chunks.size(); first += chunks[k++]) {
                css::table::CellRangeAddress head = office[first];
                head.EndColumn = head.StartColumn;
                head.EndRow = head.StartRow;
                heads.push_back(head);
            }
            // Mostly the first cells share one fill and one read tells it; otherwise each is read.
            const Reference<css::beans::XPropertyState> state(m.CellsOf(heads, false), UNO_QUERY_THROW);
            const bool shared = state->getPropertyState("CellBackColor") != css::beans::PropertyState_AMBIGUOUS_VALUE &&
                                state->getPropertyState("IsCellBackgroundTransparent") !=
                                    css::beans::PropertyState_AMBIGUOUS_VALUE;
            for (size_t k = 0; k < heads.size(); ++k) {
                const css::table::CellRangeAddress& h = heads[shared ? 0 : k];
                bases[k] = shared && k > 0 ? bases[0]
                                           : ReferenceColor(m.currentSheet->getCellRangeByPosition(
                                                 h.StartColumn, h.StartRow, h.EndColumn, h.EndRow));
            }
        }
        std::map<ColorRef, std::vector<css::table::CellRangeAddress>> byColor;
        for (size_t k = 0, first = 0; k < chunks.size(); first += chunks[k++]) {
            const ColorRef base = bases[k];
            const ColorRef target = add ? RgbColor((RedOf(color) + RedOf(base)) % 256, (GreenOf(color) + GreenOf(base)) % 256,
                                                   (BlueOf(color) + BlueOf(base)) % 256)
                                        : color;
            std::vector<css::table::CellRangeAddress>& group = byColor[target];
            group.insert(group.end(), office.begin() + static_cast<std::ptrdiff_t>(first),
                         office.begin() + static_cast<std::ptrdiff_t>(first + chunks[k]));
        }
        for (const auto& [target, group] : byColor)
            m.CellsOf(group, false)->setPropertyValue("CellBackColor", Any(ToOfficeColor(target)));
    });
}

bool ExcelAccess::SetInteriorColor(const std::string& range, ColorRef color, bool add,
                                   const std::optional<std::string>& reference)
{
    Impl& m = *m_impl;
    if (!m.currentSheet.is())
        return false;
    return RunGuarded("SetInteriorColor", [&] {
        const Impl::Target cells = m.GetRange("SetInteriorColor", range);
        ColorRef target = color;
        if (add) {
            // Adding over an unfilled cell counts it as white, so each byte comes out one less.
            const ColorRef base = reference ? ReferenceColor(m, *reference) : ReferenceColor(cells.first);
            target = RgbColor((RedOf(color) + RedOf(base)) % 256, (GreenOf(color) + GreenOf(base)) % 256,
                              (BlueOf(color) + BlueOf(base)) % 256);
        }
        cells.cells->setPropertyValue("CellBackColor", Any(ToOfficeColor(target)));
    });
}

bool ExcelAccess::SetThickBorderCells(const std::vector<ExcelCellPos>& cells)
{
    if (!m_impl->currentSheet.is())
        return false;
    if (cells.empty())
        return true;
    return SetBorderWeight(JoinAddresses(cells), 4, 15);
}

bool ExcelAccess::SetBorderWeight(const std::string& range, int weight, int edgeMask)
{
    Impl& m = *m_impl;
    if (!m.currentSheet.is())
        return false;
    return RunGuarded("SetBorderWeight", [&] {
        const Impl::Target cells = m.GetRange("SetBorderWeight", range);
        css::table::BorderLine2 line;
        line.Color = 0;
        line.LineStyle = css::table::BorderLineStyle::SOLID;
        line.OuterLineWidth = LineWidthOf(weight);
        line.LineWidth = line.OuterLineWidth;
        // Only the outer edges of each area, as the spreadsheet's edge borders are.
        css::table::TableBorder2 border;
        if (edgeMask & 1) {
            border.LeftLine = line;
            border.IsLeftLineValid = true;
        }
        if (edgeMask & 2) {
            border.TopLine = line;
            border.IsTopLineValid = true;
        }
        if (edgeMask & 4) {
            border.BottomLine = line;
            border.IsBottomLineValid = true;
        }
        if (edgeMask & 8) {
            border.RightLine = line;
            border.IsRightLineValid = true;
        }
        cells.cells->setPropertyValue("TableBorder2", Any(border));
    });
}

void ExcelAccess::SetFontBoldCells(const std::vector<ExcelCellPos>& cells)
{
    Impl& m = *m_impl;
    if (!m.currentSheet.is() || cells.empty())
        return;
    RunGuarded("SetFontBold", [&] {
        m.RequireWorkbook("SetFontBold");
        const Reference<css::beans::XMultiPropertySet> all(m.CellsOf(OfficeAreas(m, JoinedAreas(cells)), false),
                                                          UNO_QUERY_THROW);
        SetBoldWeights(all);
    });
}

bool ExcelAccess::SetFontBold(const std::string& range)
{
    Impl& m = *m_impl;
    if (!m.currentSheet.is())
        return false;
    return RunGuarded("SetFontBold", [&] {
        const Impl::Target cells = m.GetRange("SetFontBold", range);
        SetBoldWeights(Reference<css::beans::XMultiPropertySet>(cells.cells, UNO_QUERY_THROW));
    });
}

bool ExcelAccess::SetPaperSize(bool large)
{
    Impl& m = *m_impl;
    if (!m.currentSheet.is())
        return false;
    return RunGuarded("SetPaperSize", [&] {
        m.RequireWorkbook("SetPaperSize");
        const Reference<css::beans::XPropertySet> sheet(m.currentSheet, UNO_QUERY_THROW);
        rtl::OUString styleName;
        sheet->getPropertyValue("PageStyle") >>= styleName;
        const Reference<css::style::XStyleFamiliesSupplier> families(m.document, UNO_QUERY_THROW);
        const Reference<css::container::XNameContainer> pageStyles(
            families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
        Reference<css::beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);
        // Orientation and size in one question: a paper the page has already needs no change, and a
        // changed size has the office lay the sheets of the style out for print anew.
        const rtl::OUString asked[] = {"IsLandscape", "Size"};
        const css::uno::Sequence<Any> values = Reference<css::beans::XMultiPropertySet>(style, UNO_QUERY_THROW)
                                                   ->getPropertyValues(css::uno::Sequence<rtl::OUString>(asked, 2));
        bool landscape = false;
        css::awt::Size current;
        const bool known = values.getLength() == 2 && (values[0] >>= landscape) && (values[1] >>= current);
        const sal_Int32 shortSide = large ? 29700 : 21000; // A3 or A4, 1/100 mm
        const sal_Int32 longSide = large ? 42000 : 29700;
        const css::awt::Size size = landscape ? css::awt::Size(longSide, shortSide) : css::awt::Size(shortSide, longSide);
        if (known && current.Width == size.Width && current.Height == size.Height)
            return;

        // Sheets share page styles; the paper of the other sheets must stay as it was.
        const Reference<css::container::XIndexAccess> sheets(m.worksheets, UNO_QUERY_THROW);
        int users = 0;
        for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
            const Reference<css::beans::XPropertySet> other(sheets->getByIndex(i), UNO_QUERY_THROW);
            rtl::OUString name;
            other->getPropertyValue("PageStyle") >>= name;
            if (name == styleName)
                ++users;
        }
        if (users > 1) {
            rtl::OUString copyName;
            for (int n = 1;; ++n) {
                copyName = styleName + "_" + rtl::OUString::number(n);
                if (!pageStyles->hasByName(copyName))
                    break;
            }
            const Reference<css::lang::XMultiServiceFactory> factory(m.document, UNO_QUERY_THROW);
            const Reference<css::beans::XPropertySet> copy(
                factory->createInstance("com.sun.star.style.PageStyle"), UNO_QUERY_THROW);
            pageStyles->insertByName(copyName, Any(copy));
            for (const css::beans::Property& p : style->getPropertySetInfo()->getProperties()) {
                if (p.Attributes & css::beans::PropertyAttribute::READONLY)
                    continue;
                try {
                    copy->setPropertyValue(p.Name, style->getPropertyValue(p.Name));
                } catch (const css::uno::Exception&) {
                    // A property the copy does not take keeps its default.
                }
            }
            sheet->setPropertyValue("PageStyle", Any(copyName));
            style = copy;
        }
        style->setPropertyValue("Size", Any(size));
    });
}

bool ExcelAccess::AutoFitColumns(int first, int count)
{
    return InvokeColumns(ColumnLetters(first) + ":" + ColumnLetters(first + count - 1), "AutoFit");
}

bool ExcelAccess::AutoFitRows(int first, int count)
{
    return InvokeRows(RowNumberText(first) + ":" + std::to_string(static_cast<long long>(first) + count), "AutoFit");
}

bool ExcelAccess::DeleteColumns(int first, int count)
{
    return InvokeColumns(ColumnLetters(first) + ":" + ColumnLetters(first + count - 1), "Delete");
}

std::size_t ExcelAccess::FindPlaceholders(const std::string& address, PlaceholderMap& map)
{
    CollectPlaceholders(ReadValues(address), map);
    return map.size();
}

// ---------------------------------------------------------------------------------------------
// RangeInfo

ExcelAccess::RangeInfo::RangeInfo(ExcelAccess& excel, int kind) : m_excel(excel), m_kind(kind) {}

ExcelAccess::RangeInfo::~RangeInfo()
{
    Apply();
}

void ExcelAccess::RangeInfo::Mark(int first, int count)
{
    if (first < 0 || count <= 0)
        return;
    const size_t end = static_cast<size_t>(first) + static_cast<size_t>(count);
    if (m_marks.size() < end)
        m_marks.resize(end, false);
    for (size_t i = static_cast<size_t>(first); i < end; ++i)
        m_marks[i] = true;
}

int ExcelAccess::RangeInfo::Apply()
{
    // Runs as [first, end), from the last one down.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t n = m_marks.size(); n > 0;) {
        if (!m_marks[n - 1]) {
            --n;
            continue;
        }
        size_t i = n - 1;
        while (i > 0 && m_marks[i - 1])
            --i;
        runs.emplace_back(i, n);
        n = i;
    }
    m_marks.clear();
    int deleted = 0;
    const bool held = m_kind == Columns && runs.size() > 1;
    if (held)
        m_excel.m_impl->HoldRowHeights(true);
    for (size_t k = 0; k < runs.size(); ++k) {
        const auto [first, end] = runs[k];
        if (held && k + 1 == runs.size())
            m_excel.m_impl->HoldRowHeights(false);
        const bool done = m_kind == Columns
                              ? m_excel.DeleteColumns(static_cast<int>(first), static_cast<int>(end - first))
                              : m_excel.InvokeRows(std::to_string(first + 1) + ":" + std::to_string(end), "Delete");
        m_failed = m_failed || !done;
        deleted += static_cast<int>(end - first);
    }
    return deleted;
}
