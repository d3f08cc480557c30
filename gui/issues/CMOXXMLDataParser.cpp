#include "gui/issues/CMOXXMLDataParser.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QWidget>

QImage MOXDecodeBoundedImage(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QImage();
    QByteArray copy(bytes);
    QBuffer device(&copy);
    if (!device.open(QIODevice::ReadOnly)) return QImage();
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMOXMaxDataImageSide || size.height() > kMOXMaxDataImageSide)
        return QImage();
    QImage image;
    if (!reader.read(&image)) return QImage();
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
