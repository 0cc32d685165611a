/*
 * Declares two kinds of edit field that answer a dialog alike but share no code: one takes
 * printf-style values and filters typing, with whole-number variants that preset its rule; the
 * other takes texts as they are. Both work out the common text at each AddValue, shown or not. The
 * filter is bound in Create, so a default-constructed field has none until then.
 */
#pragma once

// Edit fields that show the text shared by several selected items, empty when the texts
// differ. CSEditBase also filters typing by a character rule of letters:
//   "s" anything goes; "d" decimal digits; " " white space as the first character;
//   "-" a minus first or after white space; "." one decimal point.

#include "MultiValueControls.h"

#include <wx/textctrl.h>

#include <string>
#include <vector>

class CSEditBase : public wxTextCtrl, public CSCtrlMultiDataBase {
public:
    explicit CSEditBase(const std::string& rule = "s");
    CSEditBase(wxWindow* parent, wxWindowID id, const std::string& rule,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxTextCtrlNameStr));

    // Takes effect from the next text event; the text already in the field is not checked again.
    void SetRule(const std::string& rule) { m_rule = rule; }
    const std::string& GetRule() const { return m_rule; }

    // The attribute counts the hidden this as argument 1, which makes the format number 3 and its
    // values start at 4.
    int AddValue(bool update, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool IsUndecided() const { return m_undecided; }
    // Empty for differing values as well as for a shared empty one; IsUndecided tells them apart.
    const std::string& GetCommonText() const { return m_commonText; }

    bool IsValidText() const;
    static bool IsValidText(const std::string& text, const std::string& rule);

    void Reset() override;
    bool IsChanged() const override;

protected:
    // Read in AddValue, so a derived constructor can still set it after the base has created the
    // field.
    bool m_trimLeadingZeros = false;

private:
    void BindFilter();
    void OnKeyDown(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnText(wxCommandEvent& event);

    std::string m_rule;
    // What OnText puts back after a refused edit; set at creation, on focus, by an updating
    // AddValue and by each accepted text.
    std::string m_lastValidText;
    long m_savedFrom = 0;
    long m_savedTo = 0;
    std::vector<std::string> m_values;
    std::string m_commonText;
    bool m_undecided = false;
};

class CSEditInt : public CSEditBase {
public:
    CSEditInt();
    CSEditInt(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);
};

class CSEditUInt : public CSEditBase {
public:
    CSEditUInt();
    CSEditUInt(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0);
};

class CSEditStr : public wxTextCtrl, public CSCtrlMultiDataBase {
public:
    CSEditStr() = default;
    CSEditStr(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

    int AddValue(bool update, const std::string& text);
    bool IsUndecided() const { return m_undecided; }
    bool IsAllEmpty() const { return m_allEmpty; }
    const std::string& GetCommonText() const { return m_commonText; }

    void Reset() override;
    bool IsChanged() const override;
    virtual bool IsChangedFrom(const std::string& text) const;

private:
    std::vector<std::string> m_values;
    std::string m_commonText;
    bool m_undecided = false;
    // True also before any value is collected.
    bool m_allEmpty = true;
};
