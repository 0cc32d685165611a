#pragma once

#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Lets layouts name the system's own controls as object classes ("CSCheckBtn", "CSCombBox",
// "CDrawTypeComboBox", "CSEditInt", "CSEditUInt", "CSEditStr", "CSEditBase" with an optional
// <rule>, "CCheckListBoxEx", "CListCtrlEx"). Call once after the standard handlers are added;
// later calls do nothing. The controls bound to the document register from the dialogs' library.
void RegisterUiXmlHandlers();

// The object of a layout: the instance the caller subclassed, else a new control.
template <class Control>
Control* MakeXmlInstance(wxObject* instance)
{
    Control* control = instance ? dynamic_cast<Control*>(instance) : nullptr;
    return control ? control : new Control;
}

// The handler of one layout class whose control is made by
// Create(parent, id, pos, size, style, name); the styles are the class's own.
template <class Control>
class ControlXmlHandler : public wxXmlResourceHandler {
public:
    explicit ControlXmlHandler(const char* className, std::initializer_list<std::pair<const char*, int>> styles = {})
        : m_className(className)
    {
        for (const auto& [name, value] : styles)
            AddStyle(name, value);
        AddWindowStyles();
    }
    bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, m_className); }
    wxObject* DoCreateResource() override
    {
        auto* control = MakeXmlInstance<Control>(m_instance);
        control->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(), GetStyle(), GetName());
        SetupWindow(control);
        return control;
    }

private:
    wxString m_className;
};

// The toolkit's standard handlers and RegisterUiXmlHandlers, once.
void RegisterLayoutHandlers();

// Loads every layout file (*.xrc) of the folder, the handlers above included; the files that
// could not be loaded. A missing folder loads nothing.
std::vector<std::string> LoadLayoutFolder(const std::filesystem::path& folder);
