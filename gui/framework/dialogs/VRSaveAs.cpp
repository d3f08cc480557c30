/*
 * Asks the user where a report goes, builds it in the format picked and writes it to disk. The two
 * asking functions hand back a path and a format; the VRSaveReportFile overloads run the one
 * builder that matches and pass the finished text to VRWriteReportFile, whose outcome becomes a
 * bool and, on failure, a message box. The report is complete in memory before the target is
 * touched. The cell helpers at the end prepare single values for the builders, and the folder
 * picker stands apart from this path.
 */
#include "gui/framework/dialogs/VRSaveAs.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"

namespace {

struct FormatRow {
    int format;
    const char* filter;
    const char* extension;
};

// In the order the filter offers them.
const FormatRow kFormats[] = {
    {kOutputHTML, "HTML Formatted (*.html *.htm)", ".html"},
    {kOutputTabDelimited, "Tab Delimited (*.txt)", ".txt"},
    {kOutputCommaSeparated, "Comma Separated (*.csv)", ".csv"},
};

// The question is joined straight onto the path, so it must begin with its own blank: "/tmp/a.csv"
// and " already exists." make one sentence.
bool MayOverwrite(QWidget* parent, const QString& path, const char* question) {
    return VRMessageBoxYesNo(CZQStringFromQString(path + QString::fromLatin1(question)), parent, false,
                             CZQString("Save As"));
}

}  // namespace

// Each pass shows the dialog, completes the name and checks the file; a declined overwrite starts
// another pass, a cancelled dialog ends the loop. chosenFormat is written as soon as a filter
// matches, before the overwrite question, so its value counts only when the result is true.
bool VRAskForSaveAsFile(QWidget* parent, CZQString& outputPath, int allowedFormats, int* chosenFormat,
                        QFileDialog::Options options, CMOXBrowsePathMgr* browsePaths, int browseKind) {
    QStringList filters;
    for (const FormatRow& row : kFormats)
        if (allowedFormats & row.format) filters << QString::fromLatin1(row.filter);
    // Qt parts the entries of a filter list with two semicolons. With allowedFormats 5 (1 + 4) the
    // dialog offers Tab Delimited, then Comma Separated.
    const QString filter = filters.join(QStringLiteral(";;"));
    const QString caption = QStringLiteral("Save As");
    // Qt's own overwrite question would test the name as typed, before the extension is added
    // below, and would come on top of the questions asked here.
    options |= QFileDialog::DontConfirmOverwrite;
    // With browse paths every file chosen remembers its folder, also one the
    // user then declines to overwrite: the next Save As starts where the user
    // last looked.
    QString folder;
    // Stays empty until a path is accepted; both the result and the write to outputPath hang on
    // that.
    QString answer;
    for (;;) {
        QString selected;
        QString path = browsePaths ? browsePaths->getSaveFileName(browseKind, parent, caption, folder, filter,
                                                                  &selected, options)
                                   : QFileDialog::getSaveFileName(parent, caption, folder, filter, &selected, options);
        if (path.isEmpty()) break;
        const QFileInfo info(path);
        // A pass after a declined overwrite reopens the dialog in this folder.
        folder = info.absolutePath();
        for (const FormatRow& row : kFormats) {
            // The row is found by comparing the whole filter text, so the texts in kFormats must
            // differ from each other. If none matches, the name and chosenFormat stay as they are.
            if (selected != QLatin1String(row.filter)) continue;
            if (chosenFormat) *chosenFormat = row.format;
            if (!info.fileName().contains(QLatin1Char('.'))) path += QLatin1String(row.extension);
        }
        // The POSIX calls below take bytes in the file system's encoding. The name is encoded
        // after the extension was added, so the checks look at the file that will really be
        // written: "report" under the HTML filter is tested as "report.html", while "report.v2"
        // has a dot and is tested unchanged.
        const QByteArray native = QFile::encodeName(path);
        // A name that does not exist fails this test and is accepted without a question.
        if (::access(native.constData(), R_OK) != 0) {
            answer = path;
            break;
        }
        struct stat st {};
        // 0222 covers the write bits of owner, group and others, so a file counts as read only
        // when none of them is set: 0444 gives 0, while 0644 gives 0200 and goes on to the
        // ordinary question.
        if (::stat(native.constData(), &st) == 0 && (st.st_mode & 0222) == 0) {
            if (MayOverwrite(parent, path, " is read only.\nDo you want to overwrite it?")) {
                ::chmod(native.constData(), st.st_mode | S_IWUSR);
                // By now the owner's write bit has been added, 0444 becoming 0644;
                // VRWriteReportFile refuses an existing file that fails its W_OK test.
                answer = path;
                break;
            }
            // Back to the dialog, past the second question, which would ask about the same file
            // again.
            continue;
        }
        if (MayOverwrite(parent, path, " already exists.\nDo you want to overwrite it?")) {
            answer = path;
            break;
        }
    }
    // After a cancel the caller's outputPath keeps its old value.
    if (!answer.isEmpty()) outputPath = CZQStringFromQString(answer);
    return !answer.isEmpty();
}

VRSaveOutcome VRWriteReportFile(const CZQString& path, const CZQString& report) {
    // The report replaces the file's contents whole: a short write never
    // leaves a partial file where the user's old one was, and the file keeps
    // its owner, group, other names and attributes. A file the user may not
    // write stays refused.
    const std::string target(path.GetSafeStringPtr(), path.GetLength());
    // W_OK also fails for a file that does not exist, so it is tested only after F_OK has found
    // one; a new file passes on to RewriteWhole.
    if (target.empty() || (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0))
        return VRSaveOutcome::kNotOpened;
    // Filled by RewriteWhole; it separates a target that could not be opened from one whose
    // writing failed.
    bool openFailed = false;
    if (CZQFile::RewriteWhole(path, report.GetSafeStringPtr(), report.GetLength(), -1, &openFailed))
        return VRSaveOutcome::kSaved;
    return openFailed ? VRSaveOutcome::kNotOpened : VRSaveOutcome::kNotWritten;
}

// Both kinds of failure give the same message here; a caller that must tell them apart uses
// VRWriteReportFile.
bool VRSaveReportFile(QWidget* parent, const CZQString& path, const CZQString& report) {
    if (VRWriteReportFile(path, report) == VRSaveOutcome::kSaved) return true;
    VRMessageBox(
        "Unable to save the file. Make sure that the file is writable, and that you have permission to "
        "access it.",
        parent, QMessageBox::NoIcon);
    return false;
}

// Runs just the builder of the chosen format, which must be set, since calling an empty
// std::function throws. HTML is the fallback for a format value that matches neither test, 0
// included.
bool VRSaveReportFile(QWidget* parent, const CZQString& path, int format, const VRReportBuilders& builders) {
    CZQGrowString report;
    if (format == kOutputTabDelimited)
        builders.text(report);
    else if (format == kOutputCommaSeparated)
        builders.csv(report);
    else
        builders.html(report);
    return VRSaveReportFile(parent, path, report);
}

// Asks once: declining to replace a file returns false and does not reopen the dialog, unlike
// VRAskForSaveAsFile. The path and format are written only on success.
bool VRAskForListSaveAs(QWidget* parent, CMOXBrowsePathMgr* browsePaths, int browseKind,
                        QFileDialog::Options options, CZQString& outputPath, int& format) {
    // In the order the list windows offer them.
    static const FormatRow kListFormats[] = {kFormats[0], kFormats[2], kFormats[1]};
    QStringList filters;
    for (const FormatRow& row : kListFormats) filters << QString::fromLatin1(row.filter);
    const QString filter = filters.join(QStringLiteral(";;"));
    // Starting with the first filter's text makes HTML the dialog's preselected format.
    QString selected = filters.first();
    const QString caption = QStringLiteral("Save List As");
    const QString proposed = QStringLiteral("Untitled");
    options |= QFileDialog::DontConfirmOverwrite;
    QString path = browsePaths ? browsePaths->getSaveFileName(browseKind, parent, caption, proposed, filter,
                                                              &selected, options)
                               : QFileDialog::getSaveFileName(parent, caption, proposed, filter, &selected, options);
    if (path.isEmpty()) return false;
    // HTML stays chosen should the dialog hand back a filter text that matches no row, so there is
    // always an extension and a format to use.
    const FormatRow* chosen = &kListFormats[0];
    for (const FormatRow& row : kListFormats)
        if (selected == QLatin1String(row.filter)) chosen = &row;
    // "Untitled" with the comma-separated filter becomes "Untitled.csv". This must come before the
    // existence test, which has to see the final name.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) path += QLatin1String(chosen->extension);
    if (QFileInfo::exists(path) &&
        !VRMessageBoxYesNo(CZQStringFromQString(path + QStringLiteral(" already exists.\nDo you want to replace it?")),
                           parent, false, CZQStringFromQString(caption), QMessageBox::NoIcon))
        return false;
    outputPath = CZQStringFromQString(path);
    format = chosen->format;
    return true;
}

// False covers both a cancelled dialog and a failed write; in the second case the user has already
// been told.
bool VRSaveListAs(QWidget* parent, CMOXBrowsePathMgr* browsePaths, int browseKind, QFileDialog::Options options,
                  const VRListReports& reports) {
    CZQString path;
    int format = 0;
    if (!VRAskForListSaveAs(parent, browsePaths, browseKind, options, path, format)) return false;
    return VRSaveReportFile(parent, path, format, reports);
}

// The counterpart for builders that fill a CZQString, with the same fallback to HTML.
bool VRSaveReportFile(QWidget* parent, const CZQString& path, int format, const VRListReports& reports) {
    CZQString report;
    if (format == kOutputCommaSeparated)
        reports.csv(report);
    else if (format == kOutputTabDelimited)
        reports.text(report);
    else
        reports.html(report);
    return VRSaveReportFile(parent, path, report);
}

// The text is searched before any escaping: "abc" comes back as it is, while "a,b" goes through
// EscForCSV.
CZQString VRCsvField(const QString& text) {
    CZQString field = CZQStringFromQString(text);
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r')))
        field.EscForCSV(true);
    return field;
}

// Characters are replaced one for one, so the length stays the same and a carriage return with a
// line feed leaves two blanks.
CZQString VRTabField(const QString& text) {
    QString cell = text;
    for (QChar& c : cell)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return CZQStringFromQString(cell);
}

CZQString VRHtmlText(const QString& text) {
    CZQString escaped = CZQStringFromQString(text);
    escaped.EscForCDATAAttrib(true);
    return escaped;
}

// An empty answer means the user cancelled; the line edit then keeps its text.
bool VRBrowseForFolderIntoLineEdit(QWidget* parent, QLineEdit& edit) {
    const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Browse for folder"), edit.text());
    if (folder.isEmpty()) return false;
    edit.setText(QDir::toNativeSeparators(folder));
    return true;
}
