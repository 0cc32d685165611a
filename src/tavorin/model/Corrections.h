#pragma once

#include "CorrectionStore.h"
#include "EventSender.h"
#include "HeaderCellListBase.h"
#include "SerializeArchive.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Corrections;

// Where a correction is entered below its subject's own: a class and a subject (a place of the
// class-by-subject summary), or a pair's teacher, class and subject (a row of the weekly summary;
// its teacher and class may be none).
struct CorrectionPlace {
    bool pair = false;
    CellPtr teacher;
    CellPtr room;
    CellPtr subject;

    static CorrectionPlace OfClass(CellPtr room, CellPtr subject);
    static CorrectionPlace OfPair(CellPtr teacher, CellPtr room, CellPtr subject);
    // The place a class-by-subject summary cell or a pair stands for; none for another cell, or for one
    // without its subject (or its class, for a summary cell).
    static std::optional<CorrectionPlace> Of(const CellBase2& cell);
};

// A reader that keeps what it derived from the corrections (a summary): told whenever what listed items
// show may have changed, from inside the change, so that it only notes it for its next read.
class CorrectionsReceiver : public EventSenderT<Corrections, CorrectionsReceiver>::EventReceiver {
public:
    virtual void OnCorrectionsChanged(Corrections* /*corrections*/) {}
};

// Every correction a user entered below a subject's own (the subject keeps that one): per class and
// subject, and per pair. The document owns the one store and is its one writer; every reader (the
// summaries, their grids and dialogs, the reports, the file writer) takes a correction through the
// Of... calls below, which answer what the listed items show: an entry stands for the listed items its
// references stand for (CorrectionStore), so a renamed item keeps it and an undone deletion brings it
// back. The places that show corrections are derived and rebuilt; none keeps a copy.
//
// What listed items show is resolved when first asked after the store or one of the lists changed, and
// kept until then: readers ask once per place or per row. The store follows its lists and tells its
// receivers of every entry put and of every change of a list while some correction may show, an entry
// or a subject's own alike: a list change moves which places either reaches (a deleted class's lessons
// bring their subject's own correction no more).
class Corrections : public EventSenderT<Corrections, CorrectionsReceiver>, public HeaderCellListBaseEventReceiver {
public:
    // The lists whose items the entries stand for.
    Corrections(HeaderCellListBase& teachers, HeaderCellListBase& rooms, HeaderCellListBase& subjects);
    Corrections(const Corrections&) = delete;
    Corrections& operator=(const Corrections&) = delete;

    // ---- reading ----
    // What a listed class and subject show; none (0/0) for items not listed.
    CorrectionValues OfClass(const CellBase2* room, const CellBase2* subject) const
    {
        return Shown().classes.Of({room, subject});
    }
    // What the pair of these listed items shows (teacher and class may be null for none).
    CorrectionValues OfPair(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const
    {
        return Shown().pairs.Of({teacher, room, subject});
    }
    CorrectionValues Of(const CorrectionPlace& place) const;
    // A subject's own correction, which the subject keeps as a field (none for another item). Readers
    // take it through here or the totals below, as they take the entries.
    static CorrectionValues OfSubject(const CellBase2* subject);
    // What a class's lessons in a subject bring: the class's correction in the subject and the subject's
    // own (the room may be null for none: the subject's own alone).
    CorrectionValues ClassTotalOf(const CellBase2* room, const CellBase2* subject) const;
    // What a pair's row counts on top of its lessons: its class's correction in the subject, its own and
    // the subject's own.
    CorrectionValues RowTotalOf(const CellBase2* teacher, const CellBase2* room, const CellBase2* subject) const;
    // RowTotalOf of every row, the actual (set 0) or the planned (set 1) one; a row that is no pair
    // takes none. The pairs of one class and subject sit together: their class's correction is looked
    // up once.
    std::vector<int> RowTotalsOf(const CellVector& rows, int set) const;
    // No listed items show an entry (a subject's own correction aside).
    bool NoEntryShown() const
    {
        const Resolution& r = Shown();
        return r.classes.Empty() && r.pairs.Empty();
    }
    // Every listed class and subject that shows a correction, in no particular order: f(room, subject,
    // values).
    template <class F>
    void ForEachClass(F f) const
    {
        Shown().classes.ForEach([&](const CorrectionStore<2>::Items& items, const CorrectionValues& values) {
            f(items[0], items[1], values);
        });
    }
    // Every pair of listed items that shows a correction, listed as a pair or not, in no particular
    // order: f(teacher, room, subject, values).
    template <class F>
    void ForEachPair(F f) const
    {
        Shown().pairs.ForEach([&](const CorrectionStore<3>::Items& items, const CorrectionValues& values) {
            f(items[0], items[1], items[2], values);
        });
    }
    // Moves whenever what listed items show may have changed, the subjects' own corrections included:
    // a reader that keeps what it derived from them compares it.
    std::uint64_t GetRevision() const { return Shown().revision; }
    // Resolves what waits, so that readers on other threads find nothing to write.
    void BringUpToDate() const { Shown(); }

    // ---- entering: the document's ----
    // The entry made for exactly these items, none when they have none of their own (they may show
    // another's by a name).
    std::optional<CorrectionValues> FindOwn(const CorrectionPlace& place) const;
    // Gives exactly these items their own entry, or takes it away (none).
    void Put(const CorrectionPlace& place, const std::optional<CorrectionValues>& values);
    // Put of many places (a file's), the receivers told once.
    void PutAll(const std::vector<std::pair<CorrectionPlace, CorrectionValues>>& entries);
    void Clear();
    // The classes' entries alone go: a new school year starts without them.
    void ClearClasses();

    // Every entry as kept, with the items it refers to as they stand now (null for none, or for an item
    // gone): f(pair, teacher, room, subject, values), the classes' entries (teacher null) first.
    void ForEachEntry(const std::function<void(bool pair, const CellBase2* teacher, const CellBase2* room,
                                               const CellBase2* subject, const CorrectionValues& values)>& f) const;

    // ---- following the lists ----
    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;
    void OnClear(HeaderCellListBase* list) override;
    void OnReset(HeaderCellListBase* list) override;

private:
    // A list changed: a renamed, deleted or restored item may take an entry or give one up, and the
    // places a subject's own correction reaches may be others.
    void ListChanged();
    void Tell();
    // Whether a listed subject keeps a correction of its own.
    bool AnySubjectCorrected() const;

    struct Resolution {
        std::uint64_t classStore = ~std::uint64_t(0);
        std::uint64_t pairStore = ~std::uint64_t(0);
        std::uint64_t lists[3] = {};
        CorrectionStore<2>::Resolved classes;
        CorrectionStore<3>::Resolved pairs;
        bool subjectsCorrected = false;
        std::uint64_t revision = 1;
        bool ShowsAny() const { return !classes.Empty() || !pairs.Empty() || subjectsCorrected; }
    };
    const Resolution& Shown() const;
    // A row's class's correction in the subject and the subject's own.
    static CorrectionValues ClassAndSubjectIn(const Resolution& r, const CellBase2* room, const CellBase2* subject);

    HeaderCellListBase* m_lists[3]; // teachers, rooms, subjects
    CorrectionStore<2> m_classes;         // room, subject
    CorrectionStore<3> m_pairs;           // teacher, room, subject
    mutable Resolution m_shown;
    // Whether a listed subject kept a correction of its own at the last list change.
    bool m_subjectsCorrected = false;
};

// Has the receiver follow next in place of held (either may be null), which then holds next.
inline void FollowCorrections(CorrectionsReceiver& receiver, Corrections*& held, Corrections* next)
{
    if (held)
        held->RemoveReceiver(&receiver);
    held = next;
    if (held)
        held->AddReceiver(&receiver);
}

// Reads an actual and a planned correction as a file stores them. One beyond the bound is read as the
// bound and its item (item(), named for the user) goes to the warning after opening.
template <class Namer>
CorrectionValues ReadCorrectionValues(SerializeArchive& ar, Namer item)
{
    const std::int32_t curr = ar.ReadInt32();
    const std::int32_t plan = ar.ReadInt32();
    if (IsCorrectionInBounds(curr) && IsCorrectionInBounds(plan))
        return {curr, plan};
    ar.NoteClampedCorrection(item());
    return {std::clamp(curr, -kMaxCorrection, kMaxCorrection), std::clamp(plan, -kMaxCorrection, kMaxCorrection)};
}
