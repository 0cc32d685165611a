#pragma once

// The command numbers of the main window's menus, toolbar and keys: the numbers the commands
// always had, less kShift, since the toolkit takes menu ids below 32767 only. None is a stock id
// of the toolkit, which would add keys of its own (Ctrl+Q, F1) to the menus.
namespace Cmd {
constexpr int kShift = 30000;
enum : int {
    // File
    FileNew = 57600 - kShift,
    FileOpen = 57601 - kShift,
    FileSave = 57603 - kShift,
    FileSaveAs = 57604 - kShift,
    RecentFirst = 57616 - kShift, // the recent files: RecentFirst + 0 .. 3
    RecentLast = 57619 - kShift,
    AppExit = 57665 - kShift,
    SetPassword = 32929 - kShift,
    ImportWorkbook = 32822 - kShift,
    ExportWorkbook = 32789 - kShift,
    CreateNewYear = 32784 - kShift, // no menu item
    SchoolName = 32950 - kShift,
    // Edit
    EditUndo = 57643 - kShift,
    EditRedo = 57644 - kShift,
    EditCopy = 57634 - kShift,
    EditCut = 57635 - kShift,
    EditPaste = 57637 - kShift,
    Search = 32868 - kShift,
    NextPane = 57680 - kShift,
    PrevPane = 57681 - kShift,
    // Panes
    PaneYearScheduleSum = 32840 - kShift,
    PaneRoomSubject = 32841 - kShift,
    PaneTeacherSubject = 32919 - kShift, // toolbar only
    PaneSubjectRoomWeek = 32844 - kShift,
    PaneDay = 32845 - kShift,
    PaneSetting = 32854 - kShift,
    ViewToolBar = 59392 - kShift,
    ViewStatusBar = 59393 - kShift,
    YearScheduleFields = 32924 - kShift,
    // Master lists and the year
    EditGrades = 32849 - kShift,
    EditHourTypes = 32850 - kShift,
    EditClasses = 32851 - kShift,
    EditSubjects = 32852 - kShift,
    EditTeachers = 32853 - kShift,
    EditTerms = 32860 - kShift,
    EditDefaultYearHours = 32921 - kShift,
    UpdatePlan = 32878 - kShift,
    RebuildTeacherSchedules = 32880 - kShift, // no menu item
    // The grids' context menus
    GridEditLesson = 32773 - kShift,
    GridDeleteHeld = 32775 - kShift,
    GridDeleteCompletely = 32777 - kShift,
    GridEditTeacher = 32795 - kShift,
    GridEditClass = 32801 - kShift,
    GridEditSubject = 32802 - kShift,
    GridEditDay = 32797 - kShift,
    GridHeldByClass = 32812 - kShift,
    GridHeldStoredOrder = 32813 - kShift,
    GridClearHeld = 32815 - kShift,
    GridDeleteSameHeld = 32820 - kShift,
    GridSetStandardHours = 32829 - kShift,
    GridRevertToPlan = 32858 - kShift,
    // Help
    HelpOnline = 57670 - kShift,
    AppAbout = 57664 - kShift,
};
} // namespace Cmd
