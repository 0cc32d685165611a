#pragma once

#include "CellMaster.h"
#include "TavorinDoc.h"

// Makes a test's document the active one, with the file-wide "last year's room" default off, for as
// long as it lives. Declared right after the document, it ends before the document does.
class ActiveDocumentScope {
public:
    explicit ActiveDocumentScope(CTavorinDoc& doc)
    {
        SetActiveDoc(&doc);
        SetLastYearRoom2DefaultFlag(false);
    }
    ~ActiveDocumentScope()
    {
        SetLastYearRoom2DefaultFlag(false);
        SetActiveDoc(nullptr);
    }
    ActiveDocumentScope(const ActiveDocumentScope&) = delete;
    ActiveDocumentScope& operator=(const ActiveDocumentScope&) = delete;
};
