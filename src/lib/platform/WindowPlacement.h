#pragma once

#include <wx/gdicmn.h>

#include <optional>
#include <string>

class IniFile;
class wxTopLevelWindow;

// Where a top-level window stands, as "x,y,w,h,state" in section "Settings" of the per-user
// profile: the normal (not maximised) frame as the display has it, and state 1 when maximised, else 0.
// A minimised window is stored as normal, so it never comes back minimised.
struct WindowPlacement {
    static constexpr const char* kSection = "Settings";

    wxRect rect;
    bool maximised = false;

    std::string Format() const;
    // None for anything but five numbers with a positive width and height.
    static std::optional<WindowPlacement> Parse(const std::string& text);
};

// The one keeper of a window's place: follows its normal frame (the one it returns to from maximised)
// as the display has it, and puts the window back as it was left, in the profile under a key or as
// given (a dialog reopened in the run).
class PlacementKeeper {
public:
    explicit PlacementKeeper(wxTopLevelWindow& window);

    // Before the window shows: its normal frame as given, moved back onto a monitor when needed, and
    // maximised when it was, which it then comes up as, the normal frame kept for un-maximising.
    void Restore(const WindowPlacement& placement);
    // False (the window as it was) when nothing usable is stored under the key.
    bool Restore(const IniFile& profile, const std::string& key);
    WindowPlacement Current() const;
    void Store(IniFile& profile, const std::string& key) const;

private:
    wxTopLevelWindow& m_window;
};
