#pragma once

#include "AutoSaveFiles.h"
#include "AutoSaveScheduler.h"
#include "DocFileIO.h"
#include "DocFileTestSupport.h"
#include "DocTestSupport.h"
#include "RecentFileList.h"
#include "RecordingDocShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// A built school in a document with its file layer, this run's autosave folder and scheduler; the
// per-user folder is a fresh one. The notices shown are kept in order.
class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadConfig = old != nullptr;
        if (old)
            m_oldConfig = old;
        ::setenv("XDG_CONFIG_HOME", (config / "").c_str(), 1);
        SetActiveDoc(&doc);
        doc.SetFileIO(&io);
        doc.SetRecentFileList(&recent);
        docfile::SchoolSize size;
        size.calendar = false;
        docfile::BuildSchool(doc, size);
        ASSERT_TRUE(files.Start());
        scheduler.SetNotice([this](bool shown) { notices.push_back(shown); });
        scheduler.SetModalCheck([this] { return modal; });
    }
    void TearDown() override
    {
        doc.SetFileIO(nullptr);
        SetActiveDoc(nullptr);
        if (m_hadConfig)
            ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    // What a save of the document would write now, without changing it.
    std::string CurrentBytes()
    {
        const bool modified = doc.IsModified();
        const docfile::Bytes bytes = docfile::SaveDocument(doc);
        doc.SetModifiedFlag(modified);
        return std::string(bytes.begin(), bytes.end());
    }

    // What the document of a file's bytes writes: a built school and the same school read back
    // from its file need not write the same bytes, so restored contents compare after a read.
    std::string Reloaded(const std::string& fileBytes)
    {
        CTavorinDoc loaded;
        docfile::LoadDocument(loaded, docfile::Bytes(fileBytes.begin(), fileBytes.end()));
        const docfile::Bytes bytes = docfile::SaveDocument(loaded);
        SetActiveDoc(&doc);
        return std::string(bytes.begin(), bytes.end());
    }

    TempFolder config;
    TempFolder dir;
    RecordingDocShell shell;
    RecentFileList recent;
    DocFileIO io;
    CTavorinDoc doc;
    AutoSaveFiles files{dir / "AutoSave"};
    AutoSaveScheduler scheduler{doc, io, files};
    std::vector<bool> notices;
    bool modal = false;

private:
    std::string m_oldConfig;
    bool m_hadConfig = false;
};
