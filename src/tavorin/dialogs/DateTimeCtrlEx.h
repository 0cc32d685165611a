#pragma once

// The date field of every window: a text "M/d(ddd)" with the weekday kanji 月..日 whatever the
// locale ("4/1(月)"), and a calendar that drops down from its button.
//
// Every live picker shares one range, the first and last day of the open school year, published
// through DatePickerRange (SetRangeAll): a picker takes the range when it is created and whenever
// it is published again. The limits apply only while minimum < maximum; otherwise the picker
// takes any date. A picker given its own limits (SetRange) keeps them until the next publication.
// The shown date always lies inside the limits: a date set or left outside is moved to the
// nearer limit.
//
// A typed "M/d" (the weekday may follow) is taken on Enter or when the field loses the focus; its
// year is the one that puts it inside the limits, else the current date's year. A text that is no
// date, or a date outside the limits, is refused: the field shows the current date again. The
// calendar offers only days inside the limits; a click on one takes it and closes.
//
// Each change made by the user (typed or picked) sends one EVT_DATETIMECHANGE from the picker's
// id; SetDate and the range do not.

#include "Date.h"
#include "DatePickerRange.h"

#include <wx/combo.h>

#include <optional>
#include <string>

class wxGenericCalendarCtrl;
class DatePickerPopup;

wxDECLARE_EVENT(EVT_DATETIMECHANGE, wxCommandEvent);

class CDateTimeCtrlEx : public wxComboCtrl {
public:
    CDateTimeCtrlEx() = default;
    CDateTimeCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = wxASCII_STR(wxComboBoxNameStr));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxASCII_STR(wxComboBoxNameStr));

    // Publishes the shared range to every picker, live and later ones.
    static void SetRangeAll(Date::TimeValue minimum, Date::TimeValue maximum);

    // "4/1(月)".
    static std::string FormatDate(const Date& date);
    // The date of a typed "M/d" or "M/d(ddd)": of the year that puts it inside [minimum, maximum],
    // else of the fallback's year. Empty for anything else, a day the month lacks included.
    static std::optional<Date> ParseDate(const std::string& text, const Date& fallback,
                                         const std::optional<Date>& minimum, const std::optional<Date>& maximum);

    Date GetDate() const { return m_date; }
    Date::TimeValue GetTime() const { return m_date.GetTime(); }
    // Shows the date, moved inside the limits; false when it had to be moved.
    bool SetDate(const Date& date);
    bool SetTime(Date::TimeValue time) { return SetDate(Date(time)); }

    // This picker's own limits (either may be open) until the shared range is published again.
    void SetRange(const std::optional<Date>& minimum, const std::optional<Date>& maximum);
    const std::optional<Date>& GetMinimum() const { return m_minimum; }
    const std::optional<Date>& GetMaximum() const { return m_maximum; }

    // Takes the typed text now, as Enter does; false when it was refused.
    bool CommitText();
    // The drop-down calendar (made on first use).
    wxGenericCalendarCtrl* GetCalendar();

protected:
    void OnThemeChange() override;

private:
    friend class DatePickerPopup;

    void ApplySharedRange();
    void ShowDate();
    // Takes a date the user chose; one event when it differs from the current one.
    void ChangeByUser(const Date& date);
    void OnTextEnter(wxCommandEvent& event);
    void OnTextKillFocus(wxFocusEvent& event);

    Date m_date;
    std::optional<Date> m_minimum;
    std::optional<Date> m_maximum;
    DatePickerPopup* m_popup = nullptr;
    DatePickerRange::Subscription m_rangeSubscription;
};
