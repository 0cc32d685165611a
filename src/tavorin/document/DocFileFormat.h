#pragma once

#include "Date.h"
#include "DocFileCells.h"
#include "DocPassword.h"
#include "SerializeArchive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CTavorinDoc;
class HeldColumnsReading;

// The document file: one routine reads the whole school year from a loading archive or writes it to
// a storing one (the layout and its versions are in DocFileVersions.h). Made on the stack for one
// read or write.
//
// Failures are raised, never caught here: ThrowException for the program's own errors (a format word
// this reader does not know, a refused or wrong password, a damaged cell map, a list too long to
// save) and CArchiveException for a file that ends early or holds sizes its bytes cannot back. The
// caller reports them and empties the document; a failed read leaves it as far as it was read.
class DocSerialize {
public:
    // The password words come from the installation settings; prompt asks for the password of a
    // protected file (the dialog in the program, a fixed answer in tests). No prompt refuses
    // every protected file.
    explicit DocSerialize(CTavorinDoc& doc, DocPassword password = DocPassword(), PasswordPrompt prompt = {});
    ~DocSerialize();
    DocSerialize(const DocSerialize&) = delete;
    DocSerialize& operator=(const DocSerialize&) = delete;

    void Serialize(CArchive& ar);

    // What the record readers could not take whole; the caller shows them together once the file
    // has opened. Empty after a write.
    const std::vector<std::string>& GetLoadWarnings() const { return m_warnings; }

    // The tagged sections of this routine. A reader answers false, consuming nothing, for a tag that
    // is not its own.
    // The corrections of classes and subjects, of listed pairs and of pairs not listed now
    // (DocFileCorrections.cpp).
    void WriteRoomSubjectOffsetInfo(SerializeArchive& ar);
    bool ReadRoomSubjectOffsetInfo(const std::string& tag, SerializeArchive& ar);
    void WriteSubjectRoomOffsetInfo(SerializeArchive& ar);
    bool ReadSubjectRoomOffsetInfo(const std::string& tag, SerializeArchive& ar);
    void WriteUnlistedPairCorrections(SerializeArchive& ar);
    bool ReadUnlistedPairCorrections(const std::string& tag, SerializeArchive& ar);
    void WriteDayOnlyList(SerializeArchive& ar);
    bool ReadDayOnlyList(const std::string& tag, SerializeArchive& ar);
    void WriteWarningConditions(SerializeArchive& ar);
    // Sets stop when an unknown kind ended the reading of the conditions, and with it of the file.
    bool ReadWarningConditions(const std::string& tag, SerializeArchive& ar, bool& stop);
    void WriteCustomCountSubjects(SerializeArchive& ar);
    bool ReadCustomCountSubjects(const std::string& tag, SerializeArchive& ar);
    // The hour types held in the holding places, with the lessons they carry, and the teachers no longer
    // listed of lessons that held columns carry (DocFileHeldColumns.cpp). A reader gathers these sections;
    // PutHeldColumns puts them into the holding places once every section is read.
    void WriteHeldHourTypes(SerializeArchive& ar);
    void WriteHeldColumnTeachers(SerializeArchive& ar);
    bool ReadHeldHourTypes(const std::string& tag, SerializeArchive& ar);
    void PutHeldColumns(SerializeArchive& ar);

    // The message that refuses to save a document whose teacher, class or subject list is longer
    // than a lesson's one-byte positions can name; empty when all fit.
    static std::string CheckListCaps(CTavorinDoc& doc);

private:
    void Store(CArchive& ar);
    void Load(CArchive& ar);
    void StoreBody(SerializeArchive& ar);
    void LoadBody(SerializeArchive& ar);
    void LoadOldGrades(SerializeArchive& ar);
    void LoadDatesAndTerms(SerializeArchive& ar);
    void StoreTaggedSections(SerializeArchive& ar);
    void LoadTaggedSections(SerializeArchive& ar);
    void ReadTaggedSections(SerializeArchive& ar);
    void SerializePatterns(SerializeArchive& ar);
    void SerializeMaps(SerializeArchive& ar);
    DocFileLists Lists() const;

    CTavorinDoc& m_doc;
    DocPassword m_password;
    PasswordPrompt m_prompt;
    std::vector<std::string> m_warnings;
    std::unique_ptr<HeldColumnsReading> m_heldReading;
};

// The term-date move of loading: a term date more than a school year after the year's first day
// (calendar year startYear) is moved back a year at a time until it is not. Dates are never moved
// forward.
Date MoveTermStartIntoYear(const Date& date, int startYear);
Date MoveTermEndIntoYear(const Date& date, int startYear);
