#pragma once

#include "DocFileTestSupport.h"

#include <functional>
#include <string>

namespace docfile {

// Builds document files byte by byte from the layout. Texts are given as the bytes the file holds
// (ASCII here), so the fixture does not depend on the archive's text conversion.
class FixtureBytes {
public:
    FixtureBytes& U8(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    FixtureBytes& U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    FixtureBytes& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    // Below 255 bytes: one length byte.
    FixtureBytes& Text(const std::string& bytes)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(bytes.size()));
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The time record: the marker, then the 64-bit time value of that day's midnight.
    FixtureBytes& Day(int year, int month, int day)
    {
        const std::int64_t time = Date(year, month, day).GetTime();
        U32(0x8000000A);
        U32(static_cast<std::uint32_t>(time));
        return U32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(time) >> 32));
    }
    FixtureBytes& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// The record another class writes of itself, in the form of format word version: the fixtures
// take those from their owners and lay out only what the document file itself adds.
inline Bytes RecordOf(std::uint32_t version, const std::function<void(SerializeArchive&)>& write)
{
    CArchive ar(CArchive::store);
    SerializeArchive sar(ar, version);
    write(sar);
    return ar.GetData();
}

// The payload of the held hour types' section around a record: its bytes as texts of hexadecimal
// digits, 64 to a text, after their count.
inline Bytes HeldColumnsSection(const FixtureBytes& record)
{
    std::string digits;
    for (const std::uint8_t byte : record.Get()) {
        static const char kHex[] = "0123456789ABCDEF";
        digits += kHex[byte >> 4];
        digits += kHex[byte & 0xF];
    }
    FixtureBytes section;
    section.Text(std::to_string((digits.size() + 63) / 64));
    for (size_t at = 0; at < digits.size(); at += 64)
        section.Text(digits.substr(at, 64));
    return section.Get();
}

} // namespace docfile
