#include "MainFrame.h"

#include <wx/statusbr.h>

const char* const CMainFrame::kTitle = "タヴォリ";
const char* const CMainFrame::kIdleMessage = "レディ";
const char* const CMainFrame::kAutoSaveNotice = "ファイルを自動保存中です。";

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(kTitle), wxDefaultPosition, wxSize(1024, 768), wxDEFAULT_FRAME_STYLE,
              "CMainFrame")
{
    CreateStatusBar();
    SetStatusText(wxString::FromUTF8(kIdleMessage));
}

void CMainFrame::ShowAutoSaveNotice(bool shown)
{
    SetStatusText(wxString::FromUTF8(shown ? kAutoSaveNotice : kIdleMessage));
    if (shown && GetStatusBar())
        GetStatusBar()->Update();
}
