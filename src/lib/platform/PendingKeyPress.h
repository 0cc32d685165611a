#pragma once

// A key press that opens a dialog before it can act, handed on to that dialog as the toolkit's own
// event, so that it does there what it would have done had the dialog been up when it was typed.

#include <memory>

class wxDialog;
class wxKeyEvent;

// Whether a character is text a user types: printable, no control character.
bool IsTypedCharacter(unsigned ch);

// Whether the key press types a character (a letter, a digit of either row or of the number pad, a
// sign, a space) rather than acting (Enter, Backspace, arrows, function keys). The toolkit's key symbol
// tells: its key-down events of the number pad carry no character. An event made up by the program
// tells by its character, or else by its key code.
bool KeyTypesCharacter(const wxKeyEvent& event);

class PendingKeyPress {
public:
    // The press the toolkit is handling now, when the event is that press; null for an event the
    // program made up.
    static std::unique_ptr<PendingKeyPress> Take(const wxKeyEvent& event);
    ~PendingKeyPress();
    PendingKeyPress(const PendingKeyPress&) = delete;
    PendingKeyPress& operator=(const PendingKeyPress&) = delete;

    // Gives the key to the dialog's focused control as soon as the dialog's own loop runs, ahead of every
    // event still waiting: a key typed after this one reaches the dialog after it. Nothing when the dialog
    // is gone by then.
    static void HandTo(std::unique_ptr<PendingKeyPress> key, wxDialog& dialog);

private:
    explicit PendingKeyPress(void* event) : m_event(event) {}

    void* m_event; // the toolkit's copy of the press
};
