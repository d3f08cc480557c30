// The client's own drag format of a file list (what the file lists put on
// the clipboard when files are dragged out of them), read by every list that
// takes such a drop.
#pragma once

#include <QByteArray>

#include "foundation/text/CZQString.h"

class CMOXFileList;

// The internal drag format read strictly: the count (negative, or more items
// than the bytes left can hold, refused), every item whole, then the branch
// name. False leaves list empty.
bool MOXReadDraggedFileList(const QByteArray& bytes, CMOXFileList& list, CZQString& branch);
