#pragma once

// What every dialog base shares whatever window it is: the per-dialog settings file, the
// key flags and the overridable steps. Kept apart from the window templates so that one
// settings folder serves them all.

#include <string>

class IniFile;

class DialogBaseCore {
public:
    // The folder of all per-dialog settings files (the per-user folder, with a trailing
    // separator); the application sets it at start-up, before any dialog opens.
    static std::string s_iniFolder;

    virtual ~DialogBaseCore() = default;

    // The dialog's settings file name; empty: the dialog keeps no settings.
    virtual std::string GetIniFileName() { return {}; }
    virtual void LoadSetting(IniFile& file);
    virtual void SaveSetting(IniFile& file);
    // Enables, disables, shows or hides the controls from the current data.
    virtual void UpdateControls() {}

    // Resolves the settings path once; whether the dialog has one.
    bool ResolveIniPath();
    const std::string& GetIniPath() const { return m_iniPath; }

protected:
    // Reads the settings file into LoadSetting; a missing file reads as an empty one.
    void ReadSettingsFile();
    // Fills a fresh file through SaveSetting and writes it whole over the old one. A failed
    // write, a SaveSetting that throws, or an old file there that cannot be read leaves the
    // old file as it was; false then.
    bool WriteSettingsFile();
    // Whether a key press is swallowed before any control or default handling sees it.
    bool SwallowsKey(int keyCode) const;

    bool m_allowEscape = false;
    bool m_allowEnter = false;
    // Escape kept from a modal dialog's Cancel button too: the key does nothing at all there.
    bool m_keepEscape = false;

private:
    std::string m_iniPath;
};
