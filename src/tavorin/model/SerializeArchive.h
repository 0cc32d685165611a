#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CArchive;

// Format words of the document file that records test against.
namespace DocFormat {
constexpr std::uint32_t kCurrent = 0x00020004;
constexpr std::uint32_t kCurrentWithPassword = 0x10020004;
} // namespace DocFormat

// The record handed to every Serialize: the archive, the document's format word as written or read,
// and the warnings that readers collect where they keep going after something they could not take whole
// (the document shows them together once the file is open).
//
// Every stored item is one of five forms: a text (the archive's length-prefixed CP932 string, UTF-8 in
// memory), a number as decimal text, a flag as the text "1" or "0", a raw little-endian number, or a byte
// block (32-bit length, then the bytes).
//
// Every count read from a file goes through CheckCount before anything is allocated for it; a count the
// data left cannot hold is the archive's normal read error.
struct SerializeArchive {
    SerializeArchive(CArchive& ar, std::uint32_t formatVersion) : archive(&ar), version(formatVersion) {}

    CArchive* archive; // not owned
    std::uint32_t version;
    std::vector<std::string> warnings;
    std::vector<std::string> clampedCorrections;

    bool IsStoring() const;
    bool IsLoading() const;

    // Numbers as decimal text.
    void WriteIntText(std::int32_t value);
    void WriteUIntText(std::uint32_t value);
    void WriteByteText(std::uint8_t value);
    // Read as a signed decimal number clamped to the signed 32-bit range, then kept in the target's width.
    void ReadUIntText(std::uint32_t& value);
    void ReadUIntText(std::int32_t& value);
    void ReadShortText(std::uint16_t& value);
    void ReadShortText(std::int16_t& value);
    void ReadNumberText(std::uint8_t& value);
    // True exactly when the text is "1".
    void ReadBoolText(bool& value);

    // Byte blocks.
    void WriteBytes(const std::vector<std::uint8_t>& bytes);
    void ReadBytes(std::vector<std::uint8_t>& bytes);

    // Raw forms used by the records.
    void WriteByte(std::uint8_t value);
    std::uint8_t ReadByte();
    void WriteBool(bool value);  // one byte 0 or 1
    bool ReadBool();             // any non-zero byte is true
    void WriteInt32(std::int32_t value);
    std::int32_t ReadInt32();
    void WriteUInt32(std::uint32_t value);
    std::uint32_t ReadUInt32();
    void WriteString(const std::string& utf8);
    std::string ReadString();

    // Reads a 32-bit value where older writers produced -1 or a clamped 4294967295: above 0x7FFFFFFE is -1.
    std::int32_t ReadIndexText();

    // Throws the archive's read error unless count items of at least minBytesEach bytes fit in what is left.
    void CheckCount(std::uint64_t count, std::size_t minBytesEach) const;
    std::size_t BytesLeft() const;

    void AddWarning(const std::string& text) { warnings.push_back(text); }
    // Takes the warnings, the corrections read as the bound and the repaired texts of a record read from
    // bytes of its own (a section that keeps a record inside its texts), to be reported with this archive's.
    void AdoptWarnings(const SerializeArchive& nested);
    // A correction beyond the bound was read as the bound: the item it belongs to, named for the user.
    void NoteClampedCorrection(const std::string& item) { clampedCorrections.push_back(item); }
    // The readers' warnings, then one line for the corrections read as the bound and one for the texts
    // the archive had to repair, for the one report after opening. nameItem names the item a repaired
    // text belongs to ("先生「〓田」"); without it, or where it answers nothing, the text itself is named.
    using ItemNamer = std::function<std::string(const std::string& text)>;
    std::vector<std::string> CollectWarnings(const ItemNamer& nameItem = {}) const;
    static std::string RepairedTextsWarning(const std::vector<std::string>& items);
    static std::string ClampedCorrectionsWarning(const std::vector<std::string>& items);
    // The first few items, then how many more: "A、B、C、D、E、ほか2件".
    static std::string ItemsNamed(const std::vector<std::string>& items);

    // Converts a decimal text as the number readers do: skip leading blanks, optional sign, digits up to
    // the first other character, no digits gives 0, clamped to the signed 32-bit range.
    static std::int32_t ParseNumberText(const std::string& text);

private:
    std::vector<std::string> m_nestedRepairedTexts;
};

// Root of every object stored in the document file: one operation writes or reads it, by the archive's
// direction, with the same fields in the same order both ways.
class SerializeBase {
public:
    virtual ~SerializeBase() = default;
    virtual void Serialize(SerializeArchive& ar) = 0;
};
