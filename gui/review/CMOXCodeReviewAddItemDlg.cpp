/*
 * Adds files to a code review that the user picks or creates. The other constructors delegate to
 * the one that builds the form, store their source (a repository, label files, a file list or
 * versions of one file) and then call Initialize, which shows the source and fills the review
 * combo. On OK, accept chooses a path by that source, and the path settles m_targetReviewID before
 * it sends anything. Lists go through AddFilesToCodeReview, which sends bundles and leaves the
 * refusals to HandleBundledResponse. The combo's rows point into m_reviews, so the two are always
 * refilled together.
 */
#include "gui/review/CMOXCodeReviewAddItemDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNamedFilter.h"
#include "records/MOXCmdStatus.h"

namespace {

// A text that has no translation under this context comes back as written.
QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewAddItem", text); }

const char* const kAddError = "Error adding files to code review: ";

// Built-in review filters: all unapproved reviews, and those the user authors.
constexpr uint32_t kFilterAllUnapproved = 3;
constexpr uint32_t kFilterMineUnapproved = 1;

// Picks the reviews to offer: all unapproved ones for a user who may edit others' reviews, else
// the user's own. Without a document or cache it falls back to the narrower filter. The combo and
// the selector dialog both use it, so they offer the same reviews.
uint32_t ReviewFilterFor(CMOXClientDoc* doc) {
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const bool others =
        cache && cache->Part<CMOXCodeReviewListController>().GetModel().CanCurrentUserEditOthersReviews();
    return others ? kFilterAllUnapproved : kFilterMineUnapproved;
}

// Hands the status back so that a caller can show a failure and pass it on in one expression.
uint8_t ShowAddFailure(const CMOXResult& result, QWidget* parent) {
    MOXShowFailure(parent, CZQString(kAddError), result, g_ppixmapAddToCodeReview);
    return result.status;
}

// A listing may hold repository rows only.
bool HoldsFile(const CMOXFileList* list) {
    // The list counts from 1. A null list ends the loop before the first fetch and so holds no
    // file.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i); item && item->IsFile()) return true;
    return false;
}

CZQString JoinedPath(const CZQString& repository, const CZQString& name) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(repository, name, path);
    return path;
}

}  // namespace

// Only builds the widgets. Initialize is left to the delegating constructors, because it reads
// source members that they set after this one returns.
CMOXCodeReviewAddItemDlg::CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewAddItemDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch) {
    BuildForm();
}

// Takes a whole repository, whose files are listed only when the user presses OK. The pointer is
// kept and not copied, so the object must outlive the dialog.
CMOXCodeReviewAddItemDlg::CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch,
                                                   const CMOXFileListObj* repository)
    : CMOXCodeReviewAddItemDlg(parent, doc, branch) {
    m_repository = repository;
    m_noVersions = true;
    Initialize();
}

// Label files come without a common branch, so the mainline is passed in and each file supplies
// its own branch ID when it is added.
CMOXCodeReviewAddItemDlg::CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc,
                                                   CMOXEnhancedLabelFileList* labelFiles, const CZQString& mainline)
    : CMOXCodeReviewAddItemDlg(parent, doc, nullptr) {
    m_labelled = labelFiles;
    m_mainline = mainline;
    Initialize();
}

CMOXCodeReviewAddItemDlg::CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch,
                                                   const CMOXFileList* files, bool noVersions)
    : CMOXCodeReviewAddItemDlg(parent, doc, branch) {
    // The dialog works on its own copy, as BuildFinalFileList may empty and replace the list.
    if (files) m_files.reset(files->Clone());
    m_noVersions = noVersions;
    Initialize();
}

CMOXCodeReviewAddItemDlg::CMOXCodeReviewAddItemDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXBranch* branch,
                                                   const CMOXFileListObj* file, const CAdvDynamicArray& versions,
                                                   const CAdvDynamicArray& authors)
    : CMOXCodeReviewAddItemDlg(parent, doc, branch) {
    // The file is kept by pointer, while the versions and authors are copied entry by entry into
    // the dialog's own arrays. The authors are proposed only for a new review.
    m_singleFile = file;
    for (uint32_t i = 1; i <= versions.GetCount(); ++i) m_versions.AddUInt32(versions.GetUInt32At(i));
    for (uint32_t i = 1; i <= authors.GetCount(); ++i) m_authors.AddUInt32(authors.GetUInt32At(i));
    Initialize();
}

CMOXCodeReviewAddItemDlg::~CMOXCodeReviewAddItemDlg() {
    // The list's items are deleted here explicitly, before the list itself goes.
    if (m_files) m_files->EmptyListAndDeleteContents();
}

// Lays out the form in a grid of five rows and connects nothing. Texts that depend on the source,
// the signals and the saved settings come later, in Initialize.
void CMOXCodeReviewAddItemDlg::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewAddItem"));
    setWindowTitle(Tr("Add to Code Review"));
    resize(503, 424);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    m_labelBranch = new QLabel(Tr("Branch:"), this);
    m_labelBranch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_editBranch = new QLineEdit(this);
    m_editBranch->setAccessibleName(Tr("branch edit control"));
    m_editBranch->setAccessibleDescription(Tr("branch name"));
    m_labelFiles = new QLabel(Tr("Files:"), this);
    m_labelFiles->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_editFiles = new QLineEdit(this);
    m_editFiles->setAccessibleName(Tr("files edit control"));
    m_editFiles->setAccessibleDescription(Tr("file names"));
    grid->addWidget(m_labelBranch, 0, 0);
    grid->addWidget(m_editBranch, 0, 1);
    grid->addWidget(m_labelFiles, 1, 0);
    grid->addWidget(m_editFiles, 1, 1);

    auto* reviewRow = new QHBoxLayout();
    m_labelCodeReview = new QLabel(Tr("Code review:"), this);
    m_labelCodeReview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_comboCodeReview = new CMOXComboBox(this);
    m_comboCodeReview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_comboCodeReview->setAccessibleName(Tr("code review combo box"));
    m_comboCodeReview->setAccessibleDescription(Tr("code review"));
    m_buttonSelectCodeReview = new QPushButton(Tr("Select..."), this);
    m_buttonSelectCodeReview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_buttonSelectCodeReview->setAccessibleName(Tr("select code review push button"));
    m_buttonSelectCodeReview->setAccessibleDescription(Tr("select code review"));
    reviewRow->addWidget(m_labelCodeReview);
    reviewRow->addWidget(m_comboCodeReview, 1);
    reviewRow->addWidget(m_buttonSelectCodeReview);
    // From here on each row spans both columns; only the branch and file rows keep their labels in
    // a column of their own.
    grid->addLayout(reviewRow, 2, 0, 1, 2);

    m_groupDetails = new QGroupBox(Tr("Details"), this);
    auto* groupLayout = new QVBoxLayout(m_groupDetails);
    // The pane is only created here. It can't show a review until Initialize has passed it the
    // document.
    m_paneDetails = new CMOXCodeReviewDetailsPane(m_groupDetails);
    m_paneDetails->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    groupLayout->addWidget(m_paneDetails);
    grid->addWidget(m_groupDetails, 3, 0, 1, 2);

    m_checkRecursive = new QCheckBox(Tr("&Recursive"), this);
    m_checkRecursive->setAccessibleName(Tr("recursive check box"));
    m_checkRecursive->setAccessibleDescription(Tr("recursive"));
    m_buttonOK = MOXRowButton(this, Tr("OK"), nullptr, Tr("ok push button"), Tr("add files to code review"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("cancel  push button"),
                                  Tr("cancel add files to code review"));
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}, MOXRowSpace::kStretch, {m_checkRecursive}), 4, 0, 1, 2);

    setTabOrder(m_editBranch, m_editFiles);
    setTabOrder(m_editFiles, m_comboCodeReview);
    setTabOrder(m_comboCodeReview, m_buttonSelectCodeReview);
    setTabOrder(m_buttonSelectCodeReview, m_checkRecursive);
    setTabOrder(m_checkRecursive, m_buttonOK);
    setTabOrder(m_buttonOK, m_buttonCancel);
}

// Completes the form once the source members are set. The order matters: the mainline must be
// known and the details pane initialized before the combo is filled, since filling it loads the
// reviews of that mainline and updates the pane.
void CMOXCodeReviewAddItemDlg::Initialize() {
    CMOXClientDoc* doc = GetClientDoc();
    if (g_ppixmapAddToCodeReview) setWindowIcon(*g_ppixmapAddToCodeReview);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editBranch, background, true);
    SetQtWidgetReadOnly(m_editFiles, background, true);

    // A branch decides the mainline. Without one, the mainline given to the constructor stands.
    if (m_branch) {
        m_editBranch->setText(ToShownQString(m_branch->m_name));
        m_mainline = m_branch->GetMainlineName();
    } else if (!m_mainline.IsEmpty()) {
        m_editBranch->setText(ToShownQString(m_mainline));
    }

    // Only the listing of a repository reads this box, so it is hidden for the other sources.
    m_checkRecursive->setVisible(m_repository != nullptr);
    // The first source that is present decides the text: a file list, then a repository, then a
    // single file, then label files.
    if (m_files && m_files->GetCount() > 0) {
        PopulateFileListToEditor(m_files.get(), m_editFiles);
    } else if (m_repository) {
        m_labelFiles->setText(Tr("Repository:"));
        m_editFiles->setText(ToShownQString(m_repository->m_repositoryPath));
    } else if (m_singleFile) {
        CZQString text = JoinedPath(m_singleFile->m_repositoryPath, m_singleFile->m_name);
        if (m_versions.GetCount() > 0) {
            CZQString versions;
            m_versions.CopyListToCommaSepString(versions, true, true);
            text += " (Versions ";
            text += versions;
            text += ")";
        }
        m_editFiles->setText(ToShownQString(text));
        // Setting the text leaves the cursor at its end, which would scroll a long path out of
        // view at its start.
        m_editFiles->setCursorPosition(0);
    } else if (m_labelled && m_labelled->GetCount() > 0) {
        CZQStringList entries;
        for (uint32_t i = 1; i <= m_labelled->GetCount(); ++i) {
            const CMOXEnhancedLabelFile* file = m_labelled->FetchMOXLabelFileAt(i);
            if (!file) continue;
            CZQString entry = file->m_repository;
            entry += file->m_fileName;
            CZQString version;
            // Version 3 adds " (Version 3)" after the file name.
            version.Format(32, " (Version %d)", file->m_version);
            entry += version;
            entries.AddStringToList(entry);
        }
        PopulateStringListToEditor(entries, m_editFiles);
    }

    if (doc) {
        m_paneDetails->Init(doc, CMOXCodeReviewDetailsPane::kCreateWithTabs);
        m_rememberLast =
            doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kCodeReviewRememberLast);
    }
    // Keeps the combo's size from following its longest review name, which could otherwise widen
    // the whole dialog.
    m_comboCodeReview->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The review remembered from the last use is selected only if the user's options ask for it;
    // otherwise no review is looked for.
    PopulateCodeReviewComboBox(m_rememberLast && doc ? doc->GetSettings().rememberLastCodeReviewID : kNoReview);

    // Connected after the first fill, which has already updated the pane itself.
    connect(m_comboCodeReview, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCodeReviewAddItemDlg::slotCodeReviewChanged);
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    for (QPushButton* button : {m_buttonOK, m_buttonCancel, m_buttonSelectCodeReview}) SetQtMacSizeFix(button);
    connect(m_buttonSelectCodeReview, &QPushButton::clicked, this, &CMOXCodeReviewAddItemDlg::slotSelectCodeReview);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXCodeReviewAddItemDlg::accept);
    m_requestedWidth = 600;
    m_requestedHeight = 400;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

// ---------------------------------------------------------------- the review list

void CMOXCodeReviewAddItemDlg::PopulateCodeReviewComboBox(uint32_t selectID) {
    // Signals stay blocked while the rows change, so the slot doesn't run for half-filled states.
    // It is called once at the end instead, even if the current row stayed the same.
    const bool blocked = m_comboCodeReview->blockSignals(true);
    // The rows point at reviews owned by m_reviews, so they are removed before that list is freed.
    m_comboCodeReview->clear();
    m_reviews.reset();
    // This row carries no data, which is how CurrentReview tells a new review from an existing
    // one. It is there even if no reviews can be loaded.
    m_comboCodeReview->addItem(Tr("<New code review>"));
    m_comboCodeReview->setMinimumWidth(m_comboCodeReview->sizeHint().width());
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXNamedFilterList> filters = cache ? cache->GetCodeReviewFilterList() : nullptr;
    // Without a mainline there is nothing to ask for, and the combo offers only a new review.
    const CMOXNamedFilter* filter =
        filters && !m_mainline.IsEmpty() ? filters->FindMOXNamedFilter(ReviewFilterFor(doc), 0xFFFFFFFFu) : nullptr;
    if (filter && comms) {
        CMOXCodeReviewList* raw = nullptr;
        comms->GetCodeReviewList(m_mainline, &filter->Rules(), raw);
        // Takes over the list that the call returned through the raw pointer. It has to live as
        // long as the rows do.
        m_reviews.reset(raw);
        if (m_reviews) {
            // Sorted before the rows are added, so the combo shows the reviews in the list's
            // order.
            m_reviews->Sort();
            for (uint32_t i = 1; i <= m_reviews->GetCount(); ++i) {
                CMOXCodeReview* review = m_reviews->FetchCodeReviewAtNonConst(i);
                if (!review) continue;
                m_comboCodeReview->addItem(ToShownQString(review->m_name),
                                           QVariant::fromValue(static_cast<void*>(review)));
                const int at = m_comboCodeReview->count() - 1;
                m_comboCodeReview->setItemData(at, ToShownQText(review->m_notes, true), Qt::ToolTipRole);
                // If no listed review has this ID, the current row is left alone.
                if (review->GetDBRecordID() == selectID) m_comboCodeReview->setCurrentIndex(at);
            }
        }
    }
    m_comboCodeReview->blockSignals(blocked);
    slotCodeReviewChanged();
}

// Null stands for a new review: either no row is current, or the row has no review pointer. The
// result belongs to m_reviews and is gone after the next PopulateCodeReviewComboBox.
const CMOXCodeReview* CMOXCodeReviewAddItemDlg::CurrentReview() const {
    const int at = m_comboCodeReview->currentIndex();
    if (at < 0) return nullptr;
    return static_cast<const CMOXCodeReview*>(m_comboCodeReview->itemData(at).value<void*>());
}

// Switches the details pane between viewing the chosen review and entering a new one. The mode is
// set before the content in both cases.
void CMOXCodeReviewAddItemDlg::slotCodeReviewChanged() {
    m_paneDetails->ShowInactiveUsers();
    if (const CMOXCodeReview* review = CurrentReview()) {
        m_paneDetails->SetViewMode(CMOXCodeReviewDetailsPane::kViewWithTabs);
        m_paneDetails->SetCodeReviewToPane(review, m_mainline);
        return;
    }
    m_paneDetails->SetViewMode(CMOXCodeReviewDetailsPane::kCreateWithTabs);
    m_paneDetails->SetCodeReviewToPane(nullptr, m_mainline);
    // Only a new review gets the proposed authors; an existing one keeps its own.
    if (m_authors.GetCount() > 0) m_paneDetails->SetAuthorsToPane(m_authors);
}

// Selects a review among the rows already loaded and fetches nothing. An ID that isn't listed
// leaves the selection as it was. If the row changes, the connected slot updates the details pane.
void CMOXCodeReviewAddItemDlg::SetSelectedCodeReview(uint32_t reviewID) {
    for (int at = 0; at < m_comboCodeReview->count(); ++at) {
        const auto* review = static_cast<const CMOXCodeReview*>(m_comboCodeReview->itemData(at).value<void*>());
        if (review && review->GetDBRecordID() == reviewID) {
            m_comboCodeReview->setCurrentIndex(at);
            return;
        }
    }
}

// Through the file dialogs' review selector (the code review list dialog).
void CMOXCodeReviewAddItemDlg::slotSelectCodeReview() {
    const CMOXCodeReview* current = CurrentReview();
    CZQString chosenMainline;
    uint32_t id = kNoReview;
    // The reviews the combo offers: all unapproved ones for a user who may
    // edit others' reviews.
    if (!MOXOpeners::Ask<CMOXCodeReviewSelector>(GetClientDoc(), this, m_mainline,
                                                current ? current->GetDBRecordID() : kNoReview, chosenMainline, id,
                                                ReviewFilterFor(GetClientDoc())))
        return;
    // The combo holds reviews of one mainline only, so a choice from another one is dropped. The
    // list is fetched again, with the chosen review selected if it is there.
    if (chosenMainline == m_mainline && id != kNoReview) PopulateCodeReviewComboBox(id);
}

// ---------------------------------------------------------------- adding

bool CMOXCodeReviewAddItemDlg::ChooseOrCreateTarget() {
    // Cleared first, so that an ID from an earlier attempt can't be taken for the result of this
    // one.
    m_targetReviewID = kNoReview;
    const CMOXCodeReview* review = CurrentReview();
    if (review && review->GetDBRecordID() != kNoReview) {
        m_targetReviewID = review->GetDBRecordID();
        return true;
    }
    // For a new review, the entries in the details pane are used to create it and its ID lands in
    // m_targetReviewID. On false the callers send nothing and leave the dialog open.
    return CMOXCodeReviewCreateDlg::CreateCodeReviewFromPane(this, GetClientDoc(), m_mainline, *m_paneDetails,
                                                             m_targetReviewID);
}

// Without a connection the message is built from the status alone.
void CMOXCodeReviewAddItemDlg::ShowAddError(uint8_t status) {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    ShowAddFailure(comms ? comms->ResultOf(status) : CMOXResult::Of(status), this);
}

// Tries the sources in turn: versions of a single file, then a file list or repository, then label
// files. The base accept closes the dialog, so a path that fails or is called off returns without
// it and the user can try again.
void CMOXCodeReviewAddItemDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc && m_singleFile && m_versions.GetCount() > 0) {
        if (AcceptSingleFile()) QDialog::accept();
        return;
    }
    // This call also lists a chosen repository, so it must come before HoldsFile looks at m_files.
    // A listing with nothing but repositories counts as empty.
    if (BuildFinalFileList() && m_branch && HoldsFile(m_files.get())) {
        AcceptFileList();
        return;
    }
    if (m_labelled && m_labelled->GetCount() > 0) {
        if (AcceptLabelFiles()) QDialog::accept();
        return;
    }
    VRMessageBox(CZQString("There are no files to add to code review."), this, QMessageBox::NoIcon);
    QDialog::reject();
}

// Sends the chosen versions of one file in a single request. True means that the dialog may close.
bool CMOXCodeReviewAddItemDlg::AcceptSingleFile() {
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!comms) return true;
    if (!ChooseOrCreateTarget()) return false;
    const uint8_t status = comms->AddFileToCodeReview(
        m_mainline, m_targetReviewID, m_branch->GetDBRecordID(), m_singleFile->m_recordID,
        m_singleFile->m_repositoryPath, m_singleFile->m_name, m_versions);
    // A file that is already in the review counts as success only when m_bAllowExistingFile is
    // set; otherwise it is shown as an error.
    if (status == kCmdStatusOK || (status == kCmdStatusFileAlreadyExists && m_bAllowExistingFile)) return true;
    ShowAddError(status);
    return false;
}

// Sends m_files to the chosen review or to one created now. The caller has made sure that the
// branch is set and that the list holds a file.
void CMOXCodeReviewAddItemDlg::AcceptFileList() {
    m_targetReviewID = kNoReview;
    const CMOXCodeReview* review = CurrentReview();
    if (review && review->GetDBRecordID() != kNoReview) {
        m_targetReviewID = review->GetDBRecordID();
        CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
        const CMOXFileListObj* first = m_files->FetchMOXFileListObjAt(1);
        // With m_bAllowExistingFile set, finding the first file in the chosen review is enough to
        // accept without sending anything.
        if (m_bAllowExistingFile && cache && first &&
            cache->Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewFileInModelForFile(
                m_mainline, m_targetReviewID, first->m_recordID, false)) {
            QDialog::accept();
            return;
        }
    } else if (!ChooseOrCreateTarget()) {
        return;
    }
    // Shows its own failures and returns nothing, so the dialog closes afterwards whatever the
    // outcome.
    AddFilesToCodeReview(this, GetClientDoc(), m_mainline, m_targetReviewID, m_branch->GetDBRecordID(),
                         m_files.get(), m_noVersions);
    QDialog::accept();
}

bool CMOXCodeReviewAddItemDlg::AcceptLabelFiles() {
    if (!ChooseOrCreateTarget()) return false;
    CMOXComms* comms = GetClientDoc() ? GetClientDoc()->Comms() : nullptr;
    if (!comms) return true;
    // Label files can come from different branches, so each goes in a request of its own with its
    // own branch ID and its one version. The first refusal ends the loop; files sent before it are
    // not taken back.
    for (uint32_t i = 1; i <= m_labelled->GetCount(); ++i) {
        const CMOXEnhancedLabelFile* file = m_labelled->FetchMOXLabelFileAt(i);
        if (!file) continue;
        CAdvDynamicArray versions(4);
        versions.AddUInt32(static_cast<uint32_t>(file->m_version));
        const uint8_t status = comms->AddFileToCodeReview(m_mainline, m_targetReviewID, file->m_branchID,
                                                          file->m_branchFileID, file->m_repository,
                                                          file->m_fileName, versions);
        if (status != kCmdStatusOK) {
            ShowAddError(status);
            return false;
        }
    }
    return true;
}

// Brings m_files up to date and tells whether there is a list. Only a repository source is listed
// here; for the others the answer is just whether a list was given.
bool CMOXCodeReviewAddItemDlg::BuildFinalFileList() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!m_branch || !m_repository || !m_repository->IsRepository() || m_repository->m_recordID == kNoReview ||
        !doc || !doc->Comms())
        return m_files != nullptr;
    // A second press of OK lists again, since the Recursive box may have changed. The items of the
    // old list are deleted before the list is dropped.
    if (m_files) m_files->EmptyListAndDeleteContents();
    m_files.reset();
    CMOXFileList* raw = nullptr;
    const uint8_t status = doc->Comms()->GetFileList(
        CMOXFileListQuery(m_repository->m_repositoryPath, m_branch->m_name, m_checkRecursive->isChecked()).FifthFlag(),
        raw);
    m_files.reset(raw);
    // A failed listing counts as no files, even if a list came back.
    return status == kCmdStatusOK && m_files != nullptr;
}

// Sends the files in bundles under a progress dialog, or a lone file directly. It is given all it
// needs as parameters and uses no dialog members. An empty list, a missing document or mainline,
// or an unset review or branch ID ends it without a message.
void CMOXCodeReviewAddItemDlg::AddFilesToCodeReview(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline,
                                                    uint32_t reviewID, uint32_t branchID, const CMOXFileList* files,
                                                    bool noVersions) {
    if (!doc || branchID == kNoReview || reviewID == kNoReview || mainline.IsEmpty() || !files ||
        files->GetCount() == 0)
        return;
    CMOXConnectionScope connection(*doc);
    if (!connection.IsConnected()) return;
    CMOXComms* comms = doc->Comms();
    const uint32_t count = files->GetCount();
    // Outlives the single bundles, so a Skip All answered in one of them also holds for the rest.
    bool ask = true;
    std::vector<MOXCodeReviewFileVersions> bundle;  // the files of the pending bundle
    std::unique_ptr<CMOXProgressDlg> progress;
    // Looked up at each use, because the progress dialog is created only after this. While it
    // exists, message boxes belong to it and not to the window behind it.
    auto boxParent = [&]() -> QWidget* { return progress ? static_cast<QWidget*>(progress.get()) : parent; };
    // Sends the pending bundle; the status of the send or of its members.
    auto send = [&]() -> uint8_t {
        std::vector<std::optional<CMOXResult>> answers;
        bool replied = false;
        const CMOXResult sent = MOXAddFilesToCodeReview(*comms, mainline, reviewID, bundle, answers, replied);
        // The members answered are shown first; a reply that left some out fails after them.
        uint8_t status = kCmdStatusOK;
        if (replied) status = HandleBundledResponse(boxParent(), sent, bundle, answers, ask);
        // Reached when no member stopped the run, yet there was no reply or the request as a whole
        // failed.
        if (status == kCmdStatusOK && (!replied || !sent.Ok())) status = ShowAddFailure(sent, boxParent());
        // Emptied after a failure too, or the send after the loop would repeat the same files.
        bundle.clear();
        return status;
    };
    for (uint32_t at = 1; at <= count; ++at) {
        const CMOXFileListObj* item = files->FetchMOXFileListObjAt(at);
        // Repository rows and removed files are passed over. They are part of count, so they still
        // move the bar on once it is shown.
        if (!item || item->IsRepository() || (item->m_flags & CMOXFileListObj::kFlagRemoved)) {
            if (progress) progress->setValue(progress->value() + 1);
            continue;
        }
        // The list keeps the version as text, which is read as a decimal number: "12" gives 12,
        // and text without leading digits gives 0.
        const auto version = static_cast<uint32_t>(std::strtoul(item->m_version.GetSafeStringPtr(), nullptr, 10));
        // Tests the length of the list and not the number of files, so one file next to one
        // repository row still goes through the bundle.
        if (count == 1) {
            CAdvDynamicArray versions(4);
            if (!noVersions) versions.AddUInt32(version);
            const uint8_t status = comms->AddFileToCodeReview(mainline, reviewID, branchID, item->m_recordID,
                                                              item->m_repositoryPath, item->m_name, versions);
            ShowAddFailure(comms->ResultOf(status), parent);
            break;
        }
        // Created with the first file to be bundled, so a list with nothing to add never shows it.
        if (!progress) {
            progress.reset(new CMOXProgressDlg(parent, CZQString("Adding files to code review..."), true, nullptr,
                                               false));
            if (g_ppixmapAddToCodeReview) progress->setWindowIcon(*g_ppixmapAddToCodeReview);
            progress->setRange(0, static_cast<int>(count));
            progress->show();
        }
        if (progress->wasCanceled()) {
            // Drops the files not yet sent, since the send after the loop would still add them.
            // Bundles already sent stay added.
            bundle.clear();
            break;
        }
        progress->setLabelText(ToShownQString(JoinedPath(item->m_repositoryPath, item->m_name)));
        progress->setValue(progress->value() + 1);
        // Lets Qt repaint the bar and deliver a click on Cancel, which the next file's wasCanceled
        // check then sees.
        QCoreApplication::processEvents();
        MOXCodeReviewFileVersions file;
        file.branchID = branchID;
        file.branchFileID = item->m_recordID;
        file.repository = item->m_repositoryPath;
        file.fileName = item->m_name;
        if (!noVersions) file.versions.AddUInt32(version);
        file.validated = true;
        bundle.push_back(file);
        // A full bundle is sent at once, and the last item sends whatever has gathered. If the
        // last item is passed over, this test isn't reached for it, and the send after the loop
        // takes its place.
        if (bundle.size() >= kBundleSize || at == count) {
            const uint8_t status = send();
            // Existing files are already settled inside HandleBundledResponse, so this status can
            // only come from the request as a whole. It doesn't stop the bundles that follow; any
            // other failure does.
            if (status != kCmdStatusOK && status != kCmdStatusFileAlreadyExists) break;
        }
    }
    // Items skipped at the end leave their bundle pending.
    if (!bundle.empty()) send();
    if (progress) {
        if (progress->wasCanceled() || progress->isHidden())
            progress->reset();
        else
            progress->setValue(progress->maximum());
        progress.reset();
    }
}

// Goes through the answers in order and returns the first status that should stop the run, or OK.
// Existing files become a question to the user; other refusals are shown and end the loop, so
// later answers go unreported.
uint8_t CMOXCodeReviewAddItemDlg::HandleBundledResponse(QWidget* parent, const CMOXResult& sent,
                                                        const std::vector<MOXCodeReviewFileVersions>& files,
                                                        const std::vector<std::optional<CMOXResult>>& answers,
                                                        bool& ask) {
    for (size_t at = 0; at < answers.size(); ++at) {
        const std::optional<CMOXResult>& member = answers[at];
        // A member without an answer is passed over here. The send in AddFilesToCodeReview reports
        // it through the status of the whole reply.
        if (!member || member->Ok()) continue;
        uint8_t status = member->status;
        CZQString text("Error adding file to code review: ");
        // Answers are matched to files by position. One beyond the end of the bundle is reported
        // without a path.
        if (at < files.size()) {
            text += "\n";
            text += JoinedPath(files[at].repository, files[at].fileName);
            text += "\n";
        }
        if (status == kCmdStatusFileAlreadyExists) {
            // An existing file is no failure unless the user cancels. Say files 1 and 3 exist
            // already: Skip All at file 1 clears ask, file 3 then passes without a box, and the
            // result is OK.
            status = kCmdStatusOK;
            if (ask) {
                text += "File already exists.";
                CVRMessageBox box(text, parent, g_ppixmapAddToCodeReview, CVRMessageBox::MBCancel,
                                  CVRMessageBox::MBSkipAll, CVRMessageBox::MBSkip);
                box.SetButtonText(CVRMessageBox::MBSkip, CZQString("&Skip"));
                box.SetButtonText(CVRMessageBox::MBSkipAll, CZQString("S&kip All"));
                box.SetButtonText(CVRMessageBox::MBCancel, CZQString("&Cancel"));
                const int answer = box.exec();
                if (answer == CVRMessageBox::MBCancel) status = kCmdStatusCancelled;
                if (answer == CVRMessageBox::MBSkipAll) ask = false;
            }
        } else {
            // The member's own reason, else the connection's last one.
            CMOXResult refused = *member;
            if (refused.text.IsEmpty()) refused.text = sent.text;
            MOXShowFailure(parent, text, refused, g_ppixmapAddToCodeReview);
        }
        if (status != kCmdStatusOK) return status;
    }
    return kCmdStatusOK;
}

// Saves the review on hiding, which happens whether the dialog was accepted or cancelled.
// Initialize reads the value when the next dialog opens.
bool CMOXCodeReviewAddItemDlg::event(QEvent* event) {
    CMOXClientDoc* doc = GetClientDoc();
    if (event->type() == QEvent::Hide && doc && GetConfiguration() && m_comboCodeReview) {
        // The target comes first because a review created just now is not in the combo. Without a
        // target, the selected row counts, and a row for a new review stores kNoReview.
        uint32_t id = m_targetReviewID;
        if (id == kNoReview) {
            const CMOXCodeReview* review = CurrentReview();
            id = review ? review->GetDBRecordID() : kNoReview;
        }
        doc->GetSettings().rememberLastCodeReviewID = id;
    }
    return CMOXDialog::event(event);
}

// Installs the function that other code reaches through MOXOpeners, so that code needn't know this
// dialog. It returns true only if the dialog was accepted.
void CMOXCodeReviewAddItemDlg::RegisterAsDropAdder() {
    MOXOpeners::Install<CMOXCodeReviewAddItemsOpener>([](QWidget* parent, CMOXClientDoc* doc,
                                                         const CMOXBranch& branch, const CMOXFileList& items,
                                                         uint32_t reviewID) {
        const CMOXFileListObj* first = items.FetchMOXFileListObjAt(1);
        std::unique_ptr<CMOXCodeReviewAddItemDlg> dialog;
        // A single repository gets the form with the Recursive box and is listed on OK. Anything
        // else is taken as a finished list, which the dialog copies. Neither form names versions.
        if (items.GetCount() == 1 && first && first->IsRepository())
            dialog.reset(new CMOXCodeReviewAddItemDlg(parent, doc, &branch, first));
        else
            dialog.reset(new CMOXCodeReviewAddItemDlg(parent, doc, &branch, &items, true));
        // Comes after construction, which fills the combo. If the review isn't among the rows, the
        // selection made there stays.
        dialog->SetSelectedCodeReview(reviewID);
        return dialog->exec() == QDialog::Accepted;
    });
}

// ---------------------------------------------------------------- saved layout

void CMOXCodeReviewAddItemDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // The two trees belong to the details pane, so the pane must exist by the time the layout is
    // declared.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_paneDetails->m_treeviewFiles),
             CMOXLayoutPart::Columns(m_paneDetails->m_treeviewHistory)};
}
