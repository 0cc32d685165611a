/*
 * Converts a colour channel by channel in both directions, so neither side relies on how the other
 * packs its value.
 */
#include "WxColorRef.h"

wxColour ToWxColour(ColorRef color)
{
    return wxColour(static_cast<unsigned char>(RedOf(color)), static_cast<unsigned char>(GreenOf(color)),
                    static_cast<unsigned char>(BlueOf(color)));
}

ColorRef ToColorRef(const wxColour& colour)
{
    if (!colour.IsOk())
        return 0;
    return RgbColor(colour.Red(), colour.Green(), colour.Blue());
}
