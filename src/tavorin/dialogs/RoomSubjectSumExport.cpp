/*
 * Takes the workbook export from the choice of file to the finished job. A path is proposed and
 * confirmed, the job is made on the calling thread, and its work then runs on the progress
 * dialog's worker through WorkJob.
 */
#include "RoomSubjectSumExport.h"

#include "DocShell.h"
#include "DocUserSettings.h"
#include "IniFile.h"
#include "PathUtils.h"
#include "ProgressExportDlg.h"
#include "ReportResult.h"
#include "TavorinDoc.h"

#include <wx/utils.h>

#include <filesystem>

namespace {

class WorkJob : public CProgressExportDlg::ExecBase {
public:
    explicit WorkJob(std::function<void()> work) : m_work(std::move(work)) {}
    void Run(CTavorinDoc*) override
    {
        if (m_work)
            m_work();
    }

private:
    std::function<void()> m_work;
};

} // namespace

void ExportRoomSubjectSumWorkbook(wxWindow* pane, CTavorinDoc& doc, const RoomSubjectSumView& view,
                                  const std::function<bool(std::string& path)>& choose,
                                  const RoomSubjectSumJobMaker& makeJob)
{
    const std::string name = RoomSubjectSumFileName(doc, view);
    IniFile* ini = DocUserSettings();
    // Without settings this stays empty, so the folder choice below dereferences ini only when it
    // is not null.
    const std::string last = ini ? ini->GetString(DocSettingKey::kSection, kRoomSubjectSumFileKey, "") : "";
    // The folder is remembered, the name composed afresh.
    std::string folder = last.empty() ? doc.GetSaveFolder() : GetParentFolder(ToAbsolutePath(ini->GetFolder(), last));
    if (folder.empty())
        folder = wxGetHomeDir().utf8_string();
    std::string path = (std::filesystem::path(folder) / name).string();
    if (!choose || !choose(path))
        return;
    // Stored before the job runs, so the folder is remembered even if the export fails or is
    // cancelled.
    if (ini)
        ini->SetString(DocSettingKey::kSection, kRoomSubjectSumFileKey, ini->ToRelativePath(path));

    int result = wxID_OK;
    {
        // No autosave from the gather to the job's end.
        DocUseGuard use(doc);
        std::function<void()> work;
        try {
            // Without a maker the work is empty, and WorkJob then does nothing.
            work = makeJob ? makeJob(doc, view, path) : std::function<void()>();
        } catch (const std::exception& e) {
            DocMessageBox(ReportJobErrorText(e.what()));
            return;
        }
        // Declared before the dialog so that it is destroyed after it: the dialog's destructor may
        // still join a worker that is using the job.
        WorkJob job(std::move(work));
        CProgressExportDlg progress(pane, job);
        result = progress.ShowModal();
    }
    if (result == wxID_CANCEL)
        DocMessageBox("キャンセルしました。");
}
