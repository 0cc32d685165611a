#pragma once

#include "ActiveDocumentScope.h"
#include "DocSchoolBuilder.h"
#include "DocUserSettings.h"
#include "RecordingDocShell.h"
#include "IniFile.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "Wareki.h"
#include "YearSchedule.h"

#include <array>
#include <string>
#include <vector>

// The small school the report tests write: five grades, six periods a day, one class per grade (two in
// the first), three teachers, over the calendar of school year 2024 (2024/4/1 to 2025/4/6, 371 days).
struct ReportSchoolShape {
    int year = 2024;
    int weekKinds = 1;  // 2: A and B weeks
    int periods = 6;
    std::vector<std::string> grades = {"1年", "2年", "3年", "4年", "5年"};
    std::vector<std::string> rooms = {"1-1", "1-2", "2-1", "3-1", "4-1", "5-1"};
    std::vector<std::string> teachers = {"佐藤", "鈴木", "高橋"};
    std::vector<std::string> subjects = {"国語", "数学", "英語"};
};

// The text a gathered workbook (a class's, a teacher's) puts in place of the key; "<none>" without one.
template <class Item>
std::string ReplacementValue(const Item& item, const std::string& key)
{
    for (const auto& [k, v] : item.replacements)
        if (k == key)
            return v;
    return "<none>";
}

// The options and the per-user settings file a test changes, put back afterwards.
class ReportSettingsScope {
public:
    ReportSettingsScope()
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            m_bools[i] = SettingInfo::Instance().GetBool(i);
        m_color = SettingInfo::Instance().GetColor(SettingInfo::COLOR_XLS_DIFF_WEEKAB_CLASS);
        shell.SetSettingFiles(&ini, nullptr);
        WriteSchoolName("第一中学校");
        Wareki::UsePrevGengo = false;
    }
    ~ReportSettingsScope()
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            SettingInfo::Instance().SetBool(i, m_bools[i]);
        SettingInfo::Instance().SetColor(SettingInfo::COLOR_XLS_DIFF_WEEKAB_CLASS, m_color);
        shell.SetSettingFiles(nullptr, nullptr);
        Wareki::UsePrevGengo = false;
    }
    ReportSettingsScope(const ReportSettingsScope&) = delete;
    ReportSettingsScope& operator=(const ReportSettingsScope&) = delete;

    RecordingDocShell shell;
    IniFile ini;

private:
    std::array<bool, SettingInfo::BOOL_NUM> m_bools{};
    ColorRef m_color = 0;
};

inline void BuildReportSchool(CTavorinDoc& doc, const ReportSchoolShape& shape = ReportSchoolShape())
{
    SchoolShape school;
    school.year = shape.year;
    school.periods = shape.periods;
    school.grades = shape.grades;
    school.rooms = shape.rooms;
    school.teachers = shape.teachers;
    school.subjects = shape.subjects;
    doc.GetYearSchedule()->SetWeekABNum(shape.weekKinds);
    BuildSchool(doc, school);
}

// The plan's day row of a date; -1 outside the plan.
inline int DayRow(CTavorinDoc& doc, const Date& date)
{
    return doc.GetYearSchedule()->GetDayIdx(date.GetTime());
}

// The day's stored text alone (a field without a column of the grid too).
inline void SetDayText(CTavorinDoc& doc, const Date& date, unsigned type, const std::string& text)
{
    doc.GetYearSchedule()->GetDayList()[static_cast<size_t>(DayRow(doc, date))].SetFldText(type, text);
}

// A lesson on one period of a day in the actual and the planned timetables.
inline bool PutDatedLesson(CTavorinDoc& doc, const Date& date, int period, const std::string& teacher,
                           const std::string& room, const std::string& subject, bool planned = true)
{
    const int row = doc.GetTeacherList()->IndexOfName(teacher);
    const CPoint pos(PeriodColumn(doc, DayRow(doc, date), period), row);
    bool ok = PutLesson(doc, *doc.GetMatrixTeacherHour(), pos, teacher, room, subject);
    if (planned)
        ok = PutLesson(doc, *doc.GetMatrixTeacherHourPlan(), pos, teacher, room, subject) && ok;
    return ok;
}

// April's lessons of the sums tests. Grade 1's 国語 in the first week: 佐藤 three in 1-1, 高橋 one in
// 1-1 (not planned), 鈴木 two in 1-2, so the class 1-1 (4) is the highest of the group and 高橋's pair
// (1) the lowest; 佐藤 one 数学 in 2-1 in the second week.
inline bool PutAprilLessons(CTavorinDoc& doc)
{
    bool ok = true;
    for (int p = 1; p <= 3; ++p)
        ok = PutDatedLesson(doc, Date(2024, 4, 1), p, "佐藤", "1-1", "国語") && ok;
    for (int p = 1; p <= 2; ++p)
        ok = PutDatedLesson(doc, Date(2024, 4, 2), p, "鈴木", "1-2", "国語") && ok;
    ok = PutDatedLesson(doc, Date(2024, 4, 3), 1, "高橋", "1-1", "国語", false) && ok;
    return PutDatedLesson(doc, Date(2024, 4, 8), 1, "佐藤", "2-1", "数学") && ok;
}
