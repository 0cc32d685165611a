/*
 * Carries a dialog's settings between its file and the LoadSetting and SaveSetting overrides, and
 * decides which keys the dialog keeps. Reading and writing both start by resolving the path, which
 * is kept once found, so a later change of folder or name does not move it.
 */
#include "DialogSettings.h"

#include "IniFile.h"
#include "Log.h"
#include "PathUtils.h"

#include <wx/defs.h>

#include <exception>

std::string DialogBaseCore::s_iniFolder;

void DialogBaseCore::LoadSetting(IniFile&)
{
}

void DialogBaseCore::SaveSetting(IniFile&)
{
}

bool DialogBaseCore::ResolveIniPath()
{
    if (m_iniPath.empty()) {
        const std::string name = GetIniFileName();
        if (!name.empty()) {
            // Folder and name are joined as they stand: "/a/b" and "x.ini" would give "/a/bx.ini".
            if (!s_iniFolder.empty())
                m_iniPath = s_iniFolder + name;
            else
                m_iniPath = GetAppDataFolder() + GetModuleTitle() + "/" + name;
        }
    }
    return !m_iniPath.empty();
}

void DialogBaseCore::ReadSettingsFile()
{
    if (!ResolveIniPath())
        return;
    IniFile file;
    file.Load(m_iniPath);
    LoadSetting(file);
}

bool DialogBaseCore::WriteSettingsFile()
{
    // No file name means there is nothing to save, which counts as success.
    if (!ResolveIniPath())
        return true;
    // A file that is there but could not be read may hold what the user set; it is never
    // written over with what the dialog knows.
    IniFile existing;
    existing.Load(m_iniPath);
    if (existing.IsUnreadable()) {
        Log log("DialogBaseCore::WriteSettingsFile", false, false);
        log.Write("settings file cannot be read, so it is not replaced: %s", m_iniPath.c_str());
        return false;
    }
    // SaveSetting starts from an empty object, not from the one loaded above, so an entry it does
    // not write is gone from the new file.
    IniFile file;
    try {
        SaveSetting(file);
    } catch (const std::exception& e) {
        Log log("DialogBaseCore::WriteSettingsFile", false, false);
        log.Write("settings not saved to %s: %s", m_iniPath.c_str(), e.what());
        return false;
    }
    if (file.Save(m_iniPath))
        return true;
    Log log("DialogBaseCore::WriteSettingsFile", false, false);
    log.Write("settings file cannot be written: %s", m_iniPath.c_str());
    return false;
}

bool DialogBaseCore::SwallowsKey(int keyCode) const
{
    if (keyCode == WXK_ESCAPE)
        return !m_allowEscape;
    if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER)
        return !m_allowEnter;
    return false;
}
