// The Qt-valued members of the rich text helpers: open tags at a plain text
// position of a rich text, the QString forms of the editor HTML and URL
// helpers (through UTF-8), and the image checks on Qt images.
#pragma once

#include <QFileInfo>
#include <QImage>
#include <QString>

#include "foundation/richtext/CZQFormattedString.h"
#include "foundation/richtext/UrlUtils.h"
#include "foundation/richtext/WysiwygUtils.h"

// Over the runs at plain text positions up to pos: the opening tags named
// tagName ("<name" then a word boundary, case-sensitive) minus the closing
// ones; 0 when pos is beyond the plain text.
int OpenTagsAtPlainTextPosition(const CZQFormattedString& text, int pos, const char* tagName);

namespace WysiwygUtils {

void MakeHtmlPlainTextDisplayable(QString& html);
bool IsArchiveInlineImage(const QString& name);
// Reads the image file's size from its header (the pixels are not decoded)
// and checks the limits. An unreadable file or one that is no image fails
// without a message.
bool ValidateImageSize(const CZQString& path, CZQString& error);
// The same checks for an image already loaded; a null image or an unreadable
// file fails without a message.
bool ValidateImageSize(const QImage& image, const QFileInfo& file, CZQString& error);

}  // namespace WysiwygUtils

namespace UrlUtils {

bool IsUrl(QString& text);
void RemoveTrailingParen(QString& text);
bool UrlHasProtocol(const QString& text);
void EnsureUrlHasProtocol(QString& text);
void EnsureUrlHasHTTPSProtocol(QString& text);

}  // namespace UrlUtils
