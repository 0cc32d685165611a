#pragma once

// The timetable grid of the main view: teachers as rows, periods as columns, showing the timetable of
// the current week pattern (view type 1), the actual teacher schedule (2) or the planned one beside the
// plan (3). Besides lessons it shows what explains them: period headers with date, week letter and the
// marks for classes without a lesson ("★") or with clashing lessons ("●"); frames, bars, fills, bold
// text and corner triangles for warning conditions, same-day duplicates, per-period maxima, classes
// taught two subjects at once, differences from the plan or between week patterns, and the places a
// selected lesson could be swapped to; tool tips say each of them in words.
//
// All marks are worked out by the paint hook for the visible columns and every row
// (GridCtrlEditClass2Marks.cpp) and kept until the next paint of any pane: the tool tips
// (GridCtrlEditClass2Tips.cpp) read what the last paint left. A paint that follows the grid's own scroll
// takes the last paint's marks again when the visible columns and everything the marks read are the
// same. Nothing of them is stored in the document except the period lists of the headers, which live
// in the model and follow their list flags (GridPeriodLists.h).

#include "GridCtrlBase2.h"
#include "TavorinDocReceiver.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CellBase2;
class Date;

class CGridCtrlEditClass2 : public CGridCtrlBase2, public CTavorinDocReceiver {
public:
    CGridCtrlEditClass2() = default;

    // Scrolls (forced, keeping the row) to the first dated period not before the date, or to the last
    // column when none reaches it; stops at a header that is no dated period.
    void ScrollToDate(const Date& date);

    // The two halves of a period header: the date ("%2d/%2d", then the week letter with A/B weeks) on
    // the first period of a day, and the weekday with the period or the hour type's name.
    static std::array<std::string, 2> PeriodHeaderLines(const CellBase2* header);

    // 2 in view type 1, 0 in view type 2, 1 otherwise: picks the background colours.
    int GetDisplayMode() const { return m_displayMode; }

    // What the last paint hook call found (filled by the body's paint only).
    const std::vector<CPoint>& GetSameDayPositions() const { return m_found.sameDay; }
    const std::vector<CPoint>& GetMaxPerGradePositions() const { return m_found.maxPerGrade; }
    const std::vector<CPoint>& GetMaxOverallPositions() const { return m_found.maxOverall; }
    const std::set<CPoint>& GetBoldPositions() const { return m_found.bold; }
    const std::map<CPoint, ColorRef>& GetCornerColors() const { return m_found.cornerColors; }
    const std::map<CPoint, std::vector<std::string>>& GetWarningNames() const { return m_found.warningNames; }

    // --- the grid control ---
    bool CanDropAt(const wxPoint& screen, CellBase2* dragged) override;
    bool CanDropRangeAt(const wxPoint& screen, const CPoint& source, const CPoint& target, CellBase2* dragged) override;
    void RedrawAfterScroll(CGridCtrlBase2* sender, int bar, int pos) override;
    GridSize GetRowHeaderCellSize() override;
    GridSize GetExtraHeaderSize() override;

    // --- the panes' paint hook ---
    void OnPaint(CGridMatrixBase2* pane, const CPoint& first, const CPoint& end) override;

    // --- the display delegate ---
    void DrawCell(GridDC& dc, const CPoint& dispPos, const CPoint& pos, CellBase2* cell, int paneKind,
                  const GridRect& rect, unsigned format) override;
    std::string GetToolTipText(const CPoint& pos, MatrixBase2* matrix, int paneKind) override;
    ColorRef GetHeaderBkColor() override;
    ColorRef GetBodyBkColor() override;

    // --- the document ---
    using CGridCtrlBase2::OnAddSender;
    void OnAddSender(CTavorinDoc* doc) override;
    void OnViewMatrixTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;
    bool ShowCell(CTavorinDoc* doc, MatrixBase2* matrix, const CPoint& pos) override;
    void OnWarningConditionChanged(CTavorinDoc* doc, int index) override;
    void OnWarningConditionShowChanged(CTavorinDoc* doc, int index) override;

private:
    struct MarksKey;
    struct PaintedMarks;

    void ClearMarks();
    static MarksKey MarksKeyOf(CTavorinDoc& doc, MatrixBase2& bodyMatrix, int firstCol, int endCol);
    // The marks of the last body paint, taken again for a scroll's paint while its key holds.
    bool TakePaintedMarks(const std::shared_ptr<PaintedMarks>& kept, CGridMatrixBase2* body, const MarksKey& key);
    void KeepPaintedMarks(std::shared_ptr<PaintedMarks>& kept, const CGridMatrixBase2* body, MarksKey key);
    // Paint hook parts (GridCtrlEditClass2Marks.cpp).
    void MarkCandidateSwaps(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first, const CPoint& end);
    void MarkMaxPerHour(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first, const CPoint& end);
    void MarkSameDayDuplicates(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first, const CPoint& end);
    void MarkWarnings(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first, const CPoint& end);
    void MarkDuplicatedClasses(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first, const CPoint& end);
    void UpdateVisiblePeriodLists(CTavorinDoc& doc, CGridMatrixBase2* header, const CPoint& first, const CPoint& end);

    void DrawPeriodHeader(GridDC& dc, CellBase2* cell, const GridRect& rect);
    void DrawLesson(GridDC& dc, const CPoint& pos, CellBase2* cell, const GridRect& rect);
    // The weekly-timetable header and remarks of the day of a column.
    static std::string WeekScheduleTextOfColumn(CTavorinDoc& doc, int col);
    void RepaintBody();

    int m_displayMode = 1;
    bool m_refreshQueued = false;
    // What the body's paint hook found besides the marks it gave the body.
    struct Found {
        std::vector<CPoint> sameDay;
        std::vector<CPoint> maxPerGrade;
        std::vector<CPoint> maxOverall;
        std::set<CPoint> bold;
        std::map<CPoint, ColorRef> cornerColors;
        std::map<CPoint, std::vector<std::string>> warningNames;
    };
    Found m_found;
    std::shared_ptr<PaintedMarks> m_painted;
    std::shared_ptr<PaintedMarks> m_paintedSwaps; // the week pattern's swaps alone, for any visible columns
    bool m_scrollPaint = false; // while the paint of the grid's own scroll runs
};
