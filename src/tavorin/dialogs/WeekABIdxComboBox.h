#pragma once

// A drop-down list of the open document's week patterns ("A週", "B週", and "C週" with three; none in a
// year of one pattern), each carrying its index. Registered with the document, it fills itself then and
// whenever the document is rebuilt or its number of patterns changes, and follows the document's
// current pattern. It forgets the document once the document lets it go.

#include "MultiValueControls.h"
#include "TavorinDocReceiver.h"

#include <string>
#include <vector>

class CWeekABIdxComboBox : public CSCombBox, public CTavorinDocReceiver {
public:
    CWeekABIdxComboBox() = default;
    CWeekABIdxComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = wxASCII_STR(wxChoiceNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxChoiceNameStr));

    // The entries of a year with that many week patterns.
    static std::vector<std::string> ItemTexts(int patternCount);

    // The document it is registered with, or null.
    CTavorinDoc* GetDocument() const;
    void Fill();

    // --- the document ---
    void OnAddSender(CTavorinDoc* doc) override;
    void OnDocumentRebuilt(CTavorinDoc* doc) override;
    void OnWeekABCountChanged(CTavorinDoc* doc) override;
    void OnCurWeekABChanged(CTavorinDoc* doc, int oldIndex, int newIndex) override;

private:
    CTavorinDoc* m_doc = nullptr;
};
