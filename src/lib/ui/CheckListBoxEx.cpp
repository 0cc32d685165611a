/*
 * Keeps the items in m_items while the base list box asks for heights and drawing by index, so a
 * change in their number or layout must pass through ItemsChanged; a changed check only repaints.
 * Measuring, painting and clicks share BoxSize and the box rectangle, which keeps them in
 * agreement. Box size, row height, palette and box pictures are filled on first use by const
 * methods and emptied when the system colours change. Mouse and keyboard toggles meet in
 * ToggleByUser, which alone sends the check event. The summaries build on GetCheckedIndexes, where
 * an empty result means no restriction.
 */
#include "CheckListBoxEx.h"

#include "UiFont.h"
#include "WxColorRef.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kDisabledText = 0x606060;
constexpr ColorRef kDisabledMark = 0xC0C0C0;
// Gap left and right of the box.
constexpr int kBoxMargin = 2;

ColorRef SystemColor(wxSystemColour index)
{
    return ToColorRef(wxSystemSettings::GetColour(index));
}

// True when the indexes are exactly first, first + 1 and so on up to last. They must be in
// ascending order, as GetCheckedIndexes returns them. With first 0 and last 3, {0,1,2,3} passes
// and {0,1,3} fails on its size. A range that ends before it starts never matches, so a list too
// short to have an afternoon is not summarised as one.
bool IsRun(const std::vector<int>& indexes, int first, int last)
{
    if (last < first || static_cast<int>(indexes.size()) != last - first + 1)
        return false;
    for (int i = 0; i < static_cast<int>(indexes.size()); ++i) {
        if (indexes[static_cast<size_t>(i)] != first + i)
            return false;
    }
    return true;
}

} // namespace

CCheckListBoxEx::CCheckListBoxEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style, const wxString& name)
{
    // Both ways of constructing the control end in Create, so the style change and the bindings
    // are the same for each.
    Create(parent, id, pos, size, style, name);
}

bool CCheckListBoxEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    // A list box's extended selection is the multiple selection here.
    if (style & wxLB_EXTENDED)
        style = (style & ~wxLB_EXTENDED) | wxLB_MULTIPLE;
    if (!wxVListBox::Create(parent, id, pos, size, style, name))
        return false;
    ApplyUiFontFace(this);
    BindInput();
    // The box pictures contain the window colour, and the row height depends on the box size, so
    // all the caches are emptied together. They fill again at the next measuring or painting.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        m_paletteRead = false;
        m_boxSize = wxSize();
        m_rowHeight = 0;
        for (wxBitmap& image : m_boxImages)
            image = wxBitmap();
        event.Skip();
    });
    return true;
}

bool CCheckListBoxEx::SetFont(const wxFont& font)
{
    // The row height is derived from the character height; zero makes OnMeasureItem work it out
    // again.
    m_rowHeight = 0;
    return wxVListBox::SetFont(font);
}

const CCheckListBoxEx::Palette& CCheckListBoxEx::GetPalette() const
{
    if (!m_paletteRead) {
        m_palette.window = SystemColor(wxSYS_COLOUR_WINDOW);
        m_palette.windowText = SystemColor(wxSYS_COLOUR_WINDOWTEXT);
        m_palette.highlight = SystemColor(wxSYS_COLOUR_HIGHLIGHT);
        m_palette.highlightText = SystemColor(wxSYS_COLOUR_HIGHLIGHTTEXT);
        m_paletteRead = true;
    }
    return m_palette;
}

wxSize CCheckListBoxEx::BoxSize() const
{
    // A size of 0 by 0 stands for "not asked yet". The renderer wants a non-const window, hence
    // the cast.
    if (m_boxSize == wxSize())
        m_boxSize = wxRendererNative::Get().GetCheckBoxSize(const_cast<CCheckListBoxEx*>(this));
    return m_boxSize;
}

const wxBitmap& CCheckListBoxEx::BoxImage(bool checked, bool disabled) const
{
    // Checked adds 1 and disabled adds 2, so a checked, disabled box is picture 3 and the four
    // states fill the array exactly.
    wxBitmap& image = m_boxImages[(checked ? 1 : 0) + (disabled ? 2 : 0)];
    if (!image.IsOk()) {
        const wxSize size = BoxSize();
        image.Create(size, 24);
        wxMemoryDC dc(image);
        // A new bitmap has undefined contents, and the renderer need not cover the whole square,
        // so the window colour goes in first.
        dc.SetBackground(wxBrush(ToWxColour(GetPalette().window)));
        dc.Clear();
        int flags = checked ? static_cast<int>(wxCONTROL_CHECKED) : 0;
        if (disabled)
            flags |= wxCONTROL_DISABLED;
        wxRendererNative::Get().DrawCheckBox(const_cast<CCheckListBoxEx*>(this), dc, wxRect(size), flags);
    }
    return image;
}

// New items start enabled. The colour and draw-bit vectors are left alone and apply by index to
// whatever items are now in the list.
void CCheckListBoxEx::SetItems(const std::vector<NewItem>& items)
{
    m_items.clear();
    m_items.reserve(items.size());
    for (const NewItem& item : items)
        m_items.push_back({item.text, item.data, item.checked, true});
    ItemsChanged();
}

void CCheckListBoxEx::BindInput()
{
    Bind(wxEVT_LEFT_DOWN, &CCheckListBoxEx::OnLeftDown, this);
    // The second press of a quick double click arrives as this event and not as another
    // button-down, so without it every second fast click on a box would be lost.
    Bind(wxEVT_LEFT_DCLICK, &CCheckListBoxEx::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CCheckListBoxEx::OnKeyDown, this);
}

int CCheckListBoxEx::Append(const wxString& text, ItemData itemData)
{
    m_items.push_back({text, itemData, false, true});
    ItemsChanged();
    return static_cast<int>(m_items.size()) - 1;
}

void CCheckListBoxEx::Clear()
{
    m_items.clear();
    ItemsChanged();
}

// Any index beyond the list gives an empty text. A -1 passed in becomes a very large unsigned
// number and ends the same way.
wxString CCheckListBoxEx::GetString(unsigned int index) const
{
    return index < m_items.size() ? m_items[index].text : wxString();
}

CCheckListBoxEx::ItemData CCheckListBoxEx::GetItemData(unsigned int index) const
{
    return index < m_items.size() ? m_items[index].data : 0;
}

void CCheckListBoxEx::Check(unsigned int index, bool check)
{
    if (index >= m_items.size() || m_items[index].checked == check)
        return;
    m_items[index].checked = check;
    // The base keeps its own row count, set by ItemsChanged; only a row it knows may be refreshed.
    if (index < GetItemCount())
        RefreshRow(index);
}

bool CCheckListBoxEx::IsChecked(unsigned int index) const
{
    return index < m_items.size() && m_items[index].checked;
}

void CCheckListBoxEx::EnableItem(unsigned int index, bool enable)
{
    if (index >= m_items.size() || m_items[index].enabled == enable)
        return;
    m_items[index].enabled = enable;
    if (index < GetItemCount())
        RefreshRow(index);
}

bool CCheckListBoxEx::IsItemEnabled(unsigned int index) const
{
    return index < m_items.size() && m_items[index].enabled;
}

// The base answers for each row, so one loop serves both single and multiple selection.
std::vector<int> CCheckListBoxEx::GetSelections() const
{
    std::vector<int> selected;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (IsSelected(i))
            selected.push_back(static_cast<int>(i));
    }
    return selected;
}

int CCheckListBoxEx::GetCurrentItem() const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (IsCurrent(i))
            return static_cast<int>(i);
    }
    return -1;
}

void CCheckListBoxEx::SetCurrentItem(int index)
{
    // -1 is accepted and leaves no current item; other values outside the list are ignored.
    if (index >= -1 && index < static_cast<int>(m_items.size()))
        DoSetCurrent(index);
}

void CCheckListBoxEx::SetTextColors(std::vector<ColorRef> colors)
{
    m_textColors = std::move(colors);
    Refresh();
}

void CCheckListBoxEx::SetBackColors(std::vector<ColorRef> colors)
{
    m_backColors = std::move(colors);
    Refresh();
}

void CCheckListBoxEx::SetDrawBits(std::vector<int> bits)
{
    m_drawBits = std::move(bits);
    Refresh();
}

void CCheckListBoxEx::SetDays(const std::vector<int>& checked)
{
    static const char* const kDays[] = {"月", "火", "水", "木", "金", "土", "日"};
    std::vector<NewItem> items;
    std::vector<ColorRef> textColors;
    for (int i = 0; i < 7; ++i) {
        items.push_back({wxString::FromUTF8(kDays[i]), i + 1});
        // ColorRef holds blue in its high byte: 0xFF3232 is blue 255 with green and red 50, and
        // 0x3232FF is red 255 with the other two at 50.
        textColors.push_back(i == 5 ? 0xFF3232 : i == 6 ? 0x3232FF : kBlack);
    }
    SetItems(items);
    // Has to follow SetItems, which replaces the items and with them their checks.
    SetCheckedIndexes(checked);
    SetTextColors(std::move(textColors));
    // A mark colour equal to the window colour counts as no mark: PaintItem then gives a selected
    // day the normal highlighted text colour.
    SetBackColors(std::vector<ColorRef>(7, GetPalette().window));
    SetDrawBits(std::vector<int>(7, DrawBack));
}

void CCheckListBoxEx::SetHours(int count, const std::vector<int>& checked)
{
    std::vector<NewItem> items;
    for (int i = 1; i <= count; ++i)
        items.push_back({wxString::Format("%d", i)});
    SetItems(items);
    SetCheckedIndexes(checked);
    ColourAsNumbers();
}

// A count of periods gives one pair fewer: 8 makes seven items, from 1～2 to 7～8. A count of 1 or
// less leaves the list empty.
void CCheckListBoxEx::SetHourPairs(int count, const std::vector<int>& checked)
{
    std::vector<NewItem> items;
    for (int i = 1; i < count; ++i)
        items.push_back({wxString::Format("%d", i) + wxString::FromUTF8("～") + wxString::Format("%d", i + 1)});
    SetItems(items);
    SetCheckedIndexes(checked);
    ColourAsNumbers();
}

// The vectors take their length from m_items, so the items must be in place before this is called.
void CCheckListBoxEx::ColourAsNumbers()
{
    const size_t items = m_items.size();
    SetTextColors(std::vector<ColorRef>(items, kBlack));
    SetBackColors(std::vector<ColorRef>(items, GetPalette().window));
    SetDrawBits(std::vector<int>(items, DrawBack));
}

void CCheckListBoxEx::SetSampleItem(const wxString& text, bool checked, ColorRef markColor, int drawBits)
{
    SetItems({{text, 0, checked}});
    SetTextColors({kBlack});
    SetBackColors({markColor});
    // The braces make a vector of one element holding the bits; parentheses would make one with
    // that many elements.
    SetDrawBits({drawBits});
}

// Disabled items are checked too, and no event is sent. Afterwards GetCheckedIndexes returns an
// empty list, just as it does after UncheckAll.
bool CCheckListBoxEx::CheckAll()
{
    for (Item& item : m_items)
        item.checked = true;
    Refresh();
    return true;
}

bool CCheckListBoxEx::UncheckAll()
{
    for (Item& item : m_items)
        item.checked = false;
    Refresh();
    return true;
}

// Indexes outside the list have no effect and duplicates do no harm. An empty vector unchecks
// everything, so a result of GetCheckedIndexes taken with all items ticked comes back as none
// ticked; in that method's terms both mean no restriction.
bool CCheckListBoxEx::SetCheckedIndexes(const std::vector<int>& indexes)
{
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i].checked = std::find(indexes.begin(), indexes.end(), static_cast<int>(i)) != indexes.end();
    Refresh();
    return true;
}

std::vector<int> CCheckListBoxEx::GetCheckedIndexes() const
{
    std::vector<int> indexes;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].checked)
            indexes.push_back(static_cast<int>(i));
    }
    if (indexes.size() == m_items.size())
        indexes.clear();
    return indexes;
}

std::vector<int> CCheckListBoxEx::GetCheckedNumbers() const
{
    std::vector<int> numbers = GetCheckedIndexes();
    for (int& number : numbers)
        ++number;
    return numbers;
}

// The order of the tests decides the wording. morningCount is both the number of morning items and
// the index of the first afternoon one: with eight items and 4, indexes 0 to 3 are the morning and
// 4 to 7 the afternoon. The halves are tried before the six-item case, so 4 to 9 ticked in a list
// of ten reads as the afternoon and not as an exception.
std::string CCheckListBoxEx::SummaryText(const char* allText, int morningCount, const char* separator) const
{
    const std::vector<int> indexes = GetCheckedIndexes();
    const int last = static_cast<int>(m_items.size()) - 1;
    if (indexes.empty())
        return allText;
    if (IsRun(indexes, 0, morningCount - 1))
        return "午前";
    if (IsRun(indexes, morningCount, last))
        return "午後";
    std::string text;
    // A fully ticked list has already returned as empty, so six ticks mean that the list is longer
    // than six and the loop is sure to find an item left out.
    if (indexes.size() == 6) {
        // Six of a longer list leave several out: the first one left out names them.
        for (int i = 0; i <= last; ++i) {
            if (std::find(indexes.begin(), indexes.end(), i) == indexes.end())
                return GetString(static_cast<unsigned>(i)).utf8_string() + "以外";
        }
    }
    for (int index : indexes) {
        if (!text.empty())
            text += separator;
        text += GetString(static_cast<unsigned>(index)).utf8_string();
    }
    return text;
}

std::string CCheckListBoxEx::GetDaysText() const
{
    const std::vector<int> indexes = GetCheckedIndexes();
    // Tested before SummaryText, which would otherwise list the five days one by one.
    if (IsRun(indexes, 0, 4))
        return "平日";
    // Days have no afternoon: a run from the sixth day on is listed like any other choice.
    const int noHalves = static_cast<int>(m_items.size()) + 1;
    // With seven days noHalves is 8: a morning would need eight ticks, and an afternoon would
    // start beyond the last index, 6, so neither can match.
    return SummaryText("全日", noHalves, "");
}

std::string CCheckListBoxEx::GetHoursText() const
{
    return SummaryText("全時間", 4, ",");
}

std::string CCheckListBoxEx::GetHourPairsText() const
{
    // The first three pairs, 1～2 to 3～4, lie wholly within the four morning periods; 4～5 at index
    // 3 opens the afternoon.
    return SummaryText("全時間", 3, ",");
}

// One line needs the taller of the text with 4 pixels to spare and the box with 2. With a
// character height of 16 and a box of 13 that is 20; an item wrapped onto three lines gets 20 + 2
// * 16 = 52.
wxCoord CCheckListBoxEx::OnMeasureItem(size_t n) const
{
    if (m_rowHeight == 0)
        m_rowHeight = std::max(GetCharHeight() + 4, BoxSize().y + 2);
    if (!m_wrap || n >= m_items.size())
        return m_rowHeight;
    const int lines = static_cast<int>(std::max<size_t>(1, GetItemLines(n).size()));
    return m_rowHeight + (lines - 1) * GetCharHeight();
}

void CCheckListBoxEx::SetWrapText(bool wrap)
{
    // Leaving early on an unchanged value keeps Bind and Unbind in pairs; a second Bind would run
    // the size handler twice for each event.
    if (wrap == m_wrap)
        return;
    m_wrap = wrap;
    m_wrapWidth = TextWidth();
    if (wrap)
        Bind(wxEVT_SIZE, &CCheckListBoxEx::OnSizeWrap, this);
    else
        Unbind(wxEVT_SIZE, &CCheckListBoxEx::OnSizeWrap, this);
    ItemsChanged();
}

void CCheckListBoxEx::OnSizeWrap(wxSizeEvent& event)
{
    event.Skip();
    const int width = TextWidth();
    // A change of height alone needs no new layout. The width is stored before ItemsChanged
    // because the layout may show or hide the scrollbar and bring another size event, which ends
    // here once the width has settled.
    if (width == m_wrapWidth)
        return;
    m_wrapWidth = width;
    // The items' heights follow the width: measured again, as for new items.
    ItemsChanged();
}

// Must take off the same space that PaintItem leaves for the box: its width and a margin on each
// side, 17 pixels for a box of 13. In a very narrow list the result can be negative, which
// WrapLines copes with.
int CCheckListBoxEx::TextWidth() const
{
    return GetClientSize().GetWidth() - (BoxSize().x + 2 * kBoxMargin);
}

wxArrayString CCheckListBoxEx::GetItemLines(size_t index) const
{
    if (index >= m_items.size())
        return {};
    const wxString& text = m_items[index].text;
    if (!m_wrap)
        return wxArrayString(1, &text);
    return WrapLines(text, TextWidth());
}

// Adds up the widths of single characters and starts a new line before the one that would not fit.
// With a width of 30 and characters of 12, five characters break as 2, 2 and 1, since a third
// would reach 36.
wxArrayString CCheckListBoxEx::WrapLines(const wxString& text, int width) const
{
    wxArrayString lines;
    wxString line;
    int lineWidth = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxString ch(*it);
        const int chWidth = GetTextExtent(ch).GetWidth();
        // A line keeps at least one character however narrow the list.
        if (!line.empty() && lineWidth + chWidth > width) {
            lines.Add(line);
            line.clear();
            lineWidth = 0;
        }
        line += ch;
        lineWidth += chWidth;
    }
    // Added even when empty, so an empty text still has one line.
    lines.Add(line);
    return lines;
}

// Centres the box in the height of the item: in a row of 20 a box of 13 starts 3 pixels down. In a
// row lower than the box it starts at the top. OnLeftDown tests clicks against this same
// rectangle.
wxRect CCheckListBoxEx::GetCheckBoxRect(const wxRect& itemRect) const
{
    const wxSize box = BoxSize();
    return wxRect(itemRect.x + kBoxMargin, itemRect.y + std::max(0, (itemRect.height - box.y) / 2), box.x, box.y);
}

void CCheckListBoxEx::OnDrawBackground(wxDC&, const wxRect&, size_t) const
{
    // PaintItem fills the whole item itself.
}

void CCheckListBoxEx::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    PaintItem(dc, rect, n);
}

void CCheckListBoxEx::PaintItem(wxDC& dc, const wxRect& rect, size_t index) const
{
    if (index >= m_items.size())
        return;
    const Item& item = m_items[index];
    auto* self = const_cast<CCheckListBoxEx*>(this);
    const Palette& palette = GetPalette();
    const ColorRef window = palette.window;

    const bool disabled = !IsThisEnabled() || !item.enabled;
    ColorRef textColor = index < m_textColors.size() ? m_textColors[index] : palette.windowText;
    ColorRef markColor = index < m_backColors.size() ? m_backColors[index] : window;
    // Disabled overrides the item's own colours, and below it also suppresses the highlight of a
    // selected item.
    if (disabled) {
        textColor = kDisabledText;
        markColor = kDisabledMark;
    }
    const int bits = index < m_drawBits.size() ? m_drawBits[index] : DrawBack;
    // Without the background bit the mark colour is kept for the frame, corner or underline drawn
    // after the text.
    ColorRef backColor = (bits & DrawBack) ? markColor : window;
    if (IsSelected(index) && !disabled) {
        // The highlight covers a background in the mark colour, so the text takes that colour over
        // to keep the mark visible. That is not needed when there is no mark or when the frame bit
        // is set.
        textColor = (markColor == window || (bits & DrawFrame)) ? palette.highlightText : markColor;
        backColor = palette.highlight;
    }

    // The box sits on the window colour, left of the item's own rectangle.
    const wxRect box = GetCheckBoxRect(rect);
    // GetRight is the last pixel inside the box, hence the + 1: a box of 13 at x 2 ends at 14, and
    // the text starts at 17.
    const int boxRight = box.GetRight() + 1 + kBoxMargin;
    // With a visible pen each rectangle below would get an outline of its own.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(window)));
    dc.DrawRectangle(rect.x, rect.y, boxRight - rect.x, rect.height);
    dc.DrawBitmap(BoxImage(item.checked, disabled), box.x, box.y);

    const wxRect textRect(boxRight, rect.y, rect.GetRight() + 1 - boxRight, rect.height);
    dc.SetBrush(wxBrush(ToWxColour(backColor)));
    dc.DrawRectangle(textRect);
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(ToWxColour(textColor));
    const wxArrayString lines = GetItemLines(index);
    const int lineHeight = dc.GetCharHeight();
    // Centres the lines as one block: three lines of 16 in a height of 52 start 2 pixels down.
    // Text taller than the item starts at its top.
    int textY = textRect.y + std::max(0, (textRect.height - lineHeight * static_cast<int>(lines.size())) / 2);
    for (const wxString& line : lines) {
        dc.DrawText(line, textRect.x, textY);
        // Bold is the same text drawn again one pixel to the right, so the font stays the one
        // WrapLines measured with.
        if (bits & DrawBold)
            dc.DrawText(line, textRect.x + 1, textY);
        textY += lineHeight;
    }

    // These marks appear only without the background bit. The frame wins over the corner, and the
    // underline joins either: 20 draws frame and underline, while 6 draws neither mark and fills
    // the background.
    if (!(bits & DrawBack)) {
        dc.SetBrush(wxBrush(ToWxColour(markColor)));
        const int left = textRect.x;
        const int top = textRect.y;
        const int right = textRect.GetRight() + 1;
        const int bottom = textRect.GetBottom() + 1;
        if (bits & DrawFrame) {
            // A two-pixel frame one pixel inside the item.
            dc.DrawRectangle(left + 1, top + 1, right - left - 2, 2);
            dc.DrawRectangle(left + 1, bottom - 3, right - left - 2, 2);
            dc.DrawRectangle(left + 1, top + 1, 2, bottom - top - 2);
            dc.DrawRectangle(right - 3, top + 1, 2, bottom - top - 2);
        } else if (bits & DrawCorner) {
            // The polygon's edge is drawn with the pen, so the pen takes the mark colour here and
            // is made transparent again for the underline.
            dc.SetPen(wxPen(ToWxColour(markColor)));
            const wxPoint corner[] = {{right - 6, top}, {right - 1, top}, {right - 1, top + 7}};
            dc.DrawPolygon(3, corner);
            dc.SetPen(*wxTRANSPARENT_PEN);
        }
        if (bits & DrawUnderline)
            dc.DrawRectangle(left, bottom - 2, right - left, 2);
    }

    // Comes last, since the fills above would cover the focus rectangle.
    if (IsCurrent(index) && HasFocus())
        wxRendererNative::Get().DrawFocusRect(self, dc, rect, 0);
}

void CCheckListBoxEx::OnLeftDown(wxMouseEvent& event)
{
    const int index = VirtualHitTest(event.GetPosition().y);
    if (index != wxNOT_FOUND && GetCheckBoxRect(GetItemRect(static_cast<size_t>(index))).Contains(event.GetPosition())) {
        ToggleByUser(index);
        // A second click on the box toggles again instead of activating the item.
        if (event.GetEventType() == wxEVT_LEFT_DCLICK)
            return;
    }
    // A first click on the box gets here too, so the base still handles it as a click on the item,
    // after the check event has gone out.
    event.Skip();
}

void CCheckListBoxEx::OnKeyDown(wxKeyEvent& event)
{
    // Space with a modifier is left to the base. Plain Space is used up here even when nothing can
    // be toggled.
    if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    // Without a current item this passes -1, which ToggleByUser refuses.
    ToggleByUser(GetCurrentItem());
}

bool CCheckListBoxEx::ToggleByUser(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size() || !IsThisEnabled() ||
        !m_items[static_cast<size_t>(index)].enabled)
        return false;
    // The check changes before the event is sent, so a handler that reads the list sees the new
    // state.
    Check(static_cast<unsigned>(index), !IsChecked(static_cast<unsigned>(index)));
    wxCommandEvent changed(wxEVT_CHECKLISTBOX, GetId());
    changed.SetEventObject(this);
    changed.SetInt(index);
    ProcessWindowEvent(changed);
    return true;
}

// Call it after m_items has changed, because the base comes back to OnMeasureItem for the heights.
// Setting the count also serves when the number is the same but texts or wrapping differ.
void CCheckListBoxEx::ItemsChanged()
{
    SetItemCount(m_items.size());
    Refresh();
}
