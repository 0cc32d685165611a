#pragma once

#include <wx/defs.h>

// The command numbers of the main window's menus, toolbar and keys. The program's own commands
// keep the numbers they always had, less kShift, since the toolkit takes menu ids below 32767
// only; the common ones are the toolkit's stock ids.
namespace Cmd {
constexpr int kShift = 30000;
enum : int {
    // File
    FileNew = wxID_NEW,
    FileOpen = wxID_OPEN,
    FileSave = wxID_SAVE,
    FileSaveAs = wxID_SAVEAS,
    RecentFirst = wxID_FILE1, // the recent files: RecentFirst + 0 .. 3
    RecentLast = wxID_FILE4,
    AppExit = wxID_EXIT,
    SetPassword = 32929 - kShift,
    ImportWorkbook = 32822 - kShift,
    ExportWorkbook = 32789 - kShift,
    CreateNewYear = 32784 - kShift, // no menu item
    SchoolName = 32950 - kShift,
    // Edit
    EditUndo = wxID_UNDO,
    EditRedo = wxID_REDO,
    EditCopy = wxID_COPY,
    EditCut = wxID_CUT,
    EditPaste = wxID_PASTE,
    Search = 32868 - kShift,
    NextPane = 32760 - kShift,
    PrevPane = 32761 - kShift,
    // Panes
    PaneYearScheduleSum = 32840 - kShift,
    PaneRoomSubject = 32841 - kShift,
    PaneTeacherSubject = 32919 - kShift, // toolbar only
    PaneSubjectRoomWeek = 32844 - kShift,
    PaneDay = 32845 - kShift,
    PaneSetting = 32854 - kShift,
    ViewToolBar = 32762 - kShift,
    ViewStatusBar = 32763 - kShift,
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
    // Help
    HelpOnline = wxID_HELP,
    AppAbout = wxID_ABOUT,
};
} // namespace Cmd
