#pragma once

// The summary panes in the main window's pane pages, and the standard-hours dialog the frame's
// standard-hours edit shows.

#include <functional>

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

// Hosts the four panes in their pages, once per frame: each is made and started when its page first shows
// or its content is first asked for, so that a pane behind another tab costs the start nothing.
// roomSubjectMade is given the class-by-subject pane once it is made.
void HostSummaryPanes(CMainFrame& frame, std::function<void(CGridRoomSubjectCtrl2&)> roomSubjectMade = {});
// The four panes a frame hosts (none before HostSummaryPanes), each made now if it was still waiting.
SummaryPanes FindSummaryPanes(const CMainFrame& frame);

// "標準コマ設定" over the document's standard week; true for OK.
bool RunStandardHoursDialog(wxWindow* parent, CTavorinDoc& doc);
