// The column layout text of the administration windows' lists, kept by the
// main window per server: "C-W;" for each column from 0 up, then
// "SortP-A;" for the primary sort column and, when there is one, the same
// for the secondary (A is 1 ascending, 0 descending). Reading skips entries
// without "-" and entries naming a column the list does not have (a first
// sort key naming no column restores no sort: the list keeps its keys;
// with noKeySortsFirst a first key of -1 sorts by column 0 ascending
// instead); an empty text sorts by column 0 ascending and does nothing
// else. The list is then sorted by its keys.
#pragma once

#include "foundation/text/CZQString.h"

class CMOXTreeWidget;

CZQString MOXGetAdminListColumnText(const CMOXTreeWidget& tree);
void MOXSetAdminListColumnText(CMOXTreeWidget& tree, const CZQString& text, bool noKeySortsFirst);
