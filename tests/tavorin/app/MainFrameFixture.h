#pragma once

#include "FrameOnDisplay.h"
#include "GuiHarness.h"
#include "MainFrame.h"
#include "WindowOnScreen.h"

#include <gtest/gtest.h>

#include <functional>

// Tests of the main window: the frame a test opens over a document is gone when the test ends.
class MainFrameFixture : public ::testing::Test {
protected:
    void TearDown() override { Close(); }

    // Makes the frame and shows it; prepare runs before the showing (panes to host, hooks to set).
    CMainFrame& OpenFrame(CTavorinDoc& document, const std::function<void(CMainFrame&)>& prepare = {})
    {
        frame = new CMainFrame(document);
        if (prepare)
            prepare(*frame);
        // Under a window manager the display shows the window a while after it is shown.
        ShowAsPlaced(*frame);
        EXPECT_TRUE(gui_test::WaitFor([this] { return IsFramedOnDisplay(frame->GetHandle()); }));
        gui_test::Pump();
        return *frame;
    }
    void Close()
    {
        if (!frame)
            return;
        frame->Destroy();
        frame = nullptr;
        gui_test::Pump();
    }

    CMainFrame* frame = nullptr;
};
