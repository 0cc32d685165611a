#include "TavorinDoc.h"

#include <algorithm>

namespace {

CTavorinDoc* g_activeDoc = nullptr;

bool Contains(const std::vector<std::weak_ptr<CellBase2>>& cells, const CellBase2* cell)
{
    return std::any_of(cells.begin(), cells.end(), [&](const std::weak_ptr<CellBase2>& w) { return w.lock().get() == cell; });
}

} // namespace

CTavorinDoc* GetActiveDoc() { return g_activeDoc; }

void SetActiveDoc(CTavorinDoc* doc)
{
    g_activeDoc = doc;
    SetActiveDocServices(doc);
}

CTavorinDoc::CTavorinDoc()
    : m_hourTypeList(std::make_shared<HeaderCellListT<CellHourType>>()),
      m_dateList(std::make_shared<HeaderCellListT<CellDate>>()),
      m_hourList(std::make_shared<HeaderCellListBase>(std::make_shared<CellHour2>(), false)),
      m_teacherList(std::make_shared<HeaderCellListT<CellTeacher2>>()),
      m_roomList(std::make_shared<HeaderCellListT<CellRoom2>>()),
      m_subjectList(std::make_shared<HeaderCellListT<CellSubject2>>()),
      m_weekList(std::make_shared<HeaderCellListT<CellWeek>>()),
      m_subjectRoomList(std::make_shared<HeaderCellListBase>(std::make_shared<CellSubjectRoom>(), false)),
      m_yearTypeList(std::make_shared<HeaderCellListT<CellYearType>>()),
      m_fieldNameList(std::make_shared<HeaderCellListT<CellFldName>>())
{
    m_roomList->AddReceiver(this);
    m_hourList->AddReceiver(this);
    m_yearTypeList->SetMaxCount(7);
    m_hourTypeList->SetMaxCount(60);
    if (!g_activeDoc)
        SetActiveDoc(this);
}

CTavorinDoc::~CTavorinDoc()
{
    // The cells that die with the lists must not re-bind their references through a dying document.
    if (g_activeDoc == this)
        SetActiveDoc(nullptr);
    m_selection.clear();
    m_commandManager.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Master lists

HeaderCellListPtr CTavorinDoc::GetHeaderCellList(int kind)
{
    switch (kind) {
    case CellKind::Subject: return m_subjectList;
    case CellKind::Room: return m_roomList;
    case CellKind::Teacher: return m_teacherList;
    case CellKind::Hour: return m_hourList;
    case CellKind::HourType: return m_hourTypeList;
    case CellKind::SubjectRoom: return m_subjectRoomList;
    case CellKind::Week: return m_weekList;
    case CellKind::YearType: return m_yearTypeList;
    case CellKind::Date: return m_dateList;
    case CellKind::FldName: return m_fieldNameList;
    default: return {};
    }
}

CellPtr CTavorinDoc::FindMasterCell(int kind, const std::string& name)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    return list ? list->GetCellByName(name) : CellPtr();
}

void CTavorinDoc::EnsurePeriodIndex()
{
    if (!m_periodIndex.empty())
        return;
    const CellVector& cells = m_hourList->GetCells();
    for (size_t i = 0; i < cells.size(); ++i)
        if (const auto* hour = dynamic_cast<const CellHour2*>(cells[i].get()))
            m_periodIndex.emplace(std::make_pair(hour->GetDate().GetTime(), hour->GetPeriod()), static_cast<int>(i));
}

CellPtr CTavorinDoc::FindPeriodCell(std::int64_t dateTime, int period)
{
    EnsurePeriodIndex();
    const CellVector& cells = m_hourList->GetCells();
    auto it = m_periodIndex.find({dateTime, period});
    if (it == m_periodIndex.end() || static_cast<size_t>(it->second) >= cells.size())
        return {};
    // A list changed while muted sends no event: check the hit before trusting it.
    const auto* hour = dynamic_cast<const CellHour2*>(cells[static_cast<size_t>(it->second)].get());
    if (!hour || hour->GetDate().GetTime() != dateTime || hour->GetPeriod() != period) {
        m_periodIndex.clear();
        return {};
    }
    return cells[static_cast<size_t>(it->second)];
}

int CTavorinDoc::GetMasterCount(int kind)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    return list ? static_cast<int>(list->GetCount()) : 0;
}

int CTavorinDoc::IndexOfMasterName(int kind, const std::string& name)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    return list ? list->IndexOfName(name) : -1;
}

CellPtr CTavorinDoc::GetMasterCell(int kind, int index)
{
    HeaderCellListPtr list = GetHeaderCellList(kind);
    if (!list || index < 0 || static_cast<unsigned>(index) >= list->GetCount())
        return {};
    return list->GetCells()[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------------
// Reference map

CellVector CTavorinDoc::FindReferringCells(const CellBase2* roomCell)
{
    auto it = m_referenceMap.find(roomCell);
    if (it == m_referenceMap.end() || it->second.room.lock().get() != roomCell)
        return {};
    CellVector out;
    for (const std::weak_ptr<CellBase2>& w : it->second.related)
        if (CellPtr cell = w.lock())
            out.push_back(std::move(cell));
    return out;
}

bool CTavorinDoc::RebuildReferenceMap()
{
    m_referenceMap.clear();
    auto relate = [this](const CellPtr& a, const CellPtr& b) {
        RelatedRooms& entry = m_referenceMap[a.get()];
        entry.room = a;
        if (!Contains(entry.related, b.get()))
            entry.related.push_back(b);
    };
    for (const CellPtr& room : m_roomList->GetCells()) {
        if (!room)
            continue;
        for (const CellPtr& member : room->GetMemberCells()) {
            relate(room, member);
            relate(member, room);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Selection

bool CTavorinDoc::SetSelection(const std::vector<SelCellInfo>& records, bool add)
{
    int rememberedKind = 0;
    if (!m_selection.empty())
        if (CellPtr first = m_selection.front().GetCell())
            rememberedKind = first->GetCellType();

    std::set<MatrixBase2*> matrices;
    for (const SelCellInfo& record : m_selection)
        matrices.insert(record.GetMatrix());

    std::vector<SelCellInfo> fresh;
    for (SelCellInfo record : records) {
        matrices.insert(record.GetMatrix());
        if (CellPtr cell = record.GetCell()) {
            const int kind = cell->GetCellType();
            if (rememberedKind != 0 && kind != rememberedKind)
                add = false;
            if (kind == CellKind::Hour || kind == CellKind::HourType)
                record = SelCellInfo(record.GetMatrix(), record.GetPos(), SELKIND_COL);
            else if (kind == CellKind::Date)
                record = SelCellInfo(record.GetMatrix(), record.GetPos(), SELKIND_ROW);
        }
        fresh.push_back(record);
    }
    if (fresh.empty())
        return false;

    if (add && matrices.size() <= 1) {
        const std::set<CellPtr> current = GetSelCellInfoCells(m_selection);
        SetSelectOfSelCellInfos(fresh, true);
        for (SelCellInfo& record : fresh) {
            CellPtr cell = record.GetCell();
            if (!cell || current.count(cell) == 0)
                m_selection.push_back(record);
        }
    } else {
        SetSelectOfSelCellInfos(m_selection, false);
        SetSelectOfSelCellInfos(fresh, true);
        m_selection = std::move(fresh);
    }
    Send(&CTavorinDocReceiver::OnSelectionChanged, this);
    return true;
}

bool CTavorinDoc::SelectCell(const SelCellInfo& record, bool add)
{
    return SetSelection(std::vector<SelCellInfo>{record}, add);
}

bool CTavorinDoc::RemoveFromSelection(const std::vector<SelCellInfo>& records)
{
    bool removed = false;
    for (const SelCellInfo& record : records) {
        for (size_t i = m_selection.size(); i-- > 0;) {
            if (m_selection[i] == record) {
                m_selection[i].SetSelect(false);
                m_selection.erase(m_selection.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    if (removed)
        Send(&CTavorinDocReceiver::OnSelectionChanged, this);
    return removed;
}

bool CTavorinDoc::ClearSelection()
{
    SetSelectOfSelCellInfos(m_selection, false);
    m_selection.clear();
    Send(&CTavorinDocReceiver::OnSelectionChanged, this);
    return true;
}

void CTavorinDoc::RefreshSelection()
{
    for (SelCellInfo& record : m_selection)
        record.SetNeedsRefresh();
    SetSelectOfSelCellInfos(m_selection, true);
    Send(&CTavorinDocReceiver::OnSelectionChanged, this);
}

bool CTavorinDoc::IsCellSelected(const CellBase2* cell)
{
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [&](SelCellInfo& record) { return record.GetCell().get() == cell; });
}

void CTavorinDoc::ClearMarks(MarkSet& marks, bool candidate)
{
    for (const std::weak_ptr<CellBase2>& w : marks)
        if (CellPtr cell = w.lock())
            candidate ? cell->SetFlag4(false) : cell->SetFlag3(false);
    marks.clear();
}

size_t CTavorinDoc::SetMarks(MarkSet& marks, const MarkEntries& entries, bool candidate)
{
    ClearMarks(marks, candidate);
    for (const auto& entry : entries)
        if (entry.second)
            marks.insert(entry.second);
    for (const std::weak_ptr<CellBase2>& w : marks)
        if (CellPtr cell = w.lock())
            candidate ? cell->SetFlag4(true) : cell->SetFlag3(true);
    return marks.size();
}

size_t CTavorinDoc::SetDragMarks(const MarkEntries& entries) { return SetMarks(m_dragMarks, entries, false); }
void CTavorinDoc::ClearDragMarks() { ClearMarks(m_dragMarks, false); }
size_t CTavorinDoc::SetSwapMarks(const MarkEntries& entries) { return SetMarks(m_swapMarks, entries, true); }
void CTavorinDoc::ClearSwapMarks() { ClearMarks(m_swapMarks, true); }

// ---------------------------------------------------------------------------------------------------
// Undo history and notifications

bool CTavorinDoc::Undo()
{
    if (!m_commandManager.Undo())
        return false;
    RefreshSelection();
    SetModifiedFlag();
    return true;
}

bool CTavorinDoc::Redo()
{
    if (!m_commandManager.Redo())
        return false;
    RefreshSelection();
    SetModifiedFlag();
    return true;
}

void CTavorinDoc::BringUpToDate()
{
    for (int kind : {CellKind::Subject, CellKind::Room, CellKind::Teacher, CellKind::Hour, CellKind::HourType,
                     CellKind::SubjectRoom, CellKind::Week, CellKind::YearType, CellKind::Date, CellKind::FldName}) {
        HeaderCellListPtr list = GetHeaderCellList(kind);
        list->UpdateIndex();
        for (const CellPtr& cell : list->GetCells())
            if (cell)
                cell->BringUpToDate();
    }
    EnsurePeriodIndex();
}

void CTavorinDoc::NotifyDataChanged() { Send(&CTavorinDocReceiver::OnRedraw, this); }

void CTavorinDoc::NotifyDocumentReset() { Send(&CTavorinDocReceiver::OnDocumentRebuilt, this); }

// ---------------------------------------------------------------------------------------------------
// Header-list receiver

void CTavorinDoc::ListChanged(HeaderCellListBase* list)
{
    if (list == m_roomList.get())
        RebuildReferenceMap();
    else if (list == m_hourList.get())
        m_periodIndex.clear();
}

void CTavorinDoc::OnSet(HeaderCellListBase* list, int, CellBase2*, CellBase2*, CommandList*) { ListChanged(list); }
void CTavorinDoc::OnAfterDelete(HeaderCellListBase* list, int, CellBase2*, CommandList*) { ListChanged(list); }
void CTavorinDoc::OnAfterInsert(HeaderCellListBase* list, int, CellBase2*, CommandList*) { ListChanged(list); }
void CTavorinDoc::OnSwap(HeaderCellListBase* list, int, int) { ListChanged(list); }
void CTavorinDoc::OnClear(HeaderCellListBase* list) { ListChanged(list); }
void CTavorinDoc::OnReset(HeaderCellListBase* list) { ListChanged(list); }
