#pragma once

// A free text of the year plan (an event, a remark, the day duty, a custom field). It opens at the cursor
// sized to the cell's text area, drawn in the grid's font, grows by a line for every line break the
// user inserts, and can insert a teacher's name at the caret. The text is exchanged in the document's
// form (line breaks as CR LF).

#include "ResizeDialog.h"

#include <string>

class CHeaderListComboBox;
class wxTextCtrl;

class CCellPropTextDlg : public CResizeDialog {
public:
    static constexpr int kMaxTextHeight = 440;

    CCellPropTextDlg();

    // The text typed on the grid that opened the dialog (empty: none): it replaces the cell's text.
    void SetTypedText(const std::string& typed) { m_typed = typed; }
    // The cell's text area in pixels.
    void SetTextSize(int width, int height);
    // The grid's character height in pixels.
    void SetFontHeight(int height) { m_fontHeight = height; }
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    // Whether the text differs from the one the opener gave (a typed key counts as a change).
    bool IsTextChanged() const { return m_changed; }
    int GetTextHeight() const { return m_textHeight; }

    wxTextCtrl* Edit() const { return m_edit; }
    CHeaderListComboBox* Teachers() const { return m_teachers; }

    // Sized to its text and placed at the cursor before it comes up.
    bool Show(bool show = true) override;

protected:
    bool OnInitDialog() override;
    bool PlacesItself() const override { return true; }
    void GetLayout(std::vector<CtrlLayout>& layouts) override;
    void GetMinMaxSize(wxSize& minSize, wxSize& maxSize) override;

private:
    void SizeToText();
    void FitTextSize();
    void OnCharHook(wxKeyEvent& event);
    void OnTeacher(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    std::string m_typed;
    int m_textWidth = 270;
    int m_textHeight = 150;
    int m_fontHeight = 14;
    std::string m_text;
    wxTextCtrl* m_edit = nullptr;
    // The sizes last asked for: of the edit, and of the dialog's area inside its frame.
    wxSize m_editSize;
    wxSize m_clientSize;
    CHeaderListComboBox* m_teachers = nullptr;
    bool m_inserting = false;
    std::string m_givenText;
    bool m_changed = false;
};
