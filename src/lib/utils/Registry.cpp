/*
 * Keeps per-user strings in one ini file that is loaded anew for each read or update, so nothing
 * is cached between calls. ReadRegString and WriteRegString are single-value forms of ReadProfile
 * and UpdateProfile, which take the process-wide mutex.
 */
#include "Registry.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "PathUtils.h"

#include <mutex>

namespace {

// Read, change and write back must not interleave between threads of this process.
std::mutex& ProfileMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::string GetProfilePath()
{
    const std::string folder = GetPerUserFolder();
    return folder.empty() ? std::string() : folder + "Profile.ini";
}

std::string ReadRegString(const std::string& subkey, const std::string& name)
{
    std::string value;
    ReadProfile([&](const IniFile& profile) { value = profile.GetString(subkey, name, std::string()); });
    return value;
}

bool WriteRegString(const std::string& subkey, const std::string& name, const std::string& text)
{
    return UpdateProfile([&](IniFile& profile) { profile.SetString(subkey, name, text); });
}

void ReadProfile(const std::function<void(const IniFile& profile)>& read)
{
    IniFile profile;
    if (const std::string path = GetProfilePath(); !path.empty()) {
        // The lock covers only the load; read runs after its release, on a private copy.
        std::lock_guard<std::mutex> lock(ProfileMutex());
        profile.Load(path);
    }
    read(profile);
}

bool UpdateProfile(const std::function<void(IniFile& profile)>& change)
{
    const std::string path = GetProfilePath();
    if (path.empty() || !MakeSureFolderExists(GetPerUserFolder()))
        return false;
    // Held through load, change and save. The mutex is not recursive, so change must not call back
    // into the functions here that read or write the profile.
    std::lock_guard<std::mutex> lock(ProfileMutex());
    IniFile profile;
    profile.Load(path);
    change(profile);
    return profile.Save();
}
