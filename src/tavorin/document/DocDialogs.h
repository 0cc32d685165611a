#pragma once

#include "CellBase2.h"
#include "Date.h"
#include "TermInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CTavorinDoc;
class PasswordCheck;

// What the initial-settings dialog ("初期設定") hands back on OK.
struct NewYearSettings {
    int schoolYear = 0;       // the calendar year in which the school year begins
    int periodsPerDay = 6;    // 6, 7 or 8
    int weekPatternCount = 1; // 1 none, 2 A/B, 3 A/B/C
    int termCount = 0;
    std::vector<TermInfo> terms; // already moved into the school year
};

// The import-pattern confirmation ("取り込み方の確認"): yes or no, and the "以後同じように処理する。"
// check box, which counts for both answers.
struct ImportConfirmAnswer {
    bool yes = false;
    bool remember = false;
};

// What the plan-update dialog hands back on OK.
struct PlanUpdateChoice {
    enum Method { ActualToPlan = 0, Rebuild = 1, LockOnly = 2 };
    int method = LockOnly;
    bool wholePeriod = false; // the actual lessons of the whole year, not only from `start` on
    Date start;
};

// What the import dialog ("年間計画表、時間割取り込み") hands back on OK.
struct WorkbookImportChoice {
    enum Type { PlanAndTimetable = 0, PlanOnly = 1, TimetableOnly = 2 };
    std::string path;
    int importType = PlanAndTimetable;
    Date start;
    Date end;
    int periodType = 0;         // 0: the dates; otherwise the document's teacher-schedule range
    std::vector<CellPtr> teachers; // whose timetable is taken over; empty: every teacher
};

// The document's own dialogs, one typed hook each, filled in by whoever installs the shell. An empty
// hook is a window that is not there: the caller gets the default-constructed answer, which is always
// the cautious one (false, nothing chosen, no change). Call them through DocDialog (DocShell.h), which
// also takes the wait cursor down and turns an exception into that same answer.
//
// A new dialog of the document is one more member here, one line in the application's list of its
// wx dialogs or placeholders (WxDocShell.cpp) and one in the recording fake of the tests.
struct DocDialogs {
    // The password of a protected file, or the current one before the password command changes it:
    // every entry is checked through the check, whose last result the caller reads. False: given up.
    std::function<bool(const std::string& hint, PasswordCheck& check)> askPassword;
    // A new password (empty: none) and its hint into the caller's buffers, which the caller wipes.
    std::function<bool(std::string& password, std::string& hint)> editPassword;
    // The start choice of the first File > New: 0 new year, -1 new year from the older workbook, 1 to 4
    // a recent file (only the entries given are offered), 5 choose a file; empty for Cancel.
    std::function<std::optional<int>(const std::vector<std::string>& recentPaths)> chooseStart;
    // The initial-settings dialog over the document, whose grade list it may edit; empty for Cancel.
    std::function<std::optional<NewYearSettings>(CTavorinDoc& doc)> newYear;
    // The master-list editor ("マスタ情報編集"); it edits the document itself.
    std::function<void(CTavorinDoc& doc)> masterListEditor;
    // Two lessons compete while the timetable patterns are applied to the dated schedules.
    std::function<ImportConfirmAnswer(const std::string& title, const std::string& message)> confirmImport;
    // The export dialog ("エクセルファイル出力"), which writes the chosen report workbooks itself.
    std::function<void(CTavorinDoc& doc)> exportWorkbooks;
    // The plan-update dialog: with an application period's text the choice of methods, without one
    // the question whether the actual lessons become the plan; empty for Cancel.
    std::function<std::optional<PlanUpdateChoice>(const std::string& applyPeriod)> updatePlan;
    // The import dialog over the document, which stores the chosen range in it on OK; empty for Cancel.
    std::function<std::optional<WorkbookImportChoice>(CTavorinDoc& doc)> chooseImport;
    // Runs the chosen import into the document as one undo step and tells the user how it ended. It
    // reads workbooks, so it lives above the document; called directly, not through DocDialog.
    std::function<void(CTavorinDoc& doc, const WorkbookImportChoice& choice)> runImport;
};
