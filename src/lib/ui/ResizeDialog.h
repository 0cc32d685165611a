#pragma once

// The base of the dialogs the user can resize. Each names, once in GetLayout, how its
// controls follow the right and bottom edges; the base moves and stretches them on every
// resize, keeps the size within GetMinMaxSize, repaints 50 ms after the last size change and
// reopens the dialog as it was when it last closed in this run: its frame, maximised or not. Its place is
// kept by its PlacementKeeper, which a dialog that keeps its place elsewhere (the profile) uses too.
//
// The layout places its controls by position, without a sizer: a sizer would move them too.
// GTK draws no size grip; the window manager's frame is the handle.

#include "DialogBase.h"
#include "ResizeLayout.h"
#include "WindowPlacement.h"

#include <wx/timer.h>

#include <climits>
#include <utility>
#include <vector>

template <class Base>
class CResizeDialogT : public Base {
public:
    using CtrlLayout = ::CtrlLayout;
    static constexpr int RepaintTimerId = 555;
    static constexpr int NoLimit = INT_MAX;

    CResizeDialogT(const char* templateName, wxWindow* parent)
        : Base(templateName, parent), m_placement(*this), m_repaintTimer(this, RepaintTimerId)
    {
        this->Bind(wxEVT_SIZE, &CResizeDialogT::OnSize, this);
        this->Bind(wxEVT_TIMER, &CResizeDialogT::OnTimer, this, RepaintTimerId);
    }

    const std::vector<CtrlLayout>& GetLayouts() const { return m_layout.GetLayouts(); }
    // Deferred repaints done so far, and whether one is waiting for the size to settle.
    int GetRepaintCount() const { return m_repaintCount; }
    bool IsRepaintPending() const { return m_repaintTimer.IsRunning(); }

    // The dialog comes back as it was left before it shows: the toolkit puts a window on the display
    // before initialising it, and a maximised one has to be asked for before the manager maps it.
    bool Show(bool show = true) override
    {
        if (show && !this->IsShown() && !m_placedBeforeShowing) {
            MeasureBeforeShowing();
            const auto last = ResizeLayout::s_lastPlacements.find(this->GetTemplateId());
            if (last != ResizeLayout::s_lastPlacements.end())
                m_placement.Restore(last->second);
            else
                MoveControls(0, 0);
        }
        return Base::Show(show);
    }

protected:
    // Appends one record per following control: its id and flags, rectangles zero.
    virtual void GetLayout(std::vector<CtrlLayout>& layouts) = 0;
    // The smallest and largest size of the area inside the window's frame, where the layout's
    // controls stand; a minimum width 0 or a maximum width NoLimit sets no limit. A window
    // manager's frame comes on top of them.
    virtual void GetMinMaxSize(wxSize& minSize, wxSize& maxSize) = 0;

    bool OnInitDialog() override
    {
        Base::OnInitDialog();
        m_placedBeforeShowing = false;
        return true;
    }

    void OnDialogClosing() override
    {
        ResizeLayout::s_lastPlacements[this->GetTemplateId()] = m_placement.Current();
        Base::OnDialogClosing();
    }

    // Reopened in a run, the dialog comes back where it was left.
    bool PlacesItself() const override
    {
        return Base::PlacesItself() || ResizeLayout::s_lastPlacements.count(this->GetTemplateId()) > 0;
    }

    PlacementKeeper& Placement() { return m_placement; }

    // For a dialog that gives itself its size and place as it is about to show, which its initialisation
    // then keeps: the toolkit puts a window on the display before initialising it, and a size given
    // once the window is there races the window manager's framing of it, whose answer can carry the
    // size the window came up with, which the toolkit then keeps. The controls are taken where the
    // layout placed them; the dialog's size comes after.
    void MeasureBeforeShowing()
    {
        MeasureLayout();
        m_placedBeforeShowing = true;
    }

    void MoveControls(int dx, int dy)
    {
        m_layout.MoveControls(this, dx, dy);
        OnControlsMoved();
    }
    // The controls stand where the current size puts them: texts fitted to a width are fitted again.
    virtual void OnControlsMoved() {}

    // Sets the limits GetMinMaxSize gives now, for a dialog whose answer has changed.
    void ApplyMinMaxSize()
    {
        wxSize minSize(0, 0);
        wxSize maxSize(NoLimit, NoLimit);
        GetMinMaxSize(minSize, maxSize);
        // The toolkit's limits are of the whole window. The frame is known only once a window
        // manager has told its size, after the window is up: OnSize applies them again then.
        m_frame = FrameSize();
        // The toolkit spells "no limit" as -1 for each side. Both limits are set at once: a larger frame
        // would otherwise put the new smallest size above the old largest one for a moment.
        auto limit = [](int value, int none, int frame) { return value == none ? wxDefaultCoord : value + frame; };
        const wxSize smallest = minSize.GetWidth() == 0 ? this->GetMinSize()
                                                        : wxSize(limit(minSize.GetWidth(), 0, m_frame.x),
                                                                 limit(minSize.GetHeight(), 0, m_frame.y));
        const wxSize largest = maxSize.GetWidth() == NoLimit ? this->GetMaxSize()
                                                             : wxSize(maxSize.GetWidth() + m_frame.x,
                                                                      limit(maxSize.GetHeight(), NoLimit, m_frame.y));
        this->SetSizeHints(smallest, largest);
    }

private:
    void MeasureLayout()
    {
        const wxSize client = this->GetClientSize();
        m_clientWidth = client.GetWidth();
        m_clientHeight = client.GetHeight();
        std::vector<CtrlLayout> layouts;
        GetLayout(layouts);
        m_layout.Measure(this, std::move(layouts));
        m_frameTold = false;
        ApplyMinMaxSize();
    }

    wxSize FrameSize() const { return this->GetSize() - this->GetClientSize(); }

    void OnSize(wxSizeEvent& event)
    {
        // Only a layout with a sizer wants the default handling; it would otherwise stretch
        // a lone control over the whole dialog.
        if (this->GetSizer())
            event.Skip();
        if (FrameSize() != m_frame && (m_clientWidth != 0 || m_clientHeight != 0)) {
            // The limits are of the area inside the frame, whatever frame the manager gives.
            ApplyMinMaxSize();
            // A window manager has told the size of its frame the first time, after the window came up
            // within the limits and at the size laid out for no frame: the frame goes on top, and the
            // area inside it keeps its size, which the controls stand in. Later frames come with a
            // maximising and its undoing, whose sizes are the manager's: asked for then, a size would
            // become the one the manager returns to.
            if (!std::exchange(m_frameTold, true) && !this->IsMaximized()) {
                this->SetClientSize(m_clientWidth, m_clientHeight);
                m_repaintTimer.StartOnce(50);
                return;
            }
        }
        if (m_clientWidth != 0 || m_clientHeight != 0) {
            const wxSize client = this->GetClientSize();
            MoveControls(client.GetWidth() - m_clientWidth, client.GetHeight() - m_clientHeight);
            m_clientWidth = client.GetWidth();
            m_clientHeight = client.GetHeight();
        }
        m_repaintTimer.StartOnce(50);
    }

    void OnTimer(wxTimerEvent&)
    {
        ++m_repaintCount;
        this->Refresh(true);
        this->Update();
    }

    ResizeLayout m_layout;
    PlacementKeeper m_placement;
    bool m_placedBeforeShowing = false;
    // Whether the manager has told the frame in this showing.
    bool m_frameTold = false;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    wxSize m_frame;
    wxTimer m_repaintTimer;
    int m_repaintCount = 0;
};

using CResizeDialog = CResizeDialogT<CDialogBase>;
