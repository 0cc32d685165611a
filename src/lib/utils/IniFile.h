#pragma once

#include "ColorRef.h"
#include "FileUtils.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// A settings file of "[section]" lines and "key=value" lines, held whole in memory.
// Sections and keys compare without regard to ASCII case and keep the case they were first
// stored with. Load reads the file once; Save writes everything back sorted, with the keys
// of a section padded to one width, so comments and hand layout are not kept.
//
// A ";" starts a comment at the start of a line or after a blank or tab, so a value such
// as "/a;b" reads back as written. Files are UTF-8; one that is not valid UTF-8 is read as
// code page 932, as files carried over from Windows are. A line holding a NUL byte is damage
// and is not read.
class IniFile {
public:
    IniFile() = default;
    virtual ~IniFile() = default;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // No settings file comes near this; a larger one is damage and is not read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // Reads the file once: an object already loaded answers true and keeps what it has.
    // A missing file leaves the object loaded and empty, so later values are saved there.
    // One that is there but cannot be read (no permission, a read error, too large, no
    // regular file) leaves it loaded and empty too, and is never replaced by Save.
    bool Load(const std::string& path);
    // Writes the whole file (an empty path means the stored one) through a temporary file
    // renamed over the old one; false when there is no path, the path is a file Load found
    // but could not read, or the write failed.
    bool Save(const std::string& path = std::string());
    // Why Load did not read the file; None when it did or there was none.
    const FileReadFailure& GetReadFailure() const { return m_readFailure; }
    // Load found a file there that it could not read.
    bool IsUnreadable() const;
    void SetPath(const std::string& path);
    const std::string& GetPath() const { return m_path; }
    bool IsLoaded() const { return m_loaded; }
    virtual std::string GetFolder() const;
    std::string ToRelativePath(const std::string& path) const;

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    bool GetBool(const std::string& section, const std::string& key, bool defaultValue) const;
    ColorRef GetColor(const std::string& section, const std::string& key, ColorRef defaultValue) const;
    std::vector<ColorRef> GetColorList(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const;
    std::vector<std::string> GetStringList(const std::string& section, const std::string& key,
                                           const std::string& defaultValue) const;
    // The value made absolute against the file's folder.
    std::string GetPathValue(const std::string& section, const std::string& key,
                             const std::string& defaultValue) const;

    // Line breaks in a value, key or section become blanks: a value can never add a line.
    bool SetString(const std::string& section, const std::string& key, const std::string& value);
    bool SetInt(const std::string& section, const std::string& key, int value);
    bool SetColor(const std::string& section, const std::string& key, ColorRef value);

    // "255,  0,128", "255 0 128" and the like as a colour; each part clamped to 0..255.
    static ColorRef ParseColor(const std::string& text);

protected:
    // After every change; Load reports itself with three empty texts.
    virtual void OnChanged(const std::string& section, const std::string& key, const std::string& value);

private:
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using KeyMap = std::map<std::string, std::string, NoCaseLess>;

    bool ReadLines(std::vector<std::string>& lines);
    void Parse(const std::vector<std::string>& lines);
    void StoreSection(const std::string& name, const KeyMap& keys);
    std::string BuildText() const;

    std::string m_path;
    std::string m_folder;
    bool m_loaded = false;
    FileReadFailure m_readFailure;
    std::string m_unreadablePath; // kept whatever SetPath later does, so a save never reaches it
    std::map<std::string, KeyMap, NoCaseLess> m_sections;
};
