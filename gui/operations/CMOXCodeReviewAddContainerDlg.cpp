/*
 * Gathers file versions from one changelist, label or issue-tracker item and sends the checked
 * ones to a code review in a single bundle. Control runs downwards: the source type filters the
 * source combo, the current source row tells m_files which versions to load, and the check boxes
 * in the tree decide what accept sends. Select... adds a container missing from the combo and
 * makes it current, so it then takes the same path as a listed one. The two controllers hold the
 * data, and the widgets are views registered with them.
 */
#include "gui/operations/CMOXCodeReviewAddContainerDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewAddContainer", text); }

// Given to the source proxy when the type combo yields no kind from kChangelist to kTestCase. It
// has to differ from the kinds in that range, or real containers would be listed.
constexpr int kNoContainerKind = 6;
constexpr int kCheckColumnWidth = 30;
constexpr int kNameColumnWidth = 150;

}  // namespace

// InitializeCtrls needs the widgets, and m_files needs the registered tree before it can disable
// versions, so the review is applied last. review may be null: the name stays blank and m_reviewID
// keeps kNoReview, which accept then passes on.
CMOXCodeReviewAddContainerDlg::CMOXCodeReviewAddContainerDlg(QWidget* parent, CMOXClientDoc* doc,
                                                             const CZQString& mainline, const CMOXCodeReview* review)
    : CMOXDialog(doc, kMOXDialogType_CodeReviewAddContainerDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mainline(mainline),
      m_containers(doc),
      m_files(doc) {
    BuildForm();
    InitializeCtrls();
    if (review) {
        m_editCodeReview->setText(ToShownQString(review->m_name));
        m_reviewID = review->GetDBRecordID();
        m_files.SetDisabledVersionsByCodeReview(m_treeFiles, m_reviewID);
    }
}

// Both controllers are members, so they are destroyed after this body but before QWidget deletes
// the child views. Unregistering has to happen here, while views and controllers both still exist.
CMOXCodeReviewAddContainerDlg::~CMOXCodeReviewAddContainerDlg() {
    if (m_comboSource->view()) m_containers.UnregisterView(m_comboSource->view());
    m_files.UnregisterView(m_treeFiles);
}

// Creates and places the widgets; models, data and signals come in InitializeCtrls. The grid has
// four columns, so the tree and the button row span all four.
void CMOXCodeReviewAddContainerDlg::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewAddContainer"));
    setWindowTitle(Tr("Add Files to Code Review"));
    resize(550, 400);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_labelCodeReview = new QLabel(Tr("Code review: "), this);
    m_editCodeReview = new QLineEdit(this);
    m_editCodeReview->setObjectName(QStringLiteral("m_editCodeReview"));
    m_editCodeReview->setAccessibleName(Tr("code review edit"));
    m_editCodeReview->setAccessibleDescription(Tr("code review"));
    grid->addWidget(m_labelCodeReview, 0, 0);
    grid->addWidget(m_editCodeReview, 0, 1, 1, 3);
    auto* label = new QLabel(Tr("Select files and versions by: "), this);
    label->setObjectName(QStringLiteral("label"));
    m_comboSourceType = new CMOXComboBox(this);
    m_comboSourceType->setObjectName(QStringLiteral("m_comboSourceType"));
    m_comboSourceType->setAccessibleName(Tr("source type selection combo box"));
    m_comboSourceType->setAccessibleDescription(Tr("source type"));
    m_comboSource = new QComboBox(this);
    m_comboSource->setObjectName(QStringLiteral("m_comboSource"));
    m_comboSource->setAccessibleName(Tr("source selection combo box"));
    m_comboSource->setAccessibleDescription(Tr("source"));
    m_comboSource->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_comboSource->setMinimumContentsLength(20);
    m_buttonSelect = new QPushButton(Tr("Select..."), this);
    m_buttonSelect->setObjectName(QStringLiteral("m_buttonSelect"));
    m_buttonSelect->setAccessibleName(Tr("select source push button"));
    m_buttonSelect->setAccessibleDescription(Tr("select source"));
    grid->addWidget(label, 1, 0);
    grid->addWidget(m_comboSourceType, 1, 1);
    grid->addWidget(m_comboSource, 1, 2);
    grid->addWidget(m_buttonSelect, 1, 3);
    m_treeFiles = new CMOXTreeView(this, false);
    m_treeFiles->setObjectName(QStringLiteral("m_treeFiles"));
    m_treeFiles->setSortingEnabled(false);
    m_treeFiles->setAccessibleName(Tr("Files list"));
    m_treeFiles->setAccessibleDescription(Tr("Files"));
    m_treeFiles->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(m_treeFiles, 2, 0, 1, 4);
    m_buttonAddFiles = MOXRowButton(this, Tr("Add to Code Review"), "m_buttonAddFiles", Tr("add files push button"),
                                    Tr("add files to code review"));
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel  push button"),
                                  Tr("cancel add files to code review"));
    auto* buttons = MOXButtonRow({m_buttonAddFiles, m_buttonCancel}, MOXRowSpace::kStretch);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    grid->addLayout(buttons, 3, 0, 1, 4);
    setTabOrder(m_editCodeReview, m_comboSourceType);
    setTabOrder(m_comboSourceType, m_comboSource);
    setTabOrder(m_comboSource, m_buttonSelect);
    setTabOrder(m_buttonSelect, m_treeFiles);
    setTabOrder(m_treeFiles, m_buttonAddFiles);
    setTabOrder(m_buttonAddFiles, m_buttonCancel);
}

// Fills the type combo, registers both controllers, connects the signals and then runs the first
// update by hand. Connecting late keeps the filling of the type combo from firing
// slotSourceTypeChanged before the source combo and the tree are registered.
void CMOXCodeReviewAddContainerDlg::InitializeCtrls() {
    if (g_ppixmapAddToCodeReview) setWindowIcon(*g_ppixmapAddToCodeReview);
    SetQtWidgetReadOnly(m_editCodeReview, palette().color(QPalette::Window), false);
    for (QPushButton* button : {m_buttonSelect, m_buttonAddFiles, m_buttonCancel}) SetQtMacSizeFix(button);
    PopulateSourceTypeCombo();
    m_comboSourceType->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);

    m_containers.SetMainlineName(m_mainline);
    m_containers.RegisterComboBox(m_comboSource);
    // A text row, not a container: SelectSourceRow skips it, and slotSourceChanged answers it with
    // a null changelist and no message.
    m_containers.AddTextItem(Tr("<Select>"));

    m_files.RegisterView(m_treeFiles);
    m_files.SetMainlineName(m_mainline);
    m_files.GetModel().SetDefaultCheckState(true);

    m_treeFiles->setRootIsDecorated(false);
    m_treeFiles->setUniformRowHeights(true);
    // Qt sorts by the header's current section as soon as sorting is enabled; the Sort call after
    // it then makes column 1, ascending, the starting order.
    m_treeFiles->setSortingEnabled(true);
    m_treeFiles->Sort(1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_treeFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Files are picked with the check boxes in column 0. accept reads Qt::CheckStateRole, so a row
    // selection would have no effect on what is sent.
    m_treeFiles->setSelectionMode(QAbstractItemView::NoSelection);
    m_treeFiles->setColumnWidth(0, kCheckColumnWidth);
    for (int column : {1, 2})
        if (m_treeFiles->columnWidth(column) < kNameColumnWidth) m_treeFiles->setColumnWidth(column, kNameColumnWidth);

    connect(m_buttonAddFiles, &QPushButton::clicked, this, &CMOXCodeReviewAddContainerDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonSelect, &QPushButton::clicked, this, &CMOXCodeReviewAddContainerDlg::slotSelect);
    connect(m_comboSourceType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCodeReviewAddContainerDlg::slotSourceTypeChanged);
    connect(m_comboSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXCodeReviewAddContainerDlg::slotSourceChanged);
    connect(m_treeFiles, &QAbstractItemView::activated, this, &CMOXCodeReviewAddContainerDlg::slotRowActivated);
    // If the tree's model is not this proxy class the cast gives null and no connection is made;
    // the Add button is then refreshed only when slotSourceChanged runs.
    if (auto* proxy = qobject_cast<CMOXFileVersionSelectionSortFilterProxyModel*>(m_treeFiles->model()))
        connect(proxy, &CMOXFileVersionSelectionSortFilterProxyModel::signalCheckStateChanged, this,
                &CMOXCodeReviewAddContainerDlg::slotUpdateButtonEnabling);
    slotSourceTypeChanged();
}

// Stores each type's kind as item data. Without a document or cache the combo stays empty and
// GetSourceType gives 0.
void CMOXCodeReviewAddContainerDlg::PopulateSourceTypeCombo() {
    m_comboSourceType->clear();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!cache) return;
    const std::shared_ptr<CMOXMainlineOptions> options = cache->GetMainlineOptions(m_mainline, true, nullptr);
    // Changelist is left out when the options can't be had or the use option is 2; Label then
    // becomes entry 0 and so the default type.
    if (options && options->GetChangelistUseOption() != 2)
        m_comboSourceType->addItem(Tr("Changelist"), CMOXContainerListModel::kChangelist);
    m_comboSourceType->addItem(Tr("Label"), CMOXContainerListModel::kLabel);
    if (!doc->IsVUDurIntegrationEnabled()) return;
    const struct {
        const char* term;
        int kind;
    } tracker[] = {{"%DFUS_L%", CMOXContainerListModel::kDefect},
                   {"%TCUS_L%", CMOXContainerListModel::kTestCase},
                   {"%RQUS_L%", CMOXContainerListModel::kRequirement}};
    // The codes are replaced for the given document, so the shown text can vary. Anything that has
    // to recognise a type must go by the kind in the item data.
    for (const auto& entry : tracker) {
        CZQString text(entry.term);
        QtReplaceRenamableFieldCodesInCZQString(text, doc);
        m_comboSourceType->addItem(ToQString(text), entry.kind);
    }
}

// Looks the kind up by item data, since positions shift when Changelist is left out. A kind that
// isn't offered falls back to entry 0: with Changelist missing, asking for kChangelist selects
// Label. Qt emits the signal that runs slotSourceTypeChanged only if the index really changes.
void CMOXCodeReviewAddContainerDlg::SetSourceType(int type) {
    int at = m_comboSourceType->findData(type);
    if (at < 0) at = 0;
    if (m_comboSourceType->count() > 0) m_comboSourceType->setCurrentIndex(at);
}

int CMOXCodeReviewAddContainerDlg::GetSourceType() const {
    const int at = m_comboSourceType->currentIndex();
    return at < 0 ? 0 : m_comboSourceType->itemData(at).toInt();
}

// The proxy's filter is set before the refresh, so that UpdateSourceList returns to row 0 of the
// newly filtered list.
void CMOXCodeReviewAddContainerDlg::slotSourceTypeChanged() {
    QAbstractItemView* view = m_comboSource->view();
    if (auto* proxy = view ? qobject_cast<CMOXContainerListSortFilterProxyModel*>(view->model()) : nullptr) {
        proxy->SetShowTextItems(true);
        const int type = GetSourceType();
        proxy->SetAcceptedType(type >= CMOXContainerListModel::kChangelist && type <= CMOXContainerListModel::kTestCase
                                   ? type
                                   : kNoContainerKind);
    }
    UpdateSourceList();
}

// Brings the combo back to row 0 and makes the files follow. Qt emits currentIndexChanged only on
// a real change, so when row 0 is already current the slot is called directly; from row 4, say,
// setCurrentIndex(0) reaches it through the signal.
void CMOXCodeReviewAddContainerDlg::UpdateSourceList() {
    if (m_comboSource->view()) m_containers.RefreshDataForView(m_comboSource->view(), true);
    if (m_comboSource->currentIndex() == 0)
        slotSourceChanged();
    else
        m_comboSource->setCurrentIndex(0);
}

// The kind role of the current row decides which update m_files gets. No current row counts as a
// text row, and a kind that fits no branch returns with the file list untouched.
void CMOXCodeReviewAddContainerDlg::slotSourceChanged() {
    const int at = m_comboSource->currentIndex();
    const QModelIndex row = at >= 0 ? m_comboSource->model()->index(at, 0) : QModelIndex();
    const int kind = row.isValid() ? row.data(kContainerRoleKind).toInt() : CMOXContainerListModel::kText;
    const char* empty = nullptr;
    if (kind >= CMOXContainerListModel::kDefect && kind <= CMOXContainerListModel::kTestCase) {
        m_files.UpdateForBrindel(row.data(kContainerRoleItemType).toUInt(),
                                 CZQStringFromQString(row.data(kContainerRoleConnection).toString()),
                                 row.data(kContainerRoleNumber).toUInt(), true);
        empty = "The item does not have any attached files that can be added to the review.";
    } else if (kind == CMOXContainerListModel::kText || kind == CMOXContainerListModel::kChangelist) {
        // The model hands its item over as void*, so the static_cast must name the exact pointer
        // type that was stored before the dynamic_cast can work from it. For a text row the result
        // is null, since dynamic_cast gives null for null and for another item class.
        auto* item = row.isValid() ? static_cast<CVRQAbstractModelItem*>(row.data(kContainerRoleItem).value<void*>())
                                   : nullptr;
        auto* changelist = dynamic_cast<CMOXContainerListModelItem_Changelist*>(item);
        m_files.UpdateForChangelist(changelist ? changelist->GetChangelist() : nullptr, true);
        if (changelist) empty = "The changelist does not have any files that can be added to the review.";
    } else if (kind == CMOXContainerListModel::kLabel) {
        m_files.UpdateForLabel(row.data(kContainerRoleRecordID).toUInt(), true);
        empty = "The label does not have any files that can be added to the review.";
    } else {
        return;
    }
    // empty is set only for a real container, so the text row stays quiet. The count comes from
    // the controller's own model, not from the rows the tree displays.
    if (empty && m_files.GetModel().rowCount() == 0)
        VRMessageBox(CZQString(empty), this, QMessageBox::Information);
    m_files.RefreshDataForView(m_treeFiles, true);
    slotUpdateButtonEnabling();
}

// Toggles the check box of the activated row, whichever column was hit, by going to column 0 of
// the same row. Disabled rows are left alone. Anything but Qt::Checked, a partial check included,
// becomes Qt::Checked.
void CMOXCodeReviewAddContainerDlg::slotRowActivated(const QModelIndex& index) {
    QAbstractItemModel* model = m_treeFiles->model();
    if (!model || !index.isValid() || !(model->flags(index) & Qt::ItemIsEnabled)) return;
    const QModelIndex check = model->index(index.row(), 0, index.parent());
    const bool checked = model->data(check, Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(check, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    m_treeFiles->update(index);
}

// Add needs one row that is enabled, visible and selected according to m_files; the loop stops at
// the first. A list of nothing but disabled rows keeps the button off, although accept sends
// checked disabled rows along once it runs.
void CMOXCodeReviewAddContainerDlg::slotUpdateButtonEnabling() {
    QAbstractItemModel* model = m_treeFiles->model();
    bool any = false;
    for (int row = 0; model && !any && row < model->rowCount(m_treeFiles->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, m_treeFiles->rootIndex());
        any = (model->flags(index) & Qt::ItemIsEnabled) && !m_treeFiles->isRowHidden(row, m_treeFiles->rootIndex()) &&
              m_files.IsIndexSelected(index);
    }
    m_buttonAddFiles->setEnabled(any);
}

// Searches the combo's own model, so rows filtered out by the current type aren't found, and the
// first match wins. If the match is already current, Qt emits no change and the file list isn't
// loaded again.
bool CMOXCodeReviewAddContainerDlg::SelectSourceRow(int role, const QVariant& value) {
    QAbstractItemModel* model = m_comboSource->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(kContainerRoleKind).toInt() == CMOXContainerListModel::kText) continue;
        if (index.data(role) != value) continue;
        m_comboSource->setCurrentIndex(row);
        return true;
    }
    return false;
}

// The branches work alike: let the user choose a container, look for it in the combo, and only if
// it is missing have m_containers add it and look again. No files are loaded here; making the row
// current does that through slotSourceChanged.
void CMOXCodeReviewAddContainerDlg::slotSelect() {
    CMOXClientDoc* doc = GetClientDoc();
    const int type = GetSourceType();
    if (type == CMOXContainerListModel::kChangelist) {
        MOXOpeners::Ask<CMOXCommittedChangelistChooser>(
            doc, this, m_mainline, CZQString(), [this](const CMOXChangelist& chosen) {
                const uint32_t id = chosen.GetDBRecordID();
                if (SelectSourceRow(kContainerRoleRecordID, id)) return;
                m_containers.UpdateForSingleChangelist(&chosen);
                SelectSourceRow(kContainerRoleRecordID, id);
            });
    } else if (type == CMOXContainerListModel::kLabel) {
        if (!doc || !doc->Comms()) return;
        CMOXEnhancedLabelList* labels = nullptr;
        bool pending = false;
        // An OK status without a list counts as failure too. Both cases share one exit because
        // delete accepts null, and a list delivered along with a failing status is freed there.
        if (doc->Comms()->GetEnhancedLabelList(labels, pending, m_mainline, CZQString(), CZQString()) != kCmdStatusOK ||
            !labels) {
            delete labels;
            return;
        }
        CMOXLabelsDlg chooser(doc, this, true, m_mainline, CZQString(), false, false);
        chooser.SetLabelList(labels);
        if (chooser.exec() != QDialog::Accepted) return;
        CMOXEnhancedLabel label;
        if (!chooser.copySelectedLabelInto(label)) return;
        if (SelectSourceRow(kContainerRoleRecordID, label.GetDBRecordID())) return;
        m_containers.UpdateForSingleLabel(&label);
        SelectSourceRow(kContainerRoleRecordID, label.GetDBRecordID());
    } else if (type >= CMOXContainerListModel::kDefect && type <= CMOXContainerListModel::kTestCase) {
        const uint32_t code = CMOXContainerListModel::ItemTypeOfKind(type);
        // Declared before the chooser, which gets its address: locals are destroyed in reverse
        // order, so the map outlives the dialog.
        std::multimap<QString, unsigned> attached;
        m_containers.FindZQRecordIDsFromAttachments(code, attached);
        CMOXBrindelBrowser chooser(doc, this, CMOXBrindelBrowser::eModeSelect);
        chooser.SetSelectModeData(code, &attached, CZQString("<Attached to Mainline>"));
        if (chooser.exec() != QDialog::Accepted) return;
        // The item's row, listed by its text as it is or as it shows.
        const QString text = ToQString(chooser.m_strSelectedItem);
        const QString shown = ToShownQString(chooser.m_strSelectedItem);
        const auto select = [&] {
            return SelectSourceRow(Qt::DisplayRole, text) || SelectSourceRow(Qt::DisplayRole, shown);
        };
        if (select()) return;
        m_containers.UpdateForSingleBrindelItem(code, chooser.m_strSelectedItem, chooser.m_nSelectedItemRecordID);
        select();
    }
}

// Collects the checked visible rows, sends them as one bundle and closes the dialog. It ends as
// accepted in each case: without a connection or model, with nothing checked, and after failures,
// since other files of the bundle may have been added.
void CMOXCodeReviewAddContainerDlg::accept() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    QAbstractItemModel* model = m_treeFiles->model();
    if (!comms || !model) return QDialog::accept();
    std::vector<MOXCodeReviewFileVersions> chosen;
    for (int row = 0; row < model->rowCount(m_treeFiles->rootIndex()); ++row) {
        if (m_treeFiles->isRowHidden(row, m_treeFiles->rootIndex())) continue;
        const QModelIndex index = model->index(row, 0, m_treeFiles->rootIndex());
        // Disabled rows are checked too (they start so): the server's 57
        // answers for their versions.
        if (model->data(index, Qt::CheckStateRole).toInt() != Qt::Checked) continue;
        uint32_t branchID = 0, fileID = 0;
        CZQString repository, fileName;
        QList<int32_t> versions;
        if (!m_files.GetFileVersionInfoForIndex(index, branchID, fileID, repository, fileName, versions)) continue;
        MOXCodeReviewFileVersions file;
        file.branchID = branchID;
        file.branchFileID = fileID;
        file.repository = repository;
        file.fileName = fileName;
        // Repeated versions are dropped: 3, 3, 5 goes out as 3, 5.
        for (int32_t version : versions) file.versions.AddItemIfUnique(&version);
        chosen.push_back(file);
    }
    if (!chosen.empty()) {
        // answers runs parallel to chosen, entry i for file i, so chosen must keep its order until
        // the errors have been shown.
        std::vector<std::optional<CMOXResult>> answers;
        bool replied = false;
        CMOXResult result = MOXAddFilesToCodeReview(*comms, m_mainline, m_reviewID, chosen, answers, replied);
        // The members answered are shown first; a reply that left some out fails after them.
        if (replied) DisplayErrorsForRequestBundle(this, chosen, answers);
        if (!result.Ok() || !replied) {
            // An OK result without a full reply would read as success, so it gets a failure status
            // before it is shown.
            if (result.Ok()) result.status = kCmdStatusClientFailure;
            MOXShowFailure(this, CZQString("Error adding files to code review: "), result,
                           g_ppixmapAddToCodeReview);
        }
    }
    QDialog::accept();
}

// Pairs files and answers by index and stops at the shorter list. Of the answers OK, already
// exists and some other status, just the third opens a box. A file without an answer is passed
// over here.
void CMOXCodeReviewAddContainerDlg::DisplayErrorsForRequestBundle(
    QWidget* parent, const std::vector<MOXCodeReviewFileVersions>& files,
    const std::vector<std::optional<CMOXResult>>& answers) {
    for (size_t i = 0; i < files.size() && i < answers.size(); ++i) {
        const std::optional<CMOXResult>& member = answers[i];
        if (!member || member->status == kCmdStatusOK || member->status == kCmdStatusFileAlreadyExists)
            continue;
        CZQString text("Error adding file to code review: ");
        text += "\n";
        text += CZQStringFromQString(ToShownQString(files[i].repository));
        text += "/";
        text += CZQStringFromQString(ToShownQString(files[i].fileName));
        text += "\n";
        text += member->text;
        CVRMessageBox box(text, parent, g_ppixmapAddToCodeReview, CVRMessageBox::MBIgnoreAll, CVRMessageBox::MBOK,
                          CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone, CVRMessageBox::MBNone,
                          CVRMessageBox::MBNone, 2);
        box.SetButtonText(CVRMessageBox::MBOK, CZQString("&OK"));
        box.SetButtonText(CVRMessageBox::MBIgnoreAll, CZQString("I&gnore All"));
        // Ends the messages only: the bundle has been answered by now, so nothing is cancelled by
        // it.
        if (box.exec() == CVRMessageBox::MBIgnoreAll) break;
    }
}

// The middle part is a single segment: the writer adds the type and a closing bar, so kind 3
// becomes "3|", and the reader gets it back through AtoI. The count of 1 has to match the number
// of bars written. Reading goes through SetSourceType, so a type no longer offered falls back to
// the first entry.
void CMOXCodeReviewAddContainerDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(),
             CMOXLayoutPart::Segments(
                 1,
                 [this](CZQString& text) {
                     text += GetSourceType();
                     text += "|";
                 },
                 [this](const std::vector<const CZQString*>& segments) { SetSourceType(segments[0]->AtoI()); }),
             CMOXLayoutPart::Columns(m_treeFiles)};
}

// The dialog lives on the stack for one modal run. A true result means it was closed through
// accept, not that each file was added.
void CMOXCodeReviewAddContainerDlg::RegisterAsContainerAdder() {
    MOXOpeners::Install<CMOXCodeReviewAddContainerOpener>(
        [](QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CMOXCodeReview* review) {
            CMOXCodeReviewAddContainerDlg dialog(parent, doc, mainline, review);
            return dialog.exec() == QDialog::Accepted;
        });
}
