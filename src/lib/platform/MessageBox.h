#pragma once

// Message boxes whose buttons read in Japanese whatever the machine's language: GTK labels its stock
// buttons in the process's locale, which on a school's machine need not be Japanese. A box over a
// window comes up centred on it.

#include <wx/string.h>

class wxWindow;

// Takes and answers as wxMessageBox does (wxYES_NO, wxCANCEL, icons; returns wxYES, wxNO, wxOK or wxCANCEL).
int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);
