#pragma once

#include "framework/Layout.h"

#include <QStringList>

// The windows' typefaces, each followed by a metric-compatible substitute that Debian ships
// (fonts-liberation2), so the designed sizes hold where the original face is missing.
inline QStringList sansSerif()
{
    return { QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans") };
}
inline QStringList serif()
{
    return { QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif") };
}

// The windows' own font: 11 pixels, regular, in the window-text colour.
inline framework::layout::Font windowFont()
{
    return { .families = sansSerif(), .pixelHeight = 11 };
}
