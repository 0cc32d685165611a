#include "DateTimeCtrlEx.h"

#include "ComboListKeys.h"
#include "ThemeColours.h"
#include "UiFont.h"

#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <vector>

wxDEFINE_EVENT(EVT_DATETIMECHANGE, wxCommandEvent);

namespace {

// The calendar works in the machine's local days; only the year, month and day cross over.
wxDateTime ToWxDate(const Date& date)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.GetDay()),
                      static_cast<wxDateTime::Month>(date.GetMonth() - 1), date.GetYear());
}

Date FromWxDate(const wxDateTime& date)
{
    return Date(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

bool Inside(const Date& date, const std::optional<Date>& minimum, const std::optional<Date>& maximum)
{
    return !(minimum && date < *minimum) && !(maximum && date > *maximum);
}

// The day of that year, month and day; empty when the month has no such day.
std::optional<Date> ExactDate(int year, int month, int day)
{
    try {
        Date date(year, month, day);
        if (date.GetMonth() == month && date.GetDay() == day)
            return date;
    } catch (const DateException&) {
    }
    return std::nullopt;
}

// Reads a number of one or two digits at pos.
bool ReadNumber(const std::string& text, size_t& pos, int& value)
{
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && pos - start < 2)
        value = value * 10 + (text[pos++] - '0');
    return pos > start;
}

void SkipBlanks(const std::string& text, size_t& pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
}

} // namespace

// The calendar that drops down from the picker.
class DatePickerPopup : public wxComboPopup {
public:
    explicit DatePickerPopup(CDateTimeCtrlEx* picker) : m_picker(picker) {}

    // The calendar is made when it first drops down: most pickers are never opened.
    bool LazyCreate() override { return true; }
    bool Create(wxWindow* parent) override
    {
        // Months step with the arrows: a month list would open a popup of its own inside this one.
        m_calendar = new wxGenericCalendarCtrl(parent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                               wxDefaultSize, wxCAL_MONDAY_FIRST | wxCAL_SEQUENTIAL_MONTH_SELECTION);
        ApplyUiFontFace(m_calendar);
        m_calendar->Bind(wxEVT_LEFT_DOWN, &DatePickerPopup::OnCalendarClick, this);
        m_calendar->Bind(wxEVT_KEY_DOWN, &DatePickerPopup::OnCalendarKey, this);
        return true;
    }
    wxWindow* GetControl() override { return m_calendar; }
    wxGenericCalendarCtrl* GetCalendar() const { return m_calendar; }
    void SetStringValue(const wxString&) override {}
    wxString GetStringValue() const override { return wxString::FromUTF8(CDateTimeCtrlEx::FormatDate(m_picker->m_date)); }
    wxSize GetAdjustedSize(int minWidth, int, int) override
    {
        const wxSize best = m_calendar->GetBestSize();
        return wxSize(std::max(minWidth, best.x), best.y);
    }
    void OnPopup() override { Prepare(); }

    // Limits and date as the picker has them.
    void Prepare()
    {
        if (!m_calendar)
            return;
        m_calendar->SetDateRange(m_picker->m_minimum ? ToWxDate(*m_picker->m_minimum) : wxDefaultDateTime,
                                 m_picker->m_maximum ? ToWxDate(*m_picker->m_maximum) : wxDefaultDateTime);
        m_calendar->SetDate(ToWxDate(m_picker->m_date));
    }

private:
    void Pick(const wxDateTime& day)
    {
        const Date date = FromWxDate(day);
        if (!Inside(date, m_picker->m_minimum, m_picker->m_maximum))
            return;
        m_picker->ChangeByUser(date);
        Dismiss();
    }

    void OnCalendarClick(wxMouseEvent& event)
    {
        wxDateTime day;
        if (m_calendar->HitTest(event.GetPosition(), &day) == wxCAL_HITTEST_DAY) {
            Pick(day);
            return;
        }
        event.Skip();
    }

    void OnCalendarKey(wxKeyEvent& event)
    {
        switch (event.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            Pick(m_calendar->GetDate());
            break;
        case WXK_ESCAPE:
            Dismiss();
            break;
        default:
            event.Skip();
        }
    }

    CDateTimeCtrlEx* m_picker;
    wxGenericCalendarCtrl* m_calendar = nullptr;
};

CDateTimeCtrlEx::CDateTimeCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool CDateTimeCtrlEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    // The combo measures its best size by making a native combo box in its font and keeps only the last
    // font's answer: with the face given before it is made, it measures once in the face and every
    // picker reuses that, instead of twice per picker, once in the toolkit's font and once in the face.
    // A picker's own font is the one it would inherit: its parent's, in the face.
    if (parent)
        wxWindowBase::SetFont(WithUiFontFace(parent->GetFont()));
    if (!wxComboCtrl::Create(parent, id, wxString(), pos, size, (style & ~wxCB_READONLY) | wxTE_PROCESS_ENTER,
                             wxDefaultValidator, name))
        return false;
    ApplyUiFontFace(this);
    m_popup = new DatePickerPopup(this);
    SetPopupControl(m_popup);
    KeepListKeysInList(*this);
    Bind(wxEVT_TEXT_ENTER, &CDateTimeCtrlEx::OnTextEnter, this);
    if (wxTextCtrl* text = GetTextCtrl())
        text->Bind(wxEVT_KILL_FOCUS, &CDateTimeCtrlEx::OnTextKillFocus, this);
    m_rangeSubscription = DatePickerRange::Subscribe([this] { ApplySharedRange(); });
    ApplySharedRange();
    return true;
}

void CDateTimeCtrlEx::OnThemeChange()
{
    // The combo's own theme change with the shared colours; the text area and the foreground keep
    // colours the application gave them, the background is the parent's.
    const wxVisualAttributes& colours = ComboBoxColours();
    if (!m_hasTcBgCol)
        m_tcBgCol = colours.colBg;
    if (!m_hasFgCol)
        SetOwnForegroundColour(colours.colFg);
    if (!HasTransparentBackground())
        SetOwnBackgroundColour(GetParent()->GetBackgroundColour());
}

void CDateTimeCtrlEx::SetRangeAll(Date::TimeValue minimum, Date::TimeValue maximum)
{
    DatePickerRange::SetRangeAll(minimum, maximum);
}

std::string CDateTimeCtrlEx::FormatDate(const Date& date)
{
    return date.FormatMonthDay("%d/%d") + WeekdayKanji(date.GetTime(), "(", ")");
}

std::optional<Date> CDateTimeCtrlEx::ParseDate(const std::string& text, const Date& fallback,
                                               const std::optional<Date>& minimum,
                                               const std::optional<Date>& maximum)
{
    size_t pos = 0;
    int month = 0;
    int day = 0;
    SkipBlanks(text, pos);
    if (!ReadNumber(text, pos, month))
        return std::nullopt;
    SkipBlanks(text, pos);
    if (pos >= text.size() || text[pos] != '/')
        return std::nullopt;
    ++pos;
    SkipBlanks(text, pos);
    if (!ReadNumber(text, pos, day))
        return std::nullopt;
    SkipBlanks(text, pos);
    // The weekday, as the field shows it, may stay in place; what it says does not count.
    if (pos < text.size() && text[pos] == '(') {
        const size_t close = text.find(')', pos);
        if (close == std::string::npos)
            return std::nullopt;
        pos = close + 1;
        SkipBlanks(text, pos);
    }
    if (pos != text.size())
        return std::nullopt;

    std::vector<int> years;
    if (minimum && maximum) {
        for (int year = minimum->GetYear(); year <= maximum->GetYear(); ++year)
            years.push_back(year);
    } else if (minimum) {
        years = {minimum->GetYear(), minimum->GetYear() + 1};
    } else if (maximum) {
        years = {maximum->GetYear() - 1, maximum->GetYear()};
    }
    for (int year : years) {
        if (const std::optional<Date> date = ExactDate(year, month, day); date && Inside(*date, minimum, maximum))
            return date;
    }
    return ExactDate(fallback.GetYear(), month, day);
}

bool CDateTimeCtrlEx::SetDate(const Date& date)
{
    m_date = date;
    bool inside = true;
    if (m_minimum && m_date < *m_minimum) {
        m_date = *m_minimum;
        inside = false;
    }
    if (m_maximum && m_date > *m_maximum) {
        m_date = *m_maximum;
        inside = false;
    }
    ShowDate();
    return inside;
}

void CDateTimeCtrlEx::SetRange(const std::optional<Date>& minimum, const std::optional<Date>& maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    SetDate(m_date);
    if (m_popup && IsPopupShown())
        m_popup->Prepare();
}

void CDateTimeCtrlEx::ApplySharedRange()
{
    Date::TimeValue minimum = 0;
    Date::TimeValue maximum = 0;
    if (DatePickerRange::GetRange(minimum, maximum) && minimum < maximum)
        SetRange(Date(minimum), Date(maximum));
    else
        SetRange(std::nullopt, std::nullopt);
}

void CDateTimeCtrlEx::ShowDate()
{
    const wxString text = wxString::FromUTF8(FormatDate(m_date));
    if (GetValue() != text)
        ChangeValue(text);
}

bool CDateTimeCtrlEx::CommitText()
{
    const std::optional<Date> typed = ParseDate(GetValue().utf8_string(), m_date, m_minimum, m_maximum);
    if (!typed || !Inside(*typed, m_minimum, m_maximum)) {
        ShowDate();
        return false;
    }
    ChangeByUser(*typed);
    return true;
}

wxGenericCalendarCtrl* CDateTimeCtrlEx::GetCalendar()
{
    GetPopupControl();
    return m_popup ? m_popup->GetCalendar() : nullptr;
}

void CDateTimeCtrlEx::ChangeByUser(const Date& date)
{
    const bool changed = !(date == m_date);
    m_date = date;
    ShowDate();
    if (!changed)
        return;
    wxCommandEvent event(EVT_DATETIMECHANGE, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CDateTimeCtrlEx::OnTextEnter(wxCommandEvent& event)
{
    CommitText();
    // Enter still reaches the dialog's default button.
    event.Skip();
}

void CDateTimeCtrlEx::OnTextKillFocus(wxFocusEvent& event)
{
    CommitText();
    event.Skip();
}
