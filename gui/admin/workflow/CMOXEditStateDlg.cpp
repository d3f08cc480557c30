/*
 * Edits the name, description and two flags of one state and has the client cache save them when
 * OK is pressed. The constructor loads the fields from the caller's state; accept() checks the
 * name, writes the fields into that state or into a fresh one held by m_created, and sends it. A
 * successful save closes the dialog, while a name already taken leaves it open for another try.
 * slotESigToggled() ties the auto reset box to the signature box, both after loading and at each
 * click.
 */
#include "gui/admin/workflow/CMOXEditStateDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXState.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("EditState", text); }

// The same limits as in the dialog that adds a state to a workflow; a change here has to be made
// there too.
constexpr int kNameLength = 32;
constexpr int kDescriptionLength = 255;

}  // namespace

// The state is lent and must outlive the dialog. When adding it may be null, and accept() then
// makes one; when adding with a state, its values fill the fields and it is sent as an addition.
CMOXEditStateDlg::CMOXEditStateDlg(CMOXClientDoc* doc, QWidget* parent, bool add, CMOXState* state)
    : CMOXDialog(doc, kMOXDialogType_EditStateDlg, parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_add(add), m_state(state) {
    m_requestedWidth = 400;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeSizeHint;
    m_fixedHeight = true;
    setModal(true);
    BuildForm();
    setWindowTitle(add ? Tr("Add State") : Tr("Edit State"));
    if (m_state) {
        // Filled through the helpers that match ShownFieldValue() in accept(), which keeps the
        // stored bytes of a field left untouched.
        SetShownField(m_editName, m_state->GetName());
        SetShownTextField(m_editDescription, m_state->GetDescription());
        m_checkSignature->setChecked(m_state->GetRequiresElectronicSignature());
        m_checkAutoReset->setChecked(m_state->GetAutoReset() != 0);
        // setChecked() does not emit clicked(), so the rule is applied by hand. A state with a
        // signature but no auto reset thus opens with auto reset ticked and locked, and OK saves
        // it that way.
        slotESigToggled();
    }
    connect(m_checkSignature, &QCheckBox::clicked, this, &CMOXEditStateDlg::slotESigToggled);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXEditStateDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CMOXEditStateDlg::~CMOXEditStateDlg() = default;

void CMOXEditStateDlg::BuildForm() {
    setObjectName(QStringLiteral("EditState"));
    resize(420, 145);
    setAccessibleName(Tr("Edit state dialog"));
    setAccessibleDescription(Tr("Use this dialog to edit state"));
    auto* grid = new QGridLayout(this);
    auto* nameLabel = new QLabel(Tr("State name:"), this);
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("m_editName"));
    m_editName->setValidator(new CQtLengthValidator(kNameLength, m_editName));
    m_editName->setAccessibleName(Tr("state name editable text"));
    m_editName->setAccessibleDescription(Tr("Enter the name of the state"));
    nameLabel->setBuddy(m_editName);
    auto* descriptionLabel = new QLabel(Tr("State description:"), this);
    m_editDescription = new QLineEdit(this);
    m_editDescription->setObjectName(QStringLiteral("m_editDescription"));
    m_editDescription->setValidator(new CQtLengthValidator(kDescriptionLength, m_editDescription));
    m_editDescription->setAccessibleName(Tr("state description editable text"));
    m_editDescription->setAccessibleDescription(Tr("Enter the description of the state"));
    descriptionLabel->setBuddy(m_editDescription);
    m_checkSignature = new QCheckBox(Tr("Electronic signature required"), this);
    m_checkSignature->setAccessibleName(Tr("electronic signature required check box"));
    m_checkSignature->setAccessibleDescription(Tr("Require an electronic signature to move a file into this state"));
    m_checkAutoReset = new QCheckBox(Tr("Automatically reset to default state when version changes"), this);
    m_checkAutoReset->setAccessibleName(Tr("automatically reset check box"));
    m_checkAutoReset->setAccessibleDescription(
        Tr("Reset a file to its workflow's default state when its version changes"));
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_editName, 0, 1);
    grid->addWidget(descriptionLabel, 1, 0);
    grid->addWidget(m_editDescription, 1, 1);
    grid->addWidget(m_checkSignature, 2, 1);
    grid->addWidget(m_checkAutoReset, 3, 1);
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("OK push button"), Tr("save the state"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("Cancel push button"), Tr("close without saving"));
    // Row 4, column 0, one row high and two columns wide, so the buttons run below both labels and
    // fields.
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}), 4, 0, 1, 2);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    SetQtMacSizeFix(m_buttonOK);
    SetQtMacSizeFix(m_buttonCancel);
}

// Ticking the signature ticks auto reset and locks it; unticking only unlocks it, and the tick
// stays until the user removes it.
void CMOXEditStateDlg::slotESigToggled() {
    const bool signature = m_checkSignature->isChecked();
    if (signature) m_checkAutoReset->setChecked(true);
    m_checkAutoReset->setEnabled(!signature);
}

void CMOXEditStateDlg::accept() {
    // A field left as it showed keeps the state's own bytes, without the
    // white space around them, as a typed name.
    CZQString name = ShownFieldValue(m_editName, true);
    name.StripWhiteSpace();
    // Emptiness is tested on the value to be saved, the brackets on the text as shown. A bracket
    // inside the name, as in "a<b", is allowed.
    if (name.IsEmpty() || m_editName->text().trimmed().startsWith(QLatin1Char('<')) ||
        m_editName->text().trimmed().endsWith(QLatin1Char('>'))) {
        VRMessageBox(CZQString(name.IsEmpty() ? "State name cannot be blank."
                                              : "State name cannot begin with '<' or end with '>'"),
                     this, QMessageBox::Warning);
        m_editName->setFocus();
        return;
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXState* state = m_state;
    if (m_add && !state) {
        // Held by the dialog, so the new state lives past this call when the save succeeds and is
        // freed with the dialog.
        m_created = std::make_unique<CMOXState>();
        state = m_created.get();
    } else if (!state) {
        // Editing without a state leaves nothing to save, so the dialog reports it and closes.
        VRMessageBox(CZQString("Error adding state: Unknown error."), this, QMessageBox::Warning);
        QDialog::accept();
        return;
    }
    state->SetName(name);
    state->SetDescription(ShownFieldValue(m_editDescription));
    state->SetRequiresElectronicSignature(m_checkSignature->isChecked());
    state->SetAutoReset(m_checkAutoReset->isChecked() ? 1 : 0);
    // m_add alone decides between adding and changing, even when the caller supplied the state to
    // add.
    const uint8_t status = doc->ClientCache()->ChangeState(state, m_add);
    if (status == kCmdStatusOK) {
        QDialog::accept();
        return;
    }
    // Frees a state made above, after which `state` may no longer be used. Since m_state stays
    // null, the next OK after a duplicate name makes a new one from the fields.
    m_created.reset();
    MOXShowFailure(this, CZQString(m_add ? "Error adding state: " : "Error editing state: "),
                   doc->Comms()->ResultOf(status));
    // Only a duplicate name keeps the dialog open. Other failures close it as accepted after the
    // message, so that result alone does not prove a save.
    if (status == kCmdStatusDuplicateName) {
        m_editName->setFocus();
        return;
    }
    QDialog::accept();
}
