#pragma once

#include <string>
#include <vector>

class IniFile;

// The recently opened documents, newest first, at most four. The application keeps it in the
// per-user profile under "Recent File List" ("File1" to "File4").
class RecentFileList {
public:
    static constexpr size_t kMaxEntries = 4;

    // Puts the path first; an entry of the same path further down goes.
    void Add(const std::string& path);
    bool Remove(const std::string& path);
    // Empty past the end.
    std::string Get(size_t index) const;
    const std::vector<std::string>& GetEntries() const { return m_entries; }

    void Load(const IniFile& profile);
    void Save(IniFile& profile) const;

private:
    std::vector<std::string> m_entries;
};
