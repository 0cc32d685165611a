/*
 * Pure functions that turn the view's state into font sizes, rectangles, control states and term
 * entries. They touch no window and keep no state, so the caller applies the results and calls
 * again when an input changes.
 */
#include "MainViewRules.h"

namespace MainView {

// The cycle is 14, 16, 18 and back to 14. A size outside it, such as 12, goes to 18 and so joins
// the cycle.
int NextFontSize(int size)
{
    if (size == 14)
        return 16;
    if (size == 18)
        return 14;
    return 18;
}

const char* FontSizeLabel(int size)
{
    return size == 16 ? "中" : size == 18 ? "大" : "小";
}

// Margins and gaps are 4 pixels. With a client of 1000 x 600, a row of 30 and a preferred width of
// 182, the work area is 200 wide at x 796, the timetable 788 wide at x 4, and both are 566 high.
Layout ComputeLayout(const LayoutInput& input)
{
    const int w = input.client.x;
    const int h = input.client.y;
    const int top = input.rowHeight;
    const int height = h - top - 4;
    const int workAreaWidth = input.workAreaPreferred + kWorkAreaMargin;
    const bool gridTypes = input.viewType >= Timetable && input.viewType <= TeacherDaysWithPlan;

    Layout layout;
    layout.holdButtonLeft = w - input.holdButtonWidth - 4;
    layout.timetable = wxRect(4, top, input.showWorkArea ? w - 12 - workAreaWidth : w - 8, height);
    layout.workArea = wxRect(w - workAreaWidth - 4, top, workAreaWidth, height);
    layout.yearPlan = wxRect(4, top, w - 8, height);
    layout.timetableShown = gridTypes;
    layout.workAreaShown = gridTypes && input.showWorkArea;
    layout.yearPlanShown = input.viewType == YearPlan;
    // Outside the year plan exactly one of the two buttons is shown, following showWorkArea.
    layout.hideButtonShown = input.showWorkArea && input.viewType != YearPlan;
    layout.showButtonShown = !input.showWorkArea && input.viewType != YearPlan;
    return layout;
}

// Each result is {shown, enabled}. Lock and Unlock replace each other in the timetable: editable
// requires an unlocked timetable, so a locked one also hides Copy and greys the term choice.
ControlState StateOf(Control control, const RowState& state)
{
    const int type = state.viewType;
    const bool timetable = type == Timetable;
    const bool days = type == TeacherDays || type == TeacherDaysWithPlan;
    const bool dated = type == YearPlan || days;
    const bool editable = timetable && !state.locked;
    switch (control) {
    case Control::YearPlanMode:
    case Control::TimetableMode:
    case Control::TeacherDaysMode:
    case Control::FontSize:
        return {true, true};
    case Control::PlanDisplay:
        return {days, true};
    case Control::Lock:
        return {editable, true};
    case Control::Unlock:
        return {timetable && state.locked, true};
    case Control::DetailColumns:
    case Control::CustomFields:
        return {type == YearPlan, true};
    case Control::WeekLabel:
    case Control::DisplayDate:
        return {dated, true};
    case Control::PeriodLabel:
    case Control::PeriodDates:
        return {timetable, editable && state.anyPeriod};
    case Control::TermCombo:
        return {timetable, editable};
    case Control::WeekPatternCombo:
        return {timetable, state.weekPatterns != 1};
    case Control::Copy:
        return {editable, true};
    case Control::Rebuild:
        return {timetable, editable};
    }
    return {};
}

// The terms are bits, so a range is their sum: terms 1 and 2 give 1 + 2 = 3, terms 2 and 3 give 2
// + 4 = 6. A count outside 0 to 3 gives an empty list.
std::vector<TermItem> TermItems(int termCount)
{
    const TermItem any{"任意期間", 0};
    const TermItem whole{"全期間", -1};
    switch (termCount) {
    case 0:
    case 1:
        return {any, whole};
    case 2:
        return {any, {"1学期", 1}, {"2学期", 2}, whole};
    case 3:
        return {any, {"1学期", 1}, {"2学期", 2}, {"3学期", 4}, {"1～2学期", 3}, {"2～3学期", 6}, whole};
    default:
        return {};
    }
}

} // namespace MainView
