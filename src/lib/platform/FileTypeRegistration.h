#pragma once

#include <filesystem>
#include <string>

// Makes the program the opener of its document files for the current user, the way the desktop
// finds openers: a MIME package in "$XDG_DATA_HOME/mime/packages" (the MIME database refreshed) and
// a desktop entry in "$XDG_DATA_HOME/applications" whose command is this program.
struct FileTypeRegistration {
    // The program the desktop entry starts (absolute).
    std::string program;
    // The shipped desktop entry and MIME package, copied; the icon is named by its absolute path.
    std::filesystem::path desktopEntry;
    std::filesystem::path mimePackage;
    std::filesystem::path icon;
    // A file name of the document type, asked about its opener.
    std::string sampleFileName;
};

enum class FileTypeRegistrationResult {
    // The document type already has a default opener (this program or another): nothing written.
    AlreadyOpened,
    Registered,
    // The shipped files are missing or the user's folders cannot be written.
    Failed,
};

// Registers only when the document type has no default opener yet, so that a system-wide
// installation, an earlier registration or the user's own choice is left alone.
FileTypeRegistrationResult RegisterFileTypeIfUnopened(const FileTypeRegistration& registration);

// True when a file of that name has a default opener for the user.
bool HasDefaultOpener(const std::string& sampleFileName);

// The desktop entry with its "Exec" and "Icon" keys pointing at the program and the icon.
std::string MakeUserDesktopEntry(const std::string& shippedEntry, const std::string& program, const std::string& icon);

// One argument of a desktop entry's "Exec" value, quoted and escaped so that the desktop passes
// it back unchanged.
std::string QuoteExecArgument(const std::string& argument);
