// The Qt-valued members of the colour: the colour as a QColor and its
// complementary colour in Qt's HSV model.
#pragma once

#include <QColor>

#include "foundation/richtext/CZQColor.h"

// The colour as an RGB QColor; no colour gives black.
QColor ToQColor(const CZQColor& color);
// Hue turned by 180 degrees ((h + 180) % 360, a grey's -1 giving 179), the
// same saturation, the value raised (0 and 128 give 255, below 128 + 128).
QColor CalculateComplementaryColor(const CZQColor& color);
