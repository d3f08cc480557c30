/*
 * Builds the modal check-out form and presets its controls for one mainline. The constructor
 * creates the widgets first and then hands four of them to the changelist group, which works on
 * those same widgets. InitializeCtrls comes later, when the mainline is known: it fills the
 * combos, applies the user's defaults, lets the mainline's options override the exclusive box and
 * wires OK and Cancel. Nothing here runs the check-out or fills in the branch and files texts. The
 * choices stay in the public controls for a caller to read, and hiding the dialog makes the
 * changelist group remember its state.
 */
#include "gui/operations/CVRCheckoutFilesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/run/CMOXDesktopCheckout.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// Looks texts up under the fixed context "Checkout" rather than the class name, so translation
// entries must be filed under that context. Without a matching entry Qt returns the source text
// unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("Checkout", text); }

}  // namespace

CVRCheckoutFilesDlg::CVRCheckoutFilesDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_CheckOut, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    BuildForm();
    // Must follow BuildForm: the group receives the pointers by value or reference to widgets that
    // are still null before the form exists.
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkCheckInChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    setWindowTitle(Tr("Check Out Files"));
}

// Members go before the QWidget base deletes the child widgets, so the changelist group is
// destroyed while the controls it was given still exist.
CVRCheckoutFilesDlg::~CVRCheckoutFilesDlg() = default;

// Creates the widgets and lays them out in an outer grid of two columns and rows 0 to 7. It sets
// no user defaults and connects no buttons; that is left to InitializeCtrls. Widgets get the
// dialog or a section frame as parent, so Qt owns them and the raw member pointers must not be
// deleted.
void CVRCheckoutFilesDlg::BuildForm() {
    // A name already given by the base constructor is kept.
    if (objectName().isEmpty()) setObjectName(QStringLiteral("Checkout"));
    setWindowTitle(Tr("Check Out"));
    setAccessibleName(Tr("Check out dialog"));
    setAccessibleDescription(Tr("Use this dialog to check out files"));
    resize(485, 454);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_editBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display the branch");
    m_editBranch->setReadOnly(true);
    m_editFiles = WithAccessibleTexts(new QLineEdit(this), "Files text", "display files");
    m_editFiles->setReadOnly(true);
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, Qt::AlignRight);
    m_labelFiles = FormLabel(this, "Files:", m_editFiles, Qt::AlignRight);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    m_texteditComments = WithAccessibleTexts(new QTextEdit(this), "Comments editable text", "Enter comments");
    // Tab moves on to the next control instead of inserting a tab character, which keeps the tab
    // chain set below usable from the comment field.
    m_texteditComments->setTabChangesFocus(true);
    m_labelComments = FormLabel(this, "&Comments:", m_texteditComments, Qt::AlignLeft);
    grid->addWidget(m_labelComments, 2, 0, 1, 2);
    grid->addWidget(m_texteditComments, 3, 0, 1, 2);
    m_checkExclusiveCheckout =
        FormCheckBox(this, "E&xclusive check out", "exclusive check out check box", "exclusive check out");
    grid->addWidget(m_checkExclusiveCheckout, 4, 0, 1, 2);

    m_frameChangelist =
        new CMOXProgressiveDisclosureControl(this, "m_frameChangelist", Tr("Changelist options"));
    m_frameChangelist->setFocusPolicy(Qt::TabFocus);
    // The section's controls are children of the frame, not of the dialog, so hiding or disabling
    // the frame affects them too.
    QWidget* changelist = m_frameChangelist;
    QGridLayout* changelistGrid = SectionGrid(m_frameChangelist, "gridLayout1");
    changelistGrid->setColumnStretch(1, 1);
    m_checkCheckInChangelist = FormCheckBox(changelist, "Chec&k in as part of the following changelist:",
                                            "check in as part of the following changelist check box",
                                            "Check in as part of the following changelist");
    m_comboChangelistName =
        WithAccessibleTexts(new QComboBox(changelist),
                            "check in as part of the following changelist combo box", "Select changelist ");
    m_checkShowPendingChangelistsAfter = FormCheckBox(changelist, "View &pending changelists after check out",
                                                      "view pengind changelists after check out check box",
                                                      "View pending changelists after check out");
    changelistGrid->addWidget(m_checkCheckInChangelist, 0, 0);
    changelistGrid->addWidget(m_comboChangelistName, 0, 1);
    changelistGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    changelistGrid->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    grid->addWidget(m_frameChangelist, 5, 0, 1, 2);

    m_frameAdvanced = new CMOXProgressiveDisclosureControl(this, "m_frameAdvanced", Tr("Advanced options"));
    m_frameAdvanced->setFocusPolicy(Qt::TabFocus);
    QWidget* advanced = m_frameAdvanced;
    QGridLayout* advancedGrid = SectionGrid(m_frameAdvanced, "gridLayout2");
    m_checkForce =
        FormCheckBox(advanced, "&Force file retrieval from server",
                     "force file retrieval from server check box", "force file retrieval from server");
    advancedGrid->addWidget(m_checkForce, 0, 0, 1, 3);
    // Starts at row 1 because the force box takes row 0. The two labels and two combos are member
    // pointers that get their widgets here, so this must run before the tab order list reads them.
    AddFileOptionRows(advanced, advancedGrid, 1, Qt::AlignLeft, m_labelWritableFiles, m_comboWritableFiles,
                      m_labelFileTimestamp, m_comboFileTimestamp);
    grid->addWidget(m_frameAdvanced, 6, 0, 1, 2);

    m_checkRecursive = FormCheckBox(this, "&Recursive", "recursive check box", "recursive");
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, FormText("ok push button"), FormText("Check out files"));
    // Enter triggers OK, except where the focused control uses the key itself, as the comment
    // field does for a new line.
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, FormText("cancel push button"),
                                  FormText("Cancel changes to check out"));
    QHBoxLayout* bottom = MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kSpacer, {m_checkRecursive});
    bottom->setObjectName(QStringLiteral("hboxLayout"));
    grid->addLayout(bottom, 7, 0, 1, 2);

    // Follows the visual order from top to bottom, which differs from creation order. The list
    // copies the pointers, so each widget must exist by now.
    const QList<QWidget*> order = {m_editBranch,          m_editFiles,
                                   m_texteditComments,    m_checkExclusiveCheckout,
                                   m_frameChangelist,     m_checkCheckInChangelist,
                                   m_comboChangelistName, m_checkShowPendingChangelistsAfter,
                                   m_frameAdvanced,       m_checkForce,
                                   m_comboWritableFiles,  m_comboFileTimestamp,
                                   m_checkRecursive,      m_buttonOK,
                                   m_buttonCancel};
    // Links neighbours pairwise: i = 1 puts the files field after the branch field, and the 15
    // entries give 14 links, ending with OK to Cancel.
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// Call once per dialog, before showing it: the connects at the end are not unique, so a second
// call would make one click fire accept or reject twice.
void CVRCheckoutFilesDlg::InitializeCtrls(const CZQString& mainline) {
    setWindowTitle(Tr("Check Out Files"));
    if (g_ppixmapCheckOut) setWindowIcon(*g_ppixmapCheckOut);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    m_frameAdvanced->Init(Tr("Advanced options"), this);
    m_checkRecursive->setEnabled(true);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    // The combos are filled even without a client document. The presets below use the same tables
    // and the same count of 3, so keep each pair in step.
    FillOptionCombo(m_comboWritableFiles, kMOXWritableFileTexts, 3);
    FillOptionCombo(m_comboFileTimestamp, kMOXFileDateTexts, 3);
    if (CMOXClientDoc* doc = GetClientDoc()) {
        const std::shared_ptr<CMOXMainlineOptions> options =
            doc->ClientCache()->GetMainlineOptions(mainline, true, this);
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        m_changelist->SetUp(mainline);
        m_checkExclusiveCheckout->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckOutExclusive));
        // Runs after the user's default so that the mainline wins. With a default of off and
        // multi-user check-out disallowed, the box ends up checked and greyed out. If no options
        // come back, the user's default stands and the box stays editable.
        if (options && !options->GetAllowMultiUserCheckout()) {
            m_checkExclusiveCheckout->setChecked(true);
            m_checkExclusiveCheckout->setEnabled(false);
        }
        if (m_checkRecursive->isEnabled())
            m_checkRecursive->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckOutRecursive));
        m_checkForce->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckOutForceFetch));
        PresetOptionCombo(m_comboWritableFiles, kMOXWritableFileTexts, 3,
                          defaults.GetValue(CMOXDialogDefaults::kCheckOutReplaceWritable));
        PresetOptionCombo(m_comboFileTimestamp, kMOXFileDateTexts, 3,
                          defaults.GetValue(CMOXDialogDefaults::kCheckOutFileTimestamp));
    }
    // Both slots are virtual in QDialog, so an override of accept or reject in a derived dialog is
    // what a click runs.
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the live check box, so the answer is available after the dialog closes, as long as the
// object still exists.
bool CVRCheckoutFilesDlg::WasDoneRecursively() const { return m_checkRecursive->isChecked(); }

void CVRCheckoutFilesDlg::slotExternalProcessComplete() {
    // The document can be absent, in which case there is no process to end.
    if (GetClientDoc()) GetClientDoc()->KillExternalProcess();
}

bool CVRCheckoutFilesDlg::event(QEvent* event) {
    // OK and Cancel both hide the dialog, so the group is told to remember after a cancel as well.
    // The pointer test covers events that arrive before the constructor has made the group. The
    // event still goes on to the base class.
    if (GetConfiguration() && event->type() == QEvent::Hide && m_changelist) m_changelist->Remember();
    return CMOXDialog::event(event);
}

void CVRCheckoutFilesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Assignment replaces whatever the caller's vector held, so a derived dialog adding parts must
    // append after calling this.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Section(m_frameChangelist),
             CMOXLayoutPart::Section(m_frameAdvanced)};
}
