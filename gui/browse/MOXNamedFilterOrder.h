// The saved order of a server's named filters in the source view's filter
// box: the filters' record ids in order, each followed by ";" (text after
// the last ";" is not an entry). The filters named by the order come first
// in its order (ids naming no filter skipped), then every other filter in
// list order.
#pragma once

#include <QList>
#include <cstdint>

#include "foundation/text/CZQString.h"

class CMOXNamedFilter;
class CMOXNamedFilterList;

// The ids of the text's entries; an entry that is not a decimal id is
// skipped.
QList<uint32_t> MOXParseNamedFilterOrder(const CZQString& text);
CZQString MOXFormatNamedFilterOrder(const QList<uint32_t>& ids);
// The list's filters (still the list's) in the saved order.
QList<CMOXNamedFilter*> MOXOrderNamedFilters(const CMOXNamedFilterList& list, const QList<uint32_t>& order);
