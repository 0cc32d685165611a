#pragma once

// Tool tips whose texts live in the installation's tool-tip file instead of the program:
// sections named after dialog resource names, keys after control resource names (both
// without regard to case, as everywhere in settings files). A text may name variables
// ("$備考$") that the model publishes through ToolTipVariables; tips that use one are
// re-expanded whenever values are published.

#include "ToolTipVariables.h"

#include <map>
#include <memory>
#include <string>

class IniFile;
class wxWindow;

class ToolTipsBase {
public:
    // The tool-tip file; empty means "TavorinTooltip.ini" in the installation's Setting folder.
    static std::string s_toolTipFile;

    ToolTipsBase();
    virtual ~ToolTipsBase();
    ToolTipsBase(const ToolTipsBase&) = delete;
    ToolTipsBase& operator=(const ToolTipsBase&) = delete;

    // Reads the tool-tip file, once per object.
    void InitToolTips();
    // The text with its line breaks in place; empty without an owner, such a control, a
    // section or a key.
    std::string GetToolTipText(const std::string& section, int id, const std::string& key);
    // Gives the control the tip of [section] key; false when there is no text.
    bool AddToolTip(const std::string& section, int id, const std::string& key);
    // Sets the tip to a text of the program's own (not a variable tip); empty removes it.
    void SetToolTip(int id, const std::string& text);
    void RefreshVariableTips();

    static void SetVariables(const ToolTipVariables::Map& values);
    // "\r\n" and "\n" written as escapes in the file become line breaks.
    static std::string UnescapeLineBreaks(const std::string& text);

protected:
    // The window whose controls get tips; the deriving window sets it to itself.
    wxWindow* m_tipOwner = nullptr;

private:
    wxWindow* FindControl(int id) const;

    std::map<int, std::string> m_variableTips;
    std::unique_ptr<IniFile> m_file;
    ToolTipVariables::Subscription m_subscription;
};
