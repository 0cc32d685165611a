#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 in memory and code page 932 in the document file; this is the
// one place that converts between them. Nothing is ever replaced by "?" behind
// the caller's back: whatever cannot be converted is reported.
namespace TextCodec {

struct Conversion {
    // The converted text. When something could not be converted it holds the
    // rest: unencodable characters are left out, each invalid byte of a decoded
    // text becomes U+FFFD.
    std::string text;
    // Encoding: the characters that have no CP932 form, once each, in order.
    std::u32string unencodable;
    // Byte offsets into the input of bytes that are not valid text in the input's
    // own encoding (broken UTF-8 when encoding, broken CP932 when decoding).
    std::vector<std::size_t> invalidOffsets;

    bool Ok() const { return unencodable.empty() && invalidOffsets.empty(); }
};

// Folds the characters Linux input methods produce where Windows text has a
// near twin (U+301C WAVE DASH -> U+FF5E, U+2212 MINUS SIGN -> U+FF0D, ...), then
// encodes. A character counts as encodable only when it reads back as itself
// (after folding), so one-way mappings are reported too.
Conversion Utf8ToCp932(std::string_view utf8);
Conversion Cp932ToUtf8(std::string_view cp932);

// The folding alone, for input checks that want to show what will be stored.
std::string FoldForCp932(std::string_view utf8);
char32_t FoldForCp932(char32_t c);

// UTF-16LE (the wide text of old archives) to UTF-8; unpaired surrogates are
// reported like invalid bytes (offset of their first byte) and become U+FFFD.
Conversion Utf16LeToUtf8(std::string_view bytes);

// "U+301C 〜, U+1F600 😀": the problem characters of a conversion for messages.
std::string DescribeProblems(const Conversion& conversion, std::string_view input);

void AppendUtf8(std::string& out, char32_t c);

} // namespace TextCodec
