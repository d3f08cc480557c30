// The attach dialog's shell: the form, the four subjects, the repository
// settings check, exec, OK and the saved layout.
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/StringUtils.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/CMOXBrindelBrowserConfiguration.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/issues/CMOXBrindelItemDetailsPane.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CRepositoryObj.h"

namespace {

// Looks the text up at run time in the "AttachToBrindel" context. Without a translation Qt returns
// the source text, so the English literals double as the fallback.
QString Tr(const char* text) { return QCoreApplication::translate("AttachToBrindel", text); }

constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
const char kTrackerTitle[] = "Attach to Pelcor ALM";

// A null pixmap gives an empty icon instead of a null dereference.
QIcon IconOf(const QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Linear search; like the other lists in this file, the array counts from 1, so index 0 is never
// read.
bool Has(const CAdvDynamicArray& list, uint32_t value) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (list.GetUInt32At(i) == value) return true;
    return false;
}

// Walks from the back so that a removal does not shift entries still to be visited, and drops
// duplicates too. The unsigned index stops at 0, so an empty list skips the loop.
void Remove(CAdvDynamicArray& list, uint32_t value) {
    for (uint32_t i = list.GetCount(); i >= 1; --i)
        if (list.GetUInt32At(i) == value) list.RemoveItemsAt(1, i);
}

// Decides which changelist events count as files for this dialog; a null event does not.
// FileEvents relies on it both for showing names and for creating attach actions.
bool CarriesFile(const CMOXChangelistEvent* event) {
    return event && (event->GetType() == 1 || event->GetType() == 5);
}

bool HasString(const CZQStringList& list, const CZQString& text) {
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (*list.GetStringAt(i) == text) return true;
    return false;
}

// True when none of the three item types can be attached in this repository. ApplySettings and
// TakeOutDisabledFiles must agree on this test, since the first skips such entries and leaves
// their files to the second.
bool AllDisabled(const CMOXZQProRepositoryIntegration& entry) {
    return entry.m_defectMode == CMOXZQProRepositoryIntegration::kDisabled &&
           entry.m_testCaseMode == CMOXZQProRepositoryIntegration::kDisabled &&
           entry.m_requirementMode == CMOXZQProRepositoryIntegration::kDisabled;
}

}  // namespace

// The function-local static is created on first use, so an editor can be set at any point of
// start-up without depending on the order of static initialisation. One editor serves all dialogs
// of the process.
CMOXAttachToBrindelDlg::FixEventEditor& CMOXAttachToBrindelDlg::FixEventEditorHook() {
    static FixEventEditor editor;
    return editor;
}

void CMOXAttachToBrindelDlg::SetFixEventEditor(FixEventEditor editor) { FixEventEditorHook() = std::move(editor); }

// Installs the function that turns a CMOXAttachRequest into a dialog run. Callers reach the dialog
// through the request and get back one of three outcomes: accepted, rejected, or the surrounding
// operation cancelled.
void CMOXAttachToBrindelDlg::RegisterAsAttachOpener() {
    MOXOpeners::Install<CMOXAttachOpener>([](const CMOXAttachRequest& request) {
        // The dialog keeps pointers to these three lists and writes into them on OK, so a request
        // lacking one of them is turned down before anything is built.
        if (!request.attachActions || !request.fixActions || !request.externalAttachments)
            return CMOXAttachOutcome::kRejected;
        CMOXAttachActionList& attaches = *request.attachActions;
        CMOXFixDefectActionList& fixes = *request.fixActions;
        CMOXExternalIssueAttachmentList& external = *request.externalAttachments;
        // A kept dialog runs again as the user left it.
        if (request.keptDialog)
            if (auto* kept = dynamic_cast<CMOXAttachToBrindelDlg*>(request.keptDialog->get())) {
                // The other fields of the request are not looked at here: the kept dialog still
                // points to the subject and the lists it was built with, so those must live as
                // long as it does.
                if (kept->exec() == QDialog::Accepted) return CMOXAttachOutcome::kAccepted;
                return kept->IsOperationCancelled() ? CMOXAttachOutcome::kCancelOperation
                                                    : CMOXAttachOutcome::kRejected;
            }
        // The subject is picked by the first field that is set: labelled files, then events, then
        // changelist. A request with both events and a changelist therefore runs on the events,
        // and one with none of the three runs on the branch and file list.
        std::unique_ptr<CMOXAttachToBrindelDlg> dialog;
        if (request.labelledFiles)
            dialog.reset(new CMOXAttachToBrindelDlg(request.doc, request.parent, request.labelledFiles, attaches,
                                                    fixes, external));
        else if (request.events)
            dialog.reset(
                new CMOXAttachToBrindelDlg(request.doc, request.parent, request.events, attaches, fixes, external));
        else if (request.changelist)
            dialog.reset(new CMOXAttachToBrindelDlg(request.doc, request.parent, request.changelistText,
                                                    request.changelist, attaches, fixes, external));
        else
            dialog.reset(new CMOXAttachToBrindelDlg(request.doc, request.parent, request.branch, request.files,
                                                    attaches, fixes, external));
        // Without a text the button stays hidden, as Initialize left it.
        if (!request.cancelText.IsEmpty()) dialog->ShowCancelOperationButton(ToQString(request.cancelText));
        CMOXAttachOutcome outcome = CMOXAttachOutcome::kRejected;
        if (dialog->exec() == QDialog::Accepted)
            outcome = CMOXAttachOutcome::kAccepted;
        else if (dialog->IsOperationCancelled())
            outcome = CMOXAttachOutcome::kCancelOperation;
        // Passes ownership to the caller, so the next request can run the same dialog again.
        // Otherwise the dialog dies on return, and its destructor puts the files it took out back
        // into the caller's list; for a kept dialog that waits until the caller drops it.
        if (request.keptDialog) request.keptDialog->reset(dialog.release());
        return outcome;
    });
}

// ------------------------------------------------------------ construction

CMOXAttachToBrindelDlg::CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, Subject subject,
                                               CMOXAttachActionList& attachActions,
                                               CMOXFixDefectActionList& fixActions,
                                               CMOXExternalIssueAttachmentList& externalAttachments)
    : CMOXDialog(doc, kMOXDialogType_AttachToBrindel, parent, kWindowFlags),
      m_subject(subject),
      m_attachActions(&attachActions),
      m_fixActions(&fixActions),
      m_externalAttachments(&externalAttachments) {
    // The four public constructors delegate to this one, which knows the kind of subject but not
    // yet the subject itself. That is why it only builds widgets and leaves Initialize to them.
    setModal(true);
    BuildForm();
}

CMOXAttachToBrindelDlg::CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& branch,
                                               CMOXFileList* files, CMOXAttachActionList& attachActions,
                                               CMOXFixDefectActionList& fixActions,
                                               CMOXExternalIssueAttachmentList& externalAttachments)
    : CMOXAttachToBrindelDlg(doc, parent, Subject::kFiles, attachActions, fixActions, externalAttachments) {
    // The subject must be stored before Initialize, which shows it and checks its repositories'
    // settings. The same order holds in the other three constructors.
    m_branch = branch;
    // Borrowed, not copied: files may be removed from the caller's list and are put back by the
    // destructor, so the list has to outlive the dialog.
    m_fileList = files;
    Initialize();
}

CMOXAttachToBrindelDlg::CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& changelistText,
                                               const CMOXChangelist* changelist, CMOXAttachActionList& attachActions,
                                               CMOXFixDefectActionList& fixActions,
                                               CMOXExternalIssueAttachmentList& externalAttachments)
    : CMOXAttachToBrindelDlg(doc, parent, Subject::kChangelist, attachActions, fixActions, externalAttachments) {
    // Kept for AddAttachActions, which writes this text into the m_mainline field of each
    // changelist action; the Files field shows the changelist's own name instead.
    m_changelistText = changelistText;
    m_changelist = changelist;
    Initialize();
}

CMOXAttachToBrindelDlg::CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent,
                                               const CMOXChangelistEventList* events,
                                               CMOXAttachActionList& attachActions,
                                               CMOXFixDefectActionList& fixActions,
                                               CMOXExternalIssueAttachmentList& externalAttachments)
    : CMOXAttachToBrindelDlg(doc, parent, Subject::kEvents, attachActions, fixActions, externalAttachments) {
    m_events = events;
    Initialize();
}

CMOXAttachToBrindelDlg::CMOXAttachToBrindelDlg(CMOXClientDoc* doc, QWidget* parent,
                                               const CMOXEnhancedLabelFileList* labelledFiles,
                                               CMOXAttachActionList& attachActions,
                                               CMOXFixDefectActionList& fixActions,
                                               CMOXExternalIssueAttachmentList& externalAttachments)
    : CMOXAttachToBrindelDlg(doc, parent, Subject::kLabelledFiles, attachActions, fixActions, externalAttachments) {
    m_labelledFiles = labelledFiles;
    // Switches off the demand for required item types: RequiredTypesMissing returns at once. The
    // repository settings are not fetched for this subject either, because CollectRepositories
    // yields nothing for it.
    m_requiredCheckOff = true;
    Initialize();
}

CMOXAttachToBrindelDlg::~CMOXAttachToBrindelDlg() {
    // The tree is a child widget and is destroyed only in the base class destructor, after the
    // members of this class. Clearing it here removes the rows while the pending lists still
    // exist.
    m_treewidgetPendingAttachments->clear();
    // The files taken out go back to the caller's list, after its others.
    for (CMOXFileListObj* file : m_filesTakenOut)
        if (m_fileList) m_fileList->AddMOXFileListObjToList(file, false, false);
    m_filesTakenOut.clear();
    m_newItems.clear();
}

// Creates and arranges the widgets without touching the document or the subject, which are not
// ready at this point. Texts with %...% codes are placeholders until Initialize replaces them.
void CMOXAttachToBrindelDlg::BuildForm() {
    setObjectName(QStringLiteral("AttachToBrindel"));
    setWindowTitle(Tr(kTrackerTitle));
    setSizeGripEnabled(true);
    resize(700, 500);
    // These repeat the size passed to resize above and have to be changed together with it.
    m_requestedWidth = 700;
    m_requestedHeight = 500;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_labelBranch = new QLabel(Tr("Branch:"), this);
    m_labelBranch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editBranch = new QLineEdit(this);
    m_editBranch->setObjectName(QStringLiteral("m_editBranch"));
    m_labelBranch->setBuddy(m_editBranch);
    m_labelFiles = new QLabel(Tr("Files:"), this);
    m_labelFiles->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editFiles = new QLineEdit(this);
    m_editFiles->setObjectName(QStringLiteral("m_editFiles"));
    m_labelFiles->setBuddy(m_editFiles);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("m_splitter"));
    // The splitter is the parent of both panes, which already makes them its children; the
    // addWidget calls further down fix their order.
    m_groupPendingAttachments = new QGroupBox(Tr("Pending Attachments"), m_splitter);
    m_groupPendingAttachments->setObjectName(QStringLiteral("m_groupPendingAttachments"));
    auto* group = new QGridLayout(m_groupPendingAttachments);
    m_treewidgetPendingAttachments = new CMOXTreeWidget(m_groupPendingAttachments, false);
    m_treewidgetPendingAttachments->setObjectName(QStringLiteral("m_treewidgetPendingAttachments"));
    m_treewidgetPendingAttachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    group->addWidget(m_treewidgetPendingAttachments, 0, 0, 1, 6);
    m_buttonAdd = Button(m_groupPendingAttachments, "m_buttonAdd", "Add...");
    m_buttonRemove = Button(m_groupPendingAttachments, "m_buttonRemove", "Remove");
    m_buttonView = Button(m_groupPendingAttachments, "m_buttonView", "View");
    m_buttonEdit = Button(m_groupPendingAttachments, "m_buttonEdit", "Edit %DFUS_L%...");
    m_buttonEnterEvent = Button(m_groupPendingAttachments, "m_buttonEnterEvent", "Fix...");
    group->addWidget(m_buttonAdd, 1, 0);
    group->addWidget(m_buttonRemove, 1, 1);
    // The empty column 2 takes the spare width, so Add and Remove stay on the left while View,
    // Edit and Fix go to the right.
    group->setColumnStretch(2, 1);
    group->addWidget(m_buttonView, 1, 3);
    group->addWidget(m_buttonEdit, 1, 4);
    group->addWidget(m_buttonEnterEvent, 1, 5);
    m_groupDetails = new CMOXBrindelItemDetailsPane(m_splitter);
    m_groupDetails->setObjectName(QStringLiteral("m_groupDetails"));
    m_groupDetails->setTitle(Tr("Details"));
    // Makes the pending group index 0 and the details index 1. The collapse and stretch settings
    // below go by these numbers: just the details pane can be folded away, and spare height is
    // shared 3 to 1.
    m_splitter->addWidget(m_groupPendingAttachments);
    m_splitter->addWidget(m_groupDetails);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, true);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);
    grid->addWidget(m_splitter, 2, 0, 1, 2);
    outer->addLayout(grid, 1);

    auto* bottom = new QHBoxLayout();
    m_buttonCancelOperation = Button(this, "m_buttonCancelOperation", "Cancel Check In");
    m_buttonOK = Button(this, "m_buttonOK", "OK");
    m_buttonOK->setDefault(true);
    m_buttonCancel = Button(this, "m_buttonCancel", "Cancel");
    bottom->addStretch(1);
    bottom->addWidget(m_buttonCancelOperation);
    bottom->addWidget(m_buttonCancel);
    bottom->addWidget(m_buttonOK);
    outer->addLayout(bottom);
    // Qt sets the tab order in pairs, so each call has to start with the widget that ended the one
    // before. The loop below carries on from m_editFiles, linking entry 0 to 1, then 1 to 2, down
    // to Cancel.
    setTabOrder(m_editBranch, m_editFiles);
    QWidget* order[] = {m_editFiles,  m_treewidgetPendingAttachments, m_buttonAdd, m_buttonRemove,
                        m_buttonView, m_buttonEdit, m_buttonEnterEvent, m_buttonCancelOperation,
                        m_buttonOK,   m_buttonCancel};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
}

// Second half of construction, run once the subject is known. The settings check comes before the
// fields are filled because it can remove files from the list, and signals are connected last, so
// nothing done here triggers a slot through them.
void CMOXAttachToBrindelDlg::Initialize() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc) {
        const bool brindel = doc->IsVUDurIntegrationEnabled();
        const CZQString provider = doc->GetExternalIssuePluginProvider();
        QString title;
        // Title and icon follow what is available: just the built-in tracker, just an external
        // provider, or the general "Attach to..." for both. With neither, the title stays empty
        // and the one from BuildForm remains.
        if (brindel && provider.IsEmpty()) {
            title = Tr(kTrackerTitle);
            setWindowIcon(IconOf(g_ppixmapZQLogoAttached));
        } else if (!brindel && !provider.IsEmpty()) {
            title = Tr("Attach to ") + ToShownQString(provider);
            setWindowIcon(IconOf(g_ppixmapAttachToExternal));
        } else if (brindel) {
            title = Tr("Attach to...");
            setWindowIcon(IconOf(g_ppixmapZQLogoAttached));
        }
        if (!title.isEmpty()) {
            setWindowTitle(title);
            setObjectName(title);
        }
    }
    // Both fields are for display: they take the window's background colour and leave the tab
    // order, although BuildForm placed them in it.
    for (QLineEdit* edit : {m_editBranch, m_editFiles}) {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    m_treewidgetPendingAttachments->setColumnCount(3);
    m_treewidgetPendingAttachments->setHeaderLabels({Tr("Summary"), Tr("Connection"), Tr("Event Pending")});
    m_treewidgetPendingAttachments->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Shown again by ShowCancelOperationButton, when the caller has an operation to cancel.
    m_buttonCancelOperation->hide();

    // The order of the tests matters: ValidateRepositoryVUDurSettings asks the server, may open
    // message boxes and may take files out, so it runs only when there is a connection and the
    // integration is on.
    const bool settingsPass = doc && doc->Comms() && doc->IsVUDurIntegrationEnabled() &&
                              ValidateRepositoryVUDurSettings();
    // One working route is enough. If the repository settings rule out the tracker but an external
    // issue plugin is active, the dialog still opens.
    if (!doc || !doc->Comms() || !(settingsPass || doc->IsExternalIssuePluginActive())) {
        // A constructor cannot report failure by a return value, so the flag does it: exec returns
        // 0 at once. The early return leaves buttons unconnected and text codes unreplaced, which
        // is why such a dialog must not be shown.
        m_cannotAttach = true;
        return;
    }
    FillSubjectFields();
    // Attachments made earlier in the same operation are loaded, so the user sees them again and
    // exec does not ask for new ones first.
    if (m_attachActions->GetCount() > 0 || m_externalAttachments->GetCount() > 0) {
        CVRChangeCursor wait(Qt::WaitCursor);
        LoadExistingAttachments();
        PopulatePendingAttachments();
        for (int c = 0; c < 3; ++c) m_treewidgetPendingAttachments->resizeColumnToContents(c);
    }
    m_buttonAdd->setIcon(IconOf(g_ppixmapAdd));
    m_buttonRemove->setIcon(IconOf(g_ppixmapDelete));
    m_buttonView->setIcon(IconOf(g_ppixmapView));
    m_buttonEdit->setIcon(IconOf(g_ppixmapEdit));
    // Without the tracker's interface an item cannot be edited here, so Edit disappears and View
    // names the item type instead.
    if (!IsLibraryLoaded()) {
        m_buttonView->setText(Tr("View %DFUS_L%"));
        m_buttonEdit->hide();
    }
    // Has to follow the setText above, whose text contains a code to replace as well.
    QtReplaceRenamableFieldCodesInWidget(this, doc);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* b : {m_buttonAdd, m_buttonRemove, m_buttonView, m_buttonEdit, m_buttonEnterEvent,
                           m_buttonCancelOperation, m_buttonOK, m_buttonCancel})
        SetQtMacSizeFix(b);
    // Called by hand because the selection signal is connected only in the next step.
    slotItemSelectionChanged();
    ConnectSignals();
}

// Fills the Branch and Files fields. Files and changelists bring their own branch; for events and
// labelled files one has to be worked out from the items, and m_branch is set to it.
void CMOXAttachToBrindelDlg::FillSubjectFields() {
    QStringList names;
    CZQString mainline;
    CZQString branch;
    // Works out one branch to show for many items. The first branch is kept until an item from a
    // different branch turns up; then the root of that item's repository path becomes the
    // mainline, and later items are ignored. For branches Dev, Dev, Fix the third item decides and
    // the mainline is shown; for Dev, Dev it is Dev. An item without a repository path cannot
    // supply a root, so its differing branch changes nothing.
    auto take = [&](const CZQString& eventBranch, const CZQString& repository) {
        if (!mainline.IsEmpty()) return;
        if (branch.IsEmpty()) {
            branch = eventBranch;
        } else if (!repository.IsEmpty() && !(eventBranch == branch)) {
            GetRootFromRepoPath(repository, mainline);
        }
    };
    switch (m_subject) {
        case Subject::kFiles:
            m_editBranch->setText(ToShownQString(m_branch));
            ShowSubjectFiles();
            return;
        case Subject::kChangelist:
            if (m_changelist) {
                m_editBranch->setText(ToShownQString(m_changelist->m_branch));
                m_editFiles->setText(ToShownQString(m_changelist->m_name));
            }
            return;
        case Subject::kEvents:
            for (const CMOXChangelistEvent* event : FileEvents()) {
                take(event->m_branch, event->m_repository);
                names << ToShownQString(event->m_name);
            }
            break;
        case Subject::kLabelledFiles:
            for (uint32_t i = 1; m_labelledFiles && i <= m_labelledFiles->GetCount(); ++i) {
                const CMOXEnhancedLabelFile* file = m_labelledFiles->FetchMOXLabelFileAt(i);
                if (!file) continue;
                take(file->m_branch, file->m_repository);
                names << ToShownQString(file->m_repository) + QStringLiteral("/") + ToShownQString(file->m_fileName);
            }
            break;
    }
    // A mainline that was found means the items span branches, so it takes precedence over the
    // first branch.
    m_branch = mainline.IsEmpty() ? branch : mainline;
    m_editBranch->setText(ToShownQString(m_branch));
    m_editFiles->setText(names.join(QStringLiteral(", ")));
}

// Gives the events that stand for files, from the event list if there is one, otherwise from the
// changelist. The pointers are borrowed from those objects. For the other two subjects the result
// is empty.
std::vector<const CMOXChangelistEvent*> CMOXAttachToBrindelDlg::FileEvents() const {
    std::vector<const CMOXChangelistEvent*> events;
    if (m_events) {
        for (uint32_t i = 1; i <= m_events->GetCount(); ++i)
            if (CarriesFile(m_events->FetchEventAt(i))) events.push_back(m_events->FetchEventAt(i));
    } else if (m_changelist) {
        for (uint32_t i = 1; i <= m_changelist->GetEventCount(); ++i)
            if (CarriesFile(m_changelist->GetEventAt(i))) events.push_back(m_changelist->GetEventAt(i));
    }
    return events;
}

// Finds out whether the actions handed in are of a different kind, or for other files, than this
// dialog would create. The loop ends at the first such action, so the flag, once true, is not
// overwritten by a later match.
void CMOXAttachToBrindelDlg::ComputeMixedFlag() {
    const std::vector<const CMOXChangelistEvent*> events = FileEvents();
    for (uint32_t i = 1; i <= m_attachActions->GetCount() && !m_existingMixed; ++i) {
        const CMOXAttachAction* action = m_attachActions->GetAttachAction(i);
        if (m_subject == Subject::kChangelist) {
            // For a changelist, an action that attaches to something other than a changelist
            // counts as mixed.
            m_existingMixed = !action->m_changelistAttach;
            continue;
        }
        // The caller owns the returned string, which may be null; an action without a file name
        // counts as mixed below.
        std::unique_ptr<CZQString> name(action->GetFileName());
        bool found = false;
        for (const CMOXChangelistEvent* event : events)
            if (name && event->m_name == *name) found = true;
        // For events, an action fits only if it is not a changelist action and its file name
        // equals that of one of the events. With events a.cpp and b.cpp, an action for c.cpp sets
        // the flag.
        m_existingMixed = action->m_changelistAttach || !name || !found;
    }
}

// Turns the caller's existing actions and external attachments into pending entries. The records
// go to m_pendingItems and not to m_newItems, so AddAttachActions does not create actions for them
// a second time on OK.
void CMOXAttachToBrindelDlg::LoadExistingAttachments() {
    if (m_attachActions->GetCount() > 0) {
        // Only these two subjects can be compared with existing actions through FileEvents or the
        // changelist flag; for files and labelled files the flag keeps its value.
        if (m_subject == Subject::kChangelist || m_subject == Subject::kEvents) ComputeMixedFlag();
        CZQString user, password;
        TrackerCredentials(user, password);
        GetClientDoc()->Comms()->ConvertAttachActionListToExpandedZQCoreItemRecordList(
            user, password, *m_attachActions, m_pendingItems, m_securityCache);
    }
    for (uint32_t i = 1; i <= m_externalAttachments->GetCount(); ++i) {
        const CMOXExternalIssueAttachment* attachment = m_externalAttachments->FetchIssueAttachmentAt(i);
        auto* issue = new CMOXExternalIssueItem();
        issue->m_connectionName = attachment->m_connectionName;
        issue->m_issueID = attachment->m_issueID;
        issue->m_summary = attachment->m_summary;
        m_pendingExternalIssues.AddIssueItemToList(issue);
    }
}

// Connects buttons and tree selection to their slots. Initialize calls it once, as its last step;
// a second call would make each click run its slot twice.
void CMOXAttachToBrindelDlg::ConnectSignals() {
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::reject);
    connect(m_buttonCancelOperation, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::slotCancelOperation);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::slotAddPendingAttachments);
    connect(m_buttonRemove, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::slotRemovePendingAttachments);
    connect(m_buttonView, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::slotViewPendingAttachment);
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::slotEditPendingAttachment);
    connect(m_buttonEnterEvent, &QPushButton::clicked, this, &CMOXAttachToBrindelDlg::slotEnterEventData);
    connect(m_treewidgetPendingAttachments->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CMOXAttachToBrindelDlg::slotItemSelectionChanged);
}

// ------------------------------------------------------------ small members

void CMOXAttachToBrindelDlg::ShowCancelOperationButton(const QString& text) {
    m_buttonCancelOperation->setText(text);
    m_buttonCancelOperation->show();
}

void CMOXAttachToBrindelDlg::SetFixButtonVisible(bool visible) { m_buttonEnterEvent->setVisible(visible); }

void CMOXAttachToBrindelDlg::slotCancelOperation() {
    // Set before reject, because reject ends exec and the opener then asks IsOperationCancelled to
    // tell this button from a plain Cancel.
    m_operationCancelled = true;
    reject();
}

void CMOXAttachToBrindelDlg::ShowSubjectFiles() {
    // The files taken out are no longer in the list: they are not attached.
    m_editFiles->clear();
    PopulateFileListToEditor(m_fileList, m_editFiles);
}

// Shows the current list and checks the settings again, for use after the list has changed. Mind
// the sense of the result: true means that attaching is not possible.
bool CMOXAttachToBrindelDlg::RefreshFileListDisplay() {
    ShowSubjectFiles();
    m_cannotAttach = !ValidateRepositoryVUDurSettings();
    return m_cannotAttach;
}

// Types are kept as a list of exceptions, so a type is allowed until it is put on the list. The
// Has test keeps a type from being entered twice when several repositories disable it.
void CMOXAttachToBrindelDlg::SetAllowed(uint32_t type, bool allow) {
    if (allow)
        Remove(m_disallowedTypes, type);
    else if (!Has(m_disallowedTypes, type))
        m_disallowedTypes.AddUInt32(type);
}

// Works the other way round from SetAllowed: a type is optional until it is listed. A type can be
// on both lists at once, which AttachToBrindelDisabled looks for.
void CMOXAttachToBrindelDlg::SetRequired(uint32_t type, bool require) {
    if (!require)
        Remove(m_requiredTypes, type);
    else if (!Has(m_requiredTypes, type))
        m_requiredTypes.AddUInt32(type);
}

bool CMOXAttachToBrindelDlg::IsAttachToDefectAllowed() const { return !Has(m_disallowedTypes, kTypeDefect); }
bool CMOXAttachToBrindelDlg::IsAttachToTestCaseAllowed() const { return !Has(m_disallowedTypes, kTypeTestCase); }
bool CMOXAttachToBrindelDlg::IsAttachToRequirementAllowed() const {
    return !Has(m_disallowedTypes, kTypeRequirement);
}
bool CMOXAttachToBrindelDlg::IsAttachToDefectRequired() const { return Has(m_requiredTypes, kTypeDefect); }
bool CMOXAttachToBrindelDlg::IsAttachToTestCaseRequired() const { return Has(m_requiredTypes, kTypeTestCase); }
bool CMOXAttachToBrindelDlg::IsAttachToRequirementRequired() const {
    return Has(m_requiredTypes, kTypeRequirement);
}

// The words for item types can be renamed, so they come from replaced codes rather than literals.
// A type that is neither test case nor requirement gets the defect word.
QString CMOXAttachToBrindelDlg::TermPlural(uint32_t type) const {
    return ToQString(Replaced(type == kTypeTestCase      ? "%TCUP_L%"
                              : type == kTypeRequirement ? "%RQUP_L%"
                                                         : "%DFUP_L%"));
}

QString CMOXAttachToBrindelDlg::TermSingular(uint32_t type) const {
    return ToQString(Replaced(type == kTypeTestCase      ? "%TCUS_L%"
                              : type == kTypeRequirement ? "%RQUS_L%"
                                                         : "%DFUS_L%"));
}

// The replacement works on the string it is given, so the constant text is copied first.
CZQString CMOXAttachToBrindelDlg::Replaced(const char* text) const {
    CZQString out(text);
    return QtReplaceRenamableFieldCodesInCZQString(out, GetClientDoc());
}

// Without a document or cache both strings stay as the caller passed them, which is empty at the
// call sites in this file.
void CMOXAttachToBrindelDlg::TrackerCredentials(CZQString& user, CZQString& password) const {
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    if (!cache) return;
    cache->GetBrindelUsername(user, false);
    cache->GetBrindelPassword(password, false);
}

void CMOXAttachToBrindelDlg::ShowMessage(const CZQString& text) { VRMessageBox(text, this, QMessageBox::NoIcon); }

bool CMOXAttachToBrindelDlg::IsLibraryLoaded() const {
    CMOXClientDoc* doc = GetClientDoc();
    return doc != nullptr && doc->GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface();
}

// Lets the title follow the pending entries: tracker items alone, external issues alone, or the
// general title for both kinds and for an empty list. Issues without a provider name leave the
// title unchanged.
void CMOXAttachToBrindelDlg::UpdateWindowTitle() {
    const bool items = m_pendingItems.GetCount() > 0;
    const bool issues = m_pendingExternalIssues.GetCount() > 0;
    const CZQString provider = GetClientDoc() ? GetClientDoc()->GetExternalIssuePluginProvider() : CZQString();
    if (items && !issues)
        setWindowTitle(Tr(kTrackerTitle));
    else if (issues && !items) {
        if (!provider.IsEmpty()) setWindowTitle(Tr("Attach to ") + ToShownQString(provider));
    } else {
        setWindowTitle(Tr("Attach to..."));
    }
}

// Builds the comment stored with an attach action. A defect with summary "Crash" and description
// "On exit" gives two lines, "<defect word> Summary: Crash;" and "<defect word> Description: On
// exit". An unknown item type gives an empty comment.
void CMOXAttachToBrindelDlg::GetAttachActionCommentFromRecord(const CMOXExpandedZQRecordWithConfig& record,
                                                              CZQString& comment) const {
    comment = CZQString();
    const char* summary = nullptr;
    const char* description = nullptr;
    if (record.m_itemType == kTypeDefect) {
        summary = "%DFUS_L% Summary: ";
        description = "%DFUS_L% Description: ";
    } else if (record.m_itemType == kTypeRequirement) {
        summary = "%RQUS_L% Summary: ";
        description = "%RQUS_L% Description: ";
    } else if (record.m_itemType == kTypeTestCase) {
        summary = "%TCUS_L% Summary: ";
        description = "%TCUS_L% Description: ";
    } else {
        return;
    }
    comment += Replaced(summary);
    comment += record.GetSummary();
    comment += ";\n";
    // Only a test case drops the description line when it has none; the other types keep the label
    // with nothing after it.
    if (record.m_itemType == kTypeTestCase && record.m_description.IsEmpty()) return;
    comment += Replaced(description);
    comment += record.m_description;
}

// ------------------------------------------------------------ settings check

bool CMOXAttachToBrindelDlg::KeyOfFile(const CMOXFileListObj& file, CZQString& key, CZQString* branch,
                                       CZQString* repository) const {
    // Chooses the key under which a file's settings are looked up and reports its kind: true for a
    // local folder, false for a repository path. CollectRepositories and TakeOutDisabledFiles both
    // go through here, so that equal files give equal keys.
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    // Only a checkout by the current user counts, since another user's working folder says nothing
    // about this machine. Without a connection there is no user name to compare, and the
    // repository path is used.
    const bool mine = comms && !file.m_checkedOutBy.IsEmpty() &&
                      file.m_checkedOutBy.Compare(comms->GetUserName(), true) == 0;
    // The working folder is preferred to the checkout location; a file with neither falls through
    // to the repository path.
    const CZQString* folder = file.GetCheckoutWorkDir();
    if (mine && (folder || !file.m_checkoutLocation.IsEmpty())) {
        key = folder ? *folder : file.m_checkoutLocation;
        if (branch && repository) {
            // The hidden file in the folder records which branch and repository it belongs to. If
            // it cannot be read, the repository comes from the file object and no branch is filled
            // in here.
            CMOXClientHiddenFile hidden(key);
            if (!hidden.GetMOXBranchAndRepository(*branch, *repository)) *repository = file.m_repositoryPath;
        }
        return true;
    }
    key = file.m_repositoryPath;
    if (repository) *repository = file.m_repositoryPath;
    return false;
}

// Gathers what the settings request needs. For files, repositories and keys grow together, so
// entry n of one belongs to entry n of the other; for the other subjects keys stays empty.
bool CMOXAttachToBrindelDlg::CollectRepositories(CZQString& branch, CZQStringList& repositories,
                                                 CZQStringList& keys) const {
    if (m_subject == Subject::kFiles) {
        CZQString lastFolder, lastRepository;
        for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i) {
            const CMOXFileListObj* file = m_fileList->FetchMOXFileListObjAt(i);
            // Repository entries in the list are not files and have no settings key of their own.
            if (!file || file->IsRepository()) continue;
            CZQString key, repository, folderBranch;
            // The first call passes no branch or repository, so it does not open the hidden file.
            // Only when the folder differs from the previous one does the second call read it,
            // which spares a read per file when a folder's files follow each other.
            if (KeyOfFile(*file, key, nullptr, nullptr)) {
                if (key == lastFolder) continue;
                lastFolder = key;
                KeyOfFile(*file, key, &folderBranch, &repository);
                // The branch recorded in the folder takes the place of the one found so far, so
                // with several folders the last one that names a branch decides.
                if (!folderBranch.IsEmpty()) branch = folderBranch;
            } else {
                repository = file->m_repositoryPath;
                branch = m_branch;
            }
            // Drops only repeats that follow each other: paths A, A, B give A, B. The count test
            // lets the first entry in even if its path is empty, as lastRepository starts empty
            // too.
            if (repositories.GetCount() > 0 && repository == lastRepository) continue;
            lastRepository = repository;
            // These two additions must stay together, because TakeOutDisabledFiles uses a key's
            // position to find its settings entry.
            repositories.AddStringToList(repository);
            keys.AddStringToList(key);
        }
        return true;
    }
    // Labelled files leave the lists empty, which makes ValidateRepositoryVUDurSettings return
    // without asking the server.
    if (m_subject == Subject::kLabelledFiles) return true;
    if (m_subject == Subject::kChangelist && m_changelist) branch = m_changelist->m_branch;
    for (const CMOXChangelistEvent* event : FileEvents()) {
        // The first event with a branch supplies it for the whole request; for a changelist it has
        // already been set above.
        if (m_subject == Subject::kEvents && branch.IsEmpty()) branch = event->m_branch;
        if (!HasString(repositories, event->m_repository)) repositories.AddStringToList(event->m_repository);
    }
    return true;
}

// Picks the wording by subject: the changelist as a whole, its files, or the selected files.
void CMOXAttachToBrindelDlg::ShowConflict() {
    const char* text = m_subject == Subject::kChangelist
                           ? "You cannot attach the changelist because it contains files that have conflicting "
                             "Pelcor ALM integration settings."
                       : m_subject == Subject::kEvents
                           ? "You cannot attach the changelist files because they have conflicting Pelcor ALM "
                             "integration settings."
                           : "You cannot attach files because the selected files have conflicting Pelcor ALM "
                             "integration settings.";
    // The check normally runs from the constructor, when this dialog is not on screen, so the box
    // belongs to the parent widget.
    VRMessageBox(CZQString(text), parentWidget(), QMessageBox::Critical, nullptr, CZQString(kTrackerTitle));
}

// Merges the settings of all repositories into one set of rules for the dialog. Returns false,
// after telling the user, as soon as two entries cannot be met together. Entry n of the settings
// is taken to belong to repository n.
bool CMOXAttachToBrindelDlg::ApplySettings(const CMOXZQProRepositoryIntegrationList& settings,
                                           const CZQStringList& repositories) {
    CZQString bound;
    bool boundFound = false;
    for (uint32_t i = 1; i <= settings.GetCount(); ++i) {
        const CMOXZQProRepositoryIntegration* entry = settings.GetAt(i);
        if (!entry) continue;
        // The first entry that names a connection supplies the default, and the repository is
        // remembered with it. A binding entry can still replace the connection after the loop.
        if (m_defaultConnection.IsEmpty()) {
            m_defaultConnection = entry->m_defaultConnectionName;
            if (const CZQString* repository = repositories.GetStringAt(i)) m_defaultConnectionRepository = *repository;
        }
        bool conflict = false;
        // Entries that do not allow another connection must all name the same one. If entry 1
        // binds Alpha, entry 2 prefers Beta but may be overridden, and entry 3 binds Beta, then
        // entry 2 is no conflict and entry 3 is.
        if (!entry->m_canOverrideDefaultConnection) {
            if (!boundFound) {
                boundFound = true;
                bound = entry->m_defaultConnectionName;
            } else if (!(entry->m_defaultConnectionName == bound)) {
                conflict = true;
            }
        }
        // Files from a repository that allows nothing are taken out later by TakeOutDisabledFiles,
        // so their entry must not forbid the types for the remaining files. The other subjects
        // cannot shed files, so there the entry counts and leads to the conflict message.
        if (!(m_subject == Subject::kFiles && AllDisabled(*entry))) {
            const uint32_t modes[3] = {entry->m_defectMode, entry->m_testCaseMode, entry->m_requirementMode};
            const uint32_t types[3] = {kTypeDefect, kTypeTestCase, kTypeRequirement};
            // The marks add up over the entries and are not undone by a later one. If one
            // repository requires defects and another disables them, defects end up on both lists.
            for (int t = 0; t < 3; ++t) {
                if (modes[t] == CMOXZQProRepositoryIntegration::kRequired) SetRequired(types[t], true);
                if (modes[t] == CMOXZQProRepositoryIntegration::kDisabled) SetAllowed(types[t], false);
            }
        }
        // Tested after each entry, so the first contradiction stops the merge and shows a single
        // message.
        if (conflict || AttachToBrindelDisabled()) {
            ShowConflict();
            return false;
        }
    }
    // A binding connection outranks the preferred one, and the user may then no longer choose
    // another.
    if (boundFound) {
        m_defaultConnection = bound;
        m_connectionMayChange = false;
    }
    // Comes after the connection is final, because the lookup depends on its name and on whether
    // it may change.
    if (CMOXClientCacheManager* cache = GetClientDoc()->ClientCache())
        m_restoreBrowserState = cache->GetBrindelBrowserConfiguration().GetLastConnection(
            m_defaultConnection, m_defaultConnectionRepository, m_connectionMayChange);
    return true;
}

// Removes files whose repository allows no attachment and asks whether to go on with the rest.
// Returns false if no file is left or the user declines, and true if nothing had to be removed.
bool CMOXAttachToBrindelDlg::TakeOutDisabledFiles(const CMOXZQProRepositoryIntegrationList& settings,
                                                  const CZQStringList& keys) {
    bool any = false;
    for (uint32_t i = 1; i <= settings.GetCount(); ++i)
        if (settings.GetAt(i) && AllDisabled(*settings.GetAt(i))) any = true;
    // Only a file list can be shortened; for the other subjects the settings have already been
    // judged as a whole by ApplySettings.
    if (!any || m_subject != Subject::kFiles || !m_fileList) return true;
    std::vector<CMOXFileListObj*> takenNow;
    std::vector<uint32_t> takenAt;
    uint32_t left = 0;
    for (uint32_t i = 1; i <= m_fileList->GetCount(); ++i) {
        CMOXFileListObj* file = m_fileList->FetchMOXFileListObjAt(i);
        if (!file || file->IsRepository()) continue;
        CZQString key;
        // The same key as in CollectRepositories, so that it can be found in the list; the branch
        // is not needed here.
        KeyOfFile(*file, key, nullptr, nullptr);
        bool disabled = false;
        // The first equal key decides, and its position selects the settings entry. A file whose
        // key is not found stays in the list.
        for (uint32_t k = 1; k <= keys.GetCount(); ++k)
            if (*keys.GetStringAt(k) == key) {
                disabled = settings.GetAt(k) && AllDisabled(*settings.GetAt(k));
                break;
            }
        if (disabled) {
            takenNow.push_back(file);
            // Positions are noted in ascending order and removed afterwards from the last to the
            // first, so that no removal shifts a position still to be used.
            takenAt.push_back(i);
        } else {
            ++left;
        }
    }
    if (takenNow.empty()) return true;
    // Out of the caller's list, kept (not deleted) until the dialog goes.
    for (auto at = takenAt.rbegin(); at != takenAt.rend(); ++at) m_fileList->RemoveItemsAt(1, *at);
    m_filesTakenOut.insert(m_filesTakenOut.end(), takenNow.begin(), takenNow.end());
    // Nothing is left to attach, so there is no question to ask. The removed files are still
    // handed back when the dialog is destroyed.
    if (left == 0) {
        // The box keeps the application's own icon.
        VRMessageBox(CZQString("You cannot attach the selected files because attaching to Pelcor ALM is disabled in "
                               "the repository settings."),
                     parentWidget(), QMessageBox::Critical, nullptr, CZQString(kTrackerTitle));
        return false;
    }
    QString list;
    const size_t count = takenNow.size();
    // Up to 10 files are listed in full. With 11, the first 9 are listed and the last line reads
    // "and 2 others...", so the remainder is never a single file.
    const size_t shown = count > 10 ? 9 : count;
    for (size_t i = 0; i < shown; ++i)
        list += QStringLiteral("\t") + ToShownQString(takenNow[i]->m_repositoryPath) + QStringLiteral("/") +
                ToShownQString(takenNow[i]->m_name) + QStringLiteral("\n");
    if (count > 10) list += QStringLiteral("\tand ") + QString::number(count - 9) + QStringLiteral(" others...\n");
    QString text = QStringLiteral(
                       "You cannot attach the following files because attaching to Pelcor ALM is disabled in the "
                       "repository settings.\n%1\nWould you like to continue?")
                       .arg(list);
    // Limits the message to 1024 characters. Long paths can therefore cut off the end of the text,
    // including the closing question.
    text.truncate(1024);
    // The result 0 stands for the first button, OK; with another result the caller treats the
    // check as failed.
    return VRAskBox(CZQStringFromQString(text), parentWidget(), QMessageBox::Question, "OK", "Cancel", nullptr,
                    CZQString(kMOXProductName), 0, 1, nullptr, g_ppixmapZQLogo) == 0;
}

// Asks the server for the repositories' integration settings and applies them. True means that
// attaching may go on; on false, a message has been shown or the user has declined.
bool CMOXAttachToBrindelDlg::ValidateRepositoryVUDurSettings() {
    CMOXClientDoc* doc = GetClientDoc();
    CZQString branch;
    CZQStringList repositories, keys;
    CollectRepositories(branch, repositories, keys);
    // No repositories means nothing to check, so the answer is yes.
    if (repositories.GetCount() == 0 || !doc || !doc->Comms()) return true;
    CMOXZQProRepositoryIntegrationList* raw = nullptr;
    const uint8_t status = doc->Comms()->GetRepoVUDurIntegrationSettings(branch, repositories, keys, raw);
    // Takes ownership before the status is looked at, so a list that arrives with a failed status
    // is freed as well.
    std::unique_ptr<CMOXZQProRepositoryIntegrationList> settings(raw);
    // Without the settings (a refused request, or none in the reply) no
    // type is restricted and attaching goes on: that is no error.
    if (status != kCmdStatusOK || !settings || settings->GetCount() == 0) return true;
    // Conflicts are settled first: after one, there is no point in taking files out and asking
    // about them.
    if (!ApplySettings(*settings, repositories)) return false;
    return TakeOutDisabledFiles(*settings, keys);
}

// True when the merged rules leave nothing the user could do: no type is allowed, or a type is
// both required and forbidden. The second reason is dropped when required types are not enforced.
bool CMOXAttachToBrindelDlg::AttachToBrindelDisabled() const {
    if (!IsAttachToDefectAllowed() && !IsAttachToTestCaseAllowed() && !IsAttachToRequirementAllowed()) return true;
    if (m_requiredCheckOff) return false;
    return (!IsAttachToDefectAllowed() && IsAttachToDefectRequired()) ||
           (!IsAttachToTestCaseAllowed() && IsAttachToTestCaseRequired()) ||
           (!IsAttachToRequirementAllowed() && IsAttachToRequirementRequired());
}

// ------------------------------------------------------------ exec and OK

int CMOXAttachToBrindelDlg::exec() {
    // Initialize sets this flag when there is no document or no connection, which is why the code
    // below uses both without testing them.
    if (m_cannotAttach) return 0;
    CMOXClientDoc* doc = GetClientDoc();
    // The connection list is fetched on the first run and kept, so running a kept dialog again
    // does not ask the server again.
    if (!m_externalConnections && doc->IsExternalIssuePluginActive()) {
        CZQString user, password, error;
        if (CMOXClientCacheManager* cache = doc->ClientCache()) {
            cache->GetExternalIssueUsername(user);
            cache->GetExternalIssuePassword(password);
        }
        CMOXExternalIssueConnectionList* raw = nullptr;
        const uint8_t status = doc->Comms()->GetExternalIssueConnectionList(user, password, raw, error);
        // Owned from here on, whatever the status says.
        m_externalConnections.reset(raw);
        if (status != kCmdStatusOK) {
            // An outage of the server is reported by MOXTellServerOutage; other failures show the
            // server's own error text.
            if (!MOXTellServerOutage(doc, this, CMOXResult::Of(status, error)))
                VRMessageBox(error, this, QMessageBox::Warning);
            m_externalConnectionsFailed = true;
            // A failed fetch must leave the pointer null, since that is what makes the next run
            // try again. This run carries on without external connections.
            m_externalConnections.reset();
        }
    }
    // With nothing pending, the user is taken straight to adding items. If that adds nothing, the
    // result is 0, the value of QDialog::Rejected, and this dialog is never shown.
    if (m_pendingItems.GetCount() == 0 && m_pendingExternalIssues.GetCount() == 0) {
        slotAddPendingAttachments();
        if (m_pendingItems.GetCount() == 0 && m_pendingExternalIssues.GetCount() == 0) return 0;
    }
    {
        // The extra block ends the wait cursor before the modal loop starts; otherwise it would
        // stay for as long as the dialog is open.
        CVRChangeCursor wait(Qt::WaitCursor);
        for (int c = 0; c < 3; ++c) m_treewidgetPendingAttachments->resizeColumnToContents(c);
    }
    return CMOXDialog::exec();
}

// Checks that each required type has at least one pending item and otherwise names the missing
// ones in a message. Items loaded from earlier actions count; external issues do not.
bool CMOXAttachToBrindelDlg::RequiredTypesMissing() {
    if (m_requiredCheckOff) return false;
    struct Codes {
        uint32_t type;
        const char* singular;
        const char* plural;
    };
    const Codes codes[] = {{kTypeDefect, "%DFLS_L%", "%DFLP_L%"},
                           {kTypeTestCase, "%TCLS_L%", "%TCLP_L%"},
                           {kTypeRequirement, "%RQLS_L%", "%RQLP_L%"}};
    // Filled in step, so both lists name the missing types in the same order.
    QStringList singular, plural;
    for (uint32_t i = 1; i <= m_requiredTypes.GetCount(); ++i) {
        const uint32_t type = m_requiredTypes.GetUInt32At(i);
        bool pending = false;
        for (uint32_t p = 1; p <= m_pendingItems.GetCount(); ++p)
            if (m_pendingItems.GetZQRecordWithConfig(p)->m_itemType == type) pending = true;
        if (pending) continue;
        // The contains test keeps a type from being named twice, and a type without an entry in
        // the table is passed over.
        for (const Codes& c : codes)
            if (c.type == type && !singular.contains(QString::fromLatin1(c.singular))) {
                singular << QString::fromLatin1(c.singular);
                plural << QString::fromLatin1(c.plural);
            }
    }
    if (singular.isEmpty()) return false;
    // Puts "and" before the last name. One name is returned as it is, two give "x and y", three
    // give "x, y, and z". The list must not be empty, which the return above ensures.
    auto join = [](QStringList names) {
        if (names.size() == 1) return names.first();
        names.last() = QStringLiteral("and ") + names.last();
        return names.join(names.size() == 2 ? QStringLiteral(" ") : QStringLiteral(", "));
    };
    // The names are joined while they are still codes, so one replacement per string handles them
    // all.
    CZQString single = CZQStringFromQString(join(singular)), many = CZQStringFromQString(join(plural));
    QtReplaceRenamableFieldCodesInCZQString(single, GetClientDoc());
    QtReplaceRenamableFieldCodesInCZQString(many, GetClientDoc());
    const QString first = ToQString(single);
    // The article depends on the first letter after the replacement, because a renamed item type
    // may start differently. Only lower-case vowels are recognised.
    const bool vowel = !first.isEmpty() && QStringLiteral("aeiou").contains(first.at(0));
    const QString text = QStringLiteral("You must attach the files to ") +
                         (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + first +
                         QStringLiteral(" before continuing. Attaching to ") + ToQString(many) +
                         QStringLiteral(" is required for this operation.");
    VRMessageBox(CZQStringFromQString(text), this, QMessageBox::Warning, nullptr, CZQString(kTrackerTitle));
    return true;
}

// Fills in the fields that come from the tracker item and adds the action to the caller's list. It
// takes ownership: an action the list already holds is deleted here, so callers must not use the
// pointer afterwards.
void CMOXAttachToBrindelDlg::NewAttachAction(const CMOXExpandedZQRecordWithConfig& record, const CZQString& user,
                                             const CZQString& password, const CZQString& comment,
                                             CMOXAttachAction* action) {
    action->m_itemKind = record.m_itemType;
    action->m_itemRecordID = record.m_recordId;
    action->m_itemNumber = record.m_itemNumber;
    action->m_trackerDatabase = record.m_connection;
    action->m_trackerUserName = user;
    action->m_trackerPassword = password;
    action->m_comment = comment;
    if (!m_attachActions->AddAttachActionToListIfUnique(action)) delete action;
}

// Creates one action for each new item and each file, so 2 items and 3 files give up to 6 actions;
// a changelist counts as a single target. Only m_newItems is read, as older items already have
// their actions.
void CMOXAttachToBrindelDlg::AddAttachActions() {
    CZQString user, password;
    TrackerCredentials(user, password);
    auto qualified = [](const CZQString& branch, const CZQString& repository, const CZQString& name) {
        CZQString out;
        ConstructTavrinToVIZor5QualifiedFilename(branch, repository, name, out);
        return out;
    };
    for (const CMOXExpandedZQRecordWithConfig* record : m_newItems) {
        CZQString comment;
        GetAttachActionCommentFromRecord(*record, comment);
        switch (m_subject) {
            case Subject::kFiles:
                for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i) {
                    const CMOXFileListObj* file = m_fileList->FetchMOXFileListObjAt(i);
                    if (!file || file->IsRepository()) continue;
                    // The branch is the one the dialog was opened with, since the file objects
                    // supply just repository and name.
                    auto* action = new CMOXAttachAction(qualified(m_branch, file->m_repositoryPath, file->m_name),
                                                        static_cast<int32_t>(record->m_recordId));
                    // The version is held as text; toInt gives 0 if it is not a number.
                    action->m_version = ToQString(file->m_version).toInt();
                    NewAttachAction(*record, user, password, comment, action);
                }
                break;
            case Subject::kChangelist:
                if (m_changelist) {
                    // The changelist is identified by its record ID, so no file name is built;
                    // NewAttachAction adds the item's ID like the other fields.
                    auto* action = new CMOXAttachAction();
                    action->SetChangelistID(m_changelist->GetRecordID());
                    action->m_mainline = m_changelistText;
                    NewAttachAction(*record, user, password, comment, action);
                }
                break;
            case Subject::kEvents:
                for (const CMOXChangelistEvent* event : FileEvents()) {
                    auto* action = new CMOXAttachAction(qualified(event->m_branch, event->m_repository, event->m_name),
                                                        static_cast<int32_t>(record->m_recordId));
                    // An event without a version leaves the action's initial value in place
                    // instead of setting it to 0.
                    if (!event->m_version.IsEmpty()) action->m_version = ToQString(event->m_version).toInt();
                    action->m_eventID = event->m_eventID;
                    NewAttachAction(*record, user, password, comment, action);
                }
                break;
            case Subject::kLabelledFiles:
                for (uint32_t i = 1; m_labelledFiles && i <= m_labelledFiles->GetCount(); ++i) {
                    const CMOXEnhancedLabelFile* file = m_labelledFiles->FetchMOXLabelFileAt(i);
                    if (!file) continue;
                    auto* action = new CMOXAttachAction(qualified(file->m_branch, file->m_repository, file->m_fileName),
                                                        static_cast<int32_t>(record->m_recordId));
                    action->m_version = file->m_version;
                    NewAttachAction(*record, user, password, comment, action);
                }
                break;
        }
    }
}

// An issue is recognised by connection and issue ID together, so the same ID on two connections
// gives two attachments. A changed summary does not make it a new one.
void CMOXAttachToBrindelDlg::AddExternalAttachmentIfNew(const CMOXExternalIssueItem& issue) {
    if (m_externalAttachments->DoesAttachExistForIssue(issue.m_connectionName, issue.m_issueID)) return;
    auto* attachment = new CMOXExternalIssueAttachment();
    attachment->m_connectionName = issue.m_connectionName;
    attachment->m_issueID = issue.m_issueID;
    attachment->m_summary = issue.m_summary;
    // Records which plugin the issue ID belongs to; the pending item itself does not carry this.
    attachment->m_pluginUUID = GetClientDoc()->GetExternalIssuePluginUUID();
    m_externalAttachments->AddIssueAttachmentToList(attachment);
}

// Brings the pending external issues into the caller's list and then attaches the subject to the
// entries of that list, including those that were there before the dialog opened.
void CMOXAttachToBrindelDlg::AddExternalAttachments() {
    CMOXExternalIssueAttachmentList& list = *m_externalAttachments;
    if (list.GetCount() < m_pendingExternalIssues.GetCount()) {
        list.Sort();
        for (uint32_t i = 1; i <= m_pendingExternalIssues.GetCount(); ++i) {
            AddExternalAttachmentIfNew(*m_pendingExternalIssues.FetchIssueItemAt(i));
        }
    }
    if (list.GetCount() == 0) return;
    CMOXExternalIssueFileAttachmentList files;
    // A file is identified by its record ID or by a changelist event ID; the callers pass kNoID
    // for the one that does not apply.
    auto add = [&files](uint32_t fileID, uint32_t eventID, uint32_t version) {
        auto* file = new CMOXExternalIssueFileAttachment();
        file->m_fileRecordID = fileID;
        file->m_changelistEventID = eventID;
        file->m_version = version;
        files.AddFileAttachmentToList(file);
    };
    switch (m_subject) {
        case Subject::kFiles:
            for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i) {
                const CMOXFileListObj* file = m_fileList->FetchMOXFileListObjAt(i);
                if (file)
                    add(file->m_recordID, CMOXExternalIssueFileAttachment::kNoID,
                        ToQString(file->m_version).toUInt());
            }
            break;
        case Subject::kEvents:
            for (uint32_t i = 1; m_events && i <= m_events->GetCount(); ++i)
                if (const CMOXChangelistEvent* event = m_events->FetchEventAt(i))
                    add(CMOXExternalIssueFileAttachment::kNoID, event->m_eventID, 0);
            break;
        case Subject::kLabelledFiles:
            for (uint32_t i = 1; m_labelledFiles && i <= m_labelledFiles->GetCount(); ++i)
                if (const CMOXEnhancedLabelFile* file = m_labelledFiles->FetchMOXLabelFileAt(i))
                    add(file->m_branchFileID, CMOXExternalIssueFileAttachment::kNoID,
                        static_cast<uint32_t>(file->m_version));
            break;
        case Subject::kChangelist:
            // A changelist is attached as a whole: each attachment gets its ID and is marked as a
            // changelist attachment. The return skips the file step at the end, as no files were
            // collected.
            for (uint32_t i = 1; m_changelist && i <= list.GetCount(); ++i) {
                list.FetchIssueAttachmentAtNonConst(i)->m_changelistID = m_changelist->GetRecordID();
                list.FetchIssueAttachmentAtNonConst(i)->m_changelistAttachment = 1;
            }
            return;
    }
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        list.FetchIssueAttachmentAtNonConst(i)->m_files.AppendFileAttachmentsIfNew(&files);
}

// OK is where the result goes into the caller's lists. If a required type is missing, the dialog
// stays open and the lists are left as they are. The lists are filled before QDialog::accept,
// because the opener reports kAccepted as soon as exec returns.
void CMOXAttachToBrindelDlg::accept() {
    if (RequiredTypesMissing()) return;
    if (GetClientDoc()) AddAttachActions();
    if (GetClientDoc()) AddExternalAttachments();
    QDialog::accept();
}

// ------------------------------------------------------------ saved layout

void CMOXAttachToBrindelDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Size, splitter and column widths are saved, but no position. The widgets come from
    // BuildForm, so they exist even in a dialog that cannot attach.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Splitter(m_splitter),
             CMOXLayoutPart::Columns(m_treewidgetPendingAttachments)};
}
