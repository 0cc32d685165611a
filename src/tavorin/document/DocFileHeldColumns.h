#pragma once

#include "DocFileCells.h"
#include "SerializeArchive.h"

#include <memory>
#include <string>
#include <vector>

class CTavorinDoc;

// The sections of one file that keep what the holding places' block cannot: the hour types held with
// their columns, and the teachers, no longer listed, of lessons that held columns carry. They are
// gathered as the tagged sections are read and put into the holding places once all are read, the held
// hour types first, since the teachers' section names rows as the writer saw them. Of a kind found more
// than once the first is read and the rest are named in a warning (DocFileHeldColumns.cpp).
class HeldColumnsReading {
public:
    HeldColumnsReading();
    ~HeldColumnsReading();
    HeldColumnsReading(const HeldColumnsReading&) = delete;
    HeldColumnsReading& operator=(const HeldColumnsReading&) = delete;

    // Reads the section of the tag; false, consuming nothing, for a tag that is not one of these.
    // Damage inside a section is named in the archive's warnings at once.
    bool Read(const std::string& tag, SerializeArchive& ar, const DocFileLists& lists);
    // Puts what was read into the document's holding places; names in the archive's warnings what was
    // dropped.
    void Finish(CTavorinDoc& doc, SerializeArchive& ar);

private:
    struct Sections;
    std::unique_ptr<Sections> m_sections;
};
