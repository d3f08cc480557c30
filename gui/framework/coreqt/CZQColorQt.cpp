/*
 * Derives QColor values from the stored colour number: one plain, one contrasting with it through
 * HSV.
 */
#include "gui/framework/coreqt/CZQColorQt.h"

QColor ToQColor(const CZQColor& color) {
    const unsigned raw = color.GetRawColorValue();
    return QColor(static_cast<QRgb>(raw == CZQColor::kNoColor ? 0u : (raw & 0xFFFFFFu)));
}

QColor CalculateComplementaryColor(const CZQColor& color) {
    int h = 0, s = 0, v = 0;
    ToQColor(color).getHsv(&h, &s, &v);
    const int hue = (h + 180) % 360;
    // A dark 100 becomes 228, while 200 stays as it is.
    const int value = (v == 0 || v == 128) ? 255 : (v < 128 ? v + 128 : v);
    return QColor::fromHsv(hue, s, value, 255);
}
