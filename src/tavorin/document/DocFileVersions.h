#pragma once

#include <cstdint>

// The format word that opens every document file, and what each value of it means.
//
// Files of the first generation carry a plain version number; the blocks each version added are
// read only from that version on (the numbers below are the versions that changed something):
//   0        teachers stored before subjects; lessons hold only their three list indexes
//   1        lessons carry a free comment and both colours
//   2        grades as a list of names; cells carry a short name
//   3        header lists store each cell's member names
//   4        periods in a matrix block carry name, date, period and their carried cells
//   5        classes store their own summary flags
//   6        subjects store whether summaries always show them
//   7        classes and teachers store their grade by name
//   8        timetable patterns name the hour type of each column
//   9        the holding place of the weekly-timetable view
//   10       the timetable edit lock (older files read as locked)
//   11       the year plan stores its week-pattern count (minus one)
//   12       date cells in their present form
//   15       grades as a full header-list record
//   16       hour types store whether summaries always show them
//   17       terms inside the year plan's record; the weekly-plan events field of a day
//   18       terms after the dates
//   19       timetable patterns B and C
//   20       the week-pattern count stored as it is
//   21       subjects store the same-day check
//   22       subjects store their maxima per period and team teaching
//   23       lessons carry their emphasis flag; teachers a flag of their own
//   24       subjects and hour types store the teacher-summary flag
//   25       the sum period type
//   26, 27   subjects and hour types store the teacher-summary free-hour and no-count flags
// The second generation starts at 0x20000 and adds the tagged sections at the end, so later
// additions need no new word; its low 16 bits are not checked (the writer uses 4). Bit
// 0x10000000 marks a password block after the word.
namespace DocFileVersion {

constexpr std::uint32_t kPasswordFlag = 0x10000000;
constexpr std::uint32_t kTagged = 0x00020000;
constexpr std::uint32_t kWritten = 0x00020004;

constexpr std::uint32_t kComments = 1;
constexpr std::uint32_t kOldGrades = 2;
constexpr std::uint32_t kPeriodRecords = 4;
constexpr std::uint32_t kWeekTimetableWorkArea = 9;
constexpr std::uint32_t kEditLock = 10;
constexpr std::uint32_t kGradeList = 15;
constexpr std::uint32_t kTermsInPlan = 17;
constexpr std::uint32_t kTerms = 18;
constexpr std::uint32_t kPatternsBC = 19;
constexpr std::uint32_t kEmphasis = 23;
constexpr std::uint32_t kSumPeriodType = 25;

constexpr bool HasPassword(std::uint32_t word)
{
    return (word & kPasswordFlag) != 0;
}

// Compared without the password flag and unsigned: no word at or above 0x80000000 is a version,
// however an older reader took it. Every accepted word is below 0x80000000, so the records'
// version tests (signed in older readers) agree with unsigned ones.
constexpr bool IsAccepted(std::uint32_t word)
{
    const std::uint32_t plain = word & ~kPasswordFlag;
    if (plain >= 0x80000000u)
        return false;
    if (plain < kTagged)
        return true;
    return (plain & 0xFFFF0000u) == kTagged;
}

constexpr std::uint32_t WordToWrite(bool withPassword)
{
    return withPassword ? (kWritten | kPasswordFlag) : kWritten;
}

} // namespace DocFileVersion
