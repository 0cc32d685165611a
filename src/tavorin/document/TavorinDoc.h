#pragma once

#include "CellDate.h"
#include "CellField.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellPosition.h"
#include "CommandManager.h"
#include "DocumentServices.h"
#include "EventSender.h"
#include "HeaderCellListBase.h"
#include "HeaderCellListT.h"
#include "SelCellInfo.h"

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

class CTavorinDoc;

// What the document tells the windows. Every event carries the sending document first.
class CTavorinDocReceiver : public EventSenderT<CTavorinDoc, CTavorinDocReceiver>::EventReceiver {
public:
    virtual void OnSelectionChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnDocumentRebuilt(CTavorinDoc* /*doc*/) {}
    virtual void OnRedraw(CTavorinDoc* /*doc*/) {}
};

// The one document of a run: owner of the master lists, the selection and the undo history.
// It is the model's DocumentServices: weak references re-bind through its master lists, grades are
// looked up in its grade list, selections carry over to related classes through its reference map.
class CTavorinDoc : public DocumentServices,
                    public HeaderCellListBaseEventReceiver,
                    public EventSenderT<CTavorinDoc, CTavorinDocReceiver> {
public:
    using MarkEntries = std::vector<std::pair<CPoint, CellPtr>>;

    // Becomes the active document when none is.
    CTavorinDoc();
    ~CTavorinDoc() override;
    CTavorinDoc(const CTavorinDoc&) = delete;
    CTavorinDoc& operator=(const CTavorinDoc&) = delete;

    // --- master lists ---
    HeaderCellListPtr GetHeaderCellList(int kind) override;
    CellPtr FindMasterCell(int kind, const std::string& name) override;
    CellPtr FindPeriodCell(std::int64_t dateTime, int period) override;
    int GetMasterCount(int kind) override;
    int IndexOfMasterName(int kind, const std::string& name) override;
    CellPtr GetMasterCell(int kind, int index) override;

    const std::shared_ptr<HeaderCellListT<CellSubject2>>& GetSubjectList() const { return m_subjectList; }
    const std::shared_ptr<HeaderCellListT<CellRoom2>>& GetRoomList() const { return m_roomList; }
    const std::shared_ptr<HeaderCellListT<CellTeacher2>>& GetTeacherList() const { return m_teacherList; }
    const HeaderCellListPtr& GetHourList() const { return m_hourList; }
    const std::shared_ptr<HeaderCellListT<CellHourType>>& GetHourTypeList() const { return m_hourTypeList; }
    const std::shared_ptr<HeaderCellListT<CellYearType>>& GetYearTypeListPtr() const { return m_yearTypeList; }
    HeaderCellListBase* GetYearTypeList() const { return m_yearTypeList.get(); }
    const std::shared_ptr<HeaderCellListT<CellDate>>& GetDateList() const { return m_dateList; }
    const std::shared_ptr<HeaderCellListT<CellWeek>>& GetWeekList() const { return m_weekList; }
    // Pairs are unique by (teacher, class, subject), not by their run-together name; whoever builds the
    // list keeps the triples unique (FindSubjectRoom).
    const HeaderCellListPtr& GetSubjectRoomList() const { return m_subjectRoomList; }
    const std::shared_ptr<HeaderCellListT<CellFldName>>& GetFieldNameList() const { return m_fieldNameList; }

    // --- reference map of composite classes ---
    CellVector FindReferringCells(const CellBase2* roomCell) override;
    bool RebuildReferenceMap();

    // --- selection ---
    bool SetSelection(const std::vector<SelCellInfo>& records, bool add);
    bool SelectCell(const SelCellInfo& record, bool add);
    bool RemoveFromSelection(const std::vector<SelCellInfo>& records);
    bool ClearSelection();
    void RefreshSelection();
    bool IsCellSelected(const CellBase2* cell);
    std::vector<SelCellInfo>& GetSelection() { return m_selection; }

    // Drag marks (flag 3) and candidate marks (flag 4); setting replaces the previous set.
    size_t SetDragMarks(const MarkEntries& entries);
    void ClearDragMarks();
    size_t SetSwapMarks(const MarkEntries& entries);
    void ClearSwapMarks();

    // --- undo history ---
    CommandManager& GetCommandManager() { return m_commandManager; }
    bool Undo();
    bool Redo();
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Runs every lazy rebuild of the master lists (name indexes, derived names, grade names, the
    // period lookup) so that a reader on another thread finds nothing left to write.
    void BringUpToDate();

    void NotifyDataChanged();
    void NotifyDocumentReset();

    // --- header-list receiver: class-list changes rebuild the reference map, hour-list changes drop
    // the period lookup ---
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;
    void OnClear(HeaderCellListBase* list) override;
    void OnReset(HeaderCellListBase* list) override;

private:
    struct RelatedRooms {
        std::weak_ptr<CellBase2> room; // guards against a reused address
        std::vector<std::weak_ptr<CellBase2>> related;
    };
    struct WeakCellLess {
        bool operator()(const std::weak_ptr<CellBase2>& a, const std::weak_ptr<CellBase2>& b) const
        {
            return a.owner_before(b);
        }
    };
    using MarkSet = std::set<std::weak_ptr<CellBase2>, WeakCellLess>;

    void ListChanged(HeaderCellListBase* list);
    void EnsurePeriodIndex();
    void ClearMarks(MarkSet& marks, bool candidate);
    size_t SetMarks(MarkSet& marks, const MarkEntries& entries, bool candidate);

    std::shared_ptr<HeaderCellListT<CellHourType>> m_hourTypeList;
    std::shared_ptr<HeaderCellListT<CellDate>> m_dateList;
    HeaderCellListPtr m_hourList; // periods repeat their names every week: no unique names
    std::shared_ptr<HeaderCellListT<CellTeacher2>> m_teacherList;
    std::shared_ptr<HeaderCellListT<CellRoom2>> m_roomList;
    std::shared_ptr<HeaderCellListT<CellSubject2>> m_subjectList;
    std::shared_ptr<HeaderCellListT<CellWeek>> m_weekList;
    HeaderCellListPtr m_subjectRoomList;
    std::shared_ptr<HeaderCellListT<CellYearType>> m_yearTypeList;
    std::shared_ptr<HeaderCellListT<CellFldName>> m_fieldNameList;

    std::map<const CellBase2*, RelatedRooms> m_referenceMap;
    // (date, period) -> index in the hour list; emptied on every hour-list change.
    std::map<std::pair<std::int64_t, int>, int> m_periodIndex;

    std::vector<SelCellInfo> m_selection;
    MarkSet m_dragMarks;
    MarkSet m_swapMarks;
    CommandManager m_commandManager;
    bool m_modified = false;
};

// The open document; null when none is.
CTavorinDoc* GetActiveDoc();
// Makes a document the active one (null: none); the model reaches it through DocumentServices.
void SetActiveDoc(CTavorinDoc* doc);
