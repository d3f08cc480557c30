// The details text an issue link carries: what the issue tracker's add-in
// said about its item, one "Name: value;" line each.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

// "Defect Summary: ", "Defect Description: ", "Type: " (unsigned decimal),
// "Type Name: " and "Caller Name: " lines, each ended by ";" and a line feed.
CZQString ZazoItemDetailsText(const CZQString& summary, const CZQString& description, uint32_t itemType,
                              const CZQString& typeName, const CZQString& callerName);
// The text of a changelist's link to an item: the host's own details when
// the caller's name holds "Brindel" (case-sensitive), else the type, type
// name and caller name lines.
CZQString ZazoChangelistItemDetailsText(uint32_t itemType, const CZQString& typeName,
                                        const CZQString& callerName, const CZQString& hostDetails);
