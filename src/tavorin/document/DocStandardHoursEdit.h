#pragma once

#include "MatrixBase2.h"

#include <vector>

class CTavorinDoc;

// The standard weekly hours edited in a modal dialog as one undo step. Every change made while the
// dialog is open goes into one command group of the document's history (undo and redo are off
// meanwhile); OK closes the group, first offering to apply the changed standard hours to every day
// of the year, and Cancel undoes the group, leaving the document and its history as they were.
class DocStandardHoursEdit {
public:
    static constexpr const char* kNoYearMessage = "新規作成後に利用可能です";
    static constexpr const char* kApplyQuestion =
        "編集結果を年間計画表全体に反映して、年間の時間コマを初期状態にしますか？\n";

    explicit DocStandardHoursEdit(CTavorinDoc& doc);
    // An edit left open is cancelled.
    ~DocStandardHoursEdit();
    DocStandardHoursEdit(const DocStandardHoursEdit&) = delete;
    DocStandardHoursEdit& operator=(const DocStandardHoursEdit&) = delete;

    // Takes the snapshot and opens the group; false, after telling the user, before a school year
    // exists.
    bool Begin();
    // OK: with ask, the question, and on Yes the changed places applied to the year; then the group
    // becomes one undo step (none when nothing changed).
    void Finish(bool ask);
    void Cancel();

    // The places where the snapshot and the matrix now differ.
    std::vector<CPoint> ChangedPlaces();

private:
    CTavorinDoc& m_doc;
    CellGrid m_snapshot;
    bool m_open = false;
    bool m_wasModified = false;
};
