// bench-deps: tavorin_document
// Times loading and saving the document file of a large school (60 teachers, 36 classes, 25 subjects,
// 6 periods, a whole year with a lesson in every third place of both dated timetables), against a plain
// read of the same bytes: the file read into memory and its bytes walked once through the archive.

#include "../tests/tavorin/document/DocFileTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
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

    const double plain = Best(kRuns, [&] {
        CArchive ar = CArchive::LoadFile(path);
        std::size_t sum = 0;
        for (std::uint8_t byte : ar.ReadBytes(ar.BytesLeft()))
            sum += byte;
        if (sum == 0)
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

    std::printf("document file: %.2f MB\n", megabytes);
    std::printf("plain read : %8.1f ms %8.1f MB/s\n", plain * 1000, megabytes / plain);
    std::printf("load       : %8.1f ms %8.1f MB/s  %6.1fx plain read\n", load * 1000, megabytes / load, load / plain);
    std::printf("save       : %8.1f ms %8.1f MB/s  %6.1fx plain read\n", save * 1000, megabytes / save, save / plain);
    std::filesystem::remove(path);
    SetActiveDoc(nullptr);
    return 0;
}
