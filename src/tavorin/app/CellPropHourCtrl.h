#pragma once

// The day pane ("日程"): one school day of the year plan beside the main grid. It follows the
// document's selection (the date or year-plan cell, the dated period or lesson, the timetable's
// weekday column) and shows that day's date, week number and letter, its six texts, the hour type of
// every grade and period and, in the timetable views, the classes without a lesson ("未設定", blue)
// and with clashing lessons ("重複", red) in each period. Every change made here is one edit of the
// document; while the pane writes, its own refresh is suspended, so that the events of the write do
// not overwrite what the user is entering.
//
// The texts are edited by double-clicking a field (the text dialog); the hour types by the combos,
// where Delete and Backspace clear one and Left and Right walk the periods (row by row in the year
// plan, across days in the teacher schedules).

#include "DialogBase.h"
#include "HeaderListComboBox.h"
#include "SelCellInfo.h"
#include "TavorinDocReceiver.h"

#include <wx/timer.h>

#include <array>
#include <string>
#include <vector>

class CDateTimeCtrlEx;
class CFieldTextBox;
class CGridCtrlBase2;
class CTavorinDoc;
class MatrixBase2;
class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CCellPropHourCtrl : public CPaneDialogBase, public CTavorinDocReceiver {
public:
    static constexpr const char* kTemplateName = "IDD_CELL_PROP_HOUR8";
    static constexpr int kGradeRows = 7;
    static constexpr int kPeriodColumns = 8;
    // The fields 2 to 7 in the order of the pane's text members.
    static constexpr std::array<int, 6> kFields = {2, 3, 4, 5, 6, 7};
    static const wxColour kHighlight;
    static const wxColour kMissingText;
    static const wxColour kClashText;

    CCellPropHourCtrl(wxWindow* parent, CTavorinDoc& doc);
    ~CCellPropHourCtrl() override;

    // The year-plan grid whose cell sizes size the text dialog (none: its default size).
    void SetYearPlanGrid(CGridCtrlBase2* grid) { m_yearPlanGrid = grid; }
    // Stops following the document, before its model goes.
    void Detach();

    // --- what the pane shows (for its tests and the benchmark) ---
    int GetDay() const { return m_day; }
    int GetPeriod() const { return m_period; }
    int GetGradeRow() const { return m_gradeRow; }
    int GetWeekABIndex() const { return m_abIndex; }
    // Field 2 to 7.
    const std::string& GetFieldText(int field) const;
    const std::string& GetWeekLabel() const { return m_weekLabel; }
    const std::string& GetMissingText(int column) const { return m_missing[static_cast<size_t>(column)]; }
    const std::string& GetClashText(int column) const { return m_clash[static_cast<size_t>(column)]; }
    DayHourCombo* Combo(int row, int column) const { return m_combos[static_cast<size_t>(row)][static_cast<size_t>(column)]; }
    wxTextCtrl* MissingEdit(int column) const { return m_missingEdits[static_cast<size_t>(column)]; }
    wxTextCtrl* ClashEdit(int column) const { return m_clashEdits[static_cast<size_t>(column)]; }
    wxStaticText* PeriodLabel(int column) const { return m_periodLabels[static_cast<size_t>(column)]; }
    wxStaticText* GradeLabel(int row) const { return m_gradeLabels[static_cast<size_t>(row)]; }
    CFieldTextBox* FieldBox(int field) const;
    wxStaticText* FieldTitle(int field) const;
    CDateTimeCtrlEx* DatePicker() const { return m_picker; }

    // The refresh for the document's selection and current date.
    void UpdateView();

    // --- the document ---
    void OnCurDateChanged(CTavorinDoc* doc, const Date& date) override;
    void OnSelectionChanged(CTavorinDoc* doc) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnWeekABCountChanged(CTavorinDoc* doc) override;
    void OnViewMatrixTypeChanged(CTavorinDoc* doc, int oldType, int newType) override;

    // Whether the main grid is still to follow the focused control once, shortly after the pane was made.
    bool IsOpeningPickPending() const;

protected:
    bool OnInitDialog() override;

private:
    class RefreshSuspended;

    void FindControls();
    void BindControls();
    void RegisterToolTips();
    void TrackSelection();
    CellPtr GetSelectedDateCell();
    CellPtr GetSelectedHourCell();
    CellPtr GetSelectedTimetableCell();
    void ShowDay(int day);
    void SelectHourTypes(int day, int onlyColumn);
    void FillPeriodLists(MatrixBase2* matrix);
    void UpdateWeekButton(int day);
    void ShowValues();
    void ShowColours();
    // Shows and enables what depends on the view type, the day and the counts.
    void UpdateControlStates();

    void ApplyComboHourType(int row, int column);
    void SelectComboCell(int row, int column);
    void FocusCombo(int row, int column);
    void OnComboKey(wxKeyEvent& event, int row, int column);
    // Selects the day in the main grid: its date row in the year plan, else a period header.
    void SelectDay(int period);
    void OnPreviousDay(wxCommandEvent& event);
    void OnNextDay(wxCommandEvent& event);
    void OnDatePicked(wxCommandEvent& event);
    void OnWeekButton(wxCommandEvent& event);
    void OnWeekNoCleared(wxCommandEvent& event);
    void EditFieldText(int field);
    void CommitField(int index);
    void OnFieldTimer(int index);
    void OnSizeEvent(wxSizeEvent& event);

    int PeriodsPerDay() const;
    int GradeCount() const;

    CTavorinDoc* m_doc;
    CGridCtrlBase2* m_yearPlanGrid = nullptr;

    // The selection as last told, and the cell of its first entry.
    std::vector<SelCellInfo> m_selection;
    CellPtr m_tracked;
    CellPtr m_clone;
    int m_col = -1;
    int m_row = -1;

    bool m_refreshEnabled = true;
    int m_gradeRow = -1;
    int m_period = -1;
    int m_day = -1;
    std::array<std::string, kPeriodColumns> m_missing;
    std::array<std::string, kPeriodColumns> m_clash;
    std::array<std::string, 6> m_fieldTexts;
    std::string m_weekLabel;
    std::array<std::string, kPeriodColumns> m_periodTexts;
    std::array<std::string, kGradeRows> m_gradeTexts;
    bool m_weekNoCleared = false;
    int m_abIndex = -1;
    std::string m_weekButtonText = "--週";
    Date m_date;

    // What each combo is to show: its entry and whether Tab reaches it.
    std::array<std::array<int, kPeriodColumns>, kGradeRows> m_comboItems{};
    std::array<std::array<bool, kPeriodColumns>, kGradeRows> m_comboTabStops{};
    std::array<std::array<DayHourCombo*, kPeriodColumns>, kGradeRows> m_combos{};
    std::array<wxTextCtrl*, kPeriodColumns> m_missingEdits{};
    std::array<wxTextCtrl*, kPeriodColumns> m_clashEdits{};
    std::array<wxStaticText*, kPeriodColumns> m_periodLabels{};
    std::array<wxStaticText*, kGradeRows> m_gradeLabels{};
    std::array<CFieldTextBox*, 6> m_fieldBoxes{};
    std::array<wxStaticText*, 6> m_fieldTitles{};
    std::array<wxTextCtrl*, 6> m_fieldEditors{};
    std::array<wxTimer, 6> m_fieldTimers;
    wxTimer m_repaintTimer;
    wxButton* m_previous = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_weekButton = nullptr;
    CDateTimeCtrlEx* m_picker = nullptr;
    wxTextCtrl* m_weekEdit = nullptr;
    wxCheckBox* m_weekNoCheck = nullptr;
    wxStaticText* m_missingTitle = nullptr;
    wxStaticText* m_clashTitle = nullptr;
};
