#pragma once

#include "CellPropDlgBase.h"

#include <memory>

class CTavorinDoc;

// The property dialog of a master kind (1 subjects, 2 classes, 3 teachers, 5 hour types, 12 grades)
// on the document's list of that kind; null for any other kind. The caller sets the targets (and the
// add mode) and runs it.
std::unique_ptr<CCellPropDlgBase> CreateMasterItemDialog(CTavorinDoc& doc, int kind);
