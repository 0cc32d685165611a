#pragma once

#include "ColorRef.h"

#include <optional>

class wxWindow;

// Every colour choice of the program: the colour dialog started at the colour, with the program's
// 16 custom colours (SettingInfo) as its custom slots. What the user does to the slots is kept,
// whichever button closes it. None when the user cancels.
std::optional<ColorRef> ChooseCustomColor(wxWindow* parent, ColorRef initial);
