#include "gui/browse/CMOXSavePrintFileListDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/files/ZQNativeMacFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/models/MOXExportCells.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SavePrintFileList", text); }

const char kSaveFailedText[] =
    "Unable to save the file. Make sure that the file is writable, and that you have permission to access it.";

struct FormatRow {
    const char* entry;
    const char* filter;
    const char* suggested;
};
const FormatRow kFormats[] = {
    {"HTML", "HTML Formatted (*.html *.htm)", "Untitled.html"},
    {"Comma-delimited columns", "Comma Delimited (*.csv)", "Untitled.csv"},
    {"Tab-delimited columns", "Tab Delimited (*.txt)", "Untitled.txt"},
};

QPushButton* Button(QWidget* parent, const char* name, const char* accessibleName, const char* description) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(Tr(accessibleName));
    button->setAccessibleDescription(Tr(description));
    return button;
}

QListWidget* ColumnList(QWidget* parent, const char* name, const char* accessibleName, const char* description) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumWidth(100);
    list->setAccessibleName(Tr(accessibleName));
    list->setAccessibleDescription(Tr(description));
    return list;
}

int ToTop(int, int) { return 0; }
int OneUp(int row, int) { return row - 1; }
int OneDown(int row, int) { return row + 1; }
int ToBottom(int, int count) { return count - 1; }

}  // namespace

// ---------------------------------------------------------------- the form

void Ui_SavePrintFileList::setupUi(QDialog* SavePrintFileList) {
    if (SavePrintFileList->objectName().isEmpty())
        SavePrintFileList->setObjectName(QStringLiteral("SavePrintFileList"));
    SavePrintFileList->resize(603, 364);
    SavePrintFileList->setSizeGripEnabled(true);
    gridLayout = new QGridLayout(SavePrintFileList);
    m_labelAvailableColumns = new QLabel(SavePrintFileList);
    m_labelAvailableColumns->setObjectName(QStringLiteral("m_labelAvailableColumns"));
    m_labelSelectedColumns = new QLabel(SavePrintFileList);
    m_labelSelectedColumns->setObjectName(QStringLiteral("m_labelSelectedColumns"));
    m_listAvailableColumns =
        ColumnList(SavePrintFileList, "m_listAvailableColumns", "Available columns list", "Available columns");
    m_listSelectedColumns =
        ColumnList(SavePrintFileList, "m_listSelectedColumns", "Selected columns list", "Selected columns");
    m_labelAvailableColumns->setBuddy(m_listAvailableColumns);
    m_labelSelectedColumns->setBuddy(m_listSelectedColumns);

    m_buttonAdd = Button(SavePrintFileList, "m_buttonAdd", "select column push button", "select column");
    m_buttonRemove = Button(SavePrintFileList, "m_buttonRemove", "remove column push button", "remove column");
    verticalLayoutAddRemove = new QVBoxLayout();
    verticalLayoutAddRemove->addStretch();
    verticalLayoutAddRemove->addWidget(m_buttonAdd);
    verticalLayoutAddRemove->addWidget(m_buttonRemove);
    verticalLayoutAddRemove->addStretch();

    m_buttonTop = Button(SavePrintFileList, "m_buttonTop", "top push button", "top");
    m_buttonMoveUp = Button(SavePrintFileList, "m_buttonMoveUp", "move up push button", "move up");
    m_buttonMoveDown = Button(SavePrintFileList, "m_buttonMoveDown", "move down push button", "move down");
    m_buttonBottom = Button(SavePrintFileList, "m_buttonBottom", "bottom push button", "bottom");
    verticalLayoutMove = new QVBoxLayout();
    for (QPushButton* button : {m_buttonTop, m_buttonMoveUp, m_buttonMoveDown, m_buttonBottom})
        verticalLayoutMove->addWidget(button);
    verticalLayoutMove->addStretch();

    m_frameOutputFormat = new QFrame(SavePrintFileList);
    m_frameOutputFormat->setObjectName(QStringLiteral("m_frameOutputFormat"));
    m_frameOutputFormat->setFrameShape(QFrame::NoFrame);
    horizontalLayoutFormat = new QHBoxLayout(m_frameOutputFormat);
    horizontalLayoutFormat->setContentsMargins(0, 0, 0, 0);
    m_labelOutputFormat = new QLabel(m_frameOutputFormat);
    m_labelOutputFormat->setObjectName(QStringLiteral("m_labelOutputFormat"));
    m_comboOutputFormat = new QComboBox(m_frameOutputFormat);
    m_comboOutputFormat->setObjectName(QStringLiteral("m_comboOutputFormat"));
    m_comboOutputFormat->setAccessibleName(Tr("Output format combo box"));
    m_comboOutputFormat->setAccessibleDescription(Tr("Select output format"));
    m_labelOutputFormat->setBuddy(m_comboOutputFormat);
    horizontalLayoutFormat->addWidget(m_labelOutputFormat);
    horizontalLayoutFormat->addWidget(m_comboOutputFormat);
    horizontalLayoutFormat->addStretch();

    m_buttonSavePrint = Button(SavePrintFileList, "m_buttonSavePrint", "save print file list push button",
                               "save print file list");
    m_buttonSavePrint->setDefault(true);
    m_buttonCancel = Button(SavePrintFileList, "m_buttonCancel", "cancel push button",
                            "cancel changes to save print file list dialog");
    horizontalLayoutButtons = new QHBoxLayout();
    horizontalLayoutButtons->addStretch();
    horizontalLayoutButtons->addWidget(m_buttonSavePrint);
    horizontalLayoutButtons->addWidget(m_buttonCancel);

    gridLayout->addWidget(m_labelAvailableColumns, 0, 0);
    gridLayout->addWidget(m_labelSelectedColumns, 0, 2);
    gridLayout->addWidget(m_listAvailableColumns, 1, 0);
    gridLayout->addLayout(verticalLayoutAddRemove, 1, 1);
    gridLayout->addWidget(m_listSelectedColumns, 1, 2);
    gridLayout->addLayout(verticalLayoutMove, 1, 3);
    gridLayout->addWidget(m_frameOutputFormat, 2, 0, 1, 4);
    gridLayout->addLayout(horizontalLayoutButtons, 3, 0, 1, 4);

    QWidget* const order[] = {m_listAvailableColumns, m_buttonAdd,     m_buttonRemove,     m_listSelectedColumns,
                              m_buttonTop,            m_buttonMoveUp,  m_buttonMoveDown,   m_buttonBottom,
                              m_comboOutputFormat,    m_buttonSavePrint, m_buttonCancel};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(SavePrintFileList);
}

void Ui_SavePrintFileList::retranslateUi(QDialog* SavePrintFileList) {
    SavePrintFileList->setWindowTitle(Tr("Save File List"));
    SavePrintFileList->setAccessibleName(Tr("Save print file list dialog"));
    SavePrintFileList->setAccessibleDescription(Tr("Use this dialog to save print file list"));
    m_labelAvailableColumns->setText(Tr("&Available columns:"));
    m_labelSelectedColumns->setText(Tr("Se&lected columns:"));
    m_buttonAdd->setText(Tr(">>"));
    m_buttonRemove->setText(Tr("<<"));
    m_buttonTop->setText(Tr("&Top"));
    m_buttonMoveUp->setText(Tr("Move &Up"));
    m_buttonMoveDown->setText(Tr("Move &Down"));
    m_buttonBottom->setText(Tr("&Bottom"));
    m_labelOutputFormat->setText(Tr("&Output format:"));
    m_buttonSavePrint->setText(Tr("&Save"));
    m_buttonCancel->setText(Tr("Cancel"));
}

// ---------------------------------------------------------------- the key filter

bool CMOXSavePrintFileListQListWidgetEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the dialog

CMOXSavePrintFileListDlg::CMOXSavePrintFileListDlg(CMOXClientDoc* doc, QWidget* parent,
                                                   CMOXCommonBranchRepoFileViewController* controller, bool saveMode)
    : CMOXDialog(doc, saveMode ? kMOXDialogType_SaveFileListDlg : kMOXDialogType_PrintFileListDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_controller(controller),
      m_saveMode(saveMode) {
    setModal(true);
    setupUi(this);
    if (doc) m_browsePaths = &doc->GetBrowsePathMgr();
    QPixmap* icon = saveMode ? g_ppixmapSave : g_ppixmapPrint;
    if (icon) {
        setWindowIcon(*icon);
        m_buttonSavePrint->setIcon(*icon);
    }
    setWindowTitle(saveMode ? Tr("Save File List") : Tr("Print File List"));
    m_buttonSavePrint->setText(saveMode ? Tr("&Save As") : Tr("&Print..."));
    if (saveMode) {
        connect(m_buttonSavePrint, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotSave);
    } else {
        connect(m_buttonSavePrint, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotPrint);
        m_frameOutputFormat->hide();
    }
    auto* filter = new CMOXSavePrintFileListQListWidgetEventFilter(this);
    m_listSelectedColumns->installEventFilter(filter);
    m_listAvailableColumns->installEventFilter(filter);
    if (m_controller) m_controller->InitForSavePrintFileDialog(m_listSelectedColumns, m_listAvailableColumns);
    m_listSelectedColumns->sortItems(Qt::AscendingOrder);
    m_listAvailableColumns->sortItems(Qt::AscendingOrder);
    for (int format = kFormatHTML; format <= kFormatTabDelimited; ++format)
        m_comboOutputFormat->addItem(Tr(kFormats[format].entry), format);
    m_comboOutputFormat->setCurrentIndex(0);
    SwapQtOkCancelButtonsOnMac(m_buttonSavePrint, m_buttonCancel);
    for (QPushButton* button : {m_buttonAdd, m_buttonRemove, m_buttonTop, m_buttonMoveUp, m_buttonMoveDown,
                                m_buttonBottom, m_buttonSavePrint, m_buttonCancel})
        SetQtMacSizeFix(button);

    connect(m_listAvailableColumns, &QListWidget::itemSelectionChanged, this,
            &CMOXSavePrintFileListDlg::slotUpdateButtonEnables);
    connect(m_listSelectedColumns, &QListWidget::itemSelectionChanged, this,
            &CMOXSavePrintFileListDlg::slotUpdateButtonEnables);
    connect(m_listAvailableColumns, &QListWidget::itemActivated, this, &CMOXSavePrintFileListDlg::slotAdd);
    connect(m_listSelectedColumns, &QListWidget::itemActivated, this, &CMOXSavePrintFileListDlg::slotRemove);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotAdd);
    connect(m_buttonRemove, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotRemove);
    connect(m_buttonTop, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotTop);
    connect(m_buttonMoveUp, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotMoveUp);
    connect(m_buttonMoveDown, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotMoveDown);
    connect(m_buttonBottom, &QPushButton::clicked, this, &CMOXSavePrintFileListDlg::slotBottom);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    slotUpdateButtonEnables();
}

// ---------------------------------------------------------------- the lists

void CMOXSavePrintFileListDlg::slotUpdateButtonEnables() {
    for (QPushButton* button : {m_buttonAdd, m_buttonRemove, m_buttonTop, m_buttonMoveUp, m_buttonMoveDown,
                                m_buttonBottom})
        button->setEnabled(false);
    m_buttonAdd->setEnabled(!m_listAvailableColumns->selectedItems().isEmpty());
    const QList<QListWidgetItem*> chosen = m_listSelectedColumns->selectedItems();
    if (chosen.isEmpty()) return;
    m_buttonRemove->setEnabled(true);
    if (chosen.size() == 1)
        for (QPushButton* button : {m_buttonTop, m_buttonMoveUp, m_buttonMoveDown, m_buttonBottom})
            button->setEnabled(true);
    const int count = m_listSelectedColumns->count();
    if (m_listSelectedColumns->item(0)->isSelected()) {
        m_buttonTop->setEnabled(false);
        m_buttonMoveUp->setEnabled(false);
    }
    if (m_listSelectedColumns->item(count - 1)->isSelected()) {
        m_buttonMoveDown->setEnabled(false);
        m_buttonBottom->setEnabled(false);
    }
}

void CMOXSavePrintFileListDlg::slotAdd() {
    if (m_listAvailableColumns->count() == 0) return;
    m_listSelectedColumns->clearSelection();
    for (int row = 0; row < m_listAvailableColumns->count();) {
        if (!m_listAvailableColumns->item(row)->isSelected()) {
            ++row;
            continue;
        }
        QListWidgetItem* item = m_listAvailableColumns->takeItem(row);
        m_listSelectedColumns->addItem(item);
        m_listSelectedColumns->setCurrentItem(item);
        item->setSelected(true);
    }
    m_listAvailableColumns->clearSelection();
}

void CMOXSavePrintFileListDlg::slotRemove() {
    QList<QListWidgetItem*> moved;
    if (m_listSelectedColumns->count() > 0) {
        m_listAvailableColumns->clearSelection();
        for (int row = 0; row < m_listSelectedColumns->count();) {
            if (!m_listSelectedColumns->item(row)->isSelected()) {
                ++row;
                continue;
            }
            QListWidgetItem* item = m_listSelectedColumns->takeItem(row);
            m_listAvailableColumns->addItem(item);
            moved << item;
        }
        m_listSelectedColumns->clearSelection();
    }
    m_listAvailableColumns->sortItems(Qt::AscendingOrder);
    for (QListWidgetItem* item : moved) item->setSelected(true);
    if (!moved.isEmpty()) m_listAvailableColumns->setCurrentItem(moved.last(), QItemSelectionModel::Select);
}

void CMOXSavePrintFileListDlg::MoveChosen(int first, int last, int (*where)(int row, int count), QPushButton* focus,
                                          QPushButton* otherFocus) {
    const int count = m_listSelectedColumns->count();
    if (count < 2) return;
    for (int row = first; row <= last; ++row) {
        if (!m_listSelectedColumns->item(row)->isSelected()) continue;
        m_listSelectedColumns->clearSelection();
        QListWidgetItem* item = m_listSelectedColumns->takeItem(row);
        m_listSelectedColumns->insertItem(where(row, count), item);
        m_listSelectedColumns->setCurrentItem(item);
        item->setSelected(true);
        (focus->isEnabled() ? focus : otherFocus)->setFocus();
        return;
    }
}

void CMOXSavePrintFileListDlg::slotTop() {
    MoveChosen(1, m_listSelectedColumns->count() - 1, ToTop, m_buttonMoveDown, m_buttonMoveDown);
}

void CMOXSavePrintFileListDlg::slotMoveUp() {
    MoveChosen(1, m_listSelectedColumns->count() - 1, OneUp, m_buttonMoveUp, m_buttonMoveDown);
}

void CMOXSavePrintFileListDlg::slotMoveDown() {
    MoveChosen(0, m_listSelectedColumns->count() - 2, OneDown, m_buttonMoveDown, m_buttonMoveUp);
}

void CMOXSavePrintFileListDlg::slotBottom() {
    MoveChosen(0, m_listSelectedColumns->count() - 2, ToBottom, m_buttonMoveUp, m_buttonMoveUp);
}

// ---------------------------------------------------------------- the exports

QList<int> CMOXSavePrintFileListDlg::ChosenColumns() const {
    QList<int> columns;
    for (int row = 0; row < m_listSelectedColumns->count(); ++row)
        columns << m_listSelectedColumns->item(row)->data(Qt::UserRole).toInt();
    return columns;
}

void CMOXSavePrintFileListDlg::GetListAsCSV(CZQString& out) {
    QStringList titles;
    for (int row = 0; row < m_listSelectedColumns->count(); ++row)
        titles << MOXQuoteCsvCell(m_listSelectedColumns->item(row)->text());
    out = CZQStringFromQString(titles.join(QLatin1Char(',')) + QLatin1Char('\n'));
    if (m_controller) m_controller->GetFileListAsCSV(out, ChosenColumns());
}

void CMOXSavePrintFileListDlg::GetListAsText(CZQString& out) {
    QStringList titles;
    for (int row = 0; row < m_listSelectedColumns->count(); ++row) titles << m_listSelectedColumns->item(row)->text();
    out = CZQStringFromQString(titles.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    if (m_controller) m_controller->GetFileListAsText(out, ChosenColumns());
}

void CMOXSavePrintFileListDlg::GetListAsHTML(CZQString& out) {
    QString head = QStringLiteral(
        "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>"
        "Tavrin MOX File List Report</title></head><body>\n"
        "<h1><center>Tavrin MOX File List Report</center></h1>\n"
        "<table border>\n<tr>");
    for (int row = 0; row < m_listSelectedColumns->count(); ++row)
        head += QStringLiteral("<th>") + MOXEscapeHtml(m_listSelectedColumns->item(row)->text()) +
                QStringLiteral("</th>");
    head += QStringLiteral("</tr>\n");
    out = CZQStringFromQString(head);
    if (m_controller) m_controller->GetFileListAsHTML(out, ChosenColumns());
    out.Append("</table>\n\n</body></html>\n");
}

int CMOXSavePrintFileListDlg::CurrentFormat() const { return m_comboOutputFormat->currentData().toInt(); }

void CMOXSavePrintFileListDlg::slotSave() {
    const int format = CurrentFormat();
    const FormatRow& row = kFormats[format >= kFormatHTML && format <= kFormatTabDelimited ? format : kFormatHTML];
    const QString caption = Tr("Save File List As");
    QString filter = Tr(row.filter);
    const QString suggested = QString::fromLatin1(row.suggested);
    const QString path = m_browsePaths ? m_browsePaths->getSaveFileName(CMOXBrowsePathMgr::kSaveFileListAsSaveAs,
                                                                        this, caption, suggested, filter, &filter,
                                                                        QFileDialog::Options(), QString())
                                       : QFileDialog::getSaveFileName(this, caption, suggested, filter, &filter);
    if (path.isEmpty()) return;
    CZQString text;
    if (format == kFormatTabDelimited)
        GetListAsText(text);
    else if (format == kFormatCommaDelimited)
        GetListAsCSV(text);
    else
        GetListAsHTML(text);
    if (!ReplaceFileContents(CZQStringFromQString(path), text.GetSafeStringPtr(), text.GetLength())) {
        ShowSaveFailure();
        return;
    }
    accept();
}

void CMOXSavePrintFileListDlg::slotPrint() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    const int format = CurrentFormat();
    CZQString text;
    bool printed = false;
    if (format == kFormatTabDelimited || format == kFormatCommaDelimited) {
        format == kFormatTabDelimited ? GetListAsText(text) : GetListAsCSV(text);
        printed = doc->PrintStringAsPlainText(this, text);
    } else {
        GetListAsHTML(text);
        printed = doc->PrintStringAsHTML(this, text);
    }
    if (printed) accept();
}

void CMOXSavePrintFileListDlg::ShowSaveFailure() {
    VRMessageBox(CZQString(kSaveFailedText), this, QMessageBox::NoIcon, nullptr, CZQString(kMOXProductName));
}
