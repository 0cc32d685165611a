/*
 * Converts between cell values and their text. Numbers and date serials are written out by
 * NumberCellText and DateCellText, and InterpretTypedText sorts typed text into number, date or
 * plain text. Dates pass through a running day count, so a serial is simply the distance from a
 * given null date. The parsers accept only text that fits their form to the last character;
 * whatever they refuse stays text.
 */
#include "CellText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string NumberCellText(double value)
{
    // Large enough for the largest double, which has 309 digits before the point, plus sign, point
    // and six decimals. The format pads to 16 characters, which the trim removes: 1.5 gives
    // "1.500000".
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%16lf", value);
    return TrimCellText(buffer);
}

std::string TrimCellText(const std::string& text)
{
    static const char* const kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    // Blank text has no first character to cut from, so it ends here; past this point the search
    // from the back cannot fail.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

namespace {

// Howard Hinnant's days_from_civil / civil_from_days (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before, which puts the leap day last. For
    // 2024/4/8 the month becomes 1 counted from March, doy is 31 + 7 = 38, and the result is
    // 19821.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

CellDate CivilFromDays(long long z)
{
    z += 719468;
    // The shift by 146096 makes the division round down for negative values, so doe stays within 0
    // to 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CellDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    // The month must already lie within 1 to 12, as it is used as an index.
    return kDays[month - 1];
}

// [+-]digits[.digits] or [+-].digits, an optional exponent, blanks around allowed.
bool ParseDecimal(const std::string& text, double& value)
{
    const std::string t = TrimCellText(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-" do
    // not.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    // The scan above decides what counts as a number, since strtod alone would also take "inf" or
    // hexadecimal. "1e999" fits the form but overflows to infinity and is refused.
    value = std::strtod(t.c_str(), nullptr);
    return std::isfinite(value);
}

// Up to the given number of digits, at least one.
bool ReadNumber(const std::string& t, size_t& i, size_t maxDigits, int& value)
{
    const size_t start = i;
    value = 0;
    while (i < t.size() && IsDigit(t[i]) && i - start < maxDigits) {
        value = value * 10 + (t[i] - '0');
        ++i;
    }
    // A digit left over means the number was too long: "123" with two digits allowed stops after
    // 12 and fails.
    return i > start && !(i < t.size() && IsDigit(t[i]));
}

// "2024/4/8" or "2024/04/08": a four-digit year from 1900 on, a real month and day.
bool ParseYmd(const std::string& text, CellDate& date)
{
    const std::string t = TrimCellText(text);
    size_t i = 0;
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(t, i, 4, y) || i != 4 || i >= t.size() || t[i] != '/')
        return false;
    ++i;
    if (!ReadNumber(t, i, 2, m) || i >= t.size() || t[i] != '/')
        return false;
    ++i;
    if (!ReadNumber(t, i, 2, d) || i != t.size())
        return false;
    // The order matters: DaysInMonth is called only once the month is known to be valid.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return false;
    date = CellDate{y, m, d};
    return true;
}

} // namespace

long long DateSerial(const CellDate& date, const CellDate& nullDate)
{
    // The starting point of the day count cancels out: 2024/4/8 against a null date of 1899/12/30
    // gives 19821 + 25569 = 45390.
    return DaysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day)) -
           DaysFromCivil(nullDate.year, static_cast<unsigned>(nullDate.month), static_cast<unsigned>(nullDate.day));
}

std::string DateCellText(double serial, const CellDate& nullDate)
{
    // Far outside any calendar: no day to show, the number says more.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6)
        return NumberCellText(serial);
    const long long base =
        DaysFromCivil(nullDate.year, static_cast<unsigned>(nullDate.month), static_cast<unsigned>(nullDate.day));
    // Rounding down drops the time of day and also holds before the null date: 45390.75 stays on
    // day 45390, and -0.5 is the day before.
    const CellDate date = CivilFromDays(base + static_cast<long long>(std::floor(serial)));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", date.year, date.month, date.day);
    return buffer;
}

TypedCell InterpretTypedText(const std::string& text)
{
    TypedCell cell;
    // A leading apostrophe forces text and is itself dropped, so '123 gives the text 123 and not a
    // number. It has to be the very first character.
    if (!text.empty() && text.front() == '\'') {
        cell.text = text.substr(1);
        return cell;
    }
    if (ParseDecimal(text, cell.number)) {
        cell.kind = TypedCell::Kind::Number;
        return cell;
    }
    if (ParseYmd(text, cell.date)) {
        cell.kind = TypedCell::Kind::Date;
        return cell;
    }
    // Plain text keeps its surrounding blanks; only the number and date parsers trim, each on its
    // own copy.
    cell.text = text;
    return cell;
}
