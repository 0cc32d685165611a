#include "DocFileTags.h"

#include "Archive.h"

namespace DocFileTags {

namespace {

bool IsLeadByte(unsigned char c)
{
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

} // namespace DocFileTags
