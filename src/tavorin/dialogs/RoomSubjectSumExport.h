#pragma once

#include "RoomSubjectSumInput.h"

#include <functional>
#include <string>

class CTavorinDoc;
class wxWindow;

// The class-by-subject pane's "エクセル出力", on the user-interface thread.

// Makes the job for the chosen workbook: the template resolved and the input gathered now, the answer
// run on the progress dialog's worker. The application hands in PrepareRoomSubjectSumExport.
using RoomSubjectSumJobMaker =
    std::function<std::function<void()>(CTavorinDoc& doc, const RoomSubjectSumView& view, const std::string& path)>;

// The key of section "Setting" that remembers the workbook written last, relative to the settings
// file's folder.
constexpr const char* kRoomSubjectSumFileKey = "CGridRoomSubjectCtrl2FileName";

// Proposes a fresh default name in the folder written to last, else in the document's own folder, else
// in the user's home; choose is the pane's save dialog (it may change the path; false cancels silently). The chosen path is remembered, then the job runs under
// the progress dialog with the pane as parent, the document in use throughout; "キャンセルしました。"
// when the user cancelled it.
void ExportRoomSubjectSumWorkbook(wxWindow* pane, CTavorinDoc& doc, const RoomSubjectSumView& view,
                                  const std::function<bool(std::string& path)>& choose,
                                  const RoomSubjectSumJobMaker& makeJob);
