#pragma once

#include <optional>
#include <string>

// Puts the text on the system clipboard as plain text and hands it to the clipboard
// manager, so it stays available after the program exits. False when the clipboard cannot
// be opened.
bool SetClipboardText(const std::string& text);

// The plain text the system clipboard offers now; none when it offers no text or cannot be read.
// Waits for the owner's answer (another program's), running the event loop meanwhile.
std::optional<std::string> GetClipboardText();
