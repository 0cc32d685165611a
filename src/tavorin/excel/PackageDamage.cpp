#include "PackageDamage.h"

#include "PackageXml.h"
#include "XmlStream.h"
#include "ZipEntries.h"

#include <array>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

namespace {

using package_xml::BrokenPackage;

// A zip package begins with an entry's local header, or an empty one with its directory's end.
bool StartsAsZip(const std::string& path)
{
    std::array<char, 4> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(head.data(), head.size()))
        return false;
    const std::string signature(head.data(), head.size());
    return signature == std::string("PK\x03\x04", 4) || signature == std::string("PK\x05\x06", 4);
}

std::string Megabytes(std::uint64_t bytes)
{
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

// Reads a part's prolog alone: a document type comes before the first element.
class Prolog : public xml_stream::XmlHandler {
public:
    void Start(const xml_stream::XmlElement&) override { Stop(); }
};

bool IsXmlPart(const std::string& name)
{
    return package_xml::EndsWith(name, ".xml") || package_xml::EndsWith(name, ".rels") ||
           package_xml::EndsWith(name, ".vml");
}

} // namespace

void ThrowIfPackageDamaged(const std::string& path, std::uint64_t limit)
{
    if (!StartsAsZip(path))
        return;
    int error = 0;
    const zip_entries::Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        throw BrokenPackage("", "", 0, 0, "zip の書庫として読めません(途中で切れているか、壊れています)。");
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    const Entry* largest = nullptr;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE))
            throw BrokenPackage("", "", 0, 0, "zip の書庫の目録が読めません。");
        entries.push_back({static_cast<zip_uint64_t>(i), stat.name, stat.size});
        total += std::min<std::uint64_t>(stat.size, std::numeric_limits<std::uint64_t>::max() - total);
    }
    for (const Entry& entry : entries)
        if (largest == nullptr || entry.size > largest->size)
            largest = &entry;
    // Nothing is inflated past the bound: a part larger than it says fails its stated size first.
    if (total > limit)
        throw BrokenPackage(largest->name, "", 0, 0,
                            "展開すると全部で " + Megabytes(total) + " になり、ひな形の上限(" + Megabytes(limit) + ")を超えます。");
    for (const Entry& entry : entries)
        ThrowIfInflatedOtherwise(archive.get(), entry);
    for (const Entry& entry : entries) {
        if (!IsXmlPart(entry.name))
            continue;
        Prolog prolog;
        const xml_stream::PartReading reading =
            xml_stream::ReadPart(archive.get(), entry.name, prolog, static_cast<size_t>(std::min<std::uint64_t>(limit, SIZE_MAX)));
        // Only the entities: any other fault of a part is the office's to meet, or its reader's.
        if (reading.outcome == xml_stream::Outcome::Entities)
            package_xml::ThrowIfBroken(reading, entry.name);
    }
}
