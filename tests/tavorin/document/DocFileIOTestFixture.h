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
    }

    TempFolder config;
    ScopedConfigHome configHome{config};
    TempFolder dir;
    RecordingDocShell shell;
    DocFileIO io;
    CTavorinDoc doc;
};
