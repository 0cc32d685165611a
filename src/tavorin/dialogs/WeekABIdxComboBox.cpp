/*
 * Mirrors the document's week patterns in a choice control. Registration, a rebuild and a changed
 * pattern count all end in Fill, which reads everything anew, while a change of the current
 * pattern only moves the selection.
 */
#include "WeekABIdxComboBox.h"

#include "TavorinDoc.h"

CWeekABIdxComboBox::CWeekABIdxComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool CWeekABIdxComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                const wxString& name)
{
    return wxChoice::Create(parent, id, pos, size, 0, nullptr, style, wxDefaultValidator, name);
}

std::vector<std::string> CWeekABIdxComboBox::ItemTexts(int patternCount)
{
    static const char* const kNames[] = {"A週", "B週", "C週"};
    std::vector<std::string> texts;
    // A count of 0 or 1 gives no entries, 2 gives the first two names, and anything above 3 stops
    // at the three names there are.
    if (patternCount < 2)
        return texts;
    for (int i = 0; i < patternCount && i < 3; ++i)
        texts.emplace_back(kNames[i]);
    return texts;
}

CTavorinDoc* CWeekABIdxComboBox::GetDocument() const
{
    // The document drops its receivers without telling them: the registration is the truth.
    for (auto* sender : GetSenders())
        if (static_cast<CTavorinDoc*>(sender) == m_doc)
            return m_doc;
    return nullptr;
}

void CWeekABIdxComboBox::Fill()
{
    // Emptied before the document is looked up, so a list whose document has let it go does not
    // keep old entries.
    Clear();
    Reset();
    CTavorinDoc* doc = GetDocument();
    if (!doc)
        return;
    const std::vector<std::string> texts = ItemTexts(doc->GetWeekPatternCount());
    for (size_t i = 0; i < texts.size(); ++i)
        AppendItem(wxString::FromUTF8(texts[i]), static_cast<int>(i));
    const int current = doc->GetTeacherScheduleIndex();
    // With one pattern the list is empty, so index 0 fails 0 < 0 and nothing is selected.
    SetSelection(current < static_cast<int>(GetCount()) ? current : wxNOT_FOUND);
}

void CWeekABIdxComboBox::OnAddSender(CTavorinDoc* doc)
{
    m_doc = doc;
    Fill();
}

void CWeekABIdxComboBox::OnDocumentRebuilt(CTavorinDoc*)
{
    Fill();
}

void CWeekABIdxComboBox::OnWeekABCountChanged(CTavorinDoc*)
{
    Fill();
}

void CWeekABIdxComboBox::OnCurWeekABChanged(CTavorinDoc*, int, int newIndex)
{
    SetSelection(newIndex >= 0 && newIndex < static_cast<int>(GetCount()) ? newIndex : wxNOT_FOUND);
}
