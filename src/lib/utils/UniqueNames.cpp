/*
 * Makes and recognises the random name part, and tests whether a path is absolute and free of
 * control characters.
 */
#include "UniqueNames.h"

#include <random>

namespace {

constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsUniqueChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string RandomUniquePart()
{
    thread_local std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive and sizeof counts the closing NUL: 62 characters give 63 - 2, so
    // indices 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string part;
    for (std::size_t i = 0; i < kUniquePartLength; ++i)
        part += kChars[pick(random)];
    return part;
}

bool IsUniquePart(std::string_view part)
{
    if (part.size() != kUniquePartLength)
        return false;
    for (const char c : part)
        if (!IsUniqueChar(c))
            return false;
    return true;
}

bool IsPlainAbsolutePath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control characters.
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}
