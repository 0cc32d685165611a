/*
 * Registers, once per process, the XRC handlers that let layouts create the document-bound
 * controls.
 */
#include "DialogXmlHandlers.h"

#include "DateTimeCtrlEx.h"
#include "HeaderListCheckListBox.h"
#include "HeaderListComboBox.h"
#include "UiXmlHandlers.h"
#include "WeekABIdxComboBox.h"

void RegisterDialogXmlHandlers()
{
    static bool registered = false;
    // A second pass would add every handler to the global resource object again.
    if (registered)
        return;
    registered = true;
    RegisterUiXmlHandlers();
    wxXmlResource* resources = wxXmlResource::Get();
    // AddHandler takes ownership, so nothing here deletes the handlers.
    resources->AddHandler(new ControlXmlHandler<CDateTimeCtrlEx>("CDateTimeCtrlEx"));
    resources->AddHandler(new ControlXmlHandler<CHeaderListComboBox>("CHeaderListComboBox"));
    resources->AddHandler(new ControlXmlHandler<CWeekABIdxComboBox>("CWeekABIdxComboBox"));
    resources->AddHandler(new ControlXmlHandler<CHeaderListCheckListBox>(
        "CHeaderListCheckListBox",
        {{"wxLB_SINGLE", wxLB_SINGLE}, {"wxLB_MULTIPLE", wxLB_MULTIPLE}, {"wxLB_EXTENDED", wxLB_EXTENDED}}));
}
