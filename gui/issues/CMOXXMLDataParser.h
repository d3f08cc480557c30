// CMOXXMLDataParser: what every XML reader of the desktop client shares: the
// widget it works on (also its QObject parent, so it goes at the latest with
// that widget) and the document to read, held in a buffer it does not own.
//
// MOXDecodeBoundedImage: server data carries images as Base64 text; they are
// decoded as every image from outside is (QtDecodeOutsideImage): only in the
// formats the client shows, after the header has told a size within the
// bound, so that a picture announcing a huge size never reaches the decoder.
#pragma once

#include <QImage>
#include <QObject>

#include "gui/framework/coreqt/CVRThumbnailQt.h"

class QBuffer;
class QByteArray;
class QWidget;

// Images of server data larger than this on either side are not decoded.
constexpr int kMOXMaxDataImageSide = kMaxOutsideImageSide;

// The image the bytes hold, or a null image when they hold none, when the
// header tells no size or a side above kMOXMaxDataImageSide, or the format
// is not one the client shows.
QImage MOXDecodeBoundedImage(const QByteArray& bytes);
// The same for Base64 text.
QImage MOXDecodeBoundedBase64Image(const QString& base64);

class CMOXXMLDataParser : public QObject {
    Q_OBJECT

public:
    CMOXXMLDataParser(QWidget* parent, QBuffer* buffer);
    ~CMOXXMLDataParser() override = default;

    // A null buffer is refused and the held one kept.
    bool SetBuffer(QBuffer* buffer);
    QBuffer* GetBuffer() const { return m_buffer; }
    QWidget* GetParentWidget() const { return m_parentWidget; }

protected:
    QWidget* m_parentWidget;
    QBuffer* m_buffer;
};
