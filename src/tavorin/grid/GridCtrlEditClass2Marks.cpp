#include "GridCtrlEditClass2.h"

#include "DocCandidateSwap.h"
#include "GridPeriodLists.h"
#include "SettingInfo.h"
#include "TavorinDoc.h"

#include <algorithm>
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

bool IsLessonMatrix(const MatrixBase2* matrix)
{
    if (!matrix)
        return false;
    const int kind = matrix->GetMatrixType();
    return kind == MatrixKind::TeacherHour || kind == MatrixKind::TeacherSchedule;
}

} // namespace

void CGridCtrlEditClass2::ClearMarks()
{
    m_sameDay.clear();
    m_maxPerGrade.clear();
    m_maxOverall.clear();
    m_bold.clear();
    m_cornerColors.clear();
    m_warningNames.clear();
}

void CGridCtrlEditClass2::OnPaint(CGridMatrixBase2* pane, const CPoint& first, const CPoint& end)
{
    ClearMarks();
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || !pane->GetMatrixRaw())
        return;
    if (pane->GetKind() == GRID_PANE_BODY) {
        if (SettingOn(SettingInfo::BOOL_DISP_CANDIDATE_SWAP_CLASS))
            MarkCandidateSwaps(*doc, pane, first, end);
        if (SettingOn(SettingInfo::BOOL_DISP_MAX_NUM_PER_HOUR_OVER))
            MarkMaxPerHour(*doc, pane, first, end);
        if (SettingOn(SettingInfo::BOOL_DISP_DUPLICATE_CLASS_DAY))
            MarkSameDayDuplicates(*doc, pane, first, end);
        const int view = doc->GetViewMatrixType();
        if (doc->GetWarningConditions().IsEnable() && view >= 1 && view <= 3)
            MarkWarnings(*doc, pane, first, end);
        if (SettingOn(SettingInfo::BOOL_DISP_CLASS_DUPULICATE_ROOM) && doc->GetRoomList())
            MarkDuplicatedClasses(*doc, pane, first, end);
    } else if (pane->GetKind() == GRID_PANE_COL_HEADER) {
        UpdateVisiblePeriodLists(*doc, pane, first, end);
    }
}

void CGridCtrlEditClass2::MarkCandidateSwaps(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                             const CPoint& end)
{
    std::vector<SelCellInfo>& selection = doc.GetSelection();
    std::set<CPoint> sources;
    for (const SelCellInfo& entry : selection)
        if (IsLessonMatrix(entry.GetMatrix()))
            sources.insert(entry.GetPos());
    if (selection.empty() || sources.empty() || sources.size() > 2)
        return;

    int firstCol = first.x;
    // The column after the visible ones takes part too, where there is one.
    int lastCol = std::min(end.x, static_cast<int>(body->GetMatrixRaw()->GetColCount()) - 1);
    if (doc.GetViewMatrixType() == 1) {
        firstCol = 0;
        lastCol = static_cast<int>(body->GetMatrixRaw()->GetColCount()) - 1;
    }
    const CPoint origin = selection.front().GetPos();
    const std::vector<CPoint> sourceList(sources.begin(), sources.end());
    DocSwapPlanner planner(doc);
    std::set<CPoint> frames;
    std::set<std::pair<CPoint, CPoint>> links;
    for (int k = firstCol; k <= lastCol; ++k) {
        PlannedSet planned;
        MovePlan plan;
        std::vector<CPoint> columnFrames;
        std::vector<std::pair<CPoint, CPoint>> columnLinks;
        for (const SelCellInfo& entry : selection) {
            const CPoint source = entry.GetPos();
            const int target = k + source.x - origin.x;
            if (target < firstCol || target > lastCol)
                continue;
            MovePlan part;
            if (!planner.PlanMove(source, CPoint(target, source.y), planned, &part, true))
                continue;
            plan.insert(plan.end(), part.begin(), part.end());
            for (size_t i = 0; i + 3 < part.size(); i += 4) {
                const CPoint p1 = part[i].Pos();
                const CPoint p2 = part[i + 1].Pos();
                const CPoint p3 = part[i + 2].Pos();
                const CPoint p4 = part[i + 3].Pos();
                if (p1 == p2 && p2 == p3 && p3 == p4) {
                    columnFrames.push_back(p1);
                    continue;
                }
                columnFrames.insert(columnFrames.end(), {p2, p3, p4});
                columnLinks.insert(columnLinks.end(), {{p1, p2}, {p2, p3}, {p3, p4}, {p4, p1}});
            }
        }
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

void CGridCtrlEditClass2::MarkMaxPerHour(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                         const CPoint& end)
{
    const ColorRef color = SettingColor(SettingInfo::COLOR_DISP_MAX_NUM_PER_HOUR_OVER);
    std::vector<CPoint> overall;
    std::vector<CPoint> perGrade;
    for (int col = first.x; col < end.x; ++col) {
        doc.FindMaxPerHourOver(body->GetMatrixRaw(), col, overall, perGrade);
        for (const CPoint& pos : overall)
            body->AddFrameMarkA(pos, color, kMarkFrameWidth);
        for (const CPoint& pos : perGrade)
            body->AddFrameMarkA(pos, color, kMarkFrameWidth);
        m_maxOverall.insert(m_maxOverall.end(), overall.begin(), overall.end());
        m_maxPerGrade.insert(m_maxPerGrade.end(), perGrade.begin(), perGrade.end());
    }
}

void CGridCtrlEditClass2::MarkSameDayDuplicates(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                                const CPoint& end)
{
    const ColorRef color = SettingColor(SettingInfo::COLOR_DUPLICATE_CLASS_DAY);
    const int periods = std::max(1, doc.GetPeriodsPerDay());
    std::vector<CPoint> found;
    for (int row = first.y; row < end.y; ++row)
        for (int day = first.x / periods; day <= end.x / periods; ++day) {
            doc.FindSameDayDuplicates(body->GetMatrixRaw(), day * periods, row, found);
            for (const CPoint& pos : found)
                body->AddBarMark(pos, color, kSameDayBarHeight);
            m_sameDay.insert(m_sameDay.end(), found.begin(), found.end());
        }
}

void CGridCtrlEditClass2::MarkWarnings(CTavorinDoc& doc, CGridMatrixBase2* body, const CPoint& first,
                                       const CPoint& end)
{
    CPoint from = first;
    CPoint to = end;
    if (doc.GetViewMatrixType() == 1) {
        // The week pattern's own timetable: only the five weekdays' slots are lessons of a week.
        const int weekSlots = 5 * std::max(1, doc.GetPeriodsPerDay());
        from.x = std::min(from.x, weekSlots - 1);
        to.x = std::min(to.x, weekSlots);
    }
    const std::vector<WarningConditionManager::Marks> marks =
        doc.GetWarningConditions().RunChecks(*body->GetMatrixRaw(), from, to);
    std::map<CPoint, std::vector<const WarningConditionBase*>> flagged;
    for (const WarningConditionManager::Marks& mark : marks)
        for (const Utils::CPointCmp& pos : mark.second)
            flagged[CPoint(pos.x, pos.y)].push_back(mark.first.get());
    for (const auto& [pos, conditions] : flagged)
        for (const WarningConditionBase* condition : conditions) {
            switch (condition->GetDrawType()) {
            case WARNING_DRAW_BOLD:
                m_bold.insert(pos);
                break;
            case WARNING_DRAW_BACKGROUND:
                body->AddFillMark(pos, condition->GetColor());
                break;
            case WARNING_DRAW_FRAME:
                body->AddFrameMarkB(pos, condition->GetColor(), kWarningFrameWidth);
                break;
            case WARNING_DRAW_CORNER:
                m_cornerColors[pos] = condition->GetColor();
                break;
            case WARNING_DRAW_UNDERLINE:
                body->AddBarMark(pos, condition->GetColor(), kWarningBarHeight);
                break;
            default:
                break;
            }
            m_warningNames[pos].push_back(condition->GetName());
        }
}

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
            const CellBase2* counted = subject;
            if (subject)
                if (const CellPtr same = subject->GetSameSubject()) {
                    if (seen.count(same.get()))
                        continue;
                    seen.insert(subject);
                    counted = same.get();
                }
            for (const CellRoom2* room : lesson->GetRoom()->GetMemberRooms()) {
                const int index = roomList->IndexOf(room);
                if (index < 0)
                    continue;
                positions[static_cast<size_t>(index)].push_back(pos);
                subjects[static_cast<size_t>(index)].insert(counted);
            }
        }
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
        if (result == PeriodListUpdate::BeyondPlan)
            break;
        changed = changed || result == PeriodListUpdate::Changed;
    }
    // The selection is refreshed outside the paint: its receivers repaint at once, which the toolkit
    // forbids while painting.
    if (changed && !m_refreshQueued) {
        m_refreshQueued = true;
        CallAfter([this] {
            m_refreshQueued = false;
            if (CTavorinDoc* active = GetActiveDoc())
                active->RefreshSelection();
        });
    }
}
