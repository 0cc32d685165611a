#pragma once

#include <map>
#include <set>
#include <string>

class CellClass2;
class CellSubject2;
class HeaderCellListBase;

// Texts ordered as the school's texts sort in code page 932, byte by byte (英語 before 理科), so a
// cell stacks its lines as the printed timetables always have.
struct Cp932Less {
    bool operator()(const std::string& a, const std::string& b) const;
};

// The lessons of one class in one period of a timetable report: what the cell prints is made from
// these by MakeCombinedSubjectLabel.
struct ClassCellLessons {
    std::set<std::string, Cp932Less> texts;
    // The subjects that gave a name, by their place in the subject list.
    std::map<int, const CellSubject2*> subjects;

    // A lesson's free comment, or its subject's name (a team-teaching subject's by the subject it
    // counts as); a lesson with neither adds an empty text.
    void Add(const CellClass2& lesson, HeaderCellListBase& subjectList);
};

// The cell's label: two linked subjects that meet in the cell become one name (the longer name when it
// holds the shorter, else the later subject's name before the earlier's, with the school spellings
// 技家, 保体 and 音美), then the texts one per line. Empty when the cell holds nothing.
std::string MakeCombinedSubjectLabel(ClassCellLessons cell, HeaderCellListBase& subjectList);
