/*
 * Connects the class-by-subject pane to the workbook export. The handler takes a snapshot of what
 * the grid displays and hands it over with the document and a file chooser.
 */
#include "RoomSubjectSumPlug.h"

#include "CellMaster.h"
#include "FileChoice.h"
#include "GridCtrlRoomSubject2.h"
#include "GridMatrixBase2.h"
#include "RoomSubjectSumExport.h"
#include "RoomSubjectSumWriter.h"
#include "SumPeriodPanes.h"

RoomSubjectSumView RoomSubjectSumViewOf(CGridCtrlRoomSubject2& grid)
{
    RoomSubjectSumView view;
    if (CGridMatrixBase2* body = grid.GetBody()) {
        // The display map has to be up to date before the counts and positions are read. Columns
        // are then looked up along display row 0 and rows along display column 0.
        body->EnsureDisplayMap();
        const GridSize shown = body->GetDisplayCount();
        for (int c = 0; c < shown.cx; ++c)
            view.columns.push_back(body->DisplayToMatrix(CPoint(c, 0)).x);
        for (int r = 0; r < shown.cy; ++r)
            view.rows.push_back(body->DisplayToMatrix(CPoint(0, r)).y);
    }
    view.colorType = grid.GetColorType();
    view.showAll = grid.GetDrawAllCell();
    view.sumWithTT = grid.GetSumWithTT();
    view.chosenSubjects.assign(grid.GetCustomCountSubjects().begin(), grid.GetCustomCountSubjects().end());
    return view;
}

void PlugRoomSubjectSumExport(CGridRoomSubjectCtrl2& pane, CTavorinDoc& doc)
{
    // The snapshot is taken at each call, so it follows later changes in the grid. Pane and
    // document are captured by reference and must outlive the handler.
    pane.SetExportHandler([&pane, &doc] {
        ExportRoomSubjectSumWorkbook(
            &pane, doc, RoomSubjectSumViewOf(*pane.GetGrid()),
            [&pane](std::string& path) { return ChooseExcelFile(&pane, path, false); }, PrepareRoomSubjectSumExport);
    });
}
