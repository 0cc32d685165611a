#include "SummaryPanes.h"

#include "DockPanes.h"
#include "DlgCtrlWnd.h"
#include "MainFrame.h"
#include "SumPeriodPanes.h"
#include "WeekSummaryPane.h"
#include "YearSummaryPanes.h"

namespace {

template <class Pane>
Pane* ContentOf(const CMainFrame& frame, int paneId)
{
    const DockPane* pane = frame.GetPane(paneId);
    return pane ? dynamic_cast<Pane*>(pane->GetContent()) : nullptr;
}

template <class Pane, class... Args>
Pane* Host(CMainFrame& frame, int paneId, Args&&... args)
{
    DockPane* pane = frame.GetPane(paneId);
    if (!pane)
        return nullptr;
    auto* content = new Pane(pane->GetPage(), frame.GetDocument(), std::forward<Args>(args)...);
    pane->Host(content);
    return content;
}

} // namespace

SummaryPanes HostSummaryPanes(CMainFrame& frame)
{
    SummaryPanes panes;
    panes.roomSubject = Host<CGridRoomSubjectCtrl2>(frame, PaneId::RoomSubject, frame.GetView());
    panes.subjectRoomWeek = Host<CGridSubjectRoomWeekSumCtrl>(frame, PaneId::SubjectRoomWeek);
    panes.yearScheduleSum = Host<CGridYearScheduleSumCtrl>(frame, PaneId::YearScheduleSum);
    panes.teacherSubject = Host<CGridTeacherSubjectCtrl>(frame, PaneId::TeacherSubject, frame.GetView());
    return panes;
}

SummaryPanes FindSummaryPanes(const CMainFrame& frame)
{
    SummaryPanes panes;
    panes.roomSubject = ContentOf<CGridRoomSubjectCtrl2>(frame, PaneId::RoomSubject);
    panes.subjectRoomWeek = ContentOf<CGridSubjectRoomWeekSumCtrl>(frame, PaneId::SubjectRoomWeek);
    panes.yearScheduleSum = ContentOf<CGridYearScheduleSumCtrl>(frame, PaneId::YearScheduleSum);
    panes.teacherSubject = ContentOf<CGridTeacherSubjectCtrl>(frame, PaneId::TeacherSubject);
    return panes;
}

bool RunStandardHoursDialog(wxWindow* parent, CTavorinDoc& doc)
{
    CEditDefaoutYearHourDlg dialog(parent, doc);
    return dialog.ShowModal() == wxID_OK;
}
