/*
 * Checks the ordered list of warning conditions that the manager keeps for one document. A test
 * starts from a, b and c, changes the list, then compares the order through Names() and the
 * announcements through doc.announced; refused calls must announce nothing. The last test builds a
 * small timetable and follows a check from the list to the marked cells.
 */
#include "WarningConditionKinds.h"
#include "WarningConditionManager.h"
#include "WarningConditionTestDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wtest;

namespace {

WarningConditionPtr Named(TestDoc& doc, const std::string& name)
{
    auto c = std::make_shared<WarningConditionPinpoint>(&doc);
    c->SetName(name);
    return c;
}

std::vector<std::string> Names(const WarningConditionManager& m)
{
    std::vector<std::string> names;
    for (const WarningConditionPtr& c : m.GetConditions())
        names.push_back(c->GetName());
    return names;
}

class WarningConditionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Index 99 lies past the end, so each condition is appended and the list reads a, b, c.
        for (const char* n : {"a", "b", "c"})
            ASSERT_TRUE(manager.AddCondition(Named(doc, n), 99));
        // Successful adds are announced too; emptying the record lets a test see only the calls it
        // makes itself.
        doc.announced.clear();
    }

    // Declared before the manager, which holds its address, so it is built first and destroyed
    // last.
    TestDoc doc;
    WarningConditionManager manager{&doc};
};

TEST_F(WarningConditionManagerTest, AddPlacesACopyAndRefusesANameTwice)
{
    // The index is valid here; the name alone causes the refusal, because b is already in the
    // list.
    EXPECT_FALSE(manager.AddCondition(Named(doc, "b"), 0));
    EXPECT_FALSE(manager.AddCondition(nullptr, 0));
    EXPECT_TRUE(doc.announced.empty());

    EXPECT_TRUE(manager.AddCondition(Named(doc, "first"), 0));
    WarningConditionPtr last = Named(doc, "last");
    // Index 7 in a list of four is taken as the end, so this condition lands at index 4.
    EXPECT_TRUE(manager.AddCondition(last, 7));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"first", "a", "b", "c", "last"}));
    // An add is announced as -1 and not by the index where the condition was placed.
    EXPECT_EQ(doc.announced, (std::vector<int>{-1, -1}));

    // The list holds its own copy.
    last->SetName("changed");
    EXPECT_EQ(manager.GetCondition(4)->GetName(), "last");
    EXPECT_NE(manager.GetCondition(4), last);
}

TEST_F(WarningConditionManagerTest, SetReplacesByACopyUnderAUniqueName)
{
    // A condition's own old name does not count as taken, so b may replace b. The name a is
    // refused below because index 0 holds it.
    EXPECT_TRUE(manager.SetCondition(1, Named(doc, "b")));
    EXPECT_TRUE(manager.SetCondition(1, Named(doc, "B")));
    EXPECT_FALSE(manager.SetCondition(1, Named(doc, "a")));
    // Index 3 equals the count. Unlike an add, a replacement needs an existing index and does not
    // append.
    EXPECT_FALSE(manager.SetCondition(3, Named(doc, "d")));
    EXPECT_FALSE(manager.SetCondition(0, nullptr));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"a", "B", "c"}));
    EXPECT_EQ(doc.announced, (std::vector<int>{1, 1}));
}

TEST_F(WarningConditionManagerTest, MovesAndDeletesStayInsideTheList)
{
    EXPECT_FALSE(manager.UpConditionIdx(0));
    EXPECT_FALSE(manager.UpConditionIdx(3));
    EXPECT_FALSE(manager.DownConditionIdx(2));
    EXPECT_FALSE(manager.DelCondition(3));
    EXPECT_TRUE(doc.announced.empty());

    // Starting from a, b, c: moving index 2 up gives a, c, b; moving index 0 down gives c, a, b;
    // deleting index 1 leaves c, b.
    EXPECT_TRUE(manager.UpConditionIdx(2));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_TRUE(manager.DownConditionIdx(0));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_TRUE(manager.DelCondition(1));
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(doc.announced, (std::vector<int>{-1, -1, -1}));

    // Switched off first, so that IsEnable() returning true afterwards shows that Clear() also
    // switches checking back on.
    manager.SetEnable(false);
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_TRUE(manager.IsEnable());
    EXPECT_FALSE(manager.DownConditionIdx(0));
    EXPECT_FALSE(manager.GetCondition(0));
}

TEST_F(WarningConditionManagerTest, RunChecksTakesTheShownConditionsWhileEnabled)
{
    // Must be set before AddWeekSlots, which makes this many slots for each weekday: two columns
    // here.
    doc.periods = 2;
    doc.AddSubject("X");
    doc.AddRoom("1A");
    doc.AddTeacher("T0");
    doc.AddWeekSlots({1});
    manager.Clear();
    auto all = std::make_shared<WarningConditionPinpoint>(&doc);
    all->SetName("all");
    all->m_subjects = Refs(doc, CellKind::Subject, {"X"});
    auto first = CopyWarningCondition(all);
    first->SetName("first");
    first->SetPeriods({0});
    // It would match the same lessons as the condition named all; only the show flag keeps it out,
    // so two results come back from three conditions.
    auto hidden = CopyWarningCondition(all);
    hidden->SetName("hidden");
    hidden->SetShow(false);
    for (const WarningConditionPtr& c : std::vector<WarningConditionPtr>{all, first, hidden})
        ASSERT_TRUE(manager.AddCondition(c, 99));

    auto matrix = MakeTimetable(doc, {Row(2, {{0, "1A/X"}, {1, "1A/X"}})});
    // The second corner is one past the last cell: (2, 1) covers columns 0 and 1 of the single
    // row.
    auto marks = manager.RunChecks(*matrix, CPoint(0, 0), CPoint(2, 1));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].first->GetName(), "all");
    EXPECT_EQ(ToMarks(marks[0].second), (Marks{{0, 0}, {1, 0}}));
    EXPECT_EQ(marks[1].first->GetName(), "first");
    EXPECT_EQ(ToMarks(marks[1].second), (Marks{{0, 0}}));

    manager.SetEnable(false);
    EXPECT_TRUE(manager.RunChecks(*matrix, CPoint(0, 0), CPoint(2, 1)).empty());
}

} // namespace
