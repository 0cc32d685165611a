/*
 * Converts between UTF-8 and CP932 through iconv, and from UTF-16LE by hand, and collects
 * unconvertible input in a Conversion. Pure ASCII is returned as it came, so the CP932 functions
 * reach iconv only for other texts. Encoding decodes and folds the characters, encodes the whole
 * text and decodes it again as a check, and goes character by character only when that check
 * fails. Decoding makes a single pass and marks bad bytes with U+FFFD. The two converters live as
 * long as their thread and are reset before each non-empty run.
 */
#include "TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <stdexcept>

namespace TextCodec {
namespace {

// One descriptor pair per thread: iconv descriptors carry state and the export
// worker converts too.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        // iconv_open reports failure as -1, not null. Throwing here means the destructor does not
        // run, so iconv_close is not called on an invalid descriptor.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input; on a byte sequence it cannot take, calls onBad(offset) and
    // goes on after that one byte.
    template <class OnBad>
    std::string Run(std::string_view input, OnBad onBad)
    {
        // Most texts of a document file are empty (a lesson's comment): no call into iconv for them.
        if (input.empty())
            return {};
        // With null arguments iconv returns the descriptor to its initial state, so a previous run
        // that stopped inside a sequence cannot affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            // iconv moves in and inLeft past the input it consumed, even when it fails, so the
            // loop can simply call it again with an empty buffer.
            const std::size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            // E2BIG only means that the 1024-byte buffer is full. errno is looked at only after a
            // failure, since a successful call does not set it.
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            // The text converted so far is already in out, so whatever onBad appends lands exactly
            // where the bad byte stood. A sequence cut off at the end of the input also comes
            // here.
            onBad(static_cast<std::size_t>(in - input.data()), out);
            ++in;
            --inLeft;
        }
        return out;
    }

    bool RunStrict(std::string_view input, std::string& out)
    {
        bool clean = true;
        // The bad bytes are skipped, so out receives the rest of the text even when the result is
        // false.
        out = Run(input, [&](std::size_t, std::string&) { clean = false; });
        return clean;
    }

private:
    iconv_t m_cd;
};

Converter& Encoder()
{
    // Opened at the thread's first call; if iconv lacks the conversion, the exception comes out of
    // that call, and the next call tries again.
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

Converter& Decoder()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

constexpr char32_t kReplacement = 0xFFFD;

// ASCII is the same bytes in UTF-8 and CP932, both ways; most texts of a document file are numbers.
bool IsAscii(std::string_view text)
{
    // char may be signed, hence the cast: without it a byte such as 0xE3 could compare as negative
    // and pass for ASCII.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool DecodeUtf8At(std::string_view s, std::size_t pos, char32_t& c, std::size_t& length)
{
    // pos must be inside s. When the result is false, c and length may be unset or half computed
    // and must not be used.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        c = lead;
        length = 1;
        return true;
    }
    // min is the smallest code point that needs this many bytes. C0 80 decodes to 0, which is
    // below 0x80, and is refused as overlong.
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (pos + length > s.size())
        return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    return c >= min && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

std::u32string DecodeUtf8(std::string_view utf8, std::vector<std::size_t>& invalidOffsets)
{
    std::u32string chars;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c;
        std::size_t length;
        if (DecodeUtf8At(utf8, pos, c, length)) {
            chars.push_back(c);
            pos += length;
        } else {
            // Only one byte is skipped, so the tail of a broken sequence is reported too: E3 81 41
            // gives offsets 0 and 1, then the letter A.
            invalidOffsets.push_back(pos);
            ++pos;
        }
    }
    return chars;
}

} // namespace

void AppendUtf8(std::string& out, char32_t c)
{
    // The code point is cut into groups of six bits from the right, and the lead byte takes what
    // remains: U+301C becomes E3 80 9C.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t FoldForCp932(char32_t c)
{
    // No target is itself a case here, so folding a text that is already folded changes nothing.
    switch (c) {
    case 0x301C: return 0xFF5E; // WAVE DASH -> FULLWIDTH TILDE
    case 0x2016: return 0x2225; // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x2212: return 0xFF0D; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x00A2: return 0xFFE0; // CENT SIGN
    case 0x00A3: return 0xFFE1; // POUND SIGN
    case 0x00AC: return 0xFFE2; // NOT SIGN
    case 0x2014: return 0x2015; // EM DASH -> HORIZONTAL BAR
    case 0x00A5: return 0xFFE5; // YEN SIGN: iconv would make it a backslash
    case 0x203E: return 0xFFE3; // OVERLINE: iconv would make it a tilde
    case 0x00A6: return 0xFFE4; // BROKEN BAR
    default: return c;
    }
}

std::string FoldForCp932(std::string_view utf8)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c;
        std::size_t length;
        if (DecodeUtf8At(utf8, pos, c, length)) {
            AppendUtf8(out, FoldForCp932(c));
            pos += length;
        } else {
            // Invalid bytes are copied unchanged and not reported; this overload has no way to
            // return offsets.
            out += utf8[pos++];
        }
    }
    return out;
}

Conversion Utf8ToCp932(std::string_view utf8)
{
    Conversion result;
    if (IsAscii(utf8)) {
        result.text = utf8;
        return result;
    }
    std::u32string chars = DecodeUtf8(utf8, result.invalidOffsets);
    std::string folded;
    // The characters are folded in place, so the slow path below tests, and reports in
    // unencodable, the folded forms.
    for (char32_t& c : chars) {
        c = FoldForCp932(c);
        AppendUtf8(folded, c);
    }

    std::string encoded;
    std::string back;
    // Comparing the text read back catches characters that encode but decode to something else.
    // Texts with broken UTF-8 can succeed here as well: the bad bytes are already left out and
    // their offsets stay in the result.
    if (Encoder().RunStrict(folded, encoded) && Decoder().RunStrict(encoded, back) && back == folded) {
        result.text = std::move(encoded);
        return result;
    }
    // Slow path, only for texts with a problem: find which characters fail.
    for (char32_t c : chars) {
        std::string one;
        AppendUtf8(one, c);
        if (Encoder().RunStrict(one, encoded) && Decoder().RunStrict(encoded, back) && back == one) {
            result.text += encoded;
        } else if (result.unencodable.find(c) == std::u32string::npos) {
            result.unencodable += c;
        }
    }
    return result;
}

Conversion Cp932ToUtf8(std::string_view cp932)
{
    Conversion result;
    if (IsAscii(cp932)) {
        result.text = cp932;
        return result;
    }
    result.text = Decoder().Run(cp932, [&](std::size_t offset, std::string& out) {
        result.invalidOffsets.push_back(offset);
        AppendUtf8(out, kReplacement);
    });
    return result;
}

Conversion Utf16LeToUtf8(std::string_view bytes)
{
    Conversion result;
    // The low byte comes first, so 1C 30 is U+301C. The caller checks that both bytes exist.
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    std::size_t pos = 0;
    while (pos + 1 < bytes.size()) {
        char32_t c = unit(pos);
        std::size_t length = 2;
        // A high surrogate counts only with a low one right behind it. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && pos + 3 < bytes.size() && unit(pos + 2) >= 0xDC00 &&
            unit(pos + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(pos + 2) - 0xDC00);
            length = 4;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // length stays 2, so the unit after an unpaired surrogate is examined on its own.
            result.invalidOffsets.push_back(pos);
            c = kReplacement;
        }
        AppendUtf8(result.text, c);
        pos += length;
    }
    // An odd number of bytes leaves one over, which is reported as invalid.
    if (pos < bytes.size()) {
        result.invalidOffsets.push_back(pos);
        AppendUtf8(result.text, kReplacement);
    }
    return result;
}

std::string DescribeProblems(const Conversion& conversion, std::string_view input)
{
    std::string text;
    const auto separate = [&] {
        if (!text.empty())
            text += ", ";
    };
    for (char32_t c : conversion.unencodable) {
        separate();
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
        text += code;
        AppendUtf8(text, c);
    }
    for (std::size_t offset : conversion.invalidOffsets) {
        separate();
        char item[48];
        // input has to be the text that was converted, since the offsets index into it; an offset
        // past its end is shown as 0x00.
        const unsigned value = offset < input.size() ? static_cast<unsigned char>(input[offset]) : 0u;
        std::snprintf(item, sizeof item, "0x%02X at byte %zu", value, offset);
        text += item;
    }
    return text;
}

} // namespace TextCodec
