#include "VersionNotice.h"

#include "AppVersion.h"
#include "ChkVersionDlg.h"

#include <algorithm>

bool RunVersionNotice(const std::optional<std::string>& latest, Date::TimeValue now, const NoticeDialog& dialog)
{
    if (!latest || !IsNewerVersion(*latest, GetAppVersionText()))
        return false;
    const NoticeMemory memory = NoticeMemory::Read();
    if (memory.Suppresses(*latest, now))
        return false;
    const int preselected = std::clamp(memory.SkipMonth(), 0, CChkVersionDlg::kChoiceCount - 1);
    const NoticeAnswer answer = dialog(*latest, preselected);
    NoticeMemory::Write(answer.choice, *latest, Date(now));
    return answer.quit;
}

NoticeDialog MakeNoticeDialog(wxWindow* parent, const std::string& downloadUrl)
{
    return [parent, downloadUrl](const std::string& latest, int preselected) {
        CChkVersionDlg dialog(parent, latest, downloadUrl);
        dialog.m_choice = preselected;
        dialog.ShowModal();
        return NoticeAnswer{dialog.m_choice, dialog.m_quit};
    };
}
