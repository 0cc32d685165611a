#pragma once

#include "CellPosition.h"
#include "Date.h"
#include "EventSender.h"

#include <vector>

class CTavorinDoc;
class MatrixBase2;

// What the document tells the windows, and the few questions it asks them. Every call carries the
// sending document first. A window overrides only what it needs; the defaults do nothing and give the
// default answer. Questions go to the receivers in registration order and stop at the first answer
// that differs from the default; a muted document asks nobody.
class CTavorinDocReceiver : public EventSenderT<CTavorinDoc, CTavorinDocReceiver>::EventReceiver {
public:
    virtual void OnCurDateChanged(CTavorinDoc* /*doc*/, const Date& /*date*/) {}
    virtual void OnDispRangeChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnSelectionChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnDocumentRebuilt(CTavorinDoc* /*doc*/) {}
    virtual void OnMatrixChanged(CTavorinDoc* /*doc*/, MatrixBase2* /*matrix*/) {}
    virtual void OnRedraw(CTavorinDoc* /*doc*/) {}
    virtual void OnEditLockChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnPeriodChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnMatrixUndoRedo(CTavorinDoc* /*doc*/, MatrixBase2* /*matrix*/) {}
    virtual void OnTermListChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnFontSizeChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnWeekABCountChanged(CTavorinDoc* /*doc*/) {}
    virtual void OnViewMatrixTypeChanged(CTavorinDoc* /*doc*/, int /*oldType*/, int /*newType*/) {}
    virtual void OnDrawSumOffsetTypeChanged(CTavorinDoc* /*doc*/, int /*oldType*/, int /*newType*/) {}
    // True refuses the switch.
    virtual bool VetoViewMatrixType(CTavorinDoc* /*doc*/, int /*oldType*/, int /*newType*/) { return false; }
    virtual void OnCurWeekABChanged(CTavorinDoc* /*doc*/, int /*oldIndex*/, int /*newIndex*/) {}
    virtual void OnDrawSettingChanged(CTavorinDoc* /*doc*/) {}
    // Where the holding place's selection goes after held cells were deleted; (-1, -1) for no answer.
    virtual CPoint QueryDropPos(CTavorinDoc* /*doc*/, MatrixBase2* /*matrix*/, const CPoint& /*pos*/)
    {
        return CPoint(-1, -1);
    }
    virtual std::vector<int> QueryDropCells(CTavorinDoc* /*doc*/, MatrixBase2* /*matrix*/, const CPoint& /*pos*/)
    {
        return {};
    }
    virtual CPoint QueryDropPos2(CTavorinDoc* /*doc*/, MatrixBase2* /*matrix*/, const CPoint& /*pos*/)
    {
        return CPoint(-1, -1);
    }
    // The grid showing the matrix scrolls the cell into view and answers true.
    virtual bool ShowCell(CTavorinDoc* /*doc*/, MatrixBase2* /*matrix*/, const CPoint& /*pos*/) { return false; }
    virtual void OnWarningConditionChanged(CTavorinDoc* /*doc*/, int /*index*/) {}
    virtual void OnWarningConditionShowChanged(CTavorinDoc* /*doc*/, int /*index*/) {}
    virtual void OnCustomCountSubjectsChanged(CTavorinDoc* /*doc*/) {}
};
