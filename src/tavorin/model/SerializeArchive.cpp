/*
 * Turns values into the stored forms of the document file and back, and gathers what the user is
 * told after reading. Numbers kept as text are all read through ParseNumberText and then narrowed
 * to the target's width, while the raw forms pass straight to the archive. Warnings build up while
 * records are read; AdoptWarnings merges those of a nested record, and CollectWarnings turns the
 * lot into the final lines. A writer and its reader must be called in the same order, as most
 * items carry no mark of their type.
 */
#include "SerializeArchive.h"

#include "Archive.h"
#include "CorrectionStore.h"
#include "TextUtils.h"

#include <algorithm>
#include <cstdio>
#include <limits>

std::int32_t SerializeArchive::ParseNumberText(const std::string& text)
{
    size_t i = 0;
    // Blanks are the space and the control characters from tab to carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulates in 64 bits and stops growing past the 32-bit range, so any digit count is safe.
    constexpr std::int64_t kCap = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Further digits are still passed over but no longer added. "99999999999" stops growing at
        // 9999999999, far inside 64 bits, and then clamps to 2147483647.
        if (magnitude < kCap)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    // Negated in 64 bits, so "-2147483648" comes out exact instead of overflowing.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool SerializeArchive::IsStoring() const { return archive->IsStoring(); }
bool SerializeArchive::IsLoading() const { return archive->IsLoading(); }

void SerializeArchive::WriteIntText(std::int32_t value)
{
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    archive->WriteString(text);
}

void SerializeArchive::WriteUIntText(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    archive->WriteString(text);
}

void SerializeArchive::WriteByteText(std::uint8_t value)
{
    // Goes through the integer form so that 65 is stored as "65" and not as a character.
    WriteIntText(value);
}

void SerializeArchive::ReadUIntText(std::uint32_t& value)
{
    // The clamp is to the signed range even here: "4294967295" gives 2147483647, while "-1" wraps
    // to 4294967295.
    value = static_cast<std::uint32_t>(ParseNumberText(archive->ReadString()));
}

void SerializeArchive::ReadUIntText(std::int32_t& value)
{
    value = ParseNumberText(archive->ReadString());
}

void SerializeArchive::ReadShortText(std::uint16_t& value)
{
    // Keeps the low 16 bits and does not clamp to them: "70000" gives 4464.
    value = static_cast<std::uint16_t>(static_cast<std::uint32_t>(ParseNumberText(archive->ReadString())) & 0xFFFF);
}

void SerializeArchive::ReadShortText(std::int16_t& value)
{
    std::uint16_t bits = 0;
    ReadShortText(bits);
    // Both "-1" and "65535" arrive as the bits 0xFFFF and give -1.
    value = static_cast<std::int16_t>(bits);
}

void SerializeArchive::ReadNumberText(std::uint8_t& value)
{
    // Keeps the low 8 bits, so "300" gives 44.
    value = static_cast<std::uint8_t>(static_cast<std::uint32_t>(ParseNumberText(archive->ReadString())) & 0xFF);
}

void SerializeArchive::ReadBoolText(bool& value)
{
    // An exact comparison without number parsing: " 1" and "01" are false.
    value = archive->ReadString() == "1";
}

std::int32_t SerializeArchive::ReadIndexText()
{
    std::uint32_t raw = 0;
    ReadUIntText(raw);
    // "-1" wraps to 4294967295 and "4294967295" clamps to 2147483647; both lie above the limit and
    // give -1. The largest index that survives is 2147483646.
    return raw > 0x7FFFFFFEu ? -1 : static_cast<std::int32_t>(raw);
}

void SerializeArchive::WriteBytes(const std::vector<std::uint8_t>& bytes)
{
    // Checked before anything is written, so a refused block leaves no length behind in the
    // archive.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw CArchiveException(CArchiveException::genericException, "byte block too long");
    *archive << static_cast<std::uint32_t>(bytes.size());
    archive->Write(bytes.data(), bytes.size());
}

void SerializeArchive::ReadBytes(std::vector<std::uint8_t>& bytes)
{
    std::uint32_t count = 0;
    *archive >> count;
    bytes = archive->ReadBytes(count); // checks the count against the bytes left first
}

void SerializeArchive::WriteByte(std::uint8_t value) { *archive << value; }

std::uint8_t SerializeArchive::ReadByte()
{
    std::uint8_t value = 0;
    *archive >> value;
    return value;
}

void SerializeArchive::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

bool SerializeArchive::ReadBool() { return ReadByte() != 0; }

void SerializeArchive::WriteInt32(std::int32_t value) { *archive << value; }

std::int32_t SerializeArchive::ReadInt32()
{
    std::int32_t value = 0;
    *archive >> value;
    return value;
}

void SerializeArchive::WriteUInt32(std::uint32_t value) { *archive << value; }

std::uint32_t SerializeArchive::ReadUInt32()
{
    std::uint32_t value = 0;
    *archive >> value;
    return value;
}

void SerializeArchive::WriteString(const std::string& utf8) { archive->WriteString(utf8); }

std::string SerializeArchive::ReadString() { return archive->ReadString(); }

void SerializeArchive::CheckCount(std::uint64_t count, std::size_t minBytesEach) const
{
    archive->RequireBytes(count, minBytesEach);
}

std::size_t SerializeArchive::BytesLeft() const { return archive->BytesLeft(); }

void SerializeArchive::AdoptWarnings(const SerializeArchive& nested)
{
    warnings.insert(warnings.end(), nested.warnings.begin(), nested.warnings.end());
    clampedCorrections.insert(clampedCorrections.end(), nested.clampedCorrections.begin(),
                              nested.clampedCorrections.end());
    // Read from the nested archive itself, which must therefore still exist at this call. The
    // texts that the nested record had adopted follow, so deeper nesting is carried up as well.
    const std::vector<std::string>& repaired = nested.archive->GetRepairedTexts();
    m_nestedRepairedTexts.insert(m_nestedRepairedTexts.end(), repaired.begin(), repaired.end());
    m_nestedRepairedTexts.insert(m_nestedRepairedTexts.end(), nested.m_nestedRepairedTexts.begin(),
                                 nested.m_nestedRepairedTexts.end());
}

std::vector<std::string> SerializeArchive::CollectWarnings(const ItemNamer& nameItem) const
{
    // Works on a copy, so collecting twice gives the same lines and adds nothing to the stored
    // warnings.
    std::vector<std::string> all = warnings;
    if (!clampedCorrections.empty())
        all.push_back(ClampedCorrectionsWarning(clampedCorrections));
    std::vector<std::string> items;
    auto name = [&](const std::string& text) {
        std::string item = nameItem ? nameItem(text) : std::string();
        if (item.empty())
            item = "「" + ShortTextForMessage(text) + "」";
        // Compared after naming: two repaired texts that lead to the same item are listed once, in
        // the order first met. Corrections read as the bound are not merged this way.
        if (std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(std::move(item));
    };
    for (const std::string& text : archive->GetRepairedTexts())
        name(text);
    for (const std::string& text : m_nestedRepairedTexts)
        name(text);
    if (!items.empty())
        all.push_back(RepairedTextsWarning(items));
    return all;
}

std::string SerializeArchive::ItemsNamed(const std::vector<std::string>& items)
{
    // Seven items give the first five and then "ほか2件"; exactly five give no such ending.
    constexpr std::size_t kNamed = 5;
    std::string list;
    for (std::size_t i = 0; i < items.size() && i < kNamed; ++i)
        list += (i ? "、" : "") + items[i];
    if (items.size() > kNamed)
        list += FormatStr("、ほか%zu件", items.size() - kNamed);
    return list;
}

std::string SerializeArchive::RepairedTextsWarning(const std::vector<std::string>& items)
{
    // Starts from a std::string so that the literals and the replacement text are joined by string
    // concatenation.
    return std::string("読めない文字を「") + CArchive::kReplacement + "」に置き換えました。(" + ItemsNamed(items) + ")";
}

std::string SerializeArchive::ClampedCorrectionsWarning(const std::vector<std::string>& items)
{
    return FormatStr("範囲(%dから%dまで)を超える補正値を、範囲の端の値にして読み込みました。(", -kMaxCorrection,
                     kMaxCorrection) +
           ItemsNamed(items) + ")";
}
