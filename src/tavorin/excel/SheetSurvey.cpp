/*
 * Turns a worksheet part into a list of cells with the marks a cut looks at, and keeps finished
 * surveys in one process-wide store so that the same bytes need not be parsed again. SurveyPart
 * asks the store first and parses on a miss; SurveyPartAnew parses regardless, and KeepSurvey adds
 * a survey without parsing. During a parse Element sets the marks, and Cell passes each cell on to
 * Keep. One mutex guards the store, held for the lookup and again for the adding but not for the
 * parse between them, so two threads may parse the same part and the later survey replaces the
 * earlier.
 */
#include "SheetSurvey.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <set>

namespace sheet_survey {

using package_cells::KeptCell;
using package_cells::StoredCell;
using xml_stream::XmlElement;

namespace {

// Every element a sheet may hold for its rows to be left out: plain cells (no formula), their rich
// text, columns, views without panes, page setup and merged cells. Anything else could refer to a row.
const std::set<std::string, std::less<>>& SheetElements()
{
    // The transparent std::less<> lets Known look up a string_view without building a string for
    // each element.
    static const std::set<std::string, std::less<>> names = {
        "worksheet", "sheetPr", "tabColor", "outlinePr", "pageSetUpPr", "dimension", "sheetViews", "sheetView",
        "selection", "sheetFormatPr", "cols", "col", "sheetData", "row", "c", "v", "is", "t", "r", "rPr", "rFont",
        "b", "i", "strike", "condense", "extend", "outline", "shadow", "u", "vertAlign", "sz", "color", "family",
        "scheme", "charset", "rPh", "phoneticPr", "printOptions", "pageMargins", "pageSetup", "headerFooter",
        "oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader", "firstFooter", "mergeCells", "mergeCell"};
    return names;
}

} // namespace

void SheetSurvey::Element(const XmlElement& element, int depth)
{
    // Anything nested in an open <col> is foreign, even an element whose name is known: after a
    // <col> at depth 3, a child arrives at depth 4.
    if (m_columnEntryDepth > 0 && depth > m_columnEntryDepth)
        foreign = true;
    // An element no deeper than the remembered <col> shows that this one has closed.
    if (depth <= m_columnEntryDepth)
        m_columnEntryDepth = 0;
    if (OpenedRow()) {
        // Starting from -1, m_lastRow lets row 0 pass. Rows must strictly rise, so a repeated row
        // is misplaced as well: 0, 4, 4 sets the mark at the second 4.
        misplaced = misplaced || RowIndex() <= m_lastRow || RowIndex() > package_cells::kLastRow;
        m_lastRow = RowIndex();
        spans = spans || element.Find("spans") != nullptr;
        return;
    }
    if (OpenedCell())
        return;
    if (!element.main || !Known(element.local)) {
        // Both kinds also count as foreign below; annotated is the narrower mark, telling that an
        // empty cell may still carry something.
        annotated = annotated || element.Is("legacyDrawing") || element.local == "sparklineGroup";
        foreign = true;
        return;
    }
    const std::string_view name = element.local;
    if (name == "sheetView" || name == "selection") {
        for (const char* attribute : {"topLeftCell", "activeCell", "sqref"})
            if (const xml_stream::XmlAttribute* value = element.Find(attribute))
                viewCells.emplace_back(value->value);
    } else if (name == "mergeCell") {
        merges.emplace_back(element.Value("ref"));
    } else if (name == "col" && depth == 3) {
        columnEntries.emplace_back(element.Value("min"), element.Value("max"));
        m_columnEntryDepth = depth;
    } else if (name == "dimension" && depth == 2) {
        dimension = std::string(element.Value("ref"));
    }
}

bool SheetSurvey::Known(std::string_view local)
{
    // The parser hands each name on from its dictionary, the same pointer for the same name.
    KnownName& slot = m_known[(reinterpret_cast<std::uintptr_t>(local.data()) >> 3) % m_known.size()];
    // A small cache in front of the set, compared by address alone, so it holds only while the
    // parser's dictionary lives. Names whose addresses share a slot merely displace each other:
    // 0x1000 and 0x1200 both give slot 0, and each change costs one lookup in the set.
    if (slot.name != local.data()) {
        slot.name = local.data();
        slot.known = SheetElements().count(local) != 0;
    }
    return slot.known;
}

void SheetSurvey::Cell(const StoredCell& cell)
{
    KeptCell kept;
    kept.pos = cell.pos;
    kept.kind = cell.kind;
    kept.formula = cell.formula;
    kept.value = cell.value;
    kept.phonetic = cell.phonetic;
    // Only shared and inline cells bring a text of their own; for the other kinds an empty text is
    // kept and the content stays in value.
    Keep(kept, cell.kind == package_cells::CellKind::Shared   ? std::string_view(cell.valueText)
               : cell.kind == package_cells::CellKind::Inline ? std::string_view(cell.text)
                                                               : std::string_view());
    formula = formula || cell.formula;
    misplaced = misplaced || cell.pos.row != RowIndex() || cell.pos.column > package_cells::kLastColumn;
    // The stop comes after the cell and the formula mark are recorded, so a survey cut short still
    // answers whether there is a formula.
    if (cell.formula && m_stopAtFormula)
        Stop();
}

void SheetSurvey::Keep(const KeptCell& cell, std::string_view text)
{
    KeptCell& kept = cells.emplace_back(cell);
    // An offset rather than a pointer, since texts may move as it grows. With "abc" already held,
    // adding "de" gives textAt 3 and textLength 2; whatever the caller's cell had in these fields
    // is overwritten.
    kept.textAt = static_cast<unsigned>(texts.size());
    kept.textLength = static_cast<unsigned>(text.size());
    texts += text;
}

package_cells::BlockTexts SheetSurvey::Texts(const ExcelArea& block) const
{
    package_cells::BlockTexts grid(block);
    for (const KeptCell& cell : cells)
        grid.Take(cell, TextOf(cell));
    return grid;
}

namespace {

// The most of the parts' inflated sizes whose surveys are kept, and how many are.
constexpr zip_uint64_t kKeptBytes = zip_uint64_t{24} << 20;
constexpr size_t kKeptSurveys = 8;

struct KeptSurvey {
    zip_uint16_t method = 0;
    // The inflated size, which is what kKeptBytes limits; the stored bytes and the survey itself
    // are not counted.
    zip_uint64_t size = 0;
    std::string stored; // the part's bytes as the package stores them
    std::shared_ptr<const SheetSurvey> survey;
    std::uint64_t used = 0;
};

// Where a part lies in the package and how it is stored; nothing when its directory entry does not say.
std::optional<zip_stat_t> StatOf(zip_t* archive, const std::string& part)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    const zip_uint64_t needed = ZIP_STAT_INDEX | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    // zip_stat can succeed with fields left unset, so the valid bits are checked too. The bound on
    // comp_size keeps the cast in StoredBytes from losing digits.
    if (zip_stat(archive, part.c_str(), 0, &stat) != 0 || (stat.valid & needed) != needed ||
        stat.comp_size > std::numeric_limits<size_t>::max() / 2)
        return std::nullopt;
    return stat;
}

// The part's bytes as stored (compressed, when it is): the same bytes inflate to the same part.
std::optional<std::string> StoredBytes(zip_t* archive, const zip_stat_t& stat)
{
    zip_file_t* file = zip_fopen_index(archive, stat.index, ZIP_FL_COMPRESSED);
    if (file == nullptr)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(stat.comp_size), '\0');
    const zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    // A negative result is caught before the cast would make it a huge number, and a short read
    // fails too. An empty part passes, as 0 equals its stored size.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.comp_size)
        return std::nullopt;
    return bytes;
}

struct KeptSurveys {
    std::mutex mutex;
    std::vector<KeptSurvey> surveys;
    // Counts uses, not time; a larger stamp means used more recently.
    std::uint64_t clock = 0;

    // Under the lock.
    // stored: the part's stored bytes, read here when first needed. cellsEnough: a survey of the cells alone will do.
    KeptSurvey* Find(zip_t* archive, const zip_stat_t& stat, std::optional<std::string>& stored, bool cellsEnough)
    {
        // Method and sizes are compared first, so the stored bytes are read only for a likely
        // match, and once at most when that succeeds. They stay in the caller's stored, ready for
        // a later Add. The pointer returned is good only under the lock, since adding or erasing
        // moves the entries.
        for (KeptSurvey& candidate : surveys) {
            if (candidate.method != stat.comp_method || candidate.size != stat.size ||
                candidate.stored.size() != stat.comp_size || (!cellsEnough && candidate.survey->cellsOnly))
                continue;
            if (!stored && !(stored = StoredBytes(archive, stat)))
                return nullptr;
            if (candidate.stored == *stored) {
                candidate.used = ++clock;
                return &candidate;
            }
        }
        return nullptr;
    }

    // Under the lock.
    void Add(KeptSurvey kept)
    {
        // Refusing an oversized part here also lets the loop below end before it reaches the
        // newest entry, which alone is within both limits.
        if (kept.size > kKeptBytes)
            return;
        kept.used = ++clock;
        // A part read again replaces its survey; a survey of the cells alone replaces none.
        for (auto same = surveys.begin(); same != surveys.end(); ++same) {
            if (same->method != kept.method || same->size != kept.size || same->stored != kept.stored)
                continue;
            if (kept.survey->cellsOnly && !same->survey->cellsOnly) {
                same->used = kept.used;
                return;
            }
            // No two entries share method, size and bytes, so the search ends here; the erase has
            // also made the iterator invalid.
            surveys.erase(same);
            break;
        }
        surveys.push_back(std::move(kept));
        zip_uint64_t total = 0;
        for (const KeptSurvey& survey : surveys)
            total += survey.size;
        // The least recently used go first. With 10, 10 and 8 MiB kept, the total of 28 exceeds
        // 24, so the oldest 10 goes and 18 remain.
        while (surveys.size() > kKeptSurveys || total > kKeptBytes) {
            const auto oldest = std::min_element(surveys.begin(), surveys.end(),
                                                 [](const KeptSurvey& a, const KeptSurvey& b) { return a.used < b.used; });
            total -= oldest->size;
            surveys.erase(oldest);
        }
    }
};

KeptSurveys& Kept()
{
    static KeptSurveys kept;
    return kept;
}

} // namespace

Surveyed SurveyPart(zip_t* archive, const std::string& part, Need need)
{
    const std::optional<zip_stat_t> stat = StatOf(archive, part);
    std::optional<std::string> stored;
    if (stat) {
        KeptSurveys& kept = Kept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        // Only a Whole need turns down a survey made from cells alone. The shared pointer is
        // copied into the result before the lock is released, so a later eviction cannot take the
        // survey from the caller.
        if (const KeptSurvey* found = kept.Find(archive, *stat, stored, need != Need::Whole))
            return {xml_stream::PartReading(), found->survey};
    }
    auto survey = std::make_shared<SheetSurvey>();
    if (need == Need::FormulaLook)
        survey->StopAtFormula();
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, part, *survey);
    if (!reading.Read())
        return {reading, nullptr};
    // A stopped survey lacks the rest of the part and must not answer later calls, so it goes to
    // this caller only.
    if (!survey->Stopped() && stat && (stored || (stored = StoredBytes(archive, *stat)))) {
        KeptSurveys& kept = Kept();
        std::lock_guard<std::mutex> lock(kept.mutex);
        kept.Add({stat->comp_method, stat->size, std::move(*stored), survey});
    }
    return {reading, survey};
}

// The store shares the caller's own object, so the survey must not be changed once this has
// returned: other threads may be reading it.
xml_stream::PartReading SurveyPartAnew(zip_t* archive, const std::string& part, const std::shared_ptr<SheetSurvey>& survey)
{
    const xml_stream::PartReading reading = xml_stream::ReadPart(archive, part, *survey);
    if (!reading.Read() || survey->Stopped())
        return reading;
    if (const std::optional<zip_stat_t> stat = StatOf(archive, part))
        if (std::optional<std::string> stored = StoredBytes(archive, *stat)) {
            KeptSurveys& kept = Kept();
            std::lock_guard<std::mutex> lock(kept.mutex);
            kept.Add({stat->comp_method, stat->size, std::move(*stored), survey});
        }
    return reading;
}

void KeepSurvey(std::string xml, std::shared_ptr<const SheetSurvey> survey)
{
    KeptSurveys& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    // Taken before xml is moved away. For an uncompressed part the stored bytes are the xml
    // itself, so the entry matches only a part written with that method.
    const zip_uint64_t size = xml.size();
    kept.Add({ZIP_CM_STORE, size, std::move(xml), std::move(survey)});
}

void ForgetSurveys()
{
    KeptSurveys& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    // Surveys already handed out live on through their shared pointers.
    kept.surveys.clear();
}

} // namespace sheet_survey
