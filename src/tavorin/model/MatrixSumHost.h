#pragma once

#include "CellBase2.h"
#include "Date.h"

#include <string>
#include <tuple>
#include <vector>

class HeaderCellListBase;
class MatrixBase2;
class SubjectRoomWatch;

// What the summary matrices ask of the open document beyond DocumentServices: the lazily rebuilt
// subject-class pair list and the terms. The document implements it next to DocumentServices and the
// summaries find it through the active document, so the model never links the document library.
class MatrixSumHost {
public:
    virtual ~MatrixSumHost() = default;

    // Refills the pair list when it is marked stale; nothing otherwise.
    virtual void BuildSubjectRoomList() = 0;
    // Keeps the pairs aside to be handed out again, empties the list and marks it stale; false when it
    // was empty already.
    virtual bool ResetSubjectRoomList() = 0;
    // The term holding the date, as its index in the document's term list (searched from the last
    // term); -1 when no term holds it. Only equality of two answers matters to the summaries.
    virtual int FindTermIndex(const Date& date) = 0;
    // What the lessons of both dated timetables name, which the pair list is derived from.
    virtual SubjectRoomWatch& GetSubjectRoomWatch() = 0;
    // Whether a pair of the pair list as it stands refers to an item of the kind by name under one of
    // the two names (ListNamesByName): a rename between them changes what that pair stands for.
    virtual bool PairsNameByName(int kind, const std::string& one, const std::string& other) const = 0;
};

// The active document as a summary host; null when there is none or it is no host.
MatrixSumHost* GetMatrixSumHost();

// (subject, class or none, teacher row) named by some lesson of the dated timetables.
using LessonCombination = std::tuple<const CellBase2*, const CellBase2*, int>;

// The pairs the document's pair list holds, derived from the teachers' subjects crossed with every
// class and from the lessons of both teacher-hour matrices (either may be null): per subject, first one
// class-less pair per teacher who teaches it, then per class a teacher-less pair followed by one pair
// per teacher of that class, teachers in list order. The list keeps them as given: two subjects with
// the same short name give pairs of the same name that differ by their triple.
// previous: the last list, whose pairs may be handed out again for the very items they were made
// from, never for another item found by a name. combinations: what the lessons of
// actual and plan name, when the caller knows it already; null to read every lesson.
CellVector MakeSubjectRoomCells(HeaderCellListBase& teachers, HeaderCellListBase& rooms, HeaderCellListBase& subjects,
                                MatrixBase2* actual, MatrixBase2* plan, const CellVector& previous,
                                const std::vector<LessonCombination>* combinations = nullptr);

