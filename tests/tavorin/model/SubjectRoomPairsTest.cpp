#include "MatrixSumSmallSchool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sumtest::SmallSchool;

namespace {

std::string NameOf(const CellBase2* cell)
{
    return cell ? cell->GetName() : std::string();
}

// "teacher/class/subject" of every pair of the subject, in list order.
std::vector<std::string> PairsOf(const CellVector& pairs, const CellPtr& subject)
{
    std::vector<std::string> out;
    for (const CellPtr& cell : pairs) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*cell);
        if (pair.GetSubject() == subject.get())
            out.push_back(NameOf(pair.GetTeacher()) + "/" + NameOf(pair.GetRoom()) + "/" + NameOf(pair.GetSubject()));
    }
    return out;
}

} // namespace

// C is in charge of neither subject: C's pairs come from C's lessons alone, which repeat through the
// year, mix the combined class with other classes in one row and run in both timetables.
TEST(SubjectRoomPairs, LessonsAddTheirTeacherUnderTheSubjectAndEveryClassOfTheLessonsGroup)
{
    SmallSchool s;
    s.Put(*s.actual, s.Col(0, 1), s.tC, s.c1x, s.kokugo);
    s.Put(*s.actual, s.Col(0, 2), s.tC, s.c1x, s.kokugo);
    s.Put(*s.actual, s.Col(1, 1), s.tC, s.c21, nullptr);
    s.Put(*s.actual, s.Col(1, 2), s.tC, s.c21, s.kokugo);
    s.Put(*s.actual, s.Col(2, 1), s.tC, s.c1x, s.kokugo);
    s.Put(*s.plan, s.Col(3, 1), s.tC, s.c11, s.sugaku);

    const CellVector pairs =
        MakeSubjectRoomCells(*s.teachers, *s.rooms, *s.subjects, s.actual.get(), s.plan.get(), CellVector());

    EXPECT_EQ(PairsOf(pairs, s.kokugo),
              (std::vector<std::string>{"C//国語", "/1-1/国語", "A/1-1/国語", "C/1-1/国語", "/1-2/国語", "A/1-2/国語",
                                        "C/1-2/国語", "/1-12/国語", "A/1-12/国語", "C/1-12/国語", "/2-1/国語",
                                        "A/2-1/国語", "C/2-1/国語"}));
    EXPECT_EQ(PairsOf(pairs, s.sugaku),
              (std::vector<std::string>{"C//数学", "/1-1/数学", "B/1-1/数学", "C/1-1/数学", "/1-2/数学", "B/1-2/数学",
                                        "/1-12/数学", "B/1-12/数学", "/2-1/数学", "B/2-1/数学"}));
}
