/*
 * Adds Qt forms of the rich text, image and URL helpers. Most overloads copy the QString into a
 * CZQString, call the core function of the same name and convert the result back, so the argument
 * type alone decides which one runs. Image files are checked twice, by the size in the header and
 * then by the decoded image.
 */
#include "gui/framework/coreqt/RichTextQt.h"

#include <QImageReader>
#include <QRegularExpression>

#include "gui/framework/coreqt/CZQStringQt.h"

int OpenTagsAtPlainTextPosition(const CZQFormattedString& text, int pos, const char* tagName) {
    if (pos < 0 || static_cast<uint32_t>(pos) > text.GetPlainText().GetLength()) return 0;
    // The name is text, not a pattern.
    const QString name = QRegularExpression::escape(QString::fromUtf8(tagName ? tagName : ""));
    // The word boundary keeps a search for "b" from counting "<br>"; the slash in a closing tag
    // keeps it out of this pattern.
    const QRegularExpression open(QStringLiteral("<") + name + QStringLiteral("\\b"));
    const QRegularExpression close(QStringLiteral("</") + name + QStringLiteral("\\b"));
    int count = 0;
    for (int i = 0; i < text.GetRunCount(); ++i) {
        // Runs are taken in rising position, and one exactly at pos still counts. With "<b>" at 0
        // and "</b>" at 5, position 3 gives 1 and position 5 gives 0.
        if (text.GetRunPosition(i) > pos) break;
        uint32_t length = 0;
        const char* bytes = text.GetRuns().GetStrAt(i, length);
        if (!bytes) continue;
        const QString run = QString::fromLocal8Bit(bytes, static_cast<int>(length));
        for (auto it = open.globalMatch(run); it.hasNext(); it.next()) ++count;
        for (auto it = close.globalMatch(run); it.hasNext(); it.next()) --count;
    }
    return count;
}

namespace WysiwygUtils {

void MakeHtmlPlainTextDisplayable(QString& html) {
    CZQString s = CZQStringFromQString(html);
    MakeHtmlPlainTextDisplayable(s);
    html = ToQString(s);
}

bool IsArchiveInlineImage(const QString& name) { return IsArchiveInlineImage(CZQStringFromQString(name)); }

bool ValidateImageSize(const CZQString& path, CZQString& error) {
    const QString file = ToQString(path);
    const QFileInfo info(file);
    // Returns with error as the caller passed it, so false does not always come with a message.
    if (!info.isFile() || !info.isReadable()) return false;
    QImageReader reader(file);
    // A size the header gives past the limits fails before anything is
    // decoded (a small file may claim a huge image); otherwise the whole
    // image is decoded, so one whose data is damaged fails.
    const QSize size = reader.size();
    // A format whose reader cannot tell the size beforehand gives an invalid one; it skips this
    // test and is judged after decoding.
    if (size.isValid() && !IsValidWYSIWYGImage(static_cast<unsigned long long>(info.size()),
                                               static_cast<unsigned>(size.width()),
                                               static_cast<unsigned>(size.height()), &error))
        return false;
    // A failed read gives a null image, which the overload below refuses.
    return ValidateImageSize(reader.read(), info, error);
}

bool ValidateImageSize(const QImage& image, const QFileInfo& file, CZQString& error) {
    if (image.isNull() || !file.isReadable()) return false;
    return IsValidWYSIWYGImage(static_cast<unsigned long long>(file.size()), static_cast<unsigned>(image.width()),
                               static_cast<unsigned>(image.height()), &error);
}

}  // namespace WysiwygUtils

namespace UrlUtils {

bool IsUrl(QString& text) {
    CZQString s = CZQStringFromQString(text);
    // The core check works on the copy, and only a yes is written back, so a refused text stays as
    // it was.
    if (!IsUrl(s)) return false;
    text = ToQString(s);
    return true;
}

void RemoveTrailingParen(QString& text) {
    CZQString s = CZQStringFromQString(text);
    RemoveTrailingParen(s);
    text = ToQString(s);
}

bool UrlHasProtocol(const QString& text) { return UrlHasProtocol(CZQStringFromQString(text)); }

void EnsureUrlHasProtocol(QString& text) {
    if (!UrlHasProtocol(text)) text.prepend(QStringLiteral("http://"));
}

void EnsureUrlHasHTTPSProtocol(QString& text) {
    // A protocol already present is kept, so this does not turn http into https.
    if (!UrlHasProtocol(text)) text.prepend(QStringLiteral("https://"));
}

}  // namespace UrlUtils
