/*
 * Registers a factory for each of four summary grids with the main window's dock panes, and looks
 * the grids up again by pane id. Hosting and lookup must name the same class for an id, because
 * the lookup casts to it. A separate function runs a modal dialog on the document.
 */
#include "SummaryPanes.h"

#include "DockPanes.h"
#include "DlgCtrlWnd.h"
#include "MainFrame.h"
#include "MatrixSumRoomSubject2.h"
#include "SumPeriodPanes.h"
#include "TavorinDoc.h"
#include "WeekSummaryPane.h"
#include "YearSummaryPanes.h"

namespace {

template <class Pane>
Pane* ContentOf(const CMainFrame& frame, int paneId)
{
    const DockPane* pane = frame.GetPane(paneId);
    // Content of another class gives null, just as a missing pane does.
    return pane ? dynamic_cast<Pane*>(pane->GetContent()) : nullptr;
}

// The pane is made when its page first shows, or when its content is first asked for.
template <class Pane, class... Args>
void HostWhenShown(CMainFrame& frame, int paneId, std::function<void(Pane&)> made, Args... args)
{
    DockPane* pane = frame.GetPane(paneId);
    if (!pane)
        return;
    // The factory runs later: it holds its own copies of the arguments, but the pane and the frame
    // must still exist then.
    pane->HostWhenShown([pane, &frame, made = std::move(made), args...] {
        auto* content = new Pane(pane->GetPage(), frame.GetDocument(), args...);
        // Calling an empty std::function would throw, and three of the panes pass none.
        if (made)
            made(*content);
        return content;
    });
}

} // namespace

void HostSummaryPanes(CMainFrame& frame, std::function<void(CGridRoomSubjectCtrl2&)> roomSubjectMade)
{
    // The class summary is bound through every new contents as when its pane was made at once.
    frame.GetDocument().GetSummary<MatrixSumRoomSubject2>();
    // GetView() is evaluated here, not when the pane is made.
    HostWhenShown<CGridRoomSubjectCtrl2>(frame, PaneId::RoomSubject, std::move(roomSubjectMade), frame.GetView());
    HostWhenShown<CGridSubjectRoomWeekSumCtrl>(frame, PaneId::SubjectRoomWeek, {});
    HostWhenShown<CGridYearScheduleSumCtrl>(frame, PaneId::YearScheduleSum, {});
    HostWhenShown<CGridTeacherSubjectCtrl>(frame, PaneId::TeacherSubject, {}, frame.GetView());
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
    // Any result but OK, such as Cancel, returns false.
    CEditDefaoutYearHourDlg dialog(parent, doc);
    return dialog.ShowModal() == wxID_OK;
}
