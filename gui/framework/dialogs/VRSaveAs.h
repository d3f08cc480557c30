// Asking for a Save As file in one of the list-export formats, with
// overwrite confirmation, writing a report into it, and asking for a folder
// into a line edit.
#pragma once

#include <QFileDialog>
#include <functional>

#include "foundation/text/CZQGrowString.h"
#include "foundation/text/CZQString.h"

class CMOXBrowsePathMgr;
class QLineEdit;

// Bit flags of the export formats, also the chosen one.
enum MOXOutputFormat { kOutputTabDelimited = 1, kOutputHTML = 2, kOutputCommaSeparated = 4 };

// Asks until a new file is chosen, an existing one may be overwritten, or the
// user cancels; a name without a dot gets the chosen format's extension.
// With browse paths, the dialog starts in the kind's remembered folder and
// the folder of each file chosen, even one the user then declines to
// overwrite, is remembered for the kind. True when a path was chosen.
bool VRAskForSaveAsFile(QWidget* parent, CZQString& outputPath, int allowedFormats, int* chosenFormat,
                        QFileDialog::Options options, CMOXBrowsePathMgr* browsePaths = nullptr,
                        int browseKind = 0);
// Writes a report into path through the whole-file rewrite: a temporary
// file beside it renamed over it once every byte is written, or, for a file
// with other names, attributes or another owner, or in a folder that takes
// no new file, the file itself written in place with its old bytes put back
// should a write fail; either way a failed write leaves a file the user can
// read as it was (an existing file keeps its mode; a link's target is
// replaced). Not opened: a target the user may not write, or a new file in
// a folder that takes none; not written: a short write or a failed rename.
enum class VRSaveOutcome { kSaved, kNotOpened, kNotWritten };
VRSaveOutcome VRWriteReportFile(const CZQString& path, const CZQString& report);
// Writes as above; a failure says so over parent ("Unable to save the
// file. ..."). True when the report is in place.
bool VRSaveReportFile(QWidget* parent, const CZQString& path, const CZQString& report);

// A list's report in each export format.
struct VRReportBuilders {
    std::function<void(CZQGrowString&)> text;  // tab-delimited
    std::function<void(CZQGrowString&)> csv;   // comma-separated
    std::function<void(CZQGrowString&)> html;  // any other format
};
// The report of the chosen format, written as above.
bool VRSaveReportFile(QWidget* parent, const CZQString& path, int format, const VRReportBuilders& builders);
// A list window's Save As, "Save List As": HTML, comma-separated or
// tab-delimited, proposing "Untitled" (in the kind's remembered folder with
// browse paths, which then remember the chosen one); a name without a dot
// gets the chosen format's extension, and an existing file is replaced only
// when the user says so. True with the path and the format when one was
// chosen.
bool VRAskForListSaveAs(QWidget* parent, CMOXBrowsePathMgr* browsePaths, int browseKind,
                        QFileDialog::Options options, CZQString& outputPath, int& format);
// A list's report in each format, for VRSaveListAs.
struct VRListReports {
    std::function<void(CZQString&)> html;
    std::function<void(CZQString&)> csv;
    std::function<void(CZQString&)> text;  // tab-delimited
};
// The chosen format's report (any format other than comma-separated or
// tab-delimited is HTML), written as VRSaveReportFile writes one.
bool VRSaveReportFile(QWidget* parent, const CZQString& path, int format, const VRListReports& reports);
// Asks as above and writes the chosen format's report (VRSaveReportFile).
bool VRSaveListAs(QWidget* parent, CMOXBrowsePathMgr* browsePaths, int browseKind, QFileDialog::Options options,
                  const VRListReports& reports);
// One cell of a report, written so that it stays one cell: comma-separated
// cells are quoted (quotes doubled) only when they hold a comma, a quote or a
// line end; tab-delimited cells have tabs and line ends as blanks; HTML cells
// have their markup characters as entities.
CZQString VRCsvField(const QString& text);
CZQString VRTabField(const QString& text);
CZQString VRHtmlText(const QString& text);
// The folder chosen with the line edit's text as the start, written into it.
bool VRBrowseForFolderIntoLineEdit(QWidget* parent, QLineEdit& edit);
