#include "TavorinApp.h"

#include "AppSession.h"
#include "MainFrame.h"
#include "OfficeSession.h"
#include "ToolkitBackend.h"
#include "WindowOnScreen.h"

#include <wx/cmdline.h>

CTavorinApp::CTavorinApp() = default;

CTavorinApp::~CTavorinApp() = default;

void CTavorinApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    parser.AddParam("file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CTavorinApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (parser.GetParamCount() > 0)
        m_file = parser.GetParam(0).utf8_string();
    return wxApp::OnCmdLineParsed(parser);
}

bool CTavorinApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    // The toolkit has started: what the program starts chooses its own.
    ForgetToolkitEnvironment();
    SetAppDisplayName(wxString::FromUTF8(CMainFrame::kTitle));

    m_session = std::make_unique<AppSession>();
    AppSession::Options options;
    options.file = m_file;
    options.registerFileType = true;
    if (!m_session->Start(options)) {
        // Ends the run as a normal exit, once the loop runs.
        CallAfter([this] { ExitMainLoop(); });
        return true;
    }
    CMainFrame* frame = m_session->GetFrame();
    frame->Bind(wxEVT_CLOSE_WINDOW, &CTavorinApp::OnMainFrameClose, this);
    ShowAsPlaced(*frame);
    m_session->StartDocumentWhenShown([this](bool started) {
        if (!started) {
            if (CMainFrame* window = m_session->GetFrame())
                window->Destroy();
            return;
        }
        // With a document open, a report may be asked for at any time: the office starts now, in the
        // background, so that the first one does not wait for it. Idle, it costs the user nothing.
        StartOfficeInBackground();
    });
    return true;
}

CTavorinDoc* CTavorinApp::GetDocument() const
{
    return m_session ? m_session->GetDocument() : nullptr;
}

void CTavorinApp::OnMainFrameClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !m_session->CanClose()) {
        event.Veto();
        return;
    }
    event.Skip();
}

int CTavorinApp::OnExit()
{
    if (m_session)
        m_session->Shutdown();
    m_session.reset();
    // Asked to end, the office leaves its reused profile in order; process exit would kill it.
    ShutdownOffice();
    return wxApp::OnExit();
}
