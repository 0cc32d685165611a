/*
 * Pins down the two directions between cell values and text. Numbers and date serials become the
 * fixed text forms that reports compare against, and typed text is sorted into number, date or
 * plain text by InterpretTypedText. Date serials are counted from a zero date the caller passes
 * in, so the tests supply one.
 */
#include "CellText.h"

#include <gtest/gtest.h>

namespace {

TEST(CellText, ValuesReadAsTheReportsExpect)
{
    EXPECT_EQ(NumberCellText(12.5), "12.500000");
    EXPECT_EQ(NumberCellText(3), "3.000000");
    EXPECT_EQ(NumberCellText(-0.25), "-0.250000");
    EXPECT_EQ(NumberCellText(1e20), "100000000000000000000.000000");
    EXPECT_EQ(TrimCellText("  a b \t\r\n"), "a b");
    EXPECT_EQ(TrimCellText("\xE3\x80\x80全角\xE3\x80\x80"), "\xE3\x80\x80全角\xE3\x80\x80"); // only ASCII blanks

    // Serial 0 is this day itself, and serials count whole days from it.
    const CellDate zero{1899, 12, 30};
    EXPECT_EQ(DateCellText(45390, zero), "2024/04/08");
    EXPECT_EQ(DateCellText(45390.75, zero), "2024/04/08"); // the time of day is dropped
    // One day to the end of 1899, 31 for January and 28 for February make 60. The calendar used
    // has no 29 February 1900.
    EXPECT_EQ(DateCellText(60, zero), "1900/02/28");
    EXPECT_EQ(DateCellText(0, zero), "1899/12/30");
    EXPECT_EQ(DateSerial({2024, 4, 8}, zero), 45390);
    EXPECT_EQ(DateSerial({2024, 3, 1}, zero) - DateSerial({2024, 2, 28}, zero), 2); // leap year
    // A serial too large for any date falls back to the plain number text.
    EXPECT_EQ(DateCellText(1e300, zero), NumberCellText(1e300));
}

TEST(CellText, TextsAreTakenAsIfTyped)
{
    using Kind = TypedCell::Kind;
    // One row of the table: the typed text, the kind expected, and the one value that goes with
    // that kind. Dates are tested apart, since they need three numbers.
    struct Case {
        const char* text;
        Kind kind;
        const char* literal; // for Kind::Text
        double number;       // for Kind::Number
    };
    const Case cases[] = {
        {"'1-1", Kind::Text, "1-1", 0},
        {"'12", Kind::Text, "12", 0},
        {"''", Kind::Text, "'", 0},
        {"12", Kind::Number, "", 12},
        {"3.000000", Kind::Number, "", 3},
        {"-0.5", Kind::Number, "", -0.5},
        {" 7 ", Kind::Number, "", 7},
        {".5", Kind::Number, "", 0.5},
        {"1e3", Kind::Number, "", 1000},
        {"=A1+1", Kind::Text, "=A1+1", 0},
        {"=SUM(A1:A3)", Kind::Text, "=SUM(A1:A3)", 0},
        {"1-1", Kind::Text, "1-1", 0},
        {"12a", Kind::Text, "12a", 0},
        {"1.2.3", Kind::Text, "1.2.3", 0},
        {"inf", Kind::Text, "inf", 0},
        {"nan", Kind::Text, "nan", 0},
        {"e5", Kind::Text, "e5", 0},
        {"", Kind::Text, "", 0},
        {"2024/2/30", Kind::Text, "2024/2/30", 0},
        {"24/4/8", Kind::Text, "24/4/8", 0},
        {"2024/4/8/1", Kind::Text, "2024/4/8/1", 0},
        {"１２", Kind::Text, "１２", 0},
    };
    for (const Case& c : cases) {
        const TypedCell typed = InterpretTypedText(c.text);
        EXPECT_EQ(typed.kind, c.kind) << c.text;
        // The value is compared only for the expected kind, because the table leaves the other
        // column at a filler.
        if (c.kind == Kind::Text) {
            EXPECT_EQ(typed.text, c.literal) << c.text;
        }
        if (c.kind == Kind::Number) {
            EXPECT_DOUBLE_EQ(typed.number, c.number) << c.text;
        }
    }
    for (const char* date : {"2024/4/8", "2024/04/08", " 2024/4/8"}) {
        const TypedCell typed = InterpretTypedText(date);
        ASSERT_EQ(typed.kind, Kind::Date) << date;
        EXPECT_EQ(typed.date.year, 2024);
        EXPECT_EQ(typed.date.month, 4);
        EXPECT_EQ(typed.date.day, 8);
    }
    // A date must exist in the calendar: 29 February is accepted in the leap year 2024 and stays
    // text in 2023.
    EXPECT_EQ(InterpretTypedText("2024/2/29").kind, Kind::Date);
    EXPECT_EQ(InterpretTypedText("2023/2/29").kind, Kind::Text);
}

} // namespace
