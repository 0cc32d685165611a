#pragma once

// "年間計画表、時間割取り込み": the workbook, what to take from it, the day range over which the
// differences are applied and the teachers whose timetable is taken over. Its inputs are kept in the
// per-user settings, section "History", when the dialog object goes (after OK and Cancel alike); OK
// alone stores the range in the document.

#include "CellBase2.h"
#include "Date.h"
#include "ResizeDialog.h"

#include <functional>
#include <string>
#include <vector>

class CDateTimeCtrlEx;
class CTavorinDoc;
class wxCheckBox;
class wxChoice;
class wxListBox;

class CIMportDiffYearSchedule : public CResizeDialog {
public:
    // today: the day the dialog takes as the current one.
    explicit CIMportDiffYearSchedule(CTavorinDoc& doc, wxWindow* parent = nullptr, const Date& today = Date());
    ~CIMportDiffYearSchedule() override;

    // The workbook to read: the last exported one or the one given.
    std::string GetWorkbookPath() const { return m_fileType == 0 ? m_lastExportPath : m_importPath; }
    const std::string& GetImportPath() const { return m_importPath; }
    const std::string& GetLastExportPath() const { return m_lastExportPath; }
    const Date& GetStart() const { return m_start; }
    const Date& GetEnd() const { return m_end; }
    int GetPeriodType() const { return m_periodType; }
    // 0 the yearly plan and the timetable, 1 the plan only, 2 the timetable only.
    int GetImportType() const { return m_importType; }
    int GetFileType() const { return m_fileType; }
    bool IsAllTeachers() const { return m_allTeachers; }
    // The teachers whose timetable is taken over; empty: every teacher.
    const std::vector<CellPtr>& GetSelectedTeachers() const { return m_selectedTeachers; }

    void UpdateControls() override;

protected:
    bool OnInitDialog() override;
    void GetLayout(std::vector<CtrlLayout>& layouts) override;
    void GetMinMaxSize(wxSize& minSize, wxSize& maxSize) override;

private:
    void LoadHistory();
    void SaveHistory();
    void FillPeriods();
    void TakeControlValues();
    void PutControlValues();
    // Runs a change of the members between taking the controls' values and putting them back.
    void Change(const std::function<void()>& change);
    void MoveSelectedTeachers(wxListBox* from, wxListBox* to);
    void SyncSelectedTeachers();
    void OnPeriod(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CTavorinDoc& m_doc;
    Date m_today;
    std::vector<CellPtr> m_selectedTeachers;
    std::string m_importPath;
    Date m_start;
    Date m_end;
    int m_periodType = -1;
    std::vector<int> m_periodItems; // the period type of each item of the period combo
    bool m_allTeachers = true;
    int m_importType = 0;
    int m_fileType = 0;
    std::string m_lastExportPath;

    CDateTimeCtrlEx* m_startPicker = nullptr;
    CDateTimeCtrlEx* m_endPicker = nullptr;
    wxChoice* m_importTypeCombo = nullptr;
    wxChoice* m_periodCombo = nullptr;
    wxCheckBox* m_allCheck = nullptr;
    wxListBox* m_teacherList = nullptr;  // not chosen
    wxListBox* m_selectedList = nullptr; // chosen
    wxSize m_laidOut = wxDefaultSize;    // the layout's size inside the frame, the smallest it may take
};
