/*
 * Reads and replaces the revision text in the core properties entry of a zip package, working on
 * the XML as a plain string. Both entry points open the archive with libzip, load the entry whole
 * through ReadCoreXml and rely on FindRevisionElement to locate the element by byte offsets.
 * Reading unescapes what lies between the tags; restoring splices a new string together and swaps
 * it in as the entry's content. The file on disk changes only when zip_close succeeds, as earlier
 * exits discard the archive.
 */
#include "WorkbookRevision.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr const char* kCoreXml = "docProps/core.xml";

// Byte offsets into the searched text, in ascending order. With cp:revision around the text 7 at
// the very start, they are 0, 13, 14 and 28. For a self-closing element the last three are equal.
struct ElementSpan {
    size_t begin = 0;        // '<' of the start tag
    size_t contentBegin = 0; // after the start tag's '>'
    size_t contentEnd = 0;   // '<' of the end tag
    size_t end = 0;          // after the end tag's '>'
};

// Finds the first element of that local name, whatever its prefix. The span can be partly filled
// when the answer is false, so use it only after true.
bool FindRevisionElement(const std::string& xml, ElementSpan& span)
{
    size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string::npos) {
        // The name ends at a slash too, so an end tag yields an empty name and is passed over.
        size_t nameEnd = pos + 1;
        while (nameEnd < xml.size() && xml[nameEnd] != '>' && xml[nameEnd] != '/' && xml[nameEnd] != ' ' &&
               xml[nameEnd] != '\t' && xml[nameEnd] != '\r' && xml[nameEnd] != '\n')
            ++nameEnd;
        const std::string name = xml.substr(pos + 1, nameEnd - pos - 1);
        const size_t colon = name.rfind(':');
        const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
        const size_t close = xml.find('>', nameEnd);
        if (close == std::string::npos)
            return false;
        if (local == "revision") {
            span.begin = pos;
            if (xml[close - 1] == '/') {
                span.contentBegin = span.contentEnd = close + 1;
                span.end = close + 1;
                return true;
            }
            span.contentBegin = close + 1;
            // Built from the name with its prefix, as the end tag must repeat the start tag's
            // prefix.
            const std::string endTag = "</" + name;
            const size_t endPos = xml.find(endTag, span.contentBegin);
            if (endPos == std::string::npos)
                return false;
            const size_t endClose = xml.find('>', endPos);
            if (endClose == std::string::npos)
                return false;
            span.contentEnd = endPos;
            span.end = endClose + 1;
            return true;
        }
        pos = close + 1;
    }
    return false;
}

std::string XmlUnescape(const std::string& text)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    // One pass that never rescans its output: an escaped ampersand followed by "lt;" stays those
    // literal characters instead of turning into a less-than sign. Unlisted entities and numeric
    // references are copied as they stand.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                const std::string e = entity;
                if (text.compare(i, e.size(), e) == 0) {
                    out += c;
                    i += e.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// Quotes stay as they are, since the result is placed only in element content, never in an
// attribute value.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Discarding drops pending changes without writing them.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// The core properties of the package at path; false when it is no package or has none.
bool ReadCoreXml(zip_t* archive, std::string& xml)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, kCoreXml, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        return false;
    zip_file_t* file = zip_fopen(archive, kCoreXml, 0);
    if (file == nullptr)
        return false;
    xml.assign(static_cast<size_t>(stat.size), '\0');
    // An empty entry counts as read; a short read counts as failure.
    const zip_int64_t read = xml.empty() ? 0 : zip_fread(file, xml.data(), stat.size);
    zip_fclose(file);
    return read == static_cast<zip_int64_t>(stat.size);
}

} // namespace

std::string RevisionOfCoreXml(const std::string& xml, bool* found)
{
    ElementSpan span;
    const bool has = FindRevisionElement(xml, span);
    if (found != nullptr)
        *found = has;
    if (!has)
        return std::string();
    return XmlUnescape(xml.substr(span.contentBegin, span.contentEnd - span.contentBegin));
}

std::string WithRevisionInCoreXml(const std::string& xml, const std::string& revision)
{
    ElementSpan span;
    if (FindRevisionElement(xml, span)) {
        if (revision.empty())
            return xml.substr(0, span.begin) + xml.substr(span.end);
        if (span.contentBegin == span.end) // self-closing: write it out in full
            return xml.substr(0, span.begin) + "<cp:revision>" + XmlEscape(revision) + "</cp:revision>" +
                   xml.substr(span.end);
        // Only the content is replaced, so the element keeps its own prefix and attributes.
        return xml.substr(0, span.contentBegin) + XmlEscape(revision) + xml.substr(span.contentEnd);
    }
    if (revision.empty())
        return xml;
    // The last end tag is taken as the root's, making the new element its last child. Without a cp
    // declaration the added prefix would be unbound, so the text is left alone.
    const size_t rootEnd = xml.rfind("</");
    if (rootEnd == std::string::npos || xml.find("xmlns:cp=") == std::string::npos)
        return xml;
    return xml.substr(0, rootEnd) + "<cp:revision>" + XmlEscape(revision) + "</cp:revision>" + xml.substr(rootEnd);
}

std::string ReadWorkbookRevision(const std::string& path)
{
    int error = 0;
    ZipHandle archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        return std::string();
    std::string xml;
    if (!ReadCoreXml(archive.get(), xml))
        return std::string();
    return RevisionOfCoreXml(xml);
}

// True also covers having nothing to do; false means a needed change was not stored.
bool RestoreWorkbookRevision(const std::string& path, const std::string& revision)
{
    int error = 0;
    ZipHandle archive(zip_open(path.c_str(), 0, &error));
    if (!archive)
        return true;
    std::string xml;
    if (!ReadCoreXml(archive.get(), xml))
        return true;
    const std::string updated = WithRevisionInCoreXml(xml, revision);
    if (updated == xml)
        return true;
    const zip_int64_t index = zip_name_locate(archive.get(), kCoreXml, 0);
    if (index < 0)
        return false;
    // libzip keeps pointing at the buffer until the archive is written.
    auto* copy = static_cast<char*>(std::malloc(updated.size() == 0 ? 1 : updated.size()));
    // At least one byte is requested, because malloc may return null for zero, which would look
    // like exhausted memory here.
    if (copy == nullptr)
        return false;
    std::copy(updated.begin(), updated.end(), copy);
    // The final 1 makes the source release the buffer with free, hence malloc above. If no source
    // is created, the buffer is still ours.
    zip_source_t* source = zip_source_buffer(archive.get(), copy, updated.size(), 1);
    if (source == nullptr) {
        std::free(copy);
        return false;
    }
    // On success the archive owns the source; on failure it must be freed here, which frees the
    // buffer with it.
    if (zip_file_replace(archive.get(), static_cast<zip_uint64_t>(index), source, ZIP_FL_ENC_UTF_8) != 0) {
        zip_source_free(source);
        return false;
    }
    // A successful zip_close frees the handle itself, so the smart pointer must give it up first
    // or it would be freed twice. After a failed close the handle still exists and needs
    // discarding.
    zip_t* raw = archive.release();
    if (zip_close(raw) != 0) {
        zip_discard(raw);
        return false;
    }
    return true;
}
