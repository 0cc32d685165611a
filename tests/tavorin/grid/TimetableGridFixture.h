#pragma once

// The timetable grid over a school of four teachers and five classes (one of them combining the two
// first-grade classes), with A/B weeks and two days of dated periods after the plan's end. Lessons
// stand where each mark of the grid has a reason to appear:
//   (0,0) 1-1 国語, (2,0) 1-1 国語 (actual only): the same subject twice on one day, a plan difference
//   (7,0) 1-1 数学, (7,1) 2-1 数学: over the school-wide limit of 数学 (one class at a time)
//   (8,0) 1-1 英語, (8,1) 1-2 英語: over the per-grade limit of 英語
//   (13,0) 1-1 国語, (13,1) 1-1 数学: one class taught two subjects at once
//   (14,0) 1-1 数学, (14,1) 1-1 数A (counts as 数学), (14,3) 1合同 国語: a combined class and a subject
//       counting as another
//   (15,2) 2-1 英語: free to move to most periods of its teacher
// Every mark option is off after SetUp; the program-wide options are put back in TearDown.

#include "GridTestFixture.h"

#include "DocOperations.h"
#include "GridCtrlEditClass2.h"
#include "SettingInfo.h"
#include "WarningConditionKinds.h"

#include <array>
#include <set>

class TimetableGridFixture : public GridFixtureT<CGridCtrlEditClass2> {
protected:
    void BuildDocument() override
    {
        SchoolShape shape;
        shape.rooms = {"1-1", "1-2", "2-1", "3-1", "1合同"};
        shape.subjects = {"国語", "数学", "英語", "数A"};
        shape.teachers = {"佐藤", "鈴木", "高橋", "田中"};
        shape.weekPatterns = 2;
        shape.extraHourDays = 2;
        BuildSchool(doc, shape);
        for (const char* name : {"国語", "数学", "英語"})
            Subject(name)->SetShortName(std::string(name).substr(0, 3));
        Subject("数A")->SetSameSubject(Master(doc, CellKind::Subject, "数学"));
        Subject("国語")->m_sameDayCheck = true;
        Subject("数学")->m_maxOverall = 1;
        Subject("英語")->m_maxPerGrade = 1;
        auto* combined = static_cast<CellRoom2*>(Master(doc, CellKind::Room, "1合同").get());
        combined->SetMemberCells({Master(doc, CellKind::Room, "1-1"), Master(doc, CellKind::Room, "1-2")});
        combined->m_lessonCheck = false;

        PutBoth(CPoint(0, 0), "1-1", "国語");
        ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), CPoint(2, 0), "佐藤", "1-1", "国語"));
        PutBoth(CPoint(7, 0), "1-1", "数学");
        PutBoth(CPoint(7, 1), "2-1", "数学");
        PutBoth(CPoint(8, 0), "1-1", "英語");
        PutBoth(CPoint(8, 1), "1-2", "英語");
        PutBoth(CPoint(13, 0), "1-1", "国語");
        PutBoth(CPoint(13, 1), "1-1", "数学");
        PutBoth(CPoint(14, 0), "1-1", "数学");
        PutBoth(CPoint(14, 1), "1-1", "数A");
        PutBoth(CPoint(14, 3), "1合同", "国語");
        PutBoth(CPoint(15, 2), "2-1", "英語");
    }

    void SetUp() override
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            m_savedOptions[i] = SettingInfo::Instance().GetBool(i);
        for (unsigned option : kMarkOptions)
            SettingInfo::Instance().SetBool(option, false);
        GridFixtureT<CGridCtrlEditClass2>::SetUp();
        doc.AddReceiver(grid);
        doc.SetViewMatrixType(2);
        Bind(doc.GetCurrentMatrix());
    }

    void TearDown() override
    {
        GridFixtureT<CGridCtrlEditClass2>::TearDown();
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            SettingInfo::Instance().SetBool(i, m_savedOptions[i]);
    }

    CellSubject2* Subject(const std::string& name)
    {
        return static_cast<CellSubject2*>(Master(doc, CellKind::Subject, name).get());
    }

    std::string TeacherOfRow(int row)
    {
        return doc.GetTeacherList()->GetCells()[static_cast<size_t>(row)]->GetName();
    }

    // The lesson into the actual and the planned teacher schedule.
    void PutBoth(const CPoint& pos, const std::string& room, const std::string& subject)
    {
        const std::string teacher = TeacherOfRow(pos.y);
        ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHour(), pos, teacher, room, subject));
        ASSERT_TRUE(PutLesson(doc, *doc.GetMatrixTeacherHourPlan(), pos, teacher, room, subject));
    }

    void Select(const CPoint& pos, bool add = false)
    {
        doc.SelectCell(SelCellInfo(doc.GetCurrentMatrix().get(), pos, SELKIND_CELL), add);
    }

    // A condition marking every lesson of one class.
    void AddClassCondition(const std::string& name, const std::string& room, int drawType, ColorRef color)
    {
        auto condition = std::make_shared<WarningConditionPinpoint>(&doc);
        condition->SetName(name);
        condition->m_targets = MakeWarningCellList({Master(doc, CellKind::Room, room)});
        condition->SetDrawType(drawType);
        condition->SetColor(color);
        ASSERT_TRUE(DocOperations(doc).AddWarninigCondition(condition, 999)); // appended
    }

    static std::set<CPoint> Positions(const std::vector<CGridMatrixBase2::FrameMark>& marks)
    {
        std::set<CPoint> positions;
        for (const CGridMatrixBase2::FrameMark& mark : marks)
            positions.insert(mark.pos);
        return positions;
    }

    static constexpr std::array<unsigned, 7> kMarkOptions = {
        SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM, SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS,
        SettingInfo::BOOL_DISP_DIFF_WEEKAB_CLASS,     SettingInfo::BOOL_DISP_DIFF_PLAN_CLASS,
        SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY,   SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER,
        SettingInfo::BOOL_DISP_BOLD_IREGULER_YEAR_SCHEDULE_HOUR,
    };

private:
    std::array<bool, SettingInfo::BOOL_NUM> m_savedOptions{};
};
