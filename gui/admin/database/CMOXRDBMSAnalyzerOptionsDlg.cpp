/*
 * Shows the analyzer options as three groups of check boxes and turns the ticks back into a list
 * of option names. The names move from the caller's list into the dialog's own copy, from there
 * into check states, and back into the copy when OK is pressed. The caller fetches them with
 * GetAnalyzerOptions after the dialog was accepted. Option tables fix which rows exist, and a
 * group with fewer than two rows is shown in a plainer form.
 */
#include "gui/admin/database/CMOXRDBMSAnalyzerOptionsDlg.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/CDbRepository.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CRDBMSAnalyzerOptions", text); }

// Changes the check states only; m_options keeps its old names until OK collects the ticks.
void SetAllChecked(QListWidget* list, bool checked) {
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

CMOXRDBMSAnalyzerOptionsDlg::CMOXRDBMSAnalyzerOptionsDlg(CMOXClientDoc* doc, QWidget* parent,
                                                         const CZQStringList& options)
    : CMOXDialog(doc, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // A private copy, counted from 1, so that nothing done in the dialog touches the caller's
    // list.
    for (uint32_t i = 1; i <= options.GetCount(); ++i) m_options.AddStringToList(*options.GetStringAt(i));
    setModal(true);
    // Creates the lists and buttons that the steps below use, so it has to come first.
    BuildForm();
    PresentGroup(m_listAnalyzeOnly, m_buttonSelectAllAnalyzeOnly, m_buttonSelectNoneAnalyzeOnly,
                 kNumDynamicAnalyzeOnlyOptions);
    PresentGroup(m_listAnalyzeAndRepair, m_buttonSelectAllAnalyzeAndRepair,
                 m_buttonSelectNoneAnalyzeAndRepair, kNumDynamicAnalyzeAndRepairOptions);
    PresentGroup(m_listRepairOnly, m_buttonSelectAllRepairOnly, m_buttonSelectNoneRepairOnly,
                 kNumDynamicRepairOnlyOptions);
    // Runs before the buttons are connected, so the rows already exist when a Select All or Select
    // None press can arrive.
    PopulateControlsFromOptions();
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXRDBMSAnalyzerOptionsDlg::slotOK);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXRDBMSAnalyzerOptionsDlg::slotCancel);
    connect(m_buttonSelectAllAnalyzeOnly, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerOptionsDlg::slotSelectAllAnalyzeOnly);
    connect(m_buttonSelectNoneAnalyzeOnly, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerOptionsDlg::slotSelectNoneAnalyzeOnly);
    connect(m_buttonSelectAllAnalyzeAndRepair, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerOptionsDlg::slotSelectAllAnalyzeAndRepair);
    connect(m_buttonSelectNoneAnalyzeAndRepair, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerOptionsDlg::slotSelectNoneAnalyzeAndRepair);
    connect(m_buttonSelectAllRepairOnly, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerOptionsDlg::slotSelectAllRepairOnly);
    connect(m_buttonSelectNoneRepairOnly, &QPushButton::clicked, this,
            &CMOXRDBMSAnalyzerOptionsDlg::slotSelectNoneRepairOnly);
}

// Hands the new list and buttons back through the reference parameters, which the caller binds to
// its members. The group owns them through Qt parenting; adding the group itself to the dialog's
// layout is left to the caller.
QGroupBox* CMOXRDBMSAnalyzerOptionsDlg::BuildGroup(const QString& title, QListWidget*& list,
                                                   QPushButton*& all, QPushButton*& none) {
    auto* group = new QGroupBox(title, this);
    auto* inner = new QVBoxLayout(group);
    list = new QListWidget(group);
    list->setFrameShape(QFrame::StyledPanel);
    list->setFrameShadow(QFrame::Sunken);
    inner->addWidget(list);
    auto* row = new QHBoxLayout();
    all = new QPushButton(Tr("Select All"), group);
    none = new QPushButton(Tr("Select None"), group);
    row->addWidget(all);
    row->addWidget(none);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inner->addLayout(row);
    return group;
}

void CMOXRDBMSAnalyzerOptionsDlg::BuildForm() {
    setObjectName(QStringLiteral("CRDBMSAnalyzerOptions"));
    setWindowTitle(Tr("Analyze and Repair Options"));
    if (g_ppixmapAnalyzeUtil) setWindowIcon(*g_ppixmapAnalyzeUtil);
    resize(505, 510);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_groupAnalyzeOnly = BuildGroup(Tr("Analyze Only"), m_listAnalyzeOnly, m_buttonSelectAllAnalyzeOnly,
                                    m_buttonSelectNoneAnalyzeOnly);
    // Equal minimum and maximum fix the height at 25 pixels, enough for about one row. A longer
    // option table for this group would need a larger height here; the Repair Only list below is
    // fixed in the same way.
    m_listAnalyzeOnly->setMinimumHeight(25);
    m_listAnalyzeOnly->setMaximumHeight(25);
    m_groupAnalyzeAndRepair =
        BuildGroup(Tr("Analyze and Repair"), m_listAnalyzeAndRepair, m_buttonSelectAllAnalyzeAndRepair,
                   m_buttonSelectNoneAnalyzeAndRepair);
    m_listAnalyzeAndRepair->setMinimumWidth(350);
    m_listAnalyzeAndRepair->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the view measure one row and reuse the size, which holds only while all rows have the
    // same height.
    m_listAnalyzeAndRepair->setUniformItemSizes(true);
    m_groupRepairOnly = BuildGroup(Tr("Repair Only"), m_listRepairOnly, m_buttonSelectAllRepairOnly,
                                   m_buttonSelectNoneRepairOnly);
    m_listRepairOnly->setMinimumHeight(25);
    m_listRepairOnly->setMaximumHeight(25);
    m_listRepairOnly->setBaseSize(m_listRepairOnly->baseSize().width(), 25);
    layout->addWidget(m_groupAnalyzeOnly);
    layout->addWidget(m_groupAnalyzeAndRepair);
    layout->addWidget(m_groupRepairOnly);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_buttonOK = MOXRowButton(this, Tr("OK"));
    // Makes Enter press OK while no other auto-default button has the focus.
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"));
    layout->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}));
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    // Follows the groups from top to bottom and ends with OK and Cancel. Each call links one pair,
    // so a control added in between needs both neighbouring links changed.
    QWidget::setTabOrder(m_listAnalyzeOnly, m_buttonSelectAllAnalyzeOnly);
    QWidget::setTabOrder(m_buttonSelectAllAnalyzeOnly, m_buttonSelectNoneAnalyzeOnly);
    QWidget::setTabOrder(m_buttonSelectNoneAnalyzeOnly, m_listAnalyzeAndRepair);
    QWidget::setTabOrder(m_listAnalyzeAndRepair, m_buttonSelectAllAnalyzeAndRepair);
    QWidget::setTabOrder(m_buttonSelectAllAnalyzeAndRepair, m_buttonSelectNoneAnalyzeAndRepair);
    QWidget::setTabOrder(m_buttonSelectNoneAnalyzeAndRepair, m_listRepairOnly);
    QWidget::setTabOrder(m_listRepairOnly, m_buttonSelectAllRepairOnly);
    QWidget::setTabOrder(m_buttonSelectAllRepairOnly, m_buttonSelectNoneRepairOnly);
    QWidget::setTabOrder(m_buttonSelectNoneRepairOnly, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
}

// Both tests below hold for a count of 0 or 1 and fail from 2 on. A single option thus loses its
// Select All and Select None buttons and its frame, while a group of two keeps the normal list
// look.
void CMOXRDBMSAnalyzerOptionsDlg::PresentGroup(QListWidget* list, QPushButton* all, QPushButton* none,
                                               int32_t count) {
    if (count < 2) {
        all->hide();
        none->hide();
    }
    if (count <= 1) {
        list->setFrameShape(QFrame::NoFrame);
        // Takes the window's own background, so a single row looks like a plain check box on the
        // dialog and not like a list.
        list->setStyleSheet(QStringLiteral("background-color: palette(window)"));
        // Switches off row highlighting only; the check box can still be ticked.
        list->setSelectionMode(QAbstractItemView::NoSelection);
    }
}

// Adds one row per table entry. The text shown and the option name are kept apart, so wording can
// change without touching the names that are passed around. A name in m_options without a table
// entry simply gets no row.
void CMOXRDBMSAnalyzerOptionsDlg::FillList(QListWidget* list, const RDBMSAnalyzerOptionEntry* table,
                                           int32_t count) {
    list->clear();
    for (int32_t i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(QString::fromLatin1(table[i].displayText));
        item->setData(Qt::UserRole, QString::fromLatin1(table[i].optionName));
        // A list item shows a check box only once it has a check state, so unticked rows need an
        // explicit Qt::Unchecked.
        item->setData(Qt::CheckStateRole,
                      m_options.IsStringInList(table[i].optionName, true) ? Qt::Checked : Qt::Unchecked);
        list->addItem(item);
    }
}

void CMOXRDBMSAnalyzerOptionsDlg::PopulateControlsFromOptions() {
    FillList(m_listAnalyzeOnly, listDynamicAnalyzeOnlyOptions, kNumDynamicAnalyzeOnlyOptions);
    FillList(m_listAnalyzeAndRepair, listDynamicAnalyzeAndRepairOptions, kNumDynamicAnalyzeAndRepairOptions);
    FillList(m_listRepairOnly, listDynamicRepairOnlyOptions, kNumDynamicRepairOnlyOptions);
}

// Rebuilds the list from nothing but the ticks, in group order and then row order. Ticking the
// first row of Analyze Only and the second of Analyze and Repair gives two names in that order.
// Names that came in without a matching row are gone afterwards.
void CMOXRDBMSAnalyzerOptionsDlg::PopulateOptionsFromControls() {
    m_options.EmptyListAndDeleteContents();
    for (QListWidget* list : {m_listAnalyzeOnly, m_listAnalyzeAndRepair, m_listRepairOnly})
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            if (item->checkState() != Qt::Checked) continue;
            // The name went in as Latin-1 and comes out as UTF-8. The bytes are the same only for
            // ASCII, so option names in the tables have to stay ASCII to be recognized again.
            m_options.AddStringToList(CZQString(item->data(Qt::UserRole).toString().toUtf8().constData()));
        }
}

// Gives the list as of the last OK, or the one passed in if OK was not pressed; ticks alone do not
// show up here. Whatever the target held before is deleted.
void CMOXRDBMSAnalyzerOptionsDlg::GetAnalyzerOptions(CZQStringList& options) const {
    options.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= m_options.GetCount(); ++i) options.AddStringToList(*m_options.GetStringAt(i));
}

void CMOXRDBMSAnalyzerOptionsDlg::slotOK() {
    // Collected before the dialog ends, because the caller reads the names as soon as exec()
    // returns Accepted.
    PopulateOptionsFromControls();
    done(QDialog::Accepted);
}

// The ticks are dropped with the dialog, since m_options was not rebuilt from them.
void CMOXRDBMSAnalyzerOptionsDlg::slotCancel() { done(QDialog::Rejected); }

// This slot and the five after it differ only in the list and the state they set. In a group with
// fewer than two options the buttons that lead here are hidden.
void CMOXRDBMSAnalyzerOptionsDlg::slotSelectAllAnalyzeOnly() { SetAllChecked(m_listAnalyzeOnly, true); }
void CMOXRDBMSAnalyzerOptionsDlg::slotSelectNoneAnalyzeOnly() { SetAllChecked(m_listAnalyzeOnly, false); }
void CMOXRDBMSAnalyzerOptionsDlg::slotSelectAllAnalyzeAndRepair() {
    SetAllChecked(m_listAnalyzeAndRepair, true);
}
void CMOXRDBMSAnalyzerOptionsDlg::slotSelectNoneAnalyzeAndRepair() {
    SetAllChecked(m_listAnalyzeAndRepair, false);
}
void CMOXRDBMSAnalyzerOptionsDlg::slotSelectAllRepairOnly() { SetAllChecked(m_listRepairOnly, true); }
void CMOXRDBMSAnalyzerOptionsDlg::slotSelectNoneRepairOnly() { SetAllChecked(m_listRepairOnly, false); }
