/*
 * Builds the program's own control classes from XRC layouts. A handler claims nodes by class name
 * in CanHandle; DoCreateResource then makes or reuses the object, calls Create with the node's
 * values and ends with SetupWindow for the general window attributes. The handlers must be
 * registered before a layout naming these classes is loaded, so LoadLayoutFolder calls
 * RegisterLayoutHandlers first. Handlers and layouts go into the one global wxXmlResource, and
 * static flags keep a second registration out.
 */
#include "UiXmlHandlers.h"

#include "CheckListBoxEx.h"
#include "DrawTypeComboBox.h"
#include "FieldTextBox.h"
#include "ListCtrlEx.h"
#include "MultiValueControls.h"
#include "MultiValueEdit.h"

#include <wx/dir.h>
#include <wx/xrc/xmlres.h>

namespace {

class CheckBtnXmlHandler : public wxXmlResourceHandler {
public:
    CheckBtnXmlHandler() { AddWindowStyles(); }
    bool CanHandle(wxXmlNode* node) override { return IsOfClass(node, "CSCheckBtn"); }
    wxObject* DoCreateResource() override
    {
        // m_instance is set when the caller loads the layout into an object it already has; Create
        // then works on that object, so it must not have been created before.
        auto* control = MakeXmlInstance<CSCheckBtn>(m_instance);
        control->Create(m_parentAsWindow, GetID(), GetText("label"), GetPosition(), GetSize(),
                        GetStyle(), wxDefaultValidator, GetName());
        SetupWindow(control);
        return control;
    }
};

class CombBoxXmlHandler : public wxXmlResourceHandler {
public:
    CombBoxXmlHandler() { AddWindowStyles(); }
    bool CanHandle(wxXmlNode* node) override
    {
        return IsOfClass(node, "CSCombBox") || IsOfClass(node, "CDrawTypeComboBox");
    }
    wxObject* DoCreateResource() override
    {
        // One handler serves both classes: m_class picks the object, and Create goes through the
        // CSCombBox pointer for either.
        CSCombBox* control = m_class == "CDrawTypeComboBox" ? MakeXmlInstance<CDrawTypeComboBox>(m_instance)
                                                             : MakeXmlInstance<CSCombBox>(m_instance);
        control->Create(m_parentAsWindow, GetID(), GetPosition(), GetSize(), 0, nullptr,
                        GetStyle(), wxDefaultValidator, GetName());
        SetupWindow(control);
        return control;
    }
};

class EditXmlHandler : public wxXmlResourceHandler {
public:
    EditXmlHandler()
    {
        // XRC_ADD_STYLE registers a flag under its own name; GetStyle can only translate names
        // registered here or by AddWindowStyles.
        XRC_ADD_STYLE(wxTE_PROCESS_ENTER);
        XRC_ADD_STYLE(wxTE_MULTILINE);
        XRC_ADD_STYLE(wxTE_READONLY);
        XRC_ADD_STYLE(wxTE_LEFT);
        XRC_ADD_STYLE(wxTE_CENTRE);
        XRC_ADD_STYLE(wxTE_RIGHT);
        AddWindowStyles();
    }
    bool CanHandle(wxXmlNode* node) override
    {
        return IsOfClass(node, "CSEditBase") || IsOfClass(node, "CSEditInt") ||
               IsOfClass(node, "CSEditUInt") || IsOfClass(node, "CSEditStr");
    }
    wxObject* DoCreateResource() override
    {
        wxTextCtrl* control = nullptr;
        if (m_class == "CSEditStr") {
            control = MakeXmlInstance<CSEditStr>(m_instance);
            control->Create(m_parentAsWindow, GetID(), GetText("value"), GetPosition(), GetSize(),
                            GetStyle(), wxDefaultValidator, GetName());
        } else {
            CSEditBase* edit = nullptr;
            if (m_class == "CSEditInt")
                edit = MakeXmlInstance<CSEditInt>(m_instance);
            else if (m_class == "CSEditUInt")
                edit = MakeXmlInstance<CSEditUInt>(m_instance);
            else
                edit = MakeXmlInstance<CSEditBase>(m_instance);
            // The rule is set before Create, so it is in place when the first value arrives; false
            // keeps the rule text from being translated.
            if (HasParam("rule"))
                edit->SetRule(GetText("rule", false).utf8_string());
            edit->Create(m_parentAsWindow, GetID(), GetText("value"), GetPosition(), GetSize(),
                         GetStyle(), wxDefaultValidator, GetName());
            control = edit;
        }
        SetupWindow(control);
        return control;
    }
};

} // namespace

void RegisterUiXmlHandlers()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    wxXmlResource* resources = wxXmlResource::Get();
    // The resource object takes ownership of its handlers and deletes them, so they are not freed
    // here.
    resources->AddHandler(new CheckBtnXmlHandler);
    resources->AddHandler(new CombBoxXmlHandler);
    resources->AddHandler(new EditXmlHandler);
    resources->AddHandler(new ControlXmlHandler<CCheckListBoxEx>(
        "CCheckListBoxEx", {{"wxLB_SINGLE", wxLB_SINGLE}, {"wxLB_MULTIPLE", wxLB_MULTIPLE}, {"wxLB_EXTENDED", wxLB_EXTENDED}}));
    resources->AddHandler(new ControlXmlHandler<CListCtrlEx>("CListCtrlEx"));
    resources->AddHandler(new ControlXmlHandler<CFieldTextBox>("CFieldTextBox"));
}

void RegisterLayoutHandlers()
{
    static bool standardHandlers = false;
    // InitAllHandlers would add the standard set again on a second call, so the flag lets it run
    // once.
    if (!standardHandlers) {
        standardHandlers = true;
        wxXmlResource::Get()->InitAllHandlers();
    }
    RegisterUiXmlHandlers();
}

std::vector<std::string> LoadLayoutFolder(const std::filesystem::path& folder)
{
    RegisterLayoutHandlers();
    std::vector<std::string> failed;
    if (!std::filesystem::is_directory(folder))
        return failed;
    wxArrayString files;
    // wxDIR_FILES alone keeps the search to this folder without its subfolders.
    wxDir::GetAllFiles(folder.string(), &files, "*.xrc", wxDIR_FILES);
    for (const wxString& file : files) {
        // A file that fails is noted and the loop goes on, so one bad layout does not keep the
        // others out.
        if (!wxXmlResource::Get()->Load(file))
            failed.push_back(file.utf8_string());
    }
    return failed;
}
