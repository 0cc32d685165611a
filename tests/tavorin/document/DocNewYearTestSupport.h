#pragma once

#include "Archive.h"
#include "DocDialogs.h"
#include "DocFileFormat.h"
#include "DocLockFile.h"
#include "TavorinDoc.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The document file layer as the program will have it: an open takes the lock of the file and reads
// it, a save writes it; a read that fails leaves no lock.
class LockingFileIO : public CTavorinDoc::FileIO {
public:
    bool Read(CTavorinDoc& doc, const std::string& path) override
    {
        if (m_lock.Lock(path) != DocLockFile::Result::Locked)
            return false;
        try {
            CArchive ar = CArchive::LoadFile(path);
            DocSerialize(doc).Serialize(ar);
            return true;
        } catch (...) {
            m_lock.Release();
            return false;
        }
    }
    bool Write(CTavorinDoc& doc, const std::string& path) override
    {
        try {
            CArchive ar(CArchive::store);
            DocSerialize(doc).Serialize(ar);
            ar.SaveFile(path);
            return true;
        } catch (...) {
            return false;
        }
    }
    void ReleaseLock() override { m_lock.Release(); }

    bool IsLocked() const { return m_lock.IsHeld(); }

private:
    DocLockFile m_lock;
};

// The settings the initial-settings dialog hands back for a school year.
inline NewYearSettings YearSettings(int year, int periods, int weekPatterns = 1, int terms = 3)
{
    NewYearSettings settings;
    settings.schoolYear = year;
    settings.periodsPerDay = periods;
    settings.weekPatternCount = weekPatterns;
    settings.termCount = terms;
    settings.terms = MakeDefaultTermList(year, terms);
    return settings;
}

inline std::vector<std::string> NamesOf(const HeaderCellListBase& list)
{
    std::vector<std::string> names;
    for (const CellPtr& cell : list.GetCells())
        names.push_back(cell ? cell->GetName() : std::string());
    return names;
}

// The names of a matrix's cells, row by row ("" for an empty place).
inline std::vector<std::vector<std::string>> CellNames(MatrixBase2& matrix)
{
    std::vector<std::vector<std::string>> names;
    for (const CellRow& row : matrix.GetCells()) {
        names.emplace_back();
        for (const CellPtr& cell : row)
            names.back().push_back(cell ? cell->GetName() : std::string());
    }
    return names;
}
