#pragma once

#include "CellMaster.h"
#include "DocFileIO.h"
#include "DocFileTestSupport.h"
#include "DocTestSupport.h"
#include "RecordingDocShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A built school (without the calendar) in the active document, bound to its file layer; a fresh
// per-user folder for the run and a folder for the files; the shell records what is shown.
class DocFileIOFixture : public ::testing::Test {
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
        docfile::SchoolSize size;
        size.calendar = false;
        docfile::BuildSchool(doc, size);
    }
    void TearDown() override
    {
        doc.SetFileIO(nullptr);
        SetActiveDoc(nullptr);
        // A read or a new year sets this process-wide flag; the next test starts without it.
        SetLastYearRoom2DefaultFlag(false);
        if (m_hadConfig)
            ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    TempFolder config;
    TempFolder dir;
    RecordingDocShell shell;
    DocFileIO io;
    CTavorinDoc doc;

private:
    std::string m_oldConfig;
    bool m_hadConfig = false;
};
