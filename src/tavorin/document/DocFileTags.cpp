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

} // namespace

bool IsPlausibleTagBytes(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > kMaxTagBytes)
        return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsPrintableSingle(c))
            continue;
        if (!IsLeadByte(c) || i + 1 >= bytes.size() || !IsTrailByte(static_cast<unsigned char>(bytes[i + 1])))
            return false;
        ++i;
    }
    return true;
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
    if (left < 1 + length)
        return TagRead::End;
    if (!IsPlausibleTagBytes(std::string_view(reinterpret_cast<const char*>(at + 1), length)))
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
