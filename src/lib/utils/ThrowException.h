#pragma once

#include <exception>
#include <string>

class ThrowException;

// A failure whose message is the text alone, in the user's words, without the place it was raised at
// (which only the trace keeps): a file refused for what it is, which the user can set right. The
// system's code of the cause, when one was given, goes with it for a caller that words its own advice.
[[noreturn]] void ThrowPlainError(ThrowException e, int errType, const std::string& text, int systemError = 0);

// The program's own failure: where it was raised, an error type indexing the
// fixed message table, and the finished message. Raise it with THROW_ERROR (or
// ThrowError), which fills the message, traces it and throws it by value;
// catch it by reference.
class ThrowException : public std::exception {
public:
    // Only the base name of sourceFile is kept; a null pointer keeps nothing.
    ThrowException(const char* sourceFile, int line);

    int GetErrType() const { return m_errType; }
    const std::string& GetMessage() const { return m_message; } // UTF-8
    const std::string& GetSourceFile() const { return m_sourceFile; }
    int GetLine() const { return m_line; }
    const char* what() const noexcept override { return m_message.c_str(); }
    // The system's code (errno) of the cause; 0 when none was given.
    int GetSystemError() const { return m_systemError; }

private:
    friend void FillThrowException(ThrowException& e, int errType, const std::string& text,
                                   const std::string& systemText);
    friend void ThrowPlainError(ThrowException e, int errType, const std::string& text, int systemError);

    std::string m_sourceFile;
    int m_line = 0;
    int m_errType = 0;
    std::string m_message;
    int m_systemError = 0;
};

// Error types of the message table that callers name.
enum ThrowErrType {
    ERRTYPE_NONE = 0,
    ERRTYPE_FILE_NOT_FOUND = 3,
    ERRTYPE_FILE_OPEN = 6,
    ERRTYPE_FILE_NOT_OPEN = 7,
    ERRTYPE_FILE_READ = 8,
    ERRTYPE_FILE_SYSTEM = 9,
    ERRTYPE_FILE_FORMAT = 10,
    ERRTYPE_FILE_WRITE = 11,
    ERRTYPE_FILE_DELETE = 12,
    ERRTYPE_FILE_COPY = 13,
    ERRTYPE_INTERNAL = 17,
    ERRTYPE_MESSAGE = 19,
    ERRTYPE_FILE_VERSION = 20,
    ERRTYPE_PASSWORD_SET = 21,
    ERRTYPE_PASSWORD_WRONG = 22,
    ERRTYPE_HINT_ENCRYPT = 23,
};

// The message template of an error type (printf form, UTF-8); empty for an
// unknown type.
const char* ThrowErrorTemplate(int errType);

// Fills e from the template of errType and the further arguments, traces the
// message and throws e. The arguments must match the template: the template
// comes from the table, never from user text (type 19 takes the whole message
// as its one "%s" argument). Type 17 appends the system's text for its code
// (strerror) in "[" and "]"; its code is passed as an int or unsigned.
[[noreturn]] void ThrowError(ThrowException e, int errType, ...);

// Type 17 with the text the failing party gave (an office exception's message)
// in place of the system's text for the code.
[[noreturn]] void ThrowInternalError(ThrowException e, unsigned code, const std::string& systemText);

#define THROW_ERROR(type, ...) ThrowError(ThrowException(__FILE__, __LINE__), (type) __VA_OPT__(, ) __VA_ARGS__)
