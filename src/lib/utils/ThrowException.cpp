/*
 * Builds the text of a ThrowException, writes it to the log and throws it. ThrowError formats a
 * message from the table by error type, ThrowInternalError does the same with a system text from
 * the caller, and both finish through FillThrowException and TraceAndThrow. ThrowPlainError takes
 * a finished text and logs and throws by itself. Logging comes before the throw in all three.
 */
#include "ThrowException.h"

#include "Log.h"
#include "TextUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Kept verbatim: these texts are what users and support know.
const char* const kMessageTable[] = {
    "",
    "[%s] ポインタがNULLです。",
    "[%s] パスが見つかりません。",
    "[%s] ファイルが見つかりません。",
    "[%s] はディレクトリではありません。",
    "[%s] はファイルではありません。",
    "[%s] ファイルが開けません。",
    "[%s] ファイルを開いていません。",
    "[%s] ファイルが読み込めませんでした(err=%d)。",
    "ファイルシステムエラー[%s]",
    "[%s] ファイルが読み込めませんでした。フォーマットが不正です。",
    "[%s] ファイルの書き込みに失敗しました。",
    "[%s] ファイルの削除に失敗しました。",
    "ファイルののコピーに失敗しました。[%s]→[%s]",
    " 0除算が発生しました。",
    "メモリが確保できませんでした。[%d]byte",
    "カレントディレクトリ名が長すぎます。[%d]byteより短い必要があります。",
    "Innernal Err.hr=%x",
    "Unknown Err.",
    "%s",
    "対応していないファイルバージョンです。最新版をインストール後、開き直してください。",
    "パスワード設定しているため、ファイルは開けません。",
    "パスワードが間違ています。ファイルは開けません。",
    "ヒントの暗号化に失敗しました。別のキーワードを試してください。",
};

constexpr std::size_t kMaxTextBytes = 2047;
constexpr std::size_t kMaxSystemTextBytes = 1023;

// Cuts to at most maxBytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // text[end] is the first byte to be dropped. While it is a continuation byte the cut would
    // split a character, so it moves back to the lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string FormatTemplate(const char* format, va_list args)
{
    return CutUtf8(FormatStrV(format, args), kMaxTextBytes);
}

// Turns separate arguments into the va_list that FormatTemplate needs, for ThrowInternalError.
std::string FormatTable(int errType, ...)
{
    va_list args;
    va_start(args, errType);
    std::string text = FormatTemplate(ThrowErrorTemplate(errType), args);
    va_end(args);
    return text;
}

// glibc answers "Unknown error N" for codes it has no text for; that is no text.
std::string SystemTextOf(unsigned code)
{
    char buffer[kMaxSystemTextBytes + 1];
    // The GNU strerror_r returns its text, which need not be in buffer, so only the returned
    // pointer is used.
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0)
        return {};
    return CutUtf8(text, kMaxSystemTextBytes);
}

[[noreturn]] void TraceAndThrow(ThrowException& e)
{
    Log scope;
    scope.WriteString(e.GetMessage());
    throw e;
}

} // namespace

ThrowException::ThrowException(const char* sourceFile, int line) : m_line(line)
{
    if (sourceFile != nullptr) {
        // Keeps the file name only: src/lib/a.cpp becomes a.cpp.
        const char* slash = std::strrchr(sourceFile, '/');
        m_sourceFile = slash != nullptr ? slash + 1 : sourceFile;
    }
}

const char* ThrowErrorTemplate(int errType)
{
    // The error type is the index into the table, so its entries must keep their order. An unknown
    // type gives an empty template and thus an empty text.
    if (errType < 0 || errType >= static_cast<int>(std::size(kMessageTable)))
        return "";
    return kMessageTable[errType];
}

void FillThrowException(ThrowException& e, int errType, const std::string& text, const std::string& systemText)
{
    e.m_errType = errType;
    char head[64];
    std::snprintf(head, sizeof head, "(%4d): errtype(%4d) : ", e.m_line, errType);
    e.m_message = e.m_sourceFile + head + text;
    if (!systemText.empty())
        e.m_message += "[" + systemText + "]";
}

void ThrowError(ThrowException e, int errType, ...)
{
    va_list args;
    va_start(args, errType);
    std::string systemText;
    if (errType == ERRTYPE_INTERNAL) {
        // The code is read from a copy, so args still starts at it when the template is formatted.
        // For this type the first argument must therefore be an unsigned int.
        va_list first;
        va_copy(first, args);
        systemText = SystemTextOf(va_arg(first, unsigned));
        va_end(first);
    }
    const std::string text = FormatTemplate(ThrowErrorTemplate(errType), args);
    va_end(args);
    FillThrowException(e, errType, text, systemText);
    TraceAndThrow(e);
}

void ThrowPlainError(ThrowException e, int errType, const std::string& text, int systemError)
{
    e.m_errType = errType;
    e.m_systemError = systemError;
    // The message is the bare text; file, line and type go only to the log. The text is appended
    // rather than used as a format, so percent signs in it are harmless.
    e.m_message = CutUtf8(text, kMaxTextBytes);
    Log scope;
    scope.WriteString(FormatStr("%s(%4d): errtype(%4d) : ", e.m_sourceFile.c_str(), e.m_line, errType) + e.m_message);
    throw e;
}

void ThrowInternalError(ThrowException e, unsigned code, const std::string& systemText)
{
    // The system text comes from the caller here instead of being looked up from the code.
    FillThrowException(e, ERRTYPE_INTERNAL, FormatTable(ERRTYPE_INTERNAL, code),
                       CutUtf8(systemText, kMaxSystemTextBytes));
    TraceAndThrow(e);
}
