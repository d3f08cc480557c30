// Image helpers of the dialog framework: alpha merging, thumbnails,
// temporary image files, Base64 and data URIs, image sizes and text
// resources. Errors go to an optional text (null: none wanted).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "foundation/text/CZQString.h"

class CZQBuffer;
class CZQDropdownData;
class CZQFile;

// Thumbnail result codes.
constexpr int kThumbnailOK = 0;
constexpr int kThumbnailNotLoaded = -9601;
constexpr int kThumbnailNotEncoded = -9603;

// Blends the overlay onto the target (centred when smaller, else at 0, 0).
void QtMergeOntoImage(QImage& target, const QImage& overlay);
// Every pixel white with alpha 0.
void QtFillTransparentWhite(QImage& image);

// The image of a file, scaled into 128 by 128 when larger; the type name's
// extension (or the whole name) is the format.
bool QtGenerateThumbnailFromImage(const CZQString& sourcePath, QImage& thumbnail, const CZQString& typeName,
                                  CZQString* errorText);
// That thumbnail written as BMP to the destination (made when missing). The
// destination is written only once the thumbnail is encoded, and replaced
// whole, so a failure leaves a file already there as it was (and removes
// one made here).
bool QtGenerateThumbnailFromImage(const CZQString& sourcePath, const CZQString& destinationPath,
                                  const CZQString& typeName, CZQString* errorText);
// The image of a file scaled into the limits (each 16 to 512) on opaque white.
int QtGenerateThumbnail(CZQFile& file, const char* format, short maxWidth, short maxHeight, short quality,
                        QImage& thumbnail);

// A new file "/tmp/<base>.<ext>" (or "<base>_<n>.<ext>", the first n free),
// created exclusively and never through a link, mode 0600; the file object
// is pointed at it. An empty base name makes a unique temporary name.
bool QtGenerateTemporaryFileFromImage(CZQFile& file, const CZQString& baseName, const QImage& image,
                                      CZQString& format, CZQString* errorText);
bool QtGenerateTemporaryFileFromBase64EncodedString(CZQFile& file, const CZQString& baseName, const QString& base64,
                                                    CZQString& extension, CZQString* errorText);

bool QtGenerateBase64ArrayFromImage(const QImage& image, QByteArray& out);
// "data:image/png;base64," and the PNG's Base64.
bool QtGetImageAsDataUri(const QImage& image, CZQString& out);
// The size and Qt's format name of an image file; 0 by 0 and "none" when it
// cannot be read.
QSize QtGetImageDimensionsAndType(const CZQString& path, CZQString& formatName);
// Fills the dropdown with the formats of BMP, PNG, JPEG, PPM and XPM that
// can be written, each entry's data its position in the dropdown.
void QtPopulateDropdownWithSupportedImageTypes(CZQDropdownData& dropdown);
// Decodes an encoded image (as an image from outside, QtDecodeOutsideImage),
// scales it into the maximum size when larger (keeping its proportions) and
// saves it as JPEG to the temporary path, made first unless pathValid says
// it was made by an earlier call. newSize gets the scaled size (untouched
// when no scaling was needed). False when it cannot be decoded, scaled,
// given a temporary file or saved.
bool EnforceMaxImageSize(CZQString& temporaryPath, const CZQBuffer& encoded, int maxWidth, int maxHeight,
                         bool& pathValid, Qt::TransformationMode mode, QSize* newSize);
// The text of a file or resource; the out text stays when it cannot be read.
void QtGetTextResourceAsString(const char* path, QString& out);
void QtGetTextResourceAsString(const char* path, CZQString& out);
