#include "WorkbookPackage.h"

#include "PackageWorkbook.h"
#include "XmlStream.h"
#include "ZipEntries.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

using xml_stream::XmlElement;

// The core properties part, found as the office finds it: through the package's relationships.
std::string CorePart(zip_t* archive)
{
    try {
        const std::optional<std::vector<package_xml::PartRelationship>> rels = package_xml::ReadRelationships(archive, "");
        if (rels)
            for (const package_xml::PartRelationship& rel : *rels)
                if (package_xml::EndsWith(rel.type, "/metadata/core-properties"))
                    return rel.part;
    } catch (const package_xml::BrokenPackage&) {
        // No core properties to be read.
    }
    return std::string();
}

// The core properties written as read, the first element of the local name "revision" holding revision
// instead (left out when revision is empty, added before the root's end when there is none); its text
// as read is kept.
class RevisionHandler : public xml_stream::XmlHandler {
public:
    // out: null to only read.
    RevisionHandler(std::string* out, std::string revision) : m_revision(std::move(revision))
    {
        if (out != nullptr)
            m_writer.emplace(*out);
    }

    void Start(const XmlElement& element) override
    {
        ++m_depth;
        if (m_depth == 1) {
            m_rootPrefix = element.prefix;
            m_rootNs = element.ns;
        }
        if (m_inside > 0) {
            ++m_inside;
            return;
        }
        if (!found && element.local == "revision") {
            found = true;
            m_inside = 1;
            if (m_writer && !m_revision.empty()) {
                m_writer->Start(element);
                m_writer->Text(m_revision);
            }
            return;
        }
        if (m_writer)
            m_writer->Start(element);
    }
    void End(const XmlElement& element) override
    {
        --m_depth;
        if (m_inside > 0) {
            if (--m_inside == 0 && m_writer && !m_revision.empty())
                m_writer->End(element);
            return;
        }
        if (m_depth == 0 && !found && m_writer && !m_revision.empty()) {
            const XmlElement added{m_rootPrefix, "revision", m_rootNs, {}, {}};
            m_writer->Start(added);
            m_writer->Text(m_revision);
            m_writer->End(added);
        }
        if (m_writer)
            m_writer->End(element);
    }
    void Text(std::string_view text) override
    {
        if (m_inside == 1)
            revision += text;
        else if (m_inside == 0 && m_writer)
            m_writer->Text(text);
    }

    bool found = false;
    std::string revision;

private:
    std::optional<xml_stream::XmlWriter> m_writer;
    std::string m_revision;
    int m_depth = 0;
    int m_inside = 0; // the depth into the revision element, 1 at itself
    std::string m_rootPrefix;
    std::string m_rootNs;
};

// Sets attributes on the first element of each local name named, writing the XML as read; changed tells
// whether any value became another.
class AttributeSetter : public xml_stream::XmlHandler {
public:
    struct Setting {
        std::string element, attribute, value;
        bool done = false;
    };
    AttributeSetter(std::string& out, std::vector<Setting> settings) : m_writer(out), m_settings(std::move(settings)) {}

    void Start(const XmlElement& element) override
    {
        std::vector<xml_stream::XmlWriter::Change> changes;
        for (Setting& setting : m_settings) {
            if (setting.done || setting.element != element.local)
                continue;
            setting.done = true;
            const xml_stream::XmlAttribute* now = element.Find(setting.attribute);
            changed = changed || now == nullptr || now->value != setting.value;
            changes.push_back({setting.attribute, setting.value});
        }
        m_writer.Start(element, changes);
    }
    void End(const XmlElement& element) override { m_writer.End(element); }
    void Text(std::string_view text) override { m_writer.Text(text); }

    bool changed = false;

private:
    xml_stream::XmlWriter m_writer;
    std::vector<Setting> m_settings;
};

// Whether the settings would change anything in the part: its first elements of their names are read,
// up to where the part's cells begin when that is where they all stand.
class SettingsLook : public xml_stream::XmlHandler {
public:
    explicit SettingsLook(const std::vector<AttributeSetter::Setting>& settings) : m_settings(settings) {}

    void Start(const XmlElement& element) override
    {
        if (element.local == "sheetData") {
            // Views and selections come before the cells; an element met past them would be too.
            return Stop();
        }
        for (AttributeSetter::Setting& setting : m_settings) {
            if (setting.done || setting.element != element.local)
                continue;
            setting.done = true;
            const xml_stream::XmlAttribute* now = element.Find(setting.attribute);
            differs = differs || now == nullptr || now->value != setting.value;
        }
    }

    bool differs = false;
    bool AllSeen() const
    {
        return std::all_of(m_settings.begin(), m_settings.end(), [](const auto& s) { return s.done; });
    }

private:
    std::vector<AttributeSetter::Setting> m_settings;
};

// Sets the attributes in a part of the package, replacing it when anything changed; false when it was
// needed but failed. A part that cannot be read is left as the office wrote it.
bool SetInPart(zip_t* archive, const std::string& part, const std::vector<AttributeSetter::Setting>& settings, bool& changed)
{
    SettingsLook look(settings);
    if (!xml_stream::ReadPart(archive, part, look).Read() || (!look.differs && look.AllSeen()))
        return true;
    std::string out;
    AttributeSetter setter(out, settings);
    if (!xml_stream::ReadPart(archive, part, setter).Read() || !setter.changed)
        return true;
    if (!zip_entries::Replace(archive, part, out))
        return false;
    changed = true;
    return true;
}

// Whether a numFmtId value may name the built-in text format "@" (49); anything but a number may.
bool MayBeTextFormatId(std::string_view value)
{
    const size_t first = value.find_first_not_of(" \t\r\n");
    const size_t last = value.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return true;
    const std::string_view digits = value.substr(first, last - first + 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return true;
    const size_t significant = digits.find_first_not_of('0');
    return significant != std::string_view::npos && digits.substr(significant) == "49";
}

// Looks through a styles part for a number format that may keep a typed number as text.
class TextFormatFinder : public xml_stream::XmlHandler {
public:
    void Start(const XmlElement& element) override
    {
        if (!m_rooted) {
            m_rooted = true;
            if (!element.Is("styleSheet"))
                return Unsure();
        }
        for (const xml_stream::XmlAttribute& attribute : element.attributes) {
            if (!attribute.ns.empty())
                continue;
            if ((attribute.local == "numFmtId" && MayBeTextFormatId(attribute.value)) ||
                (attribute.local == "formatCode" && attribute.value.find('@') != std::string_view::npos)) {
                found = true;
                return Stop();
            }
        }
    }

    bool found = false;

private:
    bool m_rooted = false;
};

} // namespace

std::string RevisionOfCoreXml(const std::string& xml, bool* found)
{
    RevisionHandler reader(nullptr, std::string());
    const bool read = xml_stream::ReadText(xml, reader).Read();
    if (found != nullptr)
        *found = read && reader.found;
    return read ? reader.revision : std::string();
}

std::string WithRevisionInCoreXml(const std::string& xml, const std::string& revision)
{
    std::string out;
    RevisionHandler writer(&out, revision);
    return xml_stream::ReadText(xml, writer).Read() ? out : xml;
}

std::string WithAttributeInXml(const std::string& xml, const std::string& element, const std::string& attribute,
                               const std::string& value)
{
    std::string out;
    AttributeSetter setter(out, {{element, attribute, value}});
    return xml_stream::ReadText(xml, setter).Read() && setter.changed ? out : xml;
}

std::string ReadWorkbookRevision(const std::string& path)
{
    zip_entries::Archive archive(zip_entries::OpenForReading(path));
    if (!archive)
        return std::string();
    const std::string core = CorePart(archive.get());
    RevisionHandler reader(nullptr, std::string());
    if (core.empty() || !xml_stream::ReadPart(archive.get(), core, reader).Read())
        return std::string();
    return reader.revision;
}

bool MayHoldTextFormat(const std::string& path)
{
    const zip_entries::Archive archive(zip_entries::OpenForReading(path));
    if (!archive)
        return true;
    try {
        const std::optional<package_xml::WorkbookLayout> workbook = package_xml::ReadWorkbookLayout(archive.get());
        if (!workbook)
            return true;
        const package_xml::PartRelationship* styles = nullptr;
        for (const package_xml::PartRelationship& rel : workbook->rels) {
            if (!package_xml::EndsWith(rel.type, "/styles"))
                continue;
            if (styles != nullptr || rel.external || rel.part.empty())
                return true;
            styles = &rel;
        }
        if (styles == nullptr)
            return false; // no styles part: every cell has the general format
        TextFormatFinder finder;
        const xml_stream::PartReading reading = xml_stream::ReadPart(archive.get(), styles->part, finder);
        return !reading.Read() || finder.found;
    } catch (const package_xml::BrokenPackage&) {
        return true;
    }
}

bool FinishStoredWorkbook(const std::string& path, const std::string& revision)
{
    int error = 0;
    zip_entries::Archive archive(zip_open(path.c_str(), 0, &error));
    if (!archive)
        return true;
    bool changed = false;
    const std::string core = CorePart(archive.get());
    if (!core.empty()) {
        std::string out;
        RevisionHandler writer(&out, revision);
        const bool read = xml_stream::ReadPart(archive.get(), core, writer).Read();
        if (read && (writer.found ? revision.empty() || writer.revision != revision : !revision.empty())) {
            if (!zip_entries::Replace(archive.get(), core, out))
                return false;
            changed = true;
        }
    }
    std::optional<package_xml::WorkbookLayout> workbook;
    try {
        workbook = package_xml::ReadWorkbookLayout(archive.get());
    } catch (const package_xml::BrokenPackage&) {
        // Left as the office wrote it.
    }
    if (workbook) {
        if (!SetInPart(archive.get(), workbook->part, {{"workbookView", "activeTab", "0"}}, changed))
            return false;
        for (size_t i = 0; i < workbook->sheets.size(); ++i) {
            const std::string& part = workbook->sheets[i].part;
            if (part.empty())
                continue;
            std::vector<AttributeSetter::Setting> settings = {{"sheetView", "tabSelected", i == 0 ? "true" : "false"}};
            if (i == 0) {
                settings.push_back({"selection", "activeCell", "A1"});
                settings.push_back({"selection", "sqref", "A1"});
            }
            if (!SetInPart(archive.get(), part, settings, changed))
                return false;
        }
    }
    if (!changed)
        return true;
    return zip_entries::Close(archive);
}
