#pragma once

#include <wx/gdicmn.h>

#include <optional>
#include <string>

class IniFile;
class wxTopLevelWindow;
class wxMoveEvent;
class wxSizeEvent;

// Where a top-level window stands, as "x,y,w,h,state" in section "Settings" of the per-user
// profile: the normal (not maximised) rectangle, and state 1 when maximised, else 0. A minimised
// window is stored as normal, so it never comes back minimised.
struct WindowPlacement {
    static constexpr const char* kSection = "Settings";

    wxRect rect;
    bool maximised = false;

    std::string Format() const;
    // None for anything but five numbers with a positive width and height.
    static std::optional<WindowPlacement> Parse(const std::string& text);
};

// Follows a window's normal rectangle (the one it returns to from maximised), and stores and
// restores its placement under a key.
class PlacementKeeper {
public:
    PlacementKeeper(wxTopLevelWindow* window, std::string key);
    ~PlacementKeeper();
    PlacementKeeper(const PlacementKeeper&) = delete;
    PlacementKeeper& operator=(const PlacementKeeper&) = delete;

    // Places the window as stored, moved back onto a monitor when needed; false (the window as it
    // was) when nothing usable is stored.
    bool Restore(const IniFile& profile);
    void Store(IniFile& profile) const;
    WindowPlacement Current() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void Follow();

    wxTopLevelWindow* m_window;
    std::string m_key;
    wxRect m_normal;
};
