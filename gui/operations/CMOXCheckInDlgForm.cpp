// The check-in dialog's form, set-up and run; the engine is CMOXCheckInDlg.cpp.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextEdit>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXGetCheckoutCommonDlg.h"
#include "gui/operations/MOXOperationOptionControls.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

const char* const kMOXCheckInNoFilesText = "There are no files to check in.";
const char* const kMOXCheckInSkipAutoMergeQuestion =
    "If a file has been simultaneously checked out by multiple users, the server auto-merge attempts to merge "
    "your changes. \nSkipping the server auto-merge may result in other users' changes being discarded. \nAre you "
    "sure you want to do this?";
const char* const kMOXCheckInHandleLocalTexts[4] = {"Get file after check in", "Keep checked out",
                                                    "Leave local copy as is", "Remove local copy"};

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CheckIn", text); }

CMOXProgressiveDisclosureControl* Section(QWidget* parent, const char* name, const char* title) {
    auto* section = new CMOXProgressiveDisclosureControl(parent, name, Tr(title));
    section->setFocusPolicy(Qt::TabFocus);
    return section;
}

}  // namespace

CMOXCheckInDlg::CMOXCheckInDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                               const CMOXFileListObj* repositoryItem, bool multiRepository,
                               const CZQString& mainline)
    : CMOXDialog(doc, kMOXDialogType_CheckIn, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_branch(branch),
      m_repositoryItem(repositoryItem),
      m_multiRepository(multiRepository) {
    CMOXDialogConfigurationManager::RegisterDialogMaker(
        kMOXDialogType_CheckIn, [](CMOXDialog* dialog) -> CMOXDialogConfiguration* {
            return new CMOXDialogConfiguration_CheckIn(dialog);
        });
    setModal(true);
    BuildForm();
    m_changelist.reset(new CMOXChangelistOptionGroup(doc, m_checkCheckInChangelist, m_comboChangelistName,
                                                     m_checkShowPendingChangelistsAfter, m_frameChangelist));
    InitializeCtrls();
}

CMOXCheckInDlg::~CMOXCheckInDlg() {
    if (m_fileList) m_fileList->EmptyListAndDeleteContents();
    delete m_fileList;
}

void CMOXCheckInDlg::BuildForm() {
    setObjectName(QStringLiteral("CheckIn"));
    setAccessibleName(Tr("Check in dialog"));
    setAccessibleDescription(Tr("Use this dialog to check in files"));
    resize(648, 732);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_editBranch = WithAccessibleTexts(new QLineEdit(this), "Branch text", "display the branch");
    m_editFiles = WithAccessibleTexts(new QLineEdit(this), "Files text", "display files");
    m_labelBranch = FormLabel(this, "Branch:", m_editBranch, Qt::AlignRight);
    m_labelFiles = FormLabel(this, "Files:", m_editFiles, Qt::AlignRight);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);
    m_editComments = WithAccessibleTexts(new QTextEdit(this), "Comments editable text", "Enter comments");
    m_editComments->setTabChangesFocus(true);
    m_editComments->setAcceptRichText(false);
    m_labelComments = FormLabel(this, "&Comments:", m_editComments, Qt::AlignLeft);
    grid->addWidget(m_labelComments, 2, 0, 1, 2);
    grid->addWidget(m_editComments, 3, 0, 1, 2);
    m_checkApplyCommentsToAll = FormCheckBox(this, "&Apply comments to all", "apply comments to all check box",
                                             "apply comments to all files");
    grid->addWidget(m_checkApplyCommentsToAll, 4, 0, 1, 2);

    m_frameChangelist = Section(this, "m_frameChangelist", "Changelist options");
    QGridLayout* changelistGrid = SectionGrid(m_frameChangelist, "gridLayoutChangelist");
    changelistGrid->setColumnStretch(1, 1);
    m_checkCheckInChangelist = FormCheckBox(m_frameChangelist, "Chec&k in as part of the following changelist:",
                                            "check in as part of the following changelist check box",
                                            "Check in as part of the following changelist");
    m_comboChangelistName = WithAccessibleTexts(new QComboBox(m_frameChangelist),
                                                "check in as part of the following changelist combo box",
                                                "Select changelist");
    m_checkShowPendingChangelistsAfter =
        FormCheckBox(m_frameChangelist, "View &pending changelists after check in",
                     "view pending changelists after check in check box", "View pending changelists after check in");
    changelistGrid->addWidget(m_checkCheckInChangelist, 0, 0);
    changelistGrid->addWidget(m_comboChangelistName, 0, 1);
    changelistGrid->addWidget(m_checkShowPendingChangelistsAfter, 1, 0, 1, 2);
    grid->addWidget(m_frameChangelist, 5, 0, 1, 2);

    m_frameHandleLocal = Section(this, "m_frameHandleLocal", "Local file options");
    QGridLayout* localGrid = SectionGrid(m_frameHandleLocal, "gridLayoutLocal");
    m_comboHandleLocalFiles = WithAccessibleTexts(new QComboBox(m_frameHandleLocal), "handle local files combo box",
                                                  "what happens to the local files");
    m_labelHandleLocalFiles = FormLabel(m_frameHandleLocal, "&Handle local files:", m_comboHandleLocalFiles,
                                        Qt::AlignLeft);
    m_stackMakeWritable = new QStackedWidget(m_frameHandleLocal);
    m_stackMakeWritable->addWidget(new QWidget(m_stackMakeWritable));
    m_checkMakeWritable = FormCheckBox(m_stackMakeWritable, "Make files &writable", "make files writable check box",
                                       "make files writable");
    m_stackMakeWritable->addWidget(m_checkMakeWritable);
    m_stackMakeWritable->setCurrentIndex(1);
    localGrid->addWidget(m_labelHandleLocalFiles, 0, 0);
    localGrid->addWidget(m_comboHandleLocalFiles, 0, 1);
    localGrid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    localGrid->addWidget(m_stackMakeWritable, 1, 0, 1, 3);
    grid->addWidget(m_frameHandleLocal, 6, 0, 1, 2);

    m_frameAdvanced = Section(this, "m_frameAdvanced", "Advanced options");
    QGridLayout* advancedGrid = SectionGrid(m_frameAdvanced, "gridLayoutAdvanced");
    m_checkSkipServerAutoMerge = FormCheckBox(m_frameAdvanced, "Sk&ip server auto-merge",
                                              "skip server auto-merge check box", "skip server auto-merge");
    m_checkAllowNULLCheckIn =
        FormCheckBox(m_frameAdvanced, "&Update version even if no change is made",
                     "update version even if no change is made check box", "update version even if unchanged");
    advancedGrid->addWidget(m_checkSkipServerAutoMerge, 0, 0);
    advancedGrid->addWidget(m_checkAllowNULLCheckIn, 1, 0);
    grid->addWidget(m_frameAdvanced, 7, 0, 1, 2);
    grid->setRowStretch(3, 1);

    auto* bottom = new QHBoxLayout();
    m_checkRecursive = FormCheckBox(this, "&Recursive", "recursive check box", "recursive");
    bottom->addWidget(m_checkRecursive);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = WithAccessibleTexts(new QPushButton(Tr("OK"), this), "ok push button", "Check in files");
    m_buttonOK->setDefault(true);
    m_buttonCancel =
        WithAccessibleTexts(new QPushButton(Tr("Cancel"), this), "cancel push button", "Cancel the check in");
    bottom->addWidget(m_buttonOK);
    bottom->addWidget(m_buttonCancel);
    grid->addLayout(bottom, 8, 0, 1, 2);
}

CZQString CMOXCheckInDlg::Mainline() const {
    if (!m_mainline.IsEmpty()) return m_mainline;
    if (m_repositoryItem) return MOXMainlineOf(m_repositoryItem->m_repositoryPath);
    const CMOXFileListObj* first = m_fileList ? m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    return first ? MOXMainlineOf(first->m_repositoryPath) : CZQString();
}

CZQString CMOXCheckInDlg::Repository() const {
    if (m_repositoryItem) return m_repositoryItem->m_repositoryPath;
    const CMOXFileListObj* first = m_fileList ? m_fileList->FetchMOXFileListObjAt(1) : nullptr;
    return first ? first->m_repositoryPath : CZQString();
}

void CMOXCheckInDlg::InitializeCtrls() {
    setWindowTitle(Tr("Check In Files"));
    if (g_ppixmapCheckIn) setWindowIcon(*g_ppixmapCheckIn);
    for (const char* text : kMOXCheckInHandleLocalTexts) m_comboHandleLocalFiles->addItem(Tr(text));
    connect(m_comboHandleLocalFiles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCheckInDlg::slotHandleLocalFilesOptionChanged);
    m_frameChangelist->Init(Tr("Changelist options"), this);
    m_frameHandleLocal->Init(Tr("Local file options"), this);
    m_frameAdvanced->Init(Tr("Advanced options"), this);
    m_checkRecursive->setEnabled(m_recursiveMode);
    m_checkApplyCommentsToAll->setChecked(true);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);
    m_editBranch->setText(ToQString(m_branch));
    if (CMOXClientDoc* doc = GetClientDoc()) {
        const CMOXDialogDefaults& defaults = doc->GetUserOptions().GetDialogDefaults();
        m_checkApplyCommentsToAll->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInApplyToAll));
        m_checkMakeWritable->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInMakeWritable));
        m_checkAllowNULLCheckIn->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInAllowNull));
        m_checkSkipServerAutoMerge->setChecked(defaults.GetFlag(CMOXDialogDefaults::kCheckInSkipAutoMerge));
        const int local = m_comboHandleLocalFiles->findText(ToQString(defaults.GetCheckInHandleLocal()));
        m_comboHandleLocalFiles->setCurrentIndex(local < 0 ? 0 : local);
        m_changelist->SetUp(Mainline());
    }
    connect(m_checkCheckInChangelist, &QCheckBox::toggled, this,
            [this](bool) { slotCheckInChangelistToggled(kMOXNoChangelist); });
    slotCheckInChangelistToggled(m_changelist->FirstSelection());
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    connect(m_buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    slotHandleLocalFilesOptionChanged(m_comboHandleLocalFiles->currentIndex());
}

void CMOXCheckInDlg::slotHandleLocalFilesOptionChanged(int item) {
    if (item < 0 || item > kRemoveLocalCopy) return;
    if (item == kKeepCheckedOut) {
        if (!m_checkMakeWritable->isChecked()) m_makeWritableForced = true;
        m_checkMakeWritable->setChecked(true);
        m_checkMakeWritable->setEnabled(false);
        m_stackMakeWritable->setCurrentIndex(1);
        return;
    }
    if (item == kRemoveLocalCopy) {
        m_checkMakeWritable->setChecked(false);
        m_stackMakeWritable->setCurrentIndex(0);
    } else {
        m_stackMakeWritable->setCurrentIndex(1);
        if (m_makeWritableForced) m_checkMakeWritable->setChecked(false);
    }
    m_makeWritableForced = false;
    m_checkMakeWritable->setEnabled(true);
}

void CMOXCheckInDlg::slotCheckInChangelistToggled(uint32_t select) {
    m_changelist->Load(m_branch, Mainline(), select);
    m_changelist->Toggled(false, CZQString(), this);
}

void CMOXCheckInDlg::slotExternalProcessComplete() {
    if (GetClientDoc()) GetClientDoc()->KillExternalProcess();
}

bool CMOXCheckInDlg::event(QEvent* event) {
    if (GetConfiguration() && event->type() == QEvent::Hide && m_changelist) m_changelist->Remember();
    return CMOXDialog::event(event);
}

bool CMOXCheckInDlg::WasDoneRecursively() const { return m_checkRecursive->isChecked(); }

void CMOXCheckInDlg::SetFilesToCheckin(const CMOXFileList* list) {
    if (m_fileList) m_fileList->EmptyListAndDeleteContents();
    delete m_fileList;
    m_fileList = list ? list->Clone() : nullptr;
    uint32_t files = 0;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i)) files += item->IsFile() ? 1 : 0;
    m_checkApplyCommentsToAll->setEnabled(files != 1);
    ShowFiles();
}

void CMOXCheckInDlg::ShowFiles() {
    if (m_recursiveMode && m_repositoryItem) {
        m_editFiles->setText(ToQString(m_repositoryItem->m_name.IsEmpty() ? m_repositoryItem->m_repositoryPath
                                                                           : m_repositoryItem->m_name) +
                             " Repository");
        return;
    }
    QStringList names;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (item->IsFile()) names << ToQString(item->m_repositoryPath) + "/" + ToQString(item->m_name);
    m_editFiles->setText(names.join(", "));
}

int CMOXCheckInDlg::exec() {
    const bool noFiles = !m_fileList || m_fileList->GetCount() == 0;
    if (noFiles && !m_repositoryItem) {
        VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
        return 0;
    }
    if (noFiles) {
        m_recursiveMode = true;
        m_checkRecursive->setEnabled(true);
        if (CMOXClientDoc* doc = GetClientDoc())
            m_checkRecursive->setChecked(
                doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCheckInRecursive));
    }
    ShowFiles();
    return CMOXDialog::exec();
}

bool CMOXCheckInDlg::CommentsAccepted(const CZQString& comment) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return true;
    uint32_t files = 0;
    for (uint32_t i = 1; m_fileList && i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i)) files += item->IsFile() ? 1 : 0;
    if (!m_checkApplyCommentsToAll->isChecked() && files != 1) return true;
    return doc->ClientCache()->VerifyAndReportRequiredComments(comment.GetSafeStringPtr(), this, Mainline(),
                                                               kCommentForCheckin);
}

void CMOXCheckInDlg::accept() {
    const CZQString comment = CZQStringFromQString(m_editComments->toPlainText().trimmed());
    if (!m_recursiveMode && (!m_fileList || m_fileList->GetCount() == 0)) {
        VRMessageBox(CZQString(kMOXCheckInNoFilesText), this, QMessageBox::NoIcon);
        reject();
        return;
    }
    if (!CommentsAccepted(comment)) return;
    if (m_checkSkipServerAutoMerge->isChecked() && m_checkSkipServerAutoMerge->isEnabled() &&
        CMOXGetCheckoutCommonDlg::Ask(this, CZQString(kMOXCheckInSkipAutoMergeQuestion),
                                      {CVRMessageBox::MBYes, CVRMessageBox::MBNo}) != CVRMessageBox::MBYes)
        return;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CZQString errorText;
    uint8_t status = doc->ServerConnect(false);
    std::vector<uint8_t> statuses;
    if (status == kCmdStatusOK) {
        CMOXChangelistSettleRules rules;
        rules.mainline = Mainline();
        rules.branch = m_branch;
        rules.parent = this;
        rules.files = m_fileList;
        rules.conflictTitle = "Check In Files";
        if (!m_changelist->Settle(rules)) {
            doc->Comms()->ServerDisconnect(false);
            return;
        }
        const int local = m_comboHandleLocalFiles->currentIndex();
        CMOXCheckinOptions options;
        options.branch = m_branch;
        options.repository = Repository();
        options.recursive = m_recursiveMode && m_checkRecursive->isChecked();
        options.comment = comment;
        options.keepCheckedOut = local == kKeepCheckedOut;
        options.getAfterCheckin = local == kGetAfterCheckIn || local == kKeepCheckedOut;
        options.removeLocalCopy = local == kRemoveLocalCopy;
        options.makeWritable = m_checkMakeWritable->isChecked();
        options.updateVersionIfUnchanged = m_checkAllowNULLCheckIn->isChecked();
        std::vector<CZQString> items;
        if (m_recursiveMode) items.push_back(CZQString("/"));
        for (uint32_t i = 1; !m_recursiveMode && m_fileList && i <= m_fileList->GetCount(); ++i)
            if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
                if (item->IsFile()) items.push_back(item->m_name);
        std::vector<CZQString> versions;
        CMOXProgressDlg progress(this, CZQString("Checking In Files..."), true, g_ppixmapCheckIn);
        progress.SetLabelText(CZQString("Checking In Files..."));
        progress.SetRange(0, static_cast<int>(items.size()) + (m_recursiveMode ? 1 : 0));
        progress.show();
        status = CheckinFiles(this, doc, &progress, items, options, m_changelist->m_chosenId, statuses, versions,
                              errorText);
        progress.close();
        doc->Comms()->ServerDisconnect(false);
    }
    switch (status) {
        case kCmdStatusOK:
        case 17:
        case 18:
        case 24:
        case kCmdStatusCancelled:
        case 147:
        case 185:
            break;
        default:
            if (errorText.IsEmpty()) errorText = doc->Comms()->GetLastErrorMessage();
            VRMessageIfErrorBox(status, CZQString(status == 90 ? "" : kMOXCheckInErrorPrefix), this, nullptr,
                                &errorText);
    }
    m_keptCheckedOut = status == kCmdStatusOK && m_comboHandleLocalFiles->currentIndex() == kKeepCheckedOut;
    if (status == kCmdStatusOK && m_checkShowPendingChangelistsAfter->isChecked())
        CMOXOperationDialogs::ShowChangelists(doc, this, Mainline(), m_changelist->m_chosenId);
    if (status == kCmdStatusOK || status == 24 || status == kCmdStatusCancelled || status == 83 || status == 90) {
        QDialog::accept();
    } else if (status == 17) {
        m_sessionEnded = true;
        reject();
    } else if (PruneCheckedIn(statuses)) {
        m_filesRemoved = true;
        ShowFiles();
    }
}

bool CMOXCheckInDlg::PruneCheckedIn(const std::vector<uint8_t>& statuses) {
    if (!m_fileList || m_recursiveMode) return false;
    // statuses has one position per file item, in list order.
    std::vector<uint32_t> fileRows;
    for (uint32_t i = 1; i <= m_fileList->GetCount(); ++i)
        if (const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i))
            if (item->IsFile()) fileRows.push_back(i);
    bool removed = false;
    for (size_t k = fileRows.size(); k-- > 0;) {
        if (k >= statuses.size() || statuses[k] != kCmdStatusOK) continue;
        delete m_fileList->FetchMOXFileListObjAt(fileRows[k]);
        m_fileList->RemoveItemsAt(fileRows[k], 1);
        removed = true;
    }
    for (uint32_t i = m_fileList->GetCount(); i > 1; --i) {
        const CMOXFileListObj* item = m_fileList->FetchMOXFileListObjAt(i);
        const CMOXFileListObj* next = i < m_fileList->GetCount() ? m_fileList->FetchMOXFileListObjAt(i + 1) : nullptr;
        if (item && item->IsRepository() && (!next || next->IsRepository())) {
            delete item;
            m_fileList->RemoveItemsAt(i, 1);
            removed = true;
        }
    }
    return removed;
}

CZQString CMOXDialogConfiguration_CheckIn::BuildCurrentConfiguration() {
    CZQGrowString text;
    auto* dialog = qobject_cast<CMOXCheckInDlg*>(GetDialog());
    if (!dialog) return text;
    text += "1";
    text += g_pszSaveFormatSeperatorPipe;
    AppendDialogSize(text);
    for (const CMOXProgressiveDisclosureControl* section :
         {dialog->m_frameChangelist, dialog->m_frameCodeReview, dialog->m_frameHandleLocal, dialog->m_frameAdvanced})
        text += MOXSectionExpanded(section) ? "1|" : "0|";
    return text;
}

bool CMOXDialogConfiguration_CheckIn::RestoreConfigurationFromRegistryString(const CZQString& text) {
    int version = 0;
    CZQString rest;
    if (!SplitVersion(text, version, rest)) return false;
    auto* dialog = qobject_cast<CMOXCheckInDlg*>(GetDialog());
    if ((version != 0 && version != 1) || !dialog) return true;
    CZQStringList segments;
    SegmentRegistryString(rest, segments);
    if (segments.GetCount() != 5) return true;
    auto open = [&segments](uint32_t at) { return segments.GetStringAt(at)->Compare("1") == 0; };
    dialog->m_frameChangelist->SetExpanded(open(2));
    if (version == 1 && dialog->m_frameCodeReview) dialog->m_frameCodeReview->SetExpanded(open(3));
    dialog->m_frameHandleLocal->SetExpanded(open(4));
    dialog->m_frameAdvanced->SetExpanded(open(5) || (version == 0 && open(3)));
    RestoreDialogSize(*segments.GetStringAt(1));
    return true;
}
