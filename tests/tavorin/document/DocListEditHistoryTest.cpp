// Edits of the teacher, class and subject lists among other edits, then the whole history undone and
// redone: the start and end states come back exactly, every timetable place and holding place included.

#include "DocEditTestSupport.h"
#include "DocSessionState.h"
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
        session::BuildSmallSchool(doc);
        doc.SetViewMatrixType(0, true);
        doc.SetCurrentDate(doc.GetYearSchedule()->GetStartDate());
        sums.WholeYear(doc);
    }
    ~School() { SetActiveDoc(nullptr); }

    int IndexOf(int kind, const std::string& name) { return doc.GetHeaderCellList(kind)->IndexOfName(name); }
    void Delete(int kind, const std::string& name) { ASSERT_TRUE(ops.DelHeaderCells(kind, {IndexOf(kind, name)})); }
    void Rename(int kind, const std::string& name, const std::string& to)
    {
        const int index = IndexOf(kind, name);
        ASSERT_GE(index, 0);
        CellPtr renamed = doc.GetHeaderCellList(kind)->GetCells()[static_cast<size_t>(index)]->Clone();
        renamed->SetName(to);
        ASSERT_TRUE(ops.SetHeaderCells({index}, {renamed}));
    }

    RecordingDocShell shell;
    CTavorinDoc doc;
    session::Summaries sums{doc};
    DocOperations ops{doc};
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

TEST_P(DocListEditHistoryTest, UndoingAllGivesTheStartAndRedoingAllTheEnd)
{
    School school;
    const std::vector<std::string> start = session::WholeState(school.doc, school.sums);
    GetParam().steps(school);
    const std::vector<std::string> end = session::WholeState(school.doc, school.sums);
    ASSERT_NE(start, end);
    int undone = 0;
    for (; school.doc.GetCommandManager().CanUndo(); ++undone)
        school.doc.Undo();
    const std::string undoneDiff = session::FirstDifference(start, session::WholeState(school.doc, school.sums));
    EXPECT_TRUE(undoneDiff.empty()) << "undoing all: " << undoneDiff;
    for (int i = 0; i < undone; ++i)
        school.doc.Redo();
    const std::string redoneDiff = session::FirstDifference(end, session::WholeState(school.doc, school.sums));
    EXPECT_TRUE(redoneDiff.empty()) << "redoing all: " << redoneDiff;
}

const HistoryCase kCases[] = {
    // The pattern gives a teacher added anew the named hours; the row of one coming back is as it was.
    {"DeletedTeacher", [](School& s) { s.Delete(CellKind::Teacher, "先生5"); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocListEditHistoryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

} // namespace
