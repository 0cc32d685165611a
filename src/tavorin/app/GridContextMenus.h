#pragma once

// The context menus of the main view's and the summary panes' grids, by the numbers the view answers for a pane; their items
// carry the command numbers of CommandIds.h.

#include <memory>

class wxMenu;

namespace GridMenu {
enum : int {
    TimetableBody = 119,   // a teacher row of the timetable
    TimetableBand = 341,   // the day band below the last teacher
    TimetableColumn = 179, // the period headers
    TimetableRow = 328,    // the teacher names, also of the teacher summary
    WorkArea = 201,        // the holding place
    YearPlan = 340,        // the year plan's days and fields
    SummaryRoomRow = 329,  // the class names of a summary
    SummarySubjectColumn = 330, // the subject names of a summary
};
}

// The menu of the number; none for any other.
std::unique_ptr<wxMenu> MakeGridContextMenu(int menuId);
