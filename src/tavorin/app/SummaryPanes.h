#pragma once

// The summary panes in the main window's pane pages, and the standard-hours dialog the frame's
// standard-hours edit shows.

class CMainFrame;
class CTavorinDoc;
class CGridRoomSubjectCtrl2;
class CGridSubjectRoomWeekSumCtrl;
class CGridYearScheduleSumCtrl;
class CGridTeacherSubjectCtrl;
class wxWindow;

struct SummaryPanes {
    CGridRoomSubjectCtrl2* roomSubject = nullptr;
    CGridSubjectRoomWeekSumCtrl* subjectRoomWeek = nullptr;
    CGridYearScheduleSumCtrl* yearScheduleSum = nullptr;
    CGridTeacherSubjectCtrl* teacherSubject = nullptr;
};

// Makes the four panes in their pages and starts them; once per frame.
SummaryPanes HostSummaryPanes(CMainFrame& frame);
// The four panes a frame hosts (none before HostSummaryPanes).
SummaryPanes FindSummaryPanes(const CMainFrame& frame);

// "標準コマ設定" over the document's standard week; true for OK.
bool RunStandardHoursDialog(wxWindow* parent, CTavorinDoc& doc);
