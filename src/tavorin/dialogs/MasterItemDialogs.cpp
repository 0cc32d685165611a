/*
 * Chooses the property dialog class for a cell kind and builds it on the document's list of that
 * kind.
 */
#include "MasterItemDialogs.h"

#include "CellPropHourTypeDlg.h"
#include "CellPropRoomDlg.h"
#include "CellPropSubjectDlg.h"
#include "CellPropTeacherDlg.h"
#include "CellPropYearTypeDlg.h"
#include "TavorinDoc.h"

std::unique_ptr<CCellPropDlgBase> CreateMasterItemDialog(CTavorinDoc& doc, int kind)
{
    // Fetched before the switch, so a kind without a list ends in null and no dialog is built on a
    // null list.
    const HeaderCellListPtr list = doc.GetHeaderCellList(kind);
    if (!list)
        return nullptr;
    switch (kind) {
    case CellKind::Subject: return std::make_unique<CCellPropSubjectDlg>(list);
    case CellKind::Room: return std::make_unique<CCellPropRoomDlg>(list);
    case CellKind::Teacher: return std::make_unique<CCellPropTeacherDlg>(list);
    case CellKind::HourType: return std::make_unique<CCellPropHourTypeDlg>(list);
    case CellKind::YearType: return std::make_unique<CCellPropYearTypeDlg>(list);
    default: return nullptr;
    }
}
