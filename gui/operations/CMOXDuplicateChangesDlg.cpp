// The duplicate changes dialog: its form, the item lists of each kind, the
// change list fetched for the chosen item, the version selection through the
// history dialog, Preview and the real duplicate. The run itself is in
// CMOXDuplicateChangesRun.cpp.
#include "gui/operations/CMOXDuplicateChangesDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/operations/CMOXTrackChangesDlg.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "gui/operations/MOXChangeSubjects.h"
#include "gui/panes/history/CMOXAbstractHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kDefectItemType = 0x64666374u;  // "dfct"
// Binding a reference needs no run-time initialisation, so this does not depend on the order in
// which static objects of different sources are built. slotSelectByItemChanged compares the shown
// text with it to tell "nothing chosen" from a real entry.
const QString& kSelect = MOXChangeSubjectChooser::kSelect;
// Compared with a branch's m_type in UpdateEnabling: a target of this type keeps Preview disabled.
constexpr int16_t kSnapshotBranchType = 2;
// A bit mask, not a value to compare with: flags of 0x5 contain it (0x5 & 0x1 is 1), flags of 0x4
// do not.
constexpr uint32_t kFrozenBranchFlag = 0x1u;

// A free function has no class context for tr(), so the context is named here. Lookup goes by this
// context and the exact source text; without a translation Qt gives back the source text.
QString Tr(const char* text) { return QCoreApplication::translate("DuplicateChanges", text); }

// Only the caption is translated; the object name and the accessible name are used as given. The
// parent owns the button.
QPushButton* Button(QWidget* parent, const char* text, const char* objectName, const char* accessibleName) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromUtf8(objectName));
    button->setAccessibleName(QString::fromUtf8(accessibleName));
    return button;
}

QLabel* Label(QWidget* parent, const char* text, const char* objectName) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromUtf8(objectName));
    return label;
}

}  // namespace

// ---------------------------------------------------------------- construction

CMOXDuplicateChangesDlg::CMOXDuplicateChangesDlg(CMOXClientDoc* doc, const CMOXBranch* branch,
                                                 const CZQString& repositoryPath, QWidget* parent,
                                                 SelectByType selectBy, uint32_t itemId, const CMOXFileList* files,
                                                 const CZQString& sourceBranchName)
    : CMOXDialog(doc, kMOXDialogType_DuplicateChanges, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_selectBy(selectBy),
      m_itemId(itemId) {
    // The dialog works on its own clone, so the caller's branch need not outlive the constructor.
    // With no branch given, InitializeCtrls takes the source from the From combo.
    if (branch) m_source.reset(branch->Clone());
    GetRootFromRepoPath(repositoryPath, m_mainline);
    // A first value only. Without a branch it is also the name InitializeCtrls selects in the From
    // combo. While it equals the source's name Preview stays disabled, until a remembered target
    // or the user's choice replaces it.
    m_targetBranch = branch ? branch->m_name : sourceBranchName;
    setModal(true);
    BuildForm();
    // Has to stand between the two calls around it: the chooser takes the value combo that
    // BuildForm creates, and InitializeCtrls already lists subjects through it. The two callbacks
    // let it report a change of item or of kind to this dialog.
    m_subjects = std::make_unique<MOXChangeSubjectChooser>(
        *this, *m_pcomboSelectValue, [this](int index) { slotSelectByItemChanged(index); },
        [this] { slotSelectByTypeChanged(0); });
    setWindowTitle(Tr("Duplicate Changes"));
    InitializeCtrls();
    if (selectBy == kSelectFiles && files) {
        m_changes = std::make_unique<CMOXChangeObjectList>();
        // These lists count from 1, so the last valid position is GetCount() itself.
        for (uint32_t i = 1; i <= files->GetCount(); ++i) {
            const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
            // Repositories among the selection are passed over; changes are built for files alone.
            if (!item || item->IsRepository()) continue;
            CZQString path(item->m_repositoryPath);
            path += "/";
            path += item->m_name;
            const uint32_t to = item->m_version.AtoUI();
            // Preselects the newest step of the file: version 5 gives 4 to 5. Version 1 has no
            // predecessor and gives 1 to 1.
            const uint32_t from = to == 1 ? 1 : to - 1;
            m_changes->AddChangeObject(new CMOXChangeObject(m_mainline, CZQString(), item->m_recordID, path,
                                                            from, to, static_cast<enumMOXFileType>(item->m_fileType),
                                                            nullptr));
        }
        // A second, independent copy. Choosing another kind drops m_changes, and
        // slotSelectByTypeChanged rebuilds it from here when the user returns to the selected
        // files.
        m_initialChanges = std::make_unique<CMOXChangeObjectList>();
        for (uint32_t i = 1; i <= m_changes->GetCount(); ++i)
            m_initialChanges->AddChangeObject(m_changes->FetchChangeObjectAt(i)->Clone());
        // The copy above belongs to this branch: it is restored only while the source has the same
        // record ID.
        if (branch) m_initialBranch.reset(branch->Clone());
        m_pcomboToBranch->setFocus();
    }
    // InitializeCtrls selects the item with signals blocked, so the first list has to be asked for
    // here. Passing true lets the user cancel the whole dialog if there is nothing to duplicate.
    if ((m_selectBy == kSelectFiles && m_changes) || m_itemId != kNoItem) BuildAndDisplayChangesList(true);
}

// Defaulted here, where the headers of the record and controller classes are included, because
// unique_ptr needs the complete type to delete its object.
CMOXDuplicateChangesDlg::~CMOXDuplicateChangesDlg() = default;

// Creates and arranges the widgets without data or connections; InitializeCtrls adds both. The
// widgets are children of the dialog, which deletes them.
void CMOXDuplicateChangesDlg::BuildForm() {
    setObjectName(QStringLiteral("DuplicateChanges"));
    setAccessibleName(QStringLiteral("Duplicate Changes Dialog"));
    setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_pcomboFromBranch = new CMOXBranchComboBox(this);
    SetQtAccessibleNames(m_pcomboFromBranch, "m_pcomboFromBranch", "From Branch");
    m_pcomboToBranch = new CMOXBranchComboBox(this);
    SetQtAccessibleNames(m_pcomboToBranch, "m_pcomboToBranch", "To Branch");
    for (CMOXBranchComboBox* combo : {m_pcomboFromBranch, m_pcomboToBranch}) combo->setMinimumWidth(207);
    grid->addWidget(Label(this, "From Branch:", "label"), 0, 0);
    grid->addWidget(m_pcomboFromBranch, 0, 1);
    grid->addWidget(Label(this, "To Branch:", "label_2"), 1, 0);
    grid->addWidget(m_pcomboToBranch, 1, 1);
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);

    auto* select = new QHBoxLayout();
    select->addWidget(Label(this, "Select files and versions by:", "label_3"));
    m_pcomboSelectContainer = new QComboBox(this);
    SetQtAccessibleNames(m_pcomboSelectContainer, "m_pcomboSelectContainer", "Select files and versions by");
    m_pcomboSelectValue = new QComboBox(this);
    SetQtAccessibleNames(m_pcomboSelectValue, "m_pcomboSelectValue", "Select item");
    // Value combo and Select button start disabled; UpdateEnabling opens them according to the
    // chosen kind.
    m_pcomboSelectValue->setEnabled(false);
    m_pcomboSelectValue->setMinimumWidth(180);
    m_buttonOpenBrowseFor = Button(this, "&Select", "m_buttonOpenBrowseFor", "Browse button");
    m_buttonOpenBrowseFor->setEnabled(false);
    select->addWidget(m_pcomboSelectContainer);
    select->addWidget(m_pcomboSelectValue, 1);
    select->addWidget(m_buttonOpenBrowseFor);
    outer->addLayout(select);

    m_ptreeWidgetDiffList = new CMOXTreeWidget(this, false);
    SetQtAccessibleNames(m_ptreeWidgetDiffList, "m_ptreeWidgetDiffList", "List of Differences");
    m_ptreeWidgetDiffList->setColumnCount(2);
    m_ptreeWidgetDiffList->setHeaderLabels({Tr("Name"), Tr("Differences between versions")});
    m_ptreeWidgetDiffList->setRootIsDecorated(false);
    // Rows must stay in the order of m_changes: ShowHistorySelectionDlg turns a row's index into a
    // position in that list.
    m_ptreeWidgetDiffList->setSortingEnabled(false);
    m_ptreeWidgetDiffList->setDropIndicatorShown(false);
    // With this policy the tree emits customContextMenuRequested instead of handling the menu
    // itself; slotContextMenu depends on that signal.
    m_ptreeWidgetDiffList->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(m_ptreeWidgetDiffList, 1);

    auto* bottom = new QHBoxLayout();
    m_buttonTrackChanges = Button(this, "&Track Changes", "m_buttonTrackChanges", "Track Changes Button");
    m_buttonPreview = Button(this, "Preview", "m_buttonPreview", "Preview Button");
    m_buttonCancel = Button(this, "Close", "m_buttonCancel", "Close Button");
    bottom->addWidget(m_buttonTrackChanges);
    bottom->addStretch();
    bottom->addWidget(m_buttonPreview);
    bottom->addWidget(m_buttonCancel);
    outer->addLayout(bottom);

    QWidget* order[] = {m_pcomboFromBranch,    m_pcomboToBranch,     m_pcomboSelectContainer,
                        m_pcomboSelectValue,   m_buttonOpenBrowseFor, m_ptreeWidgetDiffList,
                        m_buttonTrackChanges,  m_buttonPreview,       m_buttonCancel};
    // setTabOrder links two widgets at a time, so the nine entries are chained by eight calls,
    // starting with the pair 0 and 1.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
}

// Fills the controls in a fixed order: filters, then selected branches, then connections, then
// kind and item under blocked signals. Thus no slot runs on a half-prepared dialog. Without a
// document it returns early, leaving the combos empty and the buttons unconnected.
void CMOXDuplicateChangesDlg::InitializeCtrls() {
    if (g_ppixmapDuplicateChanges) setWindowIcon(*g_ppixmapDuplicateChanges);
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    if (CMOXClientCacheManager* cache = doc->ClientCache())
        if (std::shared_ptr<CMOXOptions> options = cache->GetServerOptions(this))
            m_trackerEnabled = options->GetEnableVUDurIntegration();

    // The enum value travels as item data and is read back through currentData(), so the kind
    // depends neither on the entry's position nor on its translated text.
    m_pcomboSelectContainer->addItem(Tr("Changelist"), int(kSelectChangelist));
    // The field code is replaced by the name configured for defects, so the entry follows a
    // renamed field.
    CZQString defect("%DFUS_L%");
    QtReplaceRenamableFieldCodesInCZQString(defect, doc);
    m_pcomboSelectContainer->addItem(ToQString(defect), int(kSelectDefect));
    m_pcomboSelectContainer->addItem(Tr("Label"), int(kSelectLabel));
    // Offered only when the dialog was opened with files, since there is no other way here to fill
    // such a list.
    if (m_selectBy == kSelectFiles) m_pcomboSelectContainer->addItem(Tr("<Selected files>"), int(kSelectFiles));
    CVRChangeCursor cursor(Qt::WaitCursor);

    CMOXClientCacheManager* cache = doc->ClientCache();
    if (cache) {
        // The user's choice of hidden and snapshot branches holds in the
        // source's list; the target never offers a snapshot.
        const bool showHidden = doc->GetUserOptions().GetShowHiddenBranches();
        m_fromController = std::make_unique<CMOXCommonBranchRepoFileViewController>(
            &cache->Part<CMOXBranchRepoFileModelManager>(), nullptr, nullptr, nullptr, m_pcomboFromBranch, nullptr);
        // The filters come before the selection below, so that the branch is looked for in the
        // list the user will see.
        m_fromController->SetBranchTreeViewFilterMainline(m_mainline);
        m_fromController->SetBranchTreeViewFilterOptions(
            showHidden, doc->GetUserOptions().GetHideSnapshotBranches(), true, true, false, false);
        if (m_source) {
            m_pcomboFromBranch->SetSelectedBranch(m_source->m_name, m_mainline, true, true);
        } else {
            m_pcomboFromBranch->SetSelectedBranch(m_targetBranch, m_mainline, true, true);
            // GetSelectedBranch hands over an object the caller owns. It may be null, which leaves
            // the dialog without a source; code using m_source has to test for that.
            m_source.reset(m_pcomboFromBranch->GetSelectedBranch());
        }
        m_toController = std::make_unique<CMOXCommonBranchRepoFileViewController>(
            &cache->Part<CMOXBranchRepoFileModelManager>(), nullptr, nullptr, nullptr, m_pcomboToBranch, nullptr);
        m_toController->SetBranchTreeViewFilterMainline(m_mainline);
        m_toController->SetBranchTreeViewFilterOptions(showHidden, true, true, true, true, false);
        // Narrows the targets to branches containing the source's root repository.
        // slotBranchFromChanged repeats this for a new source.
        if (m_source) m_toController->SetBranchTreeViewFilterOnlyIfContainsRepoPath(m_source->m_rootRepositoryPath);
    }
    // The target used last time from this source in this mainline.
    const CMOXClientDoc::LastDuplicate& last = doc->GetLastDuplicate();
    // The remembered target counts only for the same source and mainline. After a duplicate from A
    // to B, opening on A preselects B, while opening on C keeps C as set by the constructor.
    if (!last.targetBranch.IsEmpty() && m_source && last.sourceBranch == m_source->m_name &&
        last.mainline == m_mainline)
        m_targetBranch = last.targetBranch;
    // The controller's signal is not connected yet, so this does not run slotBranchToChanged;
    // m_targetBranch already holds the name.
    m_pcomboToBranch->SetSelectedBranch(m_targetBranch, m_mainline, true, true);

    if (g_ppixmapTrackChanges) m_buttonTrackChanges->setIcon(*g_ppixmapTrackChanges);
    connect(m_buttonTrackChanges, &QPushButton::clicked, this, &CMOXDuplicateChangesDlg::slotButtonTrackChanges);
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXDuplicateChangesDlg::reject);
    connect(m_buttonPreview, &QPushButton::clicked, this, &CMOXDuplicateChangesDlg::slotButtonPreview);
    connect(m_buttonOpenBrowseFor, &QPushButton::clicked, this,
            &CMOXDuplicateChangesDlg::slotOpenBrowseForButtonClicked);
    connect(m_pcomboSelectContainer, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXDuplicateChangesDlg::slotSelectByTypeChanged);
    connect(m_pcomboSelectValue, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXDuplicateChangesDlg::slotSelectByItemChanged);
    connect(m_ptreeWidgetDiffList, &QTreeWidget::itemClicked, this,
            &CMOXDuplicateChangesDlg::slotVersionColumnClicked);
    connect(m_ptreeWidgetDiffList, &QTreeWidget::itemDoubleClicked, this,
            &CMOXDuplicateChangesDlg::slotVersionColumnDoubleClicked);
    connect(m_ptreeWidgetDiffList, &QWidget::customContextMenuRequested, this,
            &CMOXDuplicateChangesDlg::slotContextMenu);
    // The controllers exist only if the document has a cache.
    if (m_fromController)
        connect(m_fromController.get(), &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged,
                this, &CMOXDuplicateChangesDlg::slotBranchFromChanged);
    if (m_toController)
        connect(m_toController.get(), &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged, this,
                &CMOXDuplicateChangesDlg::slotBranchToChanged);

    {
        // Unblocked, this would run slotSelectByTypeChanged, which sets m_itemId to kNoItem and so
        // loses the item the dialog was opened for.
        const QSignalBlocker block(m_pcomboSelectContainer);
        m_pcomboSelectContainer->setCurrentIndex(m_pcomboSelectContainer->findData(int(m_selectBy)));
    }
    {
        const QSignalBlocker block(m_pcomboSelectValue);
        // The placeholder is needed only while nothing is chosen; a given item is selected below
        // instead.
        if (m_itemId == kNoItem) m_pcomboSelectValue->addItem(kSelect);
        ListSubjects();
        if (m_itemId != kNoItem) {
            int at = m_pcomboSelectValue->findData(m_itemId);
            // Not among the first page: fetched on its own.
            if (at < 0 && m_selectBy == kSelectChangelist)
                at = m_subjects->AddChangelist(doc->Comms(), m_mainline, m_itemId);
            // Still under the blocker: the constructor fetches this item's changes once, with its
            // own prompt. An item that could not be found leaves the selection as it is.
            if (at >= 0) m_pcomboSelectValue->setCurrentIndex(at);
        }
    }
    UpdateEnabling();
}

// Replaces whatever the caller's vector held. The tree must exist, so this is valid only after
// BuildForm.
void CMOXDuplicateChangesDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_ptreeWidgetDiffList)};
}

// ---------------------------------------------------------------- item lists

void CMOXDuplicateChangesDlg::ListSubjects() {
    // Without a document the chooser is given a null connection; without a source branch it is not
    // called at all.
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (m_source) m_subjects->List(m_selectBy, comms, m_mainline, m_source->m_name);
}

// ---------------------------------------------------------------- the change list

void CMOXDuplicateChangesDlg::BuildAndDisplayChangesList(bool prompt) {
    // Rebuilds m_changes and the rows from m_selectBy and m_itemId, so callers set these first.
    // For selected files m_changes is the input and is only displayed; for the other kinds it is
    // dropped and fetched from the server.
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    TakeFromSelection();
    m_ptreeWidgetDiffList->clear();
    // clear() deletes the rows, so the remembered pointer must go with them;
    // slotVersionColumnClicked would otherwise use a deleted row.
    m_currentRow = nullptr;
    if (m_selectBy != kSelectFiles) {
        m_changes.reset();
        CZQString connection;
        if (m_selectBy == kSelectDefect) {
            const QByteArray line = RawNameBytes(CurrentRawName(*m_pcomboSelectValue));
            // The part before the last colon is passed as the connection: "a:b:12" gives "a:b", so
            // a colon inside that part survives. Without a colon it stays empty.
            const int colon = line.lastIndexOf(':');
            if (colon >= 0) connection = RawNameFromBytes(line.left(colon));
        }
        CMOXChangeObjectList* raw = nullptr;
        const uint8_t status = comms->GetDuplicateChangesList(
            m_mainline, m_source ? m_source->m_name : CZQString(), connection, static_cast<int16_t>(m_selectBy),
            m_itemId, raw);
        // The call returns the list through a raw pointer; ownership is taken before the status is
        // looked at, so the list is freed on failure too.
        m_changes.reset(raw);
        if (status != kCmdStatusOK) {
            // Whatever came with a failure is discarded, which leaves no rows and keeps Preview
            // and Track Changes disabled.
            m_changes.reset();
            MOXShowStatusFailure(this, CZQString("Error duplicating: "), CMOXResult::Of(status));
        } else if (!m_changes || m_changes->GetCount() == 0) {
            CZQString text(m_selectBy == kSelectChangelist ? "No changes to duplicate in the selected changelist."
                           : m_selectBy == kSelectDefect   ? "No changes to duplicate in the selected %DFLS_L%."
                                                           : "No changes to duplicate in the selected label.");
            QtReplaceRenamableFieldCodesInCZQString(text, doc);
            if (prompt) {
                // On opening, the dialog itself is not on screen yet, so the question belongs to
                // its parent. Any answer but OK (button 0) sets m_doNotShow.
                const int answer = VRAskBox(text, parentWidget(), QMessageBox::NoIcon, "OK", "Cancel", nullptr,
                                            CZQString("Duplicate Changes"), 0, 1, g_ppixmapDuplicateChanges);
                if (answer != 0) m_doNotShow = true;
            } else {
                // Once the dialog is in use an empty result is merely told; the user can choose
                // another item.
                VRMessageBox(text, this, QMessageBox::NoIcon, nullptr, CZQString("Duplicate Changes"));
            }
        }
    }
    for (uint32_t i = 1; m_changes && i <= m_changes->GetCount(); ++i) {
        const CMOXChangeObject* change = m_changes->FetchChangeObjectAt(i);
        // A skipped entry makes later rows lag behind their positions in m_changes, so the file ID
        // stored in the row is what identifies the change.
        if (!change) continue;
        auto* row = new CMOXTreeWidgetItem(m_ptreeWidgetDiffList);
        row->setText(kColumnName, ToShownQString(change->m_filePath));
        row->setData(kColumnName, Qt::UserRole, change->m_branchFileID);
        row->setText(kColumnVersions,
                     ToQString(DetermineVersionDisplay(change->m_startVersion, change->m_endVersion,
                                                       change->m_fileType)));
        // Kept as "not a text file": ShowHistorySelectionDlg reads it back as its binary flag.
        row->setData(kColumnVersions, Qt::UserRole, !IsTextFileType(change->m_fileType));
    }
    m_ptreeWidgetDiffList->resizeColumnToContents(kColumnName);
    // Comes after m_changes has its final content, because its count decides about Preview and
    // Track Changes.
    UpdateEnabling();
    MakeVersionEditor();
}

void CMOXDuplicateChangesDlg::MakeVersionEditor() {
    // One editor exists at a time. setItemWidget hands the frame to the tree, which deletes it on
    // removal from a row, so a new frame is made for each use rather than moving the old one.
    delete m_versionEditor;
    m_versionEditor = new QFrame(this);
    m_versionEditor->setFixedHeight(15);
    auto* layout = new QHBoxLayout(m_versionEditor);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the small button to the right edge of the version column.
    layout->addStretch();
    m_buttonEditVersions = new QPushButton(QStringLiteral("..."), m_versionEditor);
    m_buttonEditVersions->setFixedSize(21, 15);
    layout->addWidget(m_buttonEditVersions);
    m_versionEditor->hide();
    connect(m_buttonEditVersions, &QPushButton::clicked, this,
            &CMOXDuplicateChangesDlg::slotButtonEditVersionSelection);
}

void CMOXDuplicateChangesDlg::TakeFromSelection() {
    // Fills a missing source only; a source already set is left alone, and slotBranchFromChanged
    // is what replaces it.
    if (!m_source) m_source.reset(m_pcomboFromBranch->GetSelectedBranch());
}

// Derives the state of the controls afresh from the kind, the list and both branches, so it can be
// called after any change to them.
void CMOXDuplicateChangesDlg::UpdateEnabling() {
    if (m_selectBy == kSelectFiles) {
        m_pcomboSelectValue->setEnabled(false);
        m_buttonOpenBrowseFor->setEnabled(false);
    } else {
        m_pcomboSelectValue->setEnabled(true);
        // Browsing defects needs the tracker integration read from the server options; changelists
        // and labels do not.
        m_buttonOpenBrowseFor->setEnabled(m_selectBy != kSelectDefect || m_trackerEnabled);
        // With the integration off, a combo holding at most one entry, such as the placeholder
        // alone, offers no choice and is closed as well.
        if (m_selectBy == kSelectDefect && !m_trackerEnabled && m_pcomboSelectValue->count() <= 1)
            m_pcomboSelectValue->setEnabled(false);
    }
    const bool listed = m_changes && m_changes->GetCount() > 0;
    m_buttonTrackChanges->setEnabled(listed);
    // m_targetBranch is just a name; flags and type have to come from the branch selected in the
    // combo. A name the list lacks may yield no branch, and then Preview stays disabled.
    std::unique_ptr<CMOXBranch> target(m_pcomboToBranch->GetSelectedBranch());
    m_buttonPreview->setEnabled(listed && m_source && m_source->m_name != m_targetBranch && target &&
                                !(target->m_flags & kFrozenBranchFlag) && target->m_type != kSnapshotBranchType);
}

// ---------------------------------------------------------------- choosing

void CMOXDuplicateChangesDlg::slotSelectByItemChanged(int index) {
    // Must come first: BuildAndDisplayChangesList asks the server for m_itemId.
    m_itemId = m_subjects->Take(index);
    m_ptreeWidgetDiffList->clear();
    m_currentRow = nullptr;
    // No current entry (a chosen label the list lacks): nothing to list.
    if (index >= 0 && m_pcomboSelectValue->currentText() != kSelect) BuildAndDisplayChangesList(false);
}

void CMOXDuplicateChangesDlg::slotSelectByTypeChanged(int) {
    // Everything tied to the former kind is dropped before the new kind is read: the chooser's
    // state, the rows and the change list. This also serves as the reload after a new source
    // branch, with the kind unchanged.
    TakeFromSelection();
    m_subjects->Reset();
    m_ptreeWidgetDiffList->clear();
    m_currentRow = nullptr;
    m_changes.reset();
    m_selectBy = m_pcomboSelectContainer->currentData().toInt();
    {
        // Refilling the combo moves its current index; unblocked, that would call
        // slotSelectByItemChanged in the middle of the refill.
        const QSignalBlocker block(m_pcomboSelectValue);
        if (m_selectBy != kSelectFiles) {
            ListSubjects();
        } else {
            // The selected files are restored only for the branch they came from. For another
            // source m_changes stays null and the list below is shown empty.
            if (m_initialChanges && m_source && m_initialBranch &&
                m_source->GetDBRecordID() == m_initialBranch->GetDBRecordID()) {
                m_changes = std::make_unique<CMOXChangeObjectList>();
                for (uint32_t i = 1; i <= m_initialChanges->GetCount(); ++i)
                    m_changes->AddChangeObject(m_initialChanges->FetchChangeObjectAt(i)->Clone());
            }
            BuildAndDisplayChangesList(false);
        }
    }
    // An ID of the former list means nothing in the new one. slotBranchFromChanged therefore saves
    // it before calling here.
    m_itemId = kNoItem;
    UpdateEnabling();
}

void CMOXDuplicateChangesDlg::slotBranchFromChanged() {
    std::unique_ptr<CMOXBranch> chosen(m_pcomboFromBranch->GetSelectedBranch());
    // With no branch selected the former source and its list are kept.
    if (!chosen) return;
    m_source = std::move(chosen);
    if (m_toController) m_toController->SetBranchTreeViewFilterOnlyIfContainsRepoPath(m_source->m_rootRepositoryPath);
    // Saved here because slotSelectByTypeChanged sets m_itemId to kNoItem.
    const uint32_t remembered = m_itemId;
    slotSelectByTypeChanged(0);
    // Defects and labels are looked up again in the new source's list; a changelist is not carried
    // over.
    if (m_selectBy == kSelectDefect || m_selectBy == kSelectLabel) {
        const int at = m_pcomboSelectValue->findData(remembered);
        // Signals are not blocked here on purpose of the reload: a changed index runs
        // slotSelectByItemChanged, which fetches the item's changes for the new source.
        if (at >= 0) m_pcomboSelectValue->setCurrentIndex(at);
    }
}

void CMOXDuplicateChangesDlg::slotBranchToChanged() {
    std::unique_ptr<CMOXBranch> chosen(m_pcomboToBranch->GetSelectedBranch());
    // Without a selected branch the former target name stays; UpdateEnabling looks at the combo
    // itself when it next runs.
    if (!chosen) return;
    m_targetBranch = chosen->m_name;
    UpdateEnabling();
}

void CMOXDuplicateChangesDlg::slotOpenBrowseForButtonClicked() {
    TakeFromSelection();
    m_subjects->Browse(m_pcomboSelectContainer->currentData().toInt(), GetClientDoc(), m_mainline,
                       m_source ? m_source->m_name : CZQString(), *m_pcomboFromBranch, m_itemId, false);
}

// Where the listed changes went: the same subject, or the listed files
// once their versions were narrowed here.
void CMOXDuplicateChangesDlg::slotButtonTrackChanges() {
    TakeFromSelection();
    if (!m_changes || m_changes->GetCount() == 0) return;
    const int32_t kind = m_versionsEdited ? int32_t(kSelectFiles) : m_selectBy;
    const CZQString text = kind == kSelectDefect ? CurrentRawName(*m_pcomboSelectValue) : CZQString();
    // The dialog borrows the source and the change list. That holds because exec() returns before
    // either can be replaced here.
    CMOXTrackChangesDlg dialog(GetClientDoc(), m_source.get(), m_mainline, this, CZQString(),
                               static_cast<CMOXTrackChangesDlg::SelectByType>(kind), m_itemId, m_changes.get(), text);
    dialog.exec();
}

// ---------------------------------------------------------------- versions

void CMOXDuplicateChangesDlg::slotVersionColumnClicked(QTreeWidgetItem* row, int) {
    if (!row || !m_versionEditor) return;
    // The editor is taken out of the former row first, so that the "..." button shows in one row
    // at a time. A second click on the same row simply gets a new editor.
    if (m_currentRow && m_currentRow != row) m_ptreeWidgetDiffList->removeItemWidget(m_currentRow, kColumnVersions);
    MakeVersionEditor();
    m_versionEditor->show();
    m_ptreeWidgetDiffList->setItemWidget(row, kColumnVersions, m_versionEditor);
    m_currentRow = row;
}

// Double click, the "..." button and the context menu share one path, which takes its row from the
// tree's selection rather than from an argument.
void CMOXDuplicateChangesDlg::slotVersionColumnDoubleClicked(QTreeWidgetItem*, int) { ShowHistorySelectionDlg(); }

void CMOXDuplicateChangesDlg::slotButtonEditVersionSelection() { ShowHistorySelectionDlg(); }

void CMOXDuplicateChangesDlg::slotContextMenu(const QPoint& position) {
    // Both itemAt and the mapping below work in viewport coordinates, in which the signal reports
    // the position. Off the rows no menu opens.
    if (!m_ptreeWidgetDiffList->itemAt(position)) return;
    QMenu menu(this);
    QAction* select = menu.addAction(Tr("Select versions"));
    // exec() returns null when the menu is dismissed, which does not match the action.
    if (menu.exec(m_ptreeWidgetDiffList->viewport()->mapToGlobal(position)) == select) ShowHistorySelectionDlg();
}

void CMOXDuplicateChangesDlg::ShowHistorySelectionDlg() {
    CMOXClientDoc* doc = GetClientDoc();
    std::unique_ptr<CMOXBranch> from(m_pcomboFromBranch->GetSelectedBranch());
    const QList<QTreeWidgetItem*> selected = m_ptreeWidgetDiffList->selectedItems();
    // The versions of one file are edited at a time; no selection or several rows do nothing.
    if (!doc || !from || selected.size() != 1 || !m_changes) return;
    QTreeWidgetItem* row = selected.first();
    const bool binary = row->data(kColumnVersions, Qt::UserRole).toBool();
    const uint32_t fileId = row->data(kColumnName, Qt::UserRole).toUInt();
    const QString path = row->text(kColumnName);
    CMOXHistoryDlg history(doc, this, false, false, true, binary);
    CMOXFileListObj file, repository;
    // Splits at the last slash: "Repo/src/a.cpp" gives the name "a.cpp" in the repository
    // "Repo/src". Without a slash both objects stay empty.
    const int slash = path.lastIndexOf('/');
    if (slash >= 0) {
        file.m_name = CZQStringFromQString(path.mid(slash + 1));
        file.m_repositoryPath = CZQStringFromQString(path.left(slash));
        repository.m_repositoryPath = file.m_repositoryPath;
        repository.m_flags |= CMOXFileListObj::kFlagRepository;
    }
    history.SetItemToHistory(from->m_name, &repository, &file);
    if (history.exec() != QDialog::Accepted) return;
    // Tree rows count from 0 and the change list from 1, so row 0 is position 1.
    const int position = m_ptreeWidgetDiffList->indexOfTopLevelItem(row) + 1;
    CMOXChangeObject* change = m_changes->FetchChangeObjectAtNonConst(static_cast<uint32_t>(position));
    // The position is trusted only if the file ID agrees; otherwise the change is searched by that
    // ID.
    if (!change || change->m_branchFileID != fileId) change = m_changes->FetchChangeObjectByBranchfileIdNonConst(fileId);
    if (!change) return;
    CMOXAbstractHistoryPane* pane = history.GetPane();
    const uint32_t to = pane ? pane->GetToVersion() : 0;
    // A binary file has no starting version to choose, so its range starts at 0, as it does
    // without a pane.
    const uint32_t fromVersion = binary || !pane ? 0 : pane->GetFromVersion();
    change->m_startVersion = fromVersion;
    // The change is edited in place, so the next preview, duplicate or Track Changes works with
    // the narrowed range.
    change->m_endVersion = to;
    row->setText(kColumnVersions, ToQString(DetermineVersionDisplay(fromVersion, to, change->m_fileType)));
    // From now on slotButtonTrackChanges passes the listed files instead of the subject.
    m_versionsEdited = true;
    // The kept copy gets the same range, or switching the kind away and back would bring the old
    // versions up again. It is left alone while another source branch is chosen.
    if (m_selectBy == kSelectFiles && m_initialChanges && m_source && m_initialBranch &&
        m_source->GetDBRecordID() == m_initialBranch->GetDBRecordID())
        if (CMOXChangeObject* initial = m_initialChanges->FetchChangeObjectByBranchfileIdNonConst(fileId)) {
            initial->m_startVersion = fromVersion;
            initial->m_endVersion = to;
        }
}

// ---------------------------------------------------------------- preview and duplicate

void CMOXDuplicateChangesDlg::RememberLast() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_source) return;
    // A reference into the document, so these assignments outlive the dialog; InitializeCtrls of
    // the next one reads them. Without a source the former record stays.
    CMOXClientDoc::LastDuplicate& last = doc->GetLastDuplicate();
    last.sourceBranch = m_source->m_name;
    last.targetBranch = m_targetBranch;
    last.mainline = m_mainline;
}

// Requires m_source; both callers test it first. The comment and label are those taken over from a
// confirmed preview.
CMOXDuplicateChangesRun CMOXDuplicateChangesDlg::RunOfValues(bool preview) const {
    CMOXDuplicateChangesRun run;
    run.preview = preview;
    run.sourceBranch = m_source->m_name;
    run.targetBranch = m_targetBranch;
    run.mainline = m_mainline;
    run.comment = m_comment;
    run.autoMerge = true;
    // Borrowed, not copied: m_changes must stay in place until the run is over.
    run.changes = m_changes.get();
    run.labelToApply = m_labelId;
    return run;
}

bool CMOXDuplicateChangesDlg::DoDuplicate(bool preview) {
    if (!m_source) return false;
    CMOXDuplicateChangesOutcome outcome;
    const bool result = HandleDuplicate(RunOfValues(preview), GetClientDoc(), this, outcome);
    // Set but not cleared here, so a forced logoff seen in the preview still holds when the dialog
    // closes.
    if (outcome.forceLogoff) m_forceLogoff = true;
    // Has to precede accept() below, which builds its own run from m_comment and m_labelId.
    if (preview && outcome.performRequested) {
        m_comment = CZQStringFromQString(outcome.comment);
        m_labelId = outcome.labelToApply;
    }
    // This is the dialog's own accept(), which performs the real duplicate. It is skipped once a
    // logoff is forced.
    if (result && outcome.performRequested && !m_forceLogoff) accept();
    // Tells how the preview went, not the duplicate started from it; that one reports a failure
    // through m_performFailed.
    return result;
}

void CMOXDuplicateChangesDlg::slotButtonPreview() {
    RememberLast();
    // A failed preview leaves the dialog open, and so does a confirmed
    // duplicate that failed or was cancelled; anything else (a cancelled
    // preview too) closes it (the confirmed duplicate has closed it already).
    m_performFailed = false;
    // result() is already Accepted if the confirmed duplicate closed the dialog, so it is not
    // closed twice. The base class is named because the override would start another duplicate.
    if (DoDuplicate(true) && !m_performFailed && result() != QDialog::Accepted) QDialog::accept();
}

void CMOXDuplicateChangesDlg::accept() {
    if (!m_source) return;
    CMOXDuplicateChangesOutcome outcome;
    // Runs with preview off. Reached through DoDuplicate, it follows a confirmed preview and
    // carries the comment and label chosen there.
    const bool done = HandleDuplicate(RunOfValues(false), GetClientDoc(), this, outcome);
    if (outcome.forceLogoff) m_forceLogoff = true;
    // A forced logoff closes the dialog even if the duplicate failed. Otherwise a failure keeps it
    // open and is noted for slotButtonPreview.
    if (done || m_forceLogoff)
        QDialog::accept();
    else
        m_performFailed = true;
}

// The Close button, Escape and the window's close button all end here, so the chosen target is
// remembered even if nothing was duplicated.
void CMOXDuplicateChangesDlg::reject() {
    RememberLast();
    QDialog::reject();
}
