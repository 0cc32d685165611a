#pragma once

#include <zip.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The XML parts of an .xlsx package read through libxml2's SAX2 parser, which pulls the zip entry piece by
// piece (no part is held whole), and written back through XmlWriter. The parser decodes character
// references and entities and checks that a part is well-formed and its namespaces declared; a
// handler sees elements by namespace and local name, whatever prefix the part gives them.
namespace xml_stream {

inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";

// The most of one part read inflated: a larger part is left to the office.
inline constexpr size_t kPartLimit = size_t{32} << 20;

struct XmlNamespace {
    std::string_view prefix; // empty for the default namespace
    std::string_view uri;
};

struct XmlAttribute {
    std::string_view prefix;
    std::string_view local;
    std::string_view ns; // empty for an attribute without a prefix
    std::string_view value; // decoded
};

// An element as the parser hands it on: valid only during the call it is given to.
struct XmlElement {
    std::string_view prefix;
    std::string_view local;
    std::string_view ns;
    std::span<const XmlNamespace> declared;
    std::span<const XmlAttribute> attributes;
    // In the spreadsheet main namespace, which nearly every element of a package's sheets is.
    bool main = false;

    bool Is(std::string_view name) const { return main && local == name; }
    bool Is(std::string_view name, std::string_view space) const { return local == name && ns == space; }
    // The attribute of that local name and namespace (none: written without a prefix); null without it.
    const XmlAttribute* Find(std::string_view name, std::string_view space = {}) const;
    // Its value, empty without it.
    std::string_view Value(std::string_view name, std::string_view space = {}) const;
};

// What a part's reader does with its elements and texts. A handler stops the reading when it has all it
// needs (Stop) or meets what it cannot follow (Unsure).
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void Start(const XmlElement& element) = 0;
    // The element's names only.
    virtual void End(const XmlElement& element) { (void)element; }
    // Character data, decoded; one run of it may come in several pieces.
    virtual void Text(std::string_view text) { (void)text; }
    // A document type read, when the reading goes on past it.
    virtual void DocumentType() {}

    void Stop() { m_stopped = true; }
    void Unsure() { m_unsure = m_stopped = true; }
    bool Stopped() const { return m_stopped; }
    bool IsUnsure() const { return m_unsure; }
    // Whether Start is given the elements' attributes and declarations; a handler after names alone
    // is read faster without them.
    bool WantsAttributes() const { return m_attributes; }
    // Whether the reading goes on past a document type, which otherwise stops it as unsure: a part
    // read so is read for references to entities its document type leaves to an external subset.
    bool ReadsPastDocumentType() const { return m_pastDocumentType; }

protected:
    void NamesOnly() { m_attributes = false; }
    void ReadPastDocumentType() { m_pastDocumentType = true; }

private:
    bool m_stopped = false;
    bool m_unsure = false;
    bool m_attributes = true;
    bool m_pastDocumentType = false;
};

enum class Outcome {
    Read,       // whole, or up to where the handler stopped
    Missing,    // no such entry
    Unreadable, // the zip entry could not be inflated, or exceeds the limit
    Unsure,     // the handler, or the part, holds what is not followed (a document type, an entity)
    Broken,     // not well-formed XML or namespaces
    Entities,   // a document type declaring entities, or a reference to one it leaves to an external subset:
                // the office stops reading the part at the first one
};

struct PartReading {
    PartReading(Outcome result = Outcome::Read) : outcome(result) {}

    Outcome outcome;
    // Of a broken part (or one declaring entities): where, from 1, and what is wrong, for the user.
    int line = 0;
    int column = 0;
    std::string problem;

    bool Read() const { return outcome == Outcome::Read; }
};

// Reads the entry through handler; at most limit bytes inflated.
PartReading ReadPart(zip_t* archive, const std::string& entry, XmlHandler& handler, size_t limit = kPartLimit);
// The same for XML text at hand.
PartReading ReadText(std::string_view xml, XmlHandler& handler);

// Writes XML as read, element by element: each element keeps its prefix and namespace declarations, texts
// and attribute values are escaped so that they read back as they were. An element without content is
// written closed ("<c/>").
class XmlWriter {
public:
    // Starts with the XML declaration.
    explicit XmlWriter(std::string& out);
    // An unprefixed attribute's new value.
    struct Change {
        std::string_view local;
        std::string_view value;
    };
    // The element as read, with the attributes of changed set where it has them, added otherwise.
    void Start(const XmlElement& element, std::span<const Change> changed = {});
    void End(const XmlElement& element);
    void Text(std::string_view text);

private:
    void CloseStartTag();
    void Name(std::string_view prefix, std::string_view local);
    void Escaped(std::string_view text, bool attribute);

    std::string& m_out;
    bool m_open = false; // a start tag waits for its '>' or "/>"
};

} // namespace xml_stream
