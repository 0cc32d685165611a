// Damaged and hostile files: every one either opens or fails with the program's or the archive's
// error, never anything else (a crash, a sanitizer report, an allocation a size in the file asked for).

#include "ActiveDocumentScope.h"
#include "DocFileFixture.h"
#include "DocTestSupport.h"

#include "DocFileCells.h"
#include "DocFileVersions.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>

using namespace docfile;

namespace {

// Empty when the bytes opened or failed as a damaged file should; else what went wrong. A password
// is never entered: its digest takes long on purpose, and the block is read before the question.
std::string LoadProblem(CTavorinDoc& doc, const Bytes& bytes)
{
    try {
        LoadDocument(doc, bytes, [](const std::string&, PasswordCheck&) { return false; });
    } catch (const ThrowException&) {
    } catch (const CArchiveException&) {
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

// Runs read in a process of its own under the limits of the reader's fuzz runs, tightened: one second
// of processor time and 2 GB of address space. Under the address sanitizer, which reserves terabytes
// for its shadow and runs some twenty times slower, only the time is limited, to twenty seconds. 0 when
// read returned 0 within them; else its answer, or -1 when the limits stopped it.
int UnderReadLimits(const std::function<int()>& read)
{
    return RunInChild([&] {
#ifdef __SANITIZE_ADDRESS__
        const struct rlimit cpu = {20, 21};
#else
        const struct rlimit cpu = {1, 2};
        const struct rlimit memory = {rlim_t{2} << 30, rlim_t{2} << 30};
        if (::setrlimit(RLIMIT_AS, &memory) != 0)
            return 97;
#endif
        if (::setrlimit(RLIMIT_CPU, &cpu) != 0)
            return 97;
        return read();
    });
}

class DocFileDamage : public ::testing::Test {
protected:
    // A few kilobytes holding every kind of block: lists, combined classes, patterns with lessons,
    // both holding places, terms, conditions, corrections, the custom count subjects, an unknown tag.
    Bytes SmallFile(bool password = false)
    {
        BuildSchool(doc, SchoolSize{.periods = 2, .grades = 2, .roomsPerGrade = 1, .subjects = 3, .teachers = 2,
                                    .calendar = false});
        if (password)
            DocPassword().SetPassword(doc.GetPasswordState(), "abc", "hint");
        return SaveDocument(doc);
    }

    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(DocFileDamage, ANewDocumentsFirstAndLastBytes)
{
    doc.ResetContents();
    doc.FinishLoading();
    const Bytes file = SaveDocument(doc);

    FixtureBytes head;
    head.U32(DocFileVersion::kWritten).I32(doc.GetEditLock());
    for (int list = 0; list < 6; ++list) {
        head.U32(0).U32(0); // no cells, no member names
        if (list == 4)
            head.U32(0); // subjects: no subject counts as another
    }
    head.U32(0).U32(0).U32(0); // three empty cell maps
    ASSERT_GE(file.size(), head.Get().size());
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), file.begin()));

    FixtureBytes beforeSections;
    for (int block = 0; block < 4; ++block)
        beforeSections.U32(0).U32(0); // two timetables, two holding places: no rows, no columns
    for (const Date& date : {doc.GetCurrentDate(), doc.GetSumStartDate(), doc.GetSumEndDate()}) {
        const auto time = static_cast<std::uint64_t>(date.GetTime());
        beforeSections.U32(0x8000000A).U32(static_cast<std::uint32_t>(time)).U32(static_cast<std::uint32_t>(time >> 32));
    }
    beforeSections.I32(doc.GetSumPeriodType()).I32(0).U32(0);
    beforeSections.Text("HeaderDayOnlyList");
    const Bytes& middle = beforeSections.Get();
    EXPECT_NE(std::search(file.begin(), file.end(), middle.begin(), middle.end()), file.end());

    const Bytes tail = FixtureBytes().Text("CustumDispCountSubjectList").Text("0").Get();
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

TEST_F(DocFileDamage, EveryTruncationFailsCleanly)
{
    for (bool password : {false, true}) {
        const Bytes file = SmallFile(password);
        ASSERT_LT(file.size(), 8u * 1024);
        // With a password only the block in front differs.
        const size_t end = password ? 256 : file.size();
        for (size_t length = 0; length < end; ++length) {
            const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
            const std::string problem = LoadProblem(doc, cut);
            ASSERT_EQ(problem, "") << "cut at " << length << (password ? " with password" : "");
        }
    }
}

// Four bytes of the file in turn replaced by a hostile count: windows that overlap, so that every
// count, length and position of the file is hit, and the bytes after it are read as they now stand.
TEST_F(DocFileDamage, HostileCountsAnywhereFailCleanly)
{
    const Bytes file = SmallFile();
    const struct {
        std::uint32_t value;
        size_t first;
        size_t step;
    } sweeps[] = {{0xFFFFFFFFu, 4, 3}, {0x7FFFFFFFu, 5, 6}, {0x00FFFFFFu, 7, 6}, {0x00010000u, 8, 6}};
    for (const auto& [value, first, step] : sweeps)
        for (size_t at = first; at + 4 <= file.size(); at += step) {
            Bytes damaged = file;
            for (int i = 0; i < 4; ++i)
                damaged[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
            const std::string problem = LoadProblem(doc, damaged);
            ASSERT_EQ(problem, "") << "value " << value << " at " << at;
        }
}

// Inputs that once broke the reader (found by the fuzz target) stay as files, each read within the
// limits of a fuzz run.
TEST_F(DocFileDamage, KnownBadFilesFailCleanly)
{
    const std::filesystem::path folder = std::filesystem::path(TAVORIN_TEST_DATA_DIR) / "fuzz-regressions";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with("README"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(UnderReadLimits([&] { return LoadProblem(doc, bytes).empty() ? 0 : 1; }), 0)
            << entry.path().filename();
    }
}

// A saved school whose plan record says no grades and a million periods a day: the one check of the
// grade-period product passed it, and the standard hours were built for every period.
TEST_F(DocFileDamage, PeriodsPerDayAreBoundedWhateverTheGradeCount)
{
    Bytes file = SmallFile();
    const Bytes plan = RecordOf(DocFileVersion::kWritten, [&](SerializeArchive& ar) { doc.GetYearSchedule()->Serialize(ar); });
    const auto at = std::search(file.begin(), file.end(), plan.begin(), plan.end());
    ASSERT_NE(at, file.end());
    ASSERT_EQ(std::search(at + 1, file.end(), plan.begin(), plan.end()), file.end());
    const Bytes sizes = FixtureBytes().U32(0).U32(1000000).Get();
    std::copy(sizes.begin(), sizes.end(), at);
    EXPECT_EQ(UnderReadLimits([&] {
                  try {
                      LoadDocument(doc, file);
                  } catch (const ThrowException& e) {
                      return e.GetMessage().find("時限数:[1000000]") != std::string::npos ? 0 : 2;
                  }
                  return 1;
              }),
              0);
}

// Six thousand teachers and as many dated periods take some hundred kilobytes, but laid out against
// each other they are 36 million places of the daily schedules: no school has that, and the reader
// stops before building any of it.
TEST_F(DocFileDamage, MasterListsTooLongToLayOutFailAtOnce)
{
    doc.ResetContents();
    doc.FinishLoading();
    const Bytes empty = SaveDocument(doc);
    // The empty document's head: word, edit lock, six empty lists (the subjects with one count more).
    const size_t listsEnd = 4 + 4 + 6 * 8 + 4;

    constexpr int kLong = 6000;
    CellVector teachers;
    CellVector hours;
    for (int i = 0; i < kLong; ++i) {
        auto teacher = std::make_shared<CellTeacher2>();
        teacher->SetName("先生" + std::to_string(i));
        teachers.push_back(teacher);
        Date day(2024, 4, 1);
        day.AddTimeSpan(std::chrono::hours(24 * (i / 6)));
        hours.push_back(std::make_shared<CellHour2>(day, i % 6 + 1));
    }
    doc.GetTeacherList()->SetCells(teachers, false);
    doc.GetHourList()->SetCells(hours, true);
    const auto listRecord = [&](HeaderCellListBase& list) {
        return RecordOf(DocFileVersion::kWritten, [&](SerializeArchive& ar) { list.Serialize(ar); });
    };
    const Bytes emptyList = FixtureBytes().U32(0).U32(0).Get();
    FixtureBytes file;
    file.U32(DocFileVersion::kWritten).I32(CTavorinDoc::kEditUnlocked);
    file.Append(emptyList).Append(emptyList);      // grades, hour types
    file.Append(listRecord(*doc.GetHourList()));    // dated periods
    file.Append(emptyList).Append(emptyList).U32(0); // classes, subjects
    file.Append(listRecord(*doc.GetTeacherList()));
    file.Append(Bytes(empty.begin() + static_cast<std::ptrdiff_t>(listsEnd), empty.end()));
    ASSERT_LT(file.Get().size(), 512u * 1024);

    EXPECT_EQ(UnderReadLimits([&] {
                  try {
                      LoadDocument(doc, file.Get());
                  } catch (const CArchiveException&) {
                      return 0;
                  }
                  return 1;
              }),
              0);
}

// Every size a record reads is checked before it costs anything: against the bytes left and against
// what a school year can have. Each record gets sizes that one of the checks alone would let pass,
// with little or nothing behind them; each must fail as a damaged file at once, or, where the record
// is kept inside texts already read (the held hour types), leave it with the damage named.
TEST_F(DocFileDamage, OversizedCountsOfEveryRecordFailAtOnce)
{
    SmallFile();
    using Reader = std::function<void(SerializeArchive&)>;
    DocSerialize sections(doc);
    const DocFileLists lists{doc.GetHourList(), doc.GetTeacherList(), doc.GetRoomList(), doc.GetSubjectList()};
    const Reader plan = [&](SerializeArchive& ar) { doc.GetYearSchedule()->Serialize(ar); };
    const Reader teacherHours = [&](SerializeArchive& ar) {
        SerializeTeacherHour(doc.GetMatrixTeacherHour(), lists).Serialize(ar);
    };
    const Reader holdingPlace = [&](SerializeArchive& ar) { SerializeWorkArea(doc.GetWorkArea(0), lists).Serialize(ar); };
    const Reader cellMap = [&](SerializeArchive& ar) {
        MultiCellMap map;
        SerializeMultiCellMap(map, doc.GetRoomList().get()).Serialize(ar);
    };
    const Reader grades = [&](SerializeArchive& ar) { doc.GetYearTypeListPtr()->Serialize(ar); };
    const Reader terms = [&](SerializeArchive& ar) { ReadTermList(ar); };
    const Reader pattern = [&](SerializeArchive& ar) { doc.GetTeacherSchedule(0)->Serialize(ar); };
    // 16384 teachers' two empty rows, then as many hour types: each row would be widened to all of them.
    FixtureBytes widePattern;
    widePattern.I32(2).I32(5).I32(20).I32(1 << 14);
    for (int row = 0; row < 2 << 14; ++row)
        widePattern.U8(0);
    widePattern.I32(1 << 14);
    for (int hourType = 0; hourType < 1 << 14; ++hourType)
        widePattern.U8(0);
    const auto section = [&](std::string tag) -> Reader {
        return [&sections, this, tag](SerializeArchive& ar) {
            bool stop = false;
            if (!sections.ReadDayOnlyList(tag, ar) && !sections.ReadWarningConditions(tag, ar, stop) &&
                !sections.ReadCustomCountSubjects(tag, ar) && !sections.ReadSubjectRoomOffsetInfo(tag, ar) &&
                !sections.ReadHeldHourTypes(tag, ar) && !doc.GetYearSchedule()->ReadTaggedSection(tag, ar))
                ADD_FAILURE() << tag << " claimed by nobody";
        };
    };
    const struct {
        const char* what;
        Reader read;
        Bytes bytes;
    } cases[] = {
        {"plan: periods, no grades", plan, FixtureBytes().U32(0).U32(1000000).I32(1).U32(1).U8(0).Get()},
        {"plan: ten periods", plan, FixtureBytes().U32(1).U32(10).I32(1).U32(1).U8(0).Get()},
        {"plan: eight grades", plan, FixtureBytes().U32(8).U32(1).I32(1).U32(1).U8(0).Get()},
        {"plan: days", plan, FixtureBytes().U32(1).U32(6).I32(1).U32(0xFFFFFFFF).Get()},
        {"timetable: rows", teacherHours, FixtureBytes().U32(0x7FFFFFFF).U32(0).Get()},
        {"timetable: columns", teacherHours, FixtureBytes().U32(0).U32(0xFFFFFFFF).Get()},
        {"holding place: places", holdingPlace, FixtureBytes().U32(0xFFFF).U32(0xFFFF).Get()},
        {"cell map: entries", cellMap, FixtureBytes().U32(0xFFFFFFFF).Get()},
        {"cell map: members", cellMap, FixtureBytes().U32(1).I32(0).U32(0x40000000).I32(0).Get()},
        {"list: entries", grades, FixtureBytes().I32(0x7FFFFFFF).U8(0).Get()},
        {"terms: records", terms, FixtureBytes().U32(0xFFFFFFFF).Get()},
        {"timetable pattern: teachers x hour types", pattern, widePattern.Get()},
        {"weekday hours: rows", section("HeaderDayOnlyList"), FixtureBytes().U32(0xFFFFFFFF).U32(0).Get()},
        {"weekday hours: columns", section("HeaderDayOnlyList"), FixtureBytes().U32(0).U32(0xFFFFFFFF).Get()},
        {"warning conditions", section("WarningConditionList"), FixtureBytes().Text("4294967295").Get()},
        {"count subjects", section("CustumDispCountSubjectList"), FixtureBytes().Text("2147483647").Get()},
        {"pair corrections", section("HeaderSubjectRoomCellList_OffsetInfo"), FixtureBytes().U32(0xFFFFFFFF).Get()},
        {"custom fields", section("YearScheduleCustomFldNum"), FixtureBytes().Text("2147483647").Get()},
        {"held hour types: texts", section("WorkAreaHourTypeList"), FixtureBytes().Text("2147483647").Text("00").Get()},
        {"held hour types: not digits", section("WorkAreaHourTypeList"), FixtureBytes().Text("1").Text("0G").Get()},
        {"held hour types: entries", section("WorkAreaHourTypeList"),
         HeldColumnsSection(FixtureBytes().U32(0xFFFFFFFF))},
        {"held hour type: places", section("WorkAreaHourTypeList"),
         HeldColumnsSection(FixtureBytes().U32(1).U32(1).U32(0).Text("A").U32(0xFFFFFFFF).U8(0))},
        {"held hour type: holding place", section("WorkAreaHourTypeList"),
         HeldColumnsSection(FixtureBytes().U32(1).U32(2).U32(0).Text("A").U32(0))},
        {"held hour type: row", section("WorkAreaHourTypeList"),
         HeldColumnsSection(FixtureBytes().U32(1).U32(1).U32(0xFFFFFFFF).Text("A").U32(0))},
    };
    for (const auto& c : cases) {
        const int code = UnderReadLimits([&] {
            CArchive ar(CArchive::load, c.bytes);
            SerializeArchive sar(ar, DocFileVersion::kWritten);
            try {
                c.read(sar);
            } catch (const ThrowException&) {
                return 0;
            } catch (const CArchiveException&) {
                return 0;
            } catch (...) {
                return 2;
            }
            return sar.warnings.empty() ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << c.what;
    }
}

} // namespace
