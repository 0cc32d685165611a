// Files of earlier versions, laid out byte by byte: every block that carries a version condition is
// present exactly from its version on. The records of lists, the year plan and the timetable
// patterns come from their own classes in that version's form.

#include "ActiveDocumentScope.h"
#include "DocFileFixture.h"

#include "DocDateRange.h"
#include "DocFileVersions.h"
#include "DocTestSupport.h"
#include "Log.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

using namespace docfile;

namespace {

constexpr std::uint8_t kLesson = 6;
constexpr std::uint8_t kHour = 4;

class DocFileVersions : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSchool(doc, SchoolSize{.grades = 1, .roomsPerGrade = 1, .subjects = 2, .teachers = 2, .lessonStride = 1000000});
        periodCount = doc.GetHourList()->GetCount();
    }

    Bytes Record(std::uint32_t version, SerializeBase& object)
    {
        return RecordOf(version, [&object](SerializeArchive& ar) { object.Serialize(ar); });
    }

    // A lesson record: teacher, class and subject positions, then what the version adds.
    static void Lesson(FixtureBytes& f, std::uint32_t version, std::uint8_t teacher, std::uint8_t room,
                       std::uint8_t subject)
    {
        f.U8(kLesson).U8(teacher).U8(room).U8(subject);
        if (version >= 1)
            f.Text("c").U32(0x0000FF).U32(0x00FFFF);
        if (version >= 23)
            f.U8(1);
    }

    // The plan's writer knows only the newest form. Before version 20 the week-pattern count was stored
    // minus one, before 11 not at all; before 17 a day had no weekly-plan events text (field 4).
    Bytes OldPlanRecord(std::uint32_t version)
    {
        const YearSchedule& plan = *doc.GetYearSchedule();
        CArchive ar(CArchive::store);
        ar << static_cast<std::uint32_t>(plan.GetYearNum()) << static_cast<std::uint32_t>(plan.GetHourNum());
        if (version >= 11)
            ar << static_cast<std::int32_t>(plan.GetWeekABNum() - 1);
        if (version == 17)
            ar << std::int32_t(0) << std::uint32_t(0);
        ar << static_cast<std::uint32_t>(plan.GetDayCount());
        for (const YearSchedule::DayInfo& day : plan.GetDayList()) {
            std::vector<std::string> texts;
            for (size_t i = 0; i < day.GetTexts().size(); ++i)
                if (i < 10 ? (version >= 17 || i != 4) : i >= 30)
                    texts.push_back(day.GetTexts()[i]);
            ar << static_cast<std::uint8_t>(texts.size());
            for (const std::string& text : texts)
                ar << text;
        }
        return ar.GetData();
    }

    // Everything up to the end of the terms, in the given version's form. The teacher-hour block
    // holds one lesson at column 3 of teacher row 1 that names teacher 0.
    Bytes Compose(std::uint32_t version)
    {
        FixtureBytes f;
        f.U32(version);
        if (version >= 10)
            f.I32(CTavorinDoc::kEditUnlocked);
        if (version >= 15)
            f.Append(Record(version, *doc.GetYearTypeListPtr()));
        else if (version >= 2)
            f.U32(1).Text("G1");
        f.Append(Record(version, *doc.GetHourTypeList()));
        f.Append(Record(version, *doc.GetHourList()));
        f.Append(Record(version, *doc.GetRoomList()));
        if (version == 0) {
            f.Append(Record(version, *doc.GetTeacherList()));
            f.Append(Record(version, *doc.GetSubjectList()));
        } else {
            f.Append(Record(version, *doc.GetSubjectList()));
            f.Append(Record(version, *doc.GetTeacherList()));
        }
        // Class 1 combines class 0: the map holds both directions.
        f.U32(0);
        f.U32(2).I32(0).U32(1).I32(1).I32(1).U32(1).I32(0);
        f.U32(0);
        f.Append(version >= 20 ? Record(version, *doc.GetYearSchedule()) : OldPlanRecord(version));
        f.Append(Record(version, *doc.GetTeacherSchedule(0)));
        if (version >= 19) {
            f.Append(Record(version, *doc.GetTeacherSchedule(1)));
            f.Append(Record(version, *doc.GetTeacherSchedule(2)));
        }
        f.U32(2).U32(periodCount);
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < periodCount; ++x)
                if (y == 1 && x == 3)
                    Lesson(f, version, 0, 0, 0);
                else
                    f.U8(0);
        f.U32(0).U32(0);
        f.U32(2).U32(1);
        Lesson(f, version, 2, 0, 1);
        f.U8(kHour);
        if (version >= 4) {
            f.Text("x").Day(2024, 4, 8).I32(2).U32(1);
            Lesson(f, version, 1, 0, 1);
        }
        if (version >= 9) {
            f.U32(1).U32(1);
            Lesson(f, version, 2, 1, 0);
        }
        f.Day(2024, 5, 1).Day(2024, 4, 1).Day(2025, 3, 31);
        if (version >= 25)
            f.I32(DocDateRules::SUM_MONTH);
        if (version >= 18) {
            f.I32(1).U32(1);
            f.I32(1).Day(2025, 4, 10).Day(2025, 3, 31);
        }
        return f.Get();
    }

    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    std::uint32_t periodCount = 0;
};

struct VersionCase {
    std::uint32_t version;
    bool locked;
    const char* grade; // null: no grades
    bool weeklyHolding;
    bool terms;
    bool patternsBC;
    bool comment;
    bool emphasis;
    int sumType;
};

TEST_F(DocFileVersions, EachBlockIsReadFromItsVersionOn)
{
    const int year = DocDateRules::SUM_YEAR;
    const int month = DocDateRules::SUM_MONTH;
    const VersionCase cases[] = {
        {0, true, nullptr, false, false, false, false, false, year},
        {1, true, nullptr, false, false, false, true, false, year},
        {8, true, "G1", false, false, false, true, false, year},
        {9, true, "G1", true, false, false, true, false, year},
        {10, false, "G1", true, false, false, true, false, year},
        {14, false, "G1", true, false, false, true, false, year},
        {15, false, "1年", true, false, false, true, false, year},
        {18, false, "1年", true, true, false, true, false, year},
        {19, false, "1年", true, true, true, true, false, year},
        {23, false, "1年", true, true, true, true, true, year},
        {25, false, "1年", true, true, true, true, true, month},
        {DocFileVersion::kWritten, false, "1年", true, true, true, true, true, month},
        {DocFileVersion::kWritten + 1, false, "1年", true, true, true, true, true, month},
    };
    // All files first: each load replaces the lists the records are taken from.
    std::vector<Bytes> files;
    for (const VersionCase& c : cases)
        files.push_back(Compose(c.version));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const VersionCase& c = cases[i];
        SCOPED_TRACE("version " + std::to_string(c.version));
        const Bytes& file = files[i];
        try {
            LoadDocument(doc, file);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }

        EXPECT_EQ(doc.IsEditLocked(), c.locked);
        EXPECT_EQ(doc.GetTeacherScheduleMatrix(0)->IsSharedCells(), c.locked);
        if (c.grade) {
            ASSERT_EQ(doc.GetYearTypeListPtr()->GetCount(), 1u);
            EXPECT_EQ(doc.GetYearTypeListPtr()->GetCells()[0]->GetName(), c.grade);
        } else {
            EXPECT_EQ(doc.GetYearTypeListPtr()->GetCount(), 0u);
        }
        EXPECT_EQ(doc.GetWorkArea(1)->GetRowCount(), c.weeklyHolding ? 1u : 0u);
        // Before version 4 a period was its kind byte alone: nothing to hold.
        EXPECT_EQ(doc.GetWorkArea(0)->GetRowCount(), c.version >= 4 ? 2u : 1u);
        EXPECT_EQ(doc.GetTermCount(), c.terms ? 1 : 0);
        if (c.terms && doc.GetTerms().size() == 1) {
            // The start lay a year beyond the school year and moves back; 31 March of the next year stays.
            EXPECT_EQ(doc.GetTerms()[0].GetStart(), Date(2024, 4, 10));
            EXPECT_EQ(doc.GetTerms()[0].GetEnd(), Date(2025, 3, 31));
        }
        EXPECT_EQ(CountLessons(*doc.GetTeacherScheduleMatrix(1)) > 0, c.patternsBC);
        EXPECT_EQ(doc.GetSumPeriodType(), c.sumType);

        // The lesson at teacher row 1 named teacher 0: it takes its row's teacher.
        const auto* lesson = dynamic_cast<CellClass2*>(doc.GetMatrixTeacherHour()->GetCell(CPoint(3, 1)));
        ASSERT_TRUE(lesson);
        ASSERT_TRUE(lesson->GetTeacher() && lesson->GetRoom() && lesson->GetSubject());
        EXPECT_EQ(lesson->GetTeacher()->GetName(), "先生2");
        EXPECT_EQ(lesson->GetRoom()->GetName(), "1-1");
        EXPECT_EQ(lesson->GetSubject()->GetName(), "教科1");
        EXPECT_EQ(lesson->GetFreeComment(), c.comment ? "c" : "");
        EXPECT_EQ(lesson->GetBkColor(), c.comment ? 0x00FFFFu : 0xFFFFFFu);
        EXPECT_EQ(lesson->IsEmphasis(), c.emphasis);
        EXPECT_FALSE(doc.IsModified());
    }
}

// The repair of a lesson that names another teacher than its row's is logged, when the trace folder
// exists; without it nothing is written.
TEST_F(DocFileVersions, ALessonRepairIsLoggedInTheTraceFolder)
{
    const Bytes file = Compose(DocFileVersion::kWritten);
    TempFolder folder;
    Log::StartTracing(folder.Path());
    LoadDocument(doc, file);
    Log::StartTracing(folder / "missing");
    const std::string log = ReadBytes(folder / "ClassCellChk.log");
    EXPECT_NE(log.find(" SerializeLoad( 3 1 ) Teacher 先生1 -> 先生2 : [ c] \n"), std::string::npos) << log;
    EXPECT_EQ(log.find("SerializeLoad(", log.find("SerializeLoad(") + 1), std::string::npos) << log;

    LoadDocument(doc, file);
    EXPECT_EQ(ReadBytes(folder / "ClassCellChk.log"), log);
}

TEST_F(DocFileVersions, APeriodInAHoldingPlaceCarriesItsLessons)
{
    LoadDocument(doc, Compose(DocFileVersion::kWritten));
    const CellPtr held = doc.GetWorkArea(0)->GetCellPtr(CPoint(0, 1));
    ASSERT_TRUE(held && held->GetCellType() == CellKind::Hour);
    const auto& hour = static_cast<const CellHour2&>(*held);
    EXPECT_EQ(hour.GetDate(), Date(2024, 4, 8));
    EXPECT_EQ(hour.GetPeriod(), 2);
    // The stored name is ignored: the name follows from date and period.
    EXPECT_EQ(hour.GetName(), "月２");
    ASSERT_EQ(held->GetCellList()->size(), 1u);
    EXPECT_EQ(held->GetCellList()->front()->GetName().empty(), false);
}

TEST_F(DocFileVersions, FormatWordsOutsideTheKnownGenerationsAreRefused)
{
    const Bytes body = Compose(DocFileVersion::kWritten);
    for (std::uint32_t word : {0x00030000u, 0x00040004u, 0x7FFF0000u, 0x80000000u, 0x90020004u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(word);
        Bytes file = body;
        for (int i = 0; i < 4; ++i)
            file[static_cast<size_t>(i)] = static_cast<std::uint8_t>(word >> (8 * i));
        try {
            LoadDocument(doc, file);
            ADD_FAILURE() << "opened";
        } catch (const ThrowException& e) {
            EXPECT_EQ(e.GetErrType(), ERRTYPE_FILE_VERSION);
        }
    }
}

// The map blocks only have to be valid: a position outside the list is the file's error.
TEST_F(DocFileVersions, AMapPositionOutsideItsListIsError19)
{
    Bytes file = Compose(DocFileVersion::kWritten);
    const Bytes valid = FixtureBytes().U32(0).U32(2).I32(0).U32(1).I32(1).I32(1).U32(1).I32(0).U32(0).Get();
    const auto at = std::search(file.begin(), file.end(), valid.begin(), valid.end());
    ASSERT_NE(at, file.end());
    const size_t memberOfSecondEntry = static_cast<size_t>(at - file.begin()) + 4 + 4 + 12 + 8;
    file[memberOfSecondEntry] = 7;
    try {
        LoadDocument(doc, file);
        FAIL() << "opened";
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_MESSAGE);
        EXPECT_NE(e.GetMessage().find("該当するインデックスが見つかりません。"), std::string::npos);
    }
}

} // namespace
