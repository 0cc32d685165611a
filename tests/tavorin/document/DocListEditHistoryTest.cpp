// Edits of the teacher, class and subject lists among other edits, then the history undone and redone
// one edit at a time: each gives back the state it was done in, or left, exactly, every timetable place
// and holding place included.

#include "DocEditTestSupport.h"
#include "DocStateText.h"
#include "DocTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace edittest;

namespace {

// A small school of two grades with lessons in every timetable and week pattern and in both holding
// places, the twin subject of the hour type "行事" among its subjects, its summaries read for the whole year.
class School {
public:
    School()
    {
        SetActiveDoc(&doc);
        docfile::BuildSmallSchool(doc);
        doc.SetViewMatrixType(0, true);
        doc.SetCurrentDate(doc.GetYearSchedule()->GetStartDate());
        statetext::CountWholeYear(doc);
    }
    ~School() { SetActiveDoc(nullptr); }

    int IndexOf(int kind, const std::string& name) { return doc.GetHeaderCellList(kind)->IndexOfName(name); }
    // The state after an edit, which undoing the edits after it must give back.
    void Mark() { states.push_back(statetext::Of(doc)); }
    void Delete(int kind, const std::string& name)
    {
        ASSERT_TRUE(ops.DelHeaderCells(kind, {IndexOf(kind, name)}));
        Mark();
    }
    void Rename(int kind, const std::string& name, const std::string& to)
    {
        const int index = IndexOf(kind, name);
        ASSERT_GE(index, 0);
        CellPtr renamed = doc.GetHeaderCellList(kind)->GetCells()[static_cast<size_t>(index)]->Clone();
        renamed->SetName(to);
        ASSERT_TRUE(ops.SetHeaderCells({index}, {renamed}));
        Mark();
    }

    // The first place of the actual timetable whose lesson is named by its class and subject alone.
    CPoint PlainLesson()
    {
        MatrixBase2& actual = *doc.GetMatrixTeacherHour();
        for (unsigned y = 0; y < actual.GetRowCount(); ++y)
            for (unsigned x = 0; x < actual.GetColCount(); ++x) {
                const CPoint at(static_cast<int>(x), static_cast<int>(y));
                const auto* lesson = dynamic_cast<const CellClass2*>(actual.GetCell(at));
                if (lesson && lesson->GetRoom() && lesson->GetSubject() && !lesson->GetSubject()->m_sharedWithHourTypes &&
                    lesson->GetFreeComment().empty())
                    return at;
            }
        return CPoint(-1, -1);
    }
    CPoint EmptyPlace()
    {
        MatrixBase2& actual = *doc.GetMatrixTeacherHour();
        for (unsigned x = 0; x < actual.GetColCount(); ++x)
            if (const CellBase2* c = actual.GetCell(CPoint(static_cast<int>(x), 1)); !c || c->IsEmpty())
                return CPoint(static_cast<int>(x), 1);
        return CPoint(-1, -1);
    }

    RecordingDocShell shell;
    CTavorinDoc doc;
    DocOperations ops{doc};
    std::vector<std::vector<std::string>> states;
};

struct HistoryCase {
    const char* name;
    std::function<void(School&)> steps;
};

void PrintTo(const HistoryCase& c, std::ostream* out)
{
    *out << c.name;
}

class DocListEditHistoryTest : public ::testing::TestWithParam<HistoryCase> {
protected:
    void TearDown() override { SetActiveDoc(nullptr); }

    TempFolder config;
    ScopedConfigHome configHome{config};
    SettingsGuard settings;
};

TEST_P(DocListEditHistoryTest, EachUndoGivesTheStateBeforeItsEditAndEachRedoTheStateAfter)
{
    School school;
    school.Mark();
    GetParam().steps(school);
    if (HasFatalFailure())
        return;
    const std::vector<std::vector<std::string>>& states = school.states;
    ASSERT_EQ(school.doc.GetCommandManager().GetPosition() + 2, static_cast<int>(states.size()));
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(school.doc.Undo());
        const std::string diff = statetext::FirstDifference(states[i - 1], statetext::Of(school.doc));
        EXPECT_TRUE(diff.empty()) << "undoing edit " << i << ": " << diff;
    }
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(school.doc.Redo());
        const std::string diff = statetext::FirstDifference(states[i], statetext::Of(school.doc));
        EXPECT_TRUE(diff.empty()) << "redoing edit " << i << ": " << diff;
    }
}

const HistoryCase kCases[] = {
    // The pattern gives a teacher added anew the named hours; the row of one coming back is as it was.
    {"DeletedTeacher", [](School& s) { s.Delete(CellKind::Teacher, "先生5"); }},
    // A held lesson whose class and subject leave their lists has no name left; taken out of the
    // holding place, its undo still puts it back, and the rows after it stay where they were.
    {"HeldLessonWithoutItsClassAndSubjectDropped",
     [](School& s) {
         const CPoint at = s.PlainLesson();
         ASSERT_GE(at.x, 0);
         const auto& lesson = static_cast<const CellClass2&>(*s.doc.GetMatrixTeacherHour()->GetCell(at));
         const std::string room = lesson.GetRoom()->GetName(), subject = lesson.GetSubject()->GetName();
         ASSERT_TRUE(s.ops.MoveCellsToWorkArea(at, {}, CPoint(0, -1)));
         s.Mark();
         s.Delete(CellKind::Room, room);
         s.Delete(CellKind::Subject, subject);
         // Whether the lesson is still held, nameless, or went with the deletions, the last held row goes.
         MatrixWorkAreaList2& held = *s.doc.GetWorkArea(0);
         const int row = static_cast<int>(held.GetRowCount()) - 1;
         ASSERT_GE(row, 0);
         ASSERT_TRUE(s.ops.MoveCellsFromWorkArea(CPoint(0, row), {}, s.EmptyPlace()));
         s.Mark();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocListEditHistoryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

} // namespace
