#include "gui/admin/serverlog/CDeleteLogByDateDlg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/VRQtUtils.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ViewServerLog", text); }

}  // namespace

CDeleteLogByDateDlg::CDeleteLogByDateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& /*title*/)
    : CMOXDialog(doc, kMOXDialogType_DeleteLogByDateDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setObjectName(QStringLiteral("DeleteLogByDate"));
    resize(252, 102);
    setWindowTitle(Tr("Delete by Date"));
    setAccessibleName(Tr("Delete log by date dialog"));
    setAccessibleDescription(Tr("Use this dialog to delete older server log entries"));
    auto* column = new QVBoxLayout(this);
    m_labelDeleteOlderThan = new QLabel(Tr("Delete log entries older than:"), this);
    m_datetimeDeleteOlderThan = new QDateTimeEdit(this);
    m_datetimeDeleteOlderThan->setObjectName(QStringLiteral("m_datetimeDeleteOlderThan"));
    m_datetimeDeleteOlderThan->setAccessibleName(Tr("delete older than date time edit"));
    m_datetimeDeleteOlderThan->setAccessibleDescription(Tr("Entries older than this go"));
    const QLocale locale;
    m_datetimeDeleteOlderThan->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                                locale.timeFormat(QLocale::ShortFormat));
    m_datetimeDeleteOlderThan->setDateTime(QDateTime::currentDateTime());
    m_labelDeleteOlderThan->setBuddy(m_datetimeDeleteOlderThan);
    column->addWidget(m_labelDeleteOlderThan);
    column->addWidget(m_datetimeDeleteOlderThan);
    m_buttonOk = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"));
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}));
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    setMaximumHeight(sizeHint().height());
}
