#pragma once

// The class lists of a period header (a dated period or an hour type heading a timetable column):
// list A the classes taught two or more subjects in that period, list B the classes that should have
// a lesson then and have none. The document raises a header's list flag when its column's lessons
// change; the lists are worked out again only then, by whoever shows them next (the timetable grid's
// column header, the day pane).

class CTavorinDoc;
class MatrixBase2;

enum class PeriodListUpdate {
    Unchanged,  // no header with both lists and a raised flag, or nothing changed
    Changed,    // a list or the flag changed
    BeyondPlan, // a dated period past the last day of the yearly plan: left as it was
};

// Brings the lists of the header of one column of the matrix up to date when its flag is raised.
// Expected classes are those whose fill check is on and, for a dated period, whose grade has an hour
// type at that period of the day; a combined class counts for its member classes, and subjects that
// count as the same are one subject.
PeriodListUpdate UpdatePeriodLists(CTavorinDoc& doc, MatrixBase2& matrix, int col);
