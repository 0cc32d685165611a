#pragma once

// Modal dialogs that an opener runs itself: looked at and answered without showing, or driven from
// inside their loop.

#include "MatrixBase2.h"
#include "SelCellInfo.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

#include <functional>
#include <typeinfo>
#include <vector>

// Answers the modal dialog of that type after letting the test look at it.
template <class Dialog>
class ExpectOpened : public wxModalExpectation {
public:
    ExpectOpened(std::function<void(Dialog&)> inspect, int answer) : m_inspect(std::move(inspect)), m_answer(answer)
    {
    }

protected:
    int Invoke(wxDialog* dialog) const override
    {
        auto* expected = dynamic_cast<Dialog*>(dialog);
        if (!expected)
            return wxID_NONE;
        m_inspect(*expected);
        return m_answer;
    }

    wxString GetDefaultDescription() const override { return typeid(Dialog).name(); }

private:
    std::function<void(Dialog&)> m_inspect;
    int m_answer;
};

// While it lives, the next dialog of that type that runs modally is driven from inside its loop; one
// the drive leaves open is ended with wxID_ABORT.
template <class Dialog>
class DriveModal : public wxModalDialogHook {
public:
    explicit DriveModal(std::function<void(Dialog&)> drive) : m_drive(std::move(drive)) { Register(); }
    ~DriveModal() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* driven = dynamic_cast<Dialog*>(dialog);
        if (!driven || m_done)
            return wxID_NONE;
        m_done = true;
        driven->CallAfter([this, driven] {
            m_drive(*driven);
            // A dialog the drive left open would hang the test.
            if (driven->IsModal())
                driven->EndModal(wxID_ABORT);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(Dialog&)> m_drive;
    bool m_done = false;
};

// A document fixture with the year plan's cells selected as the grid selects them, and the grid's
// column widths and row heights.
template <class Base>
class YearPlanSelection : public Base {
protected:
    YearSchedule& Plan() { return *this->doc.GetYearSchedule(); }
    MatrixBase2& Matrix() { return *this->doc.GetMatrixYearSchedule(); }
    int Col(int type) { return Plan().GetFldColIdx(type); }
    CPoint HourCell(int day) { return CPoint(Plan().GetTableValue(0, 0), day); }
    void Select(const std::vector<CPoint>& positions)
    {
        std::vector<SelCellInfo> records;
        for (const CPoint& p : positions)
            records.emplace_back(&Matrix(), p, SELKIND_CELL);
        this->doc.ClearSelection();
        this->doc.SetSelection(records, false);
    }
    std::vector<int> Widths() { return std::vector<int>(Matrix().GetColCount(), 120); }
    std::vector<int> Heights() { return std::vector<int>(Matrix().GetRowCount(), 40); }
};
