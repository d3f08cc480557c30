/*
 * Copies files and repositories from one branch to another as check-ins, fed either by comparison
 * rows or by one pair of paths. Construction fills the display fields and sets up m_attach; the
 * user may then attach issue-tracker items, and OK turns the rows or paths into Copy entries and
 * sends them one at a time. Attachments are settled after the copies, because they apply to what
 * was really copied. m_copied and m_result hold the outcome, and one successful copy is enough for
 * the dialog to close as accepted.
 */
#include "gui/operations/CMOXCopyCheckinDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CRepositoryObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Told apart from other failures in slotDoCopyCheckin: with nothing copied it leaves the dialog
// open, and after copies it leads to a warning of its own.
constexpr uint8_t kStatusNoAttachedActions = 41;

QString Tr(const char* text) { return QCoreApplication::translate("CopyCheckin", text); }

// A file's repository path and name, a repository's path.
CZQString Displayed(const CMOXFileListObj& item) {
    if (item.IsRepository()) return item.m_repositoryPath;
    CZQString full;
    GetFullFilePathnameFromDirectoryAndFilename(item.m_repositoryPath, item.m_name, full, '/');
    return full;
}

// The repository and name a copy request names the item by (a repository
// by its parent and its own name).
void RequestPathOf(const CMOXFileListObj& item, CZQString& repository, CZQString& name) {
    // A repository holds its own name inside m_repositoryPath, so the path is split: Main/src/lib
    // is requested as lib in Main/src. A file has the two parts apart already.
    if (item.IsRepository()) {
        GetDirectoryFromFullFilePathname(item.m_repositoryPath, repository);
        GetFilenameFromFullFilePathname(item.m_repositoryPath, name);
    } else {
        repository = item.m_repositoryPath;
        name = item.m_name;
    }
}

QLineEdit* Display(QWidget* parent, const char* objectName, const char* name, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setAccessibleName(Tr(name));
    edit->setAccessibleDescription(Tr(description));
    edit->setEnabled(false);
    return edit;
}

QLabel* FormLabel(QWidget* parent, const char* objectName, const char* text, QWidget* buddy) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setBuddy(buddy);
    return label;
}

// The explicit shortcut is set after the text, since Qt derives one from the ampersand when the
// text is set and would replace an earlier one.
QPushButton* FormButton(QWidget* parent, const char* objectName, const char* text, const char* shortcut,
                        const char* name, const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setShortcut(QKeySequence(Tr(shortcut)));
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    return button;
}

}  // namespace

// Takes comparison rows, with towardsSecond giving the direction. The branches and rows are used
// again when OK is pressed, so the objects behind these pointers must outlive the dialog.
CMOXCopyCheckinDlg::CMOXCopyCheckinDlg(CMOXClientDoc* doc, const CMOXBranch* source, const CMOXBranch* destination,
                                       const std::vector<const CMOXBranchDiffResultsObj*>& rows, bool towardsSecond,
                                       QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_CopyCheckInDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_source(source),
      m_destination(destination),
      m_rows(rows),
      m_towardsSecond(towardsSecond) {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Copy Check In"));
    InitializeCtrls();
}

// Takes one source and destination path instead of rows. m_rows stays empty, so the loops over it
// do nothing and m_pathForm guides the rest; m_towardsSecond then has no effect. An empty
// sourceName means that the repository itself is copied.
CMOXCopyCheckinDlg::CMOXCopyCheckinDlg(CMOXClientDoc* doc, const CMOXBranch* source, const CMOXBranch* destination,
                                       const CZQString& sourceRepository, const CZQString& sourceName,
                                       const CZQString& sourceVersion, const CZQString& destinationRepository,
                                       const CZQString& destinationName, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_None, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_source(source),
      m_destination(destination),
      m_towardsSecond(false),
      m_pathForm(true),
      m_paths{sourceRepository, sourceName, sourceVersion, destinationRepository, destinationName} {
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Copy Check In"));
    InitializeCtrls();
}

CMOXCopyCheckinDlg::~CMOXCopyCheckinDlg() {
    // The kept attach dialog refers to the attach file list: it goes first.
    m_attach.reset();
    // The list is made at the first use of the attach button, so it may be null. Its placeholder
    // item was allocated with new in slotAttachToDefect and is deleted here.
    if (m_attachFiles) m_attachFiles->EmptyListAndDeleteContents();
}

void CMOXCopyCheckinDlg::BuildForm() {
    setObjectName(QStringLiteral("CopyCheckin"));
    setAccessibleName(QStringLiteral("Copy check in Dialog"));
    setAccessibleDescription(QStringLiteral("Use this dialog to copy check in "));
    setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(this);
    auto* warning = new QHBoxLayout();
    mmpixmapWarning = new QLabel(this);
    mmpixmapWarning->setAlignment(Qt::AlignRight | Qt::AlignTop);
    mmpixmapWarning->setMinimumWidth(100);
    mplabelWarning = new QLabel(this);
    mplabelWarning->setWordWrap(true);
    mplabelWarning->setAccessibleName(QStringLiteral(
        "Copying the file will overwite any existing version in the destination branch Are you sure you want to "
        "do this"));
    warning->addWidget(mmpixmapWarning);
    warning->addWidget(mplabelWarning, 1);
    outer->addLayout(warning);

    auto* grid = new QGridLayout();
    mpeditBranchFrom = Display(this, "mpeditBranchFrom", "From branch text", "display from branch");
    mpeditFileFrom = Display(this, "mpeditFileFrom", "File from text", "display file from ");
    mpeditVersionFrom = Display(this, "mpeditVersionFrom", "Version from text", "display version from");
    mpeditBranchTo = Display(this, "mpeditBranchTo", "To branch text", "display to branch");
    mpeditFileTo = Display(this, "mpeditFileTo", "File to text", "display file to");
    mpeditComments = new QTextEdit(this);
    mpeditComments->setObjectName(QStringLiteral("mpeditComments"));
    mpeditComments->setAccessibleName(Tr("Comments editable text"));
    mpeditComments->setAccessibleDescription(Tr("Enter comments"));
    // Without this, Tab would type a tab character into the comment instead of moving to the next
    // control.
    mpeditComments->setTabChangesFocus(true);
    mpeditComments->setAcceptRichText(false);
    mplblBranchFrom = FormLabel(this, "mplblBranchFrom", "From Branch:", mpeditBranchFrom);
    // mplabelFileTo stands beside the source file and mplabelFileFrom beside the destination file,
    // as the pairs in rows show; go by the buddy, not by the name.
    mplabelFileTo = FormLabel(this, "mplabelFileTo", "File:", mpeditFileFrom);
    mplabelVersionFrom = FormLabel(this, "mplabelVersionFrom", "Version:", mpeditVersionFrom);
    mplblBranchTo = FormLabel(this, "mplblBranchTo", "To Branch:", mpeditBranchTo);
    mplabelFileFrom = FormLabel(this, "mplabelFileFrom", "File:", mpeditFileTo);
    mplblComments = FormLabel(this, "mplblComments", "Comments:", mpeditComments);
    const std::pair<QLabel*, QWidget*> rows[] = {
        {mplblBranchFrom, mpeditBranchFrom}, {mplabelFileTo, mpeditFileFrom}, {mplabelVersionFrom, mpeditVersionFrom},
        {mplblBranchTo, mpeditBranchTo},     {mplabelFileFrom, mpeditFileTo}, {mplblComments, mpeditComments},
    };
    for (int row = 0; row < 6; ++row) {
        grid->addWidget(rows[row].first, row, 0, row == 5 ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(rows[row].second, row, 1);
    }
    outer->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout();
    m_buttonAttachToDefect = new QPushButton(Tr("Attach to %INTG_L%..."), this);
    m_buttonAttachToDefect->setObjectName(QStringLiteral("m_buttonAttachToDefect"));
    mpbtnOK = FormButton(this, "mpbtnOK", "&OK", "Alt+O", "ok push button", "save changes to copy check in ");
    mpbtnOK->setDefault(true);
    mpbtnOK->setAutoDefault(true);
    mpbtnCancel =
        FormButton(this, "mpbtnCancel", "&Cancel", "Alt+C", "cancel push button", "cancel changes to copy check in");
    mpbtnCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_buttonAttachToDefect);
    buttons->addWidget(mpbtnOK);
    buttons->addWidget(mpbtnCancel);
    outer->addLayout(buttons);
    connect(mpbtnCancel, &QPushButton::clicked, this, &CMOXCopyCheckinDlg::reject);
    // Tabbing starts at Cancel and goes on to the comments. The display fields come last; being
    // disabled, they take no focus.
    QWidget* order[] = {mpbtnCancel,      mpeditComments, m_buttonAttachToDefect, mpbtnOK,     mpeditBranchFrom,
                        mpeditFileFrom,   mpeditVersionFrom, mpeditBranchTo,      mpeditFileTo};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
}

// With m_towardsSecond the copy goes from item 1 to item 2, otherwise from item 2 to item 1.
// Either result may be null, when the row has no item on that side, so callers have to check both.
void CMOXCopyCheckinDlg::ItemsOf(const CMOXBranchDiffResultsObj& row, const CMOXFileListObj*& source,
                                 const CMOXFileListObj*& destination) const {
    source = m_towardsSecond ? row.GetItem1() : row.GetItem2();
    destination = m_towardsSecond ? row.GetItem2() : row.GetItem1();
}

// Fills the fields from the paths or the rows, words the warning to suit, and sets up attaching.
// m_attachRepository must be found before the integration settings are asked for, since it is part
// of that request: it is the first repository path met, or the destination repository in the path
// form.
void CMOXCopyCheckinDlg::InitializeCtrls() {
    if (g_ppixmapCopy) setWindowIcon(*g_ppixmapCopy);
    SwapQtOkCancelButtonsOnMac(mpbtnOK, mpbtnCancel);
    SetQtMacSizeFix(mpbtnOK);
    SetQtMacSizeFix(mpbtnCancel);
    connect(mpbtnOK, &QPushButton::clicked, this, &CMOXCopyCheckinDlg::slotDoCopyCheckin);
    if (m_source) mpeditBranchFrom->setText(ToShownQString(m_source->m_name));
    if (m_destination) mpeditBranchTo->setText(ToShownQString(m_destination->m_name));
    mplabelVersionFrom->hide();
    mpeditVersionFrom->hide();
    QString sourceText, destinationText;
    bool files = false, repositories = false;
    if (m_pathForm) {
        // The repository alone when no file is named; neither mark is set.
        auto shown = [](const CZQString& repository, const CZQString& name) {
            if (name.IsEmpty()) return ToShownQString(repository);
            CZQString full;
            GetFullFilePathnameFromDirectoryAndFilename(repository, name, full, '/');
            return ToShownQString(full);
        };
        sourceText = shown(m_paths.sourceRepository, m_paths.sourceName);
        destinationText = shown(m_paths.destinationRepository, m_paths.destinationName);
        if (m_attachRepository.IsEmpty()) m_attachRepository = m_paths.destinationRepository;
    }
    for (const CMOXBranchDiffResultsObj* row : m_rows) {
        if (!row) continue;
        const CMOXFileListObj* source = nullptr;
        const CMOXFileListObj* destination = nullptr;
        ItemsOf(*row, source, destination);
        if (source) {
            if (!sourceText.isEmpty()) sourceText += QStringLiteral(", ");
            sourceText += ToShownQString(Displayed(*source));
            (source->IsRepository() ? repositories : files) = true;
        }
        // A row missing in the destination is shown under the source path, which is also where
        // CopiesToSend puts it.
        const CMOXFileListObj* shown = destination ? destination : source;
        if (!shown) continue;
        if (!destinationText.isEmpty()) destinationText += QStringLiteral(", ");
        destinationText += ToShownQString(Displayed(*shown));
        if (m_attachRepository.IsEmpty()) m_attachRepository = shown->m_repositoryPath;
    }
    mpeditFileFrom->setText(sourceText);
    mpeditFileTo->setText(destinationText);
    QString warning;
    // Both warnings appear when files and repositories are mixed. The path form sets neither mark,
    // so its warning is empty and its label is "File:".
    if (files)
        warning = Tr("Copying a file will overwrite the existing version in the destination branch.") +
                  QStringLiteral("<br>") +
                  Tr("The copied file will be checked in as the current version and the files will not be merged.");
    if (repositories)
        warning += Tr("Copying a repository will add the repository to the destination branch.") +
                   QStringLiteral("<br>") + Tr("Are you sure you want to do this?");
    mplabelWarning->setText(warning);
    const QString label = files && repositories ? Tr("Repository/File:") : repositories ? Tr("Repository:") : Tr("File:");
    mplabelFileTo->setText(label);
    mplabelFileFrom->setText(label);

    CMOXClientDoc* doc = GetClientDoc();
    QtReplaceIntegrationFieldCode(m_buttonAttachToDefect, doc);
    // The attach dialog made at the first Attach is kept for the later ones.
    m_attach = std::make_unique<CMOXAttachOptionGroup>(doc, m_buttonAttachToDefect, true);
    // m_attach exists even without a document, but the button is connected only if there is one
    // and SetUp returns true.
    if (!doc) return;
    CMOXZQProRepositoryIntegration* raw = nullptr;
    doc->GetMOXZQProRepoIntegrationAndCodeReviewRepoSettings(m_destination ? m_destination->m_name : CZQString(),
                                                             m_attachRepository, &raw, nullptr);
    // Takes ownership of the record handed out through raw, so it is freed on return; raw starts
    // as null for the case that none is given.
    const std::unique_ptr<CMOXZQProRepositoryIntegration> settings(raw);
    if (m_attach->SetUp(settings.get()))
        connect(m_buttonAttachToDefect, &QPushButton::clicked, this, &CMOXCopyCheckinDlg::slotAttachToDefect);
}

// Lets the user choose attachments before anything is copied. The copied versions don't exist yet,
// so one placeholder item stands for them; it is added once and reused at later clicks. If Attach
// gives false the whole dialog is rejected and nothing is copied.
void CMOXCopyCheckinDlg::slotAttachToDefect() {
    if (!m_attachFiles) m_attachFiles = std::make_unique<CMOXFileList>();
    if (m_attachFiles->GetCount() == 0) {
        auto* item = new CMOXFileListObj();
        item->m_name = "<all copied files>";
        item->m_repositoryPath = m_attachRepository;
        m_attachFiles->AddMOXFileListObjToList(item, false, false);
    }
    if (!m_attach->Attach(this, m_destination ? m_destination->m_name : CZQString(), m_attachRepository,
                          m_attachFiles.get(), mpeditComments, CZQString("Cancel Copy")))
        reject();
}

// Builds the requests without sending them. Comparison rows give one entry per source item; the
// path form gives exactly one.
std::vector<CMOXCopyCheckinDlg::Copy> CMOXCopyCheckinDlg::CopiesToSend() const {
    std::vector<Copy> copies;
    if (m_pathForm) {
        // Works on a duplicate, so m_paths stays unchanged, and the version is carried over. With
        // an empty source name, Main/src/lib to Main/dst/lib goes out as lib in Main/src to lib in
        // Main/dst.
        Copy copy = m_paths;
        // No file named: the source repository by its parent and its own
        // name, and so the destination.
        if (copy.sourceName.IsEmpty()) {
            GetDirectoryFromFullFilePathname(m_paths.sourceRepository, copy.sourceRepository);
            GetFilenameFromFullFilePathname(m_paths.sourceRepository, copy.sourceName);
            GetDirectoryFromFullFilePathname(m_paths.destinationRepository, copy.destinationRepository);
            GetFilenameFromFullFilePathname(m_paths.destinationRepository, copy.destinationName);
        }
        copies.push_back(copy);
        return copies;
    }
    for (const CMOXBranchDiffResultsObj* row : m_rows) {
        const CMOXFileListObj* source = nullptr;
        const CMOXFileListObj* destination = nullptr;
        if (row) ItemsOf(*row, source, destination);
        // A row without a source item has nothing to copy.
        if (!source) continue;
        Copy copy;
        RequestPathOf(*source, copy.sourceRepository, copy.sourceName);
        copy.sourceVersion = source->m_version;
        // With nothing on the destination side the item goes to the source's own path:
        // Main/src/a.cpp is added as Main/src/a.cpp on the other branch.
        RequestPathOf(destination ? *destination : *source, copy.destinationRepository, copy.destinationName);
        copies.push_back(copy);
    }
    return copies;
}

// Checks the comment, sends the copies, settles the attachments, then closes. The checks come
// first so that a refused comment returns with nothing sent and the dialog still open.
void CMOXCopyCheckinDlg::slotDoCopyCheckin() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CZQString comment = CZQStringFromQString(mpeditComments->toPlainText());
    // Trimmed before the check, so a comment of blanks counts as none.
    comment.StripWhiteSpace();
    // The destination repository's mainline in the path form; else that of
    // the first row's second-branch item (else its first).
    CZQString mainline;
    const CMOXBranchDiffResultsObj* first = m_rows.empty() ? nullptr : m_rows.front();
    if (m_pathForm && !m_paths.destinationRepository.IsEmpty()) {
        GetRootFromRepoPath(m_paths.destinationRepository, mainline);
    } else if (first) {
        const CMOXFileListObj* item = first->GetItem2() ? first->GetItem2() : first->GetItem1();
        if (item) GetRootFromRepoPath(item->m_repositoryPath, mainline);
    }
    // A row missing on one side is an add there; a row on both a check-in.
    bool adds = false, checkins = false;
    // Two items present set checkins, anything less sets adds. Mixed rows set both, and then the
    // comment has to satisfy both rules.
    for (const CMOXBranchDiffResultsObj* row : m_rows)
        if (row) (row->GetItem1() && row->GetItem2() ? checkins : adds) = true;
    CMOXClientCacheManager* cache = doc->ClientCache();
    if (cache && adds && !cache->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, mainline, kCommentForAdd))
        return;
    if (cache && checkins &&
        !cache->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, mainline, kCommentForCheckin))
        return;

    const CZQString sourceBranch = m_source ? m_source->m_name : CZQString();
    const CZQString destinationBranch = m_destination ? m_destination->m_name : CZQString();
    CMOXAttachActionList& attachActions = m_attach->AttachActions();
    CMOXExternalIssueAttachmentList& external = m_attach->ExternalAttachments();
    CMOXExternalIssueFileAttachmentList copiedFiles;
    // With no rows and no paths the loop below sends nothing, so the 255 set here is what gets
    // reported.
    uint8_t status = m_rows.empty() && !m_pathForm ? 255 : 0;
    // Cleared on each run because OK can be pressed again when a run copied nothing and left the
    // dialog open.
    m_copied = 0;
    m_result.reset();
    // The new record is the opener's only for a single copy.
    const bool keepResult = m_pathForm || m_rows.size() == 1;
    {
        // The block ends this object's life before a message box can open.
        CVRChangeCursor cursor(Qt::WaitCursor);
        for (const Copy& copy : CopiesToSend()) {
            CMOXFileListObj* made = nullptr;
            status = comms->CopyRepositoryFile(sourceBranch, copy.sourceRepository, copy.sourceName,
                                               copy.sourceVersion, destinationBranch, copy.destinationRepository,
                                               copy.destinationName, comment, true, true, made, nullptr,
                                               &attachActions);
            // Takes the record at once, so it is freed on the break as well.
            std::unique_ptr<CMOXFileListObj> record(made);
            // The first failure ends the loop, but what was copied stays. If the third of five
            // fails, m_copied is 2, the last two aren't sent, attachments are handled for the two
            // made, and the dialog still ends as accepted.
            if (status != kCmdStatusOK) break;
            ++m_copied;
            // External attachments name the new version, which is known only from the returned
            // record.
            if (external.GetCount() > 0 && record) {
                auto* attachment = new CMOXExternalIssueFileAttachment();
                attachment->m_version = record->m_version.AtoUI();
                attachment->m_repository = copy.destinationRepository;
                attachment->m_fileName = copy.destinationName;
                attachment->m_branch = destinationBranch;
                copiedFiles.AddFileAttachmentToList(attachment);
            }
            // Has to come after the attachment is filled in: the move leaves record null.
            if (keepResult) m_result = std::move(record);
        }
    }
    MOXShowFailure(this, CZQString("Error during copy operation: "), comms->ResultOf(status));
    // The attachments go with whatever was copied; a failure to commit them
    // is told.
    uint8_t attachStatus = 0;
    if (m_copied > 0) {
        // Attach actions are committed first; fix actions are saved only if the status is still OK
        // after that.
        if (attachActions.GetCount() > 0) attachStatus = comms->CommitAttachDefectAction();
        if (attachStatus == kCmdStatusOK && m_attach->FixActions().GetCount() > 0)
            attachStatus = comms->SaveBrindelEventActions(&m_attach->FixActions());
        // kStatusNoAttachedActions isn't reported here, as it is dealt with further down.
        if (attachStatus != kCmdStatusOK && attachStatus != kStatusNoAttachedActions) {
            MOXShowFailure(this, CZQString("Error attaching the copied files: "), comms->ResultOf(attachStatus));
        }
    }
    // Called whether the copies succeeded or failed, and only after the attachment calls.
    comms->DoneWithMultipleTransactions();
    // When attachments were missing the dialog stays open with its comment, so the user can attach
    // and press OK again; any other status closes it as rejected.
    if (m_copied == 0) {
        if (status != kStatusNoAttachedActions) reject();
        return;
    }
    if (attachStatus == kStatusNoAttachedActions && status == kCmdStatusOK) {
        // The copies are made; the attachments the mainline requires are not.
        VRMessageBox(CZQString("The files were copied without the issue-tracker attachments they need."), this,
                     QMessageBox::Warning);
    }
    if (external.GetCount() > 0 && copiedFiles.GetCount() > 0) {
        // The list counts from 1, so the last index is GetCount() itself. Each attachment gets the
        // whole list of copied files, and this must be done before the attachments are processed.
        for (uint32_t i = 1; i <= external.GetCount(); ++i)
            if (CMOXExternalIssueAttachment* attachment = external.FetchIssueAttachmentAtNonConst(i))
                attachment->m_files.CopyFrom(&copiedFiles);
        doc->ProcessExternalIssueAttachments(&external, mainline, this, 0xFFFFFFFFu, false);
    }
    accept();
}
