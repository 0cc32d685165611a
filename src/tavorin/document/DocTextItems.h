#pragma once

#include <string>

class CArchiveTextException;
class CTavorinDoc;

// Texts of the document named for the user, where something about one of them must be said: a
// damaged text read from a file, a text the file cannot hold.

// "先生「𠮷田」" when a master list entry carries the text as its name or short name, else "「𠮷田」";
// long texts are cut.
std::string DocTextItemName(const CTavorinDoc& doc, const std::string& text);
// Empty when no master list entry carries the text.
std::string DocMasterItemName(const CTavorinDoc& doc, const std::string& text);

// Why a save stopped before writing: "先生「𠮷田」の「𠮷」はファイルに保存できない文字です。"
std::string UnstorableTextMessage(const CTavorinDoc& doc, const CArchiveTextException& refusal);
