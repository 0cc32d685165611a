#pragma once

// The editor of one master list (grades, hour types, subjects, classes or teachers): a table of its
// items, one row each, drawn in the item's text colour, and buttons that add, edit, delete and move
// them. Adding and editing run the kind's property dialog; every change is one undo step of the
// document and is applied at once, so closing applies nothing. The window's place and size are kept
// per kind in the per-user profile.
//
// The table is read afresh from the list after every change: while the new-school-year dialog runs,
// the grade list tells its receivers nothing.

#include "HeaderCellListBase.h"
#include "ResizeDialog.h"

#include <memory>
#include <string>
#include <vector>

class CListCtrlEx;
class CTavorinDoc;
class wxButton;
class wxCheckBox;

class CHeaderCellListEditDlg : public CResizeDialog {
public:
    // The profile value of the window's placement, formatted with the list kind.
    static constexpr const char* kPlacementKey = "HeaderCellList%d";
    static constexpr const char* kLastItemMessage = "最後の１件は削除出来ません。";
    static constexpr const char* kDeleteQuestion = "削除して良いですか?";
    static constexpr const char* kDeleteStandardGradeQuestion =
        "末尾の学年は標準学年として使用しています。削除して良いですか?\n"
        "削除した場合新しい末尾の学年を標準学年として利用します。";
    static constexpr const char* kCloseWithoutStandardGradeQuestion =
        "[末尾を標準学年に設定]にチェックを入れない状態で、[先生]、[クラス]に学年未指定の項目があると週日課への割り当てが"
        "うまくいかない場合があります。\n"
        "[時間割]右上の[日課表更新]ボタンを押しても[先生日課表]がうまく更新できない場合、\n"
        "学年未指定用の学年を追加し、[末尾を標準学年に設定]にチェックを入れるか、\n"
        "うまく割り当て出来ない[学年]、[クラス]に何かしらの[学年]を設定してください。\n\n"
        "この画面の状態で画面を閉じる場合、[OK]、戻る場合は[ｷｬﾝｾﾙ]を選択してください。";

    CHeaderCellListEditDlg(wxWindow* parent, CTavorinDoc& doc);
    ~CHeaderCellListEditDlg() override;

    // The list kind (1 subjects, 2 classes, 3 teachers, 5 hour types, 12 grades) and with it the
    // document's list of that kind; set before the dialog runs.
    void SetListKind(int kind);
    int GetListKind() const { return m_kind; }

    // Rebuilds the table from the list. With a name, the rows of that name are selected; without, the
    // rows selected before (by name), or else the row where the highest selection was.
    void RefreshList(const std::string& name = std::string());
    void UpdateControls() override;

    // What the buttons (and the Delete and Enter keys, a double click) do.
    void Add();
    void Edit();
    void Delete();
    void MoveUp();
    void MoveDown();

    CListCtrlEx* Table() const { return m_table; }
    wxButton* AddButton() const { return m_add; }
    wxButton* EditButton() const { return m_edit; }
    wxButton* DeleteButton() const { return m_delete; }
    wxButton* UpButton() const { return m_up; }
    wxButton* DownButton() const { return m_down; }
    wxCheckBox* StandardGradeCheck() const { return m_standardGrade; }

    // Sized and placed before it comes up: where it was left for its kind, else in the middle of its
    // parent at the width its kind starts with.
    bool Show(bool show = true) override;

protected:
    bool OnInitDialog() override;
    bool PlacesItself() const override { return m_placementRestored; }
    void OnDialogClosing() override;
    void GetLayout(std::vector<CtrlLayout>& layouts) override;
    void GetMinMaxSize(wxSize& minSize, wxSize& maxSize) override;

private:
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnStandardGrade(wxCommandEvent& event);
    void RestorePlacement();
    std::string PlacementName() const;
    // The list index of each row.
    int ItemIndex(int row) const;
    CellPtr ItemOfRow(int row) const;
    // The first rows of the hour types that stand for the weekdays' periods and can only be edited.
    int FixedRows() const;
    // Whether an item may not move past its neighbour without leaving its sort group.
    bool CrossesSortGroup(int row, int neighbour) const;
    // Shows the property dialog on the targets and restores the key order after it; one undo step.
    bool RunPropertyDialog(bool addMode, const std::vector<int>& indexes, const CellVector& items,
                           std::string* addedName);
    void SelectRow(int row);

    CTavorinDoc& m_doc;
    int m_kind = 0;
    HeaderCellListPtr m_list;
    std::vector<int> m_rowIndexes;
    bool m_placementRestored = false;

    CListCtrlEx* m_table = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    wxCheckBox* m_standardGrade = nullptr;
};

// Shows the editor of that list kind modally over the parent, on the document.
void RunHeaderCellListEditor(wxWindow* parent, CTavorinDoc& doc, int kind);
