#include "GridContextMenus.h"

#include "CommandIds.h"

#include <wx/menu.h>

namespace {

struct Item {
    int id; // 0: a separator
    const char* label;
};

// The clipboard items shared by the timetable's menus; the band's cut has no holding place to go to.
constexpr Item kCopy = {Cmd::EditCopy, "コピー(&C)\tCtrl+C"};
constexpr Item kPaste = {Cmd::EditPaste, "貼り付け(&P)\tCtrl+V"};
constexpr Item kCutToHeld = {Cmd::EditCut, "切り取り 退避場所へ移動(&M)\tCtrl+X,Del"};
constexpr Item kDelete = {Cmd::GridDeleteCompletely, "完全に削除(&X)\tShift+Del"};
constexpr Item kRevert = {Cmd::GridRevertToPlan, "計画に戻す(&P)"};
constexpr Item kSeparator = {0, nullptr};

std::unique_ptr<wxMenu> Build(std::initializer_list<Item> items)
{
    auto menu = std::make_unique<wxMenu>();
    for (const Item& item : items) {
        if (item.id == 0)
            menu->AppendSeparator();
        else
            menu->Append(item.id, wxString::FromUTF8(item.label));
    }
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
    case GridMenu::TimetableRow: return Build({{Cmd::GridEditTeacher, "編集(&E)"}});
    case GridMenu::WorkArea: {
        auto menu = Build({{Cmd::GridDeleteHeld, "削除(&X)\tCtrl+X,Del"}, kCopy, kSeparator,
                           {Cmd::GridDeleteSameHeld, "同じコマを全て削除"}, {Cmd::GridClearHeld, "全て削除"}, kSeparator});
        auto order = std::make_unique<wxMenu>();
        order->AppendRadioItem(Cmd::GridHeldStoredOrder, wxString::FromUTF8("格納順(&1)"));
        order->AppendRadioItem(Cmd::GridHeldByClass, wxString::FromUTF8("クラス順にまとめて表示(&2)"));
        menu->AppendSubMenu(order.release(), wxString::FromUTF8("表示順(&O)"));
        return menu;
    }
    case GridMenu::YearPlan:
        return Build({{Cmd::GridEditDay, "編集(&E)"}, {Cmd::EditCut, "切り取り(&M)\tCtrl+X,Del"}, kDelete, kCopy, kPaste,
                      {Cmd::GridSetStandardHours, "標準コマを設定"}});
    case GridMenu::SummaryRoomRow: return Build({{Cmd::GridEditClass, "編集(&E)"}});
    case GridMenu::SummarySubjectColumn: return Build({{Cmd::GridEditSubject, "編集(&E)"}});
    default: return nullptr;
    }
}
