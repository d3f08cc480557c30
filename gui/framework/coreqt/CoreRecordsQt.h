// The Qt-valued members of small core records and helpers, as free functions
// with the object first: the process's environment additions, the
// application's code substitution, the XML tree parser's input sources, file
// type descriptions, the display
// text of annotation lines, the display values of code review statuses
// and events, the patterns of extension filters, and the thumbnails of file
// attachments.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/files/CVRProcess.h"
#include "foundation/records/CQtXMLTreeParser.h"
#include "foundation/records/CFileAttachment.h"
#include "records/CMOXAnnotationLine.h"
#include "records/CMOXExtensionFilter.h"
#include "records/MOX_Constants.h"

// Appends each "NAME=value" string of the list to the child's environment;
// stops at the first one that fails (false).
bool AddEnvironmentVars(CVRProcess& process, const QStringList& vars);

// Lets the registered application replace its codes inside the text; returns it.
QString& ReplaceAppSpecificCodesInQString(QString& text);

class QXmlInputSource;
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
// The parser's parseSource: the source's text, from where it stands to its
// end, parsed as parseString parses a text (the same size cap); the root,
// which the caller then owns, or null on any failure.
CQtXMLTreeNode* parseSource(CQtXMLTreeParser& parser, QXmlInputSource& source);
QT_WARNING_POP

// GetDescriptionForFileType as a Qt string.
QString GetDescriptionForFileTypeAsQString(enumMOXFileType type, bool autoDetectFallback);

// Turns the line's UTF-8 content into its display text and empties the
// content, so a converted line holds its text once.
void ConvertContentToQString(CMOXAnnotationLine& line);
// The display text (empty until converted).
QString GetDisplayText(const CMOXAnnotationLine& line);

// The display value of a review status (made once): the status text for 1 to
// 4, the empty text for 0 and every other value.
const QVariant& GetCodeReviewStatusTextQVariant(int32_t status);
// The display value of a review event kind (made once): its text for 0 to 15,
// the empty text otherwise.
const QVariant& GetEventTypeTextQVariant(int32_t kind);

// Appends the filter's patterns to the list in text order: each ";" piece
// without its leading blanks (trailing ones kept), empty pieces dropped.
void AppendExtensionsToQStringList(const CMOXExtensionFilter& filter, QStringList& list);

// The attachment's thumbnail. With owns the attachment deletes the image when
// another replaces it or the attachment is destroyed; without, the caller
// keeps it. A clone of the attachment has none.
void SetThumbnail(CFileAttachment& attachment, QImage* image, bool owns);
QImage* GetThumbnail(const CFileAttachment& attachment);
