#include "gui/admin/serverlog/CServerLogPrintSaveOptionsDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ServerLogPrintSaveOptions", text); }

uint32_t PageOf(const QLineEdit* edit) {
    bool ok = false;
    const qulonglong value = edit->text().toULongLong(&ok);
    return ok && value <= 0xFFFFFFFFull ? static_cast<uint32_t>(value) : 0;
}

// Local midnight at the start of the day, in UTC.
CVRDateTime StartOfDay(const QDate& day) {
    CVRDateTime local;
    local.SetDateTime(static_cast<short>(day.year()), static_cast<short>(day.month()), static_cast<short>(day.day()),
                      0, 0, 0);
    CVRDateTime utc;
    utc.SetGMTDateTimeFromLocal(local);
    return utc;
}

}  // namespace

CServerLogPrintSaveOptionsDlg::CServerLogPrintSaveOptionsDlg(CMOXClientDoc* doc, QWidget* parent, bool print,
                                                             uint32_t pages)
    : CMOXDialog(doc,
                 print ? kMOXDialogType_ServerLogPrintOptionsDlg : kMOXDialogType_ServerLogSaveOptionsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_print(print), m_pages(pages) {
    m_pageValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeUnsignedInteger, -1);
    setModal(true);
    BuildForm();
}

void CServerLogPrintSaveOptionsDlg::BuildForm() {
    setObjectName(QStringLiteral("ServerLogPrintSaveOptions"));
    resize(408, 267);
    setWindowTitle(Tr("Server Log Print/Save Options"));
    setAccessibleName(Tr("Server log print save options dialog"));
    setAccessibleDescription(Tr("Use this dialog to set server log print save options"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(9, 9, 9, 9);
    column->setSpacing(6);
    m_group = new QGroupBox(Tr("Print/Save Options"), this);
    auto* inner = new QVBoxLayout(m_group);
    inner->setContentsMargins(9, 9, 9, 9);
    inner->setSpacing(6);
    auto radio = [this](const char* text, const char* name, const char* description) {
        auto* button = new QRadioButton(Tr(text), m_group);
        button->setAccessibleName(Tr(name));
        button->setAccessibleDescription(Tr(description));
        return button;
    };
    m_radioAll = radio("All", "all radio button", "all");
    m_radioCurrentPage = radio("Current page", "current page radio button", "current page");
    m_radioPages = radio("Pages:", "pages radio button", "pages");
    inner->addWidget(m_radioAll);
    inner->addWidget(m_radioCurrentPage);
    inner->addWidget(m_radioPages);
    auto* pageRow = new QHBoxLayout();
    pageRow->addItem(new QSpacerItem(23, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_editFromPage = new QLineEdit(m_group);
    m_editFromPage->setObjectName(QStringLiteral("m_editFromPage"));
    m_editFromPage->setAccessibleName(Tr("from"));
    auto* throughPage = new QLabel(Tr("through"), m_group);
    m_editThroughPage = new QLineEdit(m_group);
    m_editThroughPage->setObjectName(QStringLiteral("m_editThroughPage"));
    // No accessible name of its own: a screen reader takes its buddy's "through".
    throughPage->setBuddy(m_editThroughPage);
    pageRow->addWidget(m_editFromPage);
    pageRow->addWidget(throughPage);
    pageRow->addWidget(m_editThroughPage);
    inner->addLayout(pageRow);
    inner->addSpacing(4);
    m_radioDateRange = radio("The following date range:", "the following date range radio button",
                             "the following date range");
    inner->addWidget(m_radioDateRange);
    auto* dateRow = new QHBoxLayout();
    dateRow->addItem(new QSpacerItem(23, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* fromLabel = new QLabel(Tr("From:"), m_group);
    m_dateFrom = new QDateEdit(m_group);
    m_dateFrom->setAccessibleName(Tr("From date edit"));
    m_dateFrom->setAccessibleDescription(Tr("From date"));
    fromLabel->setBuddy(m_dateFrom);
    auto* throughDate = new QLabel(Tr("through"), m_group);
    m_dateThrough = new QDateEdit(m_group);
    m_dateThrough->setAccessibleName(Tr("Through date edit"));
    m_dateThrough->setAccessibleDescription(Tr("Through date"));
    throughDate->setBuddy(m_dateThrough);
    dateRow->addWidget(fromLabel);
    dateRow->addWidget(m_dateFrom);
    dateRow->addWidget(throughDate);
    dateRow->addWidget(m_dateThrough);
    inner->addLayout(dateRow);
    column->addWidget(m_group);
    auto* formatRow = new QHBoxLayout();
    m_labelFormat = new QLabel(Tr("Format:"), this);
    m_comboFormat = new QComboBox(this);
    m_comboFormat->setAccessibleName(Tr("Format combo box"));
    m_comboFormat->setAccessibleDescription(Tr("Select format "));
    m_labelFormat->setBuddy(m_comboFormat);
    formatRow->addWidget(m_labelFormat);
    formatRow->addWidget(m_comboFormat, 1);
    column->addLayout(formatRow);
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"),
                              Tr("Save changes to server log print save options"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"),
                                  Tr("cancel changes to server log print save options"));
    column->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}));
    QWidget::setTabOrder(m_radioAll, m_radioCurrentPage);
    QWidget::setTabOrder(m_radioCurrentPage, m_radioPages);
    QWidget::setTabOrder(m_radioPages, m_editFromPage);
    QWidget::setTabOrder(m_editFromPage, m_editThroughPage);
    QWidget::setTabOrder(m_editThroughPage, m_radioDateRange);
    QWidget::setTabOrder(m_radioDateRange, m_dateFrom);
    QWidget::setTabOrder(m_dateFrom, m_dateThrough);
    QWidget::setTabOrder(m_dateThrough, m_comboFormat);
    QWidget::setTabOrder(m_comboFormat, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
}

void CServerLogPrintSaveOptionsDlg::InitializeControls() {
    if (g_ppixmapServerLog) setWindowIcon(*g_ppixmapServerLog);
    if (m_print) {
        setWindowTitle(Tr("Server Log Print Options"));
        if (m_labelFormat) {
            delete m_labelFormat;
            m_labelFormat = nullptr;
        }
        m_comboFormat->hide();
        m_group->setTitle(Tr("Print Options"));
    } else {
        setWindowTitle(Tr("Server Log Save Options"));
        m_group->setTitle(Tr("Save Options"));
    }
    m_editFromPage->setText(QStringLiteral("1"));
    m_editThroughPage->setText(QString::number(m_pages));
    m_editFromPage->setValidator(m_pageValidator);
    m_editThroughPage->setValidator(m_pageValidator);
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (QDateEdit* edit : {m_dateFrom, m_dateThrough}) {
        edit->setDisplayFormat(format);
        edit->setDate(QDate::currentDate());
    }
    m_comboFormat->clear();
    m_comboFormat->addItem(Tr("HTML"));
    m_comboFormat->addItem(Tr("Tab-delimited columns"));
    m_comboFormat->setCurrentIndex(0);
    setFixedHeight(sizeHint().height());
    setMinimumWidth(sizeHint().width());
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
    connect(m_radioDateRange, &QRadioButton::toggled, this, &CServerLogPrintSaveOptionsDlg::slotDateRangeOptionToggled,
            Qt::UniqueConnection);
    connect(m_radioPages, &QRadioButton::toggled, this, &CServerLogPrintSaveOptionsDlg::slotPageRangeOptionToggled,
            Qt::UniqueConnection);
    connect(m_buttonOK, &QPushButton::clicked, this, &CServerLogPrintSaveOptionsDlg::accept, Qt::UniqueConnection);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject, Qt::UniqueConnection);
    m_radioCurrentPage->setChecked(true);
    slotDateRangeOptionToggled(false);
    slotPageRangeOptionToggled(false);
}

int CServerLogPrintSaveOptionsDlg::exec() {
    InitializeControls();
    return CMOXDialog::exec();
}

void CServerLogPrintSaveOptionsDlg::slotDateRangeOptionToggled(bool on) {
    m_dateFrom->setEnabled(on);
    m_dateThrough->setEnabled(on);
}

void CServerLogPrintSaveOptionsDlg::slotPageRangeOptionToggled(bool on) {
    m_editFromPage->setEnabled(on);
    m_editThroughPage->setEnabled(on);
}

void CServerLogPrintSaveOptionsDlg::Warn(const char* text, QWidget* focus) {
    VRMessageBox(CZQString(text), this, QMessageBox::Warning);
    if (focus) focus->setFocus();
}

void CServerLogPrintSaveOptionsDlg::accept() {
    if (m_radioPages->isChecked()) {
        const uint32_t from = GetFromPage(), through = GetThroughPage();
        if (from == 0 && through == 0)
            return Warn("Error: Invalid \"From\" and \"Through\" page numbers.", m_editFromPage);
        if (from == 0) return Warn("Error: Invalid \"From\" page number.", m_editFromPage);
        if (through == 0) return Warn("Error: Invalid \"Through\" page number.", m_editThroughPage);
        if (through < from)
            return Warn("Error: The \"From\" page selected is greater than the \"Through\" page selected.",
                        m_editFromPage);
    } else if (m_radioDateRange->isChecked() && m_dateThrough->date() < m_dateFrom->date()) {
        return Warn("Error: The \"From\" date selected is greater than the \"Through\" date selected.", m_dateFrom);
    }
    QDialog::accept();
}

int CServerLogPrintSaveOptionsDlg::GetSelectedOption() const {
    if (m_radioAll->isChecked()) return kAll;
    if (m_radioPages->isChecked()) return kPageRange;
    if (m_radioDateRange->isChecked()) return kDateRange;
    return kCurrentPage;
}

uint32_t CServerLogPrintSaveOptionsDlg::GetFromPage() const { return PageOf(m_editFromPage); }

uint32_t CServerLogPrintSaveOptionsDlg::GetThroughPage() const { return PageOf(m_editThroughPage); }

CVRDateTime CServerLogPrintSaveOptionsDlg::GetFromDate() const { return StartOfDay(m_dateFrom->date()); }

void CServerLogPrintSaveOptionsDlg::GetFromDate(CVRDateTime& out) const { out = GetFromDate(); }

CVRDateTime CServerLogPrintSaveOptionsDlg::GetThroughDate() const {
    CVRDateTime last = StartOfDay(m_dateThrough->date());
    last.IncrementByDays(1);
    last.IncrementBySeconds(-1);
    return last;
}

void CServerLogPrintSaveOptionsDlg::GetThroughDate(CVRDateTime& out) const { out = GetThroughDate(); }

bool CServerLogPrintSaveOptionsDlg::IsReportFormatHTML() const { return m_comboFormat->currentIndex() == 0; }
