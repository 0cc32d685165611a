#pragma once

// The resizable comment dialogs of the year plan. They only exchange texts, in the document's form (line
// breaks as CR LF), with the openers, which read the plan before and write through the document after OK.

#include "ResizeDialog.h"

#include <string>

class wxTextCtrl;

// What both share: the caption suffix, the key rules of the free-text dialogs, the size limits and the
// check that the file can hold the texts.
class CFldCommentDlgBase : public CResizeDialog {
public:
    explicit CFldCommentDlgBase(const char* templateName);

    void SetTitleSuffix(const std::string& suffix) { m_titleSuffix = suffix; }
    // The text the user typed on the grid cell to open the dialog (empty: none): it replaces the
    // first editable text.
    void SetTypedText(const std::string& typed) { m_typed = typed; }

protected:
    void GetMinMaxSize(wxSize& minSize, wxSize& maxSize) override;
    void AppendTitleSuffix();
    static void ShowText(wxTextCtrl* edit, const std::string& stored);
    static std::string ReadText(const wxTextCtrl* edit);
    // False, with the message, when the file cannot hold one of the texts.
    bool CheckStorable(const std::vector<std::string>& texts);

    std::string m_titleSuffix;
    std::string m_typed;
};

// Dialog 404: for one day, the headers of the teachers' and classes' weekly timetables and their remarks.
class CCellPropFldWeekReportCommentDlg : public CFldCommentDlgBase {
public:
    CCellPropFldWeekReportCommentDlg();

    std::string m_teacherHeader;
    std::string m_classHeader;
    std::string m_teacherRemarks;
    std::string m_classRemarks;
    bool m_headersEditable = true;
    bool m_remarksEditable = true;

    wxTextCtrl* TeacherHeaderEdit() const { return m_edits[0]; }
    wxTextCtrl* ClassHeaderEdit() const { return m_edits[1]; }
    wxTextCtrl* TeacherRemarksEdit() const { return m_edits[2]; }
    wxTextCtrl* ClassRemarksEdit() const { return m_edits[3]; }

protected:
    bool OnInitDialog() override;
    void GetLayout(std::vector<CtrlLayout>& layouts) override;

private:
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_edits[4] = {};
};

// Dialog 402: the monthly (field kind 10) or weekly (11) report's header and remarks, stored as one text.
class CCellPropFldMonthWeekScheduleCommentDlg : public CFldCommentDlgBase {
public:
    explicit CCellPropFldMonthWeekScheduleCommentDlg(int fieldKind);

    // In: the stored field text; out after OK: the text made of the two parts.
    void SetCommentText(const std::string& text) { m_commentText = text; }
    const std::string& GetCommentText() const { return m_commentText; }
    // Whether the user's texts differ from the stored ones shown (a typed key counts as a change).
    bool IsTextChanged() const { return m_changed; }

    wxTextCtrl* HeaderEdit() const { return m_header; }
    wxTextCtrl* RemarksEdit() const { return m_remarks; }

protected:
    bool OnInitDialog() override;
    void GetLayout(std::vector<CtrlLayout>& layouts) override;

private:
    void OnOK(wxCommandEvent& event);

    int m_fieldKind;
    std::string m_commentText;
    std::string m_shownHeader;
    std::string m_shownRemarks;
    bool m_changed = false;
    wxTextCtrl* m_header = nullptr;
    wxTextCtrl* m_remarks = nullptr;
};
