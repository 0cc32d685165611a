#pragma once

#include "ReportFill.h"
#include "ReportResult.h"
#include "RoomSubjectSumInput.h"

// The class-by-subject summary workbook: the template copied to the input's path and its sheet
// "クラス教科集計表" filled. Written with the path; Failed when the workbook or the sheet cannot be had
// or the office refused a step. Subjects and classes the template has no place for are named as left
// out. Raises the program's exception for a missing template or a workbook another user's office holds.
ReportResult ExportXlsRoomSubjectSum(const RoomSubjectSumInput& in, const ReportFillContext& context);
