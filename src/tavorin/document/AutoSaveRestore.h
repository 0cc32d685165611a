#pragma once

#include <ctime>
#include <string>

class AutoSaveFiles;
class AutoSaveScheduler;
class CTavorinDoc;
class DocFileIO;

// The offer at start-up of the autosave copies left by runs that did not end normally.
//
// Each claimed copy is offered in turn, the newest first. Yes reads it into the document, which is
// then unsaved and the file's again, as an open would make it: bound to the file the copy was made
// of, under that file's lock, and marked restored (the window's title says so) until it is saved.
// The question names that file. Only a record that proves itself names a file (AutoSaveOrigin): a
// damaged or foreign one names none. A copy whose file is gone, whose lock another program holds
// (said as an open says it), that names no file (an unsaved document, a copy of an earlier version)
// or whose file holds later work is bound to no file, titled after the file, and its Save As opens
// in the file's folder. This run's own copy of it is written at once and only then the leftover
// goes, so a crash right after the restore still leaves the work on disk. The other leftovers stay
// for the next start. No deletes the copy offered and goes on with the next; Cancel keeps all that
// are left. A copy proven damaged is named with the offer to delete it, Yes preset; one that merely
// could not be read (no access, far too large, the memory short) is named with why and the same
// offer, No preset (kept, it is offered again at the next start); one whose password is not given
// stays. The next one is offered.
//
// A copy whose file was saved after it (AutoSaveOrigin) is no newer work: the question says that the
// file is newer and No, the answer Enter gives, deletes the copy and chooses the file.
class AutoSaveRestore {
public:
    struct Outcome {
        bool restored = false;
        // The file of a copy declined as older than it, to open when nothing else is named; empty
        // for none.
        std::string newerFile;
    };

    // The document is the one of a run that has opened nothing yet.
    static Outcome Offer(CTavorinDoc& doc, DocFileIO& io, AutoSaveFiles& files, AutoSaveScheduler& scheduler);

    // filePath: the file the copy is to be restored as; empty for none.
    static std::string QuestionText(const std::string& documentName, std::time_t copyTime,
                                    const std::string& filePath = std::string());
    static std::string NewerFileQuestionText(const std::string& documentName, std::time_t copyTime,
                                             const std::string& filePath, std::time_t fileTime);
    // damaged: the copy's bytes are no document, rather than bytes that could not be had, which the
    // reason tells (the file's name in it).
    static std::string UnreadableCopyText(const std::string& copyPath, bool damaged,
                                          const std::string& reason = std::string());
};
