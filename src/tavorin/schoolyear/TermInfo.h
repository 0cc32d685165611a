#pragma once

#include "Date.h"
#include "SerializeArchive.h"

#include <vector>

// One term (学期) of a school year: its number, from 1, and its first and last day. A school
// year runs from 1 April of year Y to 31 March of year Y + 1.
class TermInfo : public SerializeBase {
public:
    TermInfo() = default;
    TermInfo(int number, const Date& start, const Date& end) : m_number(number), m_start(start), m_end(end) {}
    ~TermInfo() override = default;

    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    const Date& GetStart() const { return m_start; }
    void SetStart(const Date& start) { m_start = start; }
    const Date& GetEnd() const { return m_end; }
    void SetEnd(const Date& end) { m_end = end; }

    // The number as a raw 32-bit integer, then both dates in the archive's time form.
    void Serialize(SerializeArchive& ar) override;

private:
    int m_number = 0;
    Date m_start;
    Date m_end;
};

// A list of terms as the document file holds it: the number of entries, then each term. A number
// the bytes left cannot hold is the archive's read error, raised before anything is allocated.
std::vector<TermInfo> ReadTermList(SerializeArchive& ar);

// The default terms of school year Y for 1, 2 or 3 terms; empty for any other count.
std::vector<TermInfo> MakeDefaultTermList(int year, int termCount);

// Moves every term, in place, to the same months and days in school year Y: January to March
// fall in Y + 1, except the start of the first term, which always lies in Y. Returns the number
// of terms.
int ShiftTermListToYear(int year, std::vector<TermInfo>& terms);
