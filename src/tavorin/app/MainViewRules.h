#pragma once

// The window-free rules of the main view: where its grids go, which controls of its row are shown
// and enabled in which state, and the entries of its term list.

#include <wx/gdicmn.h>

#include <string>
#include <vector>

namespace MainView {

// The view types of the document.
enum ViewType : int { YearPlan = 0, Timetable = 1, TeacherDays = 2, TeacherDaysWithPlan = 3 };

// Edit-lock values the lock buttons set.
constexpr int kUnlocked = 128;
constexpr int kLocked = 144;

// Font sizes of the grids and the next one the font-size button chooses.
int NextFontSize(int size);
// "小", "中" or "大".
const char* FontSizeLabel(int size);

struct LayoutInput {
    wxSize client;          // the view's client area
    int rowHeight = 0;      // the height of the row of controls
    int viewType = 0;
    bool showWorkArea = true;
    int workAreaPreferred = 0; // the holding-place grid's preferred width
    int holdButtonWidth = 0;   // the width of the holding-place buttons
};

struct Layout {
    wxRect timetable;
    wxRect workArea;
    wxRect yearPlan;
    bool timetableShown = false;
    bool workAreaShown = false;
    bool yearPlanShown = false;
    int holdButtonLeft = 0;
    bool hideButtonShown = false; // ">>": the holding place is shown
    bool showButtonShown = false; // "<<": it is hidden
};

// The holding place takes its grid's preferred width and a margin for its bar and frame.
constexpr int kWorkAreaMargin = 18;
Layout ComputeLayout(const LayoutInput& input);

// The controls of the row whose state follows the view.
enum class Control {
    YearPlanMode, TimetableMode, TeacherDaysMode, PlanDisplay, Lock, Unlock, DetailColumns, CustomFields,
    WeekLabel, DisplayDate, PeriodLabel, PeriodDates, TermCombo, WeekPatternCombo, Copy, Rebuild, FontSize
};
struct ControlState {
    bool shown = true;
    bool enabled = true;
};
struct RowState {
    int viewType = 0;
    bool locked = false;
    bool anyPeriod = false; // the term choice is "任意期間"
    int weekPatterns = 1;
};
ControlState StateOf(Control control, const RowState& state);

// One entry of the term list: its text and its set of terms (1, 2, 4 the terms; 0 any period; -1 the
// whole year).
struct TermItem {
    std::string text;
    int terms = 0;
};
std::vector<TermItem> TermItems(int termCount);

} // namespace MainView
