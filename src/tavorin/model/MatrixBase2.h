#pragma once

#include "CellBase2.h"
#include "CellPosition.h"
#include "Command.h"
#include "EventSender.h"
#include "HeaderCellListBase.h"
#include "SerializeArchive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MatrixBase2;

// The number each matrix class answers from GetMatrixType.
struct MatrixKind {
    enum : int {
        TeacherHour = 2,        // MatrixTeacherHour2: teachers x dated periods
        SumRoomSubject = 3,     // classes x subjects
        SumSubjectRoomWeek = 4, // subject-class pairs x weeks
        YearScheduleSum = 5,    // hour types x grades
        YearSchedule = 6,       // MatrixYearSchedule: dates x plan fields
        TeacherSchedule = 7,    // MatrixTeacherSchedule: teachers x hour types
        WorkArea = 8,           // MatrixWorkAreaList2: the holding place
        SumTeacherSubject = 9,  // teachers x subjects
        YearHour = 10,          // MatrixYearHour: weekdays x periods
    };
};

using CellRow = std::vector<CellPtr>;
using CellGrid = std::vector<CellRow>;

// A place a muted run changed, with a copy of what it held before the run (null when it was empty).
struct MutedChange {
    CPoint pos;
    CellPtr before;
};

// What a matrix tells its receivers (the document, the summary matrices, the schedules, the panes).
class MatrixBase2EventReceiver : public EventSenderT<MatrixBase2, MatrixBase2EventReceiver>::EventReceiver {
public:
    // Several places, the size or a header cell changed; also after Init, Reset and once after a
    // command-list run.
    virtual void OnChanged(MatrixBase2* /*matrix*/) {}
    // One place changed; either cell may be null.
    virtual void OnCellChanged(MatrixBase2* /*matrix*/, const CPoint* /*pos*/, CellBase2* /*oldCell*/,
                               CellBase2* /*newCell*/) {}
    // These places (and nothing else) changed while a command list muted the matrix; told once when
    // the run is over, each place once, in row order. A receiver that follows single places looks at
    // them; the others hear OnChanged.
    virtual void OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& /*changes*/) { OnChanged(matrix); }
    // An item of the row or the column list was set anew in place (a rename, a colour): no place
    // changed. A receiver that follows that list itself for what its items mean takes nothing from it.
    virtual void OnHeaderCellChanged(MatrixBase2* matrix, const HeaderCellListBase* /*list*/) { OnChanged(matrix); }
    virtual void OnSizeChanged(MatrixBase2* /*matrix*/) {}
    // A redraw request: a cell's selection changed, or the owner asked for it.
    virtual bool OnRefresh(MatrixBase2* /*matrix*/) { return false; }
};

// A grid of shared cells whose rows follow one header list and whose columns follow another.
//
// Every place holds a shared pointer to a cell (possibly empty). The grid has at least as many rows
// as the row list and each row at least as many entries as the column list; validity of a position is
// decided by the grid alone. Unless the matrix is built with shared cells (the plan copy of the dated
// timetable, or any matrix locked read-only), it is the parent of the cells it holds and of its header
// cells, and it takes that link back from every cell it lets go, so no cell ever calls into a matrix
// that is gone.
//
// Reads run Update first, which lets a summary recount itself when it is dirty. While a command list
// that the matrix is registered with runs, the matrix is muted and tells its receivers once at the end:
// the places it stored, or OnChanged when more than that changed or too many places to list.
class MatrixBase2 : public EventSenderT<MatrixBase2, MatrixBase2EventReceiver>,
                    public CellBase2ParentEventReceiver,
                    public HeaderCellListBaseEventReceiver,
                    public CommandListEventReceiver {
public:
    class CommandSet;
    class CommandSetRun;
    struct SetStep;
    class CommandFill;
    class CommandSwapCell;
    class CommandSwapCol;

    explicit MatrixBase2(bool sharedCells);
    MatrixBase2(const MatrixBase2&) = delete;
    MatrixBase2& operator=(const MatrixBase2&) = delete;
    ~MatrixBase2() override;

    // --- what the kinds add ---
    virtual int GetMatrixType() const = 0;
    // Tagged blocks a kind writes at the end of the document file.
    virtual void WriteExtra(SerializeArchive& ar);
    // True when the kind recognised the tag and read its block.
    virtual bool ReadExtra(const std::string& tag, SerializeArchive& ar);
    // The recount of a dirty matrix; true when it succeeded.
    virtual bool onUpdate();
    virtual void OnInit();
    // After one cell was stored, before the receivers hear of it.
    virtual void OnCellReplaced(const CPoint& pos, CellBase2* oldCopy, CellBase2* newCell);
    virtual void CopyParamsTo(const std::shared_ptr<MatrixBase2>& other) = 0;

    // --- state ---
    // Runs a pending recount.
    void Update();
    // The recount, both lists and every cell's derived names: the export calls it before its worker
    // starts, so that the worker's reads write nothing. Cells already brought up to date and not changed
    // since are not walked again.
    void BringUpToDate();
    // The same, leaving alone the header lists in listsDone: the caller brings them up to date itself.
    void BringUpToDate(const std::vector<const HeaderCellListBase*>& listsDone);
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty = true) { m_dirty = dirty; }
    bool IsSharedCells() const { return m_sharedCells; }
    // The read-only lock of a timetable uses the same flag: a locked matrix never touches parents.
    bool SetSharedCells(bool shared);

    // --- reads (all but IsValidPos run Update first) ---
    bool IsValidPos(const CPoint& pos) const;
    const CellPtr& GetCellPtr(const CPoint& pos);
    CellBase2* GetCell(const CPoint& pos);
    const HeaderCellListPtr& GetRowHeaderList();
    // The row list as bound, without running a pending recount: for listening to it.
    const HeaderCellListPtr& GetBoundRowList() const { return m_rowList; }
    const HeaderCellListPtr& GetColHeaderList();
    unsigned GetRowCount();
    unsigned GetColCount();
    CellPtr GetRowHeaderCell(const CPoint& pos);
    CellPtr GetColHeaderCell(const CPoint& pos);
    CPoint FindCell(const CellBase2* cell);
    const CellGrid& GetCells();
    const CellPtr& GetTemplate() const { return m_template; }
    // Moves with every store into the grid and every change of its shape, never with a read: a reader
    // that checked the places at one revision knows they still hold the same cells at the same one.
    std::uint64_t GetStoreRevision() const { return m_storeRevision; }

    bool SendRefresh();
    bool ClearAllSelect();
    // The places that belong with the cell at pos: its run in the row (horizontal) and the equal cells
    // in the other rows of the columns that run covers (vertical). May list a place twice.
    bool CollectSameCells(CellBase2* cell, bool vertical, bool horizontal, const CPoint& pos,
                          std::vector<CPoint>& out, int firstCol, int endCol);

    // --- binding ---
    // Takes cells by value: a freshly built grid is moved in rather than copied.
    bool Init(const HeaderCellListPtr& colList, const HeaderCellListPtr& rowList, CellGrid cells,
              const CellPtr& cellTemplate);
    void Reset();

    // --- edits: each returns the command it has done, or empty when it changed nothing ---
    std::shared_ptr<CommandBase> SetCell(const CPoint& pos, const CellPtr& cell);
    std::shared_ptr<CommandBase> Fill(const std::vector<CPoint>& positions, const CellPtr& cell);
    std::shared_ptr<CommandBase> FillEach(const std::vector<CPoint>& positions, const CellVector& cells);
    std::shared_ptr<CommandBase> SwapCell(const CPoint& first, const CPoint& second);
    std::shared_ptr<CommandBase> SwapCol(int first, int second);
    // Merges a grid computed elsewhere into columns [first, end); three-way when a base grid is given.
    bool ApplyCells(CommandList* list, const CellGrid& cells, int first, int end, const CellGrid* base = nullptr);

    // --- primitives the commands run ---
    bool DoSetCell(const CPoint& pos, const CellPtr& cell, bool evenIfEqual = false);
    bool DoFill(const std::vector<CPoint>& positions, const CellVector& cells, bool notify);
    bool DoSwapCell(const CPoint& first, const CPoint& second);
    bool DoSwapCol(int first, int second);

    // --- as parent of its cells ---
    void OnCellSelectChanged(CellBase2* cell) override;
    void OnCellChanged(CellBase2* cell) override;
    // Cells were changed in place, not stored anew, by the one who owns them: the receivers hear a
    // whole change.
    void TellChangedInPlace() { SendChanged(); }

    // --- following the header lists ---
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;

    // --- muted while a command list runs ---
    void OnAddSender(CommandList* list) override;
    void OnBegin(CommandList* list) override;
    void OnEnd(CommandList* list) override;
    // Tells the receivers, once unmuted, what changed while the matrix was muted, and forgets it.
    void SendMutedChanges();
    // The stores of the muted run not told yet, oldest first (a place may come more than once); a
    // receiver that counts the whole matrix before they are told must not count them twice.
    const std::vector<MutedChange>& UntoldChanges() const { return m_muted; }

protected:
    // Takes the parent link back from the cells, only where it points at this matrix.
    void DetachCells(bool includeHeaders);
    void AttachCell(CellBase2* cell);
    // Header cells are remembered too: the owner may take them out of a bound list (Clear, SetCells)
    // without telling the matrix which, and they must still let go of it.
    void AttachHeaderCell(const CellPtr& cell);
    void DetachCell(CellBase2* cell);
    // Unregisters from both lists and drops them, the grid and the header links with them.
    void UnbindLists();
    // The grid as stored, without a pending recount or places made on read.
    const CellGrid& StoredCells() const { return m_cells; }
    // The grid for writing: taking it counts as a store, so read through StoredCells.
    CellGrid& MutableCells()
    {
        NoteStored();
        return m_cells;
    }
    HeaderCellListPtr& MutableRowList() { return m_rowList; }
    HeaderCellListPtr& MutableColList() { return m_colList; }
    CellPtr MakeTemplateCopy() const;
    // A matrix of many derived places may have Init leave the places it was not given empty, and make
    // them itself before they are first read: a summary nobody opens then costs no cell per place.
    virtual bool MakesPlacesOnRead() const { return false; }
    // Such a kind makes the empty place at pos (GetCell) or every empty place (GetCells) before it is
    // handed out.
    virtual void MakePlace(const CPoint& /*pos*/) {}
    virtual void MakeEveryPlace() {}
    void SendChanged();
    void SendSizeChanged();
    void SendCellChanged(const CPoint& pos, CellBase2* oldCell, CellBase2* newCell);
    // A kind whose recount tells which places it changed (NoteRenamed, NoteAllRenamed); for the others
    // every recount and every whole change has the next bring-up walk every cell.
    virtual bool TellsRenamedPlaces() const { return false; }
    // The derived values of the cell at pos (or of every cell) may have changed.
    void NoteRenamed(const CPoint& pos);
    void NoteAllRenamed() { m_namesMade = false; }

private:
    // A muted run is told place by place up to this many places or an eighth of the grid, whichever is
    // more; beyond that a receiver's whole recount is cheaper than following each place.
    static constexpr size_t kMaxToldPlaces = 4096;
    size_t MaxToldPlaces() const;
    void NoteStored() { ++m_storeRevision; }
    // Keeps what a muted matrix changed for the end of the run.
    void NoteMutedPlace(const CPoint& pos, const CellPtr& before);

    bool IsPosIn(const CPoint& pos) const;
    void CollectRun(CellBase2* cell, const CPoint& pos, int firstCol, int endCol, std::vector<CPoint>& runPos,
                    std::vector<CellBase2*>& runCells);
    bool Matches(CellBase2* cell, const CPoint& pos) const;
    // Steps of a single store shared by set and fill: false when the place is left as it was.
    bool StoreCell(const CPoint& pos, const CellPtr& cell, CellPtr& oldCopy, bool evenIfEqual = false);
    void FollowRowInsert(int index);
    void FollowColInsert(int index);
    void FollowRowDelete(int index, CommandList* followers);
    void FollowColDelete(int index, CommandList* followers);

    bool m_dirty = false;
    bool m_updating = false;
    HeaderCellListPtr m_rowList;
    HeaderCellListPtr m_colList;
    CellGrid m_cells;
    // Starts above 0, which a reader may keep for "not checked".
    std::uint64_t m_storeRevision = 1;
    CellPtr m_template;
    bool m_sharedCells = false;
    std::vector<std::weak_ptr<CellBase2>> m_headerLinks;
    std::vector<MutedChange> m_muted;
    bool m_mutedWhole = false;
    // Every cell was brought up to date, and since then only these places changed.
    bool m_namesMade = false;
    std::vector<CPoint> m_renamed;
};

using MatrixPtr = std::shared_ptr<MatrixBase2>;

// The commands keep a plain pointer to their matrix (the document owns both matrices and history) and
// clones of the cells they put in place, so the matrix never holds the caller's object and a place
// holds the same object after every redo of one command.

// One place's store and what takes it back: the whole of a CommandSet, one entry of a CommandSetRun.
struct MatrixBase2::SetStep {
    // keepLeaving: the cell that leaves is held itself until an undo needs it back, and copied then.
    // Only for places whose cells no caller keeps and changes once they are out of the grid.
    SetStep(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell, bool evenIfEqual, bool keepLeaving);
    // Once undone, the step stores its cell whatever the place holds: a cell naming an item that left
    // its list compares equal to one naming none, and an undo or redo gives back exactly what was there.
    bool Do() { return matrix->DoSetCell(pos, newCell, evenIfEqual || undone); }
    bool Undo();
    std::string Describe() const;

    MatrixBase2* matrix;
    CPoint pos;
    CellPtr oldCell;
    CellPtr newCell;
    bool evenIfEqual;
    bool oldIsLeaving = false; // oldCell is the object that left, not yet copied
    bool undone = false;
};

class MatrixBase2::CommandSet : public CommandBase {
public:
    CommandSet(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    SetStep m_step;
};

// SetCell of many places, in one or more matrices, kept as one command that redoes them in their order
// and undoes them in the reverse: a timetable edit stores its dated places by the ten
// thousand, and an object of its own for each cost as much to make and drop as the copy it holds.
class MatrixBase2::CommandSetRun : public CommandBase {
public:
    // Each is done at once and kept when it changed the place; false when it did not. Replace stores a
    // place that is cleared and set anew in one step: the cell is stored even when it equals the one in
    // place, as it would be after the clear, and the cell that leaves is copied only if the step is
    // undone (callers must not change it once it is out of the grid).
    bool Set(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell);
    bool Replace(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell);
    bool IsEmpty() const { return m_steps.empty(); }
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;
    // One store, the last.
    bool DropPart() override;

private:
    bool Add(MatrixBase2* matrix, const CPoint& pos, const CellPtr& cell, bool replace);

    std::vector<SetStep> m_steps;
};

class MatrixBase2::CommandFill : public CommandBase {
public:
    CommandFill(MatrixBase2* matrix, std::vector<CPoint> positions, const CellVector& newCells, bool notify);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    MatrixBase2* m_matrix;
    std::vector<CPoint> m_positions;
    CellVector m_oldCells;
    CellVector m_newCells;
    bool m_notify;
};

class MatrixBase2::CommandSwapCell : public CommandBase {
public:
    CommandSwapCell(MatrixBase2* matrix, const CPoint& first, const CPoint& second);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    MatrixBase2* m_matrix;
    CPoint m_first;
    CPoint m_second;
};

class MatrixBase2::CommandSwapCol : public CommandBase {
public:
    CommandSwapCol(MatrixBase2* matrix, int first, int second);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    MatrixBase2* m_matrix;
    int m_first;
    int m_second;
};
