#pragma once

#include "RoomSubjectSumInput.h"

class CGridCtrlRoomSubject2;
class CGridRoomSubjectCtrl2;
class CTavorinDoc;

// What the class-by-subject grid shows (its displayed columns and rows, colour type, flags, chosen
// subjects), as the workbook export takes it.
RoomSubjectSumView RoomSubjectSumViewOf(CGridCtrlRoomSubject2& grid);

// Gives the pane's "エクセル出力" the workbook export, with a save dialog for workbooks over the pane.
void PlugRoomSubjectSumExport(CGridRoomSubjectCtrl2& pane, CTavorinDoc& doc);
