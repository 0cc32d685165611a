#pragma once

#include "ReportFill.h"
#include "ReportResult.h"
#include "RoomSubjectSumInput.h"

#include <functional>

// The class-by-subject summary workbook: the template copied to the input's path and its sheet
// "クラス教科集計表" filled. Written with the path; Failed when the workbook or the sheet cannot be had
// or the office refused a step. Subjects and classes the template has no place for are named as left
// out. Raises the program's exception for a missing template or a workbook another user's office holds.
ReportResult ExportXlsRoomSubjectSum(const RoomSubjectSumInput& in, const ReportFillContext& context);

// The summary pane's export job. On the user-interface thread: the working copy of the template
// (resolving may ask whether to take a newer shipped one) and the gathered input; what it answers runs
// on the progress dialog's worker (RunRoomSubjectSumExport).
std::function<void()> PrepareRoomSubjectSumExport(CTavorinDoc& doc, const RoomSubjectSumView& view,
                                                  const std::string& path);

// On the worker: the template check, the fill, then the workbook opened or the failure told, through
// DocProgress and the document's shell only. A template that is not there ends the job silently after
// its first step.
void RunRoomSubjectSumExport(const RoomSubjectSumInput& in);
