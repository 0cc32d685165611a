// The main window's menus and toolbar.

#include "MainFrame.h"

#include "AppIcons.h"
#include "CommandIds.h"
#include "MenuItemTexts.h"
#include "RecentFileList.h"
#include "TavorinDoc.h"

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

// One row of a static menu table that MakeMenu turns into a wxMenuItem, in table order. A row with
// id 0 becomes a separator, so its label and help may be null; the other rows need UTF-8 text in
// both. Text after a tab in the label is the key.
struct MenuEntry {
    int id; // 0: a separator
    const char* label;
    const char* help;
    wxItemKind kind;
};

constexpr wxItemKind Normal = wxITEM_NORMAL;
constexpr wxItemKind Check = wxITEM_CHECK;

// Cut names two keys after its tab, Ctrl+X and Del. The label goes whole to AppendWithKeys, so the
// key text has to stay in a form that function takes.
const MenuEntry kEditMenu[] = {
    {Cmd::EditUndo, "元に戻す(&U)\tCtrl+Z", "直前の操作を元に戻します", Normal},
    {Cmd::EditRedo, "やり直し(&R)\tCtrl+Y", "元に戻した操作をやり直します", Normal},
    {0, nullptr, nullptr, Normal},
    {Cmd::EditCut, "切り取り(&T)\tCtrl+X,Del", "選択範囲を切り取ります", Normal},
    {Cmd::EditCopy, "コピー(&C)\tCtrl+C", "選択範囲をクリップボードにコピーします", Normal},
    {Cmd::EditPaste, "貼り付け(&P)\tCtrl+V", "クリップボードの内容を貼り付けます", Normal},
    {0, nullptr, nullptr, Normal},
    {Cmd::Search, "検索(&F)\tCtrl+F", "検索ウィンドウの表示を切り替えます", Check},
};

// The pane rows are check items, and kTools marks the same commands as toggles; keep the two in
// step. PaneTeacherSubject has no row here, which is why its tool carries a tip of its own.
const MenuEntry kViewMenu[] = {
    {Cmd::ViewToolBar, "ツール バー(&T)", "ツール バーの表示を切り替えます", Check},
    {Cmd::ViewStatusBar, "ステータス バー(&S)", "ステータス バーの表示を切り替えます", Check},
    {0, nullptr, nullptr, Normal},
    {Cmd::PaneYearScheduleSum, "年間計画集計(&Y)", "年間計画集計の表示を切り替えます", Check},
    {Cmd::PaneRoomSubject, "ｸﾗｽ教科集計(&C)", "ｸﾗｽ教科集計の表示を切り替えます", Check},
    {Cmd::PaneSubjectRoomWeek, "個別週集計(&W)", "個別週集計の表示を切り替えます", Check},
    {Cmd::PaneDay, "日程表(&D)", "日程の表示を切り替えます", Check},
    {Cmd::PaneSetting, "設定", "設定の表示を切り替えます", Check},
    {0, nullptr, nullptr, Normal},
    {Cmd::YearScheduleFields, "年間計画カスタム項目(&E)", "年間計画の項目名と表示を設定します", Normal},
};

const MenuEntry kMasterMenu[] = {
    {Cmd::EditGrades, "学年編集(&Y)", "学年を編集します", Normal},
    {Cmd::EditHourTypes, "時間コマ編集(&H)", "時間コマを編集します", Normal},
    {Cmd::EditSubjects, "教科編集(&S)", "教科を編集します", Normal},
    {Cmd::EditClasses, "クラス編集(&C)", "クラスを編集します", Normal},
    {Cmd::EditTeachers, "先生編集(&T)", "先生を編集します", Normal},
    {0, nullptr, nullptr, Normal},
    {Cmd::EditTerms, "学期編集(&G)", "学期を編集します", Normal},
    {Cmd::EditDefaultYearHours, "標準時間コマ編集(&D)", "曜日ごとの標準の時間コマを編集します", Normal},
    {0, nullptr, nullptr, Normal},
    {Cmd::UpdatePlan, "計画時数の更新(実績→計画)", "実績の時間割を計画に反映します", Normal},
};

const MenuEntry kHelpMenu[] = {
    {Cmd::HelpOnline, "オンラインヘルプ(&H)", "オンラインヘルプを開きます", Normal},
    {0, nullptr, nullptr, Normal},
    {Cmd::AppAbout, "バージョン情報(&A)...", "バージョン情報を表示します", Normal},
};

// The array's length is deduced as N, so a table needs neither a count nor an end marker and a row
// can be added freely. The menu returned belongs to the caller until it is appended to a menu bar.
template <size_t N>
wxMenu* MakeMenu(const MenuEntry (&entries)[N])
{
    auto* menu = new wxMenu;
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0)
            menu->AppendSeparator();
        else
            AppendWithKeys(menu, entry.id, entry.label, entry.help, entry.kind);
    }
    return menu;
}

// The menu label without its mnemonic and key, as a tool tip.
wxString ToolTipOf(const wxMenuBar* bar, int id, const char* fallback)
{
    // The bar is searched through all its menus and submenus, so a tool takes its text from the
    // menu item with the same id and the wording is kept in one place. The bar must not be null.
    if (const wxMenuItem* item = bar->FindItem(id))
        return wxMenuItem::GetLabelText(item->GetItemLabel());
    return wxString::FromUTF8(fallback);
}

// One row of the toolbar table. A row with a non-zero id needs either art or glyph: art wins when
// both are set, and the colour counts only for a glyph. The colour is packed as 0xRRGGBB.
struct ToolEntry {
    int id; // 0: a separator
    const char* art;   // the desktop theme's picture, or null
    const char* glyph; // else one character on a tile
    int colour;        // of the tile
    bool toggle;
    const char* tip;   // when no menu item names it
};

constexpr int kFileColour = 0x2E6DB4;
constexpr int kPaneColour = 0x3C8C4A;
constexpr int kMasterColour = 0xC0702A;

// Tools reuse the menu commands' ids. wxWidgets sends the same command event for a tool and a menu
// item, so one handler serves both. The rows stand in the order of the buttons.
const ToolEntry kTools[] = {
    {Cmd::FileNew, wxART_NEW, nullptr, 0, false, nullptr},
    {Cmd::FileOpen, wxART_FILE_OPEN, nullptr, 0, false, nullptr},
    {Cmd::FileSave, wxART_FILE_SAVE, nullptr, 0, false, nullptr},
    {0, nullptr, nullptr, 0, false, nullptr},
    {Cmd::ImportWorkbook, nullptr, "取", kFileColour, false, nullptr},
    {Cmd::ExportWorkbook, nullptr, "出", kFileColour, false, nullptr},
    {0, nullptr, nullptr, 0, false, nullptr},
    {Cmd::EditUndo, wxART_UNDO, nullptr, 0, false, nullptr},
    {Cmd::EditRedo, wxART_REDO, nullptr, 0, false, nullptr},
    {Cmd::EditCut, wxART_CUT, nullptr, 0, false, nullptr},
    {Cmd::EditCopy, wxART_COPY, nullptr, 0, false, nullptr},
    {Cmd::EditPaste, wxART_PASTE, nullptr, 0, false, nullptr},
    {Cmd::Search, wxART_FIND, nullptr, 0, true, nullptr},
    {0, nullptr, nullptr, 0, false, nullptr},
    {Cmd::PaneYearScheduleSum, nullptr, "年", kPaneColour, true, nullptr},
    {Cmd::PaneRoomSubject, nullptr, "ク", kPaneColour, true, nullptr},
    {Cmd::PaneTeacherSubject, nullptr, "先", kPaneColour, true, "先生教科集計"},
    {Cmd::PaneSubjectRoomWeek, nullptr, "週", kPaneColour, true, nullptr},
    {Cmd::PaneDay, nullptr, "日", kPaneColour, true, nullptr},
    {Cmd::PaneSetting, nullptr, "設", kPaneColour, true, nullptr},
    {0, nullptr, nullptr, 0, false, nullptr},
    {Cmd::EditGrades, nullptr, "学", kMasterColour, false, nullptr},
    {Cmd::EditHourTypes, nullptr, "時", kMasterColour, false, nullptr},
    {Cmd::EditSubjects, nullptr, "教", kMasterColour, false, nullptr},
    {Cmd::EditClasses, nullptr, "組", kMasterColour, false, nullptr},
    {Cmd::EditTeachers, nullptr, "師", kMasterColour, false, nullptr},
    {0, nullptr, nullptr, 0, false, nullptr},
    {Cmd::HelpOnline, wxART_HELP, nullptr, 0, false, nullptr},
};

} // namespace

// Built by hand rather than from a table because it holds a submenu whose pointer must be kept for
// later refills.
wxMenu* CMainFrame::BuildFileMenu()
{
    auto* menu = new wxMenu;
    menu->Append(Cmd::FileNew, wxString::FromUTF8("新規作成(&N)\tCtrl+N"), wxString::FromUTF8("新しい年度を作成します"));
    menu->Append(Cmd::FileOpen, wxString::FromUTF8("開く(&O)...\tCtrl+O"), wxString::FromUTF8("ファイルを開きます"));
    menu->Append(Cmd::FileSave, wxString::FromUTF8("上書き保存(&S)\tCtrl+S"), wxString::FromUTF8("ファイルを保存します"));
    menu->Append(Cmd::FileSaveAs, wxString::FromUTF8("名前を付けて保存(&A)..."),
                 wxString::FromUTF8("ファイルに名前を付けて保存します"));
    menu->AppendSeparator();
    menu->Append(Cmd::SetPassword, wxString::FromUTF8("パスワードを設定"),
                 wxString::FromUTF8("ファイルのパスワードを設定します"));
    menu->Append(Cmd::SchoolName, wxString::FromUTF8("学校名の設定..."),
                 wxString::FromUTF8("帳票に印刷する学校名を設定します"));
    menu->AppendSeparator();
    menu->Append(Cmd::ImportWorkbook, wxString::FromUTF8("年間計画、時間割取り込み"),
                 wxString::FromUTF8("エクセルファイルから年間計画と時間割を取り込みます"));
    menu->Append(Cmd::ExportWorkbook, wxString::FromUTF8("エクセルファイル出力"),
                 wxString::FromUTF8("帳票をエクセルファイルに出力します"));
    menu->AppendSeparator();
    // The File menu owns the submenu once it is appended, so m_recentMenu is only a borrowed
    // pointer and must not be deleted. It stays empty until RefreshRecentFiles fills it.
    m_recentMenu = new wxMenu;
    menu->AppendSubMenu(m_recentMenu, wxString::FromUTF8("最近使ったファイル(&F)"));
    menu->AppendSeparator();
    menu->Append(Cmd::AppExit, wxString::FromUTF8("アプリケーションの終了(&X)"),
                 wxString::FromUTF8("アプリケーションを終了します"));
    return menu;
}

// Must run before BuildToolBar, which reads its tool tips from the finished bar. The bar owns the
// appended menus, and the frame owns the bar after SetMenuBar.
void CMainFrame::BuildMenuBar()
{
    auto* bar = new wxMenuBar;
    bar->Append(BuildFileMenu(), wxString::FromUTF8("ファイル(&F)"));
    bar->Append(MakeMenu(kEditMenu), wxString::FromUTF8("編集(&E)"));
    bar->Append(MakeMenu(kViewMenu), wxString::FromUTF8("表示(&V)"));
    bar->Append(MakeMenu(kMasterMenu), wxString::FromUTF8("マスタ(&M)"));
    bar->Append(MakeMenu(kHelpMenu), wxString::FromUTF8("ヘルプ(&H)"));
    SetMenuBar(bar);
    // BuildFileMenu has set m_recentMenu by now; an earlier call would have returned without
    // filling anything.
    RefreshRecentFiles();
}

// Fills the toolbar from kTools in table order. The menu bar must already be attached to the
// frame, since ToolTipOf looks items up in it without a null check.
void CMainFrame::BuildToolBar()
{
    wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, wxID_ANY, "標準");
    const wxSize size = wxArtProvider::GetSizeHint(wxART_TOOLBAR);
    // The size is set before the first tool is added, and the pictures below are made in the same
    // size, so that themed and drawn buttons match.
    toolbar->SetToolBitmapSize(size);
    for (const ToolEntry& tool : kTools) {
        if (tool.id == 0) {
            toolbar->AddSeparator();
            continue;
        }
        // The shifts unpack 0xRRGGBB: 0x2E6DB4 gives red 0x2E (46), green 0x6D (109) and blue 0xB4
        // (180).
        const wxBitmap bitmap = tool.art ? wxArtProvider::GetBitmap(tool.art, wxART_TOOLBAR, size)
                                         : MakeGlyphBitmap(tool.glyph, size.GetHeight(), wxColour(
                                               (tool.colour >> 16) & 0xFF, (tool.colour >> 8) & 0xFF, tool.colour & 0xFF));
        // A null tip becomes an empty string here because the fallback is converted from UTF-8
        // when no menu item has the id. The result serves as both the tool's label and its short
        // help.
        const wxString tip = ToolTipOf(GetMenuBar(), tool.id, tool.tip ? tool.tip : "");
        toolbar->AddTool(tool.id, tip, bitmap, tip, tool.toggle ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    // wxWidgets needs Realize after the tools have been added; without it they may not appear.
    toolbar->Realize();
}

// Rebuilds the submenu from the document's list. It can be called repeatedly, as the old items are
// removed first, and does nothing before the File menu exists.
void CMainFrame::RefreshRecentFiles()
{
    if (!m_recentMenu)
        return;
    // Destroy deletes the item, where Remove would only detach it. The items move up each time, so
    // position 0 is taken until none is left.
    while (m_recentMenu->GetMenuItemCount() > 0)
        m_recentMenu->Destroy(m_recentMenu->FindItemByPosition(0));
    const RecentFileList* recent = m_doc.GetRecentFileList();
    // A document without a list is treated like one with an empty list and gets the placeholder
    // below.
    const size_t count = recent ? recent->GetEntries().size() : 0;
    for (size_t i = 0; i < count && i < RecentFileList::kMaxEntries; ++i) {
        // The path as it is: an "&" in a folder name must not become a mnemonic.
        wxString path = wxString::FromUTF8(recent->Get(i));
        // wxWidgets shows "&&" as one "&", so a folder "R&D" goes in as "R&&D" and reads "R&D" in
        // the menu.
        path.Replace("&", "&&");
        // Entry i gets the id RecentFirst + i and the number i + 1 as its mnemonic: the first
        // entry is "&1 path" under RecentFirst itself. The command id thus leads back to the list
        // index.
        m_recentMenu->Append(Cmd::RecentFirst + static_cast<int>(i), wxString::Format("&%zu %s", i + 1, path));
    }
    if (count == 0) {
        // The placeholder borrows the first entry's id and is disabled, so it cannot be chosen as
        // a recent file. The next refresh destroys it like any other item.
        m_recentMenu->Append(Cmd::RecentFirst, wxString::FromUTF8("(なし)"));
        m_recentMenu->Enable(Cmd::RecentFirst, false);
    }
}
