// The changelist list texts the tracker's add-in exchanges: the item count
// in decimal, then ":*" and each item, with "*" between items ("2:*12*:*15",
// "1:*12"; an empty list is "0").
#pragma once

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

CZQString ZazoListText(const CZQStringList& items);
// Reads both texts into the lists only when their counts are equal and
// positive; otherwise both lists stay empty.
void ZazoReadListTexts(const CZQString& first, const CZQString& second, CZQStringList& firstItems,
                       CZQStringList& secondItems);
