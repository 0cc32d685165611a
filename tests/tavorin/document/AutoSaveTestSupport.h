#pragma once

#include "AutoSaveFiles.h"
#include "AutoSaveScheduler.h"
#include "DocFileIOTestFixture.h"
#include "RecentFileList.h"

#include <string>
#include <vector>

// The file layer's fixture with a recent-file list, this run's autosave folder and its scheduler.
// The notices shown are kept in order; `modal` stands for a modal window being up.
class AutoSaveTest : public DocFileIOFixture {
protected:
    void SetUp() override
    {
        DocFileIOFixture::SetUp();
        doc.SetRecentFileList(&recent);
        ASSERT_TRUE(files.Start());
        scheduler.SetNotice([this](bool shown) { notices.push_back(shown); });
        scheduler.SetModalCheck([this] { return modal; });
    }
    void TearDown() override
    {
        doc.SetRecentFileList(nullptr);
        DocFileIOFixture::TearDown();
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

    RecentFileList recent;
    AutoSaveFiles files{dir / "AutoSave"};
    AutoSaveScheduler scheduler{doc, io, files};
    std::vector<bool> notices;
    bool modal = false;
};
