/*
 * Turns numbers, counts and texts into one in-memory byte stream and back, and moves that stream
 * to and from files. Storing appends to m_data; loading advances m_pos through it, and m_inlineEnd
 * marks how far the shortcuts for small numbers and short texts may read without calling Read.
 * Values carry no type marks, so they must be read in the order and widths they were written.
 * Lengths and counts from the stream pass RequireBytes before they are relied on, and failures of
 * the stream itself leave as CArchiveException.
 */
#include "Archive.h"

#include "AtomicFileWriter.h"
#include "FileUtils.h"

#include "Log.h"
#include "TextCodec.h"
#include "ThrowException.h"

#include <cstdio>
#include <cstring>

namespace {

const char* CauseText(CArchiveException::Cause cause)
{
    switch (cause) {
    case CArchiveException::none: return "no error";
    case CArchiveException::genericException: return "archive error";
    case CArchiveException::readOnly: return "writing to a loading archive";
    case CArchiveException::endOfFile: return "unexpected end of data";
    case CArchiveException::writeOnly: return "reading from a storing archive";
    case CArchiveException::badIndex: return "bad index";
    case CArchiveException::badClass: return "bad class";
    case CArchiveException::badSchema: return "bad schema";
    }
    // Reached only by a value outside the enumeration, as the switch covers its members.
    return "archive error";
}

} // namespace

CArchiveException::CArchiveException(Cause cause, std::string detail) : m_cause(cause), m_what(CauseText(cause))
{
    if (!detail.empty())
        m_what += ": " + detail;
}

// The cause is the general one, so a caller who wants the text and its characters must catch this
// type ahead of CArchiveException.
CArchiveTextException::CArchiveTextException(std::string text, std::string characters, std::string detail)
    : CArchiveException(genericException, std::move(detail)), m_text(std::move(text)),
      m_characters(std::move(characters))
{
}

CArchive::CArchive(Mode mode, std::vector<std::uint8_t> data) : m_mode(mode), m_data(std::move(data))
{
    // clear keeps the vector's capacity, which is how a storing archive reuses the room of data.
    // m_inlineEnd stays 0 here, so a number read from a storing archive falls through to Read and
    // throws writeOnly.
    if (mode == store)
        m_data.clear();
    else
        m_inlineEnd = m_data.size();
}

CArchive CArchive::LoadFile(const std::string& path, std::size_t maxBytes, bool followLinks)
{
    std::vector<std::uint8_t> data;
    FileReadFailure failure;
    if (!ReadBoundedFile(path, maxBytes, data, failure, followLinks)) {
        // These two causes mean the file was opened and the reading failed; the others are
        // reported as a file that could not be opened.
        const bool opened = failure.cause == FileReadFailure::Cause::ReadError
                         || failure.cause == FileReadFailure::Cause::NoMemory;
        ThrowPlainError(ThrowException(__FILE__, __LINE__), opened ? ERRTYPE_FILE_READ : ERRTYPE_FILE_OPEN,
                        "[" + path + "] " + (opened ? "ファイルが読み込めませんでした。" : "ファイルが開けません。")
                            + failure.Describe());
    }
    return CArchive(load, std::move(data));
}

void CArchive::SaveFile(const std::string& path) const
{
    AtomicFileWriter::WriteFile(path, m_data.data(), m_data.size());
}

void CArchive::ThrowReadOnly()
{
    throw CArchiveException(CArchiveException::readOnly);
}

void CArchive::Write(const void* data, std::size_t size)
{
    if (!IsStoring())
        ThrowReadOnly();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_data.insert(m_data.end(), bytes, bytes + size);
}

void CArchive::Read(void* data, std::size_t size)
{
    // The check of RequireBytes, inline for the common case; it throws for the rest.
    if (!IsLoading() || size > m_data.size() - m_pos)
        RequireBytes(size, 1);
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (size > 0)
        std::memcpy(data, m_data.data() + m_pos, size);
    m_pos += size;
}

std::vector<std::uint8_t> CArchive::ReadBytes(std::size_t size)
{
    // Checked before the vector is built, so a damaged size throws endOfFile instead of asking for
    // a huge allocation.
    RequireBytes(size, 1);
    std::vector<std::uint8_t> bytes(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos),
                                    m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + size));
    m_pos += size;
    return bytes;
}

void CArchive::RequireBytes(std::uint64_t count, std::size_t minBytesEach) const
{
    if (!IsLoading())
        throw CArchiveException(CArchiveException::writeOnly);
    const std::uint64_t left = BytesLeft();
    // Dividing what is left avoids the overflow that count times minBytesEach could have with a
    // damaged count. With 10 bytes left and 4 each, 10 / 4 is 2, so 2 items pass and 3 throw. A
    // minBytesEach of 0 turns the check off.
    if (minBytesEach != 0 && count > left / minBytesEach) {
        char detail[96];
        std::snprintf(detail, sizeof detail, "%llu x %zu bytes wanted at offset %zu, %llu left",
                      static_cast<unsigned long long>(count), minBytesEach, m_pos,
                      static_cast<unsigned long long>(left));
        throw CArchiveException(CArchiveException::endOfFile, detail);
    }
}

void CArchive::WriteString(std::string_view utf8)
{
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly);
    const TextCodec::Conversion cp932 = TextCodec::Utf8ToCp932(utf8);
    // The whole text is converted before the length prefix is written, so a refused text leaves
    // the stream as it was.
    if (!cp932.Ok()) {
        std::string characters;
        for (char32_t c : cp932.unencodable)
            TextCodec::AppendUtf8(characters, c);
        throw CArchiveTextException(std::string(utf8), characters,
                                    "text cannot be stored: " + TextCodec::DescribeProblems(cp932, utf8));
    }
    const std::uint64_t length = cp932.text.size();
    // The length counts CP932 bytes, not those of the UTF-8 input. A length of 254 is the single
    // byte FE, while 255 becomes FF followed by FF 00.
    if (length < 0xFF) {
        *this << static_cast<std::uint8_t>(length);
    } else {
        *this << std::uint8_t{0xFF};
        // The bound is 0xFFFE and not 0xFFFF because ReadStringLength takes a 16-bit 0xFFFE after
        // the first 0xFF as the wide tag; a length of 65534 therefore goes out in the 32-bit form.
        if (length < 0xFFFE) {
            *this << static_cast<std::uint16_t>(length);
        } else {
            *this << std::uint16_t{0xFFFF};
            if (length < 0xFFFFFFFF) {
                *this << static_cast<std::uint32_t>(length);
            } else {
                *this << std::uint32_t{0xFFFFFFFF} << length;
            }
        }
    }
    Write(cp932.text.data(), cp932.text.size());
}

// The prefix as the class library reads it: after the wide tag the length
// starts over at one byte, and a 16-bit 0xFFFE there is a plain length.
std::uint64_t CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    std::uint8_t length8;
    *this >> length8;
    if (length8 < 0xFF)
        return length8;
    std::uint16_t length16;
    *this >> length16;
    // The bytes FF FE FF 03 give a wide text of 3 units, so 6 bytes of text follow.
    if (length16 == 0xFFFE) {
        wide = true;
        *this >> length8;
        if (length8 < 0xFF)
            return length8;
        *this >> length16;
    }
    if (length16 < 0xFFFF)
        return length16;
    std::uint32_t length32;
    *this >> length32;
    if (length32 < 0xFFFFFFFF)
        return length32;
    std::uint64_t length64;
    *this >> length64;
    return length64;
}

std::string CArchive::ReadString()
{
    // Most texts of a file are empty or plain ASCII under 255 bytes: one length byte, nothing to convert.
    if (m_pos < m_inlineEnd) {
        // Only peeked at: m_pos stays on the length byte until the text is accepted, so the
        // general path below can start over from it. After ReadNumbersThroughRead this shortcut is
        // off as well.
        const std::size_t length = m_data[m_pos];
        const auto* text = reinterpret_cast<const char*>(m_data.data() + m_pos + 1);
        // 0xFF is a tag and not a length. The strict comparison leaves room for the length byte
        // itself: with 4 bytes remaining, a length of 3 fits and 4 does not.
        if (length < 0xFF && length < m_inlineEnd - m_pos) {
            std::size_t i = 0;
            while (i < length && static_cast<unsigned char>(text[i]) < 0x80)
                ++i;
            if (i == length) {
                m_pos += 1 + length;
                return std::string(text, length);
            }
        }
    }
    const std::size_t start = m_pos;
    bool wide = false;
    const std::uint64_t length = ReadStringLength(wide);
    const std::size_t unitSize = wide ? 2 : 1;
    // Must come before the view is formed; it also ensures that length times unitSize cannot
    // overflow.
    RequireBytes(length, unitSize);
    const std::string_view raw(reinterpret_cast<const char*>(m_data.data() + m_pos),
                               static_cast<std::size_t>(length) * unitSize);
    // Moved on before the conversion, so the next read starts behind this text even when its bytes
    // turn out to be damaged.
    m_pos += raw.size();
    TextCodec::Conversion text = wide ? TextCodec::Utf16LeToUtf8(raw) : TextCodec::Cp932ToUtf8(raw);
    if (!text.Ok()) {
        char where[48];
        std::snprintf(where, sizeof where, "text at offset %zu: ", start);
        Log scope("CArchive::ReadString", true, false);
        scope.WriteString(where + TextCodec::DescribeProblems(text, raw));
        // U+FFFD itself has no CP932 form: kept, it would refuse every save.
        static const std::string kInvalid = "\xEF\xBF\xBD";
        // Each U+FFFD left by the conversion is exchanged for kReplacement, and the search resumes
        // behind it.
        for (std::size_t at = text.text.find(kInvalid); at != std::string::npos;
             at = text.text.find(kInvalid, at + std::strlen(kReplacement)))
            text.text.replace(at, kInvalid.size(), kReplacement);
        m_repairedTexts.push_back(text.text);
    }
    // The text is a member of a local object, so without the move it would be copied on return.
    return std::move(text.text);
}

void CArchive::WriteCount(std::uint64_t count)
{
    // 0xFFFF announces the longer form and so cannot be a 16-bit count itself: 65534 is stored as
    // FE FF, 65535 as FF FF followed by FF FF 00 00.
    if (count < 0xFFFF) {
        *this << static_cast<std::uint16_t>(count);
        return;
    }
    *this << std::uint16_t{0xFFFF};
    if (count < 0xFFFFFFFF)
        *this << static_cast<std::uint32_t>(count);
    else
        *this << std::uint32_t{0xFFFFFFFF} << count;
}

// Mirrors WriteCount; unlike in a text's length, 0xFFFE is an ordinary count here. The result is
// not checked against the bytes left, so callers need RequireBytes before they allocate for it.
std::uint64_t CArchive::ReadCount()
{
    std::uint16_t count16;
    *this >> count16;
    if (count16 != 0xFFFF)
        return count16;
    std::uint32_t count32;
    *this >> count32;
    if (count32 != 0xFFFFFFFF)
        return count32;
    std::uint64_t count64;
    *this >> count64;
    return count64;
}
