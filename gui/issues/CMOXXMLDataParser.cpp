/*
 * Turns raw bytes or Base64 text into an image by one route that ends in QtDecodeOutsideImage, and
 * keeps the widget and buffer pointers a reader works on, where SetBuffer can swap the buffer but
 * not clear it.
 */
#include "gui/issues/CMOXXMLDataParser.h"

#include <QBuffer>
#include <QByteArray>
#include <QWidget>

#include "gui/framework/coreqt/CVRThumbnailQt.h"

QImage MOXDecodeBoundedImage(const QByteArray& bytes) {
    QImage image;
    QtDecodeOutsideImage(bytes.constData(), static_cast<size_t>(bytes.size()), image);
    return image;
}

QImage MOXDecodeBoundedBase64Image(const QString& base64) {
    return MOXDecodeBoundedImage(QByteArray::fromBase64(base64.toLatin1()));
}

CMOXXMLDataParser::CMOXXMLDataParser(QWidget* parent, QBuffer* buffer)
    : QObject(parent), m_parentWidget(parent), m_buffer(buffer) {}

bool CMOXXMLDataParser::SetBuffer(QBuffer* buffer) {
    if (!buffer) return false;
    m_buffer = buffer;
    return true;
}
