#include "gui/operations/CMOXAddFilesDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/MOXItemChanges.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/framework/dialogs/MOXFileOptionForms.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXOptions.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

const char* const kMOXAddTooLargeText = "File exceeds the maximum size allowed by your configuration: ";
const char* const kMOXAddTooLargeTitle = "Error adding files: ";
const char* const kMOXAddRepositoryExistsText = "Unable to add the repository";
const char* const kMOXAddRepositoryExistsReason = "because a repository with the same name and parent already exists.";
const char* const kMOXAddErrorPrefix = "Error adding files: ";

namespace {

using Button = CVRMessageBox::ButtonId;

QString Q(const CZQString& text) { return ToQString(text); }
CZQString Z(const QString& text) { return CZQStringFromQString(text); }

// A row's path as it shows (a local path as a text of one line, a server
// path as a name), its own text kept for the add.
void SetRowPath(QTreeWidgetItem* row, int column, const QString& path) {
    const CZQString raw = Z(path);
    row->setText(column, column == 0 ? ToShownQText(raw, false) : ToShownQString(raw));
    row->setData(column, kShownNameRawRole, RawNameBytes(raw));
}
// A row put in without a kept path gives its text.
QString RowPath(const QTreeWidgetItem* row, int column) {
    const QVariant raw = row->data(column, kShownNameRawRole);
    return raw.isNull() ? row->text(column) : Q(RawNameFromBytes(raw.toByteArray()));
}

QString WithoutTrailingSeparators(QString path) {
    while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\'))) path.chop(1);
    return path;
}

QString ParentRepository(const QString& destination) {
    const int slash = destination.lastIndexOf('/');
    return WithoutTrailingSeparators(slash <= 0 ? QString() : destination.left(slash));
}

void Append(CZQStringList& list, const QString& text) { list.AddStringToList(Z(text)); }

// A show toggle of the folder browser; before the browser is set up (an
// explicit list) it has none, and neither hidden entries nor links show.
bool Shows(const QAction* toggle) { return toggle && toggle->isChecked(); }

uint8_t ShowError(const CMOXResult& result, QWidget* parent) {
    MOXShowFailure(parent, CZQString(kMOXAddErrorPrefix), result);
    return result.status;
}

// The question about a repository that already exists.
int AskRepositoryExists(QWidget* parent, const CZQString& repository) {
    CZQGrowString text;
    text += kMOXAddRepositoryExistsText;
    text += repository.GetLength() < 51 ? " " : "\n";
    text += "\"";
    text += Z(ToShownQString(repository));
    text += "\"\n";
    text += kMOXAddRepositoryExistsReason;
    return CMOXDesktopPrompt::Ask(
        parent, text, {CVRMessageBox::MBIgnore, CVRMessageBox::MBIgnoreAll, CVRMessageBox::MBCancel}, 1,
        g_ppixmapCreateRepo);
}

void SplitRepository(const CZQString& path, CZQString& parent, CZQString& name) {
    const QString full = WithoutTrailingSeparators(Q(path));
    const int slash = full.lastIndexOf('/');
    parent = Z(WithoutTrailingSeparators(slash < 0 ? QString() : full.left(slash)));
    name = Z(slash < 0 ? full : full.mid(slash + 1));
}

// The creation of the repository at path (its parent and name split).
std::unique_ptr<CMOXChangelistCreateRepositoryEvent> NewRepositoryEvent(const CZQString& branch, const CZQString& path,
                                                                        const CZQString& comment,
                                                                        const CZQString& computer) {
    auto event = std::make_unique<CMOXChangelistCreateRepositoryEvent>();
    event->m_branch = branch;
    SplitRepository(path, event->m_repository, event->m_name);
    event->m_computer = computer;
    event->SetComment(comment);
    return event;
}

}  // namespace

CMOXAddFilesDlg::CMOXAddFilesDlg(CMOXClientDoc* doc, const CZQString& repository, const CZQString& branch,
                                 const CZQString& workingDirectory, QWidget* parent)
    : CVRAddFilesDlg(parent, doc, CZQString(), branch, repository), m_workingDirectory(workingDirectory) {
    SetMainline(MOXMainlineOf(repository));
    InitializeCtrls();
}

CMOXAddFilesDlg::~CMOXAddFilesDlg() = default;

void CMOXAddFilesDlg::SetEditChangelistEvent(uint32_t changelistId, const CMOXAttachActionList& actions) {
    if (m_changelist) m_changelist->LockTo(changelistId, m_branch, m_mainline);
    AttachActions().CopyFrom(actions);
    m_buttonAttachToDefect->hide();
}

void CMOXAddFilesDlg::InitializeCtrls() {
    CVRAddFilesDlg::InitializeCtrls();
    m_listSpecificFilesToAdd->setHeaderLabels({tr("Local File"), tr("Destination Server File")});
    m_listSpecificFilesToAdd->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_listSpecificFilesToAdd->setSelectionMode(QAbstractItemView::NoSelection);
    m_stackFileSelectionGroup->setCurrentWidget(m_pageFileSelection);
    m_editRepo->setText(ToShownQString(m_repository));
    if (m_workingDirectory.IsEmpty()) {
        for (QCheckBox* box : {m_checkGetFiles, m_checkCheckOutFiles}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
    m_texteditComments->setAcceptRichText(false);
    connect(m_paneDirectoryBrowser, &CMOXDirectoryBrowser::signalFileDoubleClicked, this, [this] { accept(); });
}

void CMOXAddFilesDlg::ShowExplicitList() {
    m_stackFileSelectionGroup->setCurrentWidget(m_pageSpecificFiles);
    m_explicitList = true;
    m_buttonOK->setEnabled(true);
    // Offered for the integration or an external plug-in; without the
    // server's options the button is left as it is.
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXOptions> options = cache ? cache->GetServerOptions(nullptr) : nullptr;
    if (m_attach->IsOffered() && options)
        m_buttonAttachToDefect->setEnabled(options->GetEnableVUDurIntegration() ||
                                           !options->GetActiveExternalIssuePluginUUID().IsEmpty());
}

void CMOXAddFilesDlg::SetAddFilesList(const QStringList& folders, const QStringList& names) {
    ShowExplicitList();
    m_checkRecursive->setEnabled(true);
    for (int i = 0; i < folders.size() && i < names.size(); ++i) {
        const QString folder = WithoutTrailingSeparators(QDir::toNativeSeparators(folders.at(i)));
        auto* row = new QTreeWidgetItem(m_listSpecificFilesToAdd);
        SetRowPath(row, 0, folder + '/' + names.at(i));
        SetRowPath(row, 1, Q(m_repository) + '/' + names.at(i));
    }
    m_listSpecificFilesToAdd->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_texteditComments->setFocus();
}

void CMOXAddFilesDlg::SetAddFilesList(const CMOXChangelistEventList& events) {
    ShowExplicitList();
    for (uint32_t i = 1; i <= events.GetCount(); ++i) {
        const auto* add = dynamic_cast<const CMOXChangelistAddEvent*>(events.FetchEventAt(i));
        if (!add || add->GetType() != kEventOptionsAdd) continue;
        auto* row = new QTreeWidgetItem(m_listSpecificFilesToAdd);
        SetRowPath(row, 0, Q(add->m_localFilePath));
        SetRowPath(row, 1, Q(add->m_repository) + '/' + Q(add->m_name));
    }
    m_texteditComments->setFocus();
}

void CMOXAddFilesDlg::SetAddFilesList(const CMOXFileList& items) {
    ShowExplicitList();
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        const CMOXFileListObj* item = items.FetchMOXFileListObjAt(i);
        const CZQString* folder = item ? item->GetCheckoutWorkDir() : nullptr;
        if (!folder) continue;
        if (item->IsRepository()) m_checkRecursive->setEnabled(true);
        auto* row = new QTreeWidgetItem(m_listSpecificFilesToAdd);
        SetRowPath(row, 0, WithoutTrailingSeparators(Q(*folder)) + '/' + Q(item->m_name));
        SetRowPath(row, 1, Q(item->m_repositoryPath) + '/' + Q(item->m_name));
    }
    m_texteditComments->setFocus();
}

int CMOXAddFilesDlg::exec() {
    if (!m_explicitList) {
        CVRChangeCursor wait;
        QString start = QDir::homePath();
        const QString workingDirectory = Q(m_workingDirectory);
        if (CMOXClientDoc* doc = GetClientDoc()) {
            start = doc->GetBrowsePathMgr().GetDefaultOpenDir(CMOXBrowsePathMgr::kAddFilesDlg, workingDirectory);
            m_startFolder = start;
        } else if (!workingDirectory.isEmpty() && QFileInfo(workingDirectory).isDir() &&
                   QFileInfo(workingDirectory).isReadable()) {
            start = workingDirectory;
        }
        m_paneDirectoryBrowser->Init(GetClientDoc(), Z(start));
        m_paneDirectoryBrowser->FixTabOrder(m_editRepo, m_listSpecificFilesToAdd);
        // Files the server holds: grayed with Show All Files, hidden without.
        const std::shared_ptr<CMOXMainlineOptions> options = Options(m_mainline);
        CZQString extensions, names;
        if (options) {
            options->GetExcludedFileExtensions(extensions);
            options->GetExcludedFileAndDirNames(names);
        }
        const bool excludes = !extensions.IsEmpty() || !names.IsEmpty();
        m_paneDirectoryBrowser->SetShowAllOptions(DirectoryBrowserShowNormal, DirectoryBrowserShowNormal,
                                                  DirectoryBrowserShowGrayed, DirectoryBrowserHide, CZQString(),
                                                  CZQString(), nullptr, excludes ? options.get() : nullptr);
        // The user types a name or picks one below it.
        m_paneDirectoryBrowser->m_editFileName->setFocus(Qt::OtherFocusReason);
    }
    m_splitterVertical->setStretchFactor(0, 7);
    m_splitterVertical->setStretchFactor(1, 3);
    ResizeBeforeShow(kResizeMinimumHint, kResizeSizeHint, 550, 725);
    return CMOXDialog::exec();
}

std::shared_ptr<CMOXMainlineOptions> CMOXAddFilesDlg::Options(const CZQString& mainline) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache()) return nullptr;
    return doc->ClientCache()->GetMainlineOptions(mainline, false, this);
}

bool CMOXAddFilesDlg::WithinLimit(const QString& path, const QString& shown, uint64_t size, uint64_t limit) {
    (void)path;
    if (size <= limit) return true;
    if (m_oversize != kOversizeAsk) return false;
    CZQGrowString text;
    text += kMOXAddTooLargeText;
    text += "\n";
    text += Z(ToShownQText(Z(shown), false));
    text += ".";
    const int answer = CMOXDesktopPrompt::Ask(
        this, text, {CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel},
        CZQString(kMOXAddTooLargeTitle));
    if (answer == CVRMessageBox::MBSkipAll) m_oversize = kOversizeSkipAll;
    if (answer != CVRMessageBox::MBSkip && answer != CVRMessageBox::MBSkipAll) m_oversize = kOversizeStop;
    return false;
}

void CMOXAddFilesDlg::BuildSelectedList(CZQStringList& files, CZQStringList& fileRepositories,
                                        CZQStringList& fileNames, CZQStringList& repositories,
                                        CZQStringList& folders, bool recursive) {
    for (CZQStringList* list : {&files, &fileRepositories, &fileNames, &repositories, &folders})
        list->EmptyListAndDeleteContents();
    const std::shared_ptr<CMOXMainlineOptions> options = Options(m_mainline);
    const uint64_t limit = options ? options->GetMaxFileSize() : kDefaultMaxFileSize;
    if (m_explicitList && m_listSpecificFilesToAdd->topLevelItemCount() > 0) {
        QStringList destinations;
        for (int i = 0; i < m_listSpecificFilesToAdd->topLevelItemCount(); ++i)
            destinations << RowPath(m_listSpecificFilesToAdd->topLevelItem(i), 1);
        for (int i = 0; i < m_listSpecificFilesToAdd->topLevelItemCount() && m_oversize != kOversizeStop; ++i) {
            const QTreeWidgetItem* row = m_listSpecificFilesToAdd->topLevelItem(i);
            const QString local = RowPath(row, 0);
            const QString destination = RowPath(row, 1);
            const QString repository = ParentRepository(destination);
            const QFileInfo info(local);
            if (!info.exists() && !info.isSymLink()) continue;
            // Whatever is not a folder is handed on: the add asks about a
            // named item it cannot read (a pipe, a device) instead of
            // leaving it out unsaid.
            if (info.isSymLink() || !info.isDir()) {
                const uint64_t size =
                    info.isSymLink() ? zq_symlinksize(Z(local)) : static_cast<uint64_t>(info.size());
                if (!WithinLimit(local, info.fileName(), size, limit)) continue;
                if (IsHiddenFile(Z(info.fileName()))) continue;
                Append(files, info.absoluteFilePath());
                Append(fileNames, info.fileName());
                Append(fileRepositories, repository);
                continue;
            }
            bool holdsRows = false;
            for (const QString& other : destinations)
                holdsRows = holdsRows || other.startsWith(destination + '/', Qt::CaseSensitive);
            if (holdsRows) {
                Append(repositories, destination);
                Append(folders, info.absoluteFilePath());
            } else {
                AddDirToSelectedList(Z(info.absoluteFilePath()), Z(repository), files, fileRepositories, fileNames,
                                     repositories, folders, recursive);
            }
        }
        return;
    }
    if (m_explicitList) return;
    // The folder pane: its selection with everything inside the selected
    // folders (as the pane shows them: its files-of-type filter, hidden
    // entries and links by its toggles), each entry relative to the shown
    // folder. A folder is a repository to create; a file goes into the
    // repository of its folder, the mainline's exclusions applying only to
    // files found inside a selected folder.
    CMOXFileList selected;
    m_paneDirectoryBrowser->GetSelectedFiles(recursive, true, true, options.get(), selected);
    for (uint32_t i = 1; i <= selected.GetCount(); ++i) {
        const CMOXFileListObj* item = selected.FetchMOXFileListObjAt(i);
        if (!item || !item->GetCheckoutWorkDir()) continue;
        const QString relative = Q(item->m_name);
        const QString local = WithoutTrailingSeparators(Q(*item->GetCheckoutWorkDir())) + '/' + relative;
        const QFileInfo info(local);
        if (!info.exists() && !info.isSymLink()) continue;
        if (info.isDir() && !info.isSymLink()) {
            const CZQString repository = Z(Q(m_repository) + '/' + relative);
            if (!repositories.IsStringInList(repository, false)) {
                repositories.AddStringToList(repository);
                Append(folders, local);
            }
            continue;
        }
        const uint64_t size =
            info.isSymLink() ? zq_symlinksize(Z(local)) : static_cast<uint64_t>(info.size());
        if (!WithinLimit(local, local, size, limit)) continue;
        const int slash = relative.lastIndexOf('/');
        const QString name = slash < 0 ? relative : relative.mid(slash + 1);
        const QString repository = slash < 0 ? Q(m_repository) : Q(m_repository) + '/' + relative.left(slash);
        if (name.isEmpty()) continue;
        if (slash >= 0 && options && options->ShouldFileBeExcludedOnAdd(Z(name))) continue;
        Append(files, local);
        Append(fileNames, name);
        Append(fileRepositories, repository);
    }
}

void CMOXAddFilesDlg::AddDirToSelectedList(const CZQString& folder, const CZQString& parentRepository,
                                           CZQStringList& files, CZQStringList& fileRepositories,
                                           CZQStringList& fileNames, CZQStringList& repositories,
                                           CZQStringList& folders, bool recursive) {
    const std::shared_ptr<CMOXMainlineOptions> options = Options(MOXMainlineOf(parentRepository));
    if (!options) return;
    const uint64_t limit = options->GetMaxFileSize();
    const QString path = WithoutTrailingSeparators(Q(folder));
    const QString repository = Q(parentRepository) + '/' + QFileInfo(path).fileName();
    Append(repositories, repository);
    Append(folders, path);
    QDir::Filters filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System;
    const CMOXActions* toggles = m_paneDirectoryBrowser->GetActions();
    if (Shows(toggles->actionShowHiddenFiles)) filters |= QDir::Hidden;
    if (!Shows(toggles->actionShowSymbolicLinks)) filters |= QDir::NoSymLinks;
    const QFileInfoList entries = QDir(path).entryInfoList(filters, QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        const CZQString name = Z(entry.fileName());
        if ((entry.isFile() || entry.isSymLink()) && !IsHiddenFile(name) && !options->ShouldFileBeExcludedOnAdd(name)) {
            if (!WithinLimit(entry.absoluteFilePath(), entry.absoluteFilePath(), static_cast<uint64_t>(entry.size()),
                             limit))
                continue;
            Append(files, entry.absoluteFilePath());
            Append(fileNames, entry.fileName());
            Append(fileRepositories, repository);
            continue;
        }
        // A link to a folder is never walked: it could lead back up the tree.
        if (!entry.isDir() || entry.isSymLink() || !recursive || options->ShouldDirectoryBeExcludedOnAdd(name))
            continue;
        if (entry.absoluteFilePath().endsWith('.')) continue;
        AddDirToSelectedList(Z(entry.absoluteFilePath()), Z(repository), files, fileRepositories, fileNames,
                             repositories, folders, true);
    }
}

uint8_t CMOXAddFilesDlg::AddRepositoriesToServer(QWidget* parent, CMOXClientDoc* doc, const CZQString& comment,
                                                 const CZQString& branch, uint32_t changelistId,
                                                 const CZQStringList& repositories, const CZQStringList& folders,
                                                 CMOXProgressDlg& progress) {
    if (!doc || !doc->Comms()) return kCmdStatusInvalidParameter;
    CMOXComms& comms = *doc->Comms();
    auto step = [&progress](const CZQString& path) {
        CZQGrowString label;
        label += "Creating repository: ";
        label += ZQShownName(path);
        progress.SetLabelText(label);
        progress.ProcessEvents();
    };
    if (changelistId != kMOXNoChangelist) {
        CMOXChangelistEventList events;
        for (uint32_t i = 1; i <= repositories.GetCount(); ++i) {
            const CZQString* path = repositories.GetStringAt(i);
            if (!path) continue;
            step(*path);
            events.AddEvent(NewRepositoryEvent(branch, *path, comment, comms.GetClientDescription()).release());
            progress.SetValue(progress.Value() + 1);
        }
        if (progress.WasCancelled()) return kCmdStatusCancelled;
        if (events.GetCount() == 0) return kCmdStatusOK;
        return ShowError(comms.ResultOf(comms.AddEventsToChangelist(changelistId, &events)), parent);
    }

    uint32_t batch = folders.GetCount() > 100 ? 25 : 15;
    bool askExisting = true;
    uint8_t result = kCmdStatusOK;
    std::vector<std::unique_ptr<CMOXChangelistCreateRepositoryEvent>> bundle;
    uint32_t first = 1;
    // A repository sent again after an existing one moves the bar no further.
    uint32_t counted = 0;
    for (uint32_t i = 1; !progress.WasCancelled() && result == kCmdStatusOK && i <= folders.GetCount();) {
        const CZQString* path = repositories.GetStringAt(i);
        if (!path || !folders.GetStringAt(i)) return kCmdStatusGeneralError;
        step(*path);
        if (bundle.empty()) first = i;
        bundle.push_back(NewRepositoryEvent(branch, *path, comment, comms.GetClientDescription()));
        if (i > counted) {
            progress.SetValue(progress.Value() + 1);
            counted = i;
        }
        if (bundle.size() < batch && i < folders.GetCount()) {
            ++i;
            continue;
        }
        std::vector<const CMOXChangelistCreateRepositoryEvent*> sent;
        for (const auto& event : bundle) sent.push_back(event.get());
        std::vector<CMOXResult> answers;
        const CMOXResult exchanged = MOXAddRepositories(comms, sent, answers);
        if (!exchanged.Ok()) return ShowError(exchanged, parent);
        uint32_t resume = 0;
        for (uint32_t k = 1; k <= answers.size() && result == kCmdStatusOK; ++k) {
            const CMOXResult& answer = answers[k - 1];
            if (answer.Ok()) continue;
            const uint32_t index = first + k - 1;
            if (answer.status == kCmdStatusRepositoryAlreadyExists) {
                resume = index;
                batch = 1;
                if (!askExisting) continue;
                const CZQString* existing = repositories.GetStringAt(index);
                const int choice = AskRepositoryExists(parent, existing ? *existing : CZQString());
                if (choice == CVRMessageBox::MBIgnoreAll) askExisting = false;
                else if (choice != CVRMessageBox::MBIgnore) result = kCmdStatusCancelled;
                continue;
            }
            result = ShowError(answer, parent);
        }
        i = (resume ? resume : i) + 1;
        bundle.clear();
    }
    return result;
}

CMOXResult CMOXAddFilesDlg::CreateMetadataFiles(const CZQStringList& repositories) {
    CMOXClientDoc* doc = GetClientDoc();
    std::vector<CMOXAddedRepository> answers;
    const CMOXResult result = MOXGetAddedRepositories(*doc->Comms(), m_branch, repositories, answers);
    CZQString mainlineId;
    bool haveId = false;
    for (uint32_t k = 1; k <= answers.size(); ++k) {
        const CMOXAddedRepository& answer = answers[k - 1];
        if (!answer.listed) continue;
        if (!haveId) {
            mainlineId = answer.resultText;
            haveId = true;
        }
        const CMOXFileListObj* item = answer.record.get();
        const CZQString* named = item ? item->GetCheckoutWorkDir() : nullptr;
        if (!item || !item->IsRepository() || !named || named->IsEmpty()) continue;
        // The metadata file goes only into the folder this add came from for
        // that repository, whatever folder the reply names.
        const QString folder = k <= m_lastFolders.GetCount() ? Q(*m_lastFolders.GetStringAt(k)) : QString();
        const QFileInfo ours(folder), theirs(Q(*named));
        if (folder.isEmpty() || !theirs.isDir() || !theirs.isReadable() ||
            ours.canonicalFilePath() != theirs.canonicalFilePath())
            continue;
        CMOXClientHiddenFile metadata(Z(ours.canonicalFilePath()));
        if (!metadata.DoesHiddenFileExist())
            metadata.CreateHiddenFile(m_branch, item->m_repositoryPath, mainlineId, item->m_recordID);
    }
    return result;
}

void CMOXAddFilesDlg::RememberStartFolder() {
    // The folder browser's start folder goes back to the browse paths, unless
    // an explicit list stood in for the browser.
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || (m_explicitList && m_listSpecificFilesToAdd->topLevelItemCount() > 0)) return;
    doc->GetBrowsePathMgr().SaveDirSelectionIfNeeded(CMOXBrowsePathMgr::kAddFilesDlg, m_startFolder,
                                                     Q(m_paneDirectoryBrowser->CurrentDirectory()));
}

CMOXResult CMOXAddFilesDlg::Run(CMOXProgressDlg& progress, const CZQString& comment, uint32_t& codeReviewId) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXAddEventOptions options;
    // "<New code review>" and "<New label>" are made in their own dialogs;
    // declining either keeps this dialog open.
    if (m_checkAddToCodeReview->isChecked()) {
        if (!m_codeReview->Settle(this, comment, codeReviewId)) return Refuse();
        options.m_codeReviewID = codeReviewId;
    }
    CZQString label;
    bool replace = true;
    if (!m_label->Settle(this, label, replace)) return Refuse();
    if (!label.IsEmpty()) {
        options.m_label = label;
        options.m_updateLabelWithVersion = replace;
    }
    if (!ProcessChangeListSelection()) return Refuse();
    g_fReportCopyErrors = true;
    progress.setMinimumWidth(450);
    progress.SetLabelText(CZQString("Getting file list..."));
    progress.Show();
    progress.ProcessEvents();
    m_oversize = kOversizeAsk;
    CZQStringList files, fileRepositories, fileNames, repositories;
    m_lastFolders.EmptyListAndDeleteContents();
    BuildSelectedList(files, fileRepositories, fileNames, repositories, m_lastFolders,
                      m_checkRecursive->isChecked() && m_checkRecursive->isEnabled());
    progress.SetRange(0, static_cast<int>(m_lastFolders.GetCount() + files.GetCount() + 1));
    progress.SetValue(progress.Value() + 1);
    const QString untrimmed = m_texteditComments->toPlainText();
    const CMOXResult cancelled = CMOXResult::Of(kCmdStatusCancelled);
    if (progress.WasCancelled() || m_oversize == kOversizeStop) return cancelled;
    const uint32_t changelist = GetChosenChangelistId();
    if (AddRepositoriesToServer(this, doc, Z(untrimmed), m_branch, changelist, repositories, m_lastFolders,
                                progress) != kCmdStatusOK ||
        progress.WasCancelled())
        return cancelled;
    // A value the custom fields pane refuses ends the run; it says why.
    if (!SettleCustomFieldValues()) return Refuse();
    const bool workingDirectory = !m_workingDirectory.IsEmpty();
    options.m_checkOutAfterAdd = m_checkCheckOutFiles->isChecked() && workingDirectory;
    options.m_exclusiveCheckOut = options.m_checkOutAfterAdd && m_checkExclusive->isChecked();
    options.m_overwriteIfFoundRemoved = m_checkRestoreIfDeleted->isChecked();
    options.m_doNotGetAfterAdd = !m_checkGetFiles->isChecked();
    options.m_makeWritable = m_checkMakeWritable->isChecked();
    options.m_stateID = m_state->StateId();
    options.SetComment(Z(untrimmed));
    options.m_fileType = GetFileTypeFromDescriptionString(Z(m_comboFileType->currentText()), true);
    CopyCustomFieldValues(options);
    CMOXComms& comms = *doc->Comms();
    CMOXResult result = comms.ResultOf(MOXDesktopAdd(&progress, doc, m_branch, m_mainline, fileRepositories,
                                                     files, fileNames, options, changelist, progress,
                                                     &AttachActions(), nullptr, nullptr, true, nullptr, nullptr,
                                                     &FixActions(), &ExternalAttachments()));
    if (progress.WasCancelled() || !progress.IsVisible()) progress.reset();
    else progress.SetValue(progress.Maximum());
    if (result.Ok() && m_changelist)
        result = comms.ResultOf(CMOXCheckInDlg::SendChangelistTrackerActions(this, doc, m_mainline, *m_changelist));
    if (result.Ok() && m_checkGetFiles->isChecked() && repositories.GetCount())
        result = CreateMetadataFiles(repositories);
    return result;
}

void CMOXAddFilesDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !ValidateRepositoryVUDurSettings()) return;
    CZQString comment = Z(m_texteditComments->toPlainText());
    comment.TrimRight();
    CMOXClientCacheManager* cache = doc->ClientCache();
    if (cache && !cache->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_mainline,
                                                         kCommentForAdd))
        return;
    if (cache && m_checkLabel->isChecked() &&
        !cache->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, m_mainline, kCommentForLabel))
        return;
    CMOXConnectionScope connection(*doc);
    if (!connection.IsConnected()) {
        ShowError(doc->Comms()->ResultOf(connection.Status()), this);
        RememberStartFolder();
        return;
    }
    m_refused = false;
    uint32_t codeReviewId = 0xFFFFFFFFu;
    CMOXResult result;
    {
        CMOXProgressDlg progress(this, CZQString("Adding files..."), true, g_ppixmapAddFile);
        result = Run(progress, comment, codeReviewId);
    }
    const uint8_t status = result.status;
    connection.Release();
    if (m_refused) return;
    if (status == kCmdStatusInvalidSignature) {
        RememberStartFolder();
        return;
    }
    if (status == kCmdStatusNotLoggedIn) {
        m_logOff = true;
        reject();
        RememberStartFolder();
        return;
    }
    ShowError(result, this);
    if (status == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked())
        MOXOpeners::Ask<CMOXChangelistsViewer>(doc, this, m_mainline, GetChosenChangelistId());
    RememberStartFolder();
    if (status != kCmdStatusOK && status != kCmdStatusCancelled) return;
    // The review the files went into shows them.
    if (codeReviewId != 0xFFFFFFFFu && doc->ClientCache())
        doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(m_mainline, codeReviewId,
                                                                                          nullptr);
    QDialog::accept();
}
