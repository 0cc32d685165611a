/*
 * Keeps a short list of distinct paths, compared as exact strings, and copies it to and from
 * numbered keys in one section of an INI profile.
 */
#include "RecentFileList.h"

#include "IniFile.h"

#include <algorithm>

namespace {

const char* const kSection = "Recent File List";

std::string KeyOf(size_t index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

void RecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    // Taken out first, so adding b to a, b, c gives b, a, c and no path stands twice.
    Remove(path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > kMaxEntries)
        m_entries.resize(kMaxEntries);
}

bool RecentFileList::Remove(const std::string& path)
{
    auto it = std::find(m_entries.begin(), m_entries.end(), path);
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

std::string RecentFileList::Get(size_t index) const
{
    return index < m_entries.size() ? m_entries[index] : std::string();
}

void RecentFileList::Load(const IniFile& profile)
{
    m_entries.clear();
    for (size_t i = 0; i < kMaxEntries; ++i) {
        const std::string path = profile.GetString(kSection, KeyOf(i), std::string());
        // Gaps and repeats are dropped: the slots a, empty, a, b load as a, b.
        if (!path.empty() && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(path);
    }
}

void RecentFileList::Save(IniFile& profile) const
{
    // Slots past the end are written as empty strings, so paths of a longer earlier list do not
    // come back.
    for (size_t i = 0; i < kMaxEntries; ++i)
        profile.SetString(kSection, KeyOf(i), Get(i));
}
