/*
 * Decides which summary panes to bring up when the view type changes, from the panes visible now
 * and the set remembered for the type being entered. Start seeds that memory and Switch updates
 * it; showing the panes is left to the caller.
 */
#include "PaneSwitching.h"

#include <cstddef>

using namespace SummaryPane;

namespace {

bool IsValidType(int type)
{
    return type >= 0 && type < 4;
}

} // namespace

// Forgets all sets, then keeps only the first visible bit in kAll order: visible 6 is remembered
// as 2.
void PaneSwitcher::Start(int viewType, int visible)
{
    m_remembered = {};
    if (!IsValidType(viewType))
        return;
    for (Bit bit : kAll) {
        if (visible & bit) {
            m_remembered[static_cast<std::size_t>(viewType)] = bit;
            return;
        }
    }
}

int PaneSwitcher::Remembered(int viewType) const
{
    return IsValidType(viewType) ? m_remembered[static_cast<std::size_t>(viewType)] : 0;
}

std::vector<Bit> PaneSwitcher::Switch(int oldType, int newType, int visible)
{
    std::vector<Bit> show;
    switch (newType) {
    case 0:
        if (visible & (SubjectRoomWeek | RoomSubject | TeacherSubject))
            show.push_back(YearScheduleSum);
        break;
    case 1:
        if (visible & (YearScheduleSum | SubjectRoomWeek | RoomSubject))
            show.push_back(RoomSubject);
        if (visible & (YearScheduleSum | SubjectRoomWeek | TeacherSubject))
            show.push_back(TeacherSubject);
        break;
    case 2:
    case 3:
        // The remembered set must be read before the store below, which would overwrite it if both
        // types were the same.
        if (visible & (YearScheduleSum | SubjectRoomWeek | RoomSubject)) {
            if (Remembered(newType) & SubjectRoomWeek) {
                show.push_back(SubjectRoomWeek);
            } else {
                show.push_back(TeacherSubject);
                show.push_back(RoomSubject);
            }
        }
        break;
    default:
        break;
    }
    // The whole set is stored here, not just one bit as in Start.
    if (IsValidType(oldType))
        m_remembered[static_cast<std::size_t>(oldType)] = visible;
    return show;
}
