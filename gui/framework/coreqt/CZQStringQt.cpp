/*
 * Moves text between QString and the core's UTF-8 types. Text going into a CZQString passes
 * through Assign or Append, which cut at the NUL found by LengthToNul; Compare and AddStringToList
 * get the same cut through CZQStringFromQString. The request buffer functions carry a length and
 * then the bytes, written whole and cut only on reading. The two number functions reach the core
 * as function pointers, handed over by ZQInstallQtLocaleNumberHooks.
 */
#include "gui/framework/coreqt/CZQStringQt.h"

#include <QByteArray>
#include <QLocale>

#include <cstring>

#include "foundation/text/ZQLocaleNumberHooks.h"

namespace {

// The UTF-8 bytes of a Qt string up to its first NUL.
unsigned int LengthToNul(const QByteArray& utf8) {
    const void* nul = std::memchr(utf8.constData(), 0, static_cast<size_t>(utf8.size()));
    return nul ? static_cast<unsigned int>(static_cast<const char*>(nul) - utf8.constData())
               : static_cast<unsigned int>(utf8.size());
}

const unsigned char* Bytes(const QByteArray& utf8) {
    return reinterpret_cast<const unsigned char*>(utf8.constData());
}

// QLocale() looks up the default locale on each call, so a later QLocale::setDefault shows in the
// next number.
void QtCommatize(uint64_t n, CZQString& out) { Assign(out, QLocale().toString(qulonglong(n))); }

char QtDecimalPoint() {
    const ushort code = QLocale().decimalPoint().unicode();
    // One byte of UTF-8 text can carry only an ASCII character.
    return code < 0x80 ? static_cast<char>(code) : 0;
}

}  // namespace

CZQString CZQStringFromQString(const QString& text) {
    CZQString s;
    Assign(s, text);
    return s;
}

CZQString& Assign(CZQString& s, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    s.SetFromUTF8WithLength(Bytes(utf8), LengthToNul(utf8));
    return s;
}

CZQString& operator+=(CZQString& s, const QString& text) { return Append(s, text); }

CZQString& Append(CZQString& s, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    s.AppendRawBytes(utf8.constData(), static_cast<int>(LengthToNul(utf8)));
    return s;
}

QString ToQString(const CZQString& s) {
    return QString::fromUtf8(s.GetSafeStringPtr(), static_cast<int>(s.GetLength()));
}

bool truncateQStringAfterByte(QString& text, unsigned long maxBytes) {
    const QByteArray utf8 = text.toUtf8();
    if (maxBytes >= static_cast<unsigned long>(utf8.size())) return false;
    // With maxBytes 2, "aé" (61 C3 A9) puts the cut on A9; the loop steps back to C3 at index 1
    // and "a" is kept.
    unsigned long cut = maxBytes;
    // Continuation bytes are 10xxxxxx: step back to the character's first byte.
    while (cut > 0 && (static_cast<unsigned char>(utf8[static_cast<int>(cut)]) & 0xC0) == 0x80) --cut;
    text = QString::fromUtf8(utf8.constData(), static_cast<int>(cut));
    return true;
}

int Compare(const CZQString& s, const QString& other, bool ignoreCase) {
    return s.Compare(CZQStringFromQString(other), ignoreCase);
}

bool AddStringToList(CZQStringList& list, const QString& text) {
    return list.AddStringToList(CZQStringFromQString(text), CZQStringList::index_Last);
}

CZQReqBuffer& operator+=(CZQReqBuffer& buffer, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // NULs are counted and written too, so the length matches the bytes that follow and the next
    // detail starts in the right place.
    buffer.AddDetailWithLen(utf8.constData(), static_cast<unsigned int>(utf8.size()));
    return buffer;
}

bool GetDetail(CZQReqBuffer& buffer, QString& text) {
    text = QString();
    unsigned int length = 0;
    if (!buffer.GetDetail(&length)) return false;
    if (length == 0) return true;
    // The length comes from the peer: compare it with what remains.
    if (length > buffer.GetRemaining()) {
        if (buffer.IsStrict()) throw 0;
        return false;
    }
    // The length is known to fit the remaining bytes by now, which bounds this allocation. The
    // array may start uninitialized because it is used only after a successful read.
    QByteArray bytes(static_cast<int>(length), Qt::Uninitialized);
    if (!buffer.GetDetail(bytes.data(), length)) return false;
    text = QString::fromUtf8(bytes.constData(), static_cast<int>(LengthToNul(bytes)));
    return true;
}

void ZQInstallQtLocaleNumberHooks() { ZQSetLocaleNumberHooks(&QtCommatize, &QtDecimalPoint); }
