#include "CombinedSubjectLabel.h"
#include "ReportSchool.h"

#include <gtest/gtest.h>

namespace {

// The subjects of the cases, in list order; links are set per case.
const std::vector<std::string> kSubjects = {"技", "家", "体", "保健体育", "英語", "理科", "音", "美", "社会", "地理", "道徳"};

class CombinedSubjectLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportSchoolShape shape;
        shape.subjects = kSubjects;
        BuildReportSchool(doc, shape);
    }

    CellPtr Subject(const std::string& name) { return Master(doc, CellKind::Subject, name); }

    void Link(const std::string& subject, const std::string& same)
    {
        std::static_pointer_cast<CellSubject2>(Subject(subject))->SetSameSubject(Subject(same));
    }

    // Lessons written "国語" (a subject) or "#comment" (a free comment).
    std::string Label(const std::vector<std::string>& lessons)
    {
        ClassCellLessons cell;
        HeaderCellListBase& list = *doc.GetHeaderCellList(CellKind::Subject);
        for (const std::string& text : lessons) {
            CellClass2 lesson(Master(doc, CellKind::Teacher, "佐藤"), Master(doc, CellKind::Room, "1-1"),
                              text[0] == '#' ? CellPtr() : Subject(text));
            if (text[0] == '#')
                lesson.SetFreeComment(text.substr(1));
            cell.Add(lesson, list);
        }
        return MakeCombinedSubjectLabel(cell, list);
    }

    ReportSettingsScope settings;
    CTavorinDoc doc;
    ActiveDocumentScope active{doc};
};

TEST_F(CombinedSubjectLabelTest, LinkedSubjectsMeetingInACellBecomeOneName)
{
    Link("技", "家");
    Link("家", "技");
    Link("体", "保健体育");
    Link("音", "美");
    Link("社会", "地理");
    Link("英語", "道徳");  // 道徳 is not taught in the cells below
    const struct {
        std::vector<std::string> lessons;
        const char* label;
    } cases[] = {
        {{"英語"}, "英語"},
        {{"英語", "英語"}, "英語"},
        {{}, ""},
        // Later in the list first, then the school's spelling.
        {{"技", "家"}, "技家"},
        {{"家", "技"}, "技家"},
        {{"音", "美"}, "音美"},
        {{"社会", "地理"}, "地理社会"},
        // The longer name holding the shorter one.
        {{"体", "保健体育"}, "保健体育"},
        // Unrelated subjects in code page 932 order (UTF-8 would put 理科 first).
        {{"理科", "英語"}, "英語\n理科"},
        {{"英語", "理科", "#校外学習"}, "英語\n校外学習\n理科"},
        {{"#b", "#a"}, "a\nb"},
        {{"#技", "家"}, "家\n技"},  // a comment is no subject: nothing to merge
    };
    for (const auto& c : cases)
        EXPECT_EQ(Label(c.lessons), c.label) << ::testing::PrintToString(c.lessons);
}

TEST_F(CombinedSubjectLabelTest, ATeamTeachingSubjectShowsTheSubjectItCountsAs)
{
    Link("道徳", "社会");
    std::static_pointer_cast<CellSubject2>(Subject("道徳"))->m_teamTeaching = true;
    EXPECT_EQ(Label({"道徳"}), "社会");
    EXPECT_EQ(Label({"道徳", "社会"}), "社会");
    std::static_pointer_cast<CellSubject2>(Subject("道徳"))->m_teamTeaching = false;
    EXPECT_EQ(Label({"道徳", "社会"}), "道徳社会");
}

} // namespace
