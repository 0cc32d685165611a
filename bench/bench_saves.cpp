// bench-deps: tavorin_document
// Times a save of the bench school (LargeSchoolDocument.h) as the program saves it, under its lock and
// with its backup copy, of three files: a plain file of the saver's own; a file with two names (a hard
// link in another folder); and a colleague's file (another user's, of the staff group, 664, in the staff
// room's folder root:staff 2775). Run as root, the program builds the files, gives the colleague's file to
// another user and then becomes a teacher of the staff group for good, as a colleague saving it is; run as
// anyone else, the colleague's file is left out (its figures read -1). Each run saves each file once in
// turn, so that a shared machine's load weighs on all alike. Medians of wall-clock and processor
// milliseconds a save, and of the page faults a save takes afresh (memory the save got from the system
// again). Run it several times: what the allocator hands back to the system can differ from run to run.
// Usage: bench_saves [size] [runs] [file]; size 1, 2 or 4 (classes and teachers times size); file, for a
// profiler, saves only that one: plain, linked or colleague.

#include "BenchTiming.h"
#include "LargeSchoolDocument.h"

#include "DocFileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The teacher who saves, the colleague who owns the shared file, and their group; the ids need no entry
// in the system's user list.
constexpr uid_t kSaver = 1001;
constexpr uid_t kColleague = 1002;
constexpr gid_t kStaff = 2000;

long MinorFaults()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

bool BecomeSaver()
{
    const gid_t groups[] = {kSaver, kStaff};
    if (::setgroups(2, groups) != 0 || ::setgid(kSaver) != 0 || ::setuid(kSaver) != 0)
        return false;
    ::umask(022);
    return true;
}

int Fail(const char* what, const std::string& path)
{
    std::fprintf(stderr, "%s [%s]: %s\n", what, path.c_str(), std::strerror(errno));
    return 1;
}

struct Figures {
    std::vector<double> wall, cpu, faults;
};

// The bench in root's folder; asColleague: as the saver, once the colleague's file is made.
int Run(int size, int runs, const fs::path& root, bool asColleague, const std::string& only)
{
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    const fs::path own = root / "own";
    const fs::path desk = root / "desk";
    const fs::path staff = root / "staff";
    const std::string plain = (own / "plain.tavo").string();
    const std::string linked = (own / "linked.tavo").string();
    const std::string otherName = (desk / "linked.tavo").string();
    const std::string shared = (staff / "school.tavo").string();

    auto doc = std::make_unique<CTavorinDoc>();
    SetActiveDoc(doc.get());
    large_school::LargeSchoolShape shape;
    shape.size = size;
    large_school::BuildLargeSchool(*doc, shape);

    for (const fs::path& folder : {root / "config", own, desk})
        if (::mkdir(folder.c_str(), 0755) != 0 || (asColleague && ::chown(folder.c_str(), kSaver, kSaver) != 0))
            return Fail("cannot make a folder", folder);
    if (::chmod(root.c_str(), 0755) != 0)
        return Fail("cannot open up", root);
    if (asColleague) {
        std::string error;
        DocFileIO maker;
        if (::mkdir(staff.c_str(), 0775) != 0 || ::chown(staff.c_str(), 0, kStaff) != 0
            || ::chmod(staff.c_str(), 02775) != 0)
            return Fail("cannot make the staff folder", staff);
        if (!maker.WriteCopy(*doc, shared, error)) {
            std::fprintf(stderr, "cannot write the colleague's file: %s\n", error.c_str());
            return 1;
        }
        if (::chown(shared.c_str(), kColleague, kStaff) != 0 || ::chmod(shared.c_str(), 0664) != 0)
            return Fail("cannot give the file to the colleague", shared);
        if (!BecomeSaver())
            return Fail("cannot become the saver", shared);
    }
    {
        std::string error;
        DocFileIO maker;
        if (!maker.WriteCopy(*doc, plain, error) || !maker.WriteCopy(*doc, linked, error)) {
            std::fprintf(stderr, "cannot write the saver's files: %s\n", error.c_str());
            return 1;
        }
        if (::link(linked.c_str(), otherName.c_str()) != 0)
            return Fail("cannot link", otherName);
    }

    struct Case {
        const char* name;
        std::string path;
        std::unique_ptr<DocFileIO> io;
        Figures figures;
    };
    std::vector<Case> cases;
    cases.push_back({"plain", plain, std::make_unique<DocFileIO>(), {}});
    cases.push_back({"linked", linked, std::make_unique<DocFileIO>(), {}});
    if (asColleague)
        cases.push_back({"colleague", shared, std::make_unique<DocFileIO>(), {}});
    if (!only.empty())
        std::erase_if(cases, [&](const Case& c) { return c.name != only; });

    // One untimed save of each first: the lock taken, the backup folder made.
    for (Case& c : cases) {
        if (!c.io->Write(*doc, c.path)) {
            std::fprintf(stderr, "the first save of [%s] failed\n", c.path.c_str());
            return 1;
        }
    }
    for (int run = 0; run < runs; ++run) {
        for (Case& c : cases) {
            doc->SetModifiedFlag(true);
            const long faults = MinorFaults();
            const double cpu = ThreadMillis();
            bool saved = false;
            c.figures.wall.push_back(Millis([&] { saved = c.io->Write(*doc, c.path); }));
            c.figures.cpu.push_back(ThreadMillis() - cpu);
            c.figures.faults.push_back(static_cast<double>(MinorFaults() - faults));
            if (!saved) {
                std::fprintf(stderr, "a save of [%s] failed\n", c.path.c_str());
                return 1;
            }
        }
    }
    for (Case& c : cases)
        c.io->ReleaseLock();

    std::error_code ec;
    const auto bytes = fs::file_size(plain, ec);
    std::printf("bench school x%d: %.2f MB, median of %d saves of each file in turn\n", size,
                static_cast<double>(bytes) / (1024.0 * 1024.0), runs);
    for (const Case& c : cases)
        std::printf("save of the %-9s file: %8.1f ms (processor %.1f ms), %6.0f new page faults a save\n", c.name,
                    Median(c.figures.wall), Median(c.figures.cpu), Median(c.figures.faults));
    const auto figure = [&](std::size_t i, const std::vector<double> Figures::*which) {
        const char* names[] = {"plain", "linked", "colleague"};
        for (const Case& c : cases)
            if (c.name == std::string(names[i]))
                return Median(c.figures.*which);
        return -1.0;
    };
    std::printf("result: size=%d plain_ms=%.1f plain_cpu_ms=%.1f plain_faults=%.0f linked_ms=%.1f linked_cpu_ms=%.1f "
                "linked_faults=%.0f colleague_ms=%.1f colleague_cpu_ms=%.1f colleague_faults=%.0f\n",
                size, figure(0, &Figures::wall), figure(0, &Figures::cpu), figure(0, &Figures::faults),
                figure(1, &Figures::wall), figure(1, &Figures::cpu), figure(1, &Figures::faults),
                figure(2, &Figures::wall), figure(2, &Figures::cpu), figure(2, &Figures::faults));

    SetActiveDoc(nullptr);
    doc.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int size = large_school::SizeArgument(argc, argv);
    const int runs = argc > 2 && std::atoi(argv[2]) >= 1 ? std::atoi(argv[2]) : 15;
    const std::string only = argc > 3 ? argv[3] : "";
    char folderTemplate[] = "/tmp/bench_saves.XXXXXX";
    if (!::mkdtemp(folderTemplate))
        return Fail("cannot make a folder", folderTemplate);
    const fs::path root = folderTemplate;
    int code = 0;
    if (::geteuid() != 0) {
        code = Run(size, runs, root, false, only);
    } else {
        // The saver cannot remove root's folders: root waits for it and does.
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            const int childCode = Run(size, runs, root, true, only);
            std::fflush(stdout);
            std::_Exit(childCode);
        }
        int status = 0;
        code = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return code;
}
