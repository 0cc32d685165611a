#include "PackageSheets.h"

#include "PackageXml.h"
#include "WorkbookPackage.h"
#include "ZipEntries.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

using namespace package_xml;

// How many of the removed sheet indexes lie below index.
int RemovedBelow(const std::set<int>& removed, int index)
{
    return static_cast<int>(std::distance(removed.begin(), removed.lower_bound(index)));
}

// A sheet index attribute after the removal: indexes above a removed sheet move down; one that
// pointed at a removed sheet takes the sheet now in its place, or the last one.
std::string MovedIndex(const std::string& value, const std::set<int>& removed, int remaining)
{
    int index = 0;
    try {
        index = std::stoi(value);
    } catch (...) {
        return value;
    }
    index -= RemovedBelow(removed, index);
    return std::to_string(std::max(0, std::min(index, remaining - 1)));
}

// The workbook's XML without the removed sheets and their local names; empty when something in it
// is not followed for sure.
std::string WorkbookWithout(const std::string& workbook, const std::vector<Span>& sheetTags,
                            const std::set<int>& removed, int remaining)
{
    std::vector<Span> dropped;
    for (const int index : removed)
        dropped.push_back(sheetTags[static_cast<size_t>(index)]);
    // Local names of removed sheets go; the rest of the names follow their sheets' new indexes.
    const Span names = StartTag(workbook, "definedNames", 0);
    std::vector<Edit> renamed;
    if (names.begin != std::string::npos && !SelfClosing(workbook, names)) {
        const size_t namesEnd = workbook.find("</definedNames>", names.end);
        if (namesEnd == std::string::npos)
            return std::string();
        for (Span tag = StartTag(workbook, "definedName", names.end); tag.begin != std::string::npos && tag.begin < namesEnd;
             tag = StartTag(workbook, "definedName", tag.end)) {
            const std::string text = workbook.substr(tag.begin, tag.end - tag.begin);
            bool local = false;
            const std::string sheet = Attribute(text, "localSheetId", &local);
            if (!local)
                continue;
            const Span element = Element(workbook, "definedName", tag);
            if (element.begin == std::string::npos)
                return std::string();
            int index = -1;
            try {
                index = std::stoi(sheet);
            } catch (...) {
                return std::string();
            }
            if (removed.count(index) != 0)
                dropped.push_back(element);
            else if (RemovedBelow(removed, index) > 0)
                renamed.push_back({tag, WithAttributeInXml(text, "definedName", "localSheetId",
                                                           std::to_string(index - RemovedBelow(removed, index)))});
        }
    }
    for (Span tag = StartTag(workbook, "workbookView", 0); tag.begin != std::string::npos;
         tag = StartTag(workbook, "workbookView", tag.end)) {
        std::string text = workbook.substr(tag.begin, tag.end - tag.begin);
        for (const char* attribute : {"activeTab", "firstSheet"}) {
            bool has = false;
            const std::string value = Attribute(text, attribute, &has);
            if (has)
                text = WithAttributeInXml(text, "workbookView", attribute, MovedIndex(value, removed, remaining));
        }
        renamed.push_back({tag, text});
    }
    std::vector<Edit> edits = renamed;
    for (const Span& span : dropped)
        edits.push_back({span, std::string()});
    return Edited(workbook, edits);
}

bool NeedsEscape(const std::string& name)
{
    return name.empty() || name.find_first_of("&<>\"'") != std::string::npos;
}

// Parts whose text could name a sheet: every XML part outside the document properties (which the
// office writes anew and never reads sheet references from).
bool MayNameSheets(const std::string& entry)
{
    return entry.rfind("docProps/", 0) != 0 &&
           (EndsWith(entry, ".xml") || EndsWith(entry, ".rels") || EndsWith(entry, ".vml"));
}

bool RemoveSheets(zip_t* archive, const std::vector<std::string>& names)
{
    const std::string kWorkbook = "xl/workbook.xml";
    const std::string kWorkbookRels = "xl/_rels/workbook.xml.rels";
    const std::string kTypes = "[Content_Types].xml";
    std::string workbook;
    std::string rels;
    std::string types;
    if (!zip_entries::Read(archive, kWorkbook, workbook) || !zip_entries::Read(archive, kWorkbookRels, rels) ||
        !zip_entries::Read(archive, kTypes, types))
        return false;
    const std::optional<std::vector<std::string>> entries = zip_entries::Names(archive);
    if (!entries)
        return false;
    for (const std::string& name : *entries) {
        for (const char* kept : {"calcChain", "pivot", "externalLink", "vbaProject"})
            if (name.find(kept) != std::string::npos)
                return false;
    }
    for (const char* kept : {"<externalReferences", "<pivotCaches", "<customWorkbookViews"})
        if (workbook.find(kept) != std::string::npos)
            return false;

    const Span sheetsTag = StartTag(workbook, "sheets", 0);
    if (sheetsTag.begin == std::string::npos || SelfClosing(workbook, sheetsTag))
        return false;
    const size_t sheetsEnd = workbook.find("</sheets>", sheetsTag.end);
    if (sheetsEnd == std::string::npos)
        return false;
    std::vector<Span> sheetTags;
    std::vector<std::string> sheetNames;
    std::vector<std::string> sheetIds;
    for (Span tag = StartTag(workbook, "sheet", sheetsTag.end); tag.begin != std::string::npos && tag.begin < sheetsEnd;
         tag = StartTag(workbook, "sheet", tag.end)) {
        if (!SelfClosing(workbook, tag))
            return false;
        const std::string text = workbook.substr(tag.begin, tag.end - tag.begin);
        sheetTags.push_back(tag);
        sheetNames.push_back(Attribute(text, "name"));
        sheetIds.push_back(Attribute(text, "r:id"));
    }

    std::set<int> removed;
    for (const std::string& name : names) {
        if (NeedsEscape(name))
            return false;
        const auto at = std::find(sheetNames.begin(), sheetNames.end(), name);
        if (at == sheetNames.end())
            return false;
        removed.insert(static_cast<int>(at - sheetNames.begin()));
    }
    const int remaining = static_cast<int>(sheetTags.size() - removed.size());
    if (remaining < 1)
        return false;

    const std::vector<Relationship> workbookRels = Relationships(rels);
    std::vector<Span> relsCut;
    std::vector<std::string> goneParts;
    for (const int index : removed) {
        const std::string& id = sheetIds[static_cast<size_t>(index)];
        const auto rel = std::find_if(workbookRels.begin(), workbookRels.end(),
                                      [&id](const Relationship& r) { return r.id == id; });
        if (id.empty() || rel == workbookRels.end() || rel->external || !EndsWith(rel->type, "/worksheet") ||
            rel->element.begin == std::string::npos)
            return false;
        const std::string part = PartOfTarget("xl", rel->target);
        if (part.empty() || zip_name_locate(archive, part.c_str(), 0) < 0)
            return false;
        relsCut.push_back(rel->element);
        goneParts.push_back(part);
        std::string own;
        const std::string ownRels = RelsOf(part);
        if (zip_name_locate(archive, ownRels.c_str(), 0) < 0)
            continue;
        if (!zip_entries::Read(archive, ownRels, own))
            return false;
        goneParts.push_back(ownRels);
        for (const Relationship& sub : Relationships(own)) {
            if (sub.external)
                continue;
            // Printer settings belong to their sheet alone; anything else might be shared or named.
            if (!EndsWith(sub.type, "/printerSettings"))
                return false;
            const std::string settings = PartOfTarget(FolderOf(part), sub.target);
            if (settings.empty())
                return false;
            if (zip_name_locate(archive, settings.c_str(), 0) >= 0)
                goneParts.push_back(settings);
        }
    }

    std::vector<Span> typesCut;
    for (Span tag = StartTag(types, "Override", 0); tag.begin != std::string::npos; tag = StartTag(types, "Override", tag.end)) {
        const std::string partName = Attribute(types.substr(tag.begin, tag.end - tag.begin), "PartName");
        if (std::find(goneParts.begin(), goneParts.end(), partName.empty() ? partName : partName.substr(1)) !=
            goneParts.end())
            typesCut.push_back(Element(types, "Override", tag));
    }
    for (const Span& span : typesCut)
        if (span.begin == std::string::npos)
            return false;

    const std::string newWorkbook = WorkbookWithout(workbook, sheetTags, removed, remaining);
    if (newWorkbook.empty())
        return false;
    std::vector<std::string> removedNames;
    for (const int index : removed)
        removedNames.push_back(sheetNames[static_cast<size_t>(index)]);
    const auto namesAny = [&removedNames](const std::string& text) {
        return std::any_of(removedNames.begin(), removedNames.end(),
                           [&text](const std::string& name) { return text.find(name) != std::string::npos; });
    };
    if (namesAny(newWorkbook))
        return false;
    const std::string newRels = WithoutSpans(rels, relsCut);
    if (namesAny(newRels))
        return false;
    for (const std::string& entry : *entries) {
        if (entry == kWorkbook || entry == kWorkbookRels || !MayNameSheets(entry) ||
            std::find(goneParts.begin(), goneParts.end(), entry) != goneParts.end())
            continue;
        std::string text;
        if (!zip_entries::Read(archive, entry, text) || namesAny(text))
            return false;
    }

    for (const std::string& part : goneParts) {
        const zip_int64_t index = zip_name_locate(archive, part.c_str(), 0);
        if (index < 0 || zip_delete(archive, static_cast<zip_uint64_t>(index)) != 0)
            return false;
    }
    return zip_entries::Replace(archive, kWorkbook, newWorkbook) && zip_entries::Replace(archive, kWorkbookRels, newRels) &&
           zip_entries::Replace(archive, kTypes, WithoutSpans(types, typesCut));
}

} // namespace

bool RemoveSheetsFromPackage(const std::string& path, const std::vector<std::string>& names)
{
    if (names.empty())
        return true;
    int error = 0;
    zip_entries::Archive archive(zip_open(path.c_str(), 0, &error));
    if (!archive || !RemoveSheets(archive.get(), names))
        return false;
    return zip_entries::Close(archive);
}
