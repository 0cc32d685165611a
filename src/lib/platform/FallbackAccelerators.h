#pragma once

#include <memory>
#include <vector>

class wxTopLevelWindow;

// Keys that run a command of a top-level window only when the focused control did not take them,
// as GTK tries a window's menu accelerators. A frame accelerator table would take them first: a
// grid would never see Shift+Delete, nor a text field Shift+Insert. A key whose command is
// disabled (by its update handler) does nothing. Removed when destroyed.
class FallbackAccelerators {
public:
    explicit FallbackAccelerators(wxTopLevelWindow* window);
    ~FallbackAccelerators();
    FallbackAccelerators(const FallbackAccelerators&) = delete;
    FallbackAccelerators& operator=(const FallbackAccelerators&) = delete;

    // flags: wxACCEL_CTRL, wxACCEL_SHIFT, wxACCEL_ALT; keyCode: WXK_INSERT, WXK_DELETE, WXK_BACK,
    // WXK_F1 to WXK_F12 or a letter. False for a key it cannot map.
    bool Add(int flags, int keyCode, int commandId);

    // Runs the command as the key would: true when it was enabled and ran.
    static bool RunCommand(wxTopLevelWindow* window, int commandId);

    struct Entry;

private:
    wxTopLevelWindow* m_window;
    void* m_group = nullptr;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
