/*
 * Puts a label on file versions: on a list of files or repositories, on one version of one file,
 * or on file ids with their versions. Each constructor sets the flags that InitializeCtrls, accept
 * and LabelFiles branch on. The label list is turned into m_entries and then into the combo's
 * rows, so a new list takes effect on screen only after FillCombo. OK settles the label first,
 * then the targets, the comment and the connection, and LabelFiles sends the requests, by way of
 * SendBatch except for the file ids. Lists and entry indexes count from 1, with 0 for "not found",
 * while combo rows count from 0.
 */
#include "gui/operations/CMOXAddToLabelDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXFileListQuery.h"
#include "comms/CMOXLocalFiles.h"
#include "foundation/records/CZQDropdownData.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Starting value for a label id not found in m_entries; LabelFiles also uses it for a branch id
// that was not looked up.
constexpr uint32_t kNoLabelId = 0xFFFFFFFFu;
// "One or more files had pre-existing label": labelled all the same.
constexpr uint8_t kStatusPreexistingLabel = 79;
// Doubles as a marker: FillCombo inserts this text as an entry and accept compares the combo with
// it to decide whether a label must be created first, so both have to use the same constant.
const char kNewLabel[] = "<New label>";
const char kLabelsUnreadPrefix[] = "Error retrieving labels: ";
const char kLabelingFailedPrefix[] = "Error labeling files / repository: ";

// The context string is part of the translation key, so changing it detaches these texts from
// their translations.
QString Tr(const char* text) { return QCoreApplication::translate("AddToLabel", text); }

// The path before its last "/" and the name after it (the whole path and
// nothing without one).
void SplitLast(const CZQString& path, CZQString& head, CZQString& tail) {
    // "main/src/lib" gives head "main/src" and tail "lib"; "main" gives head "main" and an empty
    // tail. LabelFiles relies on the empty tail to recognise a path with a single component.
    const std::string text = path.GetSafeStringPtr();
    const size_t slash = text.rfind('/');
    head = CZQString(slash == std::string::npos ? text.c_str() : text.substr(0, slash).c_str());
    tail = CZQString(slash == std::string::npos ? "" : text.substr(slash + 1).c_str());
}

CZQString FirstComponent(const CZQString& path) {
    // Without a "/" find returns npos and substr keeps the whole text, so "main/src/a.c" and
    // "main" both give "main".
    const std::string text = path.GetSafeStringPtr();
    return CZQString(text.substr(0, text.find('/')).c_str());
}

}  // namespace

// The targets are not known yet here: SetFilesToLabel has to supply them before OK, or accept
// refuses. filesMode changes the caption and locks Recursive; it does not change how the items are
// sent.
CMOXAddToLabelDlg::CMOXAddToLabelDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& mainline,
                                     QWidget* parent, bool filesMode)
    : CMOXDialog(doc, kMOXDialogType_AddToLabel, parent), m_branch(branch), m_mainline(mainline),
      m_filesMode(filesMode) {
    BuildForm();
}

// The mainline is cut from the front of filePath, so the path must start with it. SendBatch later
// sends version as the one version of the request.
CMOXAddToLabelDlg::CMOXAddToLabelDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& filePath,
                                     const CZQString& version, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_AddToLabel, parent), m_branch(branch), m_mainline(FirstComponent(filePath)),
      m_fixedTarget(true), m_filePath(filePath), m_version(version) {
    BuildForm();
}

// Sets both m_fixedTarget and m_changelistMode, so code that tells the two apart has to test
// m_changelistMode first, as LabelFiles does. The ids and versions go into the request; the names
// are only shown.
CMOXAddToLabelDlg::CMOXAddToLabelDlg(CMOXClientDoc* doc, const std::vector<int32_t>& fileIds,
                                     const std::vector<int32_t>& versions, const CZQStringList& names,
                                     const CZQString& branch, const CZQString& mainline, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_AddToLabel, parent), m_branch(branch), m_mainline(mainline),
      m_fixedTarget(true), m_changelistMode(true), m_fileIds(fileIds), m_versions(versions) {
    m_names.AddStringListToList(names);
    BuildForm();
}

// The dialog owns the label list, the file list and their items. The items are freed before the
// list that holds them.
CMOXAddToLabelDlg::~CMOXAddToLabelDlg() {
    if (m_labels) m_labels->EmptyListAndDeleteContents();
    delete m_labels;
    delete m_entries;
    if (m_files) m_files->EmptyListAndDeleteContents();
    delete m_files;
}

// Creates and arranges the widgets only. Texts that depend on the mode, the checked states and the
// signal connections come from InitializeCtrls, so the form is not usable until that has run.
void CMOXAddToLabelDlg::BuildForm() {
    setModal(true);
    setObjectName(QStringLiteral("AddToLabel"));
    setAccessibleName(Tr("Add to label dialog"));
    setAccessibleDescription(Tr("Use this dialog to put a label on file versions"));
    resize(465, 449);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(Tr(name));
        edit->setAccessibleDescription(Tr(name));
        return edit;
    };
    auto label = [this](const char* text, QWidget* buddy) {
        auto* caption = new QLabel(Tr(text), this);
        caption->setBuddy(buddy);
        return caption;
    };
    m_editBranch = field("display branch");
    m_labelBranch = label("Branch:", m_editBranch);
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1, 1, 2);
    m_editFileRepo = field("display files");
    m_labelFileRepo = label("Files:", m_editFileRepo);
    grid->addWidget(m_labelFileRepo, 1, 0);
    grid->addWidget(m_editFileRepo, 1, 1, 1, 2);
    m_comboLabel = new QComboBox(this);
    m_comboLabel->setEditable(false);
    m_comboLabel->setAccessibleName(Tr("label combo box"));
    m_comboLabel->setAccessibleDescription(Tr("the label to apply"));
    m_labelLabel = label("Label:", m_comboLabel);
    m_buttonBrowseLabels = new QPushButton(Tr("&Select..."), this);
    m_buttonBrowseLabels->setAccessibleName(Tr("select label push button"));
    m_buttonBrowseLabels->setAccessibleDescription(Tr("browse the labels"));
    grid->addWidget(m_labelLabel, 2, 0);
    grid->addWidget(m_comboLabel, 2, 1);
    grid->addWidget(m_buttonBrowseLabels, 2, 2);
    m_labelFailure = MOXMakeFailureLine(this);
    grid->addWidget(m_labelFailure, 3, 1, 1, 2);
    m_editComments = new QTextEdit(this);
    // Tab moves on to the next control instead of typing a tab into the comment, which keeps the
    // tab chain set below working through this field.
    m_editComments->setTabChangesFocus(true);
    m_editComments->setAccessibleName(Tr("Enter comments"));
    m_editComments->setAccessibleDescription(Tr("the comment of the label"));
    m_labelComments = label("Comments:", m_editComments);
    grid->addWidget(m_labelComments, 4, 0, 1, 3);
    grid->addWidget(m_editComments, 5, 0, 1, 3);
    m_groupFileVersion = new QGroupBox(Tr("File Version"), this);
    auto* versions = new QVBoxLayout(m_groupFileVersion);
    m_radioCurrentVersion = new QRadioButton(Tr("&Current version"), m_groupFileVersion);
    m_radioWorkingDirVersion = new QRadioButton(Tr("&Version in working directory"), m_groupFileVersion);
    for (QRadioButton* radio : {m_radioCurrentVersion, m_radioWorkingDirVersion}) {
        // text() returns a copy, so removing "&" here cleans the accessible name and leaves the
        // button's own shortcut letter in place.
        radio->setAccessibleName(radio->text().remove('&') + Tr(" radio button"));
        radio->setAccessibleDescription(radio->text().remove('&'));
        versions->addWidget(radio);
    }
    grid->addWidget(m_groupFileVersion, 6, 0, 1, 3);
    m_groupOptions = new QGroupBox(Tr("Options"), this);
    auto* options = new QVBoxLayout(m_groupOptions);
    m_checkRemoveLabelFromPrevious = new QCheckBox(Tr("&Update label with selected version"), m_groupOptions);
    m_checkRecursive = new QCheckBox(Tr("&Recursive"), m_groupOptions);
    for (QCheckBox* box : {m_checkRemoveLabelFromPrevious, m_checkRecursive}) {
        box->setAccessibleName(box->text().remove('&') + Tr(" check box"));
        box->setAccessibleDescription(box->text().remove('&'));
        options->addWidget(box);
    }
    grid->addWidget(m_groupOptions, 7, 0, 1, 3);
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("label the files"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel push button"), Tr("close without labelling"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch), 8, 0, 1, 3);
    // Each call places its second widget after its first, so the calls must stay in chain order; a
    // new control needs the pair around it split in two.
    setTabOrder(m_editBranch, m_editFileRepo);
    setTabOrder(m_editFileRepo, m_comboLabel);
    setTabOrder(m_comboLabel, m_buttonBrowseLabels);
    setTabOrder(m_buttonBrowseLabels, m_editComments);
    setTabOrder(m_editComments, m_radioCurrentVersion);
    setTabOrder(m_radioCurrentVersion, m_radioWorkingDirVersion);
    setTabOrder(m_radioWorkingDirVersion, m_checkRemoveLabelFromPrevious);
    setTabOrder(m_checkRemoveLabelFromPrevious, m_checkRecursive);
    setTabOrder(m_checkRecursive, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
}

CZQString CMOXAddToLabelDlg::GetF1HelpAlias() { return CZQString("AddToLabel"); }

// Takes ownership of files and frees the list held before. The pointer comparison lets the caller
// set the same list again without it being freed under its feet.
void CMOXAddToLabelDlg::SetFilesToLabel(CMOXFileList* files) {
    if (m_files && m_files != files) {
        m_files->EmptyListAndDeleteContents();
        delete m_files;
    }
    m_files = files;
    PopulateFileListToEditor(m_files, m_editFileRepo);
}

// Takes ownership in the same way as SetFilesToLabel. Only m_entries is rebuilt; the combo keeps
// its old rows until FillCombo runs.
void CMOXAddToLabelDlg::SetLabelList(CMOXEnhancedLabelList* labels) {
    if (m_labels && m_labels != labels) {
        m_labels->EmptyListAndDeleteContents();
        delete m_labels;
    }
    m_labels = labels;
    UpdateLabelDropDown();
}

// Rebuilds m_entries from m_labels and leaves it empty, but allocated, when there is no list. This
// also drops the "<New label>" entry and a hidden label added earlier, so FillCombo has to put the
// first one back.
void CMOXAddToLabelDlg::UpdateLabelDropDown() {
    if (!m_entries) m_entries = new CZQDropdownData();
    m_entries->ClearEntries();
    if (!m_labels) return;
    for (uint32_t i = 1; i <= m_labels->GetCount(); ++i) {
        const CMOXEnhancedLabel* label = m_labels->FetchMOXLabelAt(i);
        if (!label || label->m_hidden) continue;
        // With a branch, each label that is not hidden is offered; without one, only labels whose
        // branch id is the global one.
        if (!m_branch.IsEmpty() || label->m_branchID == CMOXEnhancedLabel::kGlobalBranchID)
            m_entries->AddEntry(label->GetDBRecordID(), label->m_name);
    }
}

uint32_t CMOXAddToLabelDlg::AddHiddenLabelToCombo(const CZQString& name) {
    // Returns the label's index in m_entries, or 0 when it could not be added. The flag makes the
    // next slotBrowseLabels refill the combo, which takes the hidden label out again.
    const uint32_t index = AddHiddenLabelEntry(m_labels, m_entries, m_comboLabel, name);
    if (index != 0) m_hiddenLabelShown = true;
    return index;
}

// Replaces the held label list only on success; after a failed request the former list and the
// combo stay as they were. failure receives the request's result for a caller that wants to show
// it as well.
bool CMOXAddToLabelDlg::FetchLabelList(CMOXResult* failure) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    CMOXEnhancedLabelList* fetched = nullptr;
    bool pending = false;
    const CMOXResult result = doc->Comms()->ResultOf(
        doc->Comms()->GetEnhancedLabelList(fetched, pending, m_mainline, m_branch, CZQString()));
    MOXTellFailureInLine(m_labelFailure, CZQString(kLabelsUnreadPrefix), result);
    if (!result.Ok()) {
        // A failed request may still have handed back a list. It never reaches SetLabelList, so it
        // has to be freed here.
        if (fetched) fetched->EmptyListAndDeleteContents();
        delete fetched;
        if (failure) *failure = result;
        return false;
    }
    // A success without a list is stored as an empty one, so m_labels is not null afterwards and
    // InitializeCtrls does not ask again on the next exec.
    SetLabelList(fetched ? fetched : new CMOXEnhancedLabelList());
    return true;
}

void CMOXAddToLabelDlg::FillCombo() {
    m_comboLabel->clear();
    m_hiddenLabelShown = false;
    UpdateLabelDropDown();
    // Has to follow UpdateLabelDropDown, which clears the entries, and precede the filling of the
    // combo. Being entry 1, it moves the real labels one down: the first label is entry 2 and
    // combo row 1.
    m_entries->AddEntryAt(1, 0, CZQString(kNewLabel));
    AddLabelNames(m_comboLabel, *m_entries, true);
}

// Runs at each exec, so it sets the starting state anew and may not assume a fresh dialog.
void CMOXAddToLabelDlg::InitializeCtrls() {
    setWindowTitle(Tr("Add to Label"));
    if (g_ppixmapCreateLabel) setWindowIcon(*g_ppixmapCreateLabel);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFileRepo, background, true);
    m_editBranch->setText(ToShownQString(m_branch));
    m_radioCurrentVersion->setChecked(true);
    m_checkRemoveLabelFromPrevious->setChecked(true);
    m_editComments->setAcceptRichText(false);
    // SendBatch passes the Recursive box to the server whatever the mode, so for plain files and
    // fixed targets it is unchecked as well as disabled.
    if (m_filesMode || m_fixedTarget) {
        m_labelFileRepo->setText(Tr("Files:"));
        m_checkRecursive->setChecked(false);
        m_checkRecursive->setEnabled(false);
    } else {
        m_labelFileRepo->setText(Tr("Repository:"));
        m_checkRecursive->setVisible(true);
        m_checkRecursive->setChecked(true);
    }
    if (m_fixedTarget) {
        // The version choice has no meaning for a fixed target: LabelFiles reads these radio
        // buttons only when it works through a list.
        m_groupFileVersion->hide();
        m_editFileRepo->setText(ToShownQString(m_filePath));
    }
    // Must come after the fixed-target step, which also runs in this mode and writes the file path
    // into the same field; the names replace it.
    if (m_changelistMode) {
        m_labelBranch->hide();
        m_editBranch->hide();
        PopulateStringListToEditor(m_names, m_editFileRepo);
    }
    for (QPushButton* button : {m_buttonOK, m_buttonCancel, m_buttonBrowseLabels}) SetQtMacSizeFix(button);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    // Qt::UniqueConnection keeps a second exec from connecting the same slots again, which would
    // make one click run them twice.
    connect(m_buttonBrowseLabels, &QPushButton::clicked, this, &CMOXAddToLabelDlg::slotBrowseLabels,
            Qt::UniqueConnection);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXAddToLabelDlg::accept, Qt::UniqueConnection);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject, Qt::UniqueConnection);
    resize(sizeHint().width(), sizeHint().height());
    // A list given through SetLabelList before exec saves this request. If the fetch fails,
    // FillCombo still offers "<New label>".
    if (!m_labels) FetchLabelList();
    FillCombo();
    m_comboLabel->setCurrentIndex(0);
}

int CMOXAddToLabelDlg::exec() {
    InitializeCtrls();
    return CMOXDialog::exec();
}

void CMOXAddToLabelDlg::slotBrowseLabels() {
    // The selector gets a clone, so nothing it does to its list can touch m_labels.
    const CMOXLabelChoice choice = MOXOpeners::Ask<CMOXLabelSelector>(GetClientDoc(), this, m_mainline, m_branch,
                                                                     m_labels ? m_labels->Clone() : nullptr);
    // A change there comes back with the labels dialog's list, taken as it
    // is; without one the list is fetched again.
    if (choice.changed || m_hiddenLabelShown) {
        if (choice.changed && choice.labels)
            SetLabelList(choice.labels->Clone());
        else if (choice.changed)
            FetchLabelList();
        FillCombo();
    }
    if (!choice.accepted) return;
    // Looks in three places, cheapest first: the entries shown, the hidden labels of the held
    // list, then a freshly fetched list. If none has the name, the combo's selection stays as it
    // is.
    uint32_t index = m_entries->FindIndexOfText(choice.name);
    if (index == 0) index = AddHiddenLabelToCombo(choice.name);
    if (index == 0 && FetchLabelList()) {
        FillCombo();
        index = m_entries->FindIndexOfText(choice.name);
    }
    if (index != 0) m_comboLabel->setCurrentIndex(static_cast<int>(index) - 1);
}

bool CMOXAddToLabelDlg::CreateNewLabel(uint32_t& id, CZQString& name) {
    // Without a branch only mainline scope is allowed: the creator is given
    // no branch.
    return MOXOpeners::Ask<CMOXLabelCreator>(GetClientDoc(), this, m_mainline, m_branch, id, name);
}

// The early returns leave the dialog open for another try. Once a connection has been attempted
// the dialog closes as accepted, even if connecting or labelling failed, so exec's result does not
// tell whether anything was labelled.
void CMOXAddToLabelDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    // The label is created before the files and the comment are checked. If one of those checks
    // then refuses, the new label is already selected in the combo, so the next OK uses it instead
    // of creating another.
    if (IsNewLabelEntry(*m_comboLabel, QString::fromUtf8(kNewLabel))) {
        uint32_t id = 0;
        CZQString name;
        if (!CreateNewLabel(id, name)) return;
        // A list that cannot be read after the label was made is told in
        // the dialog's line, and boxed unless its outage was told already.
        CMOXResult unread;
        if (!FetchLabelList(&unread)) {
            MOXShowFailure(this, CZQString("Error Labeling File: "), unread);
            return;
        }
        FillCombo();
        // Searched by name in the refetched list, since the row depends on the rebuilt entries.
        // The second try covers a new label that is hidden.
        uint32_t index = m_entries->FindIndexOfText(name);
        if (index == 0) index = AddHiddenLabelToCombo(name);
        if (index != 0) m_comboLabel->setCurrentIndex(static_cast<int>(index) - 1);
    }
    // A fixed target carries its path or ids itself and needs no list.
    if (!m_fixedTarget && (!m_files || m_files->GetCount() == 0)) {
        VRMessageBox(CZQString("You must select at least one file or repository before proceeding"), this,
                     QMessageBox::Warning);
        return;
    }
    const QByteArray comment = m_editComments->toPlainText().toUtf8();
    if (!doc || !doc->Comms() ||
        !doc->ClientCache()->VerifyAndReportRequiredComments(comment.constData(), this, m_mainline,
                                                             kCommentForLabel))
        return;
    CMOXConnectionScope connection(*doc);
    const uint8_t connected = connection.Status();
    if (connected == kCmdStatusServerNotFound || connected == kCmdStatusCommunicationError) {
        // The dialog closes as a labelling does; the box tells only an
        // outage not told yet (one box an outage).
        MOXTellConnectFailed(this, *doc->Comms(), connected, QMessageBox::Warning);
    } else if (connected == kCmdStatusOK) {
        // SendBatch reads this member, not the box, so it must be set before LabelFiles runs.
        m_updateLabel = m_checkRemoveLabelFromPrevious->isChecked();
        {
            // The inner block ends the progress window and the wait cursor before the connection
            // is released. LabelFiles reports its own failures, so its return value is not used.
            CMOXProgressDlg progress(this, CZQString("Add to Label"), false, g_ppixmapCreateLabel);
            progress.SetLabelText(CZQString("Labeling in progress..."));
            progress.show();
            CVRChangeCursor wait(Qt::WaitCursor);
            LabelFiles(progress, nullptr);
        }
        connection.Release();
    }
    QDialog::accept();
}

// Sends one request for names that share a repository. When versions is given, its entry n belongs
// to name n. The document and its connection must exist; LabelFiles checks both before calling.
uint8_t CMOXAddToLabelDlg::SendBatch(CMOXProgressTarget& progress, const CZQString& repository,
                                     const CZQStringList& names, const CZQString& comment,
                                     const CZQString& labelName, uint32_t labelId,
                                     const std::vector<int32_t>* versions) {
    // An empty batch counts as success, which lets LabelFiles send its last batch without checking
    // whether files were left over.
    if (names.GetCount() == 0) return kCmdStatusOK;
    std::vector<int32_t> one;
    const std::vector<int32_t>* sent = versions;
    // Only the constructor for a single file sets m_version: "7" becomes a list holding 7.
    // Otherwise sent stays null and the request names no versions.
    if (!sent && !m_version.IsEmpty()) {
        one.push_back(static_cast<int32_t>(std::strtol(m_version.GetSafeStringPtr(), nullptr, 10)));
        sent = &one;
    }
    CMOXClientDoc* doc = GetClientDoc();
    uint8_t status = doc->Comms()->LabelFile(&progress, m_branch, repository, names, m_version, labelName, labelId,
                                             comment, m_checkRecursive->isChecked(), m_updateLabel, sent);
    // Turned into success so that LabelFiles goes on to the next repository instead of stopping
    // and reporting an error.
    if (status == kStatusPreexistingLabel) status = kCmdStatusOK;
    return status;
}

// Adds the repository's files to out, without its repository items. If no list comes back, out is
// left unchanged. The caller owns the added clones and has to free them.
void CMOXAddToLabelDlg::GetFileListForRepo(const CZQString& repository, bool recursive, CMOXFileList& out) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXFileListQuery query;
    query.repository = repository;
    query.branch = m_branch;
    query.recursive = recursive;
    CMOXFileList* raw = nullptr;
    doc->Comms()->GetFileList(query, raw);
    std::unique_ptr<CMOXFileList> fetched(raw);
    if (!fetched) return;
    // Taken over before the comparisons below, which depend on it: when case does not count,
    // "Read.txt" and "read.txt" in one repository are the same file and only the first is added.
    out.SetCaseSensitive(fetched->IsCaseSensitive());
    for (uint32_t i = 1; i <= fetched->GetCount(); ++i) {
        const CMOXFileListObj* item = fetched->FetchMOXFileListObjAt(i);
        if (!item || item->IsRepository()) continue;
        bool known = false;
        for (uint32_t k = 1; !known && k <= out.GetCount(); ++k) {
            const CMOXFileListObj* held = out.FetchMOXFileListObjAt(k);
            known = held->m_repositoryPath.Compare(item->m_repositoryPath, !out.IsCaseSensitive()) == 0 &&
                    held->m_name.Compare(item->m_name, !out.IsCaseSensitive()) == 0;
        }
        // A clone is needed because the fetched items are freed at the end of this method.
        if (!known) out.AddMOXFileListObjToList(item->Clone(), true, false);
    }
    fetched->EmptyListAndDeleteContents();
}

// Works on files if given, else on m_files; the nested call for a repository's contents uses the
// parameter. Returns true only if the requests ended with an OK status, and files skipped with a
// warning do not change that.
bool CMOXAddToLabelDlg::LabelFiles(CMOXProgressTarget& progress, CMOXFileList* files) {
    CMOXFileList* list = files ? files : m_files;
    CMOXClientDoc* doc = GetClientDoc();
    if (!m_fixedTarget && (!list || list->GetCount() == 0)) return false;
    if (!doc || !doc->Comms()) return false;
    CZQString comment = CZQStringFromQString(m_editComments->toPlainText());
    comment.TrimRight();
    const CZQString labelName = CurrentRawName(*m_comboLabel);
    uint32_t labelId = kNoLabelId;
    // The id stays at kNoLabelId if the name has no entry; the name is sent beside the id in
    // SendBatch's requests.
    if (m_entries) m_entries->GetDataForText(labelName, &labelId);
    uint8_t status = kCmdStatusOK;
    if (m_changelistMode) {
        status = doc->Comms()->LabelFile(m_fileIds, labelId, m_mainline, comment, true, m_mainline, m_versions);
        // This request does not go through SendBatch, so the status for labels already present has
        // to be turned into success here too.
        if (status == kStatusPreexistingLabel) status = kCmdStatusOK;
    } else if (m_fixedTarget) {
        CZQString repository, name;
        // "main/src/a.c" is sent as name "a.c" in repository "main/src".
        SplitLast(m_filePath, repository, name);
        CZQStringList names;
        names.AddStringToList(name);
        status = SendBatch(progress, repository, names, comment, labelName, labelId);
    } else {
        CMOXClientCacheManager* cache = doc->ClientCache();
        const bool workingDir = m_radioWorkingDirVersion->isChecked();
        uint32_t branchId = kNoLabelId;
        if (workingDir && cache && cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel())
            branchId = cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel()->FindBranchIDByName(
                m_branch, m_mainline);
        // The loop sends a batch whenever the repository changes, so files of one repository need
        // to stand together; unsorted, they would be spread over more requests. The caller's list
        // itself is reordered.
        list->Sort();
        bool cloakedRemoved = false, skipped = false;
        if (workingDir && m_checkRecursive->isChecked() && list->GetCount() > 0) {
            // Copied, not referenced, because the filter may remove the very item the path came
            // from. If this repository is itself cloaked, no filtering is done.
            const CZQString first = list->FetchMOXFileListObjAt(1)->m_repositoryPath;
            if (!doc->IsRepoCloaked(m_mainline, first)) {
                const uint32_t before = list->GetCount();
                doc->FilterCloakedItemsOutOfList(m_mainline, first, list, true);
                // The filter's effect is read from the drop in the count, so the count has to be
                // taken before it runs.
                cloakedRemoved = list->GetCount() < before;
            }
        }
        const MOXComparisonMethod method =
            cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetComparisonMethod() : kCompareByTimestamp;
        std::unique_ptr<CMOXCachedClientHiddenFile> reader;
        CZQString readerRepository, readerFolder;
        // Read after the filter, since the loop and the progress range rely on the final number of
        // items.
        const uint32_t count = list->GetCount();
        CZQString repository;
        CZQStringList batch;
        std::vector<int32_t> versions;
        for (uint32_t i = 1; i <= count && status == kCmdStatusOK; ++i) {
            const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
            if (!item) continue;
            if (item->IsRepository()) {
                const CZQString& path = item->m_repositoryPath;
                if (workingDir) {
                    // The repository's files, each at its working directory's version.
                    CMOXFileList contents;
                    // The fetched contents hold no repository items, so the nested call cannot
                    // come back here and goes one level deep. It shows its own warnings and
                    // failures, which is why this call returns its result at once.
                    GetFileListForRepo(path, m_checkRecursive->isChecked(), contents);
                    const bool labelled = LabelFiles(progress, &contents);
                    contents.EmptyListAndDeleteContents();
                    return labelled;
                }
                // "main/src" is sent as name "src" in repository "main". A bare "main" has no
                // parent, so it is sent as name "/" in repository "main".
                CZQString parent, own;
                SplitLast(path, parent, own);
                if (own.IsEmpty()) {
                    repository = path;
                    batch.AddStringToList(CZQString("/"));
                } else {
                    repository = parent;
                    batch.AddStringToList(own);
                }
                continue;
            }
            // The comparison respects case. At the first file the batch is still empty, so nothing
            // is sent before a name has been collected.
            if (item->m_repositoryPath.Compare(repository, false) != 0 && batch.GetCount() > 0) {
                // One request per repository; a failed one ends the run, so
                // its names never reach the next repository's request.
                status = SendBatch(progress, repository, batch, comment, labelName, labelId,
                                   workingDir ? &versions : nullptr);
                if (status != kCmdStatusOK) break;
                if (batch.GetCount() < count) {
                    // The extra step stands for the last batch, sent after the loop: with 10 items
                    // and a change of repository at item 4, the bar shows 4 of 11.
                    progress.SetRange(0, static_cast<int>(count) + 1);
                    progress.SetValue(static_cast<int>(i));
                }
                batch.EmptyListAndDeleteContents();
                // Cleared together with the names; a leftover version would shift the pairs of the
                // next request.
                versions.clear();
            }
            repository = item->m_repositoryPath;
            if (!workingDir) {
                batch.AddStringToList(item->m_name);
                continue;
            }
            // The version the working directory records, when the local copy
            // is it unchanged (or an older version unchanged).
            if (!reader || !(readerRepository == item->m_repositoryPath)) {
                reader.reset();
                readerRepository = item->m_repositoryPath;
                readerFolder = CZQString();
                if (cache && cache->GetLocalWorkingDirectory(item->m_repositoryPath, list->IsCaseSensitive(), branchId,
                                                             readerFolder))
                    reader.reset(new CMOXCachedClientHiddenFile(readerFolder, false, 0));
            }
            uint64_t checksum = 0;
            CZQString recorded;
            // A file the working directory has no record of offers no version to label, so it is
            // left out and mentioned in the warning.
            if (!reader || !reader->GetMOXFileInfo(item->m_name, checksum, nullptr, &recorded)) {
                skipped = true;
                continue;
            }
            CZQString localPath = readerFolder;
            localPath += "/";
            localPath += item->m_name;
            const int32_t state =
                CMOXClientDoc::GetFileDifferences(reader.get(), localPath, item->m_version, method, false);
            if (state != kLocalCurrent && state != kLocalOld) {
                skipped = true;
                continue;
            }
            // The recorded version is sent, not the listed one: an unchanged local copy recorded
            // as 3 gets the label on 3 even if the list says 5. Version and name are added
            // together, after the last check, so the two lists stay in step.
            versions.push_back(static_cast<int32_t>(std::strtol(recorded.GetSafeStringPtr(), nullptr, 10)));
            batch.AddStringToList(item->m_name);
        }
        reader.reset();
        // One box covers both reasons. It only informs: the last batch is still sent after it.
        if (cloakedRemoved || skipped) {
            CZQString warning;
            if (cloakedRemoved)
                warning += "There were cloaked repositories. Files in cloaked repositories will not be labeled. ";
            if (skipped)
                warning += "There are missing, modified, and/or unknown files in the working directory. \nThese "
                           "files will not be labeled.";
            VRMessageBox(warning, this, QMessageBox::Warning);
        }
        // The loop sends a batch only when a further repository follows, so the last one, or the
        // only one, goes out here. After a failure it is held back.
        if (status == kCmdStatusOK)
            status = SendBatch(progress, repository, batch, comment, labelName, labelId,
                               workingDir ? &versions : nullptr);
    }
    MOXShowFailure(this, CZQString(kLabelingFailedPrefix), doc->Comms()->ResultOf(status));
    return status == kCmdStatusOK;
}
