/*
 * Builds a group box with two captioned, read-only fields and fills them from one record at a
 * time. The constructor creates and lays out the widgets; after that, captions and contents change
 * independently, with SetRenamableFields touching the labels and DisplayFieldsForRecord the edits.
 * Both accept null, and neither keeps the pointer it is given.
 */
#include "gui/issues/CMOXBrindelItemDetailsPane.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXZQDefectColumns.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("BrindelItemDetailsPane", text); }

// The colon is added to the tracker's name here, while the fallback brings its own as part of the
// translated text: "Title" gives "Title:", and an empty name gives the translation of "Summary:".
QString FieldLabel(const CZQString* name, const char* fallback) {
    if (name == nullptr || name->IsEmpty()) return Tr(fallback);
    return ToShownQString(*name) + QStringLiteral(":");
}

}  // namespace

CMOXBrindelItemDetailsPane::CMOXBrindelItemDetailsPane(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("BrindelItemDetailsPane"));
    setTitle(Tr("Details"));
    resize(750, 250);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_labelSummary = new QLabel(Tr("Summary:"), this);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    m_labelSummary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editSummary = new QLineEdit(this);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    m_labelSummary->setBuddy(m_editSummary);
    m_labelDescription = new QLabel(Tr("Description:"), this);
    m_labelDescription->setObjectName(QStringLiteral("m_labelDescription"));
    m_labelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_editDescription = new QTextEdit(this);
    m_editDescription->setObjectName(QStringLiteral("m_editDescription"));
    // Tab moves the focus on to the next widget instead of being handled as text input.
    m_editDescription->setTabChangesFocus(true);
    m_labelDescription->setBuddy(m_editDescription);
    gridLayout->addWidget(m_labelSummary, 0, 0);
    gridLayout->addWidget(m_editSummary, 0, 1);
    gridLayout->addWidget(m_labelDescription, 1, 0);
    gridLayout->addWidget(m_editDescription, 1, 1);
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editSummary, window, true);
    SetQtWidgetReadOnly(m_editDescription, window, true);
}

void CMOXBrindelItemDetailsPane::SetRenamableFields(const CMOXZQDefectRenamableFields* fields) {
    m_labelSummary->setText(FieldLabel(fields ? &fields->m_summaryLabel : nullptr, "Summary:"));
    m_labelDescription->setText(FieldLabel(fields ? &fields->m_descriptionLabel : nullptr, "Description:"));
}

void CMOXBrindelItemDetailsPane::DisplayFieldsForRecord(const CMOXExpandedZQCoreItemRecord* record) {
    // Clearing comes before the null test, so passing null leaves nothing of the previously shown
    // item behind.
    m_editSummary->clear();
    m_editDescription->clear();
    if (record == nullptr) return;
    m_editSummary->setText(ToShownQText(record->GetSummary(), false));
    // setPlainText shows markup in the description literally; setText would guess the format and
    // could render it as rich text.
    m_editDescription->setPlainText(ToShownQText(record->m_description, true));
}
