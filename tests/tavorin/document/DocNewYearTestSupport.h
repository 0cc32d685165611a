#pragma once

#include "Archive.h"
#include "DocFileFormat.h"
#include "DocLockFile.h"
#include "NewYearShell.h"
#include "TavorinDoc.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Answers the new-year flow's questions and dialogs from scripts, writing what it was asked into a
// log (the document shell's, when given, so that busy-cursor changes and dialogs interleave).
class ScriptedNewYearShell : public NewYearShell {
public:
    explicit ScriptedNewYearShell(std::vector<std::string>* log = nullptr) : m_log(log ? log : &m_ownLog)
    {
        SetNewYearShell(this);
    }
    ~ScriptedNewYearShell() override { SetNewYearShell(nullptr); }
    ScriptedNewYearShell(const ScriptedNewYearShell&) = delete;
    ScriptedNewYearShell& operator=(const ScriptedNewYearShell&) = delete;

    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        m_log->push_back("yesno:" + text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<NewYearSettings> ShowNewYearDialog(CTavorinDoc& doc) override
    {
        m_log->push_back("dialog");
        ++dialogs;
        if (onDialog)
            onDialog(doc);
        return settings;
    }
    void ShowMasterListEditor(CTavorinDoc& doc) override
    {
        m_log->push_back("editor");
        ++editors;
        if (onEditor)
            onEditor(doc);
    }

    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::optional<NewYearSettings> settings; // empty: Cancel
    std::function<void(CTavorinDoc&)> onDialog;
    std::function<void(CTavorinDoc&)> onEditor;
    int dialogs = 0;
    int editors = 0;

private:
    std::vector<std::string> m_ownLog;
    std::vector<std::string>* m_log;
};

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
