/*
 * Lets one field label be edited: the constructor builds the form, writes the term's default name
 * into the description line and loads the record's present label into the edit box. Nothing
 * reaches the record while the user types. On OK, accept checks the trimmed text, and only text
 * that passes is written to the record, just before the dialog closes. The record pointer is kept
 * without ownership, so it must outlive the dialog; it may be null, and then the form opens empty
 * and OK stores nothing.
 */
#include "gui/admin/users/CMOXEditZQFieldLabelDlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/CMOXFieldDisplayNameList.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("EditZQFieldLabel", text); }

// Both strings are translated here, so callers pass the plain English text.
void Texts(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(Tr(description));
}

}  // namespace

CMOXEditZQFieldLabelDlg::CMOXEditZQFieldLabelDlg(QWidget* parent, CMOXClientDoc* doc, CMOXFieldDisplayName* record)
    : CMOXDialog(doc, kMOXDialogType_EditZQFieldLabelDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_record(record) {
    setModal(true);
    // The form comes first, because every later step of the constructor uses its widgets.
    BuildForm();
    setWindowTitle(Tr("Edit Field Label Value"));
    if (g_ppixmapServerOptions) setWindowIcon(QIcon(*g_ppixmapServerOptions));
    m_buttonOK->setDefault(true);
    m_buttonOK->setAutoDefault(true);
    m_buttonCancel->setAutoDefault(true);
    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    SetQtWidthToSizeHint(this, false);
    setFixedHeight(sizeHint().height());
    QString description = Tr("Description: ");
    // The default name tells the user which term is being renamed. With no record, or an id that
    // has no renamable term, the line ends after "Description: ".
    if (const MOXRenamableTerm* term = m_record ? FindMOXRenamableTerm(m_record->GetID()) : nullptr)
        description += QString::fromUtf8(term->defaultName);
    m_plabelDescription->setText(description);
    // The limit counts UTF-16 units, not bytes, so a label with accented letters can take more
    // than 32 bytes once stored.
    m_peditFieldLabel->setMaxLength(32);
    // Pairs with ShownFieldValue in accept, which reads the same box back.
    if (m_record) SetShownField(m_peditFieldLabel, m_record->GetDisplayName());
}

void CMOXEditZQFieldLabelDlg::BuildForm() {
    setObjectName(QStringLiteral("EditZQFieldLabel"));
    resize(403, 120);
    Texts(this, "Edit field label value dialog", "Use this dialog to edit field label value");
    auto* layout = new QVBoxLayout(this);
    m_plabelDescription = new QLabel(this);
    m_plabelDescription->setObjectName(QStringLiteral("m_plabelDescription"));
    layout->addWidget(m_plabelDescription);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    m_plabelFieldLabel = new QLabel(Tr("Field Label:"), this);
    m_plabelFieldLabel->setObjectName(QStringLiteral("m_plabelFieldLabel"));
    m_peditFieldLabel = new QLineEdit(this);
    m_peditFieldLabel->setObjectName(QStringLiteral("m_peditFieldLabel"));
    Texts(m_peditFieldLabel, "field label editable text", "Enter the field label value");
    m_plabelFieldLabel->setBuddy(m_peditFieldLabel);
    row->addWidget(m_plabelFieldLabel);
    row->addWidget(m_peditFieldLabel, 1);
    layout->addLayout(row);
    m_buttonOK =
        MOXRowButton(this, Tr("OK"), "m_buttonOK", Tr("ok push button"), Tr("Save changes to field label value"));
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel push button"),
                                  Tr("Cancel changes to field label value"));
    layout->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch));
    QWidget::setTabOrder(m_peditFieldLabel, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
}

void CMOXEditZQFieldLabelDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size()};
}

void CMOXEditZQFieldLabelDlg::accept() {
    const QString text = m_peditFieldLabel->text().trimmed();
    // Text is selected and focused before the message shows, so once it is dismissed typing
    // replaces the rejected label.
    auto refuse = [this](const char* message) {
        m_peditFieldLabel->selectAll();
        m_peditFieldLabel->setFocus();
        VRMessageBox(CZQString(message), this, QMessageBox::NoIcon);
    };
    if (text.isEmpty()) return refuse("Please enter a field label value.");
    // One such character anywhere is enough: "Cost: high" is refused for its colon.
    for (QChar forbidden : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('%'), QLatin1Char('&'), QLatin1Char(':')})
        if (text.contains(forbidden))
            return refuse("Field labels may not contain the '<', '>', '%', ':', or '&' characters.");
    // Left as it showed, the label keeps its own bytes, trimmed as a typed
    // one is.
    CZQString label = ShownFieldValue(m_peditFieldLabel, true);
    // The checks ran on a trimmed copy, so this value needs its own trim: "  Bug  " is stored as
    // "Bug".
    label.TrimLeft();
    label.TrimRight();
    if (m_record) m_record->SetDisplayName(label);
    CMOXDialog::accept();
}
