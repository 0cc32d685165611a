#include "PackageSheets.h"

#include "PackageWorkbook.h"
#include "SheetSurvey.h"
#include "XmlStream.h"
#include "ZipEntries.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace {

using package_xml::EndsWith;
using xml_stream::XmlElement;

const std::string kTypes = "[Content_Types].xml";

// How many of the removed sheet indexes lie below index.
int RemovedBelow(const std::set<int>& removed, int index)
{
    return static_cast<int>(std::distance(removed.begin(), removed.lower_bound(index)));
}

// A sheet index after the removal: indexes above a removed sheet move down; one that pointed at a
// removed sheet takes the sheet now in its place, or the last one.
int MovedIndex(int index, const std::set<int>& removed, int remaining)
{
    return std::max(0, std::min(index - RemovedBelow(removed, index), remaining - 1));
}

bool ParseIndex(std::string_view text, int& index)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    return error == std::errc() && end == text.data() + text.size() && index >= 0;
}

// Whether a text names one of the removed sheets.
class SheetNames {
public:
    explicit SheetNames(std::vector<std::string> names) : m_names(std::move(names))
    {
        for (const std::string& name : m_names)
            m_shortest = std::min(m_shortest, name.size());
    }
    bool In(std::string_view text) const
    {
        // Most texts and values of a sheet are shorter than any name.
        if (text.size() < m_shortest)
            return false;
        return std::any_of(m_names.begin(), m_names.end(),
                           [text](const std::string& name) { return text.find(name) != std::string_view::npos; });
    }

private:
    std::vector<std::string> m_names;
    size_t m_shortest = std::string::npos;
};

// Looks through a part, decoded, for texts and attribute values naming the removed sheets.
class NameFinder : public xml_stream::XmlHandler {
public:
    explicit NameFinder(const SheetNames& names) : m_names(names) {}

    void Start(const XmlElement& element) override
    {
        Check();
        for (const xml_stream::XmlAttribute& attribute : element.attributes)
            Found(m_names.In(attribute.value));
    }
    void End(const XmlElement&) override { Check(); }
    void Text(std::string_view text) override { m_text += text; }

    bool found = false;

protected:
    void Found(bool named)
    {
        if (named) {
            found = true;
            Stop();
        }
    }

private:
    // A run of text is whole once an element starts or ends.
    void Check()
    {
        Found(m_names.In(m_text));
        m_text.clear();
    }

    const SheetNames& m_names;
    std::string m_text;
};

// A worksheet that stays, surveyed for the readings that follow while its texts and attribute values
// are looked through, decoded, for the removed sheets' names. Kept beyond the removal: it holds its own
// copy of the names.
class NamedSheetSurvey : public sheet_survey::SheetSurvey {
public:
    explicit NamedSheetSurvey(SheetNames names) : m_names(std::move(names)) {}

    void Start(const XmlElement& element) override
    {
        Check();
        for (const xml_stream::XmlAttribute& attribute : element.attributes)
            Found(m_names.In(attribute.value));
        if (!Stopped())
            SheetSurvey::Start(element);
    }
    void End(const XmlElement& element) override
    {
        Check();
        SheetSurvey::End(element);
    }
    void Text(std::string_view text) override
    {
        m_text += text;
        SheetSurvey::Text(text);
    }

    bool found = false;

private:
    void Found(bool named)
    {
        if (named) {
            found = true;
            Stop();
        }
    }
    // A run of text is whole once an element starts or ends.
    void Check()
    {
        if (m_text.empty())
            return;
        Found(m_names.In(m_text));
        m_text.clear();
    }

    const SheetNames m_names;
    std::string m_text;
};

// Writes a part as read, leaving out the elements drop picks and looking at what stays for the removed
// sheets' names.
class PartWithout : public xml_stream::XmlHandler {
public:
    PartWithout(std::string& out, const SheetNames& names) : m_writer(out), m_names(names) {}

    void Start(const XmlElement& element) override
    {
        ++m_depth;
        if (m_dropped > 0) {
            ++m_dropped;
            return;
        }
        if (Drop(element, m_depth)) {
            m_dropped = 1;
            return;
        }
        const std::vector<std::pair<std::string, std::string>> changed = Changed(element, m_depth);
        std::vector<xml_stream::XmlWriter::Change> changes;
        for (const auto& [local, value] : changed)
            changes.push_back({local, value});
        for (const xml_stream::XmlAttribute& attribute : element.attributes)
            Named(attribute.value);
        m_writer.Start(element, changes);
    }
    void End(const XmlElement& element) override
    {
        --m_depth;
        if (m_dropped > 0) {
            --m_dropped;
            return;
        }
        Named(m_text);
        m_text.clear();
        m_writer.End(element);
    }
    void Text(std::string_view text) override
    {
        if (m_dropped > 0)
            return;
        m_text += text;
        m_writer.Text(text);
    }

    bool named = false;

protected:
    virtual bool Drop(const XmlElement& element, int depth) = 0;
    virtual std::vector<std::pair<std::string, std::string>> Changed(const XmlElement&, int) { return {}; }

private:
    void Named(std::string_view text)
    {
        if (m_names.In(text)) {
            named = true;
            Unsure();
        }
    }

    xml_stream::XmlWriter m_writer;
    const SheetNames& m_names;
    int m_depth = 0;
    int m_dropped = 0;
    std::string m_text;
};

// The workbook without the removed sheets and their local names; the other local names and the views
// follow the sheets' new indexes.
class WorkbookWithout : public PartWithout {
public:
    WorkbookWithout(std::string& out, const SheetNames& names, const std::set<int>& removed, int remaining)
        : PartWithout(out, names), m_removed(removed), m_remaining(remaining)
    {
    }

protected:
    bool Drop(const XmlElement& element, int depth) override
    {
        if (depth == 2)
            m_section = element.main ? std::string(element.local) : std::string();
        if (depth != 3)
            return false;
        if (m_section == "sheets" && element.Is("sheet"))
            return m_removed.count(m_sheet++) != 0;
        int index = 0;
        return m_section == "definedNames" && element.Is("definedName") && ParseIndex(element.Value("localSheetId"), index) &&
               m_removed.count(index) != 0;
    }
    std::vector<std::pair<std::string, std::string>> Changed(const XmlElement& element, int depth) override
    {
        std::vector<std::pair<std::string, std::string>> changed;
        if (depth != 3)
            return changed;
        int index = 0;
        if (m_section == "definedNames" && element.Is("definedName") && ParseIndex(element.Value("localSheetId"), index))
            changed.push_back({"localSheetId", std::to_string(index - RemovedBelow(m_removed, index))});
        if (m_section == "bookViews" && element.Is("workbookView"))
            for (const char* attribute : {"activeTab", "firstSheet"})
                if (ParseIndex(element.Value(attribute), index))
                    changed.push_back({attribute, std::to_string(MovedIndex(index, m_removed, m_remaining))});
        return changed;
    }

private:
    const std::set<int>& m_removed;
    int m_remaining;
    std::string m_section;
    int m_sheet = 0;
};

// Relationships without the removed ones.
class RelationshipsWithout : public PartWithout {
public:
    RelationshipsWithout(std::string& out, const SheetNames& names, const std::set<std::string>& ids)
        : PartWithout(out, names), m_ids(ids)
    {
    }

protected:
    bool Drop(const XmlElement& element, int depth) override
    {
        return depth == 2 && element.Is("Relationship", xml_stream::kPackageRelNs) &&
               m_ids.count(std::string(element.Value("Id"))) != 0;
    }

private:
    const std::set<std::string>& m_ids;
};

// Content types without the parts that go.
class TypesWithout : public PartWithout {
public:
    TypesWithout(std::string& out, const SheetNames& names, const std::set<std::string>& parts)
        : PartWithout(out, names), m_parts(parts)
    {
    }

protected:
    bool Drop(const XmlElement& element, int depth) override
    {
        const std::string_view name = element.Value("PartName");
        return depth == 2 && element.Is("Override", xml_stream::kContentTypesNs) && !name.empty() &&
               name.front() == '/' && m_parts.count(std::string(name.substr(1))) != 0;
    }

private:
    const std::set<std::string>& m_parts;
};

// Parts whose text could name a sheet: every XML part outside the document properties (which the
// office writes anew and never reads sheet references from).
bool MayNameSheets(const std::string& entry)
{
    return entry.rfind("docProps/", 0) != 0 &&
           (package_xml::EndsWithInAnyCase(entry, ".xml") || package_xml::EndsWithInAnyCase(entry, ".rels") ||
            package_xml::EndsWithInAnyCase(entry, ".vml"));
}

// The part written anew by the handler, or nothing when it is not read for sure or names a removed sheet.
template <class Rewrite, class... Args>
std::optional<std::string> Rewritten(zip_t* archive, const std::string& part, const SheetNames& names, Args&&... args)
{
    std::string out;
    Rewrite rewrite(out, names, std::forward<Args>(args)...);
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, part, rewrite);
    package_xml::ThrowIfBroken(reading, part);
    if (!reading.Read() || rewrite.named)
        return std::nullopt;
    return out;
}

bool RemoveSheets(zip_t* archive, const std::vector<std::string>& names)
{
    const std::optional<package_xml::WorkbookLayout> workbook = package_xml::ReadWorkbookLayout(archive);
    if (!workbook || workbook->externalReferences || workbook->pivotCaches || workbook->customViews)
        return false;
    const std::optional<std::vector<std::string>> entries = zip_entries::Names(archive);
    if (!entries)
        return false;
    for (const std::string& name : *entries)
        for (const char* kept : {"calcChain", "pivot", "externalLink", "vbaProject"})
            if (name.find(kept) != std::string::npos)
                return false;

    std::set<int> removed;
    for (const std::string& name : names) {
        const int index = workbook->SheetIndex(name);
        if (name.empty() || index < 0)
            return false;
        removed.insert(index);
    }
    const int remaining = static_cast<int>(workbook->sheets.size() - removed.size());
    if (remaining < 1)
        return false;

    std::set<std::string> relsCut;
    std::set<std::string> goneParts;
    for (const int index : removed) {
        const package_xml::WorkbookSheet& sheet = workbook->sheets[static_cast<size_t>(index)];
        if (sheet.part.empty() || zip_name_locate(archive, sheet.part.c_str(), 0) < 0)
            return false;
        relsCut.insert(sheet.relId);
        goneParts.insert(sheet.part);
        const std::optional<std::vector<package_xml::PartRelationship>> own =
            package_xml::ReadRelationships(archive, sheet.part, sheet.rels);
        if (!own)
            return false;
        if (zip_name_locate(archive, sheet.rels.c_str(), 0) >= 0)
            goneParts.insert(sheet.rels);
        for (const package_xml::PartRelationship& sub : *own) {
            if (sub.external)
                continue;
            // Printer settings belong to their sheet alone; anything else might be shared or named.
            if (!EndsWith(sub.type, "/printerSettings") || sub.part.empty())
                return false;
            if (zip_name_locate(archive, sub.part.c_str(), 0) >= 0)
                goneParts.insert(sub.part);
        }
    }

    std::vector<std::string> removedNames;
    for (const int index : removed)
        removedNames.push_back(workbook->sheets[static_cast<size_t>(index)].name);
    const SheetNames named(removedNames);
    const std::string& relsPart = workbook->relsPart;
    const std::optional<std::string> newWorkbook = Rewritten<WorkbookWithout>(archive, workbook->part, named, removed, remaining);
    const std::optional<std::string> newRels =
        newWorkbook ? Rewritten<RelationshipsWithout>(archive, relsPart, named, relsCut) : std::nullopt;
    const std::optional<std::string> newTypes = newRels ? Rewritten<TypesWithout>(archive, kTypes, named, goneParts) : std::nullopt;
    if (!newTypes)
        return false;
    for (const std::string& entry : *entries) {
        if (entry == workbook->part || entry == relsPart || entry == kTypes || !MayNameSheets(entry) ||
            goneParts.count(entry) != 0)
            continue;
        const auto sheet = std::find_if(workbook->sheets.begin(), workbook->sheets.end(),
                                        [&entry](const package_xml::WorkbookSheet& s) { return s.part == entry; });
        const std::string sheetName = sheet != workbook->sheets.end() ? sheet->name : std::string();
        if (sheet != workbook->sheets.end()) {
            // Read once for the readings of this copy that follow too.
            const auto survey = std::make_shared<NamedSheetSurvey>(named);
            const xml_stream::PartReading reading = sheet_survey::SurveyPartAnew(archive, entry, survey);
            package_xml::ThrowIfBroken(reading, entry, sheetName);
            if (survey->found)
                return false;
            // A worksheet the survey does not follow is looked through for the names alone.
            if (reading.Read())
                continue;
        }
        NameFinder finder(named);
        const xml_stream::PartReading reading = xml_stream::ReadPart(archive, entry, finder);
        package_xml::ThrowIfBroken(reading, entry, sheetName);
        if (!reading.Read() || finder.found)
            return false;
    }

    for (const std::string& part : goneParts) {
        const zip_int64_t index = zip_name_locate(archive, part.c_str(), 0);
        if (index < 0 || zip_delete(archive, static_cast<zip_uint64_t>(index)) != 0)
            return false;
    }
    return zip_entries::Replace(archive, workbook->part, *newWorkbook) && zip_entries::Replace(archive, relsPart, *newRels) &&
           zip_entries::Replace(archive, kTypes, *newTypes);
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
