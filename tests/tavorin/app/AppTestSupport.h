#pragma once

#include "EnvironmentScope.h"
#include "GuiHarness.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstdlib>
#include <optional>
#include <string>

// Points the per-user folder ($XDG_CONFIG_HOME) at a fresh folder for as long as it lives, so that
// profiles and settings written by a test are its own.
class UserFolderScope {
public:
    UserFolderScope()
    {
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            m_previous = previous;
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    }
    ~UserFolderScope()
    {
        if (m_previous)
            setenv("XDG_CONFIG_HOME", m_previous->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    UserFolderScope(const UserFolderScope&) = delete;
    UserFolderScope& operator=(const UserFolderScope&) = delete;

    const gui_test::TempDir& Folder() const { return m_folder; }
    // The program's per-user folder inside it.
    std::string UserFolder() const { return m_folder.Folder() + "ミルテラソフト/Tavorin/"; }

private:
    gui_test::TempDir m_folder;
    std::optional<std::string> m_previous;
};

// Leaves the system clipboard offering no text, so that a paste in one test cannot pick up what an
// earlier test in the same process copied. An item of a format nobody reads replaces the text.
inline bool PutNoTextOnClipboard()
{
    if (!wxTheClipboard->Open())
        return false;
    auto* data = new wxCustomDataObject(wxDataFormat("application/x-tavorin-test"));
    data->SetData(3, "abc");
    const bool put = wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
    return put;
}
