#pragma once

// The toolkit's own words (its file chooser, the chooser's overwrite question, a text field's menu)
// in the language of the user's desktop, as every other program there shows them, while everything
// the program reads and writes keeps the plain "C" conventions it is written in: numbers, dates,
// orders of names and the handling of characters do not follow the locale, so a file saved under
// one language opens and prints the same under another.
//
// The system's own error texts (file errors, failed tasks) stay as they were, in English: translated,
// the C library would hand them over in the characters of the plain locale, every Japanese letter a
// question mark.

class wxWindow;

// Once, before or as the toolkit starts: takes the messages' language from LC_ALL, LC_MESSAGES or
// LANG. A language not installed leaves the messages plain.
void TakeUserLanguage();

// The program's own buttons keep the captions it gives them in every language: wx hands a button whose
// caption is the English one of its kind ("OK" on OK) to the toolkit as the toolkit's own, which the
// toolkit then translates ("OK(O)"). Such buttons among the window's children get the caption the toolkit
// gives them under "C", their mnemonic with it.
void KeepButtonCaptions(wxWindow& window);
