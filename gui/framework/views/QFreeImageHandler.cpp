// Built as a static plug-in: the moc output below registers no exported
// plug-in entry points of its own.
#define QT_STATICPLUGIN

#include "gui/framework/views/QFreeImageHandler.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtPlugin>

#include <cstdlib>
#include <cstring>

namespace {

// Set at the end of FIQT_Register and cleared by FIQT_Unregister. While it is false the plug-in
// reports no keys and no capabilities, and library messages are dropped.
bool s_library_loaded = false;
// Holds the format names as FreeImage spells them. Being a plain pointer, it is untouched by
// static destruction and still valid when FIQT_Unregister runs at exit.
QStringList* pqstrlistFreeImagePluginKeys = nullptr;

// Largest source read() accepts, 2^31 - 1 bytes. The seek and tell procedures below carry offsets
// as long, which is 32 bits wide on some platforms.
constexpr qint64 kMaxReadableBytes = 2147483647;

// Counts whole items, as fread does. With size 4, count 3 and 10 bytes left, two items are read,
// the third read gives 2 bytes and ends the loop, and the result is 2; the device has still moved
// past those last bytes.
unsigned DLL_CALLCONV _QIODeviceReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* device = static_cast<QIODevice*>(handle);
    auto* at = static_cast<char*>(buffer);
    unsigned items = 0;
    for (; items < count; ++items, at += size)
        if (device->read(at, size) != static_cast<qint64>(size)) break;
    return items;
}

unsigned DLL_CALLCONV _QIODeviceWriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* device = static_cast<QIODevice*>(handle);
    const auto* at = static_cast<const char*>(buffer);
    unsigned items = 0;
    for (; items < count; ++items, at += size)
        if (device->write(at, size) != static_cast<qint64>(size)) break;
    return items;
}

// QIODevice::seek takes absolute positions only, so relative origins are converted first: SEEK_END
// with offset -4 on a 100-byte device seeks to 96. An unknown origin gives a nonzero result and
// leaves the device where it is.
int DLL_CALLCONV _QIODeviceSeekProc(fi_handle handle, long offset, int origin) {
    auto* device = static_cast<QIODevice*>(handle);
    switch (origin) {
    case SEEK_SET:
        device->seek(offset);
        return 0;
    case SEEK_CUR:
        device->seek(offset + device->pos());
        return 0;
    case SEEK_END:
        device->seek(offset + device->size());
        return 0;
    default:
        return 1;
    }
}

long DLL_CALLCONV _QIODeviceTellProc(fi_handle handle) { return static_cast<long>(static_cast<QIODevice*>(handle)->pos()); }

FreeImageIO DeviceProcedures() {
    FreeImageIO io;
    io.read_proc = _QIODeviceReadProc;
    io.write_proc = _QIODeviceWriteProc;
    io.seek_proc = _QIODeviceSeekProc;
    io.tell_proc = _QIODeviceTellProc;
    return io;
}

bool KeysHold(const QByteArray& name, Qt::CaseSensitivity sensitivity) {
    return pqstrlistFreeImagePluginKeys &&
           pqstrlistFreeImagePluginKeys->contains(QString::fromLatin1(name), sensitivity);
}

// Loads with fif; when that fails, once more with the type the contents show.
FIBITMAP* LoadBitmap(QIODevice* device, FREE_IMAGE_FORMAT fif) {
    FreeImageIO io = DeviceProcedures();
    FIBITMAP* bitmap = FreeImage_LoadFromHandle(fif, &io, device, 0);
    if (bitmap) return bitmap;
    // The failed load may have left the device anywhere, and the type is recognised from the first
    // bytes, so detection has to begin at the start.
    device->reset();
    const FREE_IMAGE_FORMAT detected = FreeImage_GetFileTypeFromHandle(&io, device, 0);
    // Trying the same type again would only fail again, so the second attempt needs a different,
    // readable one. This rescues, for example, a JPEG whose caller named it as BMP.
    if (detected != fif && detected != FIF_UNKNOWN && FreeImage_FIFSupportsReading(detected))
        bitmap = FreeImage_LoadFromHandle(detected, &io, device, 0);
    return bitmap;
}

// Replaces the bitmap with the conversion's result (null when it failed).
FIBITMAP* Converted(FIBITMAP* bitmap, FIBITMAP* result) {
    FreeImage_Unload(bitmap);
    return result;
}

// Takes over the bitmap: the caller must go on with the returned pointer, because the one passed
// in is unloaded once a conversion has been tried. A null result means that nothing is left to
// free. RGBF takes two steps, first to a single-channel float bitmap and then to a standard one.
FIBITMAP* ToStandardBitmap(FIBITMAP* bitmap) {
    if (FreeImage_GetImageType(bitmap) == FIT_BITMAP) return bitmap;
    if (FreeImage_GetImageType(bitmap) == FIT_RGBF) {
        bitmap = Converted(bitmap, FreeImage_ConvertToFloat(bitmap));
        if (!bitmap) return nullptr;
    }
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) bitmap = Converted(bitmap, FreeImage_ConvertToType(bitmap, FIT_BITMAP, TRUE));
    return bitmap;
}

// Depths 48 and 64 become 24 and 32 when the conversion gives a bitmap.
FIBITMAP* ToQtDepth(FIBITMAP* bitmap) {
    const unsigned depth = FreeImage_GetBPP(bitmap);
    FIBITMAP* lower = depth == 48 ? FreeImage_ConvertTo24Bits(bitmap) : depth == 64 ? FreeImage_ConvertTo32Bits(bitmap) : nullptr;
    return lower ? Converted(bitmap, lower) : bitmap;
}

// Has to agree with what CopyRow writes for the same depth. QImage has no 4-bit format, so 4-bit
// pixels are widened to one byte each; 16-bit and 24-bit pixels become four bytes each.
QImage::Format ImageFormatFor(FIBITMAP* bitmap) {
    const unsigned depth = FreeImage_GetBPP(bitmap);
    if (depth == 1) return QImage::Format_Mono;
    if (depth == 4 || depth == 8) return QImage::Format_Indexed8;
    return FreeImage_IsTransparent(bitmap) ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

void CopyColourTable(FIBITMAP* bitmap, QImage& image) {
    const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    const unsigned used = FreeImage_GetColorsUsed(bitmap);
    if (!palette) return;
    const bool transparent = FreeImage_IsTransparent(bitmap);
    const BYTE* alpha = FreeImage_GetTransparencyTable(bitmap);
    const unsigned alphas = alpha ? FreeImage_GetTransparencyCount(bitmap) : 0;
    QVector<QRgb> table;
    for (unsigned i = 0; i < used; ++i) {
        // The transparency table may be shorter than the palette; entries beyond it are opaque.
        // With 256 colours and a table of one zero, colour 0 becomes fully transparent and colours
        // 1 to 255 get alpha 255.
        const int a = transparent && i < alphas ? alpha[i] : 255;
        table.append(qRgba(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue, a));
    }
    image.setColorTable(table);
}

// Writes one bitmap row in the layout ImageFormatFor chose; the target must hold a full row of
// that format. The row number counts from the bottom, as FreeImage stores its rows, and the caller
// does the flipping.
void CopyRow(FIBITMAP* bitmap, unsigned row, uchar* target, int bytesPerLine) {
    BYTE* source = FreeImage_GetScanLine(bitmap, static_cast<int>(row));
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    switch (FreeImage_GetBPP(bitmap)) {
    case 1:
    case 8:
        // These depths have the same layout on both sides, so the row is copied whole. The smaller
        // of the two row lengths is taken so that neither buffer is overrun should their padding
        // differ.
        std::memcpy(target, source, qMin<size_t>(FreeImage_GetPitch(bitmap), static_cast<size_t>(bytesPerLine)));
        break;
    case 4:
        FreeImage_ConvertLine4To8(target, source, width);
        break;
    case 16:
        // A 16-bit bitmap is either 5-6-5 or 5-5-5, and the depth alone does not tell which; the
        // colour masks do.
        if (FreeImage_GetRedMask(bitmap) == FI16_565_RED_MASK && FreeImage_GetGreenMask(bitmap) == FI16_565_GREEN_MASK &&
            FreeImage_GetBlueMask(bitmap) == FI16_565_BLUE_MASK)
            FreeImage_ConvertLine16To32_565(target, source, width);
        else
            FreeImage_ConvertLine16To32_555(target, source, width);
        break;
    case 24:
        FreeImage_ConvertLine24To32(target, source, width);
        break;
    case 32: {
        auto* pixels = reinterpret_cast<QRgb*>(target);
        for (int x = 0; x < width; ++x) {
            RGBQUAD colour;
            FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x), row, &colour);
            pixels[x] = qRgba(colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 255);
        }
        break;
    }
    default:
        break;
    }
}

bool BitmapToImage(FIBITMAP* bitmap, QImage& result) {
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    QImage image(static_cast<int>(width), static_cast<int>(height), ImageFormatFor(bitmap));
    // QImage is null when the size is zero or its memory cannot be had. The caller's image is
    // assigned only at the end, so it keeps its old contents on this path.
    if (image.isNull()) return false;
    image.setDotsPerMeterX(static_cast<int>(FreeImage_GetDotsPerMeterX(bitmap)));
    image.setDotsPerMeterY(static_cast<int>(FreeImage_GetDotsPerMeterY(bitmap)));
    if (FreeImage_GetBPP(bitmap) < 16) CopyColourTable(bitmap, image);
    for (unsigned i = 0; i < height; ++i)
        CopyRow(bitmap, i, image.scanLine(static_cast<int>(height - 1 - i)), image.bytesPerLine());
    result = image;
    return true;
}

}  // namespace

QFreeImagePlugin qFreeImagePlugin;

// Defined by the plug-in's moc output, included at the end of this file.
extern const QStaticPlugin qt_static_plugin_QFreeImagePlugin();

namespace {

CZQString gFIQTMessageString;

// Hands Qt the global object above instead of the instance the generated code would create. The
// metadata still comes from the generated record.
QObject* qt_plugin_instance_qfreeimage() { return &qFreeImagePlugin; }

const char* qt_plugin_metadata_qfreeimage() { return qt_static_plugin_QFreeImagePlugin().rawMetaData(); }

// Runs during static initialisation, after qFreeImagePlugin above has been constructed. The
// registering function returns nothing, so the comma expression supplies the 0 that initialises
// the constant. Qt knows the plug-in from then on, but it offers no format until FIQT_Register has
// run.
const int kStaticPluginRegistered =
    (qRegisterStaticPluginFunction(QStaticPlugin{qt_plugin_instance_qfreeimage, qt_plugin_metadata_qfreeimage}), 0);

}  // namespace

// ---- FreeImage wrappers ------------------------------------------------

int FIQT_GetFIFCount() { return FreeImage_GetFIFCount(); }

// FreeImage looks formats up by its own names, which differ from some common extensions. "JPG"
// matches the first alias whatever its case and is looked up as "jpeg"; a name without an alias
// goes through unchanged.
FREE_IMAGE_FORMAT FIQT_GetFIFFromFormat(const char* format) {
    static const char* const kAliases[][2] = {{"jpg", "jpeg"}, {"tif", "tiff"}, {"tga", "targa"}};
    if (!format) return FIF_UNKNOWN;
    for (const auto& alias : kAliases)
        if (CZQString::stricmpLatin1(format, alias[0]) == 0) return FreeImage_GetFIFFromFormat(alias[1]);
    return FreeImage_GetFIFFromFormat(format);
}

const char* FIQT_GetFormatFromFIF(FREE_IMAGE_FORMAT fif) { return FreeImage_GetFormatFromFIF(fif); }
const char* FIQT_GetFIFDescription(FREE_IMAGE_FORMAT fif) { return FreeImage_GetFIFDescription(fif); }
const char* FIQT_GetFIFExtensionList(FREE_IMAGE_FORMAT fif) { return FreeImage_GetFIFExtensionList(fif); }
bool FIQT_FIFSupportsReading(FREE_IMAGE_FORMAT fif) { return FreeImage_FIFSupportsReading(fif) != FALSE; }
bool FIQT_FIFSupportsWriting(FREE_IMAGE_FORMAT fif) { return FreeImage_FIFSupportsWriting(fif) != FALSE; }
FREE_IMAGE_FORMAT FIQT_GetFIFFromFilename(const char* fileName) { return FreeImage_GetFIFFromFilename(fileName); }

// Gives the format's name, not the extension: "photo.jpg" yields "JPEG". The file itself is not
// opened.
const char* FIQT_GetFileTypeFromExtension(const char* fileName) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(fileName);
    return fif == FIF_UNKNOWN ? nullptr : FreeImage_GetFormatFromFIF(fif);
}

FREE_IMAGE_FORMAT FIQT_GetFileTypeFromHandle(FreeImageIO* io, fi_handle handle, int size) {
    return FreeImage_GetFileTypeFromHandle(io, handle, size);
}

unsigned GetDotsPerMeterX(FIBITMAP* bitmap) { return FreeImage_GetDotsPerMeterX(bitmap); }
unsigned GetDotsPerMeterY(FIBITMAP* bitmap) { return FreeImage_GetDotsPerMeterY(bitmap); }

// ---- registration and messages -------------------------------------------

bool FormatSupportedByQt(const QList<QByteArray>& formats, const char* name) {
    for (int i = formats.size() - 1; i >= 0; --i)
        if (CZQString::stricmpLatin1(formats.at(i).constData(), name) == 0) return true;
    return false;
}

bool FIQT_Register(bool onlyFormatsQtLacks) {
    // A repeated call changes nothing, whatever its argument: the first choice of formats stands
    // until FIQT_Unregister.
    if (s_library_loaded) return true;
    FreeImage_Initialise(TRUE);
    FreeImage_SetOutputMessage(FIQT_MessageCallback);
    pqstrlistFreeImagePluginKeys = new QStringList;
    const QList<QByteArray> qtFormats = QImageReader::supportedImageFormats();
    for (int i = 0; i < FreeImage_GetFIFCount(); ++i) {
        const char* name = FreeImage_GetFormatFromFIF(static_cast<FREE_IMAGE_FORMAT>(i));
        if (!name) continue;
        // BMP and JPEG are listed even when Qt reads them itself. Another format, such as GIF, is
        // left out if onlyFormatsQtLacks is set and Qt lists it; that comparison ignores case
        // because Qt's names are in lower case.
        const bool alwaysOffered = i == FIF_BMP || i == FIF_JPEG;
        if (onlyFormatsQtLacks && !alwaysOffered && FormatSupportedByQt(qtFormats, name)) continue;
        pqstrlistFreeImagePluginKeys->append(QString::fromLatin1(name));
    }
    s_library_loaded = true;
    // The static makes this happen once, even if the library is unregistered and registered again.
    // After an explicit FIQT_Unregister the call at exit finds the flag cleared and returns at
    // once.
    static const bool unregisterAtExit = (std::atexit(FIQT_Unregister), true);
    (void)unregisterAtExit;
    return true;
}

void FIQT_Unregister() {
    if (!s_library_loaded) return;
    FreeImage_SetOutputMessage(nullptr);
    delete pqstrlistFreeImagePluginKeys;
    // keys(), capabilities() and KeysHold test this pointer, so it must not be left pointing at
    // the freed list.
    pqstrlistFreeImagePluginKeys = nullptr;
    FreeImage_DeInitialise();
    s_library_loaded = false;
}

bool FIQT_IsLoaded() { return s_library_loaded; }

void FIQT_MessageCallback(FREE_IMAGE_FORMAT, const char* message) {
    if (message && s_library_loaded) gFIQTMessageString = message;
}

// The reference is to the one shared string, so the next library message or a clear changes what
// the caller sees. Copy it to keep it.
const CZQString& FIQT_GetLastMessage() { return gFIQTMessageString; }

void FIQT_ClearLastMessage() { gFIQTMessageString.Empty(0); }

// ---- the handler ---------------------------------------------------------

QFreeImageHandler::QFreeImageHandler() = default;
QFreeImageHandler::~QFreeImageHandler() = default;

// The contents decide first; the file name's extension is consulted only when they are not
// recognised and the device is a QFile with a name. PNG is reported as unknown, so this probe
// never claims a PNG for the handler; a format given by name does not pass through here.
FREE_IMAGE_FORMAT QFreeImageHandler::getFreeImageFormat(QIODevice* device) {
    if (!device) {
        qWarning("QFreeImageHandler::getFreeImageFormat() called with no device");
        return FIF_UNKNOWN;
    }
    FreeImageIO io = DeviceProcedures();
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromHandle(&io, device, 0);
    auto* file = qobject_cast<QFile*>(device);
    if (fif == FIF_UNKNOWN && file && !file->fileName().isEmpty())
        fif = FreeImage_GetFIFFromFilename(file->fileName().toUtf8().constData());
    return fif == FIF_PNG ? FIF_UNKNOWN : fif;
}

QByteArray QFreeImageHandler::name() const { return QByteArrayLiteral("qfreeimage"); }

// A format already set is trusted by name and the device is not examined; otherwise the contents
// are probed. Success stores the format in lower case, so later calls take the shorter way, and
// sets m_freeImageFormat, which read() relies on.
bool QFreeImageHandler::canRead() const {
    const FREE_IMAGE_FORMAT fif =
        !format().isEmpty() ? FIQT_GetFIFFromFormat(format().constData()) : getFreeImageFormat(device());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return false;
    setFormat(QByteArray(FreeImage_GetFormatFromFIF(fif)).toLower());
    m_freeImageFormat = fif;
    return true;
}

bool QFreeImageHandler::read(QImage* image) {
    if (!image || !canRead()) return false;
    if (m_freeImageFormat == FIF_UNKNOWN && !format().isEmpty())
        m_freeImageFormat = FIQT_GetFIFFromFormat(format().constData());
    QIODevice* source = device();
    if (!source || m_freeImageFormat == FIF_UNKNOWN || source->size() == 0 || source->size() > kMaxReadableBytes ||
        !FreeImage_FIFSupportsReading(m_freeImageFormat))
        return false;
    FIBITMAP* bitmap = nullptr;
    try {
        bitmap = LoadBitmap(source, m_freeImageFormat);
        if (bitmap) bitmap = ToStandardBitmap(bitmap);
        // Null here covers a failed load and a failed conversion alike; in the second case the
        // source bitmap is already unloaded.
        if (!bitmap) return false;
        bitmap = ToQtDepth(bitmap);
        const bool ok = BitmapToImage(bitmap, *image);
        FreeImage_Unload(bitmap);
        return ok;
    } catch (...) {
        // An exception must not leave through Qt's image reader, so it becomes an ordinary
        // failure.
        if (bitmap) FreeImage_Unload(bitmap);
        return false;
    }
}

bool QFreeImageHandler::write(const QImage& image) {
    // Writing usually happens without an earlier canRead(), so the format's name has to be
    // resolved here.
    if (m_freeImageFormat == FIF_UNKNOWN && !format().isEmpty())
        m_freeImageFormat = FIQT_GetFIFFromFormat(format().constData());
    const FREE_IMAGE_FORMAT fif = m_freeImageFormat;
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif) || !device()) return false;
    int depth = image.depth();
    // JPEG has no alpha channel and takes 24-bit pixels, so 32-bit images are narrowed for it. For
    // BMP this happens only without alpha: an RGB32 image is saved with 24 bits, an ARGB32 one
    // keeps 32.
    const bool to24 = depth == 32 && (fif == FIF_JPEG || (fif == FIF_BMP && !image.hasAlphaChannel()));
    if (to24) depth = 24;
    FIBITMAP* bitmap = FreeImage_Allocate(image.width(), image.height(), depth, 0, 0, 0);
    if (!bitmap) return false;
    FreeImage_SetTransparent(bitmap, image.hasAlphaChannel() ? TRUE : FALSE);
    if (RGBQUAD* palette = FreeImage_GetPalette(bitmap)) {
        const QVector<QRgb> table = image.colorTable();
        // The two tables can differ in length: an 8-bit image with 16 colours meets a palette of
        // 256, and only the first 16 entries are filled.
        const int entries = qMin(table.size(), static_cast<int>(FreeImage_GetColorsUsed(bitmap)));
        for (int i = 0; i < entries; ++i) {
            palette[i].rgbBlue = static_cast<BYTE>(qBlue(table.at(i)));
            palette[i].rgbGreen = static_cast<BYTE>(qGreen(table.at(i)));
            palette[i].rgbRed = static_cast<BYTE>(qRed(table.at(i)));
        }
    }
    // FreeImage takes unsigned values, and a negative resolution would turn into a huge one.
    FreeImage_SetDotsPerMeterX(bitmap, static_cast<unsigned>(qMax(0, image.dotsPerMeterX())));
    FreeImage_SetDotsPerMeterY(bitmap, static_cast<unsigned>(qMax(0, image.dotsPerMeterY())));
    const size_t pitch = FreeImage_GetPitch(bitmap);
    for (int j = 0; j < image.height(); ++j) {
        BYTE* target = FreeImage_GetScanLine(bitmap, j);
        // Flips the rows as reading does, since FreeImage's first row is the bottom one.
        const uchar* source = image.constScanLine(image.height() - 1 - j);
        if (to24)
            FreeImage_ConvertLine32To24(target, const_cast<BYTE*>(source), image.width());
        else
            std::memcpy(target, source, qMin(pitch, static_cast<size_t>(image.bytesPerLine())));
    }
    // JPEG takes the quality (1 to 100) as its flags; 0 is the encoder's default.
    const int flags = fif == FIF_JPEG && m_quality > 0 && m_quality <= 100 ? m_quality : 0;
    FreeImageIO io = DeviceProcedures();
    const bool saved = FreeImage_SaveToHandle(fif, bitmap, &io, device(), flags) != FALSE;
    FreeImage_Unload(bitmap);
    return saved;
}

// Finding the size moves the device, so its position is saved and put back; a read that follows
// starts where it would have without the question. The invalid size (-1, -1) stands for no device,
// an unknown or unreadable format, or a failed load.
QVariant QFreeImageHandler::option(ImageOption option) const {
    if (option == Quality) return m_quality;
    if (option != Size) return QVariant();
    QIODevice* source = device();
    if (!source) return QSize(-1, -1);
    const qint64 position = source->pos();
    QSize size(-1, -1);
    const FREE_IMAGE_FORMAT fif = getFreeImageFormat(source);
    if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
        FreeImageIO io = DeviceProcedures();
        // The header alone where the format's reader can stop there: a size
        // is asked before a decode, to refuse an image too large to decode.
        const int flags = FreeImage_FIFSupportsNoPixels(fif) ? FIF_LOAD_NOPIXELS : 0;
        if (FIBITMAP* bitmap = FreeImage_LoadFromHandle(fif, &io, source, flags)) {
            size = QSize(static_cast<int>(FreeImage_GetWidth(bitmap)), static_cast<int>(FreeImage_GetHeight(bitmap)));
            FreeImage_Unload(bitmap);
        }
    }
    source->seek(position);
    return size;
}

void QFreeImageHandler::setOption(ImageOption option, const QVariant& value) {
    // The value is not checked here; write() uses it only from 1 to 100, so 150 or text that is no
    // number ends as the encoder's default.
    if (option == Quality) m_quality = value.toInt();
}

bool QFreeImageHandler::supportsOption(ImageOption option) const { return option == Size || option == Quality; }

// ---- the plug-in ---------------------------------------------------------

QFreeImagePlugin::~QFreeImagePlugin() = default;

QStringList QFreeImagePlugin::keys() const {
    return s_library_loaded && pqstrlistFreeImagePluginKeys ? *pqstrlistFreeImagePluginKeys : QStringList();
}

QImageIOPlugin::Capabilities QFreeImagePlugin::capabilities(QIODevice* device, const QByteArray& format) const {
    if (!s_library_loaded || !pqstrlistFreeImagePluginKeys) return {};
    // The keys hold FreeImage's name TIFF, so the short form would not be found among them.
    const QByteArray name = format == "tif" || format == "tiff" ? QByteArrayLiteral("tiff") : format;
    Capabilities result;
    // With a format named, the device is not consulted: the answer says what FreeImage can do with
    // that format, provided it was registered.
    if (!name.isEmpty()) {
        const FREE_IMAGE_FORMAT fif = FIQT_GetFIFFromFormat(name.constData());
        if (!KeysHold(name, Qt::CaseInsensitive) || fif == FIF_UNKNOWN) return {};
        if (FreeImage_FIFSupportsReading(fif)) result |= CanRead;
        if (FreeImage_FIFSupportsWriting(fif)) result |= CanWrite;
        return result;
    }
    // Without a name the contents must be probed, which needs an open device, and the answer is
    // then limited by its open mode: a read-only device never yields CanWrite.
    if (!device || !device->isOpen()) return {};
    const FREE_IMAGE_FORMAT fif = QFreeImageHandler::getFreeImageFormat(device);
    if (fif == FIF_UNKNOWN) return {};
    // Both names come from FreeImage_GetFormatFromFIF, so an exact comparison is enough here.
    if (!KeysHold(QByteArray(FreeImage_GetFormatFromFIF(fif)), Qt::CaseSensitive)) return {};
    if (device->isReadable() && FreeImage_FIFSupportsReading(fif)) result |= CanRead;
    if (device->isWritable() && FreeImage_FIFSupportsWriting(fif)) result |= CanWrite;
    return result;
}

// The caller owns the handler. An empty format is allowed: canRead() then finds it from the
// contents.
QImageIOHandler* QFreeImagePlugin::create(QIODevice* device, const QByteArray& format) const {
    auto* handler = new QFreeImageHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

#include "moc_QFreeImageHandler.cpp"
