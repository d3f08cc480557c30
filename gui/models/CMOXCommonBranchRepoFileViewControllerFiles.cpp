// The view controller's file list side: the export of the shown list and
// the status bar's selection text.
#include <QAbstractItemModel>
#include <QLocale>

#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "records/MOX_Constants.h"

namespace {

void AppendUtf8(CZQString& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out += reinterpret_cast<const unsigned char*>(bytes.constData());
}

QString EscapeHtml(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

void CMOXCommonBranchRepoFileViewController::WriteFileListRows(const QAbstractItemModel* proxy,
                                                               const QList<int>& columns,
                                                               FileListExportFormat format, CZQString& out) {
    if (!proxy) return;
    const int rows = proxy->rowCount();
    for (int row = 0; row < rows; ++row) {
        QString line;
        if (format == kExportHTML) line += QStringLiteral("<tr>");
        for (int i = 0; i < columns.size(); ++i) {
            const QString cell = proxy->index(row, columns[i]).data(Qt::DisplayRole).toString();
            switch (format) {
                case kExportCSV:
                    if (i) line += QLatin1Char(',');
                    line += QLatin1Char('"') +
                            QString(cell).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                            QLatin1Char('"');
                    break;
                case kExportText:
                    if (i) line += QLatin1Char('\t');
                    line += cell;
                    break;
                case kExportHTML:
                    line += QStringLiteral("<td>") +
                            (cell.isEmpty() ? QStringLiteral("&nbsp;") : EscapeHtml(cell)) +
                            QStringLiteral("</td>");
                    break;
            }
        }
        if (format == kExportHTML) line += QStringLiteral("</tr>");
        AppendUtf8(out, line);
        out += g_zqstringEndOfLine;
    }
}

void CMOXCommonBranchRepoFileViewController::GetFileListAsCSV(CZQString& out,
                                                              const QList<int>& columns) const {
    WriteFileListRows(m_fileListProxy, columns, kExportCSV, out);
}

void CMOXCommonBranchRepoFileViewController::GetFileListAsText(CZQString& out,
                                                               const QList<int>& columns) const {
    WriteFileListRows(m_fileListProxy, columns, kExportText, out);
}

void CMOXCommonBranchRepoFileViewController::GetFileListAsHTML(CZQString& out,
                                                               const QList<int>& columns) const {
    WriteFileListRows(m_fileListProxy, columns, kExportHTML, out);
}

QString CMOXCommonBranchRepoFileViewController::SelectionSizeText(int64_t bytes) {
    const double kilobytes = (double(bytes) + 1023) / 1024;
    if (kilobytes < 1000000) return QLocale().toString(qulonglong(kilobytes)) + QLatin1Char('K');
    return QLocale().toString(qulonglong((kilobytes + 1023) / 1024)) + QLatin1Char('M');
}

QString CMOXCommonBranchRepoFileViewController::StatusBarSelectionText(uint32_t selected,
                                                                       int64_t selectedBytes, uint32_t total,
                                                                       int64_t totalBytes) {
    const QString file = QStringLiteral("file"), files = QStringLiteral("files");
    return QStringLiteral(" %1 selected %2 (%3), %4 %5 total (%6)")
        .arg(selected)
        .arg(selected == 1 ? file : files, SelectionSizeText(selectedBytes))
        .arg(total)
        .arg(total == 1 ? file : files, SelectionSizeText(totalBytes));
}
