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
// then unsaved and bound to no file, titled after the file the copy was made of; this run's own
// copy of it is written at once and only then the leftover goes, so a crash right after the restore
// still leaves the work on disk. The other leftovers stay for the next start. No deletes the copy
// offered and goes on with the next; Cancel keeps all that are left. A copy that cannot be read is
// reported by the read and stays; the next one is offered.
class AutoSaveRestore {
public:
    // The document is the one of a run that has opened nothing yet.
    static bool Offer(CTavorinDoc& doc, DocFileIO& io, AutoSaveFiles& files, AutoSaveScheduler& scheduler);

    static std::string QuestionText(const std::string& documentName, std::time_t copyTime);
};
