/*
 * Checks that a document keeps its current date, sum range and teacher schedule range inside the
 * school calendar, and that changing the term list repairs range types that no longer fit. The
 * tests call the date and term setters, then compare the stored values with the events counted by
 * a receiver, so a value that is stored without being announced, or announced twice, shows up. The
 * fixture attaches that receiver only after the school is built, which keeps events from building
 * out of the counts. The last test replaces the fixture with a scripted reader that opens two
 * documents in a row, to see what is carried from one to the next.
 */
#include "TavorinDoc.h"

#include "DocSchoolBuilder.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "RecordingDocShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the date events the document sends.
class DateSpy : public CTavorinDocReceiver {
public:
    void OnCurDateChanged(CTavorinDoc*, const Date& date) override { dates.push_back(date); }
    void OnDispRangeChanged(CTavorinDoc*) override { ++ranges; }
    void OnPeriodChanged(CTavorinDoc*) override { ++periods; }
    void OnTermListChanged(CTavorinDoc*) override { ++terms; }
    std::vector<Date> dates;
    int ranges = 0;
    int periods = 0;
    int terms = 0;
};

// TearDown runs before the members are destroyed, so the active document and the shell's settings
// pointer are cleared while doc and ini still exist.
class DatesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.SetSettingFiles(&ini, nullptr);
        SetActiveDoc(&doc);
        BuildSchool(doc, SchoolShape());
        doc.AddReceiver(&spy);
    }
    void TearDown() override
    {
        SetActiveDoc(nullptr);
        shell.SetSettingFiles(nullptr, nullptr);
    }

    IniFile ini;
    RecordingDocShell shell;
    CTavorinDoc doc;
    DateSpy spy;
};

// The 2024 school year's calendar runs from Monday 2024-04-01 to Sunday 2025-04-06.
TEST_F(DatesFixture, YearSpansTheCalendar)
{
    EXPECT_EQ(doc.GetYearRange().start, Date(2024, 4, 1));
    EXPECT_EQ(doc.GetYearRange().end, Date(2025, 4, 6));
}

// A date past the calendar is clamped, and the receiver gets the clamped value: 2025-06-01 becomes
// Sunday 2025-04-06. Under type 7 the sum range follows to that week's Monday, 2025-03-31. Setting
// the clamped date again returns false because nothing changes.
TEST_F(DatesFixture, CurrentDateAfterTheYearStopsAtItsLastDay)
{
    ASSERT_TRUE(doc.SetSumPeriodType(7));
    // SetSumPeriodType may send range events of its own, so the count restarts here.
    spy.ranges = 0;
    EXPECT_TRUE(doc.SetCurrentDate(Date(2025, 6, 1)));
    EXPECT_EQ(doc.GetCurrentDate(), Date(2025, 4, 6));
    EXPECT_EQ(spy.dates, std::vector<Date>{Date(2025, 4, 6)});
    EXPECT_EQ(doc.GetSumStartDate(), Date(2025, 3, 31));
    EXPECT_EQ(spy.ranges, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.SetCurrentDate(Date(2025, 4, 6)));
}

// Sunday closes a week instead of opening the next one, so 2024-04-14 belongs to the week from
// 2024-04-08. Type 8 takes the calendar month of the current date and does not stretch its end to
// a week boundary: 2024-04-30 is a Tuesday.
TEST_F(DatesFixture, WeekTypeOnASundayRunsFromTheMondayBefore)
{
    doc.SetCurrentDate(Date(2024, 4, 14));
    doc.SetSumPeriodType(7);
    EXPECT_EQ(doc.GetSumStartDate(), Date(2024, 4, 8));
    EXPECT_EQ(doc.GetSumEndDate(), Date(2024, 4, 14));
    doc.SetSumPeriodType(8);
    EXPECT_EQ(doc.GetSumStartDate(), Date(2024, 4, 1));
    EXPECT_EQ(doc.GetSumEndDate(), Date(2024, 4, 30));
}

TEST_F(DatesFixture, SumStartMovesToMondayInsideTheYearOnly)
{
    EXPECT_TRUE(doc.SetSumStartDate(Date(2024, 6, 12))); // a Wednesday
    EXPECT_EQ(doc.GetSumStartDate(), Date(2024, 6, 10));
    // A start before the calendar becomes the calendar's first day.
    EXPECT_TRUE(doc.SetSumStartDate(Date(2023, 6, 15)));
    EXPECT_EQ(doc.GetSumStartDate(), Date(2024, 4, 1));
    // A start after the end pulls the end along; an end before the start pulls the start back.
    doc.SetSumEndDate(Date(2024, 5, 1));
    doc.SetSumStartDate(Date(2024, 7, 3));
    EXPECT_EQ(doc.GetSumEndDate(), Date(2024, 7, 1));
    doc.SetSumEndDate(Date(2024, 6, 5));
    // A start pulled back by the end is not moved to Monday: 2024-06-05 is a Wednesday and stays
    // as it is.
    EXPECT_EQ(doc.GetSumStartDate(), Date(2024, 6, 5));
    EXPECT_EQ(doc.GetSumPeriodType(), 6);
}

TEST_F(DatesFixture, TeacherScheduleRangeIsClampedAndRemembersItsEnd)
{
    EXPECT_TRUE(doc.SetTeacherScheduleDateEnd(Date(2024, 5, 31)));
    EXPECT_TRUE(doc.SetTeacherScheduleDateStart(Date(2024, 6, 3)));
    // The start passed the old end of 2024-05-31, so the end moved with it, and the moved end is
    // what the settings hold, written as year, month and day without separators.
    EXPECT_EQ(doc.GetTeacherScheduleDateEnd(), Date(2024, 6, 3));
    EXPECT_EQ(ini.GetString("Setting", "m_updateTeacherScheduleDateEnd", ""), "20240603");
    EXPECT_TRUE(doc.SetTeacherScheduleDateStart(Date(2020, 1, 1)));
    EXPECT_EQ(doc.GetTeacherScheduleDateStart(), Date(2024, 4, 1));
    // Three setter calls give three events. The end that was pulled along is covered by its
    // start's event and sends none of its own.
    EXPECT_EQ(spy.periods, 3);
}

// Sum type 5 and schedule type 6 both start on 2024-09-01 here and depend on the third term. When
// the list shrinks to two terms, the sum type falls back to 6, the whole year, and the schedule
// type to -1. That repair is announced by one term event and one period event.
TEST_F(DatesFixture, FewerTermsFallBackToTheWholeYear)
{
    ASSERT_TRUE(doc.SetTerms(3, MakeDefaultTermList(2024, 3)));
    ASSERT_TRUE(doc.SetSumPeriodType(5));
    ASSERT_TRUE(doc.SetTeacherScheduleRangeType(6));
    EXPECT_EQ(doc.GetTeacherScheduleDateRange(), (DateRange{Date(2024, 9, 1), Date(2025, 3, 31)}));
    EXPECT_EQ(doc.GetSumStartDate(), Date(2024, 9, 1));

    spy.terms = spy.periods = 0;
    ASSERT_TRUE(doc.SetTerms(2, MakeDefaultTermList(2024, 2)));
    EXPECT_EQ(doc.GetSumPeriodType(), 6);
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), -1);
    EXPECT_EQ(doc.GetSumStartDate(), Date(2024, 4, 1));
    EXPECT_EQ(spy.terms, 1);
    EXPECT_EQ(spy.periods, 1);

    // The same terms again change nothing and say nothing.
    spy.terms = spy.ranges = 0;
    EXPECT_FALSE(doc.SetTerms(2, MakeDefaultTermList(2024, 2)));
    EXPECT_EQ(spy.terms + spy.ranges, 0);
    // A count that does not match the list is refused.
    EXPECT_FALSE(doc.SetTerms(3, MakeDefaultTermList(2024, 2)));
    EXPECT_EQ(doc.GetTermCount(), 2);
}

TEST_F(DatesFixture, RangeTypeNeedingMissingTermsIsRefused)
{
    ASSERT_TRUE(doc.SetTerms(1, MakeDefaultTermList(2024, 1)));
    EXPECT_FALSE(doc.SetTeacherScheduleRangeType(2)); // becomes -1, which it already is
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), -1);
    EXPECT_TRUE(doc.SetTeacherScheduleRangeType(1));
    // With one term, type 4 has no terms to span and yields the schedule's own start and end
    // dates.
    EXPECT_EQ(doc.GetPeriodDateRange(4), (DateRange{doc.GetTeacherScheduleDateStart(), doc.GetTeacherScheduleDateEnd()}));
}

TEST_F(DatesFixture, FindTermOfADayRow)
{
    doc.SetTerms(3, MakeDefaultTermList(2024, 3));
    ASSERT_TRUE(doc.FindTermOfDay(200));
    // Rows count from 0 at 2024-04-01, so row 200 is 200 days later. Rows outside the calendar
    // give null, and so does 2025-04-05, which lies in the calendar but after the last term ends
    // on 2025-03-31.
    EXPECT_EQ(doc.FindTermOfDay(200)->GetNumber(), 2); // 2024-10-18
    EXPECT_FALSE(doc.FindTermOfDay(-1));
    EXPECT_FALSE(doc.FindTermOfDay(100000));
    EXPECT_FALSE(doc.FindTerm(Date(2025, 4, 5)));
}

// Opens "files": one with three terms and range type 6, the next without terms.
class TermsFileIO : public CTavorinDoc::FileIO {
public:
    // Only the first path sets terms, types and password data. The second Read leaves them alone,
    // so anything found there afterwards was left over from the first document.
    bool Read(CTavorinDoc& doc, const std::string& path) override
    {
        BuildSchool(doc, SchoolShape{path == "/s/three.tavo" ? 2024 : 2025});
        if (path == "/s/three.tavo") {
            doc.SetTerms(3, MakeDefaultTermList(2024, 3));
            doc.SetTeacherScheduleRangeType(6);
            doc.SetSumPeriodType(5);
            doc.GetPasswordState().hint = "ヒント";
            doc.GetPasswordState().digest = {1, 2, 3};
        }
        return true;
    }
    bool Write(CTavorinDoc&, const std::string&) override { return false; }
};

// A document with three terms and range type 6, then one without terms: nothing reads past the terms.
TEST(TavorinDocTerms, NextDocumentStartsWithoutTheTermsAndRangeOfTheLast)
{
    IniFile ini;
    RecordingDocShell shell;
    shell.SetSettingFiles(&ini, nullptr);
    TermsFileIO io;
    CTavorinDoc doc;
    SetActiveDoc(&doc);
    doc.SetFileIO(&io);
    ASSERT_TRUE(doc.OpenDocumentFile("/s/three.tavo"));
    ASSERT_EQ(doc.GetTeacherScheduleRangeType(), 6);
    EXPECT_EQ(doc.GetTeacherScheduleDateRange(), (DateRange{Date(2024, 9, 1), Date(2025, 3, 31)}));

    ASSERT_TRUE(doc.OpenDocumentFile("/s/none.tavo"));
    EXPECT_EQ(doc.GetTermCount(), 0);
    EXPECT_EQ(doc.GetTeacherScheduleRangeType(), -1);
    EXPECT_EQ(doc.GetSumPeriodType(), 6);
    EXPECT_FALSE(doc.GetPasswordState().HasPassword());
    EXPECT_TRUE(doc.GetPasswordState().hint.empty());
    EXPECT_EQ(doc.GetTeacherScheduleDateRange(), doc.GetYearRange());
    // 1 April 2025 is a Tuesday, so this calendar starts on the Monday before it.
    EXPECT_EQ(doc.GetYearRange().start, Date(2025, 3, 31));
    // The results are ignored. The loop only has to get through types on both sides of zero while
    // the term list is empty.
    for (int type = -2; type <= 8; ++type)
        doc.GetPeriodDateRange(type);
    doc.SetFileIO(nullptr);
    SetActiveDoc(nullptr);
}

} // namespace
