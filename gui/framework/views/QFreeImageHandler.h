// The image formats that FreeImage knows and Qt's own readers lack, as a Qt
// image plug-in linked in statically ("qfreeimage", keys "tif" and "tiff").
// QFreeImageHandler moves images between FreeImage bitmaps and QImage through
// the QIODevice Qt gives it; QFreeImagePlugin tells Qt which formats it
// handles (PNG is always left to Qt). Nothing is offered before FIQT_Register
// has run (start-up calls it once); FIQT_Unregister releases FreeImage at exit.
// FreeImage's last message is kept for the callers that show it.
//
// Reading refuses an empty device and one larger than 2 GiB. Writing
// reports the save's own result; JPEG gets the quality option.
#pragma once

#include <FreeImage.h>

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QStringList>

#include "foundation/text/CZQString.h"

class QFreeImageHandler : public QImageIOHandler {
public:
    QFreeImageHandler();
    ~QFreeImageHandler() override;

    static FREE_IMAGE_FORMAT getFreeImageFormat(QIODevice* device);

    QByteArray name() const override;
    bool canRead() const override;
    bool read(QImage* image) override;
    bool write(const QImage& image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

    int GetQuality() const { return m_quality; }

private:
    int m_quality = 75;
    mutable FREE_IMAGE_FORMAT m_freeImageFormat = FIF_UNKNOWN;
};

class QFreeImagePlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "qfreeimage.json")

public:
    QFreeImagePlugin() = default;
    ~QFreeImagePlugin() override;

    QStringList keys() const;
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};

extern QFreeImagePlugin qFreeImagePlugin;

// Registration: with onlyFormatsQtLacks, the formats Qt reads are left out
// of the keys, except BMP and JPEG. A second call while registered changes
// nothing and reports true.
bool FIQT_Register(bool onlyFormatsQtLacks);
void FIQT_Unregister();
bool FIQT_IsLoaded();
void FIQT_MessageCallback(FREE_IMAGE_FORMAT format, const char* message);
const CZQString& FIQT_GetLastMessage();
void FIQT_ClearLastMessage();
// True when the list holds the name, without regard to ASCII case.
bool FormatSupportedByQt(const QList<QByteArray>& formats, const char* name);

int FIQT_GetFIFCount();
// "jpg", "tif" and "tga" (any case) stand for "jpeg", "tiff" and "targa".
FREE_IMAGE_FORMAT FIQT_GetFIFFromFormat(const char* format);
const char* FIQT_GetFormatFromFIF(FREE_IMAGE_FORMAT fif);
const char* FIQT_GetFIFDescription(FREE_IMAGE_FORMAT fif);
const char* FIQT_GetFIFExtensionList(FREE_IMAGE_FORMAT fif);
bool FIQT_FIFSupportsReading(FREE_IMAGE_FORMAT fif);
bool FIQT_FIFSupportsWriting(FREE_IMAGE_FORMAT fif);
FREE_IMAGE_FORMAT FIQT_GetFIFFromFilename(const char* fileName);
// The format's name for the file's extension; null when unknown.
const char* FIQT_GetFileTypeFromExtension(const char* fileName);
FREE_IMAGE_FORMAT FIQT_GetFileTypeFromHandle(FreeImageIO* io, fi_handle handle, int size);
unsigned GetDotsPerMeterX(FIBITMAP* bitmap);
unsigned GetDotsPerMeterY(FIBITMAP* bitmap);
