#pragma once

// Helpers on the child controls of one window, addressed by control id as in the layouts.

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>

class wxWindow;

class CWndUtilsBase {
public:
    virtual ~CWndUtilsBase() = default;

    wxRect GetOwnerClientRect() const;
    // The child's client area in the owner's client coordinates.
    wxRect GetChildClientRect(const wxWindow* child) const;
    void EnableItem(int id, bool enable);
    void SetItemText(int id, const std::string& text);
    std::string GetItemText(int id) const;
    // The format must be a literal: user text goes in as a "%s" argument, never as the format.
    void MessageBoxF(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    bool InvalidateAll();

protected:
    wxWindow* GetItem(int id) const;

    // The window whose children the helpers address; the deriving window sets it to itself.
    wxWindow* m_owner = nullptr;
};

// The text a window shows: a text entry's value, otherwise its label.
std::string GetWindowTextStr(const wxWindow* window);

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Other };

struct ScrollInfo {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
};

// The distance to scroll for one request, kept within [nMin, nMax - nPage].
int CalcScrollDelta(ScrollCode code, int thumbPos, const ScrollInfo& info, int line, int page);

// The first control id from 100 to 999 that no child of the dialog uses; 0 when all are taken.
int GetUnusedDlgCtrlId(const wxWindow* dialog);
