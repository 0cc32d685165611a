/*
 * Checks how the [Default] section of the installation settings turns into the grades, hour types
 * and subjects of a new school year. Settings text goes through an IniFile into
 * NewYearDefaults::Read, and the result is then asked for fresh cells. Subjects are made from the
 * hour types already built, because a named hour type brings a subject of the same name with it,
 * so the hour types must come first. The parallel lists are matched by item position, and the
 * tests cover lists that are short, have gaps or run past a limit.
 */
#include "DocNewYearDefaults.h"

#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocTestSupport.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Several lists are shorter than their name list or contain an empty item, so that the pairing by
// position shows. The tests below depend on these exact positions.
const char* const kSettings = R"([Default]
YearTypeListName=1年,,3年
YearTypeListCol=255 0 0,1 2 3,0 0 300
LastYearRoom2DefaultFlag=0
HourTypeListName=行事,テスト
HourTypeListSimple=行
HourTypeListCol=0 0 255
HourTypeListSame=学活
HourTypeListSumFlag=TRUE,1
HourTypeListSkipCountFlag=yes,true
HourTypeListEmptyCountFlag=,1
StdSubjectListName=国語,数学,学活
StdSubjectListSimple=国
StdSubjectListCol=0 128 0
StdSubjectListSame=,国語,学活
StdSubjectListCheckDupulicatePerDay=1
NoRoomSubjectListName=委員会
NoRoomSubjectListSimple=委
NoRoomSubjectListSkipCountFlag=true
NoRoomSubjectListEmptyCountFlag=1
)";

class NewYearDefaultsTest : public ::testing::Test {
protected:
    // Returns the fixture's own IniFile, so the reference stays valid for the whole test, but a
    // second call would load into the same object.
    const IniFile& Load(const std::string& text)
    {
        const std::string path = folder / "TavorinSetting.ini";
        WriteBytes(path, text);
        EXPECT_TRUE(ini.Load(path));
        return ini;
    }

    TempFolder folder;
    IniFile ini;
};

// One expected row for the subject test. The flags stand in the order given by the comment above
// the expected table.
struct SubjectBytes {
    std::string name;
    std::string shortName;
    bool flags[7];
};

TEST_F(NewYearDefaultsTest, ShippedFileAndNoFileGiveTheFourGradesAndNothingElse)
{
    IniFile shipped;
    ASSERT_TRUE(shipped.Load(ShippedSettingPath()));
    // Both casts are needed: the braces only form a list when its items share one type, and
    // IniFile* and nullptr do not.
    for (const IniFile* settings : {static_cast<const IniFile*>(&shipped), static_cast<const IniFile*>(nullptr)}) {
        const NewYearDefaults defaults = NewYearDefaults::Read(settings);
        std::vector<std::string> names;
        for (const CellPtr& grade : defaults.MakeGrades()) {
            names.push_back(grade->GetName());
            EXPECT_EQ(grade->GetTextColor(), 0u);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"1年", "2年", "3年", "無"}));
        EXPECT_TRUE(defaults.lastGradeIsStandard);
        // Five weekdays of 6 periods give 30 slots, so no named hour type was added. With no named
        // hour types and no subject lists, the subjects stay empty too.
        EXPECT_EQ(defaults.MakeHourTypes(6, 60).size(), 30u);
        EXPECT_TRUE(defaults.MakeSubjects(defaults.MakeHourTypes(6, 60), 6).empty());
    }
}

TEST_F(NewYearDefaultsTest, GradesPairTheirColoursByItemAndSkipUnnamedOnes)
{
    const NewYearDefaults defaults = NewYearDefaults::Read(&Load(kSettings));
    const CellVector grades = defaults.MakeGrades();
    // The unnamed middle item is dropped together with its colour 1 2 3, so 3年 still takes the
    // third colour and not the second.
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_EQ(grades[0]->GetName(), "1年");
    EXPECT_EQ(grades[0]->GetTextColor(), RgbColor(255, 0, 0));
    EXPECT_EQ(grades[1]->GetName(), "3年");
    EXPECT_EQ(grades[1]->GetTextColor(), RgbColor(0, 0, 255)); // 300 clamped
    EXPECT_FALSE(defaults.lastGradeIsStandard);
}

TEST_F(NewYearDefaultsTest, FlagsAreTrueOnlyForTrueOrOne)
{
    struct Case {
        const char* text;
        bool flag;
    };
    // An empty value gives true, just as having no settings does in the first test. Other words
    // such as yes or on count as false.
    for (const Case c : {Case{"true", true}, Case{"TRUE", true}, Case{"1", true}, Case{"", true}, Case{"0", false},
                         Case{"yes", false}, Case{"on", false}, Case{"false", false}}) {
        IniFile settings;
        settings.SetString("Default", "LastYearRoom2DefaultFlag", c.text);
        EXPECT_EQ(NewYearDefaults::Read(&settings).lastGradeIsStandard, c.flag) << c.text;
    }
}

TEST_F(NewYearDefaultsTest, AdditionalHourTypesFollowTheWeekdaySlotsWithTheirFlagsInOrder)
{
    const NewYearDefaults defaults = NewYearDefaults::Read(&Load(kSettings));
    const CellVector hourTypes = defaults.MakeHourTypes(7, 60);
    // 5 weekdays of 7 periods make 35 slots, and the two named hour types follow at 35 and 36.
    // Index 34 is the last slot: 4 * 7 + 6.
    ASSERT_EQ(hourTypes.size(), 37u);
    EXPECT_EQ(hourTypes[6]->GetName(), "月７");
    EXPECT_EQ(hourTypes[34]->GetName(), "金７");
    const auto& event = static_cast<const CellHourType&>(*hourTypes[35]);
    EXPECT_EQ(event.GetName(), "行事");
    EXPECT_EQ(event.GetShortName(), "行");
    EXPECT_EQ(event.GetTextColor(), RgbColor(0, 0, 255));
    EXPECT_EQ(event.m_twinSubjectName, "学活");
    EXPECT_EQ(event.GetWeekday(), 0);
    EXPECT_TRUE(event.m_alwaysInSums);
    EXPECT_TRUE(event.m_alwaysInTeacherSums);
    // The first items of these two lists are "yes" and an empty one. Neither sets the flag, so an
    // empty list item is false here, unlike an empty LastYearRoom2DefaultFlag.
    EXPECT_FALSE(event.m_teacherSumsNoCount);
    EXPECT_FALSE(event.m_teacherSumsFreeHours);
    const auto& test = static_cast<const CellHourType&>(*hourTypes[36]);
    EXPECT_EQ(test.GetName(), "テスト");
    // The twin and colour lists have one item each, so the second hour type gets an empty twin
    // name and colour 0.
    EXPECT_EQ(test.m_twinSubjectName, "");
    EXPECT_EQ(test.GetTextColor(), 0u);
    EXPECT_TRUE(test.m_alwaysInSums);
    EXPECT_TRUE(test.m_teacherSumsNoCount);
    EXPECT_TRUE(test.m_teacherSumsFreeHours);
}

TEST_F(NewYearDefaultsTest, HourTypesStopAtTheListsLimit)
{
    IniFile settings;
    std::string names;
    for (int i = 0; i < 25; ++i)
        names += (i ? "," : "") + std::string("行事") + std::to_string(i);
    settings.SetString("Default", "HourTypeListName", names);
    const NewYearDefaults defaults = NewYearDefaults::Read(&settings);
    const CellVector hourTypes = defaults.MakeHourTypes(8, 60);
    // The 5 * 8 slots leave room for 20 of the 25 names under the limit of 60, so 行事0 to 行事19 are
    // kept and the last five are dropped.
    ASSERT_EQ(hourTypes.size(), 60u);
    EXPECT_EQ(hourTypes.back()->GetName(), "行事19");
    // The twins come from the list as it is.
    EXPECT_EQ(defaults.MakeSubjects(hourTypes, 8).size(), 20u);
}

TEST_F(NewYearDefaultsTest, SubjectsCarryTheirSevenFlagsAndLinkByName)
{
    const NewYearDefaults defaults = NewYearDefaults::Read(&Load(kSettings));
    const CellVector subjects = defaults.MakeSubjects(defaults.MakeHourTypes(6, 60), 6);
    // standard, shared with hour types, always in sums, always in teacher sums, no working hours,
    // free hours, same-day check
    const std::vector<SubjectBytes> expected = {
        {"国語", "国", {true, false, true, true, false, false, true}},
        {"数学", "数学", {true, false, true, true, false, false, false}},
        {"学活", "学活", {true, false, true, true, false, false, false}},
        {"委員会", "委", {false, false, false, true, true, true, false}},
        {"行事", "行", {false, true, true, true, false, false, false}},
        {"テスト", "テスト", {false, true, true, true, true, true, false}},
    };
    ASSERT_EQ(subjects.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& subject = static_cast<const CellSubject2&>(*subjects[i]);
        EXPECT_EQ(subject.GetName(), expected[i].name);
        EXPECT_EQ(subject.GetShortName(), expected[i].shortName);
        // Must list the members in the same order as the expected flags, since the loop below
        // compares them by index only.
        const bool flags[7] = {subject.m_standard,          subject.m_sharedWithHourTypes, subject.m_alwaysInSums,
                               subject.m_alwaysInTeacherSums, subject.m_teacherSumsNoCount, subject.m_teacherSumsFreeHours,
                               subject.m_sameDayCheck};
        for (int f = 0; f < 7; ++f)
            EXPECT_EQ(flags[f], expected[i].flags[f]) << "flag " << f;
    }
    EXPECT_EQ(subjects[0]->GetTextColor(), RgbColor(0, 128, 0));
    auto sameOf = [&](size_t i) { return static_cast<const CellSubject2&>(*subjects[i]).GetSameSubject(); };
    EXPECT_FALSE(sameOf(0));
    // The list ",国語,学活" leaves the first subject without a link, points 数学 at 国語, and names 学活 for
    // itself, which gives no link.
    EXPECT_EQ(sameOf(1), subjects[0]);
    EXPECT_FALSE(sameOf(2)); // never itself
    // The twin of 行事 takes its link from the hour type's own HourTypeListSame item, 学活, which is
    // subject 2.
    EXPECT_EQ(sameOf(4), subjects[2]);
    EXPECT_FALSE(sameOf(5));
}

} // namespace
