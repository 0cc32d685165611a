/*
 * Decides whether the bytes at the archive's position can be a section tag, and turns binary
 * records into texts that pass as tags. The tag check looks at the raw bytes first and moves the
 * archive on only once they are accepted. Records are written as hexadecimal texts within the same
 * length limit, so a reader without their tag can carry them along.
 */
#include "DocFileTags.h"

#include "Archive.h"

namespace DocFileTags {

namespace {

bool IsLeadByte(unsigned char c)
{
    // The gap from 0xA0 to 0xDF holds the half-width katakana, which are single bytes.
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

bool IsPrintableSingle(unsigned char c)
{
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
}

// cut: the bytes are the start of a longer text, so a lead byte may end them.
bool IsPrintableCp932(std::string_view bytes, bool cut)
{
    // 0x83 0x41 passes as one character; 0x83 alone at the end passes only when cut is set. Empty
    // input passes, so callers that need a byte check for it themselves.
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsPrintableSingle(c))
            continue;
        if (!IsLeadByte(c))
            return false;
        if (i + 1 >= bytes.size())
            return cut;
        if (!IsTrailByte(static_cast<unsigned char>(bytes[i + 1])))
            return false;
        ++i;
    }
    return true;
}

} // namespace

bool IsPlausibleTagBytes(std::string_view bytes)
{
    return !bytes.empty() && bytes.size() <= kMaxTagBytes && IsPrintableCp932(bytes, false);
}

TagRead ReadTag(SerializeArchive& ar, std::string& tag)
{
    tag.clear();
    const CArchive& archive = *ar.archive;
    const size_t left = archive.BytesLeft();
    if (left == 0)
        return TagRead::End;
    // A look at the stored bytes that leaves the position alone, so an implausible tag is still
    // unread when the caller is told.
    const std::uint8_t* at = archive.GetData().data() + archive.GetPosition();
    // A tag is short, so its length is the one-byte form; 0xFF starts a longer text.
    const size_t length = at[0];
    if (length == 0 || length > kMaxTagBytes)
        return TagRead::Implausible;
    const char* text = reinterpret_cast<const char*>(at + 1);
    // A file cut inside a tag ends the sections quietly, unless what is there could be no tag at all.
    if (left < 1 + length)
        return IsPrintableCp932(std::string_view(text, left - 1), true) ? TagRead::End : TagRead::Implausible;
    if (!IsPlausibleTagBytes(std::string_view(text, length)))
        return TagRead::Implausible;
    tag = ar.ReadString();
    return TagRead::Tag;
}

std::string UnreadablePartWarning()
{
    return "このファイルには、新しいバージョンで書かれた読み込めない部分があります。"
           "ファイルのこれより後の内容は読み込んでいないため、このまま保存すると失われます。";
}

void WriteRecordAsTags(SerializeArchive& ar, const std::vector<std::uint8_t>& record)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::vector<std::string> texts;
    for (const std::uint8_t byte : record) {
        // Two digits are added at a time, so no byte is split between texts. A record of 70 bytes
        // becomes texts of 64, 64 and 12 digits; an empty one is just the count 0.
        if (texts.empty() || texts.back().size() + 2 > kMaxTagBytes)
            texts.emplace_back();
        texts.back() += kDigits[byte >> 4];
        texts.back() += kDigits[byte & 0xF];
    }
    ar.WriteUIntText(static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts)
        ar.WriteString(text);
}

std::optional<std::vector<std::uint8_t>> ReadRecordAsTags(SerializeArchive& ar)
{
    std::uint32_t textCount = 0;
    ar.ReadUIntText(textCount);
    ar.CheckCount(textCount, 2);
    // All texts are taken before any is judged, so a refused record still leaves the archive
    // behind it, at the next tag.
    std::vector<std::string> texts(textCount);
    for (std::string& text : texts)
        text = ar.ReadString();
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> record;
    for (const std::string& text : texts) {
        // The even length is what makes the read of the second digit below stay inside the text.
        if (text.empty() || text.size() % 2 != 0 || text.size() > kMaxTagBytes)
            return std::nullopt;
        for (size_t at = 0; at < text.size(); at += 2) {
            const int high = digit(text[at]);
            const int low = digit(text[at + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            record.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
    }
    return record;
}

} // namespace DocFileTags
