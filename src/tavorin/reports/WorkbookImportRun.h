#pragma once

#include "DocDialogs.h"

class CTavorinDoc;

// The import the user chose in the import dialog, on the user-interface thread with the wait cursor:
// the timetables' edit lock lifted, one edit for everything read, then the ending message ("取り込み
// 完了しました！", "変更箇所はありませんでした。" or the failure's own), with the cells whose
// characters had to be replaced. What was recorded before a failure stays as one undo step. The
// timetables' read-only flags, the move-limit option, the view type and the week pattern are as they
// were afterwards, whatever happened. Never throws.
void RunWorkbookImport(CTavorinDoc& doc, const WorkbookImportChoice& choice);

inline constexpr const char* kImportDoneMessage = "取り込み完了しました！";
inline constexpr const char* kImportNoChangeMessage = "変更箇所はありませんでした。";
