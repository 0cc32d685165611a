#include "PackageDamage.h"

#include "FileUtils.h"
#include "PackageWorkbook.h"
#include "PackageXml.h"
#include "XmlStream.h"
#include "ZipEntries.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

using package_xml::BrokenPackage;
using package_xml::LowerAscii;

// A zip package begins with an entry's local header, or an empty one with its directory's end.
bool StartsAsZip(const std::string& path)
{
    std::string signature;
    if (!ReadFileStart(path, 4, signature))
        return false;
    return signature == std::string("PK\x03\x04", 4) || signature == std::string("PK\x05\x06", 4);
}

std::string SizeText(std::uint64_t bytes)
{
    if (bytes < (std::uint64_t{1} << 20))
        return std::to_string((bytes + 1023) >> 10) + " KB";
    return std::to_string((bytes + (std::uint64_t{1} << 20) - 1) >> 20) + " MB";
}

struct Entry {
    zip_uint64_t index = 0;
    std::string name;
    zip_uint64_t size = 0; // as the directory states
};

struct CloseFile {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Inflates the entry to its end, or to one piece past the size its directory states; libzip checks the
// checksum at the end.
void ThrowIfInflatedOtherwise(zip_t* archive, const Entry& entry)
{
    const std::unique_ptr<zip_file_t, CloseFile> file(zip_fopen_index(archive, entry.index, 0));
    if (!file)
        throw BrokenPackage(entry.name, "", 0, 0, "展開できません。");
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
        if (read == 0 && total == entry.size)
            break;
        if (read > 0) {
            total += static_cast<zip_uint64_t>(read);
            if (total <= entry.size)
                continue;
        }
        const int code = read < 0 ? zip_error_code_zip(zip_file_get_error(file.get())) : ZIP_ER_INCONS;
        if (code == ZIP_ER_INCONS)
            throw BrokenPackage(entry.name, "", 0, 0,
                                "展開した大きさが記録された大きさ(" + std::to_string(entry.size) + " バイト)と違います。");
        if (code == ZIP_ER_CRC)
            throw BrokenPackage(entry.name, "", 0, 0, "展開した中身が記録された検査値(CRC)と合いません。");
        throw BrokenPackage(entry.name, "", 0, 0, "展開できません。");
    }
}

// Whether two entries inflate to the same bytes; both have been inflated whole and checked already.
bool SameBytes(zip_t* archive, const Entry& one, const Entry& other)
{
    zip_stat_t a;
    zip_stat_t b;
    zip_stat_init(&a);
    zip_stat_init(&b);
    if (one.size != other.size || zip_stat_index(archive, one.index, 0, &a) != 0 ||
        zip_stat_index(archive, other.index, 0, &b) != 0 || (a.valid & b.valid & ZIP_STAT_CRC) == 0 || a.crc != b.crc)
        return false;
    const std::unique_ptr<zip_file_t, CloseFile> first(zip_fopen_index(archive, one.index, 0));
    const std::unique_ptr<zip_file_t, CloseFile> second(zip_fopen_index(archive, other.index, 0));
    if (!first || !second)
        return false;
    std::vector<char> x(64 * 1024);
    std::vector<char> y(x.size());
    for (zip_uint64_t left = one.size; left > 0;) {
        const zip_uint64_t piece = std::min<zip_uint64_t>(left, x.size());
        if (zip_fread(first.get(), x.data(), piece) != static_cast<zip_int64_t>(piece) ||
            zip_fread(second.get(), y.data(), piece) != static_cast<zip_int64_t>(piece) ||
            !std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(piece), y.begin()))
            return false;
        left -= piece;
    }
    return true;
}

// The content types the package gives its parts, by part name and by extension, in lower case.
class ContentTypes : public xml_stream::XmlHandler {
public:
    ContentTypes() { ReadPastDocumentType(); }

    void Start(const xml_stream::XmlElement& element) override
    {
        if (++m_depth != 2)
            return;
        const std::string type = LowerAscii(std::string(element.Value("ContentType")));
        if (element.Is("Default", xml_stream::kContentTypesNs))
            m_defaults[LowerAscii(std::string(element.Value("Extension")))] = type;
        else if (element.Is("Override", xml_stream::kContentTypesNs))
            m_overrides[LowerAscii(std::string(element.Value("PartName")))] = type;
    }
    void End(const xml_stream::XmlElement&) override { --m_depth; }

    // Whether the entry's content type is XML.
    bool Xml(const std::string& entry) const
    {
        const std::string name = LowerAscii(entry);
        auto type = m_overrides.find("/" + name);
        if (type == m_overrides.end()) {
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
                return false;
            type = m_defaults.find(name.substr(dot + 1));
            if (type == m_defaults.end())
                return false;
        }
        return package_xml::EndsWith(type->second, "+xml") || type->second == "application/xml" || type->second == "text/xml";
    }

private:
    std::map<std::string, std::string> m_defaults;
    std::map<std::string, std::string> m_overrides;
    int m_depth = 0;
};

// Reads a part whole, or as far as its first element, where a document type would have come before:
// a part with one is read whole, for references to entities it does not declare.
class PartCheck : public xml_stream::XmlHandler {
public:
    explicit PartCheck(bool whole) : m_whole(whole)
    {
        NamesOnly();
        ReadPastDocumentType();
    }

    void Start(const xml_stream::XmlElement&) override
    {
        if (!m_whole && !m_typed)
            Stop();
    }
    void DocumentType() override { m_typed = true; }

private:
    bool m_whole;
    bool m_typed = false;
};

// The parts the office reads beside the content types: the package's relationships and every part they
// reach, through its own relationships too, found as the office finds them. It leaves the rest alone, and
// the calculation chain (it calculates anew). Nothing when a relationship cannot be followed for sure.
std::optional<std::set<std::string>> PartsTheOfficeReads(zip_t* archive)
{
    std::set<std::string> read;
    std::vector<std::pair<std::string, std::string>> waiting = {{"", package_xml::OfficeEntry(archive, package_xml::RelsOf(""))}};
    while (!waiting.empty()) {
        const auto [part, rels] = waiting.back();
        waiting.pop_back();
        read.insert(rels);
        const std::optional<std::vector<package_xml::PartRelationship>> related = package_xml::ReadRelationships(archive, part, rels);
        if (!related)
            return std::nullopt;
        for (const package_xml::PartRelationship& rel : *related) {
            if (rel.external || package_xml::EndsWith(rel.type, "/calcChain"))
                continue;
            if (rel.part.empty())
                return std::nullopt;
            if (read.insert(rel.part).second)
                waiting.emplace_back(rel.part, rel.rels);
        }
    }
    return read;
}

} // namespace

void ThrowIfPackageDamaged(const std::string& path, std::uint64_t limit)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    const std::uint64_t fileSize = std::filesystem::file_size(path, error);
    if (error)
        return;
    if (fileSize == 0)
        throw BrokenPackage("", "", 0, 0, "ファイルが空です(0 バイト)。");
    if (!StartsAsZip(path))
        throw BrokenPackage("", "", 0, 0, "xlsx 形式のファイル(zip の書庫)ではありません。");
    const zip_entries::Archive archive(zip_entries::OpenForReading(path));
    if (!archive)
        throw BrokenPackage("", "", 0, 0, "zip の書庫として読めません(途中で切れているか、壊れています)。");
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Entry> entries;
    std::set<std::string> names;
    // Entries whose names differ in case alone: the office reads by the name a relationship gives, other
    // programs in any case.
    std::map<std::string, size_t> byCaseFreeName;
    std::vector<std::pair<size_t, size_t>> caseTwins;
    std::uint64_t total = 0;
    const Entry* largest = nullptr;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE))
            throw BrokenPackage("", "", 0, 0, "zip の書庫の目録が読めません。");
        if (!names.insert(stat.name).second)
            throw BrokenPackage(stat.name, "", 0, 0, "同じ名前の部品が二つあります。");
        const auto [twin, first] = byCaseFreeName.emplace(LowerAscii(stat.name), entries.size());
        if (!first)
            caseTwins.emplace_back(twin->second, entries.size());
        entries.push_back({static_cast<zip_uint64_t>(i), stat.name, stat.size});
        total += std::min<std::uint64_t>(stat.size, std::numeric_limits<std::uint64_t>::max() - total);
    }
    for (const Entry& entry : entries)
        if (largest == nullptr || entry.size > largest->size)
            largest = &entry;
    // Nothing is inflated past the bounds: a part larger than it says fails its stated size first.
    if (total > limit)
        throw BrokenPackage(largest->name, "", 0, 0,
                            "展開すると全部で " + SizeText(total) + " になり、ひな形の上限(" + SizeText(limit) + ")を超えます。");
    if (total > fileSize * package_damage::kInflationRatio)
        throw BrokenPackage(largest->name, "", 0, 0,
                            "展開すると全部で " + SizeText(total) + " になり、ファイルの大きさ(" + SizeText(fileSize) + ")の " +
                                std::to_string(package_damage::kInflationRatio) + " 倍を超えます。");
    for (const Entry& entry : entries)
        ThrowIfInflatedOtherwise(archive.get(), entry);
    for (const auto& [one, other] : caseTwins)
        if (!SameBytes(archive.get(), entries[one], entries[other]))
            throw BrokenPackage(entries[other].name, "", 0, 0,
                                "大文字と小文字だけが違う名前の部品(" + entries[one].name + ")と中身が違います。");
    const size_t partLimit = static_cast<size_t>(std::min<std::uint64_t>(limit, SIZE_MAX));
    ContentTypes types;
    const auto isTypes = [](const Entry& entry) { return LowerAscii(entry.name) == "[content_types].xml"; };
    for (const Entry& entry : entries)
        if (isTypes(entry))
            package_xml::ThrowIfBroken(xml_stream::ReadPart(archive.get(), entry.name, types, partLimit), entry.name);
    const std::optional<std::set<std::string>> read = PartsTheOfficeReads(archive.get());
    const std::optional<package_xml::WorkbookLayout> workbook = package_xml::ReadWorkbookLayout(archive.get());
    // The worksheet parts, which ThrowIfSheetsBroken reads whole before the office loads them.
    std::set<std::string> sheets;
    if (workbook)
        for (const package_xml::WorkbookSheet& sheet : workbook->sheets)
            sheets.insert(sheet.part);
    for (const Entry& entry : entries) {
        if (isTypes(entry) || (read && read->count(entry.name) == 0))
            continue;
        const bool sheet = sheets.count(entry.name) != 0;
        // As the office reads them: VML drawings leniently, images and printer settings not as XML.
        const bool xml = sheet || package_xml::EndsWithInAnyCase(entry.name, ".xml") ||
                         package_xml::EndsWithInAnyCase(entry.name, ".rels") || types.Xml(entry.name);
        PartCheck check(xml && !sheet);
        const xml_stream::PartReading reading = xml_stream::ReadPart(archive.get(), entry.name, check, partLimit);
        if (reading.outcome == xml_stream::Outcome::Entities || (xml && reading.outcome == xml_stream::Outcome::Broken))
            package_xml::ThrowIfBroken(reading, entry.name);
    }
    package_xml::ThrowIfNamedPartsMissing(archive.get(), workbook);
}
