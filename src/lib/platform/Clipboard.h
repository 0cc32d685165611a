#pragma once

#include <string>

// Puts the text on the system clipboard as plain text and hands it to the clipboard
// manager, so it stays available after the program exits. False when the clipboard cannot
// be opened.
bool SetClipboardText(const std::string& text);
