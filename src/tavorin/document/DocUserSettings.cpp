/*
 * Passes per-user settings to and from the IniFile that DocUserSettings returns, which is asked
 * for on each call and may be null. Save is called only for a school name the user entered.
 */
#include "DocUserSettings.h"

#include "DocShell.h"
#include "IniFile.h"
#include "TextUtils.h"

int ReadUserSettingInt(const char* key, int defaultValue)
{
    const IniFile* ini = DocUserSettings();
    return ini ? ini->GetInt(DocSettingKey::kSection, key, defaultValue) : defaultValue;
}

void WriteUserSettingInt(const char* key, int value)
{
    if (IniFile* ini = DocUserSettings())
        ini->SetInt(DocSettingKey::kSection, key, value);
}

void WriteUserSettingString(const char* key, const std::string& value)
{
    if (IniFile* ini = DocUserSettings())
        ini->SetString(DocSettingKey::kSection, key, value);
}

std::string ReadSchoolName()
{
    const IniFile* ini = DocUserSettings();
    return ini ? ini->GetString(DocSettingKey::kSection, DocSettingKey::kSchoolName, std::string()) : std::string();
}

void WriteSchoolName(const std::string& name)
{
    WriteUserSettingString(DocSettingKey::kSchoolName, name);
}

void StoreEnteredSchoolName(const std::string& entered)
{
    // An entry of nothing but blanks is stored as an empty name. The value has to be set before
    // Save, so that the file written holds it.
    WriteSchoolName(TrimBlanks(entered));
    if (IniFile* ini = DocUserSettings())
        ini->Save();
}

DocDisplaySettings DocDisplaySettings::Read()
{
    using namespace DocSettingKey;
    DocDisplaySettings s;
    // The defaults given here repeat the member initializers of DocDisplaySettings and must change
    // together with them, since each field is overwritten.
    s.viewMatrixType = ReadUserSettingInt(kViewMatrixType, 0);
    s.workAreaDistType = ReadUserSettingInt(kWorkAreaDistType, 1);
    s.drawSumOffsetType = ReadUserSettingInt(kDrawSumOffsetType, 1);
    // Flags are kept as integers; any value but 0 reads as true.
    s.drawAllCell = ReadUserSettingInt(kDrawAllCell, 0) != 0;
    s.drawTeacher = ReadUserSettingInt(kDrawTeacher, 1) != 0;
    s.drawRoom = ReadUserSettingInt(kDrawRoom, 1) != 0;
    s.drawTeacherRoom = ReadUserSettingInt(kDrawTeacherRoom, 1) != 0;
    s.fontSize = ReadUserSettingInt(kFontSize, 14);
    return s;
}
