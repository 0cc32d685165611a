/*
 * Works out the marks the grid shows on its body and keeps the period lists of visible column
 * headers up to date. OnPaint is the entry: for the body it builds a MarksKey from what the marks
 * depend on, and a scroll's paint with an equal key gets the kept marks back through
 * TakePaintedMarks. Otherwise the Mark methods run one after another, giving frames, fills, bars
 * and links to the pane and the rest to m_found, and KeepPaintedMarks copies the result. For the
 * column header it updates the lists and, if one changed, queues a refresh of the selection for
 * after the paint.
 */
#include "GridCtrlEditClass2.h"

#include "DocCandidateSwap.h"
#include "GridPeriodLists.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace {

ColorRef SettingColor(unsigned slot)
{
    return SettingInfo::Instance().GetColor(slot);
}

bool SettingOn(unsigned option)
{
    return SettingInfo::Instance().GetBool(option);
}

constexpr int kMarkFrameWidth = 2;
constexpr int kSwapLinkWidth = 1;
constexpr int kSameDayBarHeight = 2;
constexpr int kWarningFrameWidth = 3;
constexpr int kWarningBarHeight = 3;

// Keeps selection entries from other kinds of matrix, or from none, out of the swap search.
bool IsLessonMatrix(const MatrixBase2* matrix)
{
    if (!matrix)
        return false;
    const int kind = matrix->GetMatrixType();
    return kind == MatrixKind::TeacherHour || kind == MatrixKind::TeacherSchedule;
}

} // namespace

// Everything the body's marks read besides the cells' places: a scroll's paint whose key equals the last
// paint's shows the same marks. The visible rows take no part: every mark is worked out for all rows.
struct CGridCtrlEditClass2::MarksKey {
    // A plain copy of one selection entry. The matrix pointer serves for comparing and is not
    // followed, so a kept key may outlive the matrix.
    struct Selected {
        const MatrixBase2* matrix;
        CPoint pos;
        int kind;
        bool operator==(const Selected&) const = default;
    };
    const CTavorinDoc* doc = nullptr;
    int viewType = 0;
    int periods = 0;
    const MatrixBase2* body = nullptr;
    // The revision is compared along with the pointer, because the same matrix object can have
    // changed since the last paint.
    std::uint64_t bodyRevision = 0;
    const MatrixBase2* current = nullptr;
    std::uint64_t currentRevision = 0;
    bool currentShared = false;
    int firstCol = 0;
    int endCol = 0;
    std::vector<std::uint64_t> listRevisions;
    std::vector<Selected> selection;
    // Options and colours are stored without their names. Two keys compare properly because both
    // are filled in the order of the same constant arrays.
    std::vector<bool> options;
    std::vector<ColorRef> colors;
    bool warningsOn = false;
    // Address, show flag, draw type and colour of the conditions, in the manager's order; a mere
    // reordering therefore also makes the key differ.
    std::vector<std::tuple<const WarningConditionBase*, bool, std::int32_t, ColorRef>> conditions;
    bool operator==(const MarksKey&) const = default;
};

// One finished body paint: the key it was made for, copies of the pane's marks and the matching
// m_found. The class holds it through shared_ptr, which allows the header to do with a bare
// declaration.
struct CGridCtrlEditClass2::PaintedMarks {
    MarksKey key;
    std::vector<CGridMatrixBase2::FrameMark> framesA;
    std::vector<CGridMatrixBase2::FrameMark> framesB;
    std::map<CPoint, ColorRef> fills;
    std::vector<CGridMatrixBase2::FrameMark> bars;
    std::vector<CGridMatrixBase2::LinkMark> links;
    Found found;
};

namespace {

// An option that decides about marks has to be listed here. If one were left out, switching it
// would not change the key, and a scroll could bring back marks that no longer apply.
constexpr unsigned kMarkOptionsRead[] = {SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS,
                                         SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER,
                                         SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY,
                                         SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM};
// The same holds for colours, since kept marks carry the colour they were made with.
constexpr unsigned kMarkColorsRead[] = {SettingInfo::COLOR_CANDIDATE_SWAP_ROOM,
                                        SettingInfo::COLOR_DISP_MAX_NUM_PER_HOUR_OVER,
                                        SettingInfo::COLOR_DUPLICATE_CLASS_DAY,
                                        SettingInfo::COLOR_CLASS_DUPULICATE_ROOM_DAY};
// Header lists whose revisions go into the key, besides the body's own row and column lists.
constexpr int kListsRead[] = {CellKind::Teacher, CellKind::Room, CellKind::Subject, CellKind::HourType,
                              CellKind::YearType};

// A list that is not there counts as revision 0, so the key keeps the same number of entries in
// the same order.
std::uint64_t RevisionOf(const HeaderCellListPtr& list)
{
    return list ? list->GetRevision() : 0;
}

} // namespace

void CGridCtrlEditClass2::ClearMarks()
{
    m_found = Found();
}

void CGridCtrlEditClass2::OnPaint(CGridMatrixBase2* pane, const CPoint& first, const CPoint& end)
{
    // Clearing comes before the checks, so a paint without a document or matrix leaves no old
    // findings behind.
    ClearMarks();
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || !pane->GetMatrixRaw())
        return;
    if (pane->GetKind() == GRID_PANE_BODY) {
        // Built before the marks are made. It is copied for the swaps and moved away at the end of
        // this branch, after which it must not be used.
        MarksKey key = MarksKeyOf(*doc, *pane->GetMatrixRaw(), first.x, end.x);
        if (m_scrollPaint && TakePaintedMarks(m_painted, pane, key))
            return;
        // Every row: a later scroll's paint may show any of them.
        const CPoint top(first.x, 0);
        const CPoint bottom(end.x, static_cast<int>(pane->GetMatrixRaw()->GetRowCount()));
        // The swaps have to come first. Their separate copy takes whatever the pane and m_found
        // hold at that moment, so earlier marks would end up in it, and taking it back replaces
        // m_found as a whole, which would drop earlier findings.
        if (SettingOn(SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS)) {
            // The week pattern's swaps take in every column, whichever are visible.
            MarksKey swapKey = key;
            // With both column bounds at 0 the key no longer depends on what is visible, so
            // scrolling sideways leaves it equal.
            swapKey.firstCol = swapKey.endCol = 0;
            const bool everyColumn = key.viewType == 1;
            // The kept swaps serve in view type 1 during a scroll. In other views the search
            // covers the visible columns, so it runs again whenever the full set could not be
            // taken.
            if (!everyColumn || !m_scrollPaint || !TakePaintedMarks(m_paintedSwaps, pane, swapKey)) {
                MarkCandidateSwaps(*doc, pane, top, bottom);
                if (everyColumn)
                    KeepPaintedMarks(m_paintedSwaps, pane, std::move(swapKey));
            }
        }
        if (SettingOn(SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER))
            MarkMaxPerHour(*doc, pane, top, bottom);
        if (SettingOn(SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY))
            MarkSameDayDuplicates(*doc, pane, top, bottom);
        const int view = doc->GetViewMatrixType();
        if (doc->GetWarningConditions().IsEnable() && view >= 1 && view <= 3)
            MarkWarnings(*doc, pane, top, bottom);
        // MarkDuplicatedClasses uses the room list without a check of its own, so this test must
        // stay in front of it.
        if (SettingOn(SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM) && doc->GetRoomList())
            MarkDuplicatedClasses(*doc, pane, top, bottom);
        KeepPaintedMarks(m_painted, pane, std::move(key));
    } else if (pane->GetKind() == GRID_PANE_COL_HEADER) {
        UpdateVisiblePeriodLists(*doc, pane, first, end);
    }
}

CGridCtrlEditClass2::MarksKey CGridCtrlEditClass2::MarksKeyOf(CTavorinDoc& doc, MatrixBase2& bodyMatrix, int firstCol,
                                                             int endCol)
{
    MarksKey key;
    key.doc = &doc;
    key.viewType = doc.GetViewMatrixType();
    key.periods = doc.GetPeriodsPerDay();
    key.body = &bodyMatrix;
    key.bodyRevision = bodyMatrix.GetStoreRevision();
    // Without a current matrix the three fields keep their defaults, which differ from those of
    // any real matrix by the null pointer.
    if (MatrixBase2* current = doc.GetCurrentMatrix().get()) {
        key.current = current;
        key.currentRevision = current->GetStoreRevision();
        key.currentShared = current->IsSharedCells();
    }
    key.firstCol = firstCol;
    key.endCol = endCol;
    // The key gets seven revisions in fixed order: rows, columns, then the five kinds of
    // kListsRead.
    key.listRevisions = {RevisionOf(bodyMatrix.GetBoundRowList()), RevisionOf(bodyMatrix.GetColHeaderList())};
    for (int kind : kListsRead)
        key.listRevisions.push_back(RevisionOf(doc.GetHeaderCellList(kind)));
    for (const SelCellInfo& entry : doc.GetSelection())
        key.selection.push_back({entry.GetMatrix(), entry.GetPos(), entry.GetKind()});
    for (unsigned option : kMarkOptionsRead)
        key.options.push_back(SettingOn(option));
    for (unsigned slot : kMarkColorsRead)
        key.colors.push_back(SettingColor(slot));
    const WarningConditionManager& warnings = doc.GetWarningConditions();
    key.warningsOn = warnings.IsEnable();
    for (const WarningConditionPtr& condition : warnings.GetConditions())
        if (condition)
            key.conditions.emplace_back(condition.get(), condition->IsShow(), condition->GetDrawType(),
                                        condition->GetColor());
    return key;
}

// Replays kept marks through the same calls that first made them. On a missing or unequal key it
// returns false before touching the pane or m_found, so the caller can go on and compute.
bool CGridCtrlEditClass2::TakePaintedMarks(const std::shared_ptr<PaintedMarks>& kept, CGridMatrixBase2* body,
                                           const MarksKey& key)
{
    if (!kept || !(kept->key == key))
        return false;
    const PaintedMarks& painted = *kept;
    for (const auto& mark : painted.framesA)
        body->AddFrameMarkA(mark.pos, mark.color, mark.width);
    for (const auto& mark : painted.framesB)
        body->AddFrameMarkB(mark.pos, mark.color, mark.width);
    for (const auto& [pos, color] : painted.fills)
        body->AddFillMark(pos, color);
    for (const auto& mark : painted.bars)
        body->AddBarMark(mark.pos, mark.color, mark.width);
    for (const auto& link : painted.links)
        body->AddLinkMark(link.first, link.color, link.width, link.second);
    // Replaces all findings at once, including any that were added earlier in the same paint.
    m_found = painted.found;
    return true;
}

void CGridCtrlEditClass2::KeepPaintedMarks(std::shared_ptr<PaintedMarks>& kept, const CGridMatrixBase2* body,
                                           MarksKey key)
{
    // The copy is completed first and then put in place of the old one, so the member does not
    // point to a half-filled set.
    auto painted = std::make_shared<PaintedMarks>();
    painted->key = std::move(key);
    painted->framesA = body->GetFrameMarksA();
    painted->framesB = body->GetFrameMarksB();
    painted->fills = body->GetFillMarks();
    painted->bars = body->GetBarMarks();
    painted->links = body->GetLinkMarks();
    painted->found = m_found;
    kept = std::move(painted);
}

// Tries to move the selected lessons to each column in range and marks the exchanges that work.
// The moves for one column are planned together and accepted or dropped together, so a swap that
// works for just one of two selected lessons is not shown if the check of the whole plan fails.
void CGridCtrlEditClass2::MarkCandidateSwaps(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                             const CPoint& end)
{
    std::vector<SelCellInfo>& selection = doc.GetSelection();
    std::set<CPoint> sources;
    for (const SelCellInfo& entry : selection)
        if (IsLessonMatrix(entry.GetMatrix()))
            sources.insert(entry.GetPos());
    // Positions are counted once however often they are selected. The search covers one or two of
    // them and gives no marks for more.
    if (selection.empty() || sources.empty() || sources.size() > 2)
        return;

    int firstCol = first.x;
    // The column after the visible ones takes part too, where there is one.
    int lastCol = std::min(end.x, static_cast<int>(body->GetMatrixRaw()->GetColCount()) - 1);
    if (doc.GetViewMatrixType() == 1) {
        firstCol = 0;
        lastCol = static_cast<int>(body->GetMatrixRaw()->GetColCount()) - 1;
    }
    // The first selected entry is the one laid on column k; the others keep their distance from
    // it.
    const CPoint origin = selection.front().GetPos();
    const std::vector<CPoint> sourceList(sources.begin(), sources.end());
    DocSwapPlanner planner(doc);
    std::set<CPoint> frames;
    std::set<std::pair<CPoint, CPoint>> links;
    // Here lastCol is included, unlike end.x elsewhere. With 10 columns and end.x 8 the search
    // runs to column 8; with 8 columns it ends at 7.
    for (int k = firstCol; k <= lastCol; ++k) {
        // The selection's moves within one column share this set, and it starts empty for the next
        // column so that trials do not affect each other.
        PlannedSet planned;
        MovePlan plan;
        std::vector<CPoint> columnFrames;
        std::vector<std::pair<CPoint, CPoint>> columnLinks;
        for (const SelCellInfo& entry : selection) {
            const CPoint source = entry.GetPos();
            // Lessons selected in columns 3 and 5, the first being the origin, go to 10 and 12
            // when k is 10. The row stays the same, and a target outside the range is left out of
            // the plan.
            const int target = k + source.x - origin.x;
            if (target < firstCol || target > lastCol)
                continue;
            MovePlan part;
            if (!planner.PlanMove(source, CPoint(target, source.y), planned, &part, true))
                continue;
            plan.insert(plan.end(), part.begin(), part.end());
            // A plan is read in groups of four steps, and the loop bound keeps the access to i + 3
            // inside the plan.
            for (size_t i = 0; i + 3 < part.size(); i += 4) {
                const CPoint p1 = part[i].Pos();
                const CPoint p2 = part[i + 1].Pos();
                const CPoint p3 = part[i + 2].Pos();
                const CPoint p4 = part[i + 3].Pos();
                // Four equal positions mean that a single cell is involved, so it gets a frame and
                // no links.
                if (p1 == p2 && p2 == p3 && p3 == p4) {
                    columnFrames.push_back(p1);
                    continue;
                }
                columnFrames.insert(columnFrames.end(), {p2, p3, p4});
                // The links close a ring from p1 over p2, p3 and p4 back to p1. The first position
                // is linked but gets no frame.
                columnLinks.insert(columnLinks.end(), {{p1, p2}, {p2, p3}, {p3, p4}, {p4, p1}});
            }
        }
        // Frames and links were held back per column until now, so a rejected plan leaves nothing
        // to draw. The sets also merge marks that several columns have in common.
        if (planner.CheckSwapPlan(sourceList, plan, planned)) {
            frames.insert(columnFrames.begin(), columnFrames.end());
            links.insert(columnLinks.begin(), columnLinks.end());
        }
    }
    const ColorRef color = SettingColor(SettingInfo::COLOR_CANDIDATE_SWAP_ROOM);
    for (const CPoint& pos : frames)
        body->AddFrameMarkA(pos, color, kMarkFrameWidth);
    for (const auto& link : links)
        body->AddLinkMark(link.first, color, kSwapLinkWidth, link.second);
}

// Both kinds of excess get the same frame on the pane. They are told apart afterwards by the two
// lists in m_found.
void CGridCtrlEditClass2::MarkMaxPerHour(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                         const CPoint& end)
{
    const ColorRef color = SettingColor(SettingInfo::COLOR_DISP_MAX_NUM_PER_HOUR_OVER);
    std::vector<CPoint> overall;
    std::vector<CPoint> perGrade;
    for (int col = first.x; col < end.x; ++col) {
        // The two vectors are reused for each column and then appended whole, so after the call
        // they must hold this column's positions alone.
        doc.FindMaxPerHourOver(body->GetMatrixRaw(), col, overall, perGrade);
        for (const CPoint& pos : overall)
            body->AddFrameMarkA(pos, color, kMarkFrameWidth);
        for (const CPoint& pos : perGrade)
            body->AddFrameMarkA(pos, color, kMarkFrameWidth);
        m_found.maxOverall.insert(m_found.maxOverall.end(), overall.begin(), overall.end());
        m_found.maxPerGrade.insert(m_found.maxPerGrade.end(), perGrade.begin(), perGrade.end());
    }
}

// Searches by whole days, as a duplicate may lie in a column of the same day that is not visible.
void CGridCtrlEditClass2::MarkSameDayDuplicates(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                                const CPoint& end)
{
    const ColorRef color = SettingColor(SettingInfo::COLOR_DUPLICATE_CLASS_DAY);
    const int periods = std::max(1, doc.GetPeriodsPerDay());
    std::vector<CPoint> found;
    // With 6 periods and visible columns 8 to 19, end.x is 20 and the days run from 8 / 6 = 1 to
    // 20 / 6 = 3, so the searches start at columns 6, 12 and 18.
    for (int row = first.y; row < end.y; ++row)
        for (int day = first.x / periods; day <= end.x / periods; ++day) {
            doc.FindSameDayDuplicates(body->GetMatrixRaw(), day * periods, row, found);
            for (const CPoint& pos : found)
                body->AddBarMark(pos, color, kSameDayBarHeight);
            m_found.sameDay.insert(m_found.sameDay.end(), found.begin(), found.end());
        }
}

// Runs the warning conditions over the range and sorts the results by cell, then turns each into
// the mark its draw type asks for. Bold and corners go to m_found for DrawLesson to draw, the
// others to the pane.
void CGridCtrlEditClass2::MarkWarnings(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                       const CPoint& end)
{
    CPoint from = first;
    CPoint to = end;
    if (doc.GetViewMatrixType() == 1) {
        // The week pattern's own timetable: only the five weekdays' slots are lessons of a week.
        const int weekSlots = 5 * std::max(1, doc.GetPeriodsPerDay());
        // With 6 periods there are 30 slots: visible columns 28 to 35 become 28 to 29. If the view
        // starts at column 32, the range becomes 29 up to but not including 30, so at least one
        // column is left.
        from.x = std::min(from.x, weekSlots - 1);
        to.x = std::min(to.x, weekSlots);
    }
    const std::vector<WarningConditionManager::Marks> marks =
        doc.GetWarningConditions().RunChecks(*body->GetMatrixRaw(), from, to);
    // The raw pointers are taken from the entries of marks, which is declared earlier and so
    // outlives this map.
    std::map<CPoint, std::vector<const WarningConditionBase*>> flagged;
    for (const WarningConditionManager::Marks& mark : marks)
        for (const Utils::CPointCmp& pos : mark.second)
            flagged[CPoint(pos.x, pos.y)].push_back(mark.first.get());
    for (const auto& [pos, conditions] : flagged)
        for (const WarningConditionBase* condition : conditions) {
            switch (condition->GetDrawType()) {
            case WARNING_DRAW_BOLD:
                m_found.bold.insert(pos);
                break;
            case WARNING_DRAW_BACKGROUND:
                body->AddFillMark(pos, condition->GetColor());
                break;
            case WARNING_DRAW_FRAME:
                body->AddFrameMarkB(pos, condition->GetColor(), kWarningFrameWidth);
                break;
            case WARNING_DRAW_CORNER:
                // A cell has room for one corner colour, so with several such conditions the last
                // one decides.
                m_found.cornerColors[pos] = condition->GetColor();
                break;
            case WARNING_DRAW_UNDERLINE:
                body->AddBarMark(pos, condition->GetColor(), kWarningBarHeight);
                break;
            default:
                break;
            }
            // The name is recorded for each draw type, even one that the switch does not know, so
            // a flagged cell can be explained without a visible mark.
            m_found.warningNames[pos].push_back(condition->GetName());
        }
}

// Frames the lessons of a class that has two or more different subjects in the same period. Rows
// are gathered per column and class first, because a clash shows only after the whole column has
// been read.
void CGridCtrlEditClass2::MarkDuplicatedClasses(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                                const CPoint& end)
{
    const std::shared_ptr<CTavorinDoc::RoomList>& roomList = doc.GetRoomList();
    const size_t roomCount = roomList->GetCount();
    MatrixBase2* matrix = body->GetMatrixRaw();
    const int rows = static_cast<int>(matrix->GetRowCount());
    const ColorRef color = SettingColor(SettingInfo::COLOR_CLASS_DUPULICATE_ROOM_DAY);
    for (int col = first.x; col < end.x; ++col) {
        std::vector<std::vector<CPoint>> positions(roomCount);
        std::vector<std::set<const CellBase2*>> subjects(roomCount);
        std::set<const CellBase2*> seen;
        for (int row = 0; row < rows; ++row) {
            const CPoint pos(col, row);
            const auto* lesson = dynamic_cast<const CellClass2*>(matrix->GetCell(pos));
            if (!lesson || !lesson->GetRoom())
                continue;
            const CellSubject2* subject = lesson->GetSubject();
            // A lesson without a subject counts as a null entry, which differs from every real
            // subject: one such lesson and one with a subject make two.
            const CellBase2* counted = subject;
            if (subject)
                if (const CellPtr same = subject->GetSameSubject()) {
                    // Two subjects that name each other count once. If A comes first, A goes into
                    // seen and B is counted; when B follows, its partner A is already in seen and
                    // the lesson is skipped.
                    if (seen.count(same.get()))
                        continue;
                    seen.insert(subject);
                    counted = same.get();
                }
            // A lesson is entered under every member of its room, so a combined class can clash
            // with a lesson of just one of its members.
            for (const CellRoom2* room : lesson->GetRoom()->GetMemberRooms()) {
                const int index = roomList->IndexOf(room);
                if (index < 0)
                    continue;
                positions[static_cast<size_t>(index)].push_back(pos);
                subjects[static_cast<size_t>(index)].insert(counted);
            }
        }
        // Several lessons of one subject are no clash, so both tests are needed: more than one
        // position and at least two subjects.
        for (size_t i = 0; i < roomCount; ++i)
            if (positions[i].size() > 1 && subjects[i].size() >= 2)
                for (const CPoint& pos : positions[i])
                    body->AddFrameMarkA(pos, color, kMarkFrameWidth);
    }
}

void CGridCtrlEditClass2::UpdateVisiblePeriodLists(CTavorinDoc& doc, CGridMatrixBase2* header, const CPoint& first,
                                                   const CPoint& end)
{
    bool changed = false;
    for (int col = first.x; col < end.x; ++col) {
        const PeriodListUpdate result = UpdatePeriodLists(doc, *header->GetMatrixRaw(), col);
        // Columns after this one are not looked at any more, as the plan has ended.
        if (result == PeriodListUpdate::BeyondPlan)
            break;
        changed = changed || result == PeriodListUpdate::Changed;
    }
    // The selection is refreshed outside the paint: its receivers repaint at once, which the toolkit
    // forbids while painting.
    if (changed && !m_refreshQueued) {
        // The flag lets at most one refresh wait, however many header paints come before it runs.
        m_refreshQueued = true;
        CallAfter([this] {
            // Lowered before the refresh, so that a paint set off by it can queue another one if
            // lists change again.
            m_refreshQueued = false;
            // The document is asked for again because the call runs later, when another one or
            // none may be active.
            if (CTavorinDoc* active = GetActiveDoc())
                active->RefreshSelection();
        });
    }
}
