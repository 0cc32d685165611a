// bench-deps: tavorin_document
//
// Renaming a class, a subject and a teacher of the bench school (bench/LargeSchoolDocument.h) with every
// summary shown, as the master list editor does it: the item's edit and the key-order sort as one step,
// then the document and every summary brought up to date; the undo and the redo of it, each brought up to
// date too; and a change of the item's colour that keeps its name. The summaries are set up through the
// windows' own code (SetUpShownSummaries) and read before the first edit. Processor time of this thread,
// medians of several rounds, each round another item of the kind; the dated lessons naming the items are
// counted so that the growth can be set against them. Also the first rename after the summaries were read
// (which finds the lessons that name an item by name) and a bring-up with nothing changed, which every
// bring-up costs. The teachers are listed by grade, as the editor's sort leaves them.
// Usage: bench_renames [size ...], each 1, 2 or 4 (classes and teachers times size); 1 2 4 by default.

#include "LargeSchoolDocument.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "DocHistoryGroup.h"
#include "DocOperations.h"
#include "MatrixSumRoomSubject2.h"
#include "MatrixSumSubjectRoomWeek.h"
#include "MatrixSumTeacherSubject.h"
#include "ShownSummaries.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace large_school;

constexpr int kRounds = 7;

double CpuMillis(const std::function<void()>& work)
{
    const double start = ThreadMillis();
    work();
    return ThreadMillis() - start;
}

struct KindTimes {
    std::vector<double> rename, undo, redo, colour;
    long long lessons = 0; // dated lessons of both timetables naming the items renamed, per item
};

// The dated lessons of both timetables whose reference slot names the item.
long long LessonsNaming(CTavorinDoc& doc, const CellBase2* item, unsigned slot)
{
    long long count = 0;
    for (MatrixBase2* matrix : {doc.GetMatrixTeacherHour().get(), doc.GetMatrixTeacherHourPlan().get()})
        for (const CellRow& row : matrix->GetCells())
            for (const CellPtr& cell : row)
                if (cell && cell->GetCellType() == CellKind::Lesson && cell->PeekRefCell(slot) == item)
                    ++count;
    return count;
}

// One edit as the master list editor makes it: the item's new contents and the sort, one step.
void EditItem(CTavorinDoc& doc, int kind, int index, const CellPtr& contents)
{
    DocHistoryGroup group(doc);
    DocOperations ops(doc);
    if (!ops.SetHeaderCells({index}, {contents}))
        std::printf("the edit of item %d of kind %d changed nothing\n", index, kind);
    ops.SortHeaderCellList(kind);
    group.End();
}

KindTimes MeasureKind(CTavorinDoc& doc, int kind, unsigned lessonSlot)
{
    const HeaderCellListPtr list = doc.GetHeaderCellList(kind);
    const int count = static_cast<int>(list->GetCount());
    KindTimes times;
    auto shown = [&](const std::function<void()>& edit) {
        return CpuMillis([&] {
            edit();
            doc.BringUpToDate();
        });
    };
    for (int round = 0; round < kRounds; ++round) {
        const int index = (round * 7 + 3) % count;
        const CellPtr item = list->GetCells()[static_cast<size_t>(index)];
        times.lessons += LessonsNaming(doc, item.get(), lessonSlot);
        CellPtr renamed = item->Clone();
        renamed->SetName(item->GetName() + "改");
        times.rename.push_back(shown([&] { EditItem(doc, kind, index, renamed); }));
        times.undo.push_back(shown([&] { doc.Undo(); }));
        times.redo.push_back(shown([&] { doc.Redo(); }));
        doc.Undo();
        doc.BringUpToDate();

        CellPtr recoloured = item->Clone();
        recoloured->SetTextColor(item->GetTextColor() == 0 ? 0x0000FF : 0);
        times.colour.push_back(shown([&] { EditItem(doc, kind, index, recoloured); }));
        doc.Undo();
        doc.BringUpToDate();
    }
    times.lessons /= kRounds;
    return times;
}

struct SizeResult {
    int size = 0;
    // The first rename after the summaries were read, which finds the lessons naming items by name.
    double firstRename = 0;
    // A bring-up with nothing changed: what every bring-up costs, an edit or none.
    double idle = 0;
    KindTimes kinds[3];
};

const char* const kKindNames[3] = {"class", "subject", "teacher"};

SizeResult MeasureSize(int size)
{
    LargeSchoolShape shape;
    shape.size = size;
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    // The lists in the key order the editor keeps, so that each edit's sort finds nothing to move.
    shape.teachersByGrade = true;
    BuildLargeSchool(*doc, shape);
    SetUpShownSummaries(*doc);
    doc->GetSummary<MatrixSumRoomSubject2>()->Update();
    doc->GetSummary<MatrixSumSubjectRoomWeek>()->Update();
    doc->GetSummary<MatrixSumTeacherSubject>()->Update();
    doc->BringUpToDate();
    std::printf("school: size %d, %u classes, %u teachers, %u subjects, %u dated periods, %u pairs\n", size,
                doc->GetRoomList()->GetCount(), doc->GetTeacherList()->GetCount(), doc->GetSubjectList()->GetCount(),
                doc->GetHourList()->GetCount(), doc->GetSubjectRoomList()->GetCount());

    SizeResult result;
    result.size = size;
    {
        const CellPtr item = doc->GetRoomList()->GetCells().front();
        CellPtr renamed = item->Clone();
        renamed->SetName(item->GetName() + "改");
        result.firstRename = CpuMillis([&] {
            EditItem(*doc, CellKind::Room, 0, renamed);
            doc->BringUpToDate();
        });
        doc->Undo();
        doc->BringUpToDate();
    }
    std::vector<double> idle;
    for (int i = 0; i < kRounds; ++i)
        idle.push_back(CpuMillis([&] { doc->BringUpToDate(); }));
    result.idle = Median(idle);
    // The lesson's slots: 0 its teacher, 1 its class, 2 its subject.
    result.kinds[0] = MeasureKind(*doc, CellKind::Room, 1);
    result.kinds[1] = MeasureKind(*doc, CellKind::Subject, 2);
    result.kinds[2] = MeasureKind(*doc, CellKind::Teacher, 0);
    for (int k = 0; k < 3; ++k) {
        const KindTimes& t = result.kinds[k];
        std::printf("  %-8s rename %8.2f ms  undo %8.2f ms  redo %8.2f ms  colour %8.2f ms  (%lld dated lessons "
                    "name it)\n",
                    kKindNames[k], Median(t.rename), Median(t.undo), Median(t.redo), Median(t.colour), t.lessons);
    }
    std::printf("  first rename after the summaries were read %.2f ms; bring-up with nothing changed %.2f ms\n",
                result.firstRename, result.idle);
    SetActiveDoc(nullptr);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int a = 1; a < argc; ++a)
        sizes.push_back(SizeArgument(argc, argv, a));
    if (sizes.empty())
        sizes = {1, 2, 4};
    std::printf("processor time, median of %d rounds, each brought up to date with every summary shown\n", kRounds);
    std::vector<SizeResult> results;
    for (int size : sizes)
        results.push_back(MeasureSize(size));
    std::string line = "result:";
    char field[256];
    for (const SizeResult& r : results) {
        std::snprintf(field, sizeof field, " first_rename_%dx=%.2f idle_bring_up_%dx=%.2f", r.size, r.firstRename,
                      r.size, r.idle);
        line += field;
        for (int k = 0; k < 3; ++k) {
            const KindTimes& t = r.kinds[k];
            std::snprintf(field, sizeof field,
                          " %s_rename_%dx=%.2f %s_undo_%dx=%.2f %s_redo_%dx=%.2f %s_colour_%dx=%.2f", kKindNames[k],
                          r.size, Median(t.rename), kKindNames[k], r.size, Median(t.undo), kKindNames[k], r.size,
                          Median(t.redo), kKindNames[k], r.size, Median(t.colour));
            line += field;
        }
    }
    std::printf("%s\n", line.c_str());
    return 0;
}
