// bench-deps: tavorin_document
// bench-link: -Wl,--wrap=_ZN8CArchive4ReadEPvm -Wl,--wrap=_ZN8CArchive10ReadStringB5cxx11Ev -Wl,--wrap=_ZN8CArchive9ReadCountEv -Wl,--wrap=_ZN8CArchive9ReadBytesEm
// Times loading and saving the document file of a large school (60 teachers, 36 classes, 25 subjects,
// 6 periods, a whole year with a lesson in every third place of both dated timetables) against two
// references:
// - plain read: the file read into memory and its bytes summed, a floor that decodes nothing;
// - read and decode: the file read into memory and every value the reader takes from it decoded again
//   in the reader's order (numbers little-endian in their widths, texts from CP932 to UTF-8, counts,
//   byte blocks), replaying a log of the archive reads made by one real load, without building a
//   document. The linker options above route the libraries' archive reads through the recorder; the
//   timed load and replay both pass through it, a pointer compare per read.

#include "ArchiveReadLog.h"

#include "../tests/tavorin/document/DocFileTestSupport.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

template <class Body>
double Best(int runs, Body body)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        body();
        best = std::min(best, Seconds(start, Clock::now()));
    }
    return best;
}

} // namespace

int main()
{
    CTavorinDoc doc;
    SetActiveDoc(&doc);
    docfile::BuildSchool(doc, docfile::SchoolSize{.grades = 3, .roomsPerGrade = 11, .subjects = 25, .teachers = 60});
    const std::string path = (std::filesystem::temp_directory_path() / "bench_docfile.tavo").string();

    CArchive first(CArchive::store);
    DocSerialize(doc).Serialize(first);
    first.SaveFile(path);
    const double megabytes = static_cast<double>(first.GetData().size()) / (1024.0 * 1024.0);
    constexpr int kRuns = 5;

    // One real load, logged outside the timed runs; the log must cover the bytes that load read, no more.
    ArchiveReadLog log;
    std::size_t loadEnd = 0;
    {
        CArchive ar = CArchive::LoadFile(path);
        log = RecordArchiveReads(ar, [&] { DocSerialize(doc).Serialize(ar); });
        loadEnd = ar.GetPosition();
    }
    if (log.gaps != 0 || log.end != loadEnd) {
        std::fprintf(stderr, "read log misses or repeats reads: %zu gaps, logged to %zu, load ended at %zu\n",
                     log.gaps, log.end, loadEnd);
        return 1;
    }
    try {
        CArchive ar = CArchive::LoadFile(path);
        ReplayArchiveReads(ar, log.ops);
        if (ar.GetPosition() != loadEnd || ar.BytesLeft() != 0) {
            std::fprintf(stderr, "replay ended at %zu with %zu bytes left, load ended at %zu\n", ar.GetPosition(),
                         ar.BytesLeft(), loadEnd);
            return 1;
        }
    } catch (const CArchiveException& e) {
        std::fprintf(stderr, "replay failed: %s\n", e.what());
        return 1;
    }
    std::array<std::size_t, 4> kinds{};
    for (const ArchiveReadOp& op : log.ops)
        ++kinds[op.kind];

    const double plain = Best(kRuns, [&] {
        CArchive ar = CArchive::LoadFile(path);
        std::size_t sum = 0;
        for (std::uint8_t byte : ar.ReadBytes(ar.BytesLeft()))
            sum += byte;
        if (sum == 0)
            std::puts("");
    });
    const double decode = Best(kRuns, [&] {
        CArchive ar = CArchive::LoadFile(path);
        if (ReplayArchiveReads(ar, log.ops) == 0)
            std::puts("");
    });
    const double load = Best(kRuns, [&] {
        CArchive ar = CArchive::LoadFile(path);
        DocSerialize(doc).Serialize(ar);
    });
    const double save = Best(kRuns, [&] {
        CArchive ar(CArchive::store);
        DocSerialize(doc).Serialize(ar);
        ar.SaveFile(path);
    });

    std::printf("document file: %.2f MB, %zu reads (%zu fixed-size, %zu texts, %zu counts, %zu byte blocks)\n", megabytes,
                log.ops.size(), kinds[ArchiveReadOp::Read], kinds[ArchiveReadOp::ReadString],
                kinds[ArchiveReadOp::ReadCount], kinds[ArchiveReadOp::ReadBytes]);
    std::printf("plain read      : %8.1f ms %8.1f MB/s\n", plain * 1000, megabytes / plain);
    std::printf("read and decode : %8.1f ms %8.1f MB/s\n", decode * 1000, megabytes / decode);
    for (const auto& [name, seconds] : {std::pair{"load", load}, std::pair{"save", save}})
        std::printf("%-16s: %8.1f ms %8.1f MB/s %7.1fx plain read %6.1fx read and decode\n", name, seconds * 1000,
                    megabytes / seconds, seconds / plain, seconds / decode);
    std::filesystem::remove(path);
    SetActiveDoc(nullptr);
    return 0;
}
