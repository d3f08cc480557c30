/*
 * Builds the search dialog's widgets in code, then gives them their texts, and separately wires
 * them to the dialog. setupUi must run first, because retranslateUi and ConnectControls use the
 * pointers it fills. The widgets become children of the dialog, which deletes them; the form
 * object only points at them.
 */
#include "gui/framework/dialogs/MOXGenericSearchForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXRuleListWidget.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("GenericSearch", text); }

}  // namespace

void Ui_GenericSearch::setupUi(QDialog* dialog) {
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("GenericSearch"));
    dialog->resize(349, 262);
    dialog->setSizeGripEnabled(true);
    dialog->setModal(true);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    m_listwidgetRestrictions = new CMOXRuleListWidget(dialog);
    m_listwidgetRestrictions->setObjectName(QStringLiteral("m_listwidgetRestrictions"));
    m_listwidgetRestrictions->setResizeMode(QListView::Adjust);
    gridLayout->addWidget(m_listwidgetRestrictions, 0, 0);
    m_labelSummary = new QLabel(dialog);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    gridLayout->addWidget(m_labelSummary, 1, 0);
    m_editSummary = new QTextEdit(dialog);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    // Lets the Tab key leave the summary instead of typing a tab into it, which the tab order set
    // below relies on.
    m_editSummary->setTabChangesFocus(true);
    gridLayout->addWidget(m_editSummary, 2, 0);
    // Created without a parent; addLayout below hands it to the grid, which then owns it.
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->addStretch(1);
    m_buttonSearch = new QPushButton(dialog);
    m_buttonSearch->setObjectName(QStringLiteral("m_buttonSearch"));
    hboxLayout->addWidget(m_buttonSearch);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    hboxLayout->addWidget(m_buttonCancel);
    gridLayout->addLayout(hboxLayout, 3, 0);
    // Each call links just one pair, so the three calls in this order form the chain from list to
    // summary to Search to Cancel.
    QWidget::setTabOrder(m_listwidgetRestrictions, m_editSummary);
    QWidget::setTabOrder(m_editSummary, m_buttonSearch);
    QWidget::setTabOrder(m_buttonSearch, m_buttonCancel);
    // Comes last because it writes to the widgets created above.
    retranslateUi(dialog);
}

// Only sets texts, so it can be called again after a language change.
void Ui_GenericSearch::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Label Search"));
    dialog->setAccessibleName(Tr("Label search dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to search for labels"));
    m_listwidgetRestrictions->setAccessibleName(Tr("Search criteria list"));
    m_listwidgetRestrictions->setAccessibleDescription(Tr("Criteria for which files to search labels for"));
    m_labelSummary->setText(Tr("Summary"));
    m_editSummary->setAccessibleName(Tr("Search summary list"));
    m_editSummary->setAccessibleDescription(
        Tr("Summary of the search criteria to search for labels for specified files"));
    m_buttonSearch->setText(Tr("Search"));
    m_buttonSearch->setAccessibleName(Tr("search push button"));
    m_buttonSearch->setAccessibleDescription(Tr("search"));
    m_buttonCancel->setText(Tr("Cancel"));
    m_buttonCancel->setAccessibleName(Tr("cancel push button"));
    m_buttonCancel->setAccessibleDescription(Tr("cancel changes to label search"));
}

void Ui_GenericSearch::ConnectControls(QDialog* dialog,
                                       const std::function<void(QListWidgetItem*)>& restrictionChanged) {
    SetQtWidgetReadOnly(m_editSummary, dialog->palette().color(QPalette::Window), true);
    SwapQtOkCancelButtonsOnMac(m_buttonSearch, m_buttonCancel);
    SetQtMacSizeFix(m_buttonSearch);
    SetQtMacSizeFix(m_buttonCancel);
    // The dialog is the receiver in these connections, so they end when it is destroyed.
    QObject::connect(m_buttonSearch, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(m_buttonCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // itemChanged also fires when code alters a row, not just the user. Filling the list after
    // this point calls restrictionChanged for such edits, and a handler that edits rows can be
    // entered again.
    QObject::connect(m_listwidgetRestrictions, &QListWidget::itemChanged, dialog, restrictionChanged);
    QObject::connect(m_listwidgetRestrictions, &QListWidget::itemDoubleClicked, dialog, restrictionChanged);
    QObject::connect(m_listwidgetRestrictions, &CMOXRuleListWidget::signalRuleItemActivated, dialog,
                     restrictionChanged);
}
