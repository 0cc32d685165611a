#pragma once

#include "CellPropDlgBase.h"
#include "Corrections.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSEditBase;
class wxTextCtrl;

// The hand corrections of the counted periods below a subject's own: a class-subject correction and a
// subject-class-teacher correction, each an actual and a planned value. The levels above the edited one
// are shown read only, and the totals of all levels while every level shows one value for all cells.
// The targets are summary places or pairs, which stand for the places the corrections are kept for in
// the document (Corrections): the dialog reads and enters them there.
class CCellPropSumCorrectionDlg : public CCellPropDlgBase {
public:
    bool IsEditableCell(const CellPtr& cell) const override;
    bool CheckBeforeApply() override;
    bool IsNoChange() const override;

    // The edited level's values, the totals, and the levels above from the subject's (0) down.
    CSEditBase* OwnEdit(bool plan) const { return m_own[plan]; }
    CSEditBase* TotalEdit(bool plan) const { return m_total[plan]; }
    CSEditBase* UpperEdit(size_t level, bool plan) const { return m_upper[level][plan]; }
    size_t UpperLevelCount() const { return m_upper.size(); }
    // The names of each level, the subject's (0) first, the edited level's last.
    wxTextCtrl* NameBox(size_t level) const { return m_names[level]; }

protected:
    struct Controls {
        const char* templateName;
        int kind;
        // Per level above the edited one: the actual and planned edits.
        std::vector<std::pair<const char*, const char*>> upper;
        std::vector<const char*> names;
        std::pair<const char*, const char*> total;
    };
    // What one cell shows: the corrections of the levels above it and the texts of every name box.
    struct CellView {
        std::vector<std::pair<int, int>> upper;
        std::vector<std::string> names;
    };

    CCellPropSumCorrectionDlg(const MatrixPtr& matrix, const Controls& controls);

    virtual CellView Describe(const CellBase2& cell) = 0;
    bool OnInitDialog() override;
    bool ApplyToDocument() override;
    // The document's corrections; null without a document.
    const Corrections* DocCorrections() const;

private:
    void OnChange();
    void OnStep(bool plan, int step);
    void ShowTotal(bool plan);

    std::string m_section;
    int m_kind;
    CSEditBase* m_own[2] = {};
    CSEditBase* m_total[2] = {};
    std::vector<std::array<CSEditBase*, 2>> m_upper;
    std::vector<wxTextCtrl*> m_names;
    // Per target: its place (none for a cell of another kind), its corrections as they were and as
    // edited.
    struct Target {
        std::optional<CorrectionPlace> place;
        CorrectionValues before;
        CorrectionValues edited;
    };
    std::vector<Target> m_targets;
};

// Dialog 380: the corrections of class-subject sum cells (kind 7) of the class-by-subject summary.
class CCellPropSumRoomSubjectDlg : public CCellPropSumCorrectionDlg {
public:
    explicit CCellPropSumRoomSubjectDlg(const MatrixPtr& matrix);

protected:
    CellView Describe(const CellBase2& cell) override;
};

// Dialog 382: the corrections of subject-class-teacher pairs (kind 8) of the weekly subject-class summary,
// with the class-subject corrections of the document's class-by-subject summary above them.
class CCellPropSubjectRoomTeacherDlg : public CCellPropSumCorrectionDlg {
public:
    explicit CCellPropSubjectRoomTeacherDlg(const MatrixPtr& matrix);

protected:
    CellView Describe(const CellBase2& cell) override;
};
