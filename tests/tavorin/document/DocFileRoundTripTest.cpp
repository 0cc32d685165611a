/*
 * Builds a school in the active document, saves it to bytes, loads those bytes and requires that
 * the next save gives the same bytes again. The fixture's one document is both source and target,
 * so each load runs over whatever the earlier steps left in it. Byte comparison finds any drift,
 * while counts, names and held cells are compared separately to show that the content itself came
 * back. The tests also cover held columns, an unknown section, passwords and the limit on list
 * length, where loading or saving has to throw.
 */
#include "ActiveDocumentScope.h"
#include "DocFileTestSupport.h"

#include "DocFileVersions.h"
#include "DocOperations.h"
#include "MatrixWorkAreaList2.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace docfile;

namespace {

class DocFileRoundTrip : public ::testing::Test {
protected:
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

// Reads the first four bytes as a little-endian number, so 01 02 00 00 gives 0x0201. The caller
// must pass at least four bytes.
std::uint32_t WordOf(const Bytes& bytes)
{
    // Each byte is widened to an unsigned 32-bit value before its shift; as a plain int, a high
    // byte of 0x80 or more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Where two byte strings part, with the bytes around it; empty when they are equal.
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // When one string is a prefix of the other, the loop stops at the shorter end and only one of
    // these tests holds, so the length difference is still reported.
    if (at == a.size() && at == b.size())
        return {};
    std::string text = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
                       std::to_string(at) + ":";
    for (const Bytes* bytes : {&a, &b}) {
        text += "\n ";
        // The window runs from 16 bytes before the difference to 15 after it. With a difference at
        // 5 it starts at 0, because 5 - 16 would wrap around in size_t; a shorter string simply
        // ends its line early.
        for (size_t i = at >= 16 ? at - 16 : 0; i < at + 16 && i < bytes->size(); ++i) {
            // A space, two hex digits and the terminating zero fill the four characters exactly.
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", (*bytes)[i]);
            text += hex;
        }
    }
    return text;
}

TEST_F(DocFileRoundTrip, LargeSchoolWritesTheSameBytesAfterReadingThem)
{
    BuildSchool(doc, SchoolSize());
    const Bytes first = SaveDocument(doc);
    ASSERT_EQ(WordOf(first), DocFileVersion::kWritten);

    const std::vector<std::string> warnings = LoadDocument(doc, first);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_FALSE(doc.IsModified());
    const Bytes second = SaveDocument(doc);
    EXPECT_EQ(FirstDifference(first, second), std::string());
}

// The dated periods are made as a new year makes them, six or nine a day (the ninth is named 月＊):
// read back, each is named as when it was made, held ones too, and every save after a reopen writes
// the bytes of the first.
TEST_F(DocFileRoundTrip, PeriodsAreNamedAndWrittenAfterAReopenAsWhenTheyWereMade)
{
    for (const int periods : {6, 9}) {
        SCOPED_TRACE(periods);
        BuildSchool(doc, SchoolSize{.periods = periods, .teachers = 3, .lessonStride = 4});
        // Hour names come first and the held cells of work area 0 after them, so a newly held
        // period shows up at the end of the result.
        auto names = [this] {
            std::vector<std::string> texts;
            for (const CellPtr& hour : doc.GetHourList()->GetCells())
                texts.push_back(hour->GetName() + "/" + hour->GetRawShortName());
            for (const CellRow& row : doc.GetWorkArea(0)->GetCells())
                for (const CellPtr& held : row)
                    texts.push_back(held ? held->GetName() : std::string());
            return texts;
        };
        const std::vector<std::string> made = names();
        // The index is that of the first day's last period, 5 or 8. The day character takes three
        // bytes in UTF-8, so substr(3) leaves the period mark, the slash and a raw short name that
        // must be empty.
        EXPECT_EQ(made[static_cast<size_t>(periods) - 1].substr(3), periods == 9 ? "＊/" : "６/");
        const Bytes first = SaveDocument(doc);

        LoadDocument(doc, first);
        EXPECT_EQ(names(), made);
        EXPECT_EQ(FirstDifference(first, SaveDocument(doc)), std::string());

        // A last period held after the reopen keeps its name through the next one.
        doc.SetViewMatrixType(0, true);
        MatrixBase2& timetable = *doc.GetCurrentMatrix();
        // A missing cell and an empty one both count as no lesson.
        auto holdsLessons = [&timetable](int x) {
            for (int y = 0; y < static_cast<int>(timetable.GetRowCount()); ++y)
                if (const CellBase2* lesson = timetable.GetCell(CPoint(x, y)); lesson && !lesson->IsEmpty())
                    return true;
            return false;
        };
        // Starts at the last period of the first day and steps by whole days, so with six periods
        // it tries 5, 11, 17 and so on. It counts on some last period having a lesson.
        int column = periods - 1;
        while (!holdsLessons(column))
            column += periods;
        const std::string heldName = doc.GetHourList()->GetCells()[static_cast<size_t>(column)]->GetName();
        ASSERT_TRUE(DocOperations(doc).MoveCellsToWorkArea(CPoint(column, -1), {}, CPoint(0, -1)));
        const std::vector<std::string> held = names();
        // Hour list and work area together gain exactly one name, and the next check finds it in
        // last place.
        ASSERT_EQ(held.size(), made.size() + 1);
        EXPECT_EQ(held.back(), heldName);
        const Bytes second = SaveDocument(doc);
        LoadDocument(doc, second);
        EXPECT_EQ(names(), held);
        EXPECT_EQ(FirstDifference(second, SaveDocument(doc)), std::string());
    }
}

// A column taken out of a week pattern's timetable is held as its hour type carrying the column's
// lessons: a reopen gives it back in its row, and put back it fills the column again.
TEST_F(DocFileRoundTrip, AColumnHeldFromAWeekPatternComesBackWithItsLessons)
{
    BuildSchool(doc, SchoolSize{.teachers = 6, .lessonStride = 7});
    doc.SetViewMatrixType(1, true);
    // The current matrix is fetched on every call, so the lambda still reads the right one after a
    // load. Missing cells give empty texts, which keeps each text at its row's position.
    auto column = [this](int x) {
        std::vector<std::string> texts;
        MatrixBase2& pattern = *doc.GetCurrentMatrix();
        for (int y = 0; y < static_cast<int>(pattern.GetRowCount()); ++y)
            texts.push_back(pattern.GetCell(CPoint(x, y)) ? pattern.GetCell(CPoint(x, y))->GetName() : "");
        return texts;
    };
    // Turns each held row into one text: the name of its first cell, a colon, then the carried
    // cells in order with "-" for a missing one. Comparing these texts checks the order of rows
    // and lessons together.
    auto heldTexts = [this] {
        std::vector<std::string> texts;
        for (const CellRow& row : doc.GetWorkArea(1)->GetCells()) {
            std::string text = row[0]->GetName() + ":";
            if (CellVector* carried = row[0]->GetCellList())
                for (const CellPtr& cell : *carried)
                    text += " " + (cell ? cell->GetName() : std::string("-"));
            texts.push_back(text);
        }
        return texts;
    };
    const std::vector<std::string> lessons = column(0);
    DocOperations ops(doc);
    ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(0, -1), {}, CPoint(0, -1)));
    const std::vector<std::string> emptied = column(0);
    // Proves that column 0 had something to lose; otherwise the final comparison with its lessons
    // would show nothing.
    ASSERT_NE(emptied, lessons);
    ASSERT_TRUE(ops.MoveCellsToWorkArea(CPoint(3, 0), {}, CPoint(0, -1)));
    const std::vector<std::string> held = heldTexts();
    ASSERT_EQ(held.size(), 3u);
    // The two characters take three bytes each, which with the colon makes seven. The hour type
    // stands between two other rows, so a load has to put it back in the middle, not merely append
    // it.
    EXPECT_EQ(held[1].substr(0, 7), "月１:");
    const Bytes first = SaveDocument(doc);

    LoadDocument(doc, first);
    EXPECT_EQ(heldTexts(), held);
    EXPECT_EQ(FirstDifference(first, SaveDocument(doc)), std::string());

    // A reader that does not know the section (its tag renamed here) takes its payload for tags and
    // writes them back; a reader that knows it then finds the column again.
    auto renamed = [](Bytes bytes, const std::string& from, const std::string& to) {
        // Both tags are 21 bytes long, so the new one overwrites the old in place and nothing
        // after it moves. The bytes are taken by value, which leaves the caller's copy unchanged.
        const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        EXPECT_NE(at, bytes.end());
        if (at != bytes.end())
            std::copy(to.begin(), to.end(), at);
        return bytes;
    };
    EXPECT_EQ(LoadDocument(doc, renamed(first, "WorkAreaHourTypeList2", "WorkAreaHourTypeLisX2")),
              std::vector<std::string>());
    // Without its section the hour type row is absent, leaving two of the three rows.
    EXPECT_EQ(doc.GetWorkArea(1)->GetRowCount(), 2u);
    EXPECT_GT(doc.GetUnclaimedTags().size(), 3u);
    LoadDocument(doc, renamed(SaveDocument(doc), "WorkAreaHourTypeLisX2", "WorkAreaHourTypeList2"));
    EXPECT_EQ(heldTexts(), held);
    doc.SetViewMatrixType(1, true);
    EXPECT_EQ(column(0), emptied);
    // Row 1 of the work area is the held hour type, and it goes back to the header of column 0,
    // where it was taken from.
    ASSERT_TRUE(DocOperations(doc).MoveCellsFromWorkArea(CPoint(0, 1), {}, CPoint(0, -1)));
    EXPECT_EQ(column(0), lessons);
}

TEST_F(DocFileRoundTrip, ReadingRestoresWhatTheSchoolHeld)
{
    BuildSchool(doc, SchoolSize());
    const int actual = CountLessons(*doc.GetMatrixTeacherHour());
    const int pattern = CountLessons(*doc.GetTeacherScheduleMatrix(2));
    // The lower bounds keep the later comparisons from passing on a school with few or no lessons.
    ASSERT_GT(actual, 1000);
    ASSERT_GT(pattern, 10);
    const Bytes bytes = SaveDocument(doc);

    LoadDocument(doc, bytes);
    EXPECT_EQ(CountLessons(*doc.GetMatrixTeacherHour()), actual);
    EXPECT_EQ(CountLessons(*doc.GetTeacherScheduleMatrix(2)), pattern);
    EXPECT_EQ(doc.GetTermCount(), 3);
    EXPECT_EQ(doc.GetWarningConditions().GetCount(), 4u);
    ASSERT_EQ(doc.GetCustumDispCountSubjectList().size(), 2u);
    EXPECT_EQ(doc.GetCustumDispCountSubjectList()[0]->GetName(), "教科3");
    EXPECT_EQ(doc.GetUnclaimedTags(), std::vector<std::string>{"FutureSection"});
    ASSERT_EQ(doc.GetWorkArea(0)->GetRowCount(), 2u);
    const CellPtr held = doc.GetWorkArea(0)->GetCellPtr(CPoint(0, 1));
    ASSERT_TRUE(held && held->GetCellType() == CellKind::Hour);
    EXPECT_EQ(held->GetCellList()->size(), 3u);
    const CellPtr combined = doc.GetRoomList()->GetCellByName("2-合同");
    ASSERT_TRUE(combined);
    // Looks up the room by name in the loaded document and searches by its pointer, so the two
    // referring cells must be bound to the newly read object.
    EXPECT_EQ(doc.FindReferringCells(combined.get()).size(), 2u);
}

TEST_F(DocFileRoundTrip, APasswordIsAskedForAndKept)
{
    BuildSchool(doc, SchoolSize{.teachers = 3, .lessonStride = 7});
    DocPassword().SetPassword(doc.GetPasswordState(), "abc", "ひんと");
    const Bytes bytes = SaveDocument(doc);
    EXPECT_EQ(WordOf(bytes), DocFileVersion::kWritten | DocFileVersion::kPasswordFlag);

    std::string hintSeen;
    auto answer = [&hintSeen](const std::string& password) {
        // The callback returns true even for a wrong password, so the refusal must come from the
        // result of Check, not from the return value. The password is captured by copy because the
        // outer call has ended by the time the prompt runs.
        return [&hintSeen, password](const std::string& hint, PasswordCheck& check) {
            hintSeen = hint;
            check.Check(password);
            return true;
        };
    };
    try {
        LoadDocument(doc, bytes, answer("abd"));
        FAIL() << "a wrong password opened the file";
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_PASSWORD_WRONG);
    }
    try {
        LoadDocument(doc, bytes);
        FAIL() << "no prompt opened the file";
    } catch (const ThrowException& e) {
        // A missing prompt gives a different error type from a wrong answer.
        EXPECT_EQ(e.GetErrType(), ERRTYPE_PASSWORD_SET);
    }
    LoadDocument(doc, bytes, answer("abc"));
    EXPECT_EQ(hintSeen, "ひんと");
    EXPECT_TRUE(doc.GetPasswordState().HasPassword());
    // Equal bytes show that password and hint were kept and that saving them again adds no
    // variation.
    EXPECT_EQ(FirstDifference(SaveDocument(doc), bytes), std::string());
}

// Opening an unprotected file after a protected one must not carry the first one's password over.
TEST_F(DocFileRoundTrip, ReadingAFileWithoutPasswordDropsTheEarlierPassword)
{
    BuildSchool(doc, SchoolSize{.teachers = 3, .lessonStride = 7});
    const Bytes plain = SaveDocument(doc);
    DocPassword().SetPassword(doc.GetPasswordState(), "abc", "hint");
    ASSERT_TRUE(doc.GetPasswordState().HasPassword());

    LoadDocument(doc, plain);
    EXPECT_FALSE(doc.GetPasswordState().HasPassword());
    EXPECT_TRUE(doc.GetPasswordState().hint.empty());
    EXPECT_EQ(WordOf(SaveDocument(doc)), DocFileVersion::kWritten);
}

// Pins the limit from both sides: 256 subjects are refused with a message naming list and count,
// and 255 are saved.
TEST_F(DocFileRoundTrip, AListLongerThanALessonByteCanNameIsRefusedAtSave)
{
    BuildSchool(doc, SchoolSize{.teachers = 3, .lessonStride = 7});
    CellVector subjects = doc.GetSubjectList()->GetCells();
    while (subjects.size() < 256)
        subjects.push_back(std::make_shared<CellSubject2>("追加" + std::to_string(subjects.size()), "", true, false,
                                                          true, true, false, false, false, 0));
    doc.GetSubjectList()->SetCells(subjects, false);
    ASSERT_EQ(doc.GetSubjectList()->GetCount(), 256u);
    try {
        SaveDocument(doc);
        FAIL() << "a 256th subject was saved";
    } catch (const ThrowException& e) {
        EXPECT_EQ(e.GetErrType(), ERRTYPE_MESSAGE);
        EXPECT_NE(e.GetMessage().find("教科が256件"), std::string::npos) << e.GetMessage();
    }
    subjects.pop_back();
    // The vector is a separate copy, so removing the last subject reaches the document only
    // through this second call.
    doc.GetSubjectList()->SetCells(subjects, false);
    EXPECT_NO_THROW(SaveDocument(doc));
}

} // namespace
