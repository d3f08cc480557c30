// The Qt-valued member of a thumbnail: its encoded bytes decoded into an
// image. Images from outside (the server's thumbnails and the images it
// sends) are decoded by QtDecodeOutsideImage alone.
#pragma once

#include <QImage>
#include <QtGlobal>

#include <cstddef>

#include "records/CVRThumbnailList.h"

// An image from outside: at most this many encoded bytes, and a header that
// claims no more than this many pixels on either side (at most 64 MiB once
// decoded).
constexpr size_t kMaxOutsideImageBytes = 16 * 1024 * 1024;
constexpr int kMaxOutsideImageSide = 4096;

// The format of an image from outside by its first bytes: "png", "jpg",
// "gif" or "bmp", the formats the client shows; null for any other bytes.
const char* QtOutsideImageFormat(const char* bytes, size_t size);

// Decodes an image from outside: only in the format its first bytes show
// (QtOutsideImageFormat; no decoder is asked to guess), within the limits
// above, the size its header claims checked before a pixel is decoded.
// False, leaving the image null, otherwise.
bool QtDecodeOutsideImage(const char* bytes, size_t size, QImage& image);

// False, leaving the image null, when the thumbnail has no bytes or they do
// not decode as above.
bool GetQImage(const CVRThumbnail& thumbnail, QImage& image);
