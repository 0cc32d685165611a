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
    // The document type already has a default opener (this program or another), or the program is
    // installed and its own entry is the desktop's: nothing written.
    AlreadyOpened,
    Registered,
    // The installed program removed the user's registration of another copy (a build's), whose
    // entry shadowed the installed one: the desktop now opens the files in the installed program.
    TakenOver,
    // The shipped files are missing or the user's folders cannot be written.
    Failed,
};

// Registers only when the document type has no default opener yet, so that a system-wide
// installation, an earlier registration or the user's own choice is left alone. An installed program
// registers nothing for the user: it takes over a per-user entry of its name that starts another copy.
FileTypeRegistrationResult RegisterFileTypeIfUnopened(const FileTypeRegistration& registration);

// Whether the desktop entry is one of the system-wide ones the desktop reads ($XDG_DATA_DIRS): the
// program that shipped it is installed.
bool IsInstalledEntry(const std::filesystem::path& desktopEntry);

// The program a desktop entry starts, its "Exec" read as the desktop reads it; empty without one.
std::string EntryProgram(const std::filesystem::path& entry);

// True when a file of that name has a default opener for the user.
bool HasDefaultOpener(const std::string& sampleFileName);

// The desktop entry with its "Exec" and "Icon" keys pointing at the program and the icon.
std::string MakeUserDesktopEntry(const std::string& shippedEntry, const std::string& program, const std::string& icon);

// One argument of a desktop entry's "Exec" value, escaped so that the desktop passes it back
// unchanged: quoted only when it holds a character the desktop reserves.
std::string QuoteExecArgument(const std::string& argument);
