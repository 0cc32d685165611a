// Long random editing sessions as a new user's would go: lessons set, moved, held and dropped, whole
// period columns held and put back (in part, when asked) or cut and pasted (teachers added and deleted
// meanwhile, also the teachers of held columns' lessons, a save and an open between), held items copied
// and pasted, blocks of the dated timetable cut and pasted, classes, subjects and teachers added (now
// and then under a deleted one's name), renamed (mostly to a deleted one's name) and back, recoloured,
// deleted and reordered (two subjects sharing a short name among them), corrections entered, team
// teaching counted or not, undo and redo, the daily schedules made again from the plan, save and reopen.
// After every step each summary holds what counting afresh gives, the pair list is a fresh build's,
// every reference is the listed object of its name, a held lesson names the listed item of the name it
// gives (its teacher's last name among them), and no list of references names one item twice; a rebuild
// of the daily schedules keeps every correction entered; a reopen gives back the whole state whichever
// summary is read first, and a save right after writes the bytes read; at the end, with nothing read
// between the steps, undoing everything and redoing it gives the end state, and undoing everything gives
// the state the history started from.

#include "DocClipboardText.h"
#include "DocEditTestSupport.h"
#include "DocFileIO.h"
#include "DocHeldColumnReturn.h"
#include "DocStateText.h"
#include "DocTestSupport.h"
#include "ListedReferences.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

using namespace edittest;
using statetext::FirstDifference;

namespace {

class DocSessionRandomTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetActiveDoc(nullptr);
        SetLastYearRoom2DefaultFlag(false);
    }

    // Runs sessions of the seeds, each of the steps given; with TAVORIN_SESSION_SHRINK set, each fault is
    // shown with the fewest steps that still give it. Stops at the first faulty session unless asked
    // to go through all. TAVORIN_SESSION_SKIP="kind,kind" leaves more kinds of steps out.
    void RunSessions(unsigned firstSeed, int sessions, int steps, bool all = false, std::set<std::string> skip = {});

    TempFolder config;
    ScopedConfigHome configHome{config};
    SettingsGuard settings;
};

// One session on a small school: two grades of two classes and a combined class each, five subjects
// (a team-teaching one and the twin of the hour type "行事" among them), six teachers, lessons over the
// whole year in both dated timetables and in the three week patterns, and both holding places in use.
class Session {
public:
    explicit Session(const std::string& path) : m_path(path)
    {
        SetActiveDoc(&doc);
        doc.SetFileIO(&io);
        docfile::BuildSmallSchool(doc);
        const CellVector& subjects = doc.GetSubjectList()->GetCells();
        auto& tt = static_cast<CellSubject2&>(*subjects[3]);
        tt.m_teamTeaching = true;
        tt.SetSameSubject(subjects[0]);
        // Two subjects of one short name, as an ordinary school has them: their pairs are named alike.
        static_cast<CellSubject2&>(*subjects[1]).SetShortName(kSharedShortName);
        static_cast<CellSubject2&>(*subjects[2]).SetShortName(kSharedShortName);
        // A subject's own correction, which every class's lessons of it bring.
        static_cast<CellSubject2&>(*subjects[0]).m_planOffset = 2;
        doc.SetViewMatrixType(0, true);
        // Inside the year, where a selection can bring it back.
        doc.SetCurrentDate(doc.GetYearSchedule()->GetStartDate());
        // As the panes ask for their summaries once the year is open.
        HandOutSummaries();
        m_base = statetext::Of(doc);
        m_baseView = Viewed();
    }
    ~Session()
    {
        doc.SetFileIO(nullptr);
        SetActiveDoc(nullptr);
    }

    int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    // One step drawn from its own seed, so that a series of steps can be replayed with some left out;
    // says what it did.
    std::string Step(unsigned seed)
    {
        m_rng.seed(seed);
        return Step();
    }
    // After a step: the summaries as kept against counting afresh, and every reference.
    std::string Check();
    // What the step found itself, without reading anything.
    const std::string& StepFault() const { return m_stepFault; }
    // Undoes everything, then redoes it: empty when the start and end states come back exactly.
    std::string UndoAllRedoAll();
    // Saves the file and opens it once for every order in which the summaries may be read first: empty
    // when the whole state comes back each time and a save right after writes the bytes read.
    std::string Reopen();

    // Kinds of steps left out of the mix: "put", "block", "move", "column" (or of it "copy held", "held
    // teacher"), "tt", "reopen", "rebuild", "add", "rename", "delete", "swap", "colour" (of any list, or
    // of "class", "subject", "teacher" lists), "shared
    // rename" (of a subject shared with hour types), "class correction", "pair correction", "subject
    // correction"; and "reads", the checks between the steps, or "some reads" or "few reads", some or
    // most of them. A rename mostly takes the name of an item of its list deleted before, or gives an
    // item renamed before its former name back.
    std::set<std::string> skip;
    RecordingDocShell shell;
    DocFileIO io;
    CTavorinDoc doc;
    DocOperations ops{doc};
    std::shared_ptr<MatrixSumRoomSubject2> classes;
    std::shared_ptr<MatrixSumSubjectRoomWeek> pairs;

private:
    void HandOutSummaries()
    {
        statetext::CountWholeYear(doc);
        classes = doc.GetSummary<MatrixSumRoomSubject2>();
        pairs = doc.GetSummary<MatrixSumSubjectRoomWeek>();
    }
    std::string Step();
    bool Off(const std::string& kind) const { return skip.count(kind) > 0; }
    MatrixBase2& Main() { return *doc.GetCurrentMatrix(); }
    CPoint RandomPlace() { return CPoint(Pick(static_cast<int>(Main().GetColCount())), Pick(static_cast<int>(Main().GetRowCount()))); }
    // A place of the current matrix holding a lesson, found by a few random looks.
    bool FindLesson(CPoint& at)
    {
        for (int i = 0; i < 200; ++i) {
            at = RandomPlace();
            if (const CellBase2* c = Main().GetCell(at); c && !c->IsEmpty())
                return true;
        }
        return false;
    }
    CellPtr RandomItem(int kind)
    {
        const HeaderCellListBase& list = *doc.GetHeaderCellList(kind);
        return list.GetCount() ? list.GetCells()[static_cast<size_t>(Pick(static_cast<int>(list.GetCount())))] : nullptr;
    }
    void Select(const std::vector<CPoint>& places)
    {
        std::vector<SelCellInfo> records;
        for (const CPoint& p : places)
            records.emplace_back(&Main(), p, SELKIND_CELL);
        doc.ClearSelection();
        doc.SetSelection(records, false);
    }
    std::vector<CPoint> RandomBlock()
    {
        const int w = 1 + Pick(4), h = 1 + Pick(3);
        const int x0 = Pick(static_cast<int>(Main().GetColCount()) - w + 1);
        const int y0 = Pick(static_cast<int>(Main().GetRowCount()) - h + 1);
        std::vector<CPoint> places;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                places.emplace_back(x, y);
        return places;
    }

    std::string PutLesson();
    std::string Block();
    std::string MoveOrHold();
    // A whole period column held, or a held one put back on some column; a column cut, or the cut
    // one pasted on some column; a held item copied and pasted; a teacher of a held column's lesson
    // deleted.
    std::string Column();
    std::string HoldOrPutBackColumn();
    std::string CutOrPasteColumn();
    // A held item, copied from the holding place, changes nothing; its copy pasted on some place or
    // column of some view pastes, or says why not.
    std::string CopyHeld();
    // The deleted teacher's lessons stay in their held columns, naming that teacher; now and then the
    // file is saved and opened right after.
    std::string DeleteHeldColumnsTeacher();
    // The lessons of the current main matrix, each with the teacher of its row, and of the current
    // holding place, each carried one with its teacher: what a column's moves keep.
    std::multiset<std::string> LessonsShownAndHeld();
    // How LessonsShownAndHeld names a carried lesson.
    std::string CarriedLesson(const CellBase2& lesson);
    // The carried lessons of a column that a put-back or paste on the current main matrix leaves out
    // (after the question, answered Yes).
    std::vector<CellPtr> LessonsLeftOut(CellBase2& column);
    // Those, as LessonsShownAndHeld names them.
    std::multiset<std::string> LeftOutOf(CellBase2& column);
    // The same lessons as LessonsShownAndHeld names them held on their own, without their teachers,
    // where a held column put back leaves them.
    std::multiset<std::string> LeftHeld(CellBase2& column);
    // What a copy could change: both holding places and the current main matrix.
    statetext::Lines HeldAndShown();
    std::string MasterEdit();
    std::string Correction();
    // The daily schedules made again from the plan, over the whole year or some weeks, by the button
    // or by the plan update: the history starts anew, and every correction entered stays.
    std::string Rebuild();
    // Empty when a save now writes the bytes of the file last saved.
    std::string SavedAgainDifference();

    static constexpr const char* kSharedShortName = "教科";
    // A fault a step found itself, told by the next check.
    std::string m_stepFault;
    std::mt19937 m_rng;
    std::string m_path;
    int m_names = 0;
    // The names of the classes, subjects and teachers deleted so far, by kind: a rename mostly takes one
    // that is free, and with it the lessons, members and team-teaching subjects that named the deleted
    // item.
    std::map<int, std::vector<std::string>> m_deletedNames;
    // The names deleted items left with that no listed item holds.
    std::vector<std::string> FreeDeletedNames(int kind);
    // A rename's new name: mostly a deleted item's that no listed item holds, else a new one.
    std::string NewNameOf(int kind);
    // The renames done so far, by kind; an item listed under a name it was renamed to may take the
    // name it had back, when no listed item holds that.
    struct Renamed {
        std::string was;
        std::string now;
    };
    std::map<int, std::vector<Renamed>> m_renamed;
    std::vector<Renamed> RenamedBack(int kind);
    statetext::Lines m_base;
    // What a user looks at rather than edits, and no undo puts back: the team-teaching switch of the
    // class summary and the current date, which a selection moves.
    struct View {
        bool tt;
        Date current;
    };
    View Viewed() { return {classes->IsSumWithTT(), doc.GetCurrentDate()}; }
    void Show(const View& view)
    {
        classes->SetSumWithTT(view.tt);
        doc.SetCurrentDate(view.current);
    }
    View m_baseView{};
};

std::string Session::PutLesson()
{
    const int views[] = {0, 1, 3};
    doc.SetViewMatrixType(views[Pick(3)]);
    const CPoint at = RandomPlace();
    CellPtr lesson;
    if (Pick(6) == 0) {
        lesson = std::make_shared<CellClass2>();
    } else {
        const CellPtr teacher = doc.GetTeacherList()->GetCells()[static_cast<size_t>(at.y)];
        CellVector own = static_cast<const CellTeacher2&>(*teacher).GetSubjects();
        own.erase(std::remove(own.begin(), own.end(), nullptr), own.end());
        const CellPtr subject = own.empty() || Pick(4) == 0 ? RandomItem(CellKind::Subject)
                                                            : own[static_cast<size_t>(Pick(static_cast<int>(own.size())))];
        const CellPtr room = Pick(6) == 0 ? nullptr : RandomItem(CellKind::Room);
        lesson = std::make_shared<CellClass2>(teacher, room, subject);
    }
    ops.SetCells({at}, {lesson}, &Main());
    return FormatStr("put view %d at %d,%d %s", doc.GetViewMatrixType(), at.x, at.y, statetext::Place(doc, lesson.get()).c_str());
}

std::string Session::Block()
{
    doc.SetViewMatrixType(Pick(4) ? 0 : 3);
    const std::vector<CPoint> block = RandomBlock();
    Select(block);
    if (Pick(2)) {
        ops.DeleteSelection(false);
        return FormatStr("cut view %d block from %d,%d to %d,%d", doc.GetViewMatrixType(), block.front().x,
                         block.front().y, block.back().x, block.back().y);
    }
    ops.Copy();
    const CPoint to = RandomPlace();
    Select({to});
    ops.Paste();
    return FormatStr("paste view %d block %d,%d-%d,%d at %d,%d", doc.GetViewMatrixType(), block.front().x,
                     block.front().y, block.back().x, block.back().y, to.x, to.y);
}

std::string Session::MoveOrHold()
{
    const int views[] = {0, 1, 3};
    doc.SetViewMatrixType(views[Pick(3)]);
    const int op = Pick(4);
    CPoint from;
    if (op == 0 && FindLesson(from)) {
        const CPoint to = Pick(2) ? CPoint(RandomPlace().x, from.y) : RandomPlace();
        ops.MoveCellsInMatrix(from, {from}, to);
        return FormatStr("move view %d %d,%d to %d,%d", doc.GetViewMatrixType(), from.x, from.y, to.x, to.y);
    }
    if (op == 1 && FindLesson(from)) {
        ops.MoveCellsToWorkArea(from, {}, CPoint(0, -1));
        return FormatStr("hold view %d %d,%d", doc.GetViewMatrixType(), from.x, from.y);
    }
    MatrixWorkAreaList2& held = *doc.GetCurrentWorkArea();
    if (op == 2 && held.GetRowCount() > 0) {
        const int row = Pick(static_cast<int>(held.GetRowCount()));
        const CPoint to = RandomPlace();
        const CellBase2* item = held.GetCell(CPoint(0, row));
        const bool column = item && item->GetCellType() != CellKind::Lesson;
        shell.questions.clear();
        shell.messages.clear();
        const bool done = ops.MoveCellsFromWorkArea(CPoint(0, row), {}, to);
        if (column && !done && shell.questions.empty() && shell.messages.empty())
            m_stepFault = "a held column dropped where it did not go said nothing";
        return FormatStr("drop view %d held %d at %d,%d", doc.GetViewMatrixType(), row, to.x, to.y);
    }
    if (FindLesson(from)) {
        Select({from});
        ops.MoveSelectionToWorkArea(CPoint(0, 0));
        return FormatStr("select to hold view %d %d,%d", doc.GetViewMatrixType(), from.x, from.y);
    }
    return "nothing to move";
}

std::string Session::CarriedLesson(const CellBase2& lesson)
{
    const CellTeacher2* teacher = static_cast<const CellClass2&>(lesson).GetTeacher();
    return (teacher ? teacher->GetName() : std::string("?")) + " " + statetext::Place(doc, &lesson);
}

std::multiset<std::string> Session::LessonsShownAndHeld()
{
    std::multiset<std::string> lessons;
    auto add = [&](const CellBase2* cell, const std::string& teacher) {
        if (cell && cell->GetCellType() == CellKind::Lesson && !cell->IsEmpty())
            lessons.insert(teacher + " " + statetext::Place(doc, cell));
    };
    const CellGrid& main = Main().GetCells();
    for (size_t y = 0; y < main.size(); ++y) {
        const CellPtr teacher = Main().GetRowHeaderCell(CPoint(0, static_cast<int>(y)));
        for (const CellPtr& cell : main[y])
            add(cell.get(), teacher ? teacher->GetName() : "?");
    }
    for (const CellRow& row : doc.GetCurrentWorkArea()->GetCells())
        for (const CellPtr& held : row) {
            add(held.get(), "");
            if (const CellVector* carried = held ? held->GetCellList() : nullptr)
                for (const CellPtr& cell : *carried)
                    if (cell && cell->GetCellType() == CellKind::Lesson && !cell->IsEmpty())
                        lessons.insert(CarriedLesson(*cell));
        }
    return lessons;
}

std::vector<CellPtr> Session::LessonsLeftOut(CellBase2& column)
{
    std::vector<CellPtr> left;
    const DocRules::HeldColumnReturn back = DocRules::ReturnOfHeldColumn(doc, column);
    // By its place among the carried: a lesson that goes may go as a new one, naming the listed items
    // that took its deleted items' names.
    const CellVector& carried = *column.GetCellList();
    for (size_t i = 0; i < carried.size(); ++i) {
        const CellPtr& cell = carried[i];
        if (cell && !cell->IsEmpty() && cell->GetCellType() == CellKind::Lesson &&
            std::find(back.carried.begin(), back.carried.end(), i) == back.carried.end())
            left.push_back(cell);
    }
    return left;
}

std::multiset<std::string> Session::LeftOutOf(CellBase2& column)
{
    std::multiset<std::string> left;
    for (const CellPtr& cell : LessonsLeftOut(column))
        left.insert(CarriedLesson(*cell));
    return left;
}

std::multiset<std::string> Session::LeftHeld(CellBase2& column)
{
    std::multiset<std::string> held;
    for (const CellPtr& cell : LessonsLeftOut(column)) {
        const CellPtr untaught = cell->Clone();
        untaught->ForgetRefCell(0);
        held.insert(" " + statetext::Place(doc, untaught.get()));
    }
    return held;
}

// Both sets of lessons as one.
std::multiset<std::string> With(std::multiset<std::string> lessons, const std::multiset<std::string>& more)
{
    lessons.insert(more.begin(), more.end());
    return lessons;
}

statetext::Lines Session::HeldAndShown()
{
    statetext::Lines lines;
    statetext::AddGrid("held 0", statetext::Grid(doc, doc.GetWorkArea(0).get()), lines);
    statetext::AddGrid("held 1", statetext::Grid(doc, doc.GetWorkArea(1).get()), lines);
    statetext::AddGrid("shown", statetext::Grid(doc, &Main()), lines);
    return lines;
}

// Takes each of the lessons out of the set once.
std::multiset<std::string> Without(std::multiset<std::string> lessons, const std::multiset<std::string>& out)
{
    for (const std::string& lesson : out)
        if (const auto at = lessons.find(lesson); at != lessons.end())
            lessons.erase(at);
    return lessons;
}

// The lessons without their teachers: a lesson a paste puts aside goes into the holding place without
// its teacher.
std::multiset<std::string> Untaught(const std::multiset<std::string>& lessons)
{
    std::multiset<std::string> untaught;
    for (const std::string& lesson : lessons) {
        const size_t place = lesson.find(' ') + 1;
        untaught.insert(lesson.substr(lesson.find('/', place)));
    }
    return untaught;
}

std::string Session::Column()
{
    switch (Pick(4)) {
    case 0:
        return CutOrPasteColumn();
    case 1:
        return HoldOrPutBackColumn();
    case 2:
        return Off("copy held") ? "left out" : CopyHeld();
    default:
        return Off("held teacher") ? "left out" : DeleteHeldColumnsTeacher();
    }
}

std::string Session::CutOrPasteColumn()
{
    const int views[] = {0, 1, 3};
    // Pasted in the view it was cut from, as a user pastes.
    const std::vector<SelCellInfo> copied = doc.GetCopiedSelection();
    const CellVector& kept = doc.GetClipboardCells();
    if (Pick(2) == 0 && copied.size() == 1 && copied.front().GetPos().y < 0 && kept.size() == 1 && kept.front())
        for (const int view : views) {
            doc.SetViewMatrixType(view);
            if (copied.front().GetMatrix() != &Main())
                continue;
            const int x = Pick(static_cast<int>(Main().GetColCount()));
            const std::multiset<std::string> before = LessonsShownAndHeld();
            const std::multiset<std::string> leftOut = LeftOutOf(*kept.front());
            // A column the last cut held is put back: what it cannot take stays held.
            const std::multiset<std::string> leftHeld =
                LastCutCells::Find(doc, kept.front().get()) ? LeftHeld(*kept.front()) : std::multiset<std::string>();
            const bool yes = Pick(2) == 0;
            shell.yesNoAnswers = {yes};
            shell.questions.clear();
            doc.ClearSelection();
            doc.SetSelection({SelCellInfo(&Main(), CPoint(x, -1), SELKIND_COL)}, false);
            const bool done = ops.Paste();
            const std::multiset<std::string> after = LessonsShownAndHeld();
            const std::multiset<std::string> stay =
                done && !shell.questions.empty() ? With(Without(before, leftOut), leftHeld) : before;
            if (!std::includes(after.begin(), after.end(), stay.begin(), stay.end()))
                m_stepFault = "a paste of a cut column lost lessons";
            if (!leftOut.empty() && shell.questions.empty() && done)
                m_stepFault = "a paste of a cut column left lessons out without a question";
            return FormatStr("paste view %d column at %d%s", view, x, shell.questions.empty() ? "" : yes ? " (yes)" : " (no)");
        }
    doc.SetViewMatrixType(views[Pick(3)]);
    const int column = Pick(static_cast<int>(Main().GetColCount()));
    doc.ClearSelection();
    doc.SetSelection({SelCellInfo(&Main(), CPoint(column, -1), SELKIND_COL)}, false);
    ops.DeleteSelection(false);
    return FormatStr("cut view %d column %d", doc.GetViewMatrixType(), column);
}

std::string Session::HoldOrPutBackColumn()
{
    const int views[] = {0, 1, 3};
    doc.SetViewMatrixType(views[Pick(3)]);
    const int column = Pick(static_cast<int>(Main().GetColCount()));
    MatrixWorkAreaList2& held = *doc.GetCurrentWorkArea();
    std::vector<int> columns;
    for (int row = 0; row < static_cast<int>(held.GetRowCount()); ++row)
        if (CellBase2* cell = held.GetCell(CPoint(0, row)); cell && cell->GetCellList())
            columns.push_back(row);
    if (columns.empty() || Pick(2) == 0) {
        ops.MoveCellsToWorkArea(CPoint(column, -1), {}, CPoint(0, -1));
        return FormatStr("hold view %d column %d", doc.GetViewMatrixType(), column);
    }
    const int row = columns[static_cast<size_t>(Pick(static_cast<int>(columns.size())))];
    const std::multiset<std::string> before = LessonsShownAndHeld();
    const std::multiset<std::string> leftOut = LeftOutOf(*held.GetCell(CPoint(0, row)));
    const std::multiset<std::string> leftHeld = LeftHeld(*held.GetCell(CPoint(0, row)));
    const bool yes = Pick(2) == 0;
    shell.yesNoAnswers = {yes};
    shell.questions.clear();
    shell.messages.clear();
    const bool done = ops.MoveCellsFromWorkArea(CPoint(0, row), {}, CPoint(column, -1));
    if (LessonsShownAndHeld() != (done && !shell.questions.empty() ? With(Without(before, leftOut), leftHeld) : before))
        m_stepFault = FormatStr("putting back a held column %s lessons", done ? "lost or moved" : "refused changed");
    else if (done && !leftOut.empty() && shell.questions.empty())
        m_stepFault = "putting back a held column left lessons out without a question";
    else if (!done && shell.questions.empty() && shell.messages.empty())
        m_stepFault = "a held column that was not put back said nothing";
    return FormatStr("put back view %d held column %d at %d%s", doc.GetViewMatrixType(), row, column,
                     done ? shell.questions.empty() ? "" : " (yes)" : " (refused)");
}

std::string Session::CopyHeld()
{
    const int views[] = {0, 1, 3};
    doc.SetViewMatrixType(views[Pick(3)]);
    MatrixWorkAreaList2& held = *doc.GetCurrentWorkArea();
    if (held.GetRowCount() == 0)
        return "nothing held to copy";
    const int row = Pick(static_cast<int>(held.GetRowCount()));
    const CellPtr item = held.GetCellPtr(CPoint(0, row));
    if (!item)
        return "nothing held to copy";
    const std::string itemBefore = statetext::Place(doc, item.get());
    const statetext::Lines before = HeldAndShown();
    const size_t steps = doc.GetCommandManager().GetCount();
    const bool modified = doc.IsModified();
    doc.ClearSelection();
    doc.SetSelection({SelCellInfo(&held, CPoint(0, row), SELKIND_CELL)}, false);
    ops.Copy();
    if (std::string fault = FirstDifference(before, HeldAndShown()); !fault.empty())
        m_stepFault = "copying a held item changed " + fault;
    else if (doc.GetCommandManager().GetCount() != steps || doc.IsModified() != modified)
        m_stepFault = "copying a held item recorded a step or marked the document modified";
    const int copyView = doc.GetViewMatrixType();
    if (!m_stepFault.empty())
        return FormatStr("copy view %d held %d", copyView, row);

    // Pasted where a user would, mostly: a column on a column's header, a lesson on a place; in a view
    // that takes a paste (the planned dated timetable is made from the week patterns and takes none).
    doc.SetViewMatrixType(views[Pick(2)]);
    const bool column = item->GetCellList() != nullptr;
    const bool header = Pick(5) == 0 ? !column : column;
    const CPoint to = header ? CPoint(Pick(static_cast<int>(Main().GetColCount())), -1) : RandomPlace();
    const std::multiset<std::string> lessons = Untaught(LessonsShownAndHeld());
    const statetext::Lines shown = HeldAndShown();
    shell.messages.clear();
    shell.questions.clear();
    doc.ClearSelection();
    doc.SetSelection({SelCellInfo(&Main(), to, header ? SELKIND_COL : SELKIND_CELL)}, false);
    const bool pasted = ops.Paste();
    const std::multiset<std::string> after = Untaught(LessonsShownAndHeld());
    const bool said = !shell.messages.empty() || !shell.questions.empty();
    if (!pasted && !said)
        m_stepFault = "a paste of a copied held item did nothing without a word";
    else if (column && pasted && FirstDifference(shown, HeldAndShown()).empty())
        m_stepFault = "a paste of a copied held column answered done changed nothing";
    else if (!std::includes(after.begin(), after.end(), lessons.begin(), lessons.end()))
        m_stepFault = "a paste of a copied held item lost lessons";
    else if (!held.IsValidPos(held.FindCell(item.get())) || statetext::Place(doc, item.get()) != itemBefore)
        m_stepFault = "a paste of a copied held item changed the item";
    return FormatStr("copy view %d held %d, paste view %d at %d,%d%s", copyView, row, doc.GetViewMatrixType(), to.x, to.y,
                     pasted ? "" : " (refused)");
}

std::string Session::DeleteHeldColumnsTeacher()
{
    if (Off("teacher") || Off("delete") || doc.GetTeacherList()->GetCount() <= 2)
        return "left out";
    // Each held column's lesson with its teacher listed: where it is, its teacher's name and the rest of it.
    struct Carried {
        int area;
        size_t row;
        size_t place;
        std::string teacher;
        std::string rest;
    };
    std::vector<Carried> carried;
    const auto carriedAt = [this](int area, size_t row) -> CellVector* {
        const CellGrid& rows = doc.GetWorkArea(area)->GetCells();
        return row < rows.size() && !rows[row].empty() && rows[row][0] ? rows[row][0]->GetCellList() : nullptr;
    };
    for (int area = 0; area < 2; ++area)
        for (size_t row = 0; row < doc.GetWorkArea(area)->GetCells().size(); ++row)
            if (const CellVector* lessons = carriedAt(area, row))
                for (size_t place = 0; place < lessons->size(); ++place)
                    // A teacher's empty place (no class, no subject) is nothing once its teacher is gone.
                    if (const auto* lesson = dynamic_cast<const CellClass2*>((*lessons)[place].get());
                        lesson && lesson->GetTeacher() && (lesson->GetRoom() || lesson->GetSubject())) {
                        const std::string text = statetext::Place(doc, lesson);
                        carried.push_back({area, row, place, lesson->GetTeacher()->GetName(), text.substr(text.find('/'))});
                    }
    if (carried.empty())
        return "no held column's teacher";
    const std::string name = carried[static_cast<size_t>(Pick(static_cast<int>(carried.size())))].teacher;
    if (ops.DelHeaderCells(CellKind::Teacher, {doc.GetTeacherList()->IndexOfName(name)}))
        m_deletedNames[CellKind::Teacher].push_back(name);
    for (const Carried& lesson : carried) {
        const CellVector* lessons = carriedAt(lesson.area, lesson.row);
        const CellBase2* now = lessons && lesson.place < lessons->size() ? (*lessons)[lesson.place].get() : nullptr;
        if (lesson.teacher == name && statetext::Place(doc, now) != "~" + name + lesson.rest)
            m_stepFault = "a held column's lesson lost its deleted teacher: " + statetext::Place(doc, now);
    }
    return FormatStr("delete held columns' teacher %s%s", name.c_str(), Pick(2) == 0 ? " then reopen" : "");
}

std::string Session::MasterEdit()
{
    const int kinds[] = {CellKind::Room, CellKind::Subject, CellKind::Teacher};
    const int kind = kinds[Pick(3)];
    const char* kindName = kind == CellKind::Room ? "class" : kind == CellKind::Subject ? "subject" : "teacher";
    HeaderCellListBase& list = *doc.GetHeaderCellList(kind);
    const int count = static_cast<int>(list.GetCount());
    const int op = Pick(5);
    const char* opNames[] = {"add", "rename", "delete", "swap", "colour"};
    if (Off(kindName) || Off(opNames[op]))
        return "left out";
    if (op == 0 && count < 12) {
        // Now and then the name a deleted item left with, listing it again.
        const std::vector<std::string> free = FreeDeletedNames(kind);
        const char* prefix = kind == CellKind::Room ? "C" : kind == CellKind::Subject ? "S" : "T";
        const int taken = free.empty() || Pick(3) != 0 ? -1 : Pick(static_cast<int>(free.size()));
        const std::string name = taken >= 0 ? free[static_cast<size_t>(taken)] : prefix + std::to_string(++m_names);
        const std::string grade = doc.GetYearTypeListPtr()->GetCells()[static_cast<size_t>(Pick(2))]->GetName();
        CellPtr item;
        if (kind == CellKind::Room) {
            auto room = std::make_shared<CellRoom2>();
            room->SetName(name);
            room->GetYearTypeRef().SetName(grade);
            if (Pick(4) == 0)
                room->SetMemberCells({RandomItem(CellKind::Room), RandomItem(CellKind::Room)});
            item = room;
        } else if (kind == CellKind::Subject) {
            auto subject = std::make_shared<CellSubject2>(name, Pick(3) == 0 ? kSharedShortName : "", Pick(2) == 0, false,
                                                          true, true, false, false, false, 0);
            if (Pick(3) == 0) {
                subject->m_teamTeaching = true;
                subject->SetSameSubject(RandomItem(CellKind::Subject));
            }
            item = subject;
        } else {
            auto teacher = std::make_shared<CellTeacher2>();
            teacher->SetName(name);
            teacher->GetYearTypeRef().SetName(grade);
            teacher->AddSubject(RandomItem(CellKind::Subject));
            item = teacher;
        }
        const int at = Pick(3) == 0 ? -1 : Pick(count + 1);
        ops.AddHeaderCell(at, item);
        return FormatStr("add %s %s at %d", kindName, name.c_str(), at);
    }
    const int index = Pick(count);
    const std::string name = list.GetCells()[static_cast<size_t>(index)]->GetName();
    if (op == 1) {
        const auto* subject = dynamic_cast<const CellSubject2*>(list.GetCells()[static_cast<size_t>(index)].get());
        if (subject && subject->m_sharedWithHourTypes && Off("shared rename"))
            return "left out";
        // Now and then an item renamed before takes its former name back.
        const std::vector<Renamed> back = RenamedBack(kind);
        const bool again = !back.empty() && Pick(2) == 0;
        const Renamed undone = again ? back[static_cast<size_t>(Pick(static_cast<int>(back.size())))] : Renamed{};
        const int at = again ? list.IndexOfName(undone.now) : index;
        const std::string from = again ? undone.now : name;
        CellPtr renamed = list.GetCells()[static_cast<size_t>(at)]->Clone();
        const std::string newName = again ? undone.was : NewNameOf(kind);
        renamed->SetName(newName);
        const bool done = ops.SetHeaderCells({at}, {renamed});
        if (done)
            m_renamed[kind].push_back({from, newName});
        return FormatStr("rename %s %s %s %s%s", kindName, from.c_str(), again ? "back to" : "to", newName.c_str(),
                         done ? "" : " refused");
    }
    if (op == 2 && count > 2) {
        if (ops.DelHeaderCells(kind, {index}))
            m_deletedNames[kind].push_back(name);
        return FormatStr("delete %s %s", kindName, name.c_str());
    }
    if (op == 4) {
        // What only shows: the colours, and now and then a short name.
        CellPtr recoloured = list.GetCells()[static_cast<size_t>(index)]->Clone();
        recoloured->SetTextColor(static_cast<ColorRef>(Pick(0x1000000)));
        const bool shortName = Pick(3) == 0;
        if (shortName)
            recoloured->SetShortName("略" + std::to_string(++m_names));
        const bool done = ops.SetHeaderCells({index}, {recoloured});
        return FormatStr("colour%s of %s %s%s", shortName ? " and short name" : "", kindName, name.c_str(),
                         done ? "" : " refused");
    }
    const int other = Pick(count);
    ops.SwapHeaderCell(kind, index, other);
    return FormatStr("swap %s %s with %s", kindName, name.c_str(),
                     list.GetCells()[static_cast<size_t>(index)]->GetName().c_str());
}

std::vector<std::string> Session::FreeDeletedNames(int kind)
{
    HeaderCellListBase& list = *doc.GetHeaderCellList(kind);
    std::vector<std::string> free;
    for (const std::string& name : m_deletedNames[kind])
        if (list.IndexOfName(name) < 0 && std::find(free.begin(), free.end(), name) == free.end())
            free.push_back(name);
    return free;
}

std::vector<Session::Renamed> Session::RenamedBack(int kind)
{
    HeaderCellListBase& list = *doc.GetHeaderCellList(kind);
    std::vector<Renamed> back;
    for (const Renamed& rename : m_renamed[kind])
        if (rename.was != rename.now && list.IndexOfName(rename.now) >= 0 && list.IndexOfName(rename.was) < 0)
            back.push_back(rename);
    return back;
}

std::string Session::NewNameOf(int kind)
{
    const std::vector<std::string> free = FreeDeletedNames(kind);
    if (free.empty() || Pick(4) == 0)
        return "R" + std::to_string(++m_names);
    return free[static_cast<size_t>(Pick(static_cast<int>(free.size())))];
}

std::string Session::Correction()
{
    const int op = Pick(3);
    const int curr = Pick(5) - 2, plan = Pick(3) - 1;
    const char* opNames[] = {"class correction", "pair correction", "subject correction"};
    if (Off(opNames[op]))
        return "left out";
    if (op == 0) {
        const CPoint at(Pick(static_cast<int>(doc.GetSubjectList()->GetCount())), Pick(static_cast<int>(doc.GetRoomList()->GetCount())));
        const CellBase2* cell = classes->GetCell(at);
        ops.SetCorrections({{*CorrectionPlace::Of(*cell), CorrectionValues{curr, plan}}});
        return FormatStr("class correction %d/%d of %s %s", curr, plan, doc.GetRoomList()->GetCells()[static_cast<size_t>(at.y)]->GetName().c_str(),
                         doc.GetSubjectList()->GetCells()[static_cast<size_t>(at.x)]->GetName().c_str());
    }
    if (op == 1) {
        // Read as the weekly pane and its correction dialog read it.
        pairs->Update();
        const HeaderCellListBase& listed = *doc.GetSubjectRoomList();
        if (listed.GetCount() == 0)
            return "no pair to correct";
        const int row = Pick(static_cast<int>(listed.GetCount()));
        const CellPtr pair = listed.GetCells()[static_cast<size_t>(row)];
        if (const std::optional<CorrectionPlace> place = CorrectionPlace::Of(*pair))
            ops.SetCorrections({{*place, CorrectionValues{curr, plan}}});
        return FormatStr("pair correction %d/%d of %s", curr, plan, statetext::Place(doc, pair.get()).c_str());
    }
    const int index = Pick(static_cast<int>(doc.GetSubjectList()->GetCount()));
    CellPtr subject = doc.GetSubjectList()->GetCells()[static_cast<size_t>(index)]->Clone();
    static_cast<CellSubject2&>(*subject).m_currOffset = curr;
    static_cast<CellSubject2&>(*subject).m_planOffset = plan;
    ops.SetHeaderCells({index}, {subject});
    return FormatStr("subject correction %d/%d of %s", curr, plan, subject->GetName().c_str());
}

std::string Session::Rebuild()
{
    const YearSchedule& plan = *doc.GetYearSchedule();
    const int days = static_cast<int>(plan.GetDayCount());
    std::string range = "the year";
    if (Pick(2)) {
        doc.SetTeacherScheduleRangeType(DocDateRules::RANGE_WHOLE_YEAR);
    } else {
        const int first = Pick(days), last = first + Pick(days - first);
        doc.SetTeacherScheduleRangeType(DocDateRules::RANGE_STORED);
        doc.SetTeacherScheduleDateStart(plan.GetDayList()[static_cast<size_t>(first)].GetDate());
        doc.SetTeacherScheduleDateEnd(plan.GetDayList()[static_cast<size_t>(last)].GetDate());
        range = FormatStr("days %d-%d", first, last);
    }
    const statetext::Lines before = statetext::EnteredCorrections(doc);
    const bool byPlanUpdate = Pick(2) == 0;
    if (byPlanUpdate) {
        PlanUpdateChoice choice;
        choice.method = PlanUpdateChoice::Rebuild;
        shell.planUpdates = {choice};
        doc.UpdatePlan("");
    } else {
        doc.RebuildTeacherSchedules();
    }
    if (std::string fault = FirstDifference(before, statetext::EnteredCorrections(doc)); !fault.empty())
        m_stepFault = "the rebuild changed the corrections entered: " + fault;
    // Nothing before it can be undone.
    HandOutSummaries();
    m_base = statetext::Of(doc);
    m_baseView = Viewed();
    return FormatStr("rebuild %s by the %s", range.c_str(), byPlanUpdate ? "plan update" : "button");
}

std::string Session::Step()
{
    const bool limits = Pick(2) == 0;
    SetOptions(limits, false, false, false, limits);
    shell.answers = {DocShell::Answer::Yes, DocShell::Answer::Yes, DocShell::Answer::Yes};
    shell.yesNoAnswers = {true, true, true};
    const int op = Pick(100);
    if (op < 14)
        return Off("put") ? "left out" : PutLesson();
    if (op < 26)
        return Off("block") ? "left out" : Block();
    if (op < 32)
        return Off("move") ? "left out" : MoveOrHold();
    if (op < 38)
        return Off("column") ? "left out" : Column();
    if (op < 54)
        return MasterEdit();
    if (op < 64)
        return Correction();
    if (op < 67) {
        if (Off("tt"))
            return "left out";
        classes->SetSumWithTT(!classes->IsSumWithTT());
        return FormatStr("tt %d", classes->IsSumWithTT());
    }
    if (op < 80) {
        doc.Undo();
        return "undo";
    }
    if (op < 90) {
        doc.Redo();
        return "redo";
    }
    if (op < 96) {
        const int back = 1 + Pick(5), forth = Pick(back + 1);
        for (int i = 0; i < back; ++i)
            doc.Undo();
        for (int i = 0; i < forth; ++i)
            doc.Redo();
        return FormatStr("undo %d redo %d", back, forth);
    }
    if (op < 98)
        return Off("rebuild") ? "left out" : Rebuild();
    return Off("reopen") ? "left out" : "reopen";
}

std::string Session::Check()
{
    if (!m_stepFault.empty())
        return m_stepFault;
    for (const auto& faultsOf : {listedrefs::ListedReferenceFaults, listedrefs::GivenNameFaults,
                                 listedrefs::RepeatedReferenceFaults})
        if (const std::vector<std::string> faults = faultsOf(doc); !faults.empty())
            return faults.front();
    if (std::string fault = statetext::PairListFault(doc); !fault.empty())
        return fault;
    const statetext::Lines kept = statetext::SummaryLines(doc);
    statetext::RecountAfresh(doc);
    return FirstDifference(statetext::SummaryLines(doc), kept);
}

std::string Names(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += text + " ";
    return joined;
}

std::string Session::Reopen()
{
    const statetext::Lines before = statetext::Of(doc, statetext::Kept::AsTheFileKeepsIt);
    const View view = Viewed();
    shell.messages.clear();
    if (!doc.DoSave(m_path))
        return "the save failed: " + Names(shell.messages);
    // Whichever pane the user has in front reads its summary first.
    const std::function<void()> reads[] = {
        [this] { doc.GetSummary<MatrixSumTeacherSubject>()->Update(); },
        [this] { doc.GetSummary<MatrixSumSubjectRoomWeek>()->Update(); },
        [this] { doc.GetSummary<MatrixSumRoomSubject2>()->Update(); },
    };
    const char* const readNames[] = {"teachers", "pairs", "classes"};
    std::vector<int> order = {0, 1, 2};
    do {
        if (!doc.OpenDocumentFile(m_path))
            return "the open failed: " + Names(shell.messages);
        // The panes set their period and switch again; none has read its summary yet.
        classes->SetDateRange(doc.GetSumStartDate(), doc.GetSumEndDate());
        classes->SetWholeYear(true);
        classes->SetSumWithTT(view.tt);
        MatrixSumTeacherSubject& teachers = *doc.GetSumTeacherSubjectMatrix();
        teachers.SetDateRange(doc.GetSumStartDate(), doc.GetSumEndDate());
        teachers.SetWholeYear(true);
        std::string read;
        for (int i : order) {
            reads[i]();
            read += std::string(" ") + readNames[i];
        }
        if (std::string fault = FirstDifference(before, statetext::Of(doc, statetext::Kept::AsTheFileKeepsIt)); !fault.empty())
            return "reopen read first by" + read + " changed " + fault;
        if (std::string fault = SavedAgainDifference(); !fault.empty())
            return "reopen read first by" + read + ": " + fault;
    } while (std::next_permutation(order.begin(), order.end()));
    HandOutSummaries();
    m_base = statetext::Of(doc);
    m_baseView = Viewed();
    return "";
}

std::string Session::SavedAgainDifference()
{
    const std::string read = ReadBytes(m_path);
    const docfile::Bytes file(read.begin(), read.end());
    const docfile::Bytes again = docfile::SaveDocument(doc);
    const auto parted = std::mismatch(file.begin(), file.end(), again.begin(), again.end());
    if (parted.first == file.end() && parted.second == again.end())
        return "";
    return FormatStr("a save writes %zu bytes where the file read holds %zu, first other at %zu", again.size(),
                     file.size(), static_cast<size_t>(parted.first - file.begin()));
}

std::string Session::UndoAllRedoAll()
{
    const statetext::Lines end = statetext::Of(doc);
    const View endView = Viewed();
    // Nothing is read between the steps: no pane shows, no report gathers.
    int undone = 0;
    for (; doc.GetCommandManager().CanUndo(); ++undone)
        doc.Undo();
    for (int i = 0; i < undone; ++i)
        doc.Redo();
    Show(endView);
    if (std::string fault = FirstDifference(end, statetext::Of(doc)); !fault.empty())
        return FormatStr("undoing and redoing all %d steps: ", undone) + fault;
    while (doc.GetCommandManager().CanUndo())
        doc.Undo();
    Show(m_baseView);
    if (std::string fault = FirstDifference(m_base, statetext::Of(doc)); !fault.empty())
        return FormatStr("undoing all %d steps: ", undone) + fault;
    return "";
}

// The steps of a session of the seed, by their numbers; the first fault, empty when none.
struct Replay {
    std::vector<std::string> done;
    std::string fault;
};

Replay RunSteps(unsigned seed, const std::vector<int>& steps, const std::set<std::string>& skip)
{
    TempFolder dir;
    Session session(dir / "school.tavo");
    session.skip = skip;
    // "reads" left out: nothing reads the summaries between the steps (a reopen and a rebuild read what
    // they must); they are checked at the end. "some reads" left out: about every fourth step is not
    // followed by a read, chosen by the step's number so that a shorter replay reads where this one did;
    // "few reads" left out: only about every third step is, so that a delete, a rename onto the deleted
    // item's name and the rename back often come with a read between some of them only.
    const bool readBetween = skip.count("reads") == 0;
    const bool someReads = skip.count("some reads") > 0;
    const bool fewReads = skip.count("few reads") > 0;
    Replay replay;
    for (int i : steps) {
        replay.done.push_back(FormatStr("%d: ", i) + session.Step(seed * 7919u + static_cast<unsigned>(i)));
        if (replay.done.back().ends_with("reopen"))
            replay.fault = session.Reopen();
        const unsigned stepSeed = seed * 7919u + static_cast<unsigned>(i);
        const unsigned draw = static_cast<unsigned>(std::minstd_rand(stepSeed)());
        const bool read = readBetween && (someReads ? draw % 4 != 0 : !fewReads || draw % 3 == 0);
        if (replay.fault.empty())
            replay.fault = read ? session.Check() : session.StepFault();
        if (!replay.fault.empty())
            return replay;
    }
    if (!readBetween || someReads || fewReads)
        replay.fault = session.Check();
    if (replay.fault.empty())
        replay.fault = session.UndoAllRedoAll();
    return replay;
}

// The fault and the steps that led to it (the last few of a long series).
std::string Describe(unsigned seed, const Replay& replay)
{
    std::ostringstream out;
    out << "seed " << seed << ": " << replay.fault << "\nsteps:\n";
    const size_t shown = 40;
    for (size_t i = replay.done.size() > shown ? replay.done.size() - shown : 0; i < replay.done.size(); ++i)
        out << "  " << replay.done[i] << "\n";
    return out.str();
}

// The fault without its numbers, which leaving steps out may shift.
std::string KindOf(const std::string& fault)
{
    std::string kind;
    for (char c : fault.substr(0, fault.find('\n')))
        if (c < '0' || c > '9')
            kind += c;
    return kind;
}

// Leaves out every step the fault does not need, a run of them at a time.
Replay Shrink(unsigned seed, Replay failed, const std::set<std::string>& skip)
{
    std::vector<int> steps;
    for (const std::string& step : failed.done)
        steps.push_back(std::stoi(step));
    const std::string kind = KindOf(failed.fault);
    for (size_t chunk = std::max<size_t>(1, steps.size() / 2); chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at < steps.size();) {
            std::vector<int> fewer(steps.begin(), steps.begin() + static_cast<long>(at));
            fewer.insert(fewer.end(), steps.begin() + static_cast<long>(std::min(steps.size(), at + chunk)), steps.end());
            Replay tried = RunSteps(seed, fewer, skip);
            if (!tried.fault.empty() && KindOf(tried.fault) == kind) {
                steps.assign(fewer.begin(), fewer.begin() + static_cast<long>(tried.done.size()));
                failed = tried;
            } else {
                at += chunk;
            }
        }
        if (chunk == 1)
            break;
    }
    return failed;
}

void DocSessionRandomTest::RunSessions(unsigned firstSeed, int sessions, int steps, bool all, std::set<std::string> skip)
{
    std::vector<int> numbers(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i)
        numbers[static_cast<size_t>(i)] = i;
    const bool shrink = std::getenv("TAVORIN_SESSION_SHRINK") != nullptr;
    if (const char* left = std::getenv("TAVORIN_SESSION_SKIP")) {
        std::istringstream in(left);
        for (std::string kind; std::getline(in, kind, ',');)
            skip.insert(kind);
    }
    for (int s = 0; s < sessions; ++s) {
        const unsigned seed = firstSeed + static_cast<unsigned>(s);
        const Replay replay = RunSteps(seed, numbers, skip);
        if (!replay.fault.empty())
            ADD_FAILURE() << Describe(seed, shrink ? Shrink(seed, replay, skip) : replay);
        if (!all && !shrink && HasFailure())
            return;
    }
}

// Each session is a test of its own, so that the sessions share the processors: sessions with the
// summaries read after every step; with nothing read between the steps (what is derived waits for no
// reader); and with nothing entered in the store of corrections, the subjects' own corrections alone
// reaching the summaries through every list change (among these sessions are some where a class's
// deletion is all that moves the places a subject's own correction reaches); and with the summaries read
// after most steps only, so that several list changes (a rename to a deleted item's name among them) come
// before a read; and with the master lists' changes and the corrections alone among the edits, the
// summaries read at random moments, so that renames onto deleted items' names and back come with
// reads between some of them.
struct SessionRun {
    const char* kind;
    unsigned seed;
    std::set<std::string> skip;
    int steps = 100;
};

std::vector<SessionRun> SessionRuns()
{
    std::vector<SessionRun> runs;
    for (unsigned seed = 20261215u; seed < 20261215u + 8; ++seed)
        runs.push_back({"ReadAfterEveryStep", seed, {}});
    for (unsigned seed = 20261223u; seed < 20261223u + 4; ++seed)
        runs.push_back({"NothingReadBetweenTheSteps", seed, {"reads"}});
    for (unsigned seed = 20261285u; seed < 20261285u + 5; ++seed)
        runs.push_back({"OnlyTheSubjectsOwnCorrections", seed, {"class correction", "pair correction"}});
    for (unsigned seed = 20261301u; seed < 20261301u + 4; ++seed)
        runs.push_back({"SomeReadsBetweenTheSteps", seed, {"some reads"}});
    const std::set<std::string> listsOnly = {"put",  "block",  "move",   "column", "tt",
                                             "rebuild", "reopen", "swap", "colour", "few reads"};
    for (unsigned seed = 20261218u; seed < 20261218u + 6; ++seed)
        runs.push_back({"RenamesBackAndReadsAtRandom", seed, listsOnly, 300});
    return runs;
}

void PrintTo(const SessionRun& run, std::ostream* out) { *out << run.kind << " seed " << run.seed; }

class DocSessionRandomRun : public DocSessionRandomTest, public ::testing::WithParamInterface<SessionRun> {};

TEST_P(DocSessionRandomRun, SummariesReferencesReopenAndTheWholeHistoryStayExact)
{
    RunSessions(GetParam().seed, 1, GetParam().steps, false, GetParam().skip);
}

INSTANTIATE_TEST_SUITE_P(Sessions, DocSessionRandomRun, ::testing::ValuesIn(SessionRuns()),
                         [](const ::testing::TestParamInfo<SessionRun>& info) {
                             return std::string(info.param.kind) + "Seed" + std::to_string(info.param.seed);
                         });

// The long run: DocSessionRandomTest.DISABLED_* with --gtest_also_run_disabled_tests; every session
// is run and each faulty one shown. TAVORIN_SESSION_RUN="seed,sessions,steps" runs others.
TEST_F(DocSessionRandomTest, DISABLED_SixtyFourSessionsOfFiveHundredSteps)
{
    unsigned seed = 1;
    int sessions = 64, steps = 500;
    if (const char* run = std::getenv("TAVORIN_SESSION_RUN"))
        std::sscanf(run, "%u,%d,%d", &seed, &sessions, &steps);
    RunSessions(seed, sessions, steps, true);
}

} // namespace
