// Number conventions of a front end whose locale lives elsewhere (the desktop
// client: Qt's default locale) for CZQString::Commatize and
// AppendDoubleWithSystemLocale. Installed once at start-up, before other
// threads run. The grouping hook writes the whole grouped text of n; the
// decimal point hook gives one ASCII character, or 0 for ".". Installing drops
// the cached locale characters; nulls restore the C library's conventions.
#pragma once

#include <cstdint>

class CZQString;

typedef void (*ZQCommatizeHook)(uint64_t n, CZQString& out);
typedef char (*ZQDecimalPointHook)();

void ZQSetLocaleNumberHooks(ZQCommatizeHook grouping, ZQDecimalPointHook decimalPoint);
