#pragma once

#include "DocEdit.h"
#include "DocOperations.h"
#include "DocSchoolBuilder.h"
#include "MatrixWorkAreaList2.h"
#include "RecordingDocShell.h"
#include "SettingInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace edittest {

// Every program option as it was, put back afterwards.
class SettingsGuard {
public:
    SettingsGuard()
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            m_saved[i] = SettingInfo::Instance().GetBool(i);
    }
    ~SettingsGuard()
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            SettingInfo::Instance().SetBool(i, m_saved[i]);
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    std::array<bool, SettingInfo::BOOL_NUM> m_saved{};
};

inline void SetOptions(bool moveLimit, bool sameTeacher = false, bool teacherSubject = false, bool guard = false,
                       bool swap = false)
{
    SettingInfo& s = SettingInfo::Instance();
    s.SetBool(SettingInfo::BOOL_ENABLE_MOVE_LIMIT, moveLimit);
    s.SetBool(SettingInfo::BOOL_LIMIT_SAME_TEACHER, sameTeacher);
    s.SetBool(SettingInfo::BOOL_LIMIT_SAME_TEACHERS_SUBJECT, teacherSubject);
    s.SetBool(SettingInfo::BOOL_LIMIT_DIFF_TEACHER_SCHEDULE, guard);
    s.SetBool(SettingInfo::BOOL_ENABLE_CANDIDATE_SWAP_CLASS, swap);
}

// Every weekday of the year follows the standard week: grade g at period p of a Monday is "月" p.
inline void FollowStandardWeek(CTavorinDoc& doc)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    const unsigned grades = doc.GetYearTypeListPtr()->GetCount();
    for (unsigned d = 0; d < plan.GetDayCount(); ++d) {
        const int weekday = plan.GetDayList()[d].GetDate().GetDayOfWeek();
        if (weekday < 1 || weekday > 5)
            continue;
        for (unsigned g = 0; g < grades; ++g)
            for (unsigned p = 0; p < plan.GetHourNum(); ++p)
                plan.DoSetHourType(d, g, p, DayHourText(weekday, static_cast<int>(p)));
    }
}

inline std::string NameAt(MatrixBase2& m, const CPoint& p)
{
    if (!m.IsValidPos(p))
        return "<out>";
    const CellBase2* c = m.GetCell(p);
    return c && !c->IsEmpty() ? c->GetName() : "";
}

inline std::string DumpMatrix(MatrixBase2* m)
{
    std::string out;
    if (!m)
        return "<none>\n";
    for (const CellRow& row : m->GetCells()) {
        for (const CellPtr& c : row)
            out += (c && !c->IsEmpty() ? c->GetName() : std::string(".")) + "|";
        out += "\n";
    }
    return out;
}

// The whole edited state: the dated and planned lessons, the three timetables, both holding places, the
// year plan's texts and the hour-type list.
inline std::string Dump(CTavorinDoc& doc)
{
    std::string out = "actual\n" + DumpMatrix(doc.GetMatrixTeacherHour().get());
    out += "planned\n" + DumpMatrix(doc.GetMatrixTeacherHourPlan().get());
    for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
        out += "timetable\n" + DumpMatrix(doc.GetTeacherScheduleMatrix(i).get());
    out += "held0\n" + DumpMatrix(doc.GetWorkArea(0).get());
    out += "held1\n" + DumpMatrix(doc.GetWorkArea(1).get());
    for (const YearSchedule::DayInfo& day : doc.GetYearSchedule()->GetDayList()) {
        for (const std::string& t : day.GetTexts())
            out += t + "|";
        out += "\n";
    }
    for (const CellPtr& c : doc.GetHourTypeList()->GetCells())
        out += c->GetName() + ",";
    return out;
}

inline std::string NameOf(const CellBase2* cell)
{
    return cell ? cell->GetName() : std::string();
}

// Lessons by name over the current main matrix and the current holding place.
inline std::map<std::string, int> CountLessons(CTavorinDoc& doc)
{
    std::map<std::string, int> counts;
    auto add = [&](MatrixBase2* m) {
        if (!m)
            return;
        for (const CellRow& row : m->GetCells())
            for (const CellPtr& c : row)
                if (c && c->GetCellType() == CellKind::Lesson && !c->IsEmpty()) {
                    const auto& lesson = static_cast<const CellClass2&>(*c);
                    ++counts[NameOf(lesson.GetRoom()) + "/" + NameOf(lesson.GetSubject())];
                }
    };
    add(doc.GetCurrentMatrix().get());
    add(doc.GetCurrentWorkArea().get());
    return counts;
}

inline CellPtr MakeLesson(CTavorinDoc& doc, const std::string& teacher, const std::string& room,
                          const std::string& subject)
{
    return std::make_shared<CellClass2>(teacher.empty() ? CellPtr() : Master(doc, CellKind::Teacher, teacher),
                                        room.empty() ? CellPtr() : Master(doc, CellKind::Room, room),
                                        subject.empty() ? CellPtr() : Master(doc, CellKind::Subject, subject));
}

// A small school in the timetable view, every option off, the standard week in the plan.
class EditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetOptions(false);
        SchoolShape shape;
        shape.rooms = {"1-1", "1-2", "2-1", "3-1"};
        shape.teachers = {"佐藤", "鈴木", "高橋", "田中"};
        doc.GetYearSchedule()->SetWeekABNum(WeekKinds());
        BuildSchool(doc, shape);
        FollowStandardWeek(doc);
        doc.SetViewMatrixType(1, true);
        doc.GetCommandManager().Clear();
        doc.SetModifiedFlag(false);
    }

    // The week patterns of the year the fixture builds.
    virtual int WeekKinds() const { return 1; }

    MatrixBase2& Main() { return *doc.GetCurrentMatrix(); }
    MatrixWorkAreaList2& Held() { return *doc.GetCurrentWorkArea(); }

    // Puts a lesson into the timetable as an edit of its own (the dated schedules follow).
    void Put(const CPoint& pos, const std::string& teacher, const std::string& room, const std::string& subject)
    {
        DocEdit edit(doc);
        ASSERT_TRUE(edit.SetCell(pos, MakeLesson(doc, teacher, room, subject)));
    }

    void Hold(const std::string& room, const std::string& subject)
    {
        Held().DoInsertRow(static_cast<int>(Held().GetRowCount()), MakeLesson(doc, "", room, subject));
    }

    // Undo and redo of the last step give back the states before and after it.
    void ExpectUndoRedo(const std::string& before)
    {
        const std::string after = Dump(doc);
        ASSERT_NE(before, after);
        ASSERT_TRUE(doc.Undo());
        EXPECT_TRUE(Dump(doc) == before) << "undo";
        ASSERT_TRUE(doc.Redo());
        EXPECT_TRUE(Dump(doc) == after) << "redo";
    }

    SettingsGuard settings;
    RecordingDocShell shell;
    CTavorinDoc doc;
    DocOperations ops{doc};
};

} // namespace edittest
