#include "gui/workdirs/CMOXSyncRepositoryDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeView>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/run/CMOXDesktopCheckin.h"
#include "gui/run/MOXDesktopAdd.h"
#include "gui/run/MOXDesktopRemove.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/workdirs/CMOXWorkingDirDiffController.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"

namespace {

// The remove engine tells these itself, item by item.
constexpr uint8_t kStatusNotFound = 5, kStatusRemoveRefused = 69, kStatusRemoveRefusedOther = 70;

const char* const kPushTitle = "Push to Repository";

bool Ticked(const CMOXWorkingDirDiffModelItem* item) {
    const auto* push = dynamic_cast<const CMOXSyncRepositoryModelItem*>(item);
    return !push || push->GetCheckState() != Qt::Unchecked;
}

// A row's name below the pushed repository ("a.txt", "src/b.c"), as the
// check-in engine takes it.
CZQString NameBelow(const CZQString& top, const CMOXFileListObj& file) {
    const std::string repository(file.m_repositoryPath.GetSafeStringPtr(), file.m_repositoryPath.GetLength());
    const std::string root(top.GetSafeStringPtr(), top.GetLength());
    std::string name(file.m_name.GetSafeStringPtr(), file.m_name.GetLength());
    if (repository.size() > root.size() && repository.compare(0, root.size(), root) == 0 &&
        repository[root.size()] == '/')
        name = repository.substr(root.size() + 1) + "/" + name;
    return CZQString(name.c_str());
}

CZQString Joined(const CZQString& folder, const CZQString& name) {
    CZQString full;
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, full);
    return full;
}

// The failure of a step that has just returned status.
void Tell(uint8_t status, const char* prefix, CMOXClientDoc* doc, QWidget* parent) {
    MOXShowFailure(parent, CZQString(prefix), doc->Comms()->ResultOf(status));
}

}  // namespace

CMOXSyncRepositoryDlg::CMOXSyncRepositoryDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch,
                                             const CMOXFileListObj* repository)
    : CMOXWorkingDirDiffDlg(parent, doc, branch, repository) {
    SetDialogType(kMOXDialogType_PushToRepositoryDlg);
    setObjectName(QStringLiteral("PushToRepository"));
    setWindowTitle(QString::fromUtf8(kPushTitle));
    if (g_ppixmapPushToRepository) setWindowIcon(QIcon(*g_ppixmapPushToRepository));
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkSyncRepositoryChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    m_attach.reset(new CMOXAttachOptionGroup(doc, m_buttonAttach));
}

CMOXSyncRepositoryDlg::~CMOXSyncRepositoryDlg() = default;

CZQString CMOXSyncRepositoryDlg::Mainline() const {
    CZQString mainline;
    if (GetRepository()) GetRootFromRepoPath(GetRepository()->m_repositoryPath, mainline);
    return mainline;
}

void CMOXSyncRepositoryDlg::InitializeControls() {
    // The comparison's own operations are not offered here: Push does them.
    for (QPushButton* b : {m_buttonMerge, m_buttonGet, m_buttonAdd, m_buttonCheckIn, m_buttonShelve, m_buttonRemove,
                           m_buttonResolveMissing})
        b->hide();
    for (QAction* a : {m_actions->actionWDDiffMerge, m_actions->actionWDDiffGet, m_actions->actionWDDiffAdd,
                       m_actions->actionWDDiffCheckIn, m_actions->actionWDDiffShelve, m_actions->actionWDDiffRemove})
        if (a) a->setVisible(false);
    m_widgetControlsDiff->hide();
    m_widgetControlsSync->show();
    m_frameChangelist->Init(QString(), this);
    m_buttonSync->show();
    m_buttonClose->setText(QStringLiteral("Cancel"));
    m_buttonClose->setDefault(false);
    m_buttonSync->setDefault(true);
    for (QPushButton* b : {m_buttonExpandAllSync, m_buttonCollapseAllSync, m_buttonAttach, m_buttonSync, m_buttonClose})
        SetQtMacSizeFix(b);
    SwapQtOkCancelButtonsOnMac(m_buttonSync, m_buttonClose);
    if (g_ppixmapRepoOpened) m_buttonExpandAllSync->setIcon(QIcon(*g_ppixmapRepoOpened));
    if (g_ppixmapRepoClosed) m_buttonCollapseAllSync->setIcon(QIcon(*g_ppixmapRepoClosed));
    connect(m_buttonExpandAllSync, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotExpandAll);
    connect(m_buttonCollapseAllSync, &QPushButton::clicked, this, &CMOXWorkingDirDiffDlg::slotCollapseAll);
    connect(m_buttonSync, &QPushButton::clicked, this, &CMOXSyncRepositoryDlg::accept);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    // The tree view, shown and focused.
    m_buttonToggleView->setToolTip(QStringLiteral("Display tree view mode"));
    m_buttonToggleView->setChecked(true);
    m_stackViews->setCurrentIndex(0);
    m_treeviewDifferencesTree->setFocus();

    // Fixed filters: recursive; what would be pushed, nothing identical.
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString mainline = Mainline();
    m_checkRecursive->setChecked(true);
    m_checkShowExcluded->setChecked(true);
    m_checkShowMissingServer->setChecked(true);
    m_checkShowMissingLocal->setChecked(true);
    m_checkShowChanged->setChecked(true);
    m_checkShowIdentical->setChecked(false);
    m_checkShowChangedTimestamp->setChecked(false);
    m_checkShowCloaked->setChecked(doc && GetRepository() &&
                                   doc->IsRepoCloaked(mainline, GetRepository()->m_repositoryPath));
    GetController()->GetModel()->SetPushMode(true);
    for (CMOXTreeView* view : {m_treeviewDifferencesTree, m_treeviewDifferencesFlat})
        if (auto* proxy = qobject_cast<CMOXWorkingDirDiffSortFilterProxyModel*>(view->model()))
            proxy->m_recursive = true;

    if (doc) {
        m_changelist->SetUp(mainline);
        if (!m_attach->SetUp(nullptr) && doc->IsVUDurIntegrationEnabled()) {
            // The integration is on: offered whatever the repository's policies.
            m_buttonAttach->show();
            m_buttonAttach->setEnabled(true);
        }
        if (m_buttonAttach->isVisibleTo(this)) {
            CZQString text("Attach t&o %INTG_L%...");
            text = doc->ReplaceRenamableFieldCodesInCZQString(text);
            m_buttonAttach->setText(ToQString(text));
            connect(m_buttonAttach, &QPushButton::clicked, this, &CMOXSyncRepositoryDlg::slotAttach);
        }
    } else {
        m_buttonAttach->hide();
    }
    connect(m_checkSyncRepositoryChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotSyncRepositoryChangelistToggled(); });
    slotSyncRepositoryChangelistToggled(m_changelist->FirstSelection());
}

void CMOXSyncRepositoryDlg::slotSyncRepositoryChangelistToggled(unsigned int changelistId) {
    // The pending changelists stay in the order the server lists them.
    if (GetBranch() && GetRepository())
        m_changelist->Load(GetBranch()->m_name, Mainline(), changelistId, false);
    m_changelist->Toggled(false, CZQString(), this);
}

bool CMOXSyncRepositoryDlg::event(QEvent* event) {
    // The entry the combo shows is remembered, "<New changelist>" even when
    // the push made one.
    if (event->type() == QEvent::Hide && GetClientDoc() && GetConfiguration() && m_changelist)
        m_changelist->Remember(false);
    return CMOXWorkingDirDiffDlg::event(event);
}

void CMOXSyncRepositoryDlg::BuildFinalFileLists(const QModelIndex& parent, FinalLists& lists,
                                                bool withoutCheckout) const {
    CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!proxy) return;
    for (int row = 0; row < proxy->rowCount(parent); ++row) {
        const QModelIndex index = proxy->index(row, 0, parent);
        const CMOXWorkingDirDiffModelItem* item = proxy->GetItemForIndex(index);
        CMOXFileListObj* record = item ? item->GetRecord() : nullptr;
        if (!record || !Ticked(item)) continue;
        switch (item->GetStatus()) {
            case kWorkingDirDiffUnknown:
            case kWorkingDirDiffDifferent:
            case kWorkingDirDiffTimestamp:
            case kWorkingDirDiffContents:
            case kWorkingDirDiffVersions:
            case kWorkingDirDiffVersionsChanged:
                if (record->IsRepository()) {
                    BuildFinalFileLists(index, lists, withoutCheckout);
                } else if (record->m_flags & CMOXFileListObj::kFlagCheckedOutByMe) {
                    lists.checkIn.push_back(record);
                } else {
                    CZQString version;
                    uint64_t checksum = 0;
                    CMOXCachedClientHiddenFile* metadata = item->GetHiddenFile();
                    if (metadata && metadata->DoesHiddenFileExist())
                        metadata->GetMOXFileInfo(record->m_name, checksum, nullptr, &version);
                    if (version.IsEmpty() || !withoutCheckout) {
                        lists.checkOut.push_back(record);
                        lists.checkOutVersions.AddStringToList(version);
                    } else {
                        lists.checkIn.push_back(record);
                    }
                }
                break;
            case kWorkingDirDiffMissingLocal:
                lists.remove.AddMOXFileListObjToList(record, true, true);
                break;
            case kWorkingDirDiffMissingServer:
                if (record->IsRepository()) {
                    lists.createRepositories.AddStringToList(record->m_repositoryPath);
                    lists.createFolders.AddStringToList(MOXLocalFolderOf(*record));
                    BuildFinalFileLists(index, lists, withoutCheckout);
                } else {
                    lists.addRepositories.AddStringToList(record->m_repositoryPath);
                    lists.addPaths.AddStringToList(Joined(MOXLocalFolderOf(*record), record->m_name));
                    lists.addNames.AddStringToList(record->m_name);
                }
                break;
            default:
                break;
        }
    }
}

void CMOXSyncRepositoryDlg::BuildFileListForAttach(const QModelIndex& parent, CMOXFileList& files) const {
    CMOXWorkingDirDiffSortFilterProxyModel* proxy = GetActiveProxy();
    if (!proxy) return;
    for (int row = 0; row < proxy->rowCount(parent); ++row) {
        const QModelIndex index = proxy->index(row, 0, parent);
        const CMOXWorkingDirDiffModelItem* item = proxy->GetItemForIndex(index);
        const CMOXFileListObj* record = item ? item->GetRecord() : nullptr;
        const int32_t status = item ? item->GetStatus() : kWorkingDirDiffIdentical;
        if (!record || status == kWorkingDirDiffIdentical || status == kWorkingDirDiffMissingLocal ||
            status > kWorkingDirDiffVersionsChanged)
            continue;
        if (record->IsRepository())
            BuildFileListForAttach(index, files);
        else
            files.AddMOXFileListObjToList(record->Clone(), true, false);
    }
}

VerifyCommentLengthOption CMOXSyncRepositoryDlg::CommentRule(const CMOXMainlineOptions& options, bool checkIns,
                                                             bool adds, bool removes) {
    VerifyCommentLengthOption rule = static_cast<VerifyCommentLengthOption>(0);  // none
    int minimum = 0;
    auto least = [&](VerifyCommentLengthOption kind) {
        const int value = CMOXClientCacheManager::MinimumCommentLength(options, kind);
        return value < 0 ? 0 : value;
    };
    if (checkIns) {
        minimum = least(kCommentForCheckin);
        if (minimum > 0) rule = kCommentForCheckin;
    }
    if (adds) {
        const int add = least(kCommentForAdd);
        if (add > minimum) rule = kCommentForAdd;
        if (add >= minimum) minimum = add;
    }
    if (removes && least(kCommentForRemove) > minimum) rule = kCommentForRemove;
    return rule;
}

bool CMOXSyncRepositoryDlg::ProcessChangelistOptions() {
    m_changelistId = 0xFFFFFFFFu;
    if (!m_changelist->IsChecked()) return true;
    CMOXFileList files;
    if (GetRepository()) files.AddMOXFileListObjToList(GetRepository()->Clone(), true, false);
    CMOXChangelistSettleRules rules;
    rules.mainline = Mainline();
    rules.branch = GetBranch() ? GetBranch()->m_name : CZQString();
    rules.parent = this;
    rules.offerAttach = m_buttonAttach->isVisibleTo(this) && m_buttonAttach->isEnabled();
    rules.files = &files;
    if (GetRepository()) {
        rules.attachRepository = GetRepository()->m_repositoryPath;
        rules.integrationRepositories.AddStringToList(GetRepository()->m_repositoryPath);
    }
    rules.conflictTitle = kPushTitle;
    const bool settled = !rules.mainline.IsEmpty() && m_changelist->Settle(rules);
    files.EmptyListAndDeleteContents();
    if (!settled) return false;
    m_changelistId = m_changelist->m_chosenId;
    return true;
}

void CMOXSyncRepositoryDlg::slotAttach() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !GetBranch() || !GetRepository()) return;
    CMOXFileList files;
    BuildFileListForAttach(QModelIndex(), files);
    // Without a button that cancels the push: closing the attach dialog
    // leaves this one open.
    m_attach->Attach(this, GetBranch()->m_name, GetRepository()->m_repositoryPath, &files, m_editComments,
                     CZQString());
    files.EmptyListAndDeleteContents();
}

void CMOXSyncRepositoryDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !GetBranch() || !GetRepository()) return;
    const CZQString mainline = Mainline();
    const std::shared_ptr<CMOXMainlineOptions> options =
        doc->ClientCache() ? doc->ClientCache()->GetMainlineOptions(mainline, true, this) : nullptr;
    if (!options || !GetActiveProxy()) return;

    FinalLists lists;
    BuildFinalFileLists(QModelIndex(), lists, options->GetAllowCheckinWithoutCheckout());
    CZQString comment = CZQStringFromQString(m_editComments->toPlainText());
    comment.TrimRight();

    // The check-in minimum applies to the files the user already holds (or may
    // check in without a check-out); those the push checks out first are not
    // counted here.
    const bool checkIns = !lists.checkIn.empty();
    const bool adds = lists.createRepositories.GetCount() > 0 || lists.addNames.GetCount() > 0;
    const bool removes = lists.remove.GetCount() > 0;
    const VerifyCommentLengthOption rule = CommentRule(*options, checkIns, adds, removes);
    if (!doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, mainline, rule))
        return;
    if (!ProcessChangelistOptions()) return;

    const uint8_t status = Push(lists, comment, mainline);
    if (status == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked() && UsedChangelist())
        MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, mainline, m_changelistId);
    CMOXWorkingDirDiffDlg::accept();
}

uint8_t CMOXSyncRepositoryDlg::Push(FinalLists& lists, const CZQString& comment, const CZQString& mainline) {
    CMOXClientDoc* doc = GetClientDoc();
    const CZQString& branch = GetBranch()->m_name;
    const int steps = 2 * static_cast<int>(lists.checkOut.size()) + static_cast<int>(lists.checkIn.size()) +
                      static_cast<int>(lists.createRepositories.GetCount() + lists.addNames.GetCount() +
                                       lists.remove.GetCount());
    CMOXProgressDlg progress(this, CZQString(kPushTitle), false, g_ppixmapPushToRepository);
    progress.SetLabelText(CZQString("Pushing to repository..."));
    progress.SetRange(0, steps);
    progress.show();

    uint8_t status = kCmdStatusOK;
    // 1. Check-outs of the changed files this user has not checked out, at
    // the version the metadata records; those checked out go in with the
    // others.
    if (!lists.checkOut.empty()) {
        std::vector<CMOXFileListObj*> checkedOut;
        ProcessCheckOuts(&progress, lists.checkOutVersions, lists.checkOut, checkedOut);
        lists.checkIn.insert(lists.checkIn.end(), checkedOut.begin(), checkedOut.end());
    }
    // 2. The check-ins, leaving the local copies as they are.
    if (!lists.checkIn.empty()) {
        CMOXDesktopCheckin checkin(this, doc, &progress);
        checkin.options.branch = branch;
        checkin.options.repository = GetRepository()->m_repositoryPath;
        checkin.options.localDirectory = MOXRepositoryWorkingDir(*GetRepository());
        checkin.options.userName = doc->Comms()->GetUserName();
        checkin.options.comment = comment;
        checkin.options.eolGiven = true;
        checkin.options.eolFormat = doc->GetEOLFormat();
        checkin.options.keepCheckedOut = false;
        checkin.options.getAfterCheckin = false;
        if (m_attach->AttachActions().GetCount() > 0) checkin.options.attachActions = &m_attach->AttachActions();
        if (m_attach->ExternalAttachments().GetCount() > 0)
            checkin.options.externalAttachments = &m_attach->ExternalAttachments();
        checkin.changelistId = m_changelistId;
        checkin.fixActions = &m_attach->FixActions();
        std::vector<CZQString> items;
        for (const CMOXFileListObj* file : lists.checkIn) {
            items.push_back(NameBelow(GetRepository()->m_repositoryPath, *file));
            checkin.recordIds.push_back(file->m_recordID);
        }
        const CMOXResult& result = checkin.Run(items);
        status = result.status;
        if (status == kCmdStatusOK)
            for (const CMOXCheckinFileResult& one : checkin.Files())
                if (one.status != kCmdStatusOK) status = one.status;
        if (status != kCmdStatusOK && !result.listed)
            MOXShowFailure(this, CZQString("Error checking in files: "),
                           result.text.IsEmpty() ? doc->Comms()->ResultOf(status) : CMOXResult::Of(status, result.text));
    }
    // 3. The repositories that exist only locally.
    if (status == kCmdStatusOK && lists.createRepositories.GetCount() > 0 &&
        lists.createRepositories.GetCount() == lists.createFolders.GetCount()) {
        status = CMOXAddFilesDlg::AddRepositoriesToServer(this, doc, comment, branch, m_changelistId,
                                                          lists.createRepositories, lists.createFolders, progress);
        if (status != kCmdStatusOK) Tell(status, "Error creating repositories: ", doc, this);
    }
    // 4. The files that exist only locally.
    if (status == kCmdStatusOK && lists.addNames.GetCount() > 0 &&
        lists.addNames.GetCount() == lists.addPaths.GetCount() &&
        lists.addNames.GetCount() == lists.addRepositories.GetCount()) {
        CMOXAddEventOptions add;
        add.SetComment(comment);
        add.m_eolFormat = doc->GetEOLFormat();
        add.m_fileType = kMOXFileTypeAutoDetect;
        add.m_checkOutAfterAdd = false;
        add.m_exclusiveCheckOut = false;
        add.m_doNotGetAfterAdd = true;
        add.m_overwriteIfFoundRemoved = true;
        add.m_makeWritable = false;
        bool reportExisting = true, reportRemoved = true, reportOthers = true;
        // The tracker links reach the added files too; the fix actions are
        // saved once, by the check-in when there was one.
        status = MOXDesktopAdd(
            this, doc, branch, mainline, lists.addRepositories, lists.addPaths, lists.addNames, add, m_changelistId,
            progress, m_attach->AttachActions().GetCount() > 0 ? &m_attach->AttachActions() : nullptr,
            &reportExisting, &reportRemoved, false, nullptr, &reportOthers,
            lists.checkIn.empty() ? &m_attach->FixActions() : nullptr,
            m_attach->ExternalAttachments().GetCount() > 0 ? &m_attach->ExternalAttachments() : nullptr);
        if (status != kCmdStatusOK) Tell(status, "Error adding files: ", doc, this);
    }
    // 5. What no longer exists locally.
    if (status == kCmdStatusOK && lists.remove.GetCount() > 0) {
        CMOXRemoveEventOptions remove;
        remove.SetComment(comment);
        remove.m_destroy = false;
        remove.m_forceRecursive = false;
        remove.m_isRepository = true;
        bool stopOnErrors = true;
        status = MOXDesktopRemove(this, doc, branch, &lists.remove, remove, m_changelistId, &progress, &stopOnErrors,
                                  false, nullptr);
        if (status != kCmdStatusOK && status != kStatusNotFound && status != kStatusRemoveRefused &&
            status != kStatusRemoveRefusedOther)
            Tell(status, "Error removing files: ", doc, this);
    }
    // 6. The tracker actions of a changelist made for the push.
    if (status == kCmdStatusOK && UsedChangelist())
        status = CMOXCheckInDlg::SendChangelistTrackerActions(this, doc, mainline, *m_changelist);
    if (progress.isVisible() && !progress.wasCanceled())
        progress.setValue(progress.maximum());
    else
        progress.reset();
    return status;
}
