#pragma once

#include "ByNameLessons.h"
#include "HeaderCellListBase.h"
#include "ListedItems.h"
#include "MatrixBase2.h"
#include "MatrixSumHost.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>

// Keeps a host's pair list either current or marked stale, whatever the edit history. The pairs a
// fresh build gives depend on the teacher, class and subject lists and on the (subject, class or none,
// teacher row) combinations that the lessons of both dated timetables name. The watch counts the
// lessons of each combination and has the list rebuilt when a combination appears or goes, or when
// one of the lists changes (an item set anew only when it may name other items now).
//
// From the same counts it tells which pairs the pair-by-week summary counts some lesson for (the teacher
// summary's corrections follow those pairs), without that summary: that summary counts the lessons of
// the listed weeks, which hold every day of the calendar. A lesson counts there for its own teacher,
// which is its row's unless a swap across rows moved it (the document's edits never do): the few such
// lessons are kept apart too.
class SubjectRoomWatch : public MatrixBase2EventReceiver, public HeaderCellListBaseEventReceiver {
public:
    explicit SubjectRoomWatch(MatrixSumHost& host) : m_host(host) {}
    SubjectRoomWatch(const SubjectRoomWatch&) = delete;
    SubjectRoomWatch& operator=(const SubjectRoomWatch&) = delete;

    // Follows these (any may be null) from now on.
    void Watch(MatrixBase2* actual, MatrixBase2* plan, HeaderCellListBase* teachers, HeaderCellListBase* rooms,
               HeaderCellListBase* subjects);

    // While a file is read, its matrices are replaced one after the other: whole changes are counted
    // once, when the last scope ends, rather than once each.
    class DeferScope {
    public:
        explicit DeferScope(SubjectRoomWatch& watch);
        // Ends the scope; the last one counts what changed during it. The count may run out of memory,
        // which then leaves here as a failure of the work the scope covered, the counts stale.
        void End();
        // Left without End (by an exception), the counts stay stale and the next change counts them.
        ~DeferScope();
        DeferScope(const DeferScope&) = delete;
        DeferScope& operator=(const DeferScope&) = delete;

    private:
        SubjectRoomWatch& m_watch;
        bool m_ended = false;
    };

    // The combinations the lessons of both sources name, when the counts follow them now (not stale,
    // no muted run pending); false otherwise, and then the lessons must be read.
    bool CollectCombinations(std::vector<LessonCombination>& out) const;

    // Counts the lessons again when a list changed since they were counted (not while a file is read),
    // so that CountsPair and ListedRooms answer for the lists as they are; during a muted run they answer
    // for the lessons as they were before it, whose changes are told after it.
    void BringUpToDate();
    // Whether the pair-by-week summary counts some lesson of both sources for the pair of the listed
    // subject, the listed class (null for the teacher's class-less pair) and the teacher of this row:
    // a lesson of the subject and the teacher, of that class or of a combined class it is a member of
    // (of any class for the class-less pair), whose own pair is listed.
    bool CountsPair(const CellBase2* subject, const CellBase2* room, int row) const;
    // The classes as of the last count.
    const ListedItems& ListedRooms() const { return m_rooms; }
    // Moves whenever the lessons standing in another teacher's row change.
    std::uint64_t GetMovedRevision() const { return m_movedRevision; }
    // The lessons of both sources that name an item by name alone, which a rename may give another
    // item: the summaries read them again after one.
    ByNameLessons& ByName() { return m_byName; }

    void OnChanged(MatrixBase2* matrix) override;
    void OnCellChanged(MatrixBase2* matrix, const CPoint* pos, CellBase2* oldCell, CellBase2* newCell) override;
    void OnCellsChanged(MatrixBase2* matrix, const std::vector<MutedChange>& changes) override;
    // A teacher set anew is followed through the teacher list.
    void OnHeaderCellChanged(MatrixBase2* matrix, const HeaderCellListBase* list) override;

    void OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
               CommandList* followers) override;
    void OnAfterDelete(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* followers) override;
    void OnSwap(HeaderCellListBase* list, int first, int second) override;
    void OnClear(HeaderCellListBase* list) override;
    void OnReset(HeaderCellListBase* list) override;

private:
    using Key = std::tuple<const CellBase2*, const CellBase2*, int>; // subject, class or none, teacher row
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            const std::size_t a = std::hash<const void*>()(std::get<0>(key));
            const std::size_t b = std::hash<const void*>()(std::get<1>(key));
            return (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ static_cast<std::size_t>(std::get<2>(key));
        }
    };
    using Counts = std::unordered_map<Key, int, KeyHash>;

    bool IsSource(const MatrixBase2* matrix) const { return matrix && (matrix == m_actual || matrix == m_plan); }
    void ListChanged(const HeaderCellListBase* list);
    // A rename that no counted lesson and no listed item names by name leaves every combination as it
    // is: only the names the lessons are found by change. False when the lessons must be counted again.
    bool FollowRename(const HeaderCellListBase& list, int kind, const std::string& was, const std::string& now);
    // Counts every lesson again; true when the combinations are not those counted before.
    bool Recount();
    // Adds delta to the combinations a lesson in teacher row `row` names; false when one of them
    // appeared or went (or was not counted, which a recount sorts out).
    bool Apply(const CellBase2* cell, int row, int delta);
    // Apply for the listed subject and class (or none) a lesson stands for.
    bool ApplyItems(const CellBase2* subject, const CellBase2* room, int row, int delta);
    // True when the pair of a combination that appeared or went is in the list anyway.
    bool TeacherGivesPair(const CellBase2* subject, const CellBase2* room, int row) const;
    // Recount's walk of one teacher row.
    void CountRow(const CellRow& cells, int row);
    // The listed teacher whose row a lesson in `row` belongs to when it is another row (its own
    // teacher is another listed one), else -1.
    int OtherTeacherRow(const CellBase2& cell, int row) const;
    // Adds delta to such a lesson's count among those kept apart; nothing for any other lesson.
    void NoteMoved(const CellBase2& cell, int row, int delta);
    int CountOf(const CellBase2* subject, const CellBase2* room, int row) const
    {
        const auto it = m_counts.find(Key(subject, room, row));
        return it == m_counts.end() ? 0 : it->second;
    }
    // Whether a lesson naming these items points straight at listed ones (no class is listed too).
    bool Listed(const CellBase2* subject, const CellBase2* room) const
    {
        return m_subjects.IndexOf(subject) >= 0 && (!room || m_rooms.IndexOf(room) >= 0);
    }

    MatrixSumHost& m_host;
    MatrixBase2* m_actual = nullptr;
    MatrixBase2* m_plan = nullptr;
    const HeaderCellListBase* m_lists[3] = {nullptr, nullptr, nullptr};
    // The classes, subjects and teachers as of the last recount: only listed items make combinations.
    ListedItems m_rooms;
    ListedItems m_subjects;
    ListedItems m_teachers;
    Counts m_counts;
    // The lessons standing in another teacher's row: (subject, class or none, row, their teacher's row).
    using MovedKey = std::tuple<const CellBase2*, const CellBase2*, int, int>;
    struct MovedHash {
        std::size_t operator()(const MovedKey& key) const
        {
            return KeyHash()(Key(std::get<0>(key), std::get<1>(key), std::get<2>(key))) ^
                   static_cast<std::size_t>(std::get<3>(key)) * 0x9E3779B97F4A7C15ull;
        }
    };
    std::unordered_map<MovedKey, int, MovedHash> m_moved;
    std::uint64_t m_movedRevision = 0;
    // A list changed: the counts may name items that are gone, so they are redone before they are used.
    bool m_stale = true;
    // Each source's store revision its lessons were last counted at, if they were counted as they stand
    // (none while a muted run waited to be told). A change told at that revision was in the grid already:
    // a swap or a fill stores all its places before it tells the first.
    static constexpr std::uint64_t kNotCounted = ~std::uint64_t(0);
    std::uint64_t m_countedAt[2] = {kNotCounted, kNotCounted};
    bool CountedAsItStands(const MatrixBase2* matrix) const
    {
        const std::uint64_t counted = m_countedAt[matrix == m_actual ? 0 : 1];
        return counted != kNotCounted && counted == matrix->GetStoreRevision();
    }
    int m_deferred = 0;
    bool m_changedWhileDeferred = false;
    ByNameLessons m_byName;
};
