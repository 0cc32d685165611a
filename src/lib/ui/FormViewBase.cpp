/*
 * Builds the view from a named layout: its file is loaded first, so LoadPanel can find it, then
 * font and helper bases are set.
 */
#include "FormViewBase.h"

#include "LayoutCatalog.h"
#include "UiFont.h"

#include <wx/xrc/xmlres.h>

CFormViewBase::CFormViewBase(const char* templateName, wxWindow* parent)
{
    PrepareLayout(templateName);
    const bool loaded = wxXmlResource::Get()->LoadPanel(this, parent, templateName);
    if (!loaded)
        wxFAIL_MSG(wxString("no layout named ") + templateName);
    ApplyUiFontFace(this);
    CWndUtilsBase::m_owner = this;
    ToolTipsBase::m_tipOwner = this;
}
