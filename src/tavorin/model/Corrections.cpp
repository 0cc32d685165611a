/*
 * Adds up corrections of three levels: the subject's own, read from its cell, and those of a class
 * or a pair, held in two stores. Totals go through Shown(), which matches the stored entries to
 * the items now in the three lists and keeps the result until a store or list revision moves.
 * Writers change a store and then call Tell(), which notifies the receivers. List events pass
 * through ListChanged(), which tells them only when a correction could be affected.
 */
#include "Corrections.h"

#include "CellMaster.h"
#include "HeaderCellListBase.h"
#include "ListedItems.h"

CorrectionPlace CorrectionPlace::OfClass(CellPtr room, CellPtr subject)
{
    return {false, nullptr, std::move(room), std::move(subject)};
}

CorrectionPlace CorrectionPlace::OfPair(CellPtr teacher, CellPtr room, CellPtr subject)
{
    return {true, std::move(teacher), std::move(room), std::move(subject)};
}

// Both items are required for a summary cell, but a pair needs only its subject: a missing teacher
// or class stays null and is part of the place's key.
std::optional<CorrectionPlace> CorrectionPlace::Of(const CellBase2& cell)
{
    // Slots: a summary cell's class and subject; a pair's teacher, class and subject.
    if (cell.GetCellType() == CellKind::SumRoomSubject) {
        CellPtr room = cell.GetRefCell(0);
        CellPtr subject = cell.GetRefCell(1);
        if (!room || !subject)
            return std::nullopt;
        return OfClass(std::move(room), std::move(subject));
    }
    if (cell.GetCellType() == CellKind::SubjectRoom) {
        CellPtr subject = cell.GetRefCell(2);
        if (!subject)
            return std::nullopt;
        return OfPair(cell.GetRefCell(0), cell.GetRefCell(1), std::move(subject));
    }
    return std::nullopt;
}

Corrections::Corrections(HeaderCellListBase& teachers, HeaderCellListBase& rooms, HeaderCellListBase& subjects)
    : m_lists{&teachers, &rooms, &subjects}
{
    for (HeaderCellListBase* list : m_lists)
        list->AddReceiver(this);
}

const Corrections::Resolution& Corrections::Shown() const
{
    Resolution& r = m_shown;
    const std::uint64_t classStore = m_classes.GetRevision();
    const std::uint64_t pairStore = m_pairs.GetRevision();
    // Five revisions decide whether the kept result still holds: two of the stores and three of
    // the lists. A subject's own correction counts through the revision of the subject list.
    if (r.classStore == classStore && r.pairStore == pairStore && r.lists[0] == m_lists[0]->GetRevision() &&
        r.lists[1] == m_lists[1]->GetRevision() && r.lists[2] == m_lists[2]->GetRevision())
        return r;
    const bool wasShown = r.ShowsAny();
    r.classes = {};
    r.pairs = {};
    r.subjectsCorrected = AnySubjectCorrected();
    // Nothing to stand for: the lists need not be read.
    if (!m_classes.Empty() || !m_pairs.Empty()) {
        ListedItems teachers, rooms, subjects;
        teachers.Assign(m_lists[0]->GetCells());
        rooms.Assign(m_lists[1]->GetCells());
        subjects.Assign(m_lists[2]->GetCells());
        if (!m_classes.Empty())
            r.classes = m_classes.Resolve({&rooms, &subjects});
        // The lists must come in the order in which Put() lays out the items, since Resolve()
        // matches them by index.
        if (!m_pairs.Empty())
            r.pairs = m_pairs.Resolve({&teachers, &rooms, &subjects});
    }
    // The revision also moves when the last correction disappears, but stays put while there was
    // nothing to show before and there is nothing now.
    if (wasShown || r.ShowsAny())
        ++r.revision;
    // The revisions are noted last, so a resolve that throws is repeated by the next reader.
    r.classStore = classStore;
    r.pairStore = pairStore;
    for (int i = 0; i < 3; ++i)
        r.lists[i] = m_lists[i]->GetRevision();
    return r;
}

CorrectionValues Corrections::Of(const CorrectionPlace& place) const
{
    return place.pair ? OfPair(place.teacher.get(), place.room.get(), place.subject.get())
                      : OfClass(place.room.get(), place.subject.get());
}

// The kind is checked before the cast; null or a cell of another kind counts as no correction.
CorrectionValues Corrections::OfSubject(const CellBase2* subject)
{
    if (!subject || subject->GetCellType() != CellKind::Subject)
        return {};
    const auto& s = static_cast<const CellSubject2&>(*subject);
    return {s.m_currOffset, s.m_planOffset};
}

bool Corrections::AnySubjectCorrected() const
{
    for (const CellPtr& subject : m_lists[2]->GetCells())
        if (OfSubject(subject.get()) != CorrectionValues())
            return true;
    return false;
}

// Takes the resolution from the caller so that a loop over many rows calls Shown() once. Without a
// class only the subject's own correction remains.
CorrectionValues Corrections::ClassAndSubjectIn(const Resolution& r, const CellBase2* room, const CellBase2* subject)
{
    CorrectionValues total = OfSubject(subject);
    if (room && !r.classes.Empty()) {
        const CorrectionValues ofClass = r.classes.Of({room, subject});
        total.curr += ofClass.curr;
        total.plan += ofClass.plan;
    }
    return total;
}

CorrectionValues Corrections::ClassTotalOf(const CellBase2* room, const CellBase2* subject) const
{
    return subject ? ClassAndSubjectIn(Shown(), room, subject) : CorrectionValues();
}

// With 2 on the subject, 3 on the class and -1 on the pair, the total is 4. A null teacher or
// class is looked up as such and finds an entry entered without one.
CorrectionValues Corrections::RowTotalOf(const CellBase2* teacher, const CellBase2* room,
                                         const CellBase2* subject) const
{
    if (!subject)
        return {};
    const Resolution& r = Shown();
    CorrectionValues total = ClassAndSubjectIn(r, room, subject);
    if (!r.pairs.Empty()) {
        const CorrectionValues own = r.pairs.Of({teacher, room, subject});
        total.curr += own.curr;
        total.plan += own.plan;
    }
    return total;
}

// The result runs parallel to rows: an entry that is null, not a pair or without a subject keeps
// 0. Set 0 gives the actual hours, any other set the planned ones.
std::vector<int> Corrections::RowTotalsOf(const CellVector& rows, int set) const
{
    std::vector<int> out(rows.size(), 0);
    const Resolution& r = Shown();
    const auto pick = [set](const CorrectionValues& values) { return set == 0 ? values.curr : values.plan; };
    const CellBase2* lastRoom = nullptr;
    const CellBase2* lastSubject = nullptr;
    int lastBase = 0;
    for (size_t at = 0; at < rows.size(); ++at) {
        // The pair is the only cell of its kind; its slots are teacher, class, subject.
        const CellBase2* pair = rows[at].get();
        if (!pair || pair->GetCellType() != CellKind::SubjectRoom)
            continue;
        const CellBase2* room = pair->PeekRefCell(1);
        const CellBase2* subject = pair->PeekRefCell(2);
        if (!subject)
            continue;
        // Neighbouring rows of the same class and subject share the base and differ only in the
        // pair's part: with a base of 3 and pairs of 1 and 0 they get 4 and 3 from one class
        // look-up. The first pair always computes it, as its subject is never null.
        if (subject != lastSubject || room != lastRoom) {
            lastBase = pick(ClassAndSubjectIn(r, room, subject));
            lastRoom = room;
            lastSubject = subject;
        }
        out[at] = lastBase + (r.pairs.Empty() ? 0 : pick(r.pairs.Of({pair->PeekRefCell(0), room, subject})));
    }
    return out;
}

// Looks only for an entry made for these very objects, without resolving by name. An entry holding
// zeros is still found, unlike a place without an entry.
std::optional<CorrectionValues> Corrections::FindOwn(const CorrectionPlace& place) const
{
    return place.pair ? m_pairs.Find({place.teacher.get(), place.room.get(), place.subject.get()})
                      : m_classes.Find({place.room.get(), place.subject.get()});
}

// Passing no values removes the entry, whereas zeros are stored as an entry.
void Corrections::Put(const CorrectionPlace& place, const std::optional<CorrectionValues>& values)
{
    if (place.pair)
        m_pairs.Put({place.teacher, place.room, place.subject}, values);
    else
        m_classes.Put({place.room, place.subject}, values);
    Tell();
}

// Receivers are told once after the whole batch, not once per entry. Where a place comes twice,
// the later values win; nothing can be removed this way.
void Corrections::PutAll(const std::vector<std::pair<CorrectionPlace, CorrectionValues>>& entries)
{
    for (const auto& [place, values] : entries)
        if (place.pair)
            m_pairs.Put({place.teacher, place.room, place.subject}, values);
        else
            m_classes.Put({place.room, place.subject}, values);
    if (!entries.empty())
        Tell();
}

// The subjects' own corrections survive, since they live in the subject cells and not in the
// stores.
void Corrections::Clear()
{
    m_classes.Clear();
    m_pairs.Clear();
    Tell();
}

void Corrections::ClearClasses()
{
    m_classes.Clear();
    Tell();
}

void Corrections::Tell() { Send(&CorrectionsReceiver::OnCorrectionsChanged, this); }

void Corrections::ListChanged()
{
    // Without entries and without a subject's own correction, before the change or after it, no list
    // change can move a correction; resolving waits for the next reader.
    const bool subjectsCorrected = AnySubjectCorrected();
    // The earlier state counts too: when the only corrected subject is deleted, the list no longer
    // shows a correction, yet the totals have changed and receivers must hear of it.
    const bool before = m_subjectsCorrected || m_shown.ShowsAny();
    m_subjectsCorrected = subjectsCorrected;
    if (before || subjectsCorrected || !m_classes.Empty() || !m_pairs.Empty())
        Tell();
}

// Each list event leads to the same check, since it looks at the lists as they now stand and needs
// no details of the change.
void Corrections::OnSet(HeaderCellListBase*, int, CellBase2*, CellBase2*, CommandList*) { ListChanged(); }
void Corrections::OnAfterDelete(HeaderCellListBase*, int, CellBase2*, CommandList*) { ListChanged(); }
void Corrections::OnAfterInsert(HeaderCellListBase*, int, CellBase2*, CommandList*) { ListChanged(); }
void Corrections::OnSwap(HeaderCellListBase*, int, int) { ListChanged(); }
void Corrections::OnClear(HeaderCellListBase*) { ListChanged(); }
void Corrections::OnReset(HeaderCellListBase*) { ListChanged(); }

// Reports the entries as stored, not as resolved: classes first, then pairs, each in the order
// entered. The flag tells them apart, because a null teacher may also occur in a pair.
void Corrections::ForEachEntry(const std::function<void(bool, const CellBase2*, const CellBase2*, const CellBase2*,
                                                        const CorrectionValues&)>& f) const
{
    m_classes.ForEach([&](const CorrectionStore<2>::Items& items, const CorrectionValues& values) {
        f(false, nullptr, items[0], items[1], values);
    });
    m_pairs.ForEach([&](const CorrectionStore<3>::Items& items, const CorrectionValues& values) {
        f(true, items[0], items[1], items[2], values);
    });
}
