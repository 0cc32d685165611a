#pragma once

#include "WarningConditionBase.h"

#include <utility>
#include <vector>

// The document's ordered list of warning conditions and the switch that turns all warnings on or off.
// Every entry is the manager's own copy and no two entries share a name; each change is announced
// through the document. The document wraps the changes in undoable edits and installs the list read
// from a file.
class WarningConditionManager {
public:
    // The marks of one shown condition.
    using Marks = std::pair<WarningConditionPtr, WarningResult>;

    explicit WarningConditionManager(WarningConditionDocument* doc) : m_doc(doc) {}
    virtual ~WarningConditionManager() = default;

    // Empties the list and sets the switch; announces nothing.
    void Clear();

    // Refusals answer false and leave the list as it was, unannounced.
    bool AddCondition(const WarningConditionPtr& condition, unsigned index);
    bool SetCondition(unsigned index, const WarningConditionPtr& condition);
    bool DelCondition(unsigned index);
    bool UpConditionIdx(unsigned index);
    bool DownConditionIdx(unsigned index);

    unsigned GetCount() const { return static_cast<unsigned>(m_conditions.size()); }
    // Empty past the end.
    WarningConditionPtr GetCondition(unsigned index) const;
    const std::vector<WarningConditionPtr>& GetConditions() const { return m_conditions; }
    // Installs a list read from a file as it is.
    void SetConditions(std::vector<WarningConditionPtr> conditions) { m_conditions = std::move(conditions); }

    bool IsEnable() const { return m_enable; }
    void SetEnable(bool enable) { m_enable = enable; }

    // Runs every shown condition over columns [from.x, to.x) (rows [from.y, to.y) for the kinds that
    // limit rows), in list order; nothing while the switch is off. Conditions that mark nothing are left out.
    std::vector<Marks> RunChecks(MatrixBase2& matrix, const CPoint& from, const CPoint& to) const;

private:
    bool HasName(const std::string& name, size_t except) const;
    void Announce(int index);

    std::vector<WarningConditionPtr> m_conditions;
    bool m_enable = true;
    WarningConditionDocument* m_doc; // the owner; not owned
};
