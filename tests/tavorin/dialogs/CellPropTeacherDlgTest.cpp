/*
 * Runs the teacher property dialog against a small school and checks what pressing OK writes into
 * the teacher master list. The fixture sets up the teachers and opens the dialog on those named.
 * Each test then drives the controls from the callback given to RunModal and looks the teachers up
 * again by name. Where undo is checked, the snapshot has to be taken after the direct setup and
 * before the dialog runs, since it is what one undo must bring back.
 */
#include "CellPropTestSupport.h"

#include "CellMaster.h"
#include "CellPropTeacherDlg.h"
#include "DocOperations.h"

using namespace gui_test;
using namespace celltest;

namespace {

class CellPropTeacherDlgTest : public CellPropDlgTest {
protected:
    void SetUp() override
    {
        CellPropDlgTest::SetUp();
        for (const char* name : {"理科", "社会"})
            ASSERT_TRUE(DocOperations(doc).AddHeaderCell(
                -1, std::make_shared<CellSubject2>(name, "", true, false, true, true, false, false, false, 0)));
        // Drops the two added subjects from the undo history, so the first undo in a test meets
        // the dialog's edit and not this setup.
        doc.GetCommandManager().Clear();
        for (const char* name : {"佐藤", "鈴木", "高橋"})
            Teacher(name).GetYearTypeRef().SetName("1年");
    }

    // The reference is to the document's own cell, so writing through it changes the master list
    // directly. After a rename the teacher must be looked up under the new name.
    CellTeacher2& Teacher(const std::string& name)
    {
        return static_cast<CellTeacher2&>(*Master(doc, CellKind::Teacher, name));
    }

    std::vector<std::string> SubjectsOf(const std::string& name)
    {
        std::vector<std::string> names;
        for (const CellPtr& subject : Teacher(name).GetSubjects())
            names.push_back(subject->GetName());
        return names;
    }

    void GiveSubjects(const std::string& name, const std::vector<std::string>& subjects)
    {
        Teacher(name).ClearSubjects();
        for (const std::string& subject : subjects)
            Teacher(name).AddSubject(Master(doc, CellKind::Subject, subject));
    }

    std::unique_ptr<CCellPropTeacherDlg> Dialog(const std::vector<std::string>& names)
    {
        auto dialog = std::make_unique<CCellPropTeacherDlg>(doc.GetTeacherList());
        Target(*dialog, CellKind::Teacher, names);
        return dialog;
    }

    void ChooseSubject(CCellPropTeacherDlg& dialog, int combo, const std::string& subject)
    {
        CHeaderListComboBox* box = dialog.SubjectCombo(combo);
        // An empty name picks the blank entry, which is at 1 while the combo is undecided and at 0
        // otherwise. A name that is not in the list makes EntryOf give -1.
        Choose(box, subject.empty() ? (box->IsUndecided() ? 1 : 0) : EntryOf(box, subject));
    }
};

TEST_F(CellPropTeacherDlgTest, TheSubjectCombosGiveEveryEditedTeacherTheSubjectsShown)
{
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> before; // per teacher
        // Zero-based combo and subject, applied in order; an empty subject blanks the combo.
        std::vector<std::pair<int, std::string>> choices;
        std::vector<std::vector<std::string>> after;
    };
    // The result is the combos read from first to last, with blanks and repeats left out. In the
    // last case 国語 and 英語 differ, so the first combo contributes nothing and 理科 from the second
    // becomes the whole list for both teachers.
    const Case cases[] = {
        {"a fifth subject goes when the third combo changes",
         {{"国語", "数学", "英語", "理科", "社会"}},
         {{2, "社会"}},
         {{"国語", "数学", "社会", "理科"}}},
        {"the same subject twice is kept once",
         {{"国語", "数学"}},
         {{1, "国語"}},
         {{"国語"}}},
        {"an empty first combo lets the second subject come first",
         {{"国語"}},
         {{0, ""}, {1, "英語"}},
         {{"英語"}}},
        {"teachers with differing first subjects all take the shown list",
         {{"国語", "数学"}, {"英語"}},
         {{1, "理科"}},
         {{"理科"}, {"理科"}}},
    };
    const std::vector<std::string> teachers = {"佐藤", "鈴木"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> edited;
        for (size_t t = 0; t < c.before.size(); ++t) {
            GiveSubjects(teachers[t], c.before[t]);
            edited.push_back(teachers[t]);
        }
        const CellVector before = Snapshot(CellKind::Teacher);
        auto dialog = Dialog(edited);
        const int result = RunModal(*dialog, [&] {
            for (const auto& [combo, subject] : c.choices)
                ChooseSubject(*dialog, combo, subject);
            Ok(dialog.get());
        });
        EXPECT_EQ(result, wxID_OK);
        for (size_t t = 0; t < c.after.size(); ++t)
            EXPECT_EQ(SubjectsOf(teachers[t]), c.after[t]) << teachers[t];
        ExpectOneUndoStep(CellKind::Teacher, before);
        // ExpectOneUndoStep ends with a redo, so the edit is still in place and is taken back
        // before the next case.
        ASSERT_TRUE(doc.Undo());
    }
}

TEST_F(CellPropTeacherDlgTest, NamesGradeAndHomeroomOfOneTeacher)
{
    const CellVector before = Snapshot(CellKind::Teacher);
    auto dialog = Dialog({"高橋"});
    const int result = RunModal(*dialog, [&] {
        EXPECT_EQ(dialog->FullNameEdit()->GetValue().utf8_string(), "高橋");
        Retype(dialog->NameEdit(), "高橋A");
        Retype(dialog->FullNameEdit(), "高橋 一郎");
        Choose(dialog->GradeCombo(), EntryOf(dialog->GradeCombo(), "2年"));
        Choose(dialog->HomeRoomCombo(), EntryOf(dialog->HomeRoomCombo(), "2-1"));
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    CellTeacher2& teacher = Teacher("高橋A");
    // The full name is stored as the raw short name.
    EXPECT_EQ(teacher.GetRawShortName(), "高橋 一郎");
    EXPECT_EQ(teacher.GetYearTypeRef().GetName(), "2年");
    ASSERT_TRUE(teacher.GetHomeRoom());
    EXPECT_EQ(teacher.GetHomeRoom()->GetName(), "2-1");
    // The subject combos were not touched, so OK must keep the subjects as they were.
    EXPECT_EQ(SubjectsOf("高橋A"), (std::vector<std::string>{"国語", "数学", "英語"}));
    ExpectOneUndoStep(CellKind::Teacher, before);
}

TEST_F(CellPropTeacherDlgTest, AFullNameEqualToTheNameLeavesNone)
{
    Teacher("佐藤").SetName("佐藤", "佐藤 花子");
    auto dialog = Dialog({"佐藤"});
    const int result = RunModal(*dialog, [&] {
        Retype(dialog->FullNameEdit(), "佐藤");
        Ok(dialog.get());
    });
    EXPECT_EQ(result, wxID_OK);
    // A full name equal to the name is stored as empty, and GetShortName then falls back to the
    // name.
    EXPECT_EQ(Teacher("佐藤").GetRawShortName(), "");
    EXPECT_EQ(Teacher("佐藤").GetShortName(), "佐藤");
}

TEST_F(CellPropTeacherDlgTest, ATeacherWithoutAGradeIsAskedAbout)
{
    Teacher("鈴木").GetYearTypeRef().SetName("");
    auto dialog = Dialog({"鈴木"});
    MessageBoxRecorder boxes(wxID_CANCEL);
    RunModal(*dialog, [&] {
        Choose(dialog->HomeRoomCombo(), EntryOf(dialog->HomeRoomCombo(), "1-1"));
        Ok(dialog.get());
        EXPECT_TRUE(dialog->IsModal());
        // OK left the dialog open after the message, so the test has to end it.
        dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Compares just the start of the message: rfind from position 0 can match nowhere else.
    EXPECT_EQ(boxes.Boxes()[0].message.rfind("マスタ編集の[学年編集]", 0), 0u);
    EXPECT_FALSE(Teacher("鈴木").GetHomeRoom());
}

} // namespace
