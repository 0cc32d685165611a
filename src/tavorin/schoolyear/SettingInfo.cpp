/*
 * Holds the program's on/off options and colours in arrays addressed by slot number; two tables
 * give each slot its ini key, default and label. The instance starts from the defaults, Load
 * replaces the values from an ini file and Save writes them back under the same sections and keys.
 * The setters notify receivers when a value really changes, whereas Load fills the arrays
 * silently. The custom colours and the era flag, which lives in Wareki, travel through the same
 * file.
 */
#include "SettingInfo.h"

#include "Date.h"
#include "IniFile.h"
#include "TextUtils.h"
#include "Wareki.h"

#include <algorithm>
#include <regex>
#include <string_view>

namespace {

// An entry's position in kBools is its slot number, so reordering entries changes what every
// caller's index means. The key is the text stored in users' files: altering one letter makes the
// saved value unreachable and brings the default back.
struct BoolDef {
    std::string_view key;
    bool value;
    std::string_view label;
};

// Same layout for colours. The two entries without a key, 17 and 19, only hold their places, so
// that the slots behind them keep their numbers.
struct ColorDef {
    std::string_view key;
    ColorRef value;
    std::string_view label;
};

// Labels beginning with a full-width space are indented under the option above them.
constexpr std::array<BoolDef, SettingInfo::BOOL_NUM> kBools{{
    {"BOOL_ENABLE_MOVE_LIMIT", true, "コマ移動の制限を有効にする"},
    {"BOOL_LIMIT_SAME_TEACHER", true, "　同じ先生の場合のみ置換可能(ﾄﾞﾗｯｸﾞは横方向のみ)"},
    {"BOOL_LIMIT_SAME_TEACHERS_SUBJECT", true, "　先生の担当教科が同じ場合のみ置換可能"},
    {"BOOL_LIMIT_DIFF_TEACHER_SCHEDULE", true, "　計画と異なる先生日課表のコマを上書きしない"},
    {"BOOL_ENABLE_CANDIDATE_SWAP_CLASS", false, "　入替可能なコマの入替操作を有効にする(2ｺﾏ以下)"},
    {"BOOL_MOVE_SERIES_CLASS", true, "続きの教科は一緒に選択"},
    {"BOOL_MOVE_SAME_ROOM_SAME_SUBJECT", true, "同じクラス、同じ教科は一緒に選択"},
    {"BOOL_SEL_WEEK_AB_WEEK", true, "AB週設定を週単位に設定"},
    {"BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR", true, "年間計画表で、初期コマ以外を太字表示"},
    {"BOOL_DISP_SEL_SAME_CLASS_SAME_SUBJECT", true, "選択時、同じクラス同じ教科を色分け"},
    {"BOOL_DISP_SEL_SAME_CLASS", true, "選択時、同じクラスを色分け"},
    {"BOOL_DISP_SEL_SAME_SUBJECT", true, "選択時、同じ教科を色分け"},
    {"BOOL_DISP_SEL_SAME_TEACHEWR_SUBJECT", true, "選択時、同じ教科を担当する先生を色分け"},
    {"BOOL_DISP_CLASS_DUPULICATE_ROOM", true, "重複クラスを強調表示"},
    {"BOOL_DISP_CANDIDATE_SWAP_CLASS", true, "入替可能な同じクラスのコマを強調表示(2ｺﾏ以下)"},
    {"BOOL_DISP_DIFF_WEEKAB_CLASS", true, "AB週で異なるコマを強調表示"},
    {"BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS", false, "　ｴｸｾﾙﾌｧｲﾙでAB週で異なるコマを強調表示"},
    {"BOOL_DISP_DIFF_PLAN_CLASS", true, "計画と異なるコマを強調表示"},
    {"BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS", false, "　ｴｸｾﾙﾌｧｲﾙで計画と異なるコマを強調表示"},
    {"BOOL_DISP_EMPHASIS_CLASS", true, "強調表示コマを強調表示"},
    {"BOOL_OUTPUT_XLS_EMPHASIS_CLASS_TEACHER_WEEK_REPORT", true, "　ｴｸｾﾙﾌｧｲﾙ(先生週日課)で、強調表示ｺﾏを強調表示"},
    {"BOOL_OUTPUT_XLS_EMPHASIS_CLASS_ROOM_WEEK_REPORT", true, "　ｴｸｾﾙﾌｧｲﾙ(ｸﾗｽ週日課)で、強調表示ｺﾏを強調表示"},
    {"BOOL_DISP_DUPLICATE_CLASS_DAY", true, "同じ日の同じコマを強調表示"},
    {"BOOL_OUTPUT_XLS_DUPLICATE_CLASS_DAY_TEACHER_WEEK_REPORT", false, "　ｴｸｾﾙﾌｧｲﾙで同じ日の同じコマを強調表示"},
    {"BOOL_DISP_MAX_NUM_PER_HOUR_OVER", true, "最大同時間数を超えたコマを強調表示"},
    {"BOOL_OUTPUT_XLS_MAX_NUM_PER_HOUR_OVER_TEACHER_WEEK_REPORT", false, "　ｴｸｾﾙﾌｧｲﾙで最大同時間数を超えたコマを強調表示"},
    {"BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE", true, "ｴｸｾﾙﾌｧｲﾙ(先生週日課)に学年時間コマを出力"},
}};

// The summary grids paint a count above its plan in slot 20 and one below in slot 21; the
// labels say so.
constexpr std::array<ColorDef, SettingInfo::COLOR_NUM> kColors{{
    {"COLOR_SEL_FRAME", RgbColor(25, 25, 255), "選択時のセルの枠"},
    {"COLOR_SEL_FILL", RgbColor(250, 200, 210), "選択時のセル"},
    {"COLOR_BOOKING_FRAME", RgbColor(250, 0, 0), "コマ移動時の重複セルの枠"},
    {"COLOR_HOUR_DUPULICATE_ROOM2", RgbColor(220, 120, 120), "重複クラスがある時間セル"},
    {"COLOR_HOUR_EMPTY_ROOM2", RgbColor(120, 120, 220), "未指定クラスがある時間セル"},
    {"COLOR_HOUR_DUPULICATE_EMPTY_ROOM2", RgbColor(220, 120, 220), "重複と未指定クラスが両方ある時間セル"},
    {"COLOR_SEL_SAME_ROOM_SAME_SUBJECT2", RgbColor(255, 150, 250), "同じクラス同じ教科のセル"},
    {"COLOR_SEL_SAME_ROOM2", RgbColor(250, 190, 190), "同じクラスを色分け"},
    {"COLOR_SEL_SAME_SUBJECT2", RgbColor(215, 215, 250), "同じ教科のセル"},
    {"COLOR_SEL_SAME_TEACHEWR_SUBJECT2", RgbColor(215, 255, 215), "同じ教科を担当する先生の行"},
    {"COLOR_CLASS_DUPULICATE_ROOM_DAY", RgbColor(255, 100, 50), "重複クラスがあるコマ"},
    {"COLOR_CANDIDATE_SWAP_ROOM", RgbColor(0, 246, 0), "入替可能な同じクラスのコマを強調表示"},
    {"COLOR_DIFF_WEEKAB_CLASS", RgbColor(245, 0, 245), "AB週で異なるコマを強調表示"},
    {"COLOR_XLS_DIFF_WEEKAB_CLASS", RgbColor(192, 192, 192), "エクセルファイルでAB週で異なるコマを強調表示"},
    {"COLOR_DIFF_PLAN_CLASS", RgbColor(255, 0, 0), "計画と異なるコマを強調表示"},
    {"COLOR_XLS_DIFF_PLAN_CLASS", RgbColor(192, 192, 192), "エクセルファイルで計画と異なるコマを強調表示"},
    {"COLOR_DUPLICATE_CLASS_DAY", RgbColor(0, 128, 0), "同じ日の同じコマを強調表示"},
    {"", RgbColor(0, 0, 0), ""},
    {"COLOR_DISP_MAX_NUM_PER_HOUR_OVER", RgbColor(255, 128, 0), "最大同時間数を超えたコマを強調表示"},
    {"", RgbColor(0, 0, 0), ""},
    {"COLOR_SUM_HIGH_NUM", RgbColor(0, 0, 255), "集計表でコマ数が多い文字色"},
    {"COLOR_SUM_LOW_NUM", RgbColor(255, 0, 0), "集計表でコマ数が少ない文字色"},
    {"COLOR_WORKAREA_CELL_NUM", RgbColor(224, 64, 64), "待避領域の同一コマ数文字色"},
    {"COLOR_HOLIDAY", RgbColor(255, 64, 64), "祝日"},
    {"COLOR_SUNDAY", RgbColor(255, 64, 64), "日曜日"},
    {"COLOR_SATDAY", RgbColor(64, 64, 255), "土曜日"},
}};

// Serves both as the initial custom colour and as the fallback for one missing or malformed in the
// file.
constexpr ColorRef kWhite = RgbColor(255, 255, 255);

// Load and Save share these section names; changing one cuts off the values already stored under
// it.
constexpr const char* kBoolSection = "BoolVal";
constexpr const char* kColorSection = "ColorVal";
constexpr const char* kCustomColorSection = "ColorCustom";

// A hand-edited or damaged value keeps the default rather than turning an option off or a
// colour black. Accepted: the texts IniFile reads as true or false, and whole integers.
bool ReadBoolValue(const IniFile& ini, const char* section, const std::string& key, bool defaultValue)
{
    // A missing key yields empty text, which matches nothing below and so gives the default.
    std::string text = TrimBlanks(ini.GetString(section, key, std::string()));
    // Only the copy used for the check is trimmed and lowered, and only in ASCII: " TRUE " passes
    // as "true", "yes" does not. GetBool then reads the entry itself.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // "-1" and "007" match; "1.5" and "2x" do not, since the whole text must fit.
    static const std::regex integer("[+-]?[0-9]+");
    if (text == "on" || text == "true" || text == "t" || text == "off" || text == "false" || text == "f"
        || std::regex_match(text, integer))
        return ini.GetBool(section, key, defaultValue);
    return defaultValue;
}

// Accepted: red, green and blue, each 0..255, separated by a comma or blanks ("%3d,%3d,%3d").
ColorRef ReadColorValue(const IniFile& ini, const char* section, const std::string& key, ColorRef defaultValue)
{
    // "250,200,210", " 25, 25,255" and "25 25 255" match; "1,,2,3" and "255,0" do not.
    static const std::regex rgb(
        "[ \\t]*([0-9]{1,3})(?:[ \\t]*,[ \\t]*|[ \\t]+)([0-9]{1,3})(?:[ \\t]*,[ \\t]*|[ \\t]+)([0-9]{1,3})[ \\t]*");
    const std::string text = ini.GetString(section, key, std::string());
    std::smatch m;
    if (!std::regex_match(text, m, rgb))
        return defaultValue;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        // Group 0 is the whole match, hence i + 1. At most three digits reach stoi, so it cannot
        // overflow; "300,0,0" fits the pattern and is turned down by the check below.
        parts[i] = std::stoi(m[i + 1].str());
        if (parts[i] > 255)
            return defaultValue;
    }
    return RgbColor(parts[0], parts[1], parts[2]);
}

std::string CustomColorKey(unsigned idx)
{
    // Slot 3 becomes "03" and slot 12 becomes "12".
    return FormatStr("%02u", idx);
}

}  // namespace

SettingInfo& SettingInfo::Instance()
{
    static SettingInfo instance;
    return instance;
}

SettingInfo::SettingInfo()
{
    // Every array is filled here, so the getters give sensible values even before Load has run.
    m_customColors.fill(kWhite);
    for (unsigned i = 0; i < BOOL_NUM; ++i)
        m_bools[i] = kBools[i].value;
    for (unsigned i = 0; i < COLOR_NUM; ++i)
        m_colors[i] = kColors[i].value;
}

bool SettingInfo::GetBool(unsigned idx) const
{
    return idx < BOOL_NUM && m_bools[idx];
}

bool SettingInfo::SetBool(unsigned idx, bool value)
{
    // False covers both a bad index and an unchanged value; true means the value was stored and
    // the receivers were told.
    if (idx >= BOOL_NUM || m_bools[idx] == value)
        return false;
    m_bools[idx] = value;
    NotifyChanged();
    return true;
}

ColorRef SettingInfo::GetColor(unsigned idx) const
{
    // An index out of range gives 0, which a caller cannot tell from a stored colour of that
    // value.
    return idx < COLOR_NUM ? m_colors[idx] : 0;
}

bool SettingInfo::SetColor(unsigned idx, ColorRef color)
{
    if (idx >= COLOR_NUM || m_colors[idx] == color)
        return false;
    m_colors[idx] = color;
    NotifyChanged();
    return true;
}

std::string SettingInfo::GetBoolLabel(unsigned idx)
{
    return idx < BOOL_NUM ? std::string(kBools[idx].label) : std::string();
}

std::string SettingInfo::GetColorLabel(unsigned idx)
{
    return idx < COLOR_NUM ? std::string(kColors[idx].label) : std::string();
}

std::string SettingInfo::GetBoolKey(unsigned idx)
{
    return idx < BOOL_NUM ? std::string(kBools[idx].key) : std::string();
}

std::string SettingInfo::GetColorKey(unsigned idx)
{
    return idx < COLOR_NUM ? std::string(kColors[idx].key) : std::string();
}

bool SettingInfo::Load(const IniFile& ini)
{
    // The year matters only for the era flag at the end of the other overload.
    return Load(ini, Date().GetYear());
}

bool SettingInfo::Load(const IniFile& ini, int currentYear)
{
    // The fallback is the table default, not the value now held, so loading a file that lacks a
    // key undoes an earlier SetBool for it.
    for (unsigned i = 0; i < BOOL_NUM; ++i)
        m_bools[i] = ReadBoolValue(ini, kBoolSection, std::string(kBools[i].key), kBools[i].value);
    for (unsigned i = 0; i < COLOR_NUM; ++i) {
        // The unused slots have no key: an empty key would only pick up stray "=..." lines.
        m_colors[i] = kColors[i].key.empty()
            ? kColors[i].value
            : ReadColorValue(ini, kColorSection, std::string(kColors[i].key), kColors[i].value);
    }
    for (unsigned i = 0; i < CUSTOM_COLOR_NUM; ++i)
        m_customColors[i] = ReadColorValue(ini, kCustomColorSection, CustomColorKey(i), kWhite);

    // The last era in the list is the newest. If it began in 2019, the years 2019 and 2020 give 0
    // and 1 and let the flag stand; 2021 gives 2 and forces it off, whatever the file says.
    const int sinceNewestEra = currentYear - Wareki::GetEraStartYear(Wareki::GetEraCount() - 1);
    Wareki::UsePrevGengo = ReadBoolValue(ini, "Setting", "UsePrevGengo", false)
                           && (sinceNewestEra == 0 || sinceNewestEra == 1);
    // Missing or malformed entries are not failures, so the result is true in every case.
    return true;
}

bool SettingInfo::Save(IniFile& ini) const
{
    // ReadBoolValue lowers the text before comparing, so "True" and "False" are accepted on the
    // next Load.
    for (unsigned i = 0; i < BOOL_NUM; ++i)
        ini.SetString(kBoolSection, std::string(kBools[i].key), m_bools[i] ? "True" : "False");
    for (unsigned i = 0; i < COLOR_NUM; ++i) {
        if (!kColors[i].key.empty())
            ini.SetColor(kColorSection, std::string(kColors[i].key), m_colors[i]);
    }
    for (unsigned i = 0; i < CUSTOM_COLOR_NUM; ++i)
        ini.SetColor(kCustomColorSection, CustomColorKey(i), m_customColors[i]);
    // This writes the flag in force, not the one read: after Load has switched it off because of
    // the year, saving stores "False" for good.
    ini.SetString("Setting", "UsePrevGengo", Wareki::UsePrevGengo ? "True" : "False");
    return true;
}

// The setters call this after storing, so a receiver reading the setting back gets the new value.
// It carries no slot number, so receivers cannot tell which one changed.
void SettingInfo::NotifyChanged()
{
    Send(&SettingInfoEventReceiver::OnSettingChanged, this);
}
