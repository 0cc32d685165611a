/*
 * Turns the workbook part of an open .xlsx archive into a WorkbookLayout that callers query by
 * sheet name or relationship type. ReadWorkbookLayout goes from the package relationships to the
 * workbook part, then to that part's own relationships, and last streams the workbook XML through
 * WorkbookReader. Sheets are collected with a relationship id only, and a final pass joins them to
 * their parts. ThrowIfNamedPartsMissing runs on the outcome, layout or none, and raises
 * BrokenPackage for parts that are referred to but absent.
 */
#include "PackageWorkbook.h"

#include <algorithm>
#include <charconv>

namespace package_xml {

using xml_stream::kRelNs;
using xml_stream::XmlElement;

// The first relationship whose type ends in tail wins. The pointer leads into rels, so it holds
// only while the layout lives and rels is left alone.
const PartRelationship* WorkbookLayout::Related(const std::string& tail) const
{
    for (const PartRelationship& rel : rels)
        if (EndsWith(rel.type, tail))
            return &rel;
    return nullptr;
}

// Names are compared byte for byte, so a different letter case gives -1. The position counts every
// sheet entry in workbook order, as localSheetId does.
int WorkbookLayout::SheetIndex(const std::string& name) const
{
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].name == name)
            return static_cast<int>(i);
    return -1;
}

namespace {

// The sheets, names and outside references of a workbook part.
class WorkbookReader : public xml_stream::XmlHandler {
public:
    explicit WorkbookReader(WorkbookLayout& layout) : m_layout(layout) {}

    void Start(const XmlElement& element) override
    {
        ++m_depth;
        if (m_depth == 1) {
            if (!element.Is("workbook"))
                Unsure();
            return;
        }
        if (m_depth == 2) {
            // Or-ed with the earlier value, since each later child of the root passes here too and
            // would otherwise clear the flag.
            m_layout.externalReferences = m_layout.externalReferences || element.Is("externalReferences");
            m_layout.pivotCaches = m_layout.pivotCaches || element.Is("pivotCaches");
            m_layout.customViews = m_layout.customViews || element.Is("customWorkbookViews");
            // A child outside the main namespace blanks the section, so nothing below it is taken
            // for a sheet or a name.
            m_section = element.main ? std::string(element.local) : std::string();
            return;
        }
        if (m_depth != 3)
            return;
        if (m_section == "sheets" && element.Is("sheet")) {
            const xml_stream::XmlAttribute* name = element.Find("name");
            const xml_stream::XmlAttribute* id = element.Find("id", kRelNs);
            if (name == nullptr || id == nullptr)
                return Unsure();
            m_layout.sheets.push_back({std::string(name->value), std::string(id->value), std::string(), std::string()});
        } else if (m_section == "definedNames" && element.Is("definedName")) {
            WorkbookName name;
            name.name = element.Value("name");
            if (const xml_stream::XmlAttribute* local = element.Find("localSheetId")) {
                const std::string_view value = local->value;
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), name.localSheet);
                // The whole value must be a non-negative number: "2x" stops before its end and
                // "-1" parses but is negative, and both make the reading unsure.
                if (error != std::errc() || end != value.data() + value.size() || name.localSheet < 0)
                    return Unsure();
            }
            m_layout.names.push_back(std::move(name));
            m_inName = true;
        }
    }

    void End(const XmlElement&) override
    {
        // Tested before the depth drops, so only the end of the definedName itself closes the
        // formula, not that of an element nested in it.
        if (m_depth == 3)
            m_inName = false;
        --m_depth;
    }

    void Text(std::string_view text) override
    {
        // Appended, as one formula may arrive in several pieces.
        if (m_inName)
            m_layout.names.back().formula += text;
    }

private:
    WorkbookLayout& m_layout;
    int m_depth = 0;
    std::string m_section; // the workbook's child being read
    bool m_inName = false;
};

} // namespace

std::string WorkbookPart(zip_t* archive)
{
    const std::optional<std::vector<PartRelationship>> packageRels = ReadRelationships(archive, std::string());
    if (!packageRels)
        return std::string();
    std::string part;
    for (const PartRelationship& rel : *packageRels) {
        if (!EndsWith(rel.type, "/officeDocument"))
            continue;
        // A second office document, or one with no part, leaves the choice open, so the result is
        // empty rather than a guess.
        if (!part.empty() || rel.part.empty())
            return std::string();
        part = rel.part;
    }
    return part;
}

std::optional<WorkbookLayout> ReadWorkbookLayout(zip_t* archive)
{
    WorkbookLayout layout;
    layout.part = WorkbookPart(archive);
    if (layout.part.empty())
        return std::nullopt;
    // A workbook's sheets, styles and strings are all reached through its relationships.
    layout.relsPart = OfficeEntry(archive, RelsOf(layout.part));
    std::optional<std::vector<PartRelationship>> rels = ReadRelationships(archive, layout.part, layout.relsPart);
    if (!rels || zip_name_locate(archive, layout.relsPart.c_str(), 0) < 0)
        return std::nullopt;
    layout.rels = std::move(*rels);
    WorkbookReader reader(layout);
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, layout.part, reader);
    ThrowIfBroken(reading, layout.part);
    if (!reading.Read())
        return std::nullopt;
    // A sheet whose relationship is not a worksheet keeps an empty part but stays in the list.
    // Were it dropped from position 1, the sheet at 2 would become 1 and localSheetId values would
    // point at the wrong sheet.
    for (WorkbookSheet& sheet : layout.sheets)
        for (const PartRelationship& rel : layout.rels)
            if (rel.id == sheet.relId && EndsWith(rel.type, "/worksheet")) {
                sheet.part = rel.part;
                sheet.rels = rel.rels;
            }
    return layout;
}

void ThrowIfNamedPartsMissing(zip_t* archive, const std::optional<WorkbookLayout>& workbook)
{
    const auto missing = [archive](const std::string& part) { return zip_name_locate(archive, part.c_str(), 0) < 0; };
    // Without a layout, only a workbook part that exists while its relationships part does not is
    // reported; other causes return silently.
    if (!workbook) {
        const std::string part = WorkbookPart(archive);
        const std::string rels = OfficeEntry(archive, RelsOf(part));
        if (!part.empty() && !missing(part) && missing(rels))
            throw BrokenPackage(rels, "", 0, 0, "ブックからシートへの関係を記した部品がありません。");
        return;
    }
    for (const WorkbookSheet& sheet : workbook->sheets) {
        if (std::none_of(workbook->rels.begin(), workbook->rels.end(), [&](const PartRelationship& rel) { return rel.id == sheet.relId; }))
            throw BrokenPackage(workbook->relsPart, sheet.name, 0, 0, "シートへの関係(" + sheet.relId + ")がありません。");
        // An empty part means the relationship exists but led to no worksheet part, which is not
        // an error here.
        if (!sheet.part.empty() && missing(sheet.part))
            throw BrokenPackage(sheet.part, sheet.name, 0, 0, "部品がありません。");
    }
    const PartRelationship* styles = workbook->Related("/styles");
    if (styles != nullptr && !styles->external && !styles->part.empty() && missing(styles->part))
        throw BrokenPackage(styles->part, "", 0, 0, "ブックが書式に使う部品(スタイル)がありません。");
}

} // namespace package_xml
