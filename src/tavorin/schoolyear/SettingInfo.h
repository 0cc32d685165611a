#pragma once

#include "ColorRef.h"
#include "EventSender.h"

#include <array>
#include <string>

#include <boost/noncopyable.hpp>

class IniFile;
class SettingInfo;

class SettingInfoEventReceiver : public EventSenderT<SettingInfo, SettingInfoEventReceiver>::EventReceiver {
public:
    virtual void OnSettingChanged(SettingInfo* /*setting*/) {}
};

// The user's display and behaviour options and colours, one store for the whole process.
// Loaded from the per-user settings file at start-up and saved there at shut-down; every real
// change is announced to the receivers.
//
// Read by the report worker thread while an export runs; written only on the user-interface
// thread, which makes no changes while a report job runs. No lock is taken.
class SettingInfo : private boost::noncopyable, public EventSenderT<SettingInfo, SettingInfoEventReceiver> {
public:
    // Option indices; each name is also the option's key in section "BoolVal".
    enum BoolIdx : unsigned {
        BOOL_ENABLE_MOVE_LIMIT,
        BOOL_LIMIT_SAME_TEACHER,
        BOOL_LIMIT_SAME_TEACHERS_SUBJECT,
        BOOL_LIMIT_DIFF_TEACHER_SCHEDULE,
        BOOL_ENABLE_CANDIDATE_SWAP_CLASS,
        BOOL_MOVE_SERIES_CLASS,
        BOOL_MOVE_SAME_ROOM_SAME_SUBJECT,
        BOOL_SEL_WEEK_AB_WEEK,
        BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR,
        BOOL_DISP_SEL_SAME_CLASS_SAME_SUBJECT,
        BOOL_DISP_SEL_SAME_CLASS,
        BOOL_DISP_SEL_SAME_SUBJECT,
        BOOL_DISP_SEL_SAME_TEACHEWR_SUBJECT,
        BOOL_DISP_CLASS_DUPULICATE_ROOM,
        BOOL_DISP_CANDIDATE_SWAP_CLASS,
        BOOL_DISP_DIFF_WEEKAB_CLASS,
        BOOL_OUTPUT_XLS_WEEKAB_PLAN_CLASS,
        BOOL_DISP_DIFF_PLAN_CLASS,
        BOOL_OUTPUT_XLS_DIFF_PLAN_CLASS,
        BOOL_DISP_EMPHASIS_CLASS,
        BOOL_OUTPUT_XLS_EMPHASIS_CLASS_TEACHER_WEEK_REPORT,
        BOOL_OUTPUT_XLS_EMPHASIS_CLASS_ROOM_WEEK_REPORT,
        BOOL_DISP_DUPLICATE_CLASS_DAY,
        BOOL_OUTPUT_XLS_DUPLICATE_CLASS_DAY_TEACHER_WEEK_REPORT,
        BOOL_DISP_MAX_NUM_PER_HOUR_OVER,
        BOOL_OUTPUT_XLS_MAX_NUM_PER_HOUR_OVER_TEACHER_WEEK_REPORT,
        BOOL_OUTPUT_XLS_YEAR_HOUR_TYPE,
        BOOL_NUM
    };

    // Colour slot indices; each name is also the slot's key in section "ColorVal". Slots 17 and
    // 19 are unused: they have no key, are never written and always read as black.
    enum ColorIdx : unsigned {
        COLOR_SEL_FRAME,
        COLOR_SEL_FILL,
        COLOR_BOOKING_FRAME,
        COLOR_HOUR_DUPULICATE_ROOM2,
        COLOR_HOUR_EMPTY_ROOM2,
        COLOR_HOUR_DUPULICATE_EMPTY_ROOM2,
        COLOR_SEL_SAME_ROOM_SAME_SUBJECT2,
        COLOR_SEL_SAME_ROOM2,
        COLOR_SEL_SAME_SUBJECT2,
        COLOR_SEL_SAME_TEACHEWR_SUBJECT2,
        COLOR_CLASS_DUPULICATE_ROOM_DAY,
        COLOR_CANDIDATE_SWAP_ROOM,
        COLOR_DIFF_WEEKAB_CLASS,
        COLOR_XLS_DIFF_WEEKAB_CLASS,
        COLOR_DIFF_PLAN_CLASS,
        COLOR_XLS_DIFF_PLAN_CLASS,
        COLOR_DUPLICATE_CLASS_DAY,
        COLOR_UNUSED17,
        COLOR_DISP_MAX_NUM_PER_HOUR_OVER,
        COLOR_UNUSED19,
        COLOR_SUM_HIGH_NUM,  // a count above its plan
        COLOR_SUM_LOW_NUM,   // a count below its plan
        COLOR_WORKAREA_CELL_NUM,
        COLOR_HOLIDAY,
        COLOR_SUNDAY,
        COLOR_SATDAY,
        COLOR_NUM
    };

    static constexpr unsigned CUSTOM_COLOR_NUM = 16;

    // The process-wide store. Other instances exist only to compare with defaults and in tests.
    static SettingInfo& Instance();

    SettingInfo();
    ~SettingInfo() override = default;

    // False for an index of BOOL_NUM or more.
    bool GetBool(unsigned idx) const;
    // False when the index is out of range or nothing changes; otherwise notifies the receivers.
    bool SetBool(unsigned idx, bool value);
    // Black for an index of COLOR_NUM or more.
    ColorRef GetColor(unsigned idx) const;
    bool SetColor(unsigned idx, ColorRef color);

    static unsigned GetBoolCount() { return BOOL_NUM; }
    static unsigned GetColorCount() { return COLOR_NUM; }
    // The texts the settings pane lists; empty for an index out of range and for unused slots.
    static std::string GetBoolLabel(unsigned idx);
    static std::string GetColorLabel(unsigned idx);
    static std::string GetBoolKey(unsigned idx);
    static std::string GetColorKey(unsigned idx);

    // The colour chooser reads and writes these in place; no receiver is told.
    std::array<ColorRef, CUSTOM_COLOR_NUM>& GetCustomColors() { return m_customColors; }
    const std::array<ColorRef, CUSTOM_COLOR_NUM>& GetCustomColors() const { return m_customColors; }

    // Takes every value from the settings file (missing or unreadable values give the defaults)
    // and the previous-era flag, which survives only in the newest era's first two calendar years.
    // No receiver is told.
    bool Load(const IniFile& ini);
    // The same with the calendar year of the local clock given.
    bool Load(const IniFile& ini, int currentYear);
    // Puts every value into the settings file; the caller writes the file.
    bool Save(IniFile& ini) const;

private:
    void NotifyChanged();

    std::array<ColorRef, CUSTOM_COLOR_NUM> m_customColors;
    std::array<bool, BOOL_NUM> m_bools;
    std::array<ColorRef, COLOR_NUM> m_colors;
};
