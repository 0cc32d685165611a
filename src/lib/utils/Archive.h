#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A failure of the archive itself. endOfFile is both "read past the end" and
// "a stored length or count larger than what is left": a damaged file looks
// the same either way, and the document reader decides what it means where it
// reads (the tagged sections end quietly there).
class CArchiveException : public std::exception {
public:
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    explicit CArchiveException(Cause cause, std::string detail = {});
    Cause GetCause() const { return m_cause; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Cause m_cause;
    std::string m_what;
};

// A text the document file cannot hold, refused before anything was written:
// the whole text and the characters of it that code page 932 has no form for
// (empty when the text itself is broken UTF-8).
class CArchiveTextException : public CArchiveException {
public:
    CArchiveTextException(std::string text, std::string characters, std::string detail);
    const std::string& GetText() const { return m_text; }
    const std::string& GetCharacters() const { return m_characters; }

private:
    std::string m_text;
    std::string m_characters;
};

template <class T>
concept ArchiveNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, wchar_t> &&
                        !std::is_same_v<T, long double> &&
                        (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

// The document file's byte stream, held in memory: a storing archive collects
// bytes, a loading archive reads them from the front. Numbers are little-endian
// in the widths of their C++ types (int32_t 4 bytes, bool 1 byte); texts are
// UTF-8 in memory and length-prefixed CP932 in the stream.
//
// Nothing is allocated for a length or count read from the stream before the
// bytes it claims are known to be there.
class CArchive {
public:
    enum Mode { store, load };

    // A storing archive starts empty, writing into data's room (a buffer an earlier one gave up through
    // TakeData); a loading one reads data.
    explicit CArchive(Mode mode, std::vector<std::uint8_t> data = {});

    // The most a document file may hold: a year is a few megabytes, and whatever is read is held whole.
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} * 1024 * 1024;

    // The whole file as a loading archive. Only a regular file of at most maxBytes is read, without
    // waiting on what is none; anything else raises ThrowException 6 (not opened: missing, no regular
    // file, too large, no access) or 8 (a read that failed, the memory short), its message naming
    // the path and the reason in the user's words. Without followLinks a symbolic link is no regular file.
    static CArchive LoadFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes, bool followLinks = true);
    // Writes the stored bytes to a temporary file beside path and renames it
    // over path, so a failed save leaves the old file as it was; ThrowException
    // 6 (cannot create) or 11 (write failed).
    void SaveFile(const std::string& path) const;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    template <ArchiveNumber T>
    CArchive& operator<<(T value)
    {
        if (!IsStoring())
            ThrowReadOnly();
        // Straight onto the end: a document file is some million small numbers.
        const std::size_t at = m_data.size();
        m_data.resize(at + sizeof(T));
        auto bits = std::bit_cast<UnsignedOf<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i, bits = static_cast<UnsignedOf<T>>(bits >> 4 >> 4))
            m_data[at + i] = static_cast<std::uint8_t>(bits & 0xFF);
        return *this;
    }

    template <ArchiveNumber T>
    CArchive& operator>>(T& value)
    {
        std::uint8_t bytes[sizeof(T)];
        // A file is some million small numbers: those that fit are taken in place, the rest go through
        // Read, which throws.
        if (m_pos + sizeof(T) <= m_inlineEnd) {
            std::memcpy(bytes, m_data.data() + m_pos, sizeof(T));
            m_pos += sizeof(T);
        } else {
            Read(bytes, sizeof bytes);
        }
        UnsignedOf<T> bits = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            bits = static_cast<UnsignedOf<T>>((bits << 4 << 4) | bytes[i]);
        if constexpr (std::is_same_v<T, bool>)
            value = bits != 0; // any non-zero byte is true
        else
            value = std::bit_cast<T>(bits);
        return *this;
    }

    CArchive& operator<<(std::string_view utf8)
    {
        WriteString(utf8);
        return *this;
    }
    CArchive& operator<<(const char* utf8) { return *this << std::string_view(utf8); }
    CArchive& operator<<(const std::string& utf8) { return *this << std::string_view(utf8); }
    CArchive& operator>>(std::string& utf8)
    {
        utf8 = ReadString();
        return *this;
    }

    // Raw bytes. Read takes exactly size bytes or throws endOfFile.
    void Write(const void* data, std::size_t size);
    void Read(void* data, std::size_t size);
    std::vector<std::uint8_t> ReadBytes(std::size_t size);

    // The string form: a length prefix (one byte below 255; else 0xFF and a
    // 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length), then
    // the CP932 bytes. A text with a character CP932 cannot hold is refused with
    // CArchiveTextException naming the characters, rather than stored changed.
    void WriteString(std::string_view utf8);
    // Also reads the wide form (0xFF, 0xFFFE, then a length in UTF-16 units and
    // UTF-16LE text), which this program never writes. Bytes that are not valid
    // text read as kReplacement, which the file can hold again, and the texts so
    // read are listed in GetRepairedTexts (the bytes go to the trace): one
    // damaged text should not cost the whole file, nor every later save.
    std::string ReadString();
    const std::vector<std::string>& GetRepairedTexts() const { return m_repairedTexts; }
    static constexpr const char* kReplacement = "〓";

    // The count form: 16 bits below 0xFFFF, else 0xFFFF and 32 bits (below
    // 0xFFFFFFFF), else 0xFFFFFFFF and 64 bits.
    void WriteCount(std::uint64_t count);
    std::uint64_t ReadCount();

    // Throws endOfFile unless count items of at least minBytesEach bytes can
    // still be read; call it before allocating for a count read from the stream.
    void RequireBytes(std::uint64_t count, std::size_t minBytesEach = 1) const;
    std::size_t BytesLeft() const { return IsLoading() ? m_data.size() - m_pos : 0; }
    // Sends every number read through Read, for a tool that watches the reads one by one.
    void ReadNumbersThroughRead() { m_inlineEnd = 0; }
    std::size_t GetPosition() const { return m_pos; }
    const std::vector<std::uint8_t>& GetData() const { return m_data; }
    // The bytes, leaving the archive empty: a writer that stores again gives their room to its next
    // archive, which then neither takes it from the system afresh nor grows into it step by step.
    std::vector<std::uint8_t> TakeData() { return std::exchange(m_data, {}); }

private:
    template <class T>
    using UnsignedOf = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t, std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

    std::uint64_t ReadStringLength(bool& wide);
    [[noreturn]] static void ThrowReadOnly();

    Mode m_mode;
    std::vector<std::uint8_t> m_data;
    std::size_t m_pos = 0;
    std::size_t m_inlineEnd = 0; // numbers before this position are read without calling Read
    std::vector<std::string> m_repairedTexts;
};
