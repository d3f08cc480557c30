// The Qt-valued member of a thumbnail: its encoded bytes decoded into an
// image, whatever format Qt can read (the server decides the format).
#pragma once

#include <QImage>

#include "records/CVRThumbnailList.h"

// False, leaving the image null, when the thumbnail has no bytes or Qt cannot
// decode them.
bool GetQImage(const CVRThumbnail& thumbnail, QImage& image);
