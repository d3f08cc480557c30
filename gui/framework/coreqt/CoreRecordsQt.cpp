/*
 * Carries core record values to and from Qt types, mostly by converting through CZQString or UTF-8
 * bytes and leaving the work to the core. Review status and event texts are built once into static
 * tables by DisplayValues, and the lookups return references into them. Thumbnails pass through
 * the attachment as an untyped pointer, so SetThumbnail and GetThumbnail have to agree on QImage.
 */
#include "gui/framework/coreqt/CoreRecordsQt.h"

#include <QXmlInputSource>

#include <vector>

#include "foundation/records/CApplicationSpecifics.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCodeReviewEvent.h"
#include "gui/framework/coreqt/CZQStringQt.h"

// Entries added before a failing one are not taken back; an empty list gives true.
bool AddEnvironmentVars(CVRProcess& process, const QStringList& vars) {
    // Each entry as a process environment lists it (QProcessEnvironment's
    // toStringList); the first the list cannot take ends the run.
    for (const QString& var : vars)
        if (!process.AddEnvironmentEntry(CZQStringFromQString(var))) return false;
    return true;
}

QString& ReplaceAppSpecificCodesInQString(QString& text) {
    if (!g_spApplicationSpecifics) return text;
    // The round trip through CZQString drops everything from the first NUL on, even when no code
    // is replaced.
    CZQString s = CZQStringFromQString(text);
    g_spApplicationSpecifics->ReplaceAppSpecificCodes(s);
    text = ToQString(s);
    return text;
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
CQtXMLTreeNode* parseSource(CQtXMLTreeParser& parser, QXmlInputSource& source) {
    // The source hands its text over a chunk at a time; a text past the
    // parser's cap is read no further (the parse then fails on its size).
    QString text;
    for (;;) {
        const QChar c = source.next();
        if (c == QXmlInputSource::EndOfDocument) break;
        // EndOfData marks only the end of the current chunk; the following next() fetches more or
        // reports EndOfDocument.
        if (c == QXmlInputSource::EndOfData) continue;
        text.append(c);
        // This counts UTF-16 units, and UTF-8 needs at least one byte for each, so a text stopped
        // here is over the cap in bytes as well.
        if (static_cast<size_t>(text.size()) > CQtXMLTreeParser::kMaxDocumentBytes) break;
    }
    const QByteArray bytes = text.toUtf8();
    return parser.parseString(bytes.constData(), static_cast<size_t>(bytes.size()));
}
QT_WARNING_POP

QString GetDescriptionForFileTypeAsQString(enumMOXFileType type, bool autoDetectFallback) {
    return ToQString(GetDescriptionForFileType(type, autoDetectFallback));
}

void ConvertContentToQString(CMOXAnnotationLine& line) {
    const QString text = ToQString(line.m_content);
    line.m_displayText.assign(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<size_t>(text.size()));
    // Must come after the display text is stored. Convert a line once: a second call would read
    // the emptied content and replace the display text with nothing.
    line.m_content.Empty(0);
}

QString GetDisplayText(const CMOXAnnotationLine& line) {
    return QString::fromUtf16(line.m_displayText.data(), static_cast<int>(line.m_displayText.size()));
}

namespace {

// Texts of first..last through the record's text function, then the empty text.
template <class TextOf>
std::vector<QVariant> DisplayValues(int32_t first, int32_t last, TextOf textOf) {
    std::vector<QVariant> values;
    for (int32_t v = first; v <= last; ++v) {
        CZQString text;
        textOf(v, text);
        values.emplace_back(ToQString(text));
    }
    // The extra last entry is the fallback that the lookups reach with size() - 1.
    values.emplace_back(QString());
    return values;
}

}  // namespace

const QVariant& GetCodeReviewStatusTextQVariant(int32_t status) {
    static const std::vector<QVariant> values =
        DisplayValues(CMOXCodeReview::kWorkInProgress, CMOXCodeReview::kApproved, CMOXCodeReview::GetCodeReviewStatusText);
    const bool known = status >= CMOXCodeReview::kWorkInProgress && status <= CMOXCodeReview::kApproved;
    // Statuses start at 1 and the table at 0: status 3 reads index 2, while 0 or 9 reads the empty
    // text at index 4.
    return values[known ? status - CMOXCodeReview::kWorkInProgress : values.size() - 1];
}

const QVariant& GetEventTypeTextQVariant(int32_t kind) {
    static const std::vector<QVariant> values =
        DisplayValues(CMOXCodeReviewEvent::kCreateReview, CMOXCodeReviewEvent::kMoveComment, CMOXCodeReviewEvent::GetEventTypeText);
    const bool known = kind >= CMOXCodeReviewEvent::kCreateReview && kind <= CMOXCodeReviewEvent::kMoveComment;
    // Kinds start at 0, so the kind is its own index; a first kind other than 0 would need the
    // subtraction used for statuses.
    return values[known ? kind : values.size() - 1];
}

void AppendExtensionsToQStringList(const CMOXExtensionFilter& filter, QStringList& list) {
    const char* text = filter.m_fileExtensions.GetSafeStringPtr();
    const char* const end = text + filter.m_fileExtensions.GetLength();
    // "*.cpp; *.h;;" yields "*.cpp" and "*.h"; the piece between the last two semicolons is empty
    // and is skipped.
    while (text < end) {
        while (text < end && *text == ' ') ++text;
        const char* piece = text;
        while (text < end && *text != ';') ++text;
        if (text > piece) list.append(QString::fromUtf8(piece, static_cast<int>(text - piece)));
        if (text < end) ++text;
    }
}

namespace {
// The cast back to QImage is needed for its destructor to run, as the attachment holds only a void
// pointer.
void DeleteQImage(void* image) { delete static_cast<QImage*>(image); }
}  // namespace

void SetThumbnail(CFileAttachment& attachment, QImage* image, bool owns) {
    attachment.SetThumbnail(image, owns ? DeleteQImage : nullptr);
}

QImage* GetThumbnail(const CFileAttachment& attachment) { return static_cast<QImage*>(attachment.GetThumbnail()); }
