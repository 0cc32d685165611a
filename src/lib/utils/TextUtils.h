#pragma once

// Small text helpers shared by the whole program. Texts are UTF-8.

#include <cstdarg>
#include <string>
#include <string_view>

// Blank, tab, CR, LF, vertical tab and form feed: what the settings and CSV readers trim.
bool IsBlankChar(char c);
std::string TrimBlanks(std::string_view text);
std::string TrimLeftBlanks(std::string_view text);
std::string TrimRightBlanks(std::string_view text);

// Number texts typed into the numeric inputs; both report whether the text changed.
bool TrimDecimalZeros(std::string& number);
bool TrimLeadingZeros(std::string& number);

std::string IntToStr(int value);
std::string FormatStr(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same from a va_list, which it consumes; empty when the format produces nothing or fails.
std::string FormatStrV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// atoi without its undefined overflow: leading blanks, a sign and digits, saturated to int.
int ParseIntPrefix(std::string_view text);

std::string GetFirstLine(const std::string& text);
std::string UnquoteField(const std::string& text);
std::string FixSignedZero(const std::string& text, const std::string& zeroText);

// Full-width ASCII forms, the ideographic space and katakana to their half-width forms.
// The result holds at most ToHalfWidthMaxChars characters.
constexpr std::size_t ToHalfWidthMaxChars = 1023;
std::string ToHalfWidth(std::string_view text);
// A text as the text search compares it: half-width, ASCII letters in lower case.
std::string FoldForSearch(std::string_view text);

// One cell of the clipboard text, and the inside of a quoted cell that spans lines.
std::string QuoteCell(const std::string& cell);
std::string UnquoteMultilineCell(const std::string& cell);

bool IsValidUtf8(std::string_view text);
// The code point at pos and its length in bytes; a byte that starts no valid sequence is
// answered as U+FFFD of length 1, so walking a text with it always moves on.
char32_t Utf8CharAt(std::string_view text, std::size_t pos, std::size_t& length);
// A text as a message names it: the first line, at most maxChars characters, "…" where cut.
std::string ShortTextForMessage(std::string_view text, std::size_t maxChars = 20);
