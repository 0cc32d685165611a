/*
 * Pastes the copied cells, or the clipboard's text when no cells were copied, at the selection.
 * Paste shifts the copied positions so that their top left corner lands on the selection's, checks
 * that each target has the same shape as its source, and hands parallel lists of targets and
 * copies to the main grid or the year plan. PasteText lays out the rows and fields of
 * tab-separated text in a similar way, for the year plan and the teachers' hours. The writing goes
 * through a DocEdit that ends with Commit, so all checks and questions come before it.
 */
#include "DocOperations.h"

#include "CellPeriod.h"
#include "DocClipboardText.h"
#include "DocEdit.h"
#include "DocPlacementRules.h"
#include "DocShell.h"
#include "MatrixWorkAreaList2.h"
#include "CSVLine.h"
#include "TSVMatrix.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "YearSchedule.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

namespace {

constexpr const char* kAreaTooSmall = "コピー先の領域が足りません。";
constexpr const char* kNoPasteToHolding = "待避領域へのペーストは出来ません。";
constexpr const char* kAllRefused = "移動制限が有効のため貼り付けできるコマがありません。無視して移動しますか？";
constexpr const char* kSomeRefused = "移動制限が有効のため貼り付けできないコマがあります。無視して移動しますか？\r\n"
                                     "[はい:全て移動][いいえ：移動できるコマのみ移動][貼り付けをキャンセル]";
constexpr const char* kSizeMismatch = "領域サイズが異なるためコピーできません。";
constexpr const char* kColumnNeedsHeader = "列は、貼り付け先の列の見出しを選んでから貼り付けてください。";
constexpr const char* kShapesDiffer =
    "コピーしたもの(コマ・行・列)と貼り付け先の形が合わないため、貼り付けできません。";
constexpr const char* kNothingToPaste = "コピーしたものに貼り付けるコマがありません。";

// A negative coordinate marks a header: (-1, 3) is the header of row 3, (2, -1) that of column 2,
// and (-1, -1) is None.
enum class Shape { None, Cell, RowHeader, ColHeader };

Shape ShapeOf(const CPoint& p)
{
    if (p.x >= 0 && p.y >= 0)
        return Shape::Cell;
    if (p.x < 0 && p.y >= 0)
        return Shape::RowHeader;
    if (p.x >= 0 && p.y < 0)
        return Shape::ColHeader;
    return Shape::None;
}

bool PositionExists(MatrixBase2* matrix, const CPoint& p)
{
    if (!matrix)
        return false;
    // A header is checked along its own axis only, as its other coordinate is negative. The casts
    // to unsigned rely on ShapeOf having found the coordinate to be zero or more.
    switch (ShapeOf(p)) {
    case Shape::Cell: return matrix->IsValidPos(p);
    case Shape::RowHeader: return static_cast<unsigned>(p.y) < matrix->GetRowCount();
    case Shape::ColHeader: return static_cast<unsigned>(p.x) < matrix->GetColCount();
    default: return false;
    }
}

CPoint MinPos(const std::vector<CPoint>& positions)
{
    // The two minima are independent, so the result need not be one of the positions: (3, 1) and
    // (1, 4) give (1, 1). An empty list would give INT_MAX twice, which must not be used for
    // offsets.
    CPoint m(INT_MAX, INT_MAX);
    for (const CPoint& p : positions) {
        m.x = std::min(m.x, p.x);
        m.y = std::min(m.y, p.y);
    }
    return m;
}

CPoint MinPos(const std::vector<SelCellInfo>& records)
{
    std::vector<CPoint> positions;
    for (const SelCellInfo& r : records)
        positions.push_back(r.GetPos());
    return MinPos(positions);
}

// A period column held in a holding place: pasted as a column is.
bool IsHeldColumn(CTavorinDoc& doc, const MatrixBase2* matrix, const CellBase2* cell)
{
    const bool held = matrix && (matrix == doc.GetWorkArea(0).get() || matrix == doc.GetWorkArea(1).get());
    return held && cell && (cell->GetCellType() == CellKind::Hour || cell->GetCellType() == CellKind::HourType);
}

// Clears the document's move-limit suspension when the paste ends, whichever way it ends.
class SuspensionScope {
public:
    explicit SuspensionScope(CTavorinDoc& doc) : m_doc(doc) {}
    // Being a destructor, this also covers the early returns after a question was answered with
    // Yes, so one paste's permission does not carry over to the next.
    ~SuspensionScope() { m_doc.SetMoveLimitSuspended(false); }
    SuspensionScope(const SuspensionScope&) = delete;
    SuspensionScope& operator=(const SuspensionScope&) = delete;

private:
    CTavorinDoc& m_doc;
};

CellBase2* ReferencedHourType(const CellPtr& cell, CellPtr& keep)
{
    if (!cell || cell->GetCellType() != CellKind::HourTypeRef)
        return nullptr;
    // The reference is stored in the caller's keep, because the raw pointer returned is only good
    // while something owns the hour type. Cells of other kinds give null and leave keep alone.
    keep = static_cast<const CellHourTypeRef&>(*cell).GetHourType();
    return keep.get();
}

// A lesson's clipboard text has its class, subject, teacher and comment on lines of their own: each
// line becomes one word. A single line is read as it stands.
std::string LinesAsCsv(const std::string& field)
{
    if (field.find_first_of("\r\n") == std::string::npos)
        return field;
    std::string csv;
    std::string line;
    auto flush = [&]() {
        // Empty lines add no word, so the pair \r\n does not produce one between its two
        // characters: "A\r\n\r\nB" becomes "A,B". Each line is escaped, so that a comma inside it
        // does not split the word.
        if (!line.empty()) {
            if (!csv.empty())
                csv += ',';
            csv += CsvEscape(line);
        }
        line.clear();
    };
    for (char c : field) {
        if (c == '\n' || c == '\r')
            flush();
        else
            line += c;
    }
    // The last line has no line break after it, so it is still waiting here.
    flush();
    return csv;
}

} // namespace

bool DocOperations::Paste()
{
    std::vector<SelCellInfo>& selection = m_doc.GetSelection();
    // Only the first selected entry is looked at; a matrix of shared cells is refused before the
    // clipboard is read.
    if (selection.empty() || !selection.front().GetMatrix() || selection.front().GetMatrix()->IsSharedCells())
        return false;
    std::vector<SelCellInfo> copied = m_doc.GetCopiedSelection();
    if (copied.empty()) {
        if (!m_doc.GetClipboardText().empty())
            return PasteText();
        return false;
    }
    // The copies the clipboard keeps, one per copied entry; a held period column counts as a column, its
    // row in the holding place as its column's place beside the others.
    const CellVector& kept = m_doc.GetClipboardCells();
    CellVector cells;
    std::vector<CPoint> from;
    for (size_t i = 0; i < copied.size(); ++i) {
        // An entry without a kept copy gets an empty pointer rather than being dropped, since
        // cells, from and copied are read by the same index from here on.
        cells.push_back(i < kept.size() ? kept[i] : CellPtr());
        const CPoint pos = copied[i].GetPos();
        // A held column in row 2 of the holding place becomes (2, -1), the shape of a column
        // header, so it can only be pasted onto a column header.
        from.push_back(IsHeldColumn(m_doc, copied[i].GetMatrix(), cells.back().get()) ? CPoint(pos.y, -1) : pos);
    }
    const CPoint cmin = MinPos(from);
    // A single selected place stands for the top left corner of the whole block. With (2, 1) and
    // (3, 1) copied and (5, 4) selected, the selection grows to (5, 4) and (6, 4). Whether those
    // places exist is not tested here; the main grid's rules do that for each target.
    if (selection.size() == 1 && copied.size() > 1) {
        const SelCellInfo anchor = selection.front();
        std::vector<SelCellInfo> grown;
        for (const CPoint& c : from)
            grown.emplace_back(anchor.GetMatrix(),
                               CPoint(anchor.GetPos().x + c.x - cmin.x, anchor.GetPos().y + c.y - cmin.y),
                               anchor.GetKind());
        m_doc.SetSelection(grown, false);
    }
    const std::vector<SelCellInfo> current = m_doc.GetSelection();
    const CPoint smin = MinPos(current);
    // Several selected places must be at least as many as the copies. When there are more, the
    // surplus is left alone, since the targets below are counted by the copies.
    if (current.size() > 1 && current.size() < copied.size()) {
        DocMessageBox(kAreaTooSmall);
        return false;
    }
    if (current.back().GetMatrix() == m_doc.GetCurrentWorkArea().get()) {
        DocMessageBox(kNoPasteToHolding);
        return false;
    }
    DocBusyCursor busy;
    MatrixBase2* matrix = current.front().GetMatrix();
    std::vector<SelCellInfo> targets;
    for (size_t i = 0; i < copied.size(); ++i) {
        const CPoint at(smin.x + from[i].x - cmin.x, smin.y + from[i].y - cmin.y);
        // The shift must not turn a header into a cell or the reverse. A copied column header (2,
        // -1) pasted at the cell (2, 0) gives the target (2, 0), which is a cell, so the whole
        // paste is refused before anything is written.
        if (ShapeOf(at) != ShapeOf(from[i])) {
            DocMessageBox(ShapeOf(from[i]) == Shape::ColHeader ? kColumnNeedsHeader : kShapesDiffer);
            return false;
        }
        targets.emplace_back(matrix, at, current.front().GetKind());
    }
    if (matrix == m_doc.GetCurrentMatrix().get())
        return PasteIntoMainGrid(targets, cells);
    if (matrix == m_doc.GetMatrixYearSchedule().get())
        return PasteIntoYearPlan(targets, copied, cells);
    return true;
}

bool DocOperations::PasteIntoMainGrid(const std::vector<SelCellInfo>& targets, const CellVector& cells)
{
    // The work goes in passes: sort the copies by fit, settle the move limits, collect the targets
    // that go, ask about columns that go only in part, and then edit. A refusal or a cancelled
    // question in the earlier passes leaves the grid as it was.
    SuspensionScope suspension(m_doc);
    // Whether each copy goes now, only once the move limits are set aside, or not at all (and why).
    enum class Fit { Nothing, Goes, PastTheLimits, Never };
    std::vector<Fit> fits;
    size_t goes = 0;
    size_t pastTheLimits = 0;
    std::string never;
    for (size_t i = 0; i < targets.size(); ++i) {
        const CPoint at = targets[i].GetPos();
        const CellBase2* cell = cells[i].get();
        Fit fit = Fit::Nothing;
        // An empty copy stays at Nothing and takes no part in the counts or the messages.
        if (!cell) {
        } else if (std::string why = DocRules::WhyCellCannotGo(m_doc, at, cell); !why.empty()) {
            fit = Fit::Never;
            // Only the first reason is kept, so a block of cells refused for like reasons gives
            // one message.
            if (never.empty())
                never = std::move(why);
        } else {
            // WhyCellCannotGo returned nothing, so the cell fits apart from the move limits; a
            // refusal by CanPlaceCell at this point can only come from them.
            fit = DocRules::CanPlaceCell(m_doc, at, cell) ? Fit::Goes : Fit::PastTheLimits;
        }
        fits.push_back(fit);
        goes += fit == Fit::Goes;
        pastTheLimits += fit == Fit::PastTheLimits;
    }
    // The move-limit question only where setting the limits aside lets something more go.
    if (goes == 0 && pastTheLimits == 0) {
        DocMessageBox(never.empty() ? kNothingToPaste : never);
        return false;
    }
    if (pastTheLimits > 0 && goes == 0) {
        if (DocAskYesNoCancel(kAllRefused) != DocShell::Answer::Yes)
            return false;
        m_doc.SetMoveLimitSuspended(true);
    } else if (pastTheLimits > 0) {
        // Here No is a useful answer: the limits stay on and the next pass drops the copies they
        // refuse. With three copies of which one is past the limits, Yes lets all three through to
        // that pass and No only two.
        const DocShell::Answer answer = DocAskYesNoCancel(kSomeRefused);
        if (answer == DocShell::Answer::Cancel)
            return false;
        if (answer == DocShell::Answer::Yes)
            m_doc.SetMoveLimitSuspended(true);
    }
    // The targets that take their copies now. A column whose lessons cannot all go to their teachers'
    // rows goes without them only when the user says so; one none of whose lessons can is left out.
    MatrixWorkAreaList2* area = m_doc.GetCurrentWorkArea().get();
    std::vector<std::string> messages;
    if (!never.empty())
        messages.push_back(never);
    std::vector<std::string> partly;
    std::vector<size_t> going;
    for (size_t i = 0; i < targets.size(); ++i) {
        const CellPtr& cell = cells[i];
        // CanPlaceCell is asked again because its answer depends on the suspension that may just
        // have been set. The fit is tested first, which also keeps empty copies away from the uses
        // of cell below.
        if ((fits[i] != Fit::Goes && fits[i] != Fit::PastTheLimits) ||
            !DocRules::CanPlaceCell(m_doc, targets[i].GetPos(), cell.get()))
            continue;
        // What is not a lesson is a period column at this point, as the placement rules accept
        // nothing else in the main grid.
        if (cell->GetCellType() != CellKind::Lesson) {
            const DocRules::HeldColumnReturn back = DocRules::ReturnOfHeldColumn(m_doc, *cell);
            // Put back from the holding place when the last cut put it there.
            const bool held = area && LastCutCells::Find(m_doc, cell.get());
            if (back.Refused(held)) {
                messages.push_back(back.Refusal(cell->GetName(), held));
                continue;
            }
            if (!back.AllGo())
                partly.push_back(back.Question(cell->GetName(), held));
        }
        going.push_back(i);
    }
    if (going.empty()) {
        if (!messages.empty())
            DocMessageBox(DocRules::Paragraphs(messages));
        return false;
    }
    // The questions about all such columns are put together into one; declining it drops the whole
    // paste, including the targets that had no question.
    if (!partly.empty() && !DocAskYesNo(DocRules::Paragraphs(partly)))
        return false;
    DocEdit edit(m_doc);
    std::vector<SelCellInfo> noted;
    // Only what the last cut put into the holding place comes back out of it, once it is in the grid.
    std::set<int, std::greater<int>> heldRows;
    for (const size_t i : going) {
        const CPoint at = targets[i].GetPos();
        const CellPtr& cell = cells[i];
        noted.push_back(targets[i]);
        // This has to come before SetCell, while the lesson being displaced is still at the
        // position.
        if (cell->GetCellType() == CellKind::Lesson)
            edit.HoldDisplacedLesson(at);
        // When the grid did not take the cell, the last cut is not consumed and its held copy
        // stays in the holding place.
        if (!edit.SetCell(at, cell))
            continue;
        // Take is called once per cell placed. The row is only noted here, and the releases wait
        // until the loop has ended, so the positions that FindCell returns are not disturbed in
        // between.
        if (const CellPtr held = area ? LastCutCells::Take(m_doc, cell.get()) : nullptr) {
            const CPoint row = area->FindCell(held.get());
            if (area->IsValidPos(row))
                heldRows.insert(row.y);
        }
    }
    for (const int row : heldRows)
        edit.ReleaseHeldCell(row);
    const std::vector<SelCellInfo>& selection = m_doc.GetSelection();
    // The sizes are compared first because std::equal reads the second list as far as the first
    // one is long.
    const bool same = noted.size() == selection.size() && std::equal(noted.begin(), noted.end(), selection.begin());
    edit.Commit(same ? std::vector<SelCellInfo>() : noted);
    if (!messages.empty())
        DocMessageBox(DocRules::Paragraphs(messages));
    return true;
}

bool DocOperations::PasteIntoYearPlan(const std::vector<SelCellInfo>& targets, const std::vector<SelCellInfo>& copied,
                                      const CellVector& cells)
{
    SuspensionScope suspension(m_doc);
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    MatrixBase2* matrix = m_doc.GetMatrixYearSchedule().get();
    if (!plan || !matrix)
        return true;
    const int periods = static_cast<int>(plan->GetHourNum());
    DocEdit edit(m_doc);
    auto write = [&](int day, int type, const CellPtr& cell) {
        // Keeps the referenced hour type alive until SetHourType has returned, since that call is
        // given only a raw pointer.
        CellPtr keep;
        if (type >= 0 && YearSchedule::IsTextFld(static_cast<unsigned>(type)))
            edit.SetFldText(day, type, cell ? cell->GetName() : std::string());
        else if (type >= 0 && plan->IsHourFld(static_cast<unsigned>(type)))
            edit.SetHourType(day, (type - 30) / periods, (type - 30) % periods, ReferencedHourType(cell, keep));
    };
    for (size_t i = 0; i < targets.size(); ++i) {
        const CPoint from = copied[i].GetPos();
        const CPoint to = targets[i].GetPos();
        const CellPtr& source = cells[i];
        // From one row header to another, the whole day is copied: entry k of the source's cell
        // list belongs to column k of the plan, and that column's type decides how it is written.
        if (from.x < 0 && to.x < 0) {
            const CellVector* list = source ? source->GetCellList() : nullptr;
            if (!list)
                continue;
            for (size_t k = 0; k < list->size(); ++k) {
                const int type = plan->GetColFldType(static_cast<int>(k));
                // These two fields are not carried over; the target day keeps its own.
                if (type == YearScheduleFiledType::FLD_WEEK_NO || type == YearScheduleFiledType::FLD_WEEK_AB)
                    continue;
                write(to.y, type, (*list)[k]);
            }
            continue;
        }
        // For single cells the columns decide, not the kind of the copied cell. An hour may go to
        // any hour column and a text to any text column, and it is written under the target's
        // type; a mixed pair is passed over without a message.
        const int m = plan->GetColFldType(from.x);
        const int l = plan->GetColFldType(to.x);
        const bool bothHours = m >= 0 && l >= 0 && plan->IsHourFld(static_cast<unsigned>(m)) &&
                               plan->IsHourFld(static_cast<unsigned>(l));
        const bool bothTexts = m >= 0 && l >= 0 && YearSchedule::IsTextFld(static_cast<unsigned>(m)) &&
                               YearSchedule::IsTextFld(static_cast<unsigned>(l));
        if (bothHours || bothTexts)
            write(to.y, l, source);
    }
    edit.Commit();
    return true;
}

bool DocOperations::PasteText()
{
    const std::string text = m_doc.GetClipboardText();
    if (text.empty())
        return false;
    TSVMatrix rows;
    if (rows.Parse(text) <= 0 || rows.empty())
        return false;
    const int rowCount = static_cast<int>(rows.size());
    // The first row sets the width of the block. Later rows may be shorter, and the write loops
    // skip the fields they lack.
    const int colCount = static_cast<int>(rows.front().size());
    const std::vector<SelCellInfo> selection = m_doc.GetSelection();
    if (selection.empty())
        return false;
    CPoint lo(INT_MAX, INT_MAX);
    CPoint hi(INT_MIN, INT_MIN);
    for (const SelCellInfo& r : selection) {
        lo.x = std::min(lo.x, r.GetPos().x);
        lo.y = std::min(lo.y, r.GetPos().y);
        hi.x = std::max(hi.x, r.GetPos().x);
        hi.y = std::max(hi.y, r.GetPos().y);
    }
    std::vector<SelCellInfo> targets;
    CPoint extent;
    if (selection.size() == 1) {
        const SelCellInfo& one = selection.front();
        const CPoint base = one.GetPos();
        // The extent records the furthest offset that exists in the matrix. Three columns of text
        // pasted at the last column but one reach an offset of 1 instead of 2, so the size test
        // below refuses them rather than cutting them off.
        extent = CPoint(-1, -1);
        for (int i = 0; i < rowCount; ++i)
            for (int j = 0; j < colCount; ++j) {
                const CPoint at(base.x + j, base.y + i);
                if (!PositionExists(one.GetMatrix(), at))
                    continue;
                targets.emplace_back(one.GetMatrix(), at, one.GetKind());
                extent.x = std::max(extent.x, at.x - base.x);
                extent.y = std::max(extent.y, at.y - base.y);
            }
    } else {
        std::set<CPoint> seen;
        // A place selected twice counts once, and a place outside its matrix not at all; otherwise
        // the count below would be off.
        for (const SelCellInfo& r : selection)
            if (PositionExists(r.GetMatrix(), r.GetPos()) && seen.insert(r.GetPos()).second)
                targets.push_back(r);
        if (static_cast<size_t>(rowCount) * static_cast<size_t>(colCount) != targets.size()) {
            DocMessageBox(kSizeMismatch);
            return false;
        }
        extent = CPoint(hi.x - lo.x, hi.y - lo.y);
    }
    // The count alone does not prove the shape. Text of 2 rows and 3 columns needs an extent of
    // (2, 1); six places in a single row pass the count but have the extent (5, 0) and are refused
    // here. Past this test targets is not empty, which front() below relies on.
    if (extent.x != colCount - 1 || extent.y != rowCount - 1) {
        DocMessageBox(kSizeMismatch);
        return false;
    }
    if (selection.back().GetMatrix() == m_doc.GetCurrentWorkArea().get()) {
        DocMessageBox(kNoPasteToHolding);
        return false;
    }
    MatrixBase2* matrix = targets.front().GetMatrix();
    CPoint tmin = MinPos(targets);
    if (matrix == m_doc.GetMatrixTeacherHour().get() || matrix == m_doc.GetMatrixTeacherHourPlan().get())
        return PasteTextIntoTeacherHours(targets, tmin.x, tmin.y, rows);
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (matrix != m_doc.GetMatrixYearSchedule().get() || !plan)
        return true;
    SuspensionScope suspension(m_doc);
    const int periods = static_cast<int>(plan->GetHourNum());
    DocEdit edit(m_doc);
    for (const SelCellInfo& t : targets) {
        const int i = t.GetPos().y - tmin.y;
        const int j = t.GetPos().x - tmin.x;
        // The fields are found by offset from the top left target, so the order of the selection
        // does not matter.
        if (i < 0 || j < 0 || i >= rowCount || static_cast<size_t>(j) >= rows[static_cast<size_t>(i)].size())
            continue;
        std::string field = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
        const int type = plan->GetColFldType(t.GetPos().x);
        if (type < 0)
            continue;
        if (plan->IsHourFld(static_cast<unsigned>(type))) {
            const CellPtr hourType = m_doc.GetHourTypeList()->GetCellByName(field);
            // A name that is unknown, or that belongs to another kind of cell, is passed on as
            // null.
            CellBase2* h = hourType && hourType->GetCellType() == CellKind::HourType ? hourType.get() : nullptr;
            edit.SetHourType(t.GetPos().y, (type - 30) / periods, (type - 30) % periods, h);
        } else if (YearSchedule::IsTextFld(static_cast<unsigned>(type))) {
            // The test is a range over the enum's values, so a field type added between these two
            // would have its quotes removed as well.
            if (type >= static_cast<int>(YearScheduleFiledType::FLD_MONTH_REPORT_COMMENT) &&
                type <= static_cast<int>(YearScheduleFiledType::FLD_WEEK_SCHEDULE_COMMENT))
                field = UnquoteField(field);
            edit.SetFldText(t.GetPos().y, type, field);
        }
    }
    edit.Commit();
    return true;
}

bool DocOperations::PasteTextIntoTeacherHours(const std::vector<SelCellInfo>& targets, int minX, int minY,
                                              const std::vector<std::vector<std::string>>& rows)
{
    if (targets.front().GetMatrix() != m_doc.GetCurrentMatrix().get())
        return true;
    DocEdit edit(m_doc);
    for (const SelCellInfo& t : targets) {
        const int i = t.GetPos().y - minY;
        const int j = t.GetPos().x - minX;
        // Header positions take up a place in the text but are not written. If the targets begin
        // at the row header, x = -1, field 0 of each row falls on the header and the cell at x = 0
        // gets field 1.
        if (t.GetPos().x < 0 || t.GetPos().y < 0 || i >= static_cast<int>(rows.size()) ||
            static_cast<size_t>(j) >= rows[static_cast<size_t>(i)].size())
            continue;
        edit.SetCellFromText(t.GetPos(), LinesAsCsv(rows[static_cast<size_t>(i)][static_cast<size_t>(j)]));
    }
    edit.Commit();
    return true;
}
