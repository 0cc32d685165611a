#include "YearSchedule.h"

#include "Archive.h"
#include "TextUtils.h"
#include "ThrowException.h"
#include "YearScheduleHost.h"

// Versions of the plan's record (the document's format word):
//   below 11  no week-kind count; the count keeps its value
//   11 to 19  the week-kind count stored minus one
//   17        the terms stored inside the plan's record
//   below 17  day rows without the weekly-plan events field (text 4)
//   20 on     the week-kind count stored as it is

namespace {

const char* const kTagCustomFldNum = "YearScheduleCustomFldNum";
const char* const kTagCustomFldList = "YearScheduleCustomFldList";
const char* const kTagStdNameFld = "YearScheduleStdNameFld";

constexpr unsigned kCustomCount = YearScheduleFiledType::FLD_HOUR - YearScheduleFiledType::FLD_MONTH_REPORT_COMMENT;
constexpr unsigned kStoredTexts = YearScheduleFiledType::FLD_MONTH_REPORT_COMMENT; // texts 0 to 9
constexpr std::size_t kMaxTextsPerDay = 255;                                       // one count byte
constexpr std::uint16_t kNoColumn = 65535;
// A plan is one school year, some 370 days; three years' worth is damage, however few bytes it takes.
constexpr std::uint32_t kMaxDayCount = 3 * 366;

int WeekKindCount(std::uint32_t version, std::int32_t stored, int current)
{
    if (version < 11)
        return current;
    if (version >= 20)
        return stored >= 1 && stored <= 3 ? stored : 1;
    return stored >= 0 && stored <= 2 ? stored + 1 : 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The record

void YearSchedule::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(m_yearNum);
        ar.WriteUInt32(m_hourNum);
        ar.WriteInt32(m_weekABNum);
        ar.WriteUInt32(static_cast<std::uint32_t>(m_days.size()));
        for (const DayInfo& day : m_days) {
            const TextRow& texts = day.GetTexts();
            TextRow stored;
            for (size_t i = 0; i < kStoredTexts; ++i)
                stored.push_back(i < texts.size() ? texts[i] : std::string());
            for (size_t i = FLD_HOUR; i < texts.size(); ++i)
                stored.push_back(texts[i]);
            if (stored.size() > kMaxTextsPerDay)
                stored.resize(kMaxTextsPerDay);
            ar.WriteByte(static_cast<std::uint8_t>(stored.size()));
            for (const std::string& text : stored)
                ar.WriteString(text);
        }
        return;
    }

    const std::uint32_t yearNum = ar.ReadUInt32();
    const std::uint32_t hourNum = ar.ReadUInt32();
    // A day's texts are counted in one byte, so S * P can never pass 245; seven grades is the most. The
    // period count is bounded on its own: it sizes the standard hours even when there are no grades.
    if (hourNum < 1 || hourNum > kMaxHourNum || yearNum > 7 ||
        kStoredTexts + static_cast<std::uint64_t>(yearNum) * hourNum > kMaxTextsPerDay)
        THROW_ERROR(ERRTYPE_MESSAGE,
                    FormatStr("年間予定の学年数または1日の時限数が正しくありません。学年数:[%u] 時限数:[%u]",
                              yearNum, hourNum)
                        .c_str());
    m_yearNum = yearNum;
    m_hourNum = hourNum;
    if (ar.version >= 11)
        m_weekABNum = WeekKindCount(ar.version, ar.ReadInt32(), m_weekABNum);
    if (ar.version == 17) {
        const std::int32_t termCount = ar.ReadInt32();
        std::vector<TermInfo> terms = ReadTermList(ar);
        if (!m_detached)
            if (YearScheduleHost* host = GetYearScheduleHost())
                host->SetTerms(termCount, terms);
    }
    const std::uint32_t dayCount = ar.ReadUInt32();
    if (dayCount > kMaxDayCount)
        throw CArchiveException(CArchiveException::badSchema, "plan with too many days");
    ar.CheckCount(dayCount, 1);
    TextTable rows;
    rows.reserve(dayCount);
    for (std::uint32_t d = 0; d < dayCount; ++d) {
        const unsigned count = ar.ReadByte();
        TextRow row;
        for (unsigned i = 0; i < count; ++i) {
            // Before version 17 the weekly-plan events field did not exist.
            if (ar.version < 17 && row.size() == FLD_WEEK_PLAN_EVENT)
                row.emplace_back();
            row.push_back(ar.ReadString());
        }
        if (row.size() < kStoredTexts)
            row.resize(kStoredTexts);
        row.insert(row.begin() + kStoredTexts, kCustomCount, std::string());
        rows.push_back(std::move(row));
    }

    YearScheduleHost* host = m_detached ? nullptr : GetYearScheduleHost();
    MatrixHolder own = m_matrix;
    MatrixHolder& holder = host ? host->GetMatrixYearSchedule() : own;
    if (!RebuildMatrix(holder, rows, TextRow(), CellVector()))
        ar.AddWarning(FormatStr("年間予定の%d日目のデータが読み込めないため、それより前の%d日分だけを読み込みました。",
                                m_cutRow + 1, m_cutRow));
}

// ---------------------------------------------------------------------------------------------------
// Tagged sections

void YearSchedule::WriteTaggedSections(SerializeArchive& ar)
{
    ar.WriteString(kTagCustomFldNum);
    const CellVector cells = m_customCells.size() == kCustomCount ? m_customCells : MakeDefaultCustomCells();
    ar.WriteUIntText(static_cast<std::uint32_t>(cells.size()));
    for (const CellPtr& cell : cells)
        cell->SerializeText(ar);

    ar.WriteString(kTagCustomFldList);
    const std::uint32_t dayCount = static_cast<std::uint32_t>(m_days.size());
    ar.WriteUIntText(FLD_MONTH_REPORT_COMMENT);
    ar.WriteUIntText(FLD_HOUR);
    ar.WriteUIntText(dayCount);
    for (unsigned t = FLD_MONTH_REPORT_COMMENT; t < FLD_HOUR; ++t) {
        // Runs of equal texts: a comment shared by a month is written once.
        for (std::uint32_t d = 0; d < dayCount; ++d) {
            const std::string text = m_days[d].GetFldText(t);
            if (d == 0 || text != m_days[d - 1].GetFldText(t)) {
                ar.WriteUIntText(d);
                ar.WriteString(text);
            }
        }
        ar.WriteUIntText(dayCount);
    }

    ar.WriteString(kTagStdNameFld);
    const std::vector<FiledType> types = GetStdFldTypeList();
    const std::vector<std::string> titles = GetFldNameList(types);
    ar.WriteUIntText(static_cast<std::uint32_t>(types.size()));
    for (size_t i = 0; i < types.size(); ++i) {
        const int col = GetFldColIdx(static_cast<int>(types[i]));
        ar.WriteUIntText(col < 0 ? kNoColumn : static_cast<std::uint32_t>(col));
        ar.WriteString(col < 0 || i >= titles.size() ? std::string() : titles[i]);
    }
}

bool YearSchedule::ReadTaggedSection(const std::string& tag, SerializeArchive& ar)
{
    if (tag == kTagCustomFldNum) {
        std::uint32_t count = 0;
        ar.ReadUIntText(count);
        ar.CheckCount(count, 1);
        CellVector cells;
        for (std::uint32_t i = 0; i < count; ++i) {
            auto cell = std::make_shared<CellFldName>();
            cell->SerializeText(ar);
            cells.push_back(cell);
        }
        if (count != kCustomCount)
            ar.AddWarning(FormatStr("年間予定の任意項目の数が正しくありません(%u)。%u項目として読み込みました。", count,
                                    kCustomCount));
        if (cells.size() > kCustomCount)
            cells.resize(kCustomCount);
        const CellVector defaults = MakeDefaultCustomCells();
        for (size_t i = cells.size(); i < kCustomCount; ++i) {
            CellPtr cell = defaults[i];
            static_cast<CellFldName&>(*cell).m_shown = false;
            cells.push_back(cell);
        }
        // Entry i is the field 10 + i, whatever the stored cell claims.
        for (size_t i = 0; i < cells.size(); ++i)
            static_cast<CellFldName&>(*cells[i]).m_fieldType = static_cast<int>(FLD_MONTH_REPORT_COMMENT + i);
        // A field whose title another column has could get no column: it is read as hidden.
        for (size_t i = 0; i < cells.size(); ++i) {
            auto& cell = static_cast<CellFldName&>(*cells[i]);
            const CellVector upToThis(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            if (cell.IsShow() && HasDuplicateCustomFldNames(upToThis)) {
                cell.m_shown = false;
                ar.AddWarning(FormatStr("年間予定の任意項目[%s]は他の列と同じ列名のため、表示しません。",
                                        cell.GetName().c_str()));
            }
        }
        DoSetFldCustomNameList(cells);
        return true;
    }

    if (tag == kTagCustomFldList) {
        std::uint16_t first = 0;
        std::uint16_t end = 0;
        std::uint16_t storedDays = 0;
        ar.ReadShortText(first);
        ar.ReadShortText(end);
        ar.ReadShortText(storedDays);
        const unsigned colCount = m_matrix ? m_matrix->GetColCount() : 0;
        for (unsigned t = first; t < end; ++t) {
            // Types outside the custom fields are read past and dropped.
            const bool used = IsCustomFld(t);
            const int col = used ? GetFldColIdx(static_cast<int>(t)) : -1;
            std::uint16_t start = 0;
            ar.ReadShortText(start);
            while (start < storedDays) {
                const std::string text = ar.ReadString();
                std::uint16_t next = 0;
                ar.ReadShortText(next);
                std::vector<CPoint> positions;
                CellVector texts;
                for (unsigned g = start; used && g < next && g < m_days.size(); ++g) {
                    m_days[g].SetFldText(t, text);
                    if (col >= 0 && static_cast<unsigned>(col) < colCount) {
                        positions.emplace_back(col, static_cast<int>(g));
                        texts.push_back(std::make_shared<CellText>(text, static_cast<int>(t)));
                    }
                }
                if (m_matrix && !positions.empty())
                    m_matrix->FillEach(positions, texts);
                start = next;
            }
        }
        return true;
    }

    if (tag == kTagStdNameFld) {
        const HeaderCellListPtr cols = m_matrix ? m_matrix->GetColHeaderList() : nullptr;
        try {
            std::uint16_t count = 0;
            ar.ReadShortText(count);
            for (unsigned k = 0; k < count; ++k) {
                std::uint16_t col = 0;
                ar.ReadShortText(col);
                const std::string title = ar.ReadString();
                if (!cols || col >= cols->GetCount() || !cols->GetCells()[col])
                    continue;
                CellBase2& cell = *cols->GetCells()[col];
                if (cell.GetName() == title)
                    continue;
                // A title another column carries would leave the list with two columns of one name.
                if (cols->IndexOfName(title) >= 0) {
                    ar.AddWarning(FormatStr("年間予定の列名[%s]は他の列と重なるため、元の列名のままにしました。",
                                            title.c_str()));
                    continue;
                }
                cell.SetName(title, std::string());
                cols->SetCells(CellVector(cols->GetCells()), true);
            }
        } catch (const CArchiveException& e) {
            // A file that ends inside this section keeps the titles read so far.
            if (e.GetCause() != CArchiveException::endOfFile)
                throw;
        }
        PublishStdFldNames();
        return true;
    }
    return false;
}
