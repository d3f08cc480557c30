/*
 * Runs two modal pickers that share one pattern: setupUi creates the widgets, InitializeCtrls
 * fills a sortable tree and connects the buttons, and accept checks the current row before
 * closing. Sorting can move rows, so neither picker relies on a row's position: the branch picker
 * reads the name back from the item, and the template picker keeps the entry's list position in
 * the item's data. The branch picker copies its choice into a member that PickBranch hands to its
 * caller. The template picker instead looks the choice up in the caller's list when
 * getBranchTemplate is called.
 */
#include "gui/operations/CMOXSelectBranchDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "records/CMOXBranchTemplate.h"

namespace {

// Each dialog has its own translation context, so the same source text can be translated
// differently in the two.
QString TrBranch(const char* text) { return QCoreApplication::translate("SelectBranchForDefect", text); }
QString TrTemplate(const char* text) { return QCoreApplication::translate("CMOXSelectBranchTemplateDlg", text); }

// Limit for the summed length of the parts on one line of a repositories cell. A part that brings
// the sum to 81 starts a new line, so parts sharing a line add up to 80 at most.
constexpr int kLineLimit = 81;

// Creates and names the field but leaves it editable; the InitializeCtrls of either dialog makes
// it read-only through SetQtWidgetReadOnly.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, const char* accessible, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setAccessibleName(QString::fromUtf8(accessible));
    edit->setAccessibleDescription(QString::fromUtf8(description));
    return edit;
}

}  // namespace

// ---------------------------------------------------------------- select branch

void Ui_SelectBranchForDefect::setupUi(QDialog* dialog) {
    // The layouts and widgets belong to the dialog, directly or through the outer layout, and are
    // deleted with it. The pointers kept in this class do not own them.
    dialog->setObjectName(QStringLiteral("SelectBranchForDefect"));
    dialog->resize(435, 517);
    vboxLayout = new QVBoxLayout(dialog);
    gridLayout = new QGridLayout();
    m_labelNumber = new QLabel(dialog);
    m_editNumber = ReadOnlyEdit(dialog, "m_editNumber", "Label Name text", "display label Name");
    m_labelSummary = new QLabel(dialog);
    m_editSummary = ReadOnlyEdit(dialog, "m_editSummary", "Label description text", "display label description");
    m_labelFileCount = new QLabel(dialog);
    m_editFileCount = ReadOnlyEdit(dialog, "m_editFileCount", "Label Name text", "display Label Name");
    gridLayout->addWidget(m_labelNumber, 0, 0);
    gridLayout->addWidget(m_editNumber, 0, 1);
    gridLayout->addWidget(m_labelSummary, 1, 0);
    gridLayout->addWidget(m_editSummary, 1, 1);
    gridLayout->addWidget(m_labelFileCount, 2, 0);
    gridLayout->addWidget(m_editFileCount, 2, 1);
    vboxLayout->addLayout(gridLayout);
    m_treeBranches = new CMOXTreeWidget(dialog, false);
    m_treeBranches->setObjectName(QStringLiteral("m_treeBranches"));
    m_treeBranches->setAccessibleName(TrBranch("Select Branch For Issue"));
    m_treeBranches->setAccessibleDescription(TrBranch("Legacy label upgrade"));
    m_treeBranches->setColumnCount(2);
    vboxLayout->addWidget(m_treeBranches, 1);
    hboxLayout = new QHBoxLayout();
    hboxLayout->addStretch(1);
    m_buttonOK = new QPushButton(dialog);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setAccessibleName(TrBranch("Ok push button"));
    m_buttonOK->setAccessibleDescription(TrBranch("Save changes to legaly label upgrade"));
    m_buttonOK->setDefault(true);
    hboxLayout->addWidget(m_buttonOK);
    vboxLayout->addLayout(hboxLayout);
    // Has to come last, because retranslateUi writes to the labels, the tree header and the button
    // created above.
    retranslateUi(dialog);
}

// Holds the visible texts apart from the widget creation, so it can run again on an existing form
// without building anything.
void Ui_SelectBranchForDefect::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(TrBranch("Select Branch"));
    dialog->setAccessibleName(TrBranch("Legacy label upgrade dialog"));
    dialog->setAccessibleDescription(TrBranch("Use this dialog to view legacy label upgrade"));
    m_labelNumber->setText(TrBranch("%DFUS_L% number:"));
    m_labelSummary->setText(TrBranch("%DFUS_L% Summary:"));
    m_labelFileCount->setText(TrBranch("File count:"));
    m_treeBranches->setHeaderLabels({TrBranch("Branch"), TrBranch("File Count")});
    m_buttonOK->setText(TrBranch("OK"));
}

// setupUi must run before InitializeCtrls, which uses the widgets at once. Both lists are read
// only during construction; the rows keep what is needed afterwards.
CMOXSelectBranchDlg::CMOXSelectBranchDlg(CMOXClientDoc* doc, QWidget* parent, const CZQStringList& branches,
                                         const CAdvDynamicArray& counts)
    : CMOXDialog(doc, kMOXDialogType_SelectBranchDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setModal(true);
    setupUi(this);
    InitializeCtrls(branches, counts);
}

CMOXSelectBranchDlg::~CMOXSelectBranchDlg() = default;

// Replaces whatever the vector held. It reads m_treeBranches, so it may only be called once
// setupUi has run.
void CMOXSelectBranchDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeBranches)};
}

void CMOXSelectBranchDlg::InitializeCtrls(const CZQStringList& branches, const CAdvDynamicArray& counts) {
    setWindowTitle(TrBranch("Select Branch"));
    const QColor background = palette().color(QPalette::Window);
    for (QLineEdit* edit : {m_editNumber, m_editSummary, m_editFileCount}) SetQtWidgetReadOnly(edit, background, false);
    // Sorting is on before the rows go in, so a row can move while its cells are being set. The
    // loop therefore works through the item pointer and not through a row number.
    m_treeBranches->setSortingEnabled(true);
    m_treeBranches->setRootIsDecorated(true);
    m_treeBranches->header()->setSortIndicatorShown(true);
    m_treeBranches->header()->setSectionsClickable(true);
    // Positions in both lists count from 1, and entry i of one belongs to entry i of the other.
    // With 3 branches and 2 counts only 2 rows are made, so neither list is read past its end.
    const uint32_t rows = std::min(branches.GetCount(), counts.GetCount());
    // Summed in 64 bits, because several 32-bit counts can add up to more than 32 bits hold.
    int64_t total = 0;
    for (uint32_t i = 1; i <= rows; ++i) {
        uint32_t count = 0;
        counts.FetchItemAt(i, &count);
        const CZQString* name = branches.GetStringAt(i);
        auto* item = new QTreeWidgetItem(m_treeBranches);
        // Stored through SetShownName so that accept can get the name back with RawNameOf. A
        // missing name gives an empty cell, and the row and its count are still listed.
        SetShownName(item, 0, name ? *name : CZQString());
        item->setText(1, QString::number(count));
        // As text, "10" orders before "9"; the count is therefore also present as a number, under
        // its own role.
        item->setData(1, Qt::UserRole + 1, count);
        total += count;
    }
    // The sum of the listed rows: counts of 3 and 4 show 7.
    m_editFileCount->setText(QString::number(total));
    SetQtMacSizeFix(m_buttonOK);
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXSelectBranchDlg::accept);
    connect(m_treeBranches, &QTreeWidget::itemSelectionChanged, this, &CMOXSelectBranchDlg::slotUpdateButtonEnables);
}

// Fills only the two display fields, which accept does not read. PickBranch calls it between
// construction and exec.
void CMOXSelectBranchDlg::SetDefectInfo(const CZQString& number, const CZQString& summary) {
    m_editNumber->setText(ToShownQString(number));
    m_editSummary->setText(ToShownQText(summary, false));
}

// The OK button's state is worked out here because filling the tree happened before the selection
// signal was connected. Without this call the button would keep its initial state until the first
// selection change.
int CMOXSelectBranchDlg::exec() {
    m_buttonOK->setEnabled(false);
    setModal(true);
    slotUpdateButtonEnables();
    return CMOXDialog::exec();
}

void CMOXSelectBranchDlg::slotUpdateButtonEnables() {
    // Both conditions are needed: without a client document OK stays disabled whatever is
    // selected.
    m_buttonOK->setEnabled(m_treeBranches->GetSelectedItemsCount() > 0 && GetClientDoc());
}

// Takes the current item, while the button's state follows the selection. With no current item it
// returns silently and the dialog stays open.
void CMOXSelectBranchDlg::accept() {
    QTreeWidgetItem* current = m_treeBranches->currentItem();
    if (!current) return;
    // Must be set before QDialog::accept ends exec, since PickBranch reads it right after. The raw
    // name is taken because the cell text is made for display and may differ from it.
    m_selectedBranch = RawNameOf(current, 0);
    QDialog::accept();
}

// Returns false, with chosen untouched, when either list is missing or the dialog is not accepted.
// On success the name is copied out before the dialog on the stack is destroyed.
bool CMOXSelectBranchDlg::PickBranch(const CMOXBranchPickRequest& request, CZQString& chosen) {
    if (!request.branches || !request.counts) return false;
    CMOXSelectBranchDlg dialog(request.doc, request.parent, *request.branches, *request.counts);
    dialog.SetDefectInfo(request.itemNumber, request.itemSummary);
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.GetSelectedBranch();
    return true;
}

void CMOXSelectBranchDlg::RegisterAsBranchPicker() { MOXOpeners::Install<CMOXBranchPicker>(&CMOXSelectBranchDlg::PickBranch); }

// ---------------------------------------------------------------- select template

const char* const CMOXSelectBranchTemplateDlg::kNoTemplateSelected = "No branch template selected.";

// Builds the parent branch row, the template tree and the button row from top to bottom. Only the
// tree has a stretch factor in the outer layout, so it takes the extra height.
void Ui_CMOXSelectBranchTemplateDlg::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("CMOXSelectBranchTemplateDlg"));
    dialog->resize(540, 293);
    vboxLayout = new QVBoxLayout(dialog);
    hboxParent = new QHBoxLayout();
    m_labelParentBranch = new QLabel(dialog);
    m_editParentBranch = ReadOnlyEdit(dialog, "m_editParentBranch", "Parent branch name", "Parent branch name");
    m_labelParentBranch->setBuddy(m_editParentBranch);
    hboxParent->addWidget(m_labelParentBranch);
    hboxParent->addWidget(m_editParentBranch, 1);
    vboxLayout->addLayout(hboxParent);
    m_labelTemplates = new QLabel(dialog);
    vboxLayout->addWidget(m_labelTemplates);
    m_treeTemplates = new CMOXTreeWidget(dialog, false);
    m_treeTemplates->setObjectName(QStringLiteral("m_treeTemplates"));
    m_treeTemplates->setAccessibleName(TrTemplate("Templated branches"));
    m_treeTemplates->setAccessibleDescription(TrTemplate("List of branches using templates"));
    m_treeTemplates->setColumnCount(3);
    m_labelTemplates->setBuddy(m_treeTemplates);
    vboxLayout->addWidget(m_treeTemplates, 1);
    hboxLayout = new QHBoxLayout();
    hboxLayout->addStretch(1);
    m_buttonSelect = new QPushButton(dialog);
    m_buttonSelect->setObjectName(QStringLiteral("m_buttonSelect"));
    m_buttonSelect->setAccessibleName(TrTemplate("Select Button"));
    m_buttonSelect->setAccessibleDescription(TrTemplate("Select template"));
    m_buttonSelect->setDefault(true);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAccessibleName(TrTemplate("Cancel Button"));
    m_buttonCancel->setAccessibleDescription(TrTemplate("Cancel"));
    hboxLayout->addWidget(m_buttonSelect);
    hboxLayout->addWidget(m_buttonCancel);
    vboxLayout->addLayout(hboxLayout);
    // Needs the widgets above, as it sets their texts; the three header labels match the column
    // count of 3.
    retranslateUi(dialog);
}

void Ui_CMOXSelectBranchTemplateDlg::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(TrTemplate("Select Branch Template"));
    dialog->setAccessibleName(TrTemplate("Select branch template"));
    dialog->setAccessibleDescription(TrTemplate("Select a branch template"));
    m_labelParentBranch->setText(TrTemplate("Parent branch:"));
    m_labelTemplates->setText(TrTemplate("Branches using templates:"));
    m_treeTemplates->setHeaderLabels(
        {TrTemplate("Branch"), TrTemplate("Included Repositories"), TrTemplate("Excluded Repositories")});
    m_buttonSelect->setText(TrTemplate("&Select"));
    m_buttonCancel->setText(TrTemplate("&Cancel"));
}

// The parent branch is copied, but the template list is kept as a pointer. It has to stay alive
// and in the same order until the last getBranchTemplate call, because the rows refer to it by
// position.
CMOXSelectBranchTemplateDlg::CMOXSelectBranchTemplateDlg(CMOXClientDoc* doc, QWidget* parent,
                                                         const CZQString& parentBranch,
                                                         const CMOXBranchTemplateList* templates)
    : CMOXDialog(doc, kMOXDialogType_SelectBranchTemplateDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_parentBranch(parentBranch), m_templates(templates) {
    setModal(true);
    setupUi(this);
    InitializeCtrls();
}

CMOXSelectBranchTemplateDlg::~CMOXSelectBranchTemplateDlg() = default;

void CMOXSelectBranchTemplateDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeTemplates)};
}

// Builds one cell by joining the paths with ", ". For the excluded column each path is cut by the
// length of the included paths' base: with base "Main/app" (8 characters), "Main/app/docs" becomes
// "./docs" and "Main/app" itself becomes ".". The cut goes by length alone and does not compare
// the prefix.
CZQString CMOXSelectBranchTemplateDlg::populateTreeItemText(const CMOXBranchTemplate& branchTemplate, bool excluded) {
    const CZQDropdownData& paths = excluded ? branchTemplate.m_excluded : branchTemplate.m_included;
    CZQString baseText;
    branchTemplate.GetCommonBasePathForIncludedPaths(baseText);
    const QString base = ToShownQString(baseText);
    QString text;
    int running = 0;
    for (uint32_t i = 1; i <= paths.GetCount(); ++i) {
        uint32_t id = 0;
        CZQString pathText;
        // An entry that cannot be read is skipped before anything is appended, so it leaves no
        // empty part behind.
        if (!paths.GetEntryAt(i, &id, pathText)) continue;
        const QString path = ToShownQString(pathText);
        // Tests the text and not the index, so a skipped first entry does not produce a leading
        // separator.
        if (!text.isEmpty()) text += QStringLiteral(", ");
        QString part = path;
        // A path shorter than the base cannot be cut at the base's length and is kept whole.
        if (excluded) part = path.size() < base.size() ? path : path.mid(base.size());
        running += part.size();
        // Parts of 50 and 40 characters give 50, then 90, so the second goes on a new line and the
        // sum restarts at 40. The separator has already been added and stays at the end of the
        // upper line. Only the parts are counted, not the ", " or the ".".
        if (running >= kLineLimit) {
            text += QLatin1Char('\n');
            running = part.size();
        }
        if (excluded) text += QLatin1Char('.');
        text += part;
    }
    return CZQStringFromQString(text);
}

// Lists the templates and makes the first one current, so Select works at once if there is any. A
// null list gives an empty tree, and accept then refuses to close.
void CMOXSelectBranchTemplateDlg::InitializeCtrls() {
    setWindowTitle(TrTemplate("Select Branch Template"));
    if (g_ppixmapTemplates) setWindowIcon(*g_ppixmapTemplates);
    SetQtWidgetReadOnly(m_editParentBranch, palette().color(QPalette::Window), false);
    m_editParentBranch->setText(ToShownQString(m_parentBranch));
    m_treeTemplates->setSortingEnabled(true);
    m_treeTemplates->setRootIsDecorated(false);
    m_treeTemplates->header()->setSortIndicatorShown(true);
    m_treeTemplates->header()->setSectionsClickable(true);
    QTreeWidgetItem* first = nullptr;
    for (uint32_t i = 1; m_templates && i <= m_templates->GetCount(); ++i) {
        const CMOXBranchTemplate* branchTemplate = m_templates->FetchMOXBranchTemplateAt(i);
        if (!branchTemplate) continue;
        auto* item = new QTreeWidgetItem(m_treeTemplates);
        item->setText(0, ToShownQString(branchTemplate->m_name));
        // The text was already put into display form path by path, so it is converted plainly here
        // and not a second time.
        item->setText(1, ToQString(populateTreeItemText(*branchTemplate, false)));
        item->setText(2, ToQString(populateTreeItemText(*branchTemplate, true)));
        // Repository cells can span several lines; top alignment keeps the branch name level with
        // their first line.
        for (int column = 0; column < 3; ++column) item->setTextAlignment(column, Qt::AlignLeft | Qt::AlignTop);
        // The list position, counted from 1, is what getBranchTemplate looks up. It differs from
        // the row number after sorting or after a skipped entry: if entry 2 is null, entry 3 is
        // the second row made but still stores 3.
        item->setData(0, Qt::UserRole, i);
        if (!first) first = item;
    }
    // Chosen in list order before the sort, so the current row need not be the top one afterwards;
    // the scroll after the sort is there to bring it into view.
    if (first) m_treeTemplates->setCurrentItem(first);
    m_treeTemplates->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_treeTemplates->ScrollToSelectedAfterSort();
    SetQtMacSizeFix(m_buttonSelect);
    SetQtMacSizeFix(m_buttonCancel);
    SwapQtOkCancelButtonsOnMac(m_buttonSelect, m_buttonCancel);
    connect(m_buttonSelect, &QPushButton::clicked, this, &CMOXSelectBranchTemplateDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Call it while the dialog and the caller's list both still exist. Without a current row, a list
// or an entry at the stored position, out keeps what it held, so the caller should pass a fresh
// object.
void CMOXSelectBranchTemplateDlg::getBranchTemplate(CMOXBranchTemplate& out) const {
    QTreeWidgetItem* current = m_treeTemplates->currentItem();
    if (!current || !m_templates) return;
    const CMOXBranchTemplate* chosen = m_templates->FetchMOXBranchTemplateAt(current->data(0, Qt::UserRole).toUInt());
    if (chosen) out.CopyFrom(*chosen);
}

void CMOXSelectBranchTemplateDlg::accept() {
    // The Select button is not disabled by anything here, so the missing row is caught at this
    // point and the dialog stays open after the message.
    if (!m_treeTemplates->currentItem()) {
        VRMessageBox(CZQString(kNoTemplateSelected), this, QMessageBox::Warning, g_ppixmapTemplates);
        return;
    }
    QDialog::accept();
}
