#pragma once

#include "DialogSettings.h"
#include "GuiHarness.h"

#include <gtest/gtest.h>

// The dialogs of each test keep their settings files in a fresh folder, never the user's.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { DialogBaseCore::s_iniFolder = m_folder.Folder(); }
    void TearDown() override { DialogBaseCore::s_iniFolder.clear(); }

    gui_test::TempDir m_folder;
};
