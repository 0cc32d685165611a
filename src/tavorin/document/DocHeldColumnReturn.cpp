/*
 * Sorts the lessons of a period column by whether the current main matrix has one unshared teacher
 * row for them, and words the outcome for the user. ReturnOfHeldColumn does the sorting and writes
 * to neither the matrix nor the column; the caller gets rows to fill, lessons left over and a line
 * of text for each of those. Refusal and Question only read these lists, so they need the result
 * of that call first. Throughout, `held` switches the wording between putting a held column back
 * and pasting a copy.
 */
#include "DocHeldColumnReturn.h"

#include "CellLesson.h"
#include "MatrixBase2.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <map>

namespace {

// More lessons than this are counted rather than named.
constexpr size_t kNamedLessons = 10;

// Each lesson gets a bulleted line of its own. With 12 reasons, ten are written out and a last
// line counts the other 2; with exactly ten there is no count line.
std::string Lessons(const std::vector<std::string>& reasons)
{
    std::string text;
    for (size_t i = 0; i < reasons.size() && i < kNamedLessons; ++i)
        text += "\n・" + reasons[i];
    if (reasons.size() > kNamedLessons)
        text += FormatStr("\n・ほか%zuコマ", reasons.size() - kNamedLessons);
    return text;
}

std::string ColumnName(const std::string& column, bool held)
{
    return (held ? "退避場所の列「" : "コピーした列「") + ShortTextForMessage(column) + "」";
}

// Both texts stop at "once more" so that the caller can add the verb for putting back or pasting;
// on their own they are unfinished sentences.
constexpr const char* kMendTheList = "先生の一覧を直してから(いない先生は加えてから)、もう一度";
constexpr const char* kMendTheLists = "一覧を直してから(いない学級、教科、先生は加えてから)、もう一度";

// A lesson whose class and subject both left the list looks like an empty place, yet keeps their
// names, and shows again when an item of that name is listed.
bool NamesOnlyUnlistedItems(const CellBase2& lesson)
{
    return lesson.GetCellType() == CellKind::Lesson && lesson.IsEmpty() &&
           (!DocRules::GivenName(lesson, 1).empty() || !DocRules::GivenName(lesson, 2).empty());
}

// A lesson held while its teacher, class or subject left the list and one of that name came in stands
// for that one by name alone: it goes back naming the listed item itself, so that a rename of the item
// takes it along.
CellPtr NamingListedItems(const CellPtr& lesson)
{
    if (!lesson || lesson->GetCellType() != CellKind::Lesson)
        return lesson;
    // The order follows the lesson's slots: 0 teacher, 1 class, 2 subject. SetRefCell is given the
    // kind at the same index as the slot.
    const int kinds[] = {CellKind::Teacher, CellKind::Room, CellKind::Subject};
    CellPtr placed;
    for (unsigned slot = 0; slot < 3 && slot < lesson->PeekRefStorageCount(); ++slot) {
        const CellPtr item = lesson->GetRefCell(slot);
        // Nothing to mend when the slot resolves to no item, or when its direct reference already
        // is the item it resolves to.
        if (!item || item == lesson->PeekRefStorage()[slot].LockDirect())
            continue;
        // Cloned at the first slot that differs, and the same clone serves the later slots. The
        // lesson in the column stays as it was, which matters if the user then answers no.
        if (!placed)
            placed = lesson->Clone();
        placed->SetRefCell(slot, item, kinds[slot]);
    }
    return placed ? placed : lesson;
}

} // namespace

namespace DocRules {

std::string GivenName(const CellBase2& lesson, unsigned slot)
{
    if (lesson.GetCellType() != CellKind::Lesson || slot >= lesson.PeekRefStorageCount())
        return {};
    return lesson.PeekRefStorage()[slot].GivenName();
}

// Needs two passes: whether a teacher occurs twice is known only once the whole column has been
// counted. Without a cell list or a main matrix the result is empty, so NoneGoes holds and Refusal
// says there is nothing to put back.
HeldColumnReturn ReturnOfHeldColumn(CTavorinDoc& doc, CellBase2& column)
{
    HeldColumnReturn back;
    const CellVector* carried = column.GetCellList();
    MatrixBase2* main = doc.GetCurrentMatrix().get();
    if (!carried || !main)
        return back;
    const HeaderCellListPtr& teachers = main->GetRowHeaderList();
    const int rowCount = static_cast<int>(main->GetRowCount());
    // Runs parallel to the carried cells; -1 marks a cell with no row to go to.
    std::vector<int> rows(carried->size(), -1);
    std::map<int, int> lessonsOfRow;
    for (size_t i = 0; i < carried->size(); ++i) {
        const CellPtr& cell = (*carried)[i];
        if (!cell || cell->IsEmpty() || cell->GetCellType() != CellKind::Lesson)
            continue;
        // The cast relies on the cell kind having been checked just above.
        const CellTeacher2* teacher = static_cast<const CellClass2&>(*cell).GetTeacher();
        const int row = teacher && teachers ? teachers->IndexOf(teacher) : -1;
        if (row >= 0 && row < rowCount) {
            rows[i] = row;
            ++lessonsOfRow[row];
        }
    }
    for (size_t i = 0; i < carried->size(); ++i) {
        const CellPtr& cell = (*carried)[i];
        const bool unlisted = cell && NamesOnlyUnlistedItems(*cell);
        // Truly empty places are passed over without a word; only empty-looking lessons that still
        // keep a name are reported.
        if (!cell || (cell->IsEmpty() && !unlisted))
            continue;
        const std::string room = unlisted ? GivenName(*cell, 1) : std::string();
        const std::string subject = unlisted ? GivenName(*cell, 2) : std::string();
        // An unlisted lesson is named from the names it kept, with a space only when both are
        // there: "1-A" and "数学" give "1-A 数学", "1-A" alone stays "1-A".
        const std::string name =
            unlisted ? room + (room.empty() || subject.empty() ? "" : " ") + subject : cell->GetName();
        const std::string lesson = "「" + ShortTextForMessage(name) + "」";
        const int row = rows[i];
        // One that shows nothing stays out: put in the grid, a week pattern keeps no such lesson.
        if (unlisted) {
            back.left.push_back(cell);
            back.unlisted.push_back(lesson);
            continue;
        }
        // The row must belong to this lesson alone. For teachers A, B, A the counts are A 2 and B
        // 1, so B goes and both lessons of A are left, rather than one of them being picked.
        if (row >= 0 && lessonsOfRow[row] == 1) {
            back.rows.emplace_back(row, NamingListedItems(cell));
            // Pushed together with the row, so that entry k of both lists speaks of the same
            // lesson.
            back.carried.push_back(i);
            continue;
        }
        back.left.push_back(cell);
        const std::string given = GivenName(*cell, 0);
        // A row found at this point means the teacher is shared with another lesson of the column,
        // since a single one was placed above. Otherwise the kept name tells a lesson that names
        // no teacher from one whose teacher is not in the list.
        if (row >= 0)
            back.reasons.push_back(lesson + "(この列に先生「" + ShortTextForMessage(given) + "」のコマが2つあります)");
        else if (cell->GetCellType() != CellKind::Lesson || given.empty())
            back.reasons.push_back(lesson + "(先生がありません)");
        else
            back.reasons.push_back(lesson + "(先生「" + ShortTextForMessage(given) + "」が先生の一覧にありません)");
    }
    return back;
}

std::string Paragraphs(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : "\n\n") + text;
    return joined;
}

// Opens with the unlisted lessons unconditionally, so callers must check that there are some; the
// lessons without a teacher row follow only if there are any.
std::string HeldColumnReturn::Unplaced(bool held) const
{
    std::string text = "次のコマは、学級と教科が一覧にありません。" + Lessons(unlisted);
    if (!reasons.empty())
        text += std::string("\n\n次のコマは、") + (held ? "戻す" : "貼り付け") + "先の先生の行がありません。" +
                Lessons(reasons);
    return text;
}

// Goes from the emptiest case on: nothing to report, then some unlisted lessons, then only lessons
// without a row. It expects Refused to hold, because the last text says that not one lesson has a
// row.
std::string HeldColumnReturn::Refusal(const std::string& column, bool held) const
{
    if (reasons.empty() && unlisted.empty())
        return ColumnName(column, held) + (held ? "には、戻すコマがありません。要らない列なら、退避場所から削除してください。"
                                                : "には、貼り付けるコマがありません。");
    // A held column can be refused although some rows were found, as its unlisted lessons could
    // not stay behind; that case has its own wording, the third one here.
    if (!unlisted.empty())
        return ColumnName(column, held) +
               (!held              ? "には、貼り付けできるコマがありません。\n\n"
                : rows.empty() ? "には、戻せるコマがありません。\n\n"
                               : "には、退避場所に残せないコマがあるため、戻せません。\n\n") +
               Unplaced(held) + "\n\n" + kMendTheLists +
               (held ? "戻してください。要らない列なら、退避場所から削除してください。" : "貼り付けてください。");
    return ColumnName(column, held) + (held ? "は、どのコマにも戻す先の先生の行がないため、戻せません。"
                                            : "は、どのコマにも貼り付け先の先生の行がないため、貼り付けできません。") +
           Lessons(reasons) + "\n" + kMendTheList +
           (held ? "戻してください。要らない列なら、退避場所から削除してください。" : "貼り付けてください。");
}

// Expects that some lessons can go, since "yes" speaks of the remaining ones. The verb is kept as
// a stem because the closing request adds its ending.
std::string HeldColumnReturn::Question(const std::string& column, bool held) const
{
    const char* verb = held ? "戻し" : "貼り付け";
    // Put back, the column leaves the holding place: what it cannot take stays there, so nothing is lost.
    const char* yes = held ? "残りのコマを戻し、これらのコマは退避場所に残します。"
                           : "これらのコマを除いて、残りのコマを貼り付けます。";
    if (!unlisted.empty())
        return ColumnName(column, held) + "には、" + (held ? "戻せない" : "貼り付けできない") + "コマがあります。\n\n" +
               Unplaced(held) + "\n\nはい: " + yes + "\nいいえ: 何もしません。" + kMendTheLists + verb + "てください。";
    return ColumnName(column, held) + "の次のコマは、" + (held ? "戻す" : "貼り付け") + "先の先生の行がありません。" +
           Lessons(reasons) + "\n\nはい: " + yes + "\nいいえ: 何もしません。" + kMendTheList + verb + "てください。";
}

} // namespace DocRules
