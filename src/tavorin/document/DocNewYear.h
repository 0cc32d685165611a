#pragma once

#include "CellBase2.h"
#include "Date.h"
#include "TavorinDoc.h"

#include <string>

struct NewYearDefaults;
struct NewYearSettings;

// Making a new school year in the one document: from scratch with the master lists of the
// installation defaults, or taking over the grades, time slots, classes, subjects, teachers and
// weekly timetables of the open document or of another document file (opened into the document
// first). The flow asks its questions and shows its dialogs through the document's shell (DocShell),
// takes the defaults of a new year from the installation settings installed with it, builds the
// calendar and what depends on it, and ends in the master-list editor with an unsaved document bound
// to no file.
//
// Until the initial-settings dialog ends with OK nothing of the document is lost: Cancel puts the
// edit lock, the grade list, the modified flag and the undo history back as they were.
class DocNewYear {
public:
    // fileIO: the document's file layer, whose lock the new year lets go of (null: no lock is held).
    DocNewYear(CTavorinDoc& doc, CTavorinDoc::FileIO* fileIO);

    // False when the user declines the first question or the source file does not open; true
    // otherwise, also after Cancel in the initial-settings dialog.
    bool CreateNewYear();
    // The command that starts the flow without File > New.
    void OnCreateNewYear() { CreateNewYear(); }

    // True while a flow runs: an autosave must not write the half-built year.
    static bool IsRunning();

    // The question texts.
    static const char* const kAskCreate;
    static const char* const kAskTakeOverOpen;
    static const char* const kAskTakeOverFile;
    // The edit lock while the initial-settings dialog is open, and of a finished new year.
    static constexpr int kEditLockDialog = 16;
    static constexpr int kEditLockNewYear = 32;

private:
    // TakeOverFile: another file was opened into the document for the take-over.
    enum class Source { Fresh, TakeOver, TakeOverFile, Declined, OpenFailed };

    Source ChooseSource();
    // Steps from the kept grades up to the closed edit transaction; false after Cancel.
    bool BuildYear(bool fresh, bool openedOtherFile);
    void AdjustPeriods(int periods, int oldPeriods);
    void ClearTransientState();
    void ResetMatrices(bool fresh);
    void BuildHourList(int periods);
    void ApplyDates(const NewYearSettings& settings);
    // Both teacher-hour matrices over the hour and teacher lists, filled from the timetables for the
    // days of [start, end]; recorded nowhere, the undo history is emptied.
    void RebuildTeacherHourMatrices(const Date& start, const Date& end);
    void ShowMasterListEditor();
    void Finish();
    void ReleaseLock();

    CTavorinDoc& m_doc;
    CTavorinDoc::FileIO* m_fileIO;
};
