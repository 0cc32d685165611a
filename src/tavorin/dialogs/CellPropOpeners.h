#pragma once

// The openers of the property dialogs: each turns the open document's selection into the targets of
// one dialog, runs it modally and answers true when it ended with OK. The grids and panes open the
// editing dialogs only through these.

#include "CellPosition.h"

#include <string>
#include <vector>

// Item mode on the teacher, class or subject list: the selected cells with their rows (teachers,
// classes) or columns (subjects) as indexes.
bool ShowCellPropTeacherDlg();
bool ShowCellPropRoomDlg();
bool ShowCellPropSubjectDlg();
// The subject dialog opened to set the selected subjects' corrections (a summary's subject header): it
// comes up on the actual correction, so that a value typed at once goes there.
bool ShowSubjectCorrectionDlg();

// The lessons selected in the main timetable; a blank lesson shows the teacher of its row. Refused on a
// read-only timetable. With nothing selected, the weekly comments of the clicked column's day.
bool ShowCellPropClassDlg(const CPoint& clicked);

// The class-subject corrections of the selected sum cells.
bool ShowCellPropSumRoomSubjectDlg();

// Teacher schedules only: the selected pairs with a teacher in the pair-correction dialog, else the
// class-subject corrections of the pairs with a class.
bool ShowCellPropSubjectRoomWeekDlg();

// The standard hour type of the selected hour-type cells, chosen in the hour-type picker.
bool ShowPopupHourType();

// The year plan's selected cells, by their kind and field: the hour-type picker, the report comment
// dialogs, the text dialog or the week dialog, applied through the document. The column widths and row
// heights size the text dialog; typed is the text typed on the grid that opened it (empty: none), which
// opens only a free-text dialog, starting with it. Mixed kinds open nothing.
bool ShowCellPropFldDlg(const std::vector<int>& colWidths, const std::vector<int>& rowHeights,
                        const std::string& typed);

// One text field of a day of the year plan in the text dialog, sized to the field's cell; the changed text
// is one edit.
bool ShowDayFldTextDlg(int day, int field, int width, int height);

// The week dialog started from one day's state (week number reading 0, letter -1 none, 0 A, 1 B, 2 C),
// applied to the selected days.
bool ShowDayWeekNoABDlg(bool weekNoCleared, int letter);

// The weekly timetables' header and remarks of the day, in the teacher schedule only; each of the two
// fields that changed is one edit.
bool ShowWeekReportCommentDlg(int day);
