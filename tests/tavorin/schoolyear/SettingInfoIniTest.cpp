/*
 * Checks how the settings are read from and written to an ini file: options, named colours, custom
 * colours and the previous-era flag. Most tests write a small file into a scratch folder, load it
 * through IniFile into a SettingInfo and look at the resulting values; one saves first and also
 * inspects the exact text. Values that cannot be parsed must leave the default in place, and
 * loading must not notify receivers. The era flag is static state in Wareki, so the fixture saves
 * and restores it around every test.
 */
#include "IniFile.h"
#include "SettingInfo.h"
#include "Wareki.h"

#include "../../lib/utils/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class SettingInfoIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag outlives the test, and Load changes it; without this copy one test could alter
        // the outcome of the next.
        m_oldPrevGengo = Wareki::UsePrevGengo;
    }
    void TearDown() override
    {
        Wareki::UsePrevGengo = m_oldPrevGengo;
    }

    std::string WriteIni(const std::string& text)
    {
        const std::string path = (m_dir / "in.ini").string();
        // Binary mode keeps the line ends exactly as given. The temporary stream is closed at the
        // end of this statement, so the file is complete before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string ReadFile(const std::string& path)
    {
        return ScratchFolder::Read(path);
    }

    // Must stay declared before m_dir, whose initialiser calls m_scratch.Path(); members are
    // initialised in declaration order.
    ScratchFolder m_scratch;
    const fs::path m_dir = m_scratch.Path();
    bool m_oldPrevGengo = false;
};

void ExpectSameValues(const SettingInfo& a, const SettingInfo& b)
{
    for (unsigned i = 0; i < SettingInfo::BOOL_NUM; ++i)
        EXPECT_EQ(a.GetBool(i), b.GetBool(i)) << "option " << i;
    for (unsigned i = 0; i < SettingInfo::COLOR_NUM; ++i)
        EXPECT_EQ(a.GetColor(i), b.GetColor(i)) << "colour " << i;
    EXPECT_EQ(a.GetCustomColors(), b.GetCustomColors());
}

TEST_F(SettingInfoIniTest, MissingSectionsGiveDefaults)
{
    IniFile ini;
    ini.Load(WriteIni("[Other]\nx=1\n"));
    SettingInfo loaded;
    // These three values are moved away from their defaults first, so the comparison shows that
    // Load resets entries the file does not hold rather than skipping them.
    loaded.SetBool(0, false);
    loaded.SetColor(0, 0);
    loaded.GetCustomColors()[3] = 0;
    loaded.Load(ini, 2024);
    ExpectSameValues(loaded, SettingInfo());
    EXPECT_FALSE(loaded.GetBool(SettingInfo::BOOL_ENABLE_CANDIDATE_SWAP_CLASS));
    EXPECT_TRUE(loaded.GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT));
}

TEST_F(SettingInfoIniTest, SavedFileReadsBackEqual)
{
    SettingInfo saved;
    saved.SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, false);
    saved.SetBool(SettingInfo::BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE, false);
    saved.SetBool(SettingInfo::BOOL_ENABLE_CANDIDATE_SWAP_CLASS, true);
    saved.SetColor(SettingInfo::COLOR_SEL_FRAME, RgbColor(25, 25, 255));
    saved.SetColor(SettingInfo::COLOR_SATDAY, RgbColor(0, 7, 200));
    saved.SetColor(SettingInfo::COLOR_SUM_LOW_NUM, RgbColor(255, 255, 255));
    // Each slot gets its own colour so that a mixed-up order would show: slot 15 becomes
    // 15,150,255, which is also looked for in the text below.
    for (unsigned i = 0; i < SettingInfo::CUSTOM_COLOR_NUM; ++i)
        saved.GetCustomColors()[i] = RgbColor(static_cast<int>(i), static_cast<int>(i * 10), 255);

    const std::string path = (m_dir / "Tavorin.ini").string();
    {
        IniFile ini;
        // The file does not exist yet, so the result is not checked. Save() takes no path and
        // relies on the one given here.
        ini.Load(path);
        EXPECT_TRUE(saved.Save(ini));
        ASSERT_TRUE(ini.Save());
    }
    IniFile ini;
    ASSERT_TRUE(ini.Load(path));
    SettingInfo loaded;
    EXPECT_TRUE(loaded.Load(ini, 2024));
    ExpectSameValues(loaded, saved);

    const std::string text = ReadFile(path);
    // Colour parts are padded to three characters, so 25 is written with one leading space and 0
    // with two.
    EXPECT_NE(text.find("COLOR_SEL_FRAME                  = 25, 25,255\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BOOL_ENABLE_MOVE_LIMIT"), std::string::npos);
    EXPECT_EQ(ini.GetString("BoolVal", "BOOL_ENABLE_MOVE_LIMIT", ""), "False");
    EXPECT_EQ(ini.GetString("BoolVal", "BOOL_MOVE_SERIES_CLASS", ""), "True");
    EXPECT_NE(text.find("[ColorCustom]\n00=  0,  0,255\n01=  1, 10,255\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n15= 15,150,255\n"), std::string::npos) << text;
    // Custom colours use two-digit keys 00 to 15; the fallback value coming back shows that there
    // is no key 16.
    EXPECT_EQ(ini.GetString("ColorCustom", "16", "none"), "none");
    // The unused slots are not written at all.
    EXPECT_EQ(text.find("\n="), std::string::npos) << text;
    EXPECT_EQ(text.find("\n ="), std::string::npos) << text;
}

TEST_F(SettingInfoIniTest, UnusedSlotsReadAsBlackWhateverTheFileHolds)
{
    IniFile ini;
    // The first entry has an empty key, which is also the key text of the unused slots, so a plain
    // lookup could pick up 1,2,3 for them. The second has a space before its key and must still be
    // found.
    ini.Load(WriteIni("[ColorVal]\n=  1,  2,  3\n COLOR_SEL_FILL = 1,2,3\n"));
    SettingInfo loaded;
    // Slot 17 starts with another colour, so reading 0 afterwards shows that Load cleared it.
    loaded.SetColor(17, RgbColor(9, 9, 9));
    loaded.Load(ini, 2024);
    EXPECT_EQ(loaded.GetColor(17), 0u);
    EXPECT_EQ(loaded.GetColor(19), 0u);
    EXPECT_EQ(loaded.GetColor(SettingInfo::COLOR_SEL_FILL), RgbColor(1, 2, 3));
}

TEST_F(SettingInfoIniTest, ValueForms)
{
    // Words are matched without regard to case or surrounding spaces, and whole numbers count as
    // off only when zero, so "-0" is off and "2" is on. Since this option starts on, junk leaves
    // it on.
    const struct {
        const char* value;
        bool option;  // BOOL_ENABLE_MOVE_LIMIT, default on
    } bools[] = {
        {"True", true}, {"False", false}, {" FALSE ", false}, {"off", false}, {"t", true},
        {"0", false}, {"1", true}, {"2", true}, {"-0", false},
        // Junk keeps the default.
        {"abc", true}, {"yes?", true}, {"0x", true}, {"1.5", true},
    };
    for (const auto& c : bools) {
        IniFile ini;
        ini.Load(WriteIni(std::string("[BoolVal]\nBOOL_ENABLE_MOVE_LIMIT=") + c.value + "\n"));
        SettingInfo s;
        s.Load(ini, 2024);
        EXPECT_EQ(s.GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT), c.option) << c.value;
        fs::remove(m_dir / "in.ini");
    }

    // Taken from a fresh object, so the junk rows follow the default if it is ever changed.
    const ColorRef def = SettingInfo().GetColor(SettingInfo::COLOR_HOLIDAY);
    const struct {
        const char* value;
        ColorRef color;
    } colors[] = {
        {"255,  0,128", RgbColor(255, 0, 128)},
        {"  1,  2,  3", RgbColor(1, 2, 3)},
        {"1 2 3", RgbColor(1, 2, 3)},
        {"12 , 34 , 56", RgbColor(12, 34, 56)},
        {"0,0,0", RgbColor(0, 0, 0)},
        // Junk keeps the default.
        {"abc", def},
        {"12", def},
        {"1,2", def},
        {"1,2,3,4", def},
        {"256,0,0", def},
        {"-1,0,0", def},
        {"1,,3", def},
        {"red", def},
    };
    for (const auto& c : colors) {
        IniFile ini;
        // The same text goes into a named colour and custom slot 7, as both must accept the same
        // forms. A part outside 0 to 255, such as 256, rejects the whole value instead of being
        // clamped.
        ini.Load(WriteIni(std::string("[ColorVal]\nCOLOR_HOLIDAY=") + c.value + "\n[ColorCustom]\n07=" + c.value + "\n"));
        SettingInfo s;
        s.Load(ini, 2024);
        EXPECT_EQ(s.GetColor(SettingInfo::COLOR_HOLIDAY), c.color) << c.value;
        // The two defaults differ: a rejected value leaves the named colour at def but the custom
        // slot at white.
        EXPECT_EQ(s.GetCustomColors()[7], c.color == def ? 0xFFFFFFu : c.color) << c.value;
        fs::remove(m_dir / "in.ini");
    }
}

TEST_F(SettingInfoIniTest, PrevGengoSurvivesOnlyTheNewestErasFirstTwoYears)
{
    const struct {
        const char* stored;
        int year;
        bool expected;
    } cases[] = {
        {"True", 2018, false}, {"True", 2019, true}, {"True", 2020, true},
        {"True", 2021, false}, {"False", 2019, false}, {"1", 2020, true},
        {"True", 0, false},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.Load(WriteIni(std::string("[Setting]\nUsePrevGengo=") + c.stored + "\n"));
        // Starting from the opposite value proves that Load assigns the flag in both directions.
        // For "True" with 2018 it starts true and must end false.
        Wareki::UsePrevGengo = !c.expected;
        SettingInfo s;
        s.Load(ini, c.year);
        EXPECT_EQ(Wareki::UsePrevGengo, c.expected) << c.stored << " " << c.year;
        IniFile out;
        s.Save(out);
        // What is saved is the flag after the year check, not the stored text: "True" loaded for
        // 2021 is written as "False", and "1" loaded for 2020 as "True".
        EXPECT_EQ(out.GetString("Setting", "UsePrevGengo", ""), c.expected ? "True" : "False");
        fs::remove(m_dir / "in.ini");
    }
}

TEST_F(SettingInfoIniTest, LoadTellsNoReceiver)
{
    struct Counter : SettingInfoEventReceiver {
        void OnSettingChanged(SettingInfo*) override { ++calls; }
        int calls = 0;
    } counter;
    IniFile ini;
    ini.Load(WriteIni("[BoolVal]\nBOOL_ENABLE_MOVE_LIMIT=False\n[ColorVal]\nCOLOR_SUNDAY=1,1,1\n"));
    SettingInfo s;
    // The receiver is registered before loading, and the file changes two values, so a count of
    // zero means Load stayed silent.
    s.AddReceiver(&counter);
    s.Load(ini, 2024);
    EXPECT_FALSE(s.GetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT));
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_SUNDAY), RgbColor(1, 1, 1));
    EXPECT_EQ(counter.calls, 0);
}

}  // namespace
