#include "ActiveDocumentScope.h"
#include "DocFileTestSupport.h"

#include "../../../bench/LargeSchoolDocument.h"

#include <gtest/gtest.h>

using namespace docfile;

namespace {

// Where two byte strings part; empty when they are equal.
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at == a.end() && other == b.end())
        return {};
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
           std::to_string(at - a.begin());
}

// A whole year of two dated timetables, most of whose places are empty, must come back byte for byte:
// read over the open document and into a new one alike.
TEST(DocFileLargeSchool, WritingReadingAndWritingAgainGivesTheSameBytes)
{
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
    large_school::BuildLargeSchool(doc);
    const int lessons = CountLessons(*doc.GetMatrixTeacherHour());
    ASSERT_GT(lessons, 10000);
    const Bytes first = SaveDocument(doc);

    const std::vector<std::string> warnings = LoadDocument(doc, first);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(CountLessons(*doc.GetMatrixTeacherHour()), lessons);
    EXPECT_EQ(FirstDifference(first, SaveDocument(doc)), std::string());

    CTavorinDoc fresh;
    ActiveDocumentScope freshActive{fresh};
    LoadDocument(fresh, first);
    EXPECT_EQ(CountLessons(*fresh.GetMatrixTeacherHourPlan()), CountLessons(*doc.GetMatrixTeacherHourPlan()));
    EXPECT_EQ(FirstDifference(first, SaveDocument(fresh)), std::string());
}

} // namespace
