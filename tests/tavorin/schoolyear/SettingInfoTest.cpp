/*
 * Checks the settings object in memory: default values, the key and label tables, change
 * notification and the shared instance. Options and colours are addressed by slot number, and a
 * slot past the end reads as false, black or an empty text. The setters report whether a value
 * really changed, and only then, unless muted, do they call the registered receivers.
 */
#include "SettingInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Counts calls and remembers the last sender. Receivers given the same log append their id to it,
// which makes the order of calls visible; a null log turns that part off.
class RecordingReceiver : public SettingInfoEventReceiver {
public:
    explicit RecordingReceiver(std::vector<int>* log = nullptr, int id = 0) : m_log(log), m_id(id) {}
    void OnSettingChanged(SettingInfo* setting) override
    {
        ++calls;
        last = setting;
        if (m_log)
            m_log->push_back(m_id);
    }
    int calls = 0;
    SettingInfo* last = nullptr;

private:
    std::vector<int>* m_log;
    int m_id;
};

TEST(SettingInfoTest, DefaultOptions)
{
    SettingInfo s;
    // Slots that start switched off; the loop expects every other slot to start on.
    const std::set<unsigned> off{4, 16, 18, 23, 25};
    for (unsigned i = 0; i < SettingInfo::BOOL_NUM; ++i)
        EXPECT_EQ(s.GetBool(i), off.count(i) == 0) << i;
    EXPECT_EQ(SettingInfo::GetBoolCount(), 27u);
    EXPECT_FALSE(s.GetBool(SettingInfo::BOOL_NUM));
    EXPECT_FALSE(s.GetBool(1000));
}

TEST(SettingInfoTest, DefaultColoursAndCustomColours)
{
    SettingInfo s;
    EXPECT_EQ(SettingInfo::GetColorCount(), 26u);
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_SEL_FRAME), RgbColor(25, 25, 255));
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM), RgbColor(0, 246, 0));
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_SUM_HIGH_NUM), RgbColor(0, 0, 255));
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_SUM_LOW_NUM), RgbColor(255, 0, 0));
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_SATDAY), RgbColor(64, 64, 255));
    // Slots 17 and 19 lie inside the range but are unused, and COLOR_NUM is one past the end; they
    // all read as 0, which is black.
    EXPECT_EQ(s.GetColor(17), 0u);
    EXPECT_EQ(s.GetColor(19), 0u);
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_NUM), 0u);
    for (ColorRef c : s.GetCustomColors())
        EXPECT_EQ(c, 0xFFFFFFu);
}

TEST(SettingInfoTest, LabelsAndKeys)
{
    EXPECT_EQ(SettingInfo::GetBoolKey(SettingInfo::BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE), "BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE");
    EXPECT_EQ(SettingInfo::GetBoolLabel(1), "　同じ先生の場合のみ置換可能(ﾄﾞﾗｯｸﾞは横方向のみ)");
    EXPECT_EQ(SettingInfo::GetColorKey(SettingInfo::COLOR_SATDAY), "COLOR_SATDAY");
    // Slot 20 paints counts above the plan, slot 21 counts below it.
    EXPECT_EQ(SettingInfo::GetColorKey(20), "COLOR_SUM_HIGH_NUM");
    EXPECT_EQ(SettingInfo::GetColorLabel(20), "集計表でコマ数が多い文字色");
    EXPECT_EQ(SettingInfo::GetColorKey(21), "COLOR_SUM_LOW_NUM");
    EXPECT_EQ(SettingInfo::GetColorLabel(21), "集計表でコマ数が少ない文字色");
    // Two unused slots and the first index past the end, 26; callers get the same empty texts for
    // both kinds.
    for (unsigned idx : {17u, 19u, 26u}) {
        EXPECT_EQ(SettingInfo::GetColorKey(idx), "") << idx;
        EXPECT_EQ(SettingInfo::GetColorLabel(idx), "") << idx;
    }
    EXPECT_EQ(SettingInfo::GetBoolLabel(27), "");
    EXPECT_EQ(SettingInfo::GetBoolKey(27), "");
}

TEST(SettingInfoTest, SetBoolNotifiesOnlyRealChangesInOrder)
{
    SettingInfo s;
    std::vector<int> log;
    RecordingReceiver r1(&log, 1), r2(&log, 2);
    s.AddReceiver(&r1);
    s.AddReceiver(&r2);

    EXPECT_FALSE(s.SetBool(3, true));  // already on
    // An index out of range is refused with false, like a value that does not change, and neither
    // reaches the receivers.
    EXPECT_FALSE(s.SetBool(SettingInfo::BOOL_NUM, false));
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(s.SetBool(3, false));
    EXPECT_FALSE(s.GetBool(3));
    // Receivers are called in the order they were added.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(r1.last, &s);

    // Muting holds back only the notification: the value still changes and SetBool still returns
    // true, while the log stays at two entries.
    s.SetMute(true);
    EXPECT_TRUE(s.SetBool(3, true));
    EXPECT_TRUE(s.GetBool(3));
    EXPECT_EQ(log.size(), 2u);
}

TEST(SettingInfoTest, SetColorNotifiesOnlyRealChanges)
{
    SettingInfo s;
    RecordingReceiver r;
    s.AddReceiver(&r);
    EXPECT_FALSE(s.SetColor(26, 0));
    // This is the default colour of the slot, so setting it is no change.
    EXPECT_FALSE(s.SetColor(SettingInfo::COLOR_SEL_FRAME, RgbColor(25, 25, 255)));
    EXPECT_EQ(r.calls, 0);
    EXPECT_TRUE(s.SetColor(SettingInfo::COLOR_SEL_FRAME, RgbColor(1, 2, 3)));
    EXPECT_EQ(s.GetColor(SettingInfo::COLOR_SEL_FRAME), RgbColor(1, 2, 3));
    EXPECT_EQ(r.calls, 1);
}

TEST(SettingInfoTest, InstanceIsOneObject)
{
    // Compares addresses, since two separate objects with equal settings would not be enough.
    EXPECT_EQ(&SettingInfo::Instance(), &SettingInfo::Instance());
}

}  // namespace
