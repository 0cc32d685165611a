#pragma once

// The one crossing between the colours the document and the settings store (ColorRef,
// 0x00BBGGRR) and the toolkit's colours. Every ColorRef constant that reaches a window goes
// through it, so a swapped red and blue shows up in one place.

#include "ColorRef.h"

#include <wx/colour.h>

wxColour ToWxColour(ColorRef color);
// Alpha is dropped; an invalid colour gives black.
ColorRef ToColorRef(const wxColour& colour);
