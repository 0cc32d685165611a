/*
 * Turns the held cells of the body matrix into displayed rows, draws them with their counts and
 * translates between displayed and matrix rows for the document. BuildDisplayMap fills the row
 * maps and m_groupSizes in one pass, and DrawCell later looks counts up by displayed row, so the
 * sizes must come from the same build as the maps. The order setting is read from the active
 * document both when building and when drawing. Document notifications reach the maps through
 * InvalidatePanes, while a drag only updates the hover flag and repaints.
 */
#include "GridCtrlWorkArea2.h"

#include "GridDC.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"
#include "TextCodec.h"
#include "TextUtils.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Half of the grouping key of a held lesson whose class or subject is in no master list.
constexpr unsigned kNotListed = 65535;
// Counts above this show as this.
constexpr int kMaxShownCount = 99;
// The count stands this far left of the cell's right edge.
constexpr int kCountOffset = 10;

// Stored data were ordered by the document's own bytes; UTF-8 orders kana and kanji differently.
std::string ByteKey(const std::string& text)
{
    // std::map compares string keys byte by byte, so converting the key is enough to get the
    // stored order. Names that convert to the same bytes share one group; the converted text is
    // not drawn.
    return TextCodec::Utf8ToCp932(text).text;
}

using RowGroups = std::map<std::string, std::vector<int>>;

} // namespace

int CGridCtrlWorkArea2::OrderSetting()
{
    const CTavorinDoc* doc = GetActiveDoc();
    return doc ? doc->GetWorkAreaDistType() : 0;
}

int CGridCtrlWorkArea2::GetPreferredWidth()
{
    return GetBodyCellSize().cx;
}

bool CGridCtrlWorkArea2::TrackDragOver(const wxPoint& screen)
{
    const bool inside = ContainsScreenPoint(screen);
    // The drop queries below also end up here, so whichever call comes first after a crossing
    // repaints, and later ones find the flag already equal.
    if (inside != m_dropHover) {
        Refresh();
        for (CGridMatrixBase2* pane : {GetColHeader(), GetRowHeader(), GetBody()})
            pane->Refresh();
        m_dropHover = inside;
    }
    return inside;
}

bool CGridCtrlWorkArea2::CanDropAt(const wxPoint& screen, CellBase2* /*dragged*/)
{
    // The dragged cell plays no part: the answer is only whether the pointer is inside, and asking
    // also updates the hover state.
    return TrackDragOver(screen);
}

bool CGridCtrlWorkArea2::CanDropRangeAt(const wxPoint& screen, const CPoint& /*pressed*/, const CPoint& /*target*/,
                                        CellBase2* /*dragged*/)
{
    return TrackDragOver(screen);
}

void CGridCtrlWorkArea2::RedrawAfterScroll(CGridCtrlBase2* /*sender*/, int bar, int /*pos*/)
{
    RepaintAfterScroll(bar);
}

GridSize CGridCtrlWorkArea2::GetColHeaderCellSize()
{
    // Both header cell sizes are zero, so only the body takes up space, though the header panes
    // still exist and are repainted and invalidated with it.
    return GridSize{0, 0};
}

GridSize CGridCtrlWorkArea2::GetRowHeaderCellSize()
{
    return GridSize{0, 0};
}

GridSize CGridCtrlWorkArea2::GetBodyCellSize()
{
    // Font sizes other than 16 and 18 get the smallest cell. GetPreferredWidth takes its width
    // from here, so changing a width also changes the width the control asks for.
    switch (GetGridFontSize()) {
    case 16:
        return GridSize{54, 20};
    case 18:
        return GridSize{60, 23};
    default:
        return GridSize{48, 16};
    }
}

// ---------------------------------------------------------------------------------------------------
// Display map

void CGridCtrlWorkArea2::BuildDisplayMap(MatrixBase2* matrix, std::vector<int>& dispRowToRow,
                                         std::vector<int>& dispColToCol, std::vector<int>& rowToDispRow,
                                         std::vector<int>& colToDispCol)
{
    // Must be emptied first: the grouping below appends one size per displayed row, and leftovers
    // would shift each count to a wrong row.
    m_groupSizes.clear();
    const int setting = OrderSetting();
    CTavorinDoc* doc = GetActiveDoc();
    // Any order but 1, or a missing document, matrix or row header list, uses the base class's
    // map, with a count of 1 for each entry of its row map.
    if (setting != 1 || !doc || !matrix || !matrix->GetRowHeaderList()) {
        GridDispClassBase::BuildDisplayMap(matrix, dispRowToRow, dispColToCol, rowToDispRow, colToDispCol);
        m_groupSizes.assign(dispRowToRow.size(), 1);
        return;
    }

    const int rows = static_cast<int>(matrix->GetRowCount());
    // The maps keep their keys sorted, so walking them gives the display order without a separate
    // sort. Rows enter a group in ascending matrix order.
    std::map<unsigned, std::vector<int>> byClassAndSubject;
    RowGroups byLessonName;
    RowGroups byPeriodName;
    for (int row = 0; row < rows; ++row) {
        CellBase2* cell = matrix->GetCell(CPoint(0, row));
        if (!cell)
            continue;
        switch (cell->GetCellType()) {
        case CellKind::Lesson: {
            const auto* lesson = static_cast<const CellClass2*>(cell);
            const int room = lesson->GetRoom() ? doc->GetRoomList()->IndexOf(lesson->GetRoom()) : -1;
            const int subject = lesson->GetSubject() ? doc->GetSubjectList()->IndexOf(lesson->GetSubject()) : -1;
            if (room >= 0 || subject >= 0) {
                // The class index fills the upper 16 bits and the subject index the lower 16, so
                // groups sort by class, then subject. Class 2 with subject 5 gives 131072 + 5 =
                // 131077; class 2 without a listed subject gives 131072 + 65535 = 196607 and so
                // follows the listed subjects of class 2. Keys stay distinct only while the
                // indexes are below 65535.
                const unsigned key = (room >= 0 ? static_cast<unsigned>(room) : kNotListed) * 65536u +
                                     (subject >= 0 ? static_cast<unsigned>(subject) : kNotListed);
                byClassAndSubject[key].push_back(row);
            } else {
                byLessonName[ByteKey(lesson->GetName())].push_back(row);
            }
            break;
        }
        case CellKind::Hour:
            // The date goes before the name, so the same period on two days forms two groups. Zero
            // padding makes the byte order of the digits agree with the order of the dates.
            byPeriodName[ByteKey(static_cast<const CellHour2*>(cell)->GetDate().Format("%04d%02d%02d") +
                                 cell->GetName())]
                .push_back(row);
            break;
        case CellKind::HourType:
        case CellKind::HourTypeRef:
            // Hour types have no date, so the name alone is the key, and a type and a reference
            // with the same name fall into one group.
            byPeriodName[ByteKey(cell->GetName())].push_back(row);
            break;
        // Cells of other kinds join no group and are therefore not displayed; their rows keep -1
        // in rowToDispRow.
        default:
            break;
        }
    }

    // There cannot be more groups than rows, so both maps start at the full row count and can be
    // written by index.
    rowToDispRow.assign(static_cast<size_t>(rows), -1);
    dispRowToRow.assign(static_cast<size_t>(rows), -1);
    int shown = 0;
    // All members map to one displayed row, but the way back can name only one of them, the
    // highest matrix row. If the first group holds rows 1, 4 and 6, all three map to displayed row
    // 0, which maps back to row 6 and gets the count 3. A group must not be empty, since the
    // result of max_element is dereferenced.
    const auto show = [&](const std::vector<int>& members) {
        for (int row : members)
            rowToDispRow[static_cast<size_t>(row)] = shown;
        dispRowToRow[static_cast<size_t>(shown)] = *std::max_element(members.begin(), members.end());
        m_groupSizes.push_back(static_cast<int>(members.size()));
        ++shown;
    };
    // Lessons with a listed class or subject come first, then lessons grouped by name, then
    // periods and hour types. Groups with an empty key are left out, so their rows stay at -1.
    for (const auto& group : byClassAndSubject)
        show(group.second);
    for (const RowGroups* groups : {&byLessonName, &byPeriodName})
        for (const auto& group : *groups)
            if (!group.first.empty())
                show(group.second);
    // Cuts the unused tail, which leaves as many entries as m_groupSizes has.
    dispRowToRow.resize(static_cast<size_t>(shown));

    const int cols = static_cast<int>(matrix->GetColCount());
    dispColToCol.resize(static_cast<size_t>(cols));
    colToDispCol.resize(static_cast<size_t>(cols));
    for (int col = 0; col < cols; ++col) {
        dispColToCol[static_cast<size_t>(col)] = col;
        colToDispCol[static_cast<size_t>(col)] = col;
    }
}

// ---------------------------------------------------------------------------------------------------
// Cells

void CGridCtrlWorkArea2::DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& /*pos*/, CellBase2* cell,
                                  int paneKind, const GridRect& rect, unsigned /*format*/)
{
    if (!cell)
        return;
    const wxPoint topLeft(rect.left, rect.top);
    const int kind = cell->GetCellType();
    if (kind == CellKind::Hour) {
        DrawTextRun(dc, topLeft,
                    static_cast<const CellHour2*>(cell)->GetDate().FormatMonthDay("%d/%d") + cell->GetName(),
                    cell->GetTextColor());
    } else if (kind == CellKind::Lesson && paneKind == GRID_PANE_BODY) {
        const auto* lesson = static_cast<const CellClass2*>(cell);
        // A free comment replaces class and subject altogether. Otherwise each of the two is drawn
        // in its own colour, and a missing one becomes an empty text.
        if (!lesson->GetFreeComment().empty()) {
            DrawTextRun(dc, topLeft, lesson->GetFreeComment(), lesson->GetTextColor());
        } else {
            const CellRoom2* room = lesson->GetRoom();
            const CellSubject2* subject = lesson->GetSubject();
            DrawTextRuns2(dc, topLeft, room ? room->GetName() : std::string(),
                          room ? room->GetTextColor() : lesson->GetTextColor(),
                          subject ? subject->GetShortName() : std::string(),
                          subject ? subject->GetTextColor() : lesson->GetTextColor());
        }
    } else {
        DrawTextRun(dc, topLeft, cell->GetName(), cell->GetTextColor());
    }

    // Order 0 shows no counts. Sizes are indexed by displayed row, not matrix row, and a row for
    // which the last build recorded no size gets no count.
    if (OrderSetting() == 0 || dispPos.y < 0 || static_cast<size_t>(dispPos.y) >= m_groupSizes.size())
        return;
    // A group of 120 shows 99, which keeps the number within the two characters of its format.
    const int count = std::min(m_groupSizes[static_cast<size_t>(dispPos.y)], kMaxShownCount);
    DrawTextRun(dc, wxPoint(rect.right - kCountOffset, rect.top), FormatStr("%2d", count),
                SettingInfo::Instance().GetColor(SettingInfo::COLOR_WORKAREA_CELL_NUM));
}

// ---------------------------------------------------------------------------------------------------
// The document

bool CGridCtrlWorkArea2::IsBodyMatrix(const MatrixBase2* matrix) const
{
    // Compares identity, not content, so notifications about other matrices are ignored; it is
    // also false while there is no body pane.
    return matrix && GetBody() && matrix == GetBody()->GetMatrixRaw();
}

void CGridCtrlWorkArea2::InvalidatePanes()
{
    for (CGridMatrixBase2* pane : {GetBody(), GetRowHeader(), GetColHeader()})
        pane->InvalidateLayout();
}

void CGridCtrlWorkArea2::OnSelectionChanged(CTavorinDoc* /*doc*/)
{
    for (CGridMatrixBase2* pane : {GetBody(), GetRowHeader(), GetColHeader()})
        pane->EnsureCurrentCellSelected();
}

void CGridCtrlWorkArea2::OnDocumentRebuilt(CTavorinDoc* /*doc*/)
{
    InvalidatePanes();
}

void CGridCtrlWorkArea2::OnMatrixChanged(CTavorinDoc* /*doc*/, MatrixBase2* matrix)
{
    if (IsBodyMatrix(matrix))
        InvalidatePanes();
}

void CGridCtrlWorkArea2::OnRedraw(CTavorinDoc* /*doc*/)
{
    RecalcLayout();
}

CPoint CGridCtrlWorkArea2::QueryDropPos(CTavorinDoc* /*doc*/, MatrixBase2* matrix, const CPoint& pos)
{
    return IsBodyMatrix(matrix) ? GetBody()->MatrixToDisplay(pos) : CPoint(-1, -1);
}

std::vector<int> CGridCtrlWorkArea2::QueryDropCells(CTavorinDoc* /*doc*/, MatrixBase2* matrix, const CPoint& pos)
{
    std::vector<int> rows;
    if (!IsBodyMatrix(matrix))
        return rows;
    const int count = static_cast<int>(matrix->GetRowCount());
    // Collects each matrix row behind the displayed row pos.y, so a grouped row gives all its
    // members in ascending order. The column of pos is not looked at.
    for (int row = 0; row < count; ++row)
        if (GetBody()->MatrixToDisplay(CPoint(0, row)).y == pos.y)
            rows.push_back(row);
    return rows;
}

CPoint CGridCtrlWorkArea2::QueryDropPos2(CTavorinDoc* /*doc*/, MatrixBase2* matrix, const CPoint& pos)
{
    // The way back from a displayed position gives a single matrix position, even for a grouped
    // row; QueryDropCells is the call that gives all members.
    return IsBodyMatrix(matrix) ? GetBody()->DisplayToMatrix(pos) : CPoint(-1, -1);
}
