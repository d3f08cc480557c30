// Printing helpers. A rich-text document prints with 2-centimetre margins,
// a 10-point default font and page numbers (a document with its own page
// size prints as laid out, without either); a large image prints cut into
// page-sized tiles, blank tiles left out. Synchronous, GUI thread only.
#pragma once

class QImage;
class QPrinter;
class QRect;
class QTextDocument;
class QWidget;

// Through the print dialog; true when it was accepted and printing ran.
// With offerPageRange a document of several pages proposes all of them.
bool VRQt_PrintTextDocument(QWidget* parent, QTextDocument* document, bool offerPageRange);
// False for a null document or a printer on which no painter starts. The
// printer's page range prints as given: pages past the document's last page
// print blank but for their page numbers. A range given back to front prints
// the same pages.
bool VRQt_PrintTextDocument(QPrinter* printer, QTextDocument* document);
// The header image (may be null) is drawn above the first row of tiles,
// scaled to fit the page. False for a null printer or image.
bool VRQt_PrintMultiPageImage(QPrinter* printer, const QImage& image, const QImage* header);
// Every pixel inside the rectangle (inclusive bounds) white or fully
// transparent; pixels outside the image count as blank.
bool VRQt_IsQRectBlank(const QRect& rect, const QImage& image);
