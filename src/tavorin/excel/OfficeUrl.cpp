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
    for (const unsigned char c : absolute) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}
