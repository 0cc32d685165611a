/*
 * Converts between local paths and the file URLs the office works with. Both directions go byte by
 * byte, so UTF-8 sequences pass through without being decoded.
 */
#include "OfficeUrl.h"

#include <filesystem>

std::string FileUrlFromPath(const std::string& path)
{
    std::string absolute = path;
    if (!path.empty() && path.front() != '/') {
        std::error_code ec;
        const std::filesystem::path made = std::filesystem::absolute(path, ec);
        if (!ec)
            absolute = made.string();
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 when shifted.
    for (const unsigned char c : absolute) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High half first: a blank, 0x20, becomes "%20".
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

std::string PathFromFileUrl(const std::string& url)
{
    const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return std::string();
    std::string rest = url.substr(scheme.size());
    // "file://localhost/..." names this machine too.
    if (rest.compare(0, 9, "localhost") == 0)
        rest.erase(0, 9);
    if (rest.empty() || rest.front() != '/')
        return std::string();
    auto hexValue = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // A "%" without two hex digits after it is kept literally; "%41" gives 4 * 16 + 1 = 65, an
        // "A".
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return path;
}
