// The changelists pane's Save As and Print: the rows as the tree shows them
// (every changelist or the selected ones, each with all its actions, hidden
// and collapsed rows included) as comma-separated text, tab-delimited text
// or an HTML report.
#include <QFileDialog>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <functional>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/changelists/CMOXChangelistsPane.h"

namespace {

constexpr unsigned int kReportReserve = 10240;

// Calls changelist for each exported changelist row (its index among them
// first) and action for each of its action rows, in tree order.
void VisitExportedRows(const QTreeWidget& tree, bool all, const std::function<void(int, const QTreeWidgetItem&)>& changelist,
                       const std::function<void(const QTreeWidgetItem&)>& action) {
    int exported = 0;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = tree.topLevelItem(i);
        if (!all && !top->isSelected()) continue;
        changelist(exported++, *top);
        for (int j = 0; j < top->childCount(); ++j) action(*top->child(j));
    }
}

QString Cell(const QTreeWidgetItem& row, int column) { return row.text(column); }

}  // namespace

void CMOXChangelistsPane::GetListAsCSV(CZQString& text) const {
    text.Empty(kReportReserve);
    if (!m_listChangelists || !m_radioAllChangelists || m_listChangelists->topLevelItemCount() == 0) return;
    VisitExportedRows(
        *m_listChangelists, m_radioAllChangelists->isChecked(),
        [&text](int index, const QTreeWidgetItem& row) {
            if (index > 0) text += "\n";
            CZQString name = CZQStringFromQString(Cell(row, kColumnName));
            name.EscForCSV(true);
            text += name;
            for (int column : {kColumnID, kColumnComment, kColumnBranch, kColumnUser}) {
                text += ", ";
                text += VRCsvField(Cell(row, column));
            }
            text += "\n";
        },
        [&text](const QTreeWidgetItem& row) {
            CZQString name = CZQStringFromQString(Cell(row, kColumnName));
            name.EscForCSV(true);
            text += name;
            for (int column : {kColumnAction, kColumnComment}) {
                text += ", ";
                text += VRCsvField(Cell(row, column));
            }
            text += "\n";
        });
}

void CMOXChangelistsPane::GetListAsText(CZQString& text) const {
    text.Empty(kReportReserve);
    if (!m_listChangelists || !m_radioAllChangelists || m_listChangelists->topLevelItemCount() == 0) return;
    VisitExportedRows(
        *m_listChangelists, m_radioAllChangelists->isChecked(),
        [&text](int index, const QTreeWidgetItem& row) {
            if (index > 0) text += "\n";
            text += VRTabField(Cell(row, kColumnName));
            text += "\tID #";
            text += VRTabField(Cell(row, kColumnID));
            for (int column : {kColumnComment, kColumnBranch, kColumnUser}) {
                text += "\t";
                text += VRTabField(Cell(row, column));
            }
            text += "\n";
        },
        [&text](const QTreeWidgetItem& row) {
            text += VRTabField(Cell(row, kColumnName));
            for (int column : {kColumnAction, kColumnComment}) {
                text += "\t";
                text += VRTabField(Cell(row, column));
            }
            text += "\n";
        });
}

void CMOXChangelistsPane::GetListAsHTML(CZQString& text) const {
    text.Empty(kReportReserve);
    if (!m_listChangelists || !m_radioAllChangelists) return;
    text +=
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>"
        "Tavrin MOX Changelists Report</title></head><body>\n"
        "<h1><center>Tavrin MOX Changelists Report</center></h1>\n";
    VisitExportedRows(
        *m_listChangelists, m_radioAllChangelists->isChecked(),
        [&text](int index, const QTreeWidgetItem& row) {
            if (index > 0) text += "</table>\n<br><br>\n\n";
            text += "<table border>\n<tr><td>";
            text += VRHtmlText(Cell(row, kColumnName));
            text += "</td><td>ID #";
            text += VRHtmlText(Cell(row, kColumnID));
            for (int column : {kColumnComment, kColumnBranch, kColumnUser}) {
                text += "</td><td>";
                text += VRHtmlText(Cell(row, column));
            }
            text += "</td></tr>\n"
                    "<tr><td><b>File</b></td><td><b>Action</b></td><td colspan=3><b>Comment</b></td></tr>\n\n";
        },
        [&text](const QTreeWidgetItem& row) {
            text += "<tr><td>";
            text += VRHtmlText(Cell(row, kColumnName));
            text += "</td><td>";
            text += VRHtmlText(Cell(row, kColumnAction));
            text += "</td><td colspan=3>";
            const QString comment = Cell(row, kColumnComment);
            text += comment.isEmpty() ? CZQString("&nbsp;") : VRHtmlText(comment);
            text += "</td></tr>\n\n";
        });
    text += "</table>\n\n</body></html>\n";
    // Empty cells keep their borders.
    text = CZQStringFromQString(ToQString(text).replace(QStringLiteral("<td></td>"), QStringLiteral("<td>&nbsp;</td>")));
}

void CMOXChangelistsPane::slotButtonSaveAs() {
    VRSaveListAs(this, m_browsePathMgr, CMOXBrowsePathMgr::kChangelistSaveAs, {},
                 {[this](CZQString& report) { GetListAsHTML(report); },
                  [this](CZQString& report) { GetListAsCSV(report); },
                  [this](CZQString& report) { GetListAsText(report); }});
}

void CMOXChangelistsPane::slotButtonPrint() {
    CZQString html;
    GetListAsHTML(html);
    if (m_doc) m_doc->PrintStringAsHTML(this, html);
}
