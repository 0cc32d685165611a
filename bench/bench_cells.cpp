// bench-deps: tavorin_model
// Writes 200,000 lesson cells to an in-memory archive and reads them back; prints cells per second.
#include "Archive.h"
#include "CellLesson.h"
#include "CellMaster.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class T>
std::shared_ptr<T> Named(const std::string& name)
{
    auto cell = std::make_shared<T>();
    cell->SetName(name);
    return cell;
}

// Reads the steady clock, which setting the system time does not move, so the result is elapsed
// time and never negative.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main()
{
    constexpr int kCells = 200000;
    std::vector<std::shared_ptr<CellTeacher2>> teachers;
    std::vector<std::shared_ptr<CellRoom2>> rooms;
    std::vector<std::shared_ptr<CellSubject2>> subjects;
    for (int i = 0; i < 40; ++i)
        teachers.push_back(Named<CellTeacher2>("先生" + std::to_string(i)));
    // Six rooms to each leading number: i = 7 gives 7 / 6 + 1 = 2 and 7 % 6 + 1 = 2, so "2-2".
    for (int i = 0; i < 18; ++i)
        rooms.push_back(Named<CellRoom2>(std::to_string(i / 6 + 1) + "-" + std::to_string(i % 6 + 1)));
    for (int i = 0; i < 15; ++i)
        subjects.push_back(Named<CellSubject2>("教科" + std::to_string(i)));

    std::vector<CellPtr> lessons;
    lessons.reserve(kCells);
    // The three indexes wrap at 40, 18 and 15, so a combination of teacher, room and subject comes
    // back only after 360 lessons, their least common multiple.
    for (int i = 0; i < kCells; ++i) {
        auto lesson = std::make_shared<CellClass2>(teachers[i % teachers.size()], rooms[i % rooms.size()],
                                                   subjects[i % subjects.size()]);
        // One lesson in fifty, 4,000 in all, also carries a text of its own.
        if (i % 50 == 0)
            lesson->SetFreeComment("行事" + std::to_string(i));
        lessons.push_back(lesson);
    }

    CArchive out(CArchive::store);
    SerializeArchive writer(out, DocFormat::kCurrent);
    const auto writeStart = std::chrono::steady_clock::now();
    for (const CellPtr& lesson : lessons)
        lesson->Serialize(writer);
    const double writeSec = Seconds(writeStart);

    // Loading starts from the bytes just stored, and the reader must use the writer's format
    // constant to parse them alike.
    CArchive in(CArchive::load, out.GetData());
    SerializeArchive reader(in, DocFormat::kCurrent);
    std::vector<CellPtr> back;
    // Reserved before the clock starts, so that growing the vector is not timed as reading.
    back.reserve(kCells);
    const auto readStart = std::chrono::steady_clock::now();
    // The loop above stored no count ahead of the records, so the number to read comes from
    // kCells.
    for (int i = 0; i < kCells; ++i)
        back.push_back(ReadCellRecord(reader));
    const double readSec = Seconds(readStart);

    // Bytes left over mean that reading consumed less than writing produced; the program then
    // exits with 1 before printing rates.
    if (in.BytesLeft() != 0 || back.size() != lessons.size()) {
        std::fprintf(stderr, "read back %zu cells, %zu bytes left\n", back.size(), in.BytesLeft());
        return 1;
    }
    std::printf("lesson cells: %d, archive bytes: %zu\n", kCells, out.GetData().size());
    std::printf("write: %.3f s, %.0f cells/s\n", writeSec, kCells / writeSec);
    std::printf("read:  %.3f s, %.0f cells/s\n", readSec, kCells / readSec);
    std::printf("read time / write time: %.2f\n", readSec / writeSec);
    return 0;
}
