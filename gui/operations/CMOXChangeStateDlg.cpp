/*
 * Lets the user pick a destination workflow state and type a comment, then asks the server to move
 * the listed files or the one repository there. An opener constructs the dialog, may set the
 * public version fields, and calls exec, which builds the form and fills the state combo before
 * the event loop starts. The mode settled at that point, repository or files, decides which states
 * are offered and later how the paths are built. OK runs accept, which checks the input, opens a
 * connection and leaves the signature and the request to SendStates. After a rejected dialog the
 * opener has to look at IsLogOffRequested, since an ended session also closes it that way.
 */
#include "gui/operations/CMOXChangeStateDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CEmailTemplate.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "gui/run/CMOXElectronicSignatureDlg.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ChangeState", text); }

const char kErrorPrefix[] = "Error setting state: ";

}  // namespace

// Creates no widgets: the widget pointers stay null until InitializeCtrls runs. The file list is
// kept as a bare pointer, so it must outlive the dialog.
CMOXChangeStateDlg::CMOXChangeStateDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch,
                                       const CMOXFileList* files, uint32_t presetState)
    : CMOXDialog(doc, kMOXDialogType_ChangeState, parent), m_branch(branch), m_files(files),
      m_stateId(presetState) {
    // The form's size is the reference size of the first show.
    m_requestedWidth = 396;
    m_requestedHeight = 313;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

// Defined here because the header only forward-declares CMOXStateList, and the unique_ptr member
// needs the complete type to delete it.
CMOXChangeStateDlg::~CMOXChangeStateDlg() = default;

void CMOXChangeStateDlg::BuildForm() {
    setObjectName(QStringLiteral("ChangeState"));
    setWindowTitle(Tr("State Change Comments"));
    setAccessibleName(Tr("Change state dialog"));
    setAccessibleDescription(Tr("Use this dialog to move files to another workflow state"));
    // The same numbers as the requested size in the constructor; change both together.
    resize(396, 313);
    setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(Tr(name));
        edit->setAccessibleDescription(Tr(name));
        return edit;
    };
    // The buddy gives the & in a caption its effect: Alt+S moves the focus to the state combo,
    // since a label cannot take it itself.
    auto caption = [this](const char* text, QWidget* buddy) {
        auto* label = new QLabel(Tr(text), this);
        label->setBuddy(buddy);
        return label;
    };
    m_editBranch = field("display branch");
    m_labelBranch = caption("Branch:", m_editBranch);
    m_editFiles = field("display files");
    m_labelFiles = caption("Files:", m_editFiles);
    m_comboNewState = new QComboBox(this);
    m_comboNewState->setAccessibleName(Tr("new state combo box"));
    m_comboNewState->setAccessibleDescription(Tr("the state the files move to"));
    m_labelNewState = caption("New &State:", m_comboNewState);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    grid->addWidget(m_labelNewState, 2, 0);
    grid->addWidget(m_comboNewState, 2, 1);
    column->addLayout(grid);
    m_editComments = new QTextEdit(this);
    m_editComments->setAccessibleName(Tr("Enter comments"));
    m_editComments->setAccessibleDescription(Tr("the comment of the state change"));
    m_labelComments = caption("&Comments:", m_editComments);
    column->addWidget(m_labelComments);
    column->addWidget(m_editComments);
    m_checkRecursive = new QCheckBox(Tr("Change state &recursively"), this);
    m_checkRecursive->setAccessibleName(Tr("change state recursively check box"));
    m_checkRecursive->setAccessibleDescription(Tr("change the state of the repository's contents too"));
    m_buttonOk = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("change the state"));
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"),
                                  Tr("close without changing the state"));
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch, {m_checkRecursive}));
    // Each call only places its second widget after its first, so the pairs have to form one chain
    // in this order.
    setTabOrder(m_editBranch, m_editFiles);
    setTabOrder(m_editFiles, m_comboNewState);
    setTabOrder(m_comboNewState, m_editComments);
    setTabOrder(m_editComments, m_checkRecursive);
    setTabOrder(m_checkRecursive, m_buttonOk);
    setTabOrder(m_buttonOk, m_buttonCancel);
}

// Relies on m_repositoryMode being set already. Without a state list from the cache the combo
// stays empty but enabled; accept then still uses a preset state, and reports an invalid state if
// there is none.
void CMOXChangeStateDlg::FillStates() {
    CMOXClientDoc* doc = GetClientDoc();
    const std::shared_ptr<CMOXStateList> states = doc ? doc->ClientCache()->GetStateList(this) : nullptr;
    if (!states) return;
    const CMOXFileListObj* first = m_files ? m_files->FetchMOXFileListObjAt(1) : nullptr;
    bool valid = first != nullptr;
    // A preset state is fixed: the disabled combo only shows it, and accept takes the number from
    // m_stateId. If the number is not in the list the combo is blank, yet the preset is still what
    // gets sent.
    if (m_stateId != kNoState) {
        const CMOXState* preset = states->FindStateWithStateID(m_stateId);
        if (preset) AddShownName(*m_comboNewState, preset->GetName(), QVariant(uint(m_stateId)));
        m_comboNewState->setEnabled(false);
        return;
    }
    // A repository goes on when it inherits the workflow or names a known one.
    if (valid && first->IsRepository() && first->m_stateID != CMOXWorkflowList::kDefaultWorkflowID) {
        // For a repository item m_stateID is looked up as a workflow number, not as a state.
        const std::shared_ptr<CMOXWorkflowList> workflows = doc->ClientCache()->GetWorkflowList(this);
        valid = workflows && workflows->FindWorkflowWithID(first->m_stateID);
    }
    if (valid && !m_repositoryMode) {
        // The start state is the version's, else the workflow's default.
        if (!m_versionText.IsEmpty() && m_versionStateId == kNoState)
            m_versionStateId = CMOXClientDoc::kStateOfWorkflowInitial;
        // Passed by address, so the call can replace the start state. The result is stored back
        // because the loop below compares it with each offered state to preselect one.
        uint32_t current = m_versionStateId;
        m_offeredStates.reset(doc->GetValidDestStates(m_files, m_versionStateId, &current, true));
        m_versionStateId = current;
        // A null answer leaves the combo empty (OK then says the state is
        // not valid); an empty list means no valid states.
        if (!m_offeredStates) return;
    } else if (valid) {
        // Unlike the file case above, a null answer here ends in the "<No valid states>" branch.
        m_offeredStates.reset(doc->GetValidOverrideStates(m_files, CMOXClientDoc::kStateOfEachFile));
    }
    // No state applies: nothing to choose.
    valid = valid && m_offeredStates && m_offeredStates->GetCount() > 0;
    if (!valid) {
        m_comboNewState->addItem(Tr("<No valid states>"));
        m_comboNewState->setEnabled(false);
        m_buttonOk->setEnabled(false);
        m_checkRecursive->setChecked(true);
        m_checkRecursive->setEnabled(false);
        return;
    }
    // These lists count from 1, so the last index is GetCount() itself.
    for (uint32_t i = 1; i <= m_offeredStates->GetCount(); ++i) {
        const CMOXState* state = m_offeredStates->FetchStateAt(i);
        // The state number travels as item data, and accept reads it back with toUInt; the shown
        // name is never parsed.
        AddShownName(*m_comboNewState, state->GetName(), QVariant(uint(state->GetDBRecordID())));
        if (!m_versionText.IsEmpty() && state->GetDBRecordID() == m_versionStateId)
            m_comboNewState->setCurrentIndex(m_comboNewState->count() - 1);
    }
}

// The order matters: BuildForm creates the widgets the rest uses, and the mode must be known
// before FillStates. The signals are connected last, so the check box change in FillStates reaches
// no slot. Every call builds a new form, so run exec once per object.
void CMOXChangeStateDlg::InitializeCtrls() {
    setModal(true);
    BuildForm();
    // Replaces the title BuildForm has set.
    setWindowTitle(Tr("Change State"));
    if (g_ppixmapChangeState) setWindowIcon(*g_ppixmapChangeState);
    m_editBranch->setText(ToShownQString(m_branch));
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    const CMOXFileListObj* first = m_files ? m_files->FetchMOXFileListObjAt(1) : nullptr;
    // True only for a single item that is a repository. A repository selected together with a file
    // gives file mode, where SendStates leaves the repository out.
    m_repositoryMode = m_files && m_files->GetCount() == 1 && first && first->IsRepository();
    PopulateFileListToEditor(m_files, m_editFiles);
    FillStates();
    m_checkRecursive->setVisible(m_repositoryMode);
    m_editComments->setAcceptRichText(false);
    for (QPushButton* button : {m_buttonOk, m_buttonCancel}) SetQtMacSizeFix(button);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXChangeStateDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CMOXChangeStateDlg::slotRecursiveToggled);
}

int CMOXChangeStateDlg::exec() {
    InitializeCtrls();
    return CMOXDialog::exec();
}

void CMOXChangeStateDlg::slotRecursiveToggled(bool /*checked*/) {}

void CMOXChangeStateDlg::LogOffOrTell(QWidget* parent) const {
    if (MOXLogOffWhenDone(GetClientDoc())) return;
    MOXShowFailure(parent, CZQString(kErrorPrefix), CMOXResult::Of(kCmdStatusNotLoggedIn),
                   g_ppixmapChangeState);
}

// Expects the connection opened by accept to be still in scope. The signature is obtained first,
// and nothing is sent unless that step succeeds.
CMOXResult CMOXChangeStateDlg::SendStates(const CZQString& mainline, uint32_t stateId) {
    CMOXClientDoc* doc = GetClientDoc();
    std::unique_ptr<CElectronicSignature> signature;
    const uint8_t signed_ = MOXObtainSignatureForState(doc, nullptr, this, mainline, stateId, signature);
    CMOXResult result = CMOXResult::Of(signed_);
    if (signed_ == kCmdStatusNotLoggedIn) {
        m_logOffRequested = true;
    } else if (signed_ != kCmdStatusOK) {
        // Every other signature failure counts as a cancel, so accept shows no message and the
        // dialog stays open with its input.
        result = CMOXResult::Of(kCmdStatusCancelled);
    } else {
        CVRChangeCursor wait(Qt::WaitCursor);
        // Kept in a named variable so that the buffer behind constData() lives until the request
        // has been made.
        const QByteArray comment = m_editComments->toPlainText().toUtf8();
        CZQStringList paths;
        for (uint32_t i = 1; m_files && i <= m_files->GetCount(); ++i) {
            const CMOXFileListObj* item = m_files->FetchMOXFileListObjAt(i);
            if (!item || (item->IsRepository() && !m_repositoryMode)) continue;
            // In file mode a repository path "main/src" and the name "a.cpp" give
            // "main/src/a.cpp"; in repository mode "main/src" is sent as it is.
            CZQString path = item->m_repositoryPath;
            if (!m_repositoryMode) {
                path += "/";
                path += item->m_name;
            }
            paths.AddStringToList(path);
        }
        // A change the server refuses for any file is reported, with the
        // server's text (taken before the closing request clears it).
        result = doc->Comms()->SetStates(m_branch, paths, m_versionText, stateId,
                                         CZQString::fromUTF8(comment.constData()),
                                         m_repositoryMode && m_checkRecursive->isChecked(), signature.get());
        doc->Comms()->DoneWithMultipleTransactions();
    }
    return result;
}

// Checks the comment first, then the state, and only then connects. The dialog closes on success
// or on an ended session; after any other outcome it stays open for another try.
void CMOXChangeStateDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXFileListObj* first = m_files ? m_files->FetchMOXFileListObjAt(1) : nullptr;
    CZQString mainline;
    // The first item alone decides the mainline, and with it the comment rule and the signature
    // request for the whole list.
    if (first) GetRootFromRepoPath(first->m_repositoryPath, mainline);
    const std::shared_ptr<CMOXMainlineOptions> options =
        doc ? doc->ClientCache()->GetMainlineOptions(mainline, false, this) : nullptr;
    if (options) {
        const int minimum = CMOXClientCacheManager::MinimumCommentLength(*options, kCommentForStateChange);
        // With a minimum of 10, nine characters are refused and ten pass; spaces count too. When
        // no options are available the length is not checked.
        if (m_editComments->toPlainText().length() < minimum) {
            CZQString text;
            text.Format(256, "Error setting state: Comments must be at least %d characters long.", minimum);
            VRMessageBox(text, this, QMessageBox::Warning);
            m_editComments->setFocus();
            return;
        }
    }
    uint32_t stateId = m_stateId;
    // The combo's enabled state tells a preset from an earlier choice. After a failed attempt
    // m_stateId already holds a number, but the combo is still enabled and is read again, so a
    // changed selection counts.
    if (!(m_stateId != kNoState && !m_comboNewState->isEnabled())) {
        const QVariant data = m_comboNewState->currentData();
        if (data.isValid()) stateId = m_stateId = data.toUInt();
    }
    if (stateId == kNoState) {
        VRMessageBox(CZQString("Error setting state: Invalid destination state."), this, QMessageBox::Warning);
        return;
    }
    // Declared outside the block so that the connection scope has ended before the dialog closes
    // or a failure box waits for the user.
    CMOXResult result = CMOXResult::Of(kCmdStatusGeneralError);
    {
        CMOXConnectionScope connection(doc, false, kCmdStatusGeneralError);
        result = doc && doc->Comms() ? doc->Comms()->ResultOf(connection.Status())
                                     : CMOXResult::Of(connection.Status());
        if (result.Ok()) result = SendStates(mainline, stateId);
    }
    if (result.Ok()) {
        QDialog::accept();
    } else if (result.status == kCmdStatusNotLoggedIn) {
        // The server ended the session, at the signature or at the change
        // itself: the opener logs off.
        m_logOffRequested = true;
        reject();
    } else if (!result.Cancelled()) {
        MOXShowFailure(this, CZQString(kErrorPrefix), result, g_ppixmapChangeState);
    }
}
