// bench-deps: tavorin_document
// Times loading and saving the document file of the bench school (LargeSchoolDocument.h; at size 1:
// 30 classes, 60 teachers, 6 periods over a whole year, lessons in two of every three dated places of
// both timetables) against a lean floor: the file's primitives read straight from its bytes in the order
// one real load reads them (little-endian numbers in their widths, length-prefixed texts converted from
// CP932 to UTF-8 through one iconv handle, counts, byte blocks), building nothing. The order comes from
// bench_docfile_order (built beside this program), which logs the archive reads of one load; this
// program is not linked with its recorder, so the timed loads run the archive's own members. The floor
// must consume exactly the bytes a load of this program reads. Also times a load in a fresh process
// (this program started again), a load over the open document against the open one's teardown followed
// by a load into a new one, and saving with and without writing the file; the save is compared with the
// floor plus the same durable write of the file's bytes (temporary file, flush to disk, rename), which a
// lean save would pay too. Medians of wall-clock milliseconds, and of processor milliseconds beside them.
// Usage: bench_docfile [size] [runs]; size 1, 2 or 4 (classes and teachers times size).

#include "BenchTiming.h"
#include "LargeSchoolDocument.h"
#include "LeanReadOrder.h"

#include "Archive.h"
#include "AtomicFileWriter.h"

#include "DocFileFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iconv.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

class LeanReader {
public:
    LeanReader(const std::uint8_t* data, std::size_t size, iconv_t cd) : m_at(data), m_end(data + size), m_cd(cd) {}

    // Answers a sum of everything decoded, so that none of it can be dropped; throws on bytes a load
    // would not have read.
    std::uint64_t Run(const LeanOrder& order)
    {
        std::uint64_t sum = 0;
        std::size_t nextSize = 0;
        for (std::uint8_t code : order.codes) {
            switch (code) {
            case LeanOrder::Read1: sum += Number<std::uint8_t>(); break;
            case LeanOrder::Read2: sum += Number<std::uint16_t>(); break;
            case LeanOrder::Read4: sum += Number<std::uint32_t>(); break;
            case LeanOrder::Read8: sum += Number<std::uint64_t>(); break;
            case LeanOrder::ReadOther:
            case LeanOrder::Block: sum += Skip(order.sizes[nextSize++]); break;
            case LeanOrder::Text: sum += Text(); break;
            case LeanOrder::Count: sum += CountValue(); break;
            }
        }
        return sum;
    }

    const std::uint8_t* Position() const { return m_at; }

private:
    void Need(std::uint64_t bytes) const
    {
        if (bytes > static_cast<std::uint64_t>(m_end - m_at))
            throw std::runtime_error("the lean floor ran past the file's end");
    }

    template <class T>
    T Number()
    {
        Need(sizeof(T));
        T value = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>((static_cast<std::uint64_t>(value) << 8) | m_at[i]);
        m_at += sizeof(T);
        return value;
    }

    std::uint64_t Skip(std::size_t size)
    {
        Need(size);
        const std::uint64_t first = size ? m_at[0] : 0;
        m_at += size;
        return first + size;
    }

    std::uint64_t TextLength()
    {
        const std::uint8_t length8 = Number<std::uint8_t>();
        if (length8 < 0xFF)
            return length8;
        const std::uint16_t length16 = Number<std::uint16_t>();
        if (length16 == 0xFFFE)
            throw std::runtime_error("the lean floor does not read wide texts");
        if (length16 < 0xFFFF)
            return length16;
        const std::uint32_t length32 = Number<std::uint32_t>();
        if (length32 < 0xFFFFFFFF)
            return length32;
        return Number<std::uint64_t>();
    }

    std::uint64_t Text()
    {
        const std::uint64_t length = TextLength();
        Need(length);
        std::size_t out = 0;
        if (length > 0) {
            if (m_out.size() < length * 3)
                m_out.resize(length * 3);
            char* in = const_cast<char*>(reinterpret_cast<const char*>(m_at));
            std::size_t inLeft = length;
            char* outPtr = m_out.data();
            std::size_t outLeft = m_out.size();
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
                throw std::runtime_error("the lean floor met a text iconv cannot convert");
            out = static_cast<std::size_t>(outPtr - m_out.data());
        }
        m_at += length;
        return out + (out ? static_cast<unsigned char>(m_out[0]) : 0u);
    }

    std::uint64_t CountValue()
    {
        const std::uint16_t count16 = Number<std::uint16_t>();
        if (count16 != 0xFFFF)
            return count16;
        const std::uint32_t count32 = Number<std::uint32_t>();
        if (count32 != 0xFFFFFFFF)
            return count32;
        return Number<std::uint64_t>();
    }

    const std::uint8_t* m_at;
    const std::uint8_t* m_end;
    iconv_t m_cd;
    std::vector<char> m_out;
};

void LoadFile(CTavorinDoc& doc, const std::string& path)
{
    CArchive ar = CArchive::LoadFile(path);
    DocSerialize(doc).Serialize(ar);
}

// File > Open over the open document: its contents go first, then the file is read (as
// CTavorinDoc::OnOpenDocument does), so the file's bytes and the new contents find the old memory free.
void OpenOver(CTavorinDoc& doc, const std::string& path)
{
    doc.ResetContents();
    LoadFile(doc, path);
}

void SaveFile(CTavorinDoc& doc, const std::string& path)
{
    CArchive ar(CArchive::store);
    DocSerialize(doc).Serialize(ar);
    ar.SaveFile(path);
}

// The child's side of the fresh-process load: one load into a new document, its milliseconds on stdout.
int LoadInFreshProcess(const char* path)
{
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    const double ms = Millis([&] { LoadFile(*doc, path); });
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    // The teardown is not part of opening a file.
    std::_Exit(0);
}

// Runs program with args, answers its standard output, or false when it did not exit with status 0.
bool RunChild(const std::string& program, const std::vector<std::string>& args, std::string& out)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(program.c_str(), argv.data());
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    out.clear();
    char buffer[64];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ThisProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

double RunFreshProcess(const std::string& path)
{
    std::string out;
    if (!RunChild(ThisProgram(), {"--load-fresh", path}, out) || out.empty())
        return -1;
    return std::atof(out.c_str());
}

// The read order of one load of path, from the recording program beside this one.
bool RecordOrder(const std::string& path, LeanOrder& order)
{
    const std::string recorder = (std::filesystem::path(ThisProgram()).parent_path() / "bench_docfile_order").string();
    const std::string orderPath = path + ".order";
    std::string out;
    const bool ok = RunChild(recorder, {path, orderPath}, out) && ReadLeanOrder(order, orderPath);
    std::filesystem::remove(orderPath);
    if (!ok)
        std::fprintf(stderr, "%s could not log the read order of a load\n", recorder.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load-fresh") == 0)
        return LoadInFreshProcess(argv[2]);
    // For a profiler: repeat one side only: load (over the open document), new (the open one torn down,
    // then a load into a new one) or save; optionally at another size.
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--repeat") == 0) {
        auto doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        large_school::LargeSchoolShape shape;
        shape.size = argc == 5 ? std::max(1, std::atoi(argv[4])) : 1;
        large_school::BuildLargeSchool(*doc, shape);
        const std::string path = (std::filesystem::temp_directory_path() / "bench_docfile_repeat.tavo").string();
        SaveFile(*doc, path);
        for (int i = 0, n = std::atoi(argv[3]); i < n; ++i) {
            if (std::strcmp(argv[2], "load") == 0) {
                OpenOver(*doc, path);
            } else if (std::strcmp(argv[2], "new") == 0) {
                SetActiveDoc(nullptr);
                doc.reset();
                doc = std::make_unique<CTavorinDoc>();
                SetActiveDoc(doc.get());
                LoadFile(*doc, path);
            } else {
                CArchive ar(CArchive::store);
                DocSerialize(*doc).Serialize(ar);
            }
        }
        std::filesystem::remove(path);
        SetActiveDoc(nullptr);
        return 0;
    }

    const int size = large_school::SizeArgument(argc, argv);
    const int runs = argc > 2 && std::atoi(argv[2]) >= 1 ? std::atoi(argv[2]) : 9;
    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    large_school::LargeSchoolShape shape;
    shape.size = size;
    large_school::BuildLargeSchool(*doc, shape);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_docfile_" + std::to_string(::getpid()) + ".tavo")).string();
    SaveFile(*doc, path);
    const std::vector<std::uint8_t> bytes = CArchive::LoadFile(path).GetData();
    const double megabytes = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);

    // The order of one load's reads, logged by another program; a load here must end where it did.
    LeanOrder order;
    if (!RecordOrder(path, order))
        return 1;
    std::size_t loadEnd = 0;
    {
        CArchive ar = CArchive::LoadFile(path);
        DocSerialize(*doc).Serialize(ar);
        loadEnd = ar.GetPosition();
    }
    if (loadEnd != order.end) {
        std::fprintf(stderr, "the logged load ended at %llu, a load here at %zu\n",
                     static_cast<unsigned long long>(order.end), loadEnd);
        return 1;
    }

    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::perror("iconv_open");
        return 1;
    }
    std::uint64_t leanSum = 0;
    const auto leanOnce = [&] {
        const CArchive ar = CArchive::LoadFile(path);
        LeanReader reader(ar.GetData().data(), ar.GetData().size(), cd);
        leanSum += reader.Run(order);
        if (reader.Position() != ar.GetData().data() + loadEnd)
            throw std::runtime_error("the lean floor did not end where the load did");
    };
    try {
        leanOnce();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    // Wall-clock medians, and beside them the medians of this thread's processor time, which other
    // programs on a shared machine disturb less.
    // Each run takes every measure in turn, so that a shared machine's load weighs on the floor and on
    // what is compared with it alike: the floor, a load over the open document, the saves, the open
    // one's teardown followed by a load into a new one (both loads find the old contents' memory freed).
    enum Measure { Lean, Load, SaveSerialize, Save, DurableWrite, Teardown, IntoNew, MeasureCount };
    std::vector<double> wallRuns[MeasureCount];
    std::vector<double> cpuRuns[MeasureCount];
    const auto timed = [&](Measure measure, const std::function<void()>& work) {
        const double start = ThreadMillis();
        wallRuns[measure].push_back(Millis(work));
        cpuRuns[measure].push_back(ThreadMillis() - start);
    };
    // What a lean save pays beside its encoding: the same bytes written the same durable way.
    const std::string writePath = path + ".write";
    for (int i = 0; i < runs; ++i) {
        timed(Lean, leanOnce);
        timed(Load, [&] { OpenOver(*doc, path); });
        timed(SaveSerialize, [&] {
            CArchive ar(CArchive::store);
            DocSerialize(*doc).Serialize(ar);
        });
        timed(Save, [&] { SaveFile(*doc, path); });
        timed(DurableWrite, [&] { AtomicFileWriter::WriteFile(writePath, bytes.data(), bytes.size()); });
        SetActiveDoc(nullptr);
        timed(Teardown, [&] { doc.reset(); });
        doc = std::make_unique<CTavorinDoc>();
        SetActiveDoc(doc.get());
        timed(IntoNew, [&] { LoadFile(*doc, path); });
    }
    std::filesystem::remove(writePath);
    double wall[MeasureCount];
    double cpu[MeasureCount];
    for (int m = 0; m < MeasureCount; ++m) {
        wall[m] = Median(wallRuns[m]);
        cpu[m] = Median(cpuRuns[m]);
    }
    const double lean = wall[Lean];
    const double leanCpu = cpu[Lean];

    std::vector<double> freshProcess;
    for (int i = 0; i < std::max(3, runs / 2); ++i) {
        const double ms = RunFreshProcess(path);
        if (ms < 0) {
            std::fprintf(stderr, "the fresh-process load failed\n");
            return 1;
        }
        freshProcess.push_back(ms);
    }
    const double loadFresh = Median(freshProcess);

    const std::vector<std::uint8_t> saved = CArchive::LoadFile(path).GetData();
    if (saved != bytes) {
        std::fprintf(stderr, "saving after the loads changed the file's bytes: sizes %zu and %zu\n", bytes.size(), saved.size());
        for (std::size_t i = 0; i < std::min(bytes.size(), saved.size()); ++i)
            if (bytes[i] != saved[i]) {
                std::fprintf(stderr, "first difference at %zu\n", i);
                break;
            }
        return 1;
    }
    iconv_close(cd);
    std::filesystem::remove(path);
    SetActiveDoc(nullptr);
    doc.reset();

    std::printf("bench school x%d: %.2f MB, %zu reads (%zu texts), median of %d runs (checksum %llu)\n", size,
                megabytes, order.codes.size(),
                static_cast<std::size_t>(std::count(order.codes.begin(), order.codes.end(), LeanOrder::Text)), runs,
                static_cast<unsigned long long>(leanSum % 1000));
    std::printf("lean floor              : %8.1f ms (processor %.1f ms)\n", lean, leanCpu);
    std::printf("load over the open file : %8.1f ms %6.1fx lean (processor %.1f ms, %.1fx)\n", wall[Load],
                wall[Load] / lean, cpu[Load], cpu[Load] / leanCpu);
    std::printf("load into a new document: %8.1f ms, old one's teardown %.1f ms\n", wall[IntoNew], wall[Teardown]);
    std::printf("load in a fresh process : %8.1f ms\n", loadFresh);
    const double saveFloor = lean + wall[DurableWrite];
    std::printf("save (serialize only)   : %8.1f ms %6.1fx lean (processor %.1f ms, %.1fx)\n", wall[SaveSerialize],
                wall[SaveSerialize] / lean, cpu[SaveSerialize], cpu[SaveSerialize] / leanCpu);
    std::printf("durable write of bytes  : %8.1f ms (processor %.1f ms)\n", wall[DurableWrite], cpu[DurableWrite]);
    std::printf("save (and write file)   : %8.1f ms %6.1fx lean + write (%.1fx lean alone; processor %.1f ms, %.1fx)\n",
                wall[Save], wall[Save] / saveFloor, wall[Save] / lean, cpu[Save],
                cpu[Save] / (leanCpu + cpu[DurableWrite]));
    std::printf("result: size=%d lean_ms=%.1f load_ms=%.1f load_over_lean=%.2f load_new_ms=%.1f teardown_ms=%.1f "
                "load_fresh_process_ms=%.1f save_ms=%.1f save_serialize_ms=%.1f write_ms=%.1f save_over_lean=%.2f "
                "save_serialize_over_lean=%.2f load_over_lean_cpu=%.2f save_over_lean_cpu=%.2f\n",
                size, lean, wall[Load], wall[Load] / lean, wall[IntoNew], wall[Teardown], loadFresh, wall[Save],
                wall[SaveSerialize], wall[DurableWrite], wall[Save] / saveFloor, wall[SaveSerialize] / lean,
                cpu[Load] / leanCpu, cpu[Save] / (leanCpu + cpu[DurableWrite]));
    return 0;
}
