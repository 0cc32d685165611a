#pragma once

// The document file keeps text in code page 932. Before a dialog applies its working copies it folds
// their texts (the names of master items, a lesson's free comment) as the file stores them, so they
// read back as they were stored, and refuses a text with a character the file cannot hold.

#include "CellBase2.h"

#include <optional>
#include <string>

// Folds the texts of the cell that the file keeps, in place.
void FoldCellTextsForFile(CellBase2& cell);
// The first character of those texts without a code page 932 form; none when all can be stored.
std::optional<char32_t> FindUnstorableChar(const CellBase2& cell);
// "ファイルに保存できない文字が含まれています。「c」(U+XXXX)": the character and its code, so that an
// invisible one can be found.
std::string UnstorableCharMessage(char32_t c);
