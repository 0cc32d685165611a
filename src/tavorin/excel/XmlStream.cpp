#include "XmlStream.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xml_stream {

const XmlAttribute* XmlElement::Find(std::string_view name, std::string_view space) const
{
    // Asked for every cell of large sheets: most names differ in length or first letter.
    for (const XmlAttribute& attribute : attributes)
        if (attribute.local.size() == name.size() && (name.empty() || attribute.local.front() == name.front()) &&
            attribute.local == name && attribute.ns == space)
            return &attribute;
    return nullptr;
}

std::string_view XmlElement::Value(std::string_view name, std::string_view space) const
{
    const XmlAttribute* attribute = Find(name, space);
    return attribute != nullptr ? attribute->value : std::string_view();
}

namespace {

// The parser hands names on as pointers into its dictionary, the same pointer for the same name
// throughout a part: their lengths are kept by pointer rather than counted at every element.
class NameLengths {
public:
    std::string_view operator()(const xmlChar* name)
    {
        if (name == nullptr)
            return {};
        Slot& slot = m_slots[(reinterpret_cast<std::uintptr_t>(name) >> 3) % m_slots.size()];
        if (slot.name != name) {
            slot.name = name;
            slot.length = std::char_traits<char>::length(reinterpret_cast<const char*>(name));
        }
        return std::string_view(reinterpret_cast<const char*>(name), slot.length);
    }

private:
    struct Slot {
        const xmlChar* name = nullptr;
        size_t length = 0;
    };
    std::array<Slot, 128> m_slots{};
};

// What is wrong, in the words the users read.
std::string ProblemOf(int code)
{
    switch (code) {
    case XML_ERR_TAG_NAME_MISMATCH:
    case XML_ERR_LTSLASH_REQUIRED:
        return "開始タグと終了タグが対応していません。";
    case XML_ERR_TAG_NOT_FINISHED:
        return "途中で終わっています。";
    case XML_ERR_DOCUMENT_EMPTY:
        return "XML の中身がありません。";
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT:
        return "最後の終了タグの後に続きがあります。";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
        return "定義されていない実体参照があります。";
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
        return "XML に使えない文字があります。";
    case XML_ERR_ATTRIBUTE_REDEFINED:
        return "同じ属性が二度書かれています。";
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
        return "宣言されていない名前空間の接頭辞があります。";
    default:
        return "XML の書き方が正しくありません。";
    }
}

// One reading: the parser's context and what the callbacks hand on.
struct Session {
    explicit Session(XmlHandler& h) : handler(h) {}

    XmlHandler& handler;
    xmlParserCtxtPtr context = nullptr;
    std::vector<XmlAttribute> attributes;
    std::vector<XmlNamespace> declared;
    NameLengths names;
    const xmlChar* mainUri = nullptr; // the main namespace's name in the parser's dictionary, once met
    bool broken = false;
    bool unreadable = false; // the input failed: the parser's complaint about it is no fault of the XML
    PartReading failure;

    bool IsMain(const xmlChar* uri)
    {
        if (uri == nullptr || uri == mainUri)
            return uri != nullptr;
        if (names(uri) != kMainNs)
            return false;
        mainUri = uri;
        return true;
    }

    // After a callback: the handler's stop ends the parsing.
    void Follow()
    {
        if (handler.Stopped())
            xmlStopParser(context);
    }
};

Session& Of(void* data)
{
    return *static_cast<Session*>(data);
}

void OnStart(void* data, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int namespaceCount,
             const xmlChar** namespaces, int attributeCount, int defaulted, const xmlChar** attributes)
{
    Session& s = Of(data);
    // Attributes defaulted by a document type cannot come: the reading stops at one.
    (void)defaulted;
    if (s.handler.Stopped())
        return;
    s.declared.clear();
    s.attributes.clear();
    const bool main = s.IsMain(uri);
    if (!s.handler.WantsAttributes()) {
        s.handler.Start({s.names(prefix), s.names(local), s.names(uri), {}, {}, main});
        s.Follow();
        return;
    }
    for (int i = 0; i < namespaceCount; ++i)
        s.declared.push_back({s.names(namespaces[2 * i]), s.names(namespaces[2 * i + 1])});
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar* const* a = attributes + 5 * i;
        s.attributes.push_back({s.names(a[1]), s.names(a[0]), s.names(a[2]),
                                std::string_view(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(a[4] - a[3]))});
    }
    s.handler.Start({s.names(prefix), s.names(local), s.names(uri), s.declared, s.attributes, main});
    s.Follow();
}

void OnEnd(void* data, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri)
{
    Session& s = Of(data);
    if (s.handler.Stopped())
        return;
    const bool main = s.IsMain(uri);
    s.handler.End({s.names(prefix), s.names(local), s.names(uri), {}, {}, main});
    s.Follow();
}

void OnText(void* data, const xmlChar* text, int length)
{
    Session& s = Of(data);
    if (s.handler.Stopped())
        return;
    s.handler.Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
    s.Follow();
}

// A document type is read as far as its internal subset: an entity declared there is refused (the office
// stops reading the part at its first reference); a document type declaring none stops the reading, as
// nothing else it may declare (default attributes) is followed, unless the handler reads past it. Then a
// reference to an entity the part does not declare (one its external subset, never loaded, would) is
// refused: the office stops reading there too.
void RefuseEntities(Session& s, const char* problem)
{
    if (s.broken)
        return;
    s.broken = true;
    s.failure.outcome = Outcome::Entities;
    s.failure.line = s.context->input != nullptr ? s.context->input->line : 0;
    s.failure.column = s.context->input != nullptr ? s.context->input->col : 0;
    s.failure.problem = problem;
    xmlStopParser(s.context);
}

constexpr const char* kDeclaredEntity = "文書型宣言(DOCTYPE)で実体が宣言されています。";
constexpr const char* kUndeclaredEntity = "文書型宣言(DOCTYPE)の外部で定義される実体が参照されています。";

void OnEntityDeclaration(void* data, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    RefuseEntities(Of(data), kDeclaredEntity);
}

void OnUnparsedEntityDeclaration(void* data, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    RefuseEntities(Of(data), kDeclaredEntity);
}

// Called once the document type is read, whether or not it names an external subset (never loaded).
void OnDocumentTypeEnd(void* data, const xmlChar*, const xmlChar*, const xmlChar*)
{
    Session& s = Of(data);
    if (s.handler.ReadsPastDocumentType()) {
        s.handler.DocumentType();
        return;
    }
    s.handler.Unsure();
    xmlStopParser(s.context);
}

// Only an entity the part does not declare comes here, its declared ones being refused or replaced.
void OnEntityReference(void* data, const xmlChar*)
{
    Session& s = Of(data);
    if (s.handler.ReadsPastDocumentType())
        return RefuseEntities(s, kUndeclaredEntity);
    s.handler.Unsure();
    xmlStopParser(s.context);
}

// libxml2 2.12 hands the error on as const.
#if LIBXML_VERSION >= 21200
using ParserError = const xmlError*;
#else
using ParserError = xmlError*;
#endif

void OnError(void* data, ParserError error)
{
    Session& s = Of(data);
    // Told as a warning, or as an error, where the document type may leave the entity to its external subset.
    if (error != nullptr && error->code == XML_WAR_UNDECLARED_ENTITY && !s.unreadable)
        return RefuseEntities(s, kUndeclaredEntity);
    if (error == nullptr || error->level < XML_ERR_ERROR || s.broken || s.unreadable || error->code == XML_ERR_USER_STOP)
        return;
    s.broken = true;
    s.failure.outcome = Outcome::Broken;
    s.failure.line = error->line;
    s.failure.column = error->int2;
    s.failure.problem = ProblemOf(error->code);
    xmlStopParser(s.context);
}

xmlSAXHandler MakeSax()
{
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = OnStart;
    sax.endElementNs = OnEnd;
    sax.characters = OnText;
    sax.cdataBlock = OnText;
    sax.ignorableWhitespace = OnText;
    sax.entityDecl = OnEntityDeclaration;
    sax.unparsedEntityDecl = OnUnparsedEntityDeclaration;
    sax.externalSubset = OnDocumentTypeEnd;
    sax.reference = OnEntityReference;
    sax.serror = OnError;
    return sax;
}

struct FreeContext {
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

struct CloseEntry {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// What the parser pulls its input from: pieces read answers until it gives none (true) or fails (false).
struct Input {
    Session* session;
    std::function<bool(std::string_view& piece)> readPiece;
    std::string_view rest; // of the last piece, when the parser asked for less
};

int ReadInput(void* data, char* buffer, int length)
{
    Input& input = *static_cast<Input*>(data);
    if (input.rest.empty() && !input.readPiece(input.rest)) {
        input.session->unreadable = true;
        return -1;
    }
    const size_t taken = std::min(input.rest.size(), static_cast<size_t>(length));
    std::copy_n(input.rest.data(), taken, buffer);
    input.rest.remove_prefix(taken);
    return static_cast<int>(taken);
}

int CloseInput(void*)
{
    return 0;
}

PartReading Parse(XmlHandler& handler, std::function<bool(std::string_view& piece)> readPiece)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    static const xmlSAXHandler sax = MakeSax();
    Session session(handler);
    Input input{&session, std::move(readPiece), {}};
    // The context takes a copy of the callbacks; the parser pulls the part piece by piece.
    const std::unique_ptr<xmlParserCtxt, FreeContext> context(xmlCreateIOParserCtxt(
        const_cast<xmlSAXHandler*>(&sax), &session, ReadInput, CloseInput, &input, XML_CHAR_ENCODING_NONE));
    if (!context)
        return {Outcome::Unreadable};
    session.context = context.get();
    // Entities are decoded in attribute values too; no network, no document type loaded.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NOENT | XML_PARSE_NONET);
    xmlParseDocument(context.get());
    // A declared entity is also kept in a document the parser makes for it, which its context does not free.
    if (context->myDoc != nullptr) {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
    }
    if (session.unreadable)
        return {Outcome::Unreadable};
    if (session.broken)
        return session.failure;
    if (handler.IsUnsure())
        return {Outcome::Unsure};
    if (!handler.Stopped() && context->wellFormed == 0) {
        // Not reported through the handler: broken all the same.
        PartReading broken{Outcome::Broken};
        broken.problem = ProblemOf(-1);
        return broken;
    }
    return {Outcome::Read};
}

} // namespace

PartReading ReadPart(zip_t* archive, const std::string& entry, XmlHandler& handler, size_t limit)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, entry.c_str(), 0, &stat) != 0)
        return {Outcome::Missing};
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > limit)
        return {Outcome::Unreadable};
    const std::unique_ptr<zip_file_t, CloseEntry> file(zip_fopen(archive, entry.c_str(), 0));
    if (!file)
        return {Outcome::Unreadable};
    std::array<char, 64 * 1024> buffer;
    size_t total = 0;
    return Parse(handler, [&](std::string_view& piece) {
        const zip_int64_t read = zip_fread(file.get(), buffer.data(), buffer.size());
        if (read < 0)
            return false;
        total += static_cast<size_t>(read);
        // The size the directory gives is not trusted to bound what inflates.
        if (total > limit)
            return false;
        piece = std::string_view(buffer.data(), static_cast<size_t>(read));
        return true;
    });
}

PartReading ReadText(std::string_view xml, XmlHandler& handler)
{
    bool given = false;
    return Parse(handler, [&](std::string_view& piece) {
        piece = given ? std::string_view() : xml;
        given = true;
        return true;
    });
}

XmlWriter::XmlWriter(std::string& out) : m_out(out)
{
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

void XmlWriter::CloseStartTag()
{
    if (m_open)
        m_out += '>';
    m_open = false;
}

void XmlWriter::Name(std::string_view prefix, std::string_view local)
{
    if (!prefix.empty()) {
        m_out += prefix;
        m_out += ':';
    }
    m_out += local;
}

void XmlWriter::Escaped(std::string_view text, bool attribute)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* replacement = nullptr;
        switch (c) {
        case '&': replacement = "&amp;"; break;
        case '<': replacement = "&lt;"; break;
        case '>': replacement = "&gt;"; break;
        case '\r': replacement = "&#13;"; break;
        case '"': replacement = attribute ? "&quot;" : nullptr; break;
        case '\t': replacement = attribute ? "&#9;" : nullptr; break;
        case '\n': replacement = attribute ? "&#10;" : nullptr; break;
        default: break;
        }
        if (replacement == nullptr)
            continue;
        m_out.append(text.data() + from, i - from);
        m_out += replacement;
        from = i + 1;
    }
    m_out.append(text.data() + from, text.size() - from);
}

void XmlWriter::Start(const XmlElement& element, std::span<const Change> changed)
{
    CloseStartTag();
    m_out += '<';
    Name(element.prefix, element.local);
    for (const XmlNamespace& space : element.declared) {
        m_out += space.prefix.empty() ? " xmlns" : " xmlns:";
        m_out += space.prefix;
        m_out += "=\"";
        Escaped(space.uri, true);
        m_out += '"';
    }
    const auto write = [this](std::string_view prefix, std::string_view local, std::string_view value) {
        m_out += ' ';
        Name(prefix, local);
        m_out += "=\"";
        Escaped(value, true);
        m_out += '"';
    };
    for (const XmlAttribute& attribute : element.attributes) {
        const bool plain = attribute.ns.empty();
        const auto change = std::find_if(changed.begin(), changed.end(),
                                         [&](const Change& c) { return plain && c.local == attribute.local; });
        write(attribute.prefix, attribute.local, change != changed.end() ? change->value : attribute.value);
    }
    for (const Change& change : changed)
        if (element.Find(change.local) == nullptr)
            write({}, change.local, change.value);
    m_open = true;
}

void XmlWriter::End(const XmlElement& element)
{
    if (m_open) {
        m_out += "/>";
        m_open = false;
        return;
    }
    m_out += "</";
    Name(element.prefix, element.local);
    m_out += '>';
}

void XmlWriter::Text(std::string_view text)
{
    if (text.empty())
        return;
    CloseStartTag();
    Escaped(text, false);
}

} // namespace xml_stream
