// Hostile and random input for the text readers: nothing may throw, crash or read past
// its input (the sanitizer build watches the last two), and what the writers produce must
// read back.

#include "CSVLine.h"
#include "IniFile.h"
#include "PathUtils.h"
#include "ScratchFolder.h"
#include "TSVMatrix.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Pieces that matter to the readers, mixed with random bytes.
std::string RandomText(std::mt19937& random, std::size_t maxPieces)
{
    static const char* const pieces[] = {"\\", ",", "\"", "n", "\t", " ", "\r", "\n", ";", "=", "[", "]",
                                         "\xE3\x80\x80", "表", "ｶﾞ", "ガ", "Ａ", "a", "0", ".", "-", "*"};
    std::string text;
    const std::size_t count = random() % (maxPieces + 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (random() % 8 == 0)
            text += static_cast<char>(random());
        else
            text += pieces[random() % std::size(pieces)];
    }
    return text;
}

// What CSVLine makes of a field it reads: full-width blanks and tabs become blanks, trimmed.
std::string AsReadBack(const std::string& field)
{
    std::string folded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field.compare(i, 3, "\xE3\x80\x80") == 0) {
            folded += ' ';
            i += 2;
        } else {
            folded += field[i] == '\t' ? ' ' : field[i];
        }
    }
    return TrimBlanks(folded);
}

TEST(TextBadInputTest, ReadersNeverThrowOnRandomText)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomText(random, 40);
        EXPECT_NO_THROW(CSVLine{text}) << text;
        TSVMatrix matrix;
        EXPECT_NO_THROW(matrix.Parse(text));
        EXPECT_LE(ToHalfWidth(text).size(), text.size() * 2 + 3);
        const int width = static_cast<int>(random() % 30);
        EXPECT_LE(TextColumns(CompactPath(text, width)), std::max(width, 0)) << text;
        std::string number = text;
        TrimDecimalZeros(number);
        TrimLeadingZeros(number);
        UnquoteField(text);
        UnquoteMultilineCell(text);
        GetFirstLine(text);
        ToAbsolutePath("/base", text);
        IniFile::ParseColor(text);
    }
}

TEST(TextBadInputTest, EscapedFieldsAlwaysReadBack)
{
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> fields(1 + random() % 4);
        std::string line;
        for (std::string& field : fields) {
            do
                field = RandomText(random, 12);
            while (field.empty() || !IsValidUtf8(field));
            line += (line.empty() ? "" : ",") + CsvEscape(field);
        }
        const CSVLine read(line);
        ASSERT_EQ(read.size(), fields.size()) << line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(read[i], AsReadBack(fields[i])) << line;
    }
}

TEST(TextBadInputTest, QuotedCellsReadBackFromTheClipboardText)
{
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // Cells as a copy writes them: no tabs (they would split) and each holding a line
        // break, so that the reader takes its quotes off again.
        std::vector<std::string> cells(1 + random() % 4);
        std::string text;
        for (std::string& cell : cells) {
            cell = RandomText(random, 8);
            cell.erase(std::remove(cell.begin(), cell.end(), '\t'), cell.end());
            cell.erase(std::remove(cell.begin(), cell.end(), '\r'), cell.end());
            cell = "x\n" + cell;
            text += (text.empty() ? "" : "\t") + QuoteCell(cell);
        }
        TSVMatrix matrix;
        ASSERT_EQ(matrix.Parse(text), 1) << text;
        EXPECT_EQ(matrix[0], cells) << text;
    }
}

TEST(TextBadInputTest, SettingsFileOfRandomBytesLoadsAndSavesValues)
{
    std::mt19937 random(3);
    ScratchFolder folder;
    for (int round = 0; round < 100; ++round) {
        std::string bytes = "[S]\n";
        for (int line = 0; line < 10; ++line)
            bytes += RandomText(random, 12) + "\n";
        IniFile ini;
        EXPECT_TRUE(ini.Load(folder.Write("random.ini", bytes)));

        // Whatever the program writes, the file gives back.
        std::string value = RandomText(random, 12);
        ini.SetString("Mine", "Value", value);
        ASSERT_TRUE(ini.Save());
        IniFile back;
        back.Load(folder.File("random.ini"));
        for (char& c : value) {
            if (c == '\r' || c == '\n')
                c = ' ';
        }
        const std::string expected = TrimBlanks(value);
        // A ";" after a blank starts a comment: such values are the one known loss.
        const bool cutByComment = value.find(" ;") != std::string::npos || value.find("\t;") != std::string::npos;
        if (IsValidUtf8(value) && !cutByComment && !expected.empty()) {
            EXPECT_EQ(back.GetString("Mine", "Value", ""), expected) << value;
        }
    }
}

} // namespace
