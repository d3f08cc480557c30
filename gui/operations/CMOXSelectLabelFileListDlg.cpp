/*
 * Loads the file versions of one label from the server, lists them for multiple selection and
 * hands copies of the selected ones to the caller's list. Loading happens inside the constructor,
 * so the dialog is complete, or has reported its failure, before it is shown. The downloaded list
 * owns the entries while the tree rows only point to them, which ties the rows to the life of
 * m_files. The caller's list is touched only in accept, so cancelling leaves it as it was.
 */
#include "gui/operations/CMOXSelectLabelFileListDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AttachLabel", text); }

// "More pages follow".
constexpr uint8_t kStatusMorePages = 202;
// Column numbers for the rows; their order has to match the header labels set in InitializeCtrls.
enum Column { kColumnRepository = 0, kColumnBranch = 1, kColumnFile = 2, kColumnVersion = 3 };

// Frees the entries first and then the list object; null is accepted, as when no label was given
// or nothing was fetched.
void DeleteList(CMOXEnhancedLabelFileList* list) {
    if (!list) return;
    list->EmptyListAndDeleteContents();
    delete list;
}

}  // namespace

// The label is kept as a pointer and the result as a reference, so the result list must outlive
// the dialog. The purpose only selects the title and the button text.
CMOXSelectLabelFileListDlg::CMOXSelectLabelFileListDlg(CMOXClientDoc* doc, QWidget* parent,
                                                       const CMOXEnhancedLabel* label,
                                                       CMOXEnhancedLabelFileList& result, int16_t purpose)
    : CMOXDialog(doc, kMOXDialogType_AttachLabelDlg, parent), m_label(label), m_result(result), m_purpose(purpose) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
}

// The list is released from m_files so that DeleteList can delete the entries before the list
// itself. The rows still hold pointers to those entries until the base class deletes the tree, so
// nothing may read them after this.
CMOXSelectLabelFileListDlg::~CMOXSelectLabelFileListDlg() { DeleteList(m_files.release()); }

void CMOXSelectLabelFileListDlg::BuildForm() {
    setObjectName(QStringLiteral("AttachLabel"));
    setAccessibleName(Tr("Select labelled files dialog"));
    setAccessibleDescription(Tr("Use this dialog to pick file versions of a label"));
    resize(565, 330);
    auto* grid = new QGridLayout(this);
    // Each control by its name, with what a screen reader says of it.
    auto named = [](QWidget* widget, const char* object, const char* name, const char* description) {
        widget->setObjectName(QString::fromLatin1(object));
        widget->setAccessibleName(Tr(name));
        widget->setAccessibleDescription(Tr(description));
    };
    m_editName = new QLineEdit(this);
    named(m_editName, "m_editName", "label name", "label name");
    m_labelName = new QLabel(Tr("Label name:"), this);
    named(m_labelName, "m_labelName", "label name text", "names the label name field");
    m_labelName->setBuddy(m_editName);
    m_editDescription = new QLineEdit(this);
    named(m_editDescription, "m_editDescription", "label description", "label description");
    m_labelDescription = new QLabel(Tr("Label description: "), this);
    named(m_labelDescription, "m_labelDescription", "label description text",
          "names the label description field");
    m_labelDescription->setBuddy(m_editDescription);
    grid->addWidget(m_labelName, 0, 0);
    grid->addWidget(m_editName, 0, 1, 1, 2);
    grid->addWidget(m_labelDescription, 1, 0);
    grid->addWidget(m_editDescription, 1, 1, 1, 2);
    m_treewidgetFiles = new CMOXTreeWidget(this, true);
    named(m_treewidgetFiles, "m_treewidgetFiles", "labelled files list", "the file versions of the label");
    grid->addWidget(m_treewidgetFiles, 2, 0, 1, 3);
    // Created without text; slotFileSelectionChanged writes the counts at the end of
    // InitializeCtrls.
    m_labelFileCounts = new QLabel(this);
    named(m_labelFileCounts, "m_labelFileCounts", "selected files count",
          "how many of the files are selected");
    m_labelFileCounts->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_buttonSelect = new QPushButton(Tr("Select"), this);
    named(m_buttonSelect, "m_buttonSelect", "select push button", "take the selected file versions");
    m_buttonCancel = new QPushButton(Tr("Cancel"), this);
    named(m_buttonCancel, "m_buttonCancel", "cancel push button", "close without taking files");
    grid->addWidget(m_labelFileCounts, 3, 0);
    grid->addWidget(m_buttonSelect, 3, 1);
    grid->addWidget(m_buttonCancel, 3, 2);
    grid->setColumnStretch(0, 1);
}

// Fills the form in a fixed order: texts by purpose, download, rows, sort, then the connections.
// With no label, or no connection object, the download is skipped and the tree stays empty.
void CMOXSelectLabelFileListDlg::InitializeCtrls() {
    // These defaults apply to a purpose other than the two tested below.
    const char* title = "Select Labled Files";
    const char* select = "Select";
    if (m_purpose == kPurposeAttach) {
        title = "Select Files to Attach";
        select = "Attach";
    } else if (m_purpose == kPurposeCodeReview) {
        title = "Select Files to Add to Code Review";
        select = "Add to Code Review";
    }
    setWindowTitle(Tr(title));
    m_buttonSelect->setText(Tr(select));
    if (g_ppixmapManageLabels) setWindowIcon(*g_ppixmapManageLabels);
    const QColor background = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editName, background, true);
    SetQtWidgetReadOnly(m_editDescription, background, true);
    m_treewidgetFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treewidgetFiles->setRootIsDecorated(false);
    m_treewidgetFiles->setSortingEnabled(true);
    m_treewidgetFiles->setHeaderLabels({Tr("Repository"), Tr("Branch"), Tr("File"), Tr("Version")});
    CMOXClientDoc* doc = GetClientDoc();
    if (m_label) {
        m_editName->setText(ToShownQString(m_label->m_name));
        m_editDescription->setText(ToShownQText(m_label->m_description, false));
        if (doc && doc->Comms()) {
            // These three are declared outside the loop because each call continues from what the
            // previous one left in them. Resetting them per round would lose the pages already
            // collected or the place reached.
            CMOXEnhancedLabelFileList* collected = nullptr;
            uint32_t position = 0;
            uint32_t total = 0;
            uint8_t status;
            // Each page joins the collected list; 202 asks for the next one.
            do {
                status = doc->Comms()->GetLabelFileList(collected, m_label->GetDBRecordID(), m_label->m_mainline,
                                                        position, total);
            } while (status == kStatusMorePages);
            // Taken over whatever the last status was, so pages fetched before a failure are still
            // listed below and are freed by the destructor.
            m_files.reset(collected);
            // During construction the dialog is not yet visible, so the message is attached to the
            // parent widget.
            MOXShowFailure(isVisible() ? static_cast<QWidget*>(this) : parentWidget(),
                           CZQString("Error retrieving label file list: "), doc->Comms()->ResultOf(status));
        }
    }
    // List positions count from 1. A null list ends the loop at once, and a null entry is passed
    // over without a row.
    for (uint32_t i = 1; m_files && i <= m_files->GetCount(); ++i) {
        CMOXEnhancedLabelFile* file = m_files->FetchMOXLabelFileAt(i);
        if (!file) continue;
        auto* row = new CMOXTreeWidgetItem(m_treewidgetFiles);
        row->setText(kColumnRepository, ToShownQString(file->m_repository));
        row->setText(kColumnBranch, ToShownQString(file->m_branch));
        row->setText(kColumnFile, ToShownQString(file->m_fileName));
        row->setText(kColumnVersion, QString::number(file->m_version));
        // The version is stored as a number beside its text, since as text "10" orders before "9".
        row->setData(kColumnVersion, Qt::UserRole + 1, static_cast<int>(file->m_version));
        // The row borrows the entry and m_files keeps owning it. The pointer travels with the row,
        // so sorting does not break the link; accept reads it from this same column and role.
        row->setData(kColumnRepository, Qt::UserRole, QVariant::fromValue(static_cast<void*>(file)));
    }
    m_treewidgetFiles->Sort(kColumnRepository, Qt::AscendingOrder, kColumnFile, Qt::AscendingOrder);
    for (QPushButton* button : {m_buttonSelect, m_buttonCancel}) SetQtMacSizeFix(button);
    SwapQtOkCancelButtonsOnMac(m_buttonSelect, m_buttonCancel);
    connect(m_buttonSelect, &QPushButton::clicked, this, &CMOXSelectLabelFileListDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_treewidgetFiles, &QTreeWidget::itemSelectionChanged, this,
            &CMOXSelectLabelFileListDlg::slotFileSelectionChanged);
    // No selection signal has been handled yet, so this call sets the first state: Select disabled
    // and, with 5 rows, "0 of 5 files selected".
    slotFileSelectionChanged();
}

// Counts rows and not entries, so a skipped null entry is in neither number. With 2 of 5 rows
// selected it shows "2 of 5 files selected" and enables Select.
void CMOXSelectLabelFileListDlg::slotFileSelectionChanged() {
    const int selected = m_treewidgetFiles->selectedItems().size();
    m_buttonSelect->setEnabled(selected > 0);
    m_labelFileCounts->setText(
        Tr("%1 of %2 files selected").arg(selected).arg(m_treewidgetFiles->topLevelItemCount()));
}

// Discards the vector's earlier contents and needs the tree made by BuildForm.
void CMOXSelectLabelFileListDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetFiles)};
}

// Adds to the caller's list without clearing it, so entries already there remain. With no
// downloaded list nothing is added, yet the dialog still closes as accepted.
void CMOXSelectLabelFileListDlg::accept() {
    if (m_files) {
        for (QTreeWidgetItem* row : m_treewidgetFiles->selectedItems()) {
            const auto* file = static_cast<const CMOXEnhancedLabelFile*>(row->data(kColumnRepository, Qt::UserRole).value<void*>());
            // Clones the entry because the destructor deletes the originals together with m_files;
            // storing the row's own pointer would leave the caller with deleted objects.
            if (file) m_result.AddMOXLabelFileToList(file->Clone(), false);
        }
    }
    QDialog::accept();
}
