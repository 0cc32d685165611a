/*
 * Builds the popup menus of the grids from short lists of items. MakeGridContextMenu picks the
 * list for a menu number, Build turns it into a wxMenu, and the caller owns the result. Build also
 * ties each popup to a status bar, so that highlighting an item shows its prompt and closing the
 * menu takes it away. The items carry only command ids; what a command does is decided where it is
 * bound.
 */
#include "GridContextMenus.h"

#include "CommandIds.h"
#include "MenuItemTexts.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <string>

namespace {

// An aggregate: the braces below fill id, label and prompt in this order, and an entry of two
// values leaves the prompt null.
struct Item {
    int id; // 0: a separator
    const char* label;
    // The status-bar prompt, a line feed and the tool tip.
    const char* prompt = nullptr;
};

// The clipboard items shared by the timetable's menus; the band's cut has no holding place to go to.
constexpr Item kCopy = {Cmd::EditCopy, "コピー(&C)\tCtrl+C"};
constexpr Item kPaste = {Cmd::EditPaste, "貼り付け(&P)\tCtrl+V"};
// Carries the same command as the plain cut of the other menus; only the label differs.
constexpr Item kCutToHeld = {Cmd::EditCut, "切り取り 退避場所へ移動(&M)\tCtrl+X,Del"};
constexpr Item kDelete = {Cmd::GridDeleteCompletely, "完全に削除(&X)\tShift+Del"};
constexpr Item kRevert = {Cmd::GridRevertToPlan, "計画に戻す(&P)"};
// The null label is never read, as Build tests the id first.
constexpr Item kSeparator = {0, nullptr};

// The main window's status bar: a pane's frame may be a floating one of its own without a bar.
wxFrame* StatusFrame(wxWindow* window)
{
    // Climbs from one top-level window to the one that owns it. From a floating pane the first
    // stop is the pane's own frame, and the next the window that frame belongs to. A null window,
    // or a chain without any status bar, ends in null.
    for (wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr; top;
         top = top->GetParent() ? wxGetTopLevelParent(top->GetParent()) : nullptr)
        if (auto* frame = dynamic_cast<wxFrame*>(top); frame && frame->GetStatusBar())
            return frame;
    return nullptr;
}

// A popup's items say their prompts in the status bar as the menu bar's do.
void ShowPrompts(wxMenu& menu)
{
    menu.Bind(wxEVT_MENU_HIGHLIGHT, [&menu](wxMenuEvent& event) {
        // An id without an item gives an empty prompt instead of a null access.
        const wxMenuItem* item = menu.FindItem(event.GetMenuId());
        if (wxFrame* frame = StatusFrame(menu.GetInvokingWindow()))
            frame->DoGiveHelp(item ? item->GetHelp() : wxString(), true);
    });
    menu.Bind(wxEVT_MENU_CLOSE, [&menu](wxMenuEvent& event) {
        // False makes the frame bring back the text that stood there before the popup.
        if (wxFrame* frame = StatusFrame(menu.GetInvokingWindow()))
            frame->DoGiveHelp(wxString(), false);
        event.Skip();
    });
}

std::unique_ptr<wxMenu> Build(std::initializer_list<Item> items)
{
    auto menu = std::make_unique<wxMenu>();
    for (const Item& item : items) {
        if (item.id == 0) {
            menu->AppendSeparator();
            continue;
        }
        const std::string prompt = item.prompt ? item.prompt : "";
        // In "先生の情報を編集します\n先生情報の編集" the part before the line feed becomes the prompt and the rest
        // the tip. Without a line feed, split is npos: substr then yields the whole text and no
        // tip is set.
        const std::string::size_type split = prompt.find('\n');
        wxMenuItem* added = AppendWithKeys(menu.get(), item.id, item.label, prompt.substr(0, split));
        if (split != std::string::npos)
            SetMenuItemTip(added, prompt.substr(split + 1));
    }
    ShowPrompts(*menu);
    return menu;
}

} // namespace

std::unique_ptr<wxMenu> MakeGridContextMenu(int menuId)
{
    switch (menuId) {
    case GridMenu::TimetableBody:
        return Build({{Cmd::GridEditLesson, "編集(&E)"}, kCutToHeld, kDelete, kCopy, kPaste, kSeparator, kRevert});
    case GridMenu::TimetableBand:
        return Build({{Cmd::GridEditLesson, "編集(&E)"}, {Cmd::EditCut, "切り取り(&X)\tCtrl+X,Del"}, kCopy, kPaste});
    case GridMenu::TimetableColumn:
        return Build({{Cmd::GridEditDay, "編集(&E)"}, kCutToHeld, kDelete, kCopy, kPaste, kSeparator, kRevert});
    case GridMenu::TimetableRow:
        return Build({{Cmd::GridEditTeacher, "編集(&E)", "先生の情報を編集します\n先生情報の編集"}});
    case GridMenu::WorkArea: {
        auto menu = Build({{Cmd::GridDeleteHeld, "削除(&X)\tCtrl+X,Del"}, kCopy, kSeparator,
                           {Cmd::GridDeleteSameHeld, "同じコマを全て削除"}, {Cmd::GridClearHeld, "全て削除"}, kSeparator});
        // Neighbouring radio items form one group, so checking one order clears the other.
        auto order = std::make_unique<wxMenu>();
        order->AppendRadioItem(Cmd::GridHeldStoredOrder, wxString::FromUTF8("格納順(&1)"));
        order->AppendRadioItem(Cmd::GridHeldByClass, wxString::FromUTF8("クラス順にまとめて表示(&2)"));
        // The parent menu takes ownership of the submenu, hence the release.
        menu->AppendSubMenu(order.release(), wxString::FromUTF8("表示順(&O)"));
        return menu;
    }
    case GridMenu::YearPlan:
        return Build({{Cmd::GridEditDay, "編集(&E)"}, {Cmd::EditCut, "切り取り(&M)\tCtrl+X,Del"}, kDelete, kCopy, kPaste,
                      {Cmd::GridSetStandardHours, "標準コマを設定"}});
    case GridMenu::SummaryRoomRow:
        return Build({{Cmd::GridEditClass, "編集(&E)", "クラスの情報を編集します\nクラス情報の編集"}});
    case GridMenu::SummarySubjectColumn:
        return Build({{Cmd::GridEditSubject, "編集(&E)", "教科の情報を編集します\n教科情報の編集"}});
    default: return nullptr;
    }
}
