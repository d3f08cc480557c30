/*
 * Builds and runs the modal properties dialog for one file on a branch: setupUi lays out the
 * widgets, InitializeCtrls sets them up by the user's rights, GetPropertiesToDlg loads the
 * server's record, and SetPropertiesFromDlg sends back what differs from it. Open is the entry
 * point and hands repositories to a separate dialog. The loaded record, m_pFileRecord, is the
 * baseline for change checks, while m_bChanged decides whether OK saves and m_bRefreshNeeded
 * whether closing counts as accepted. The order in exec matters, since loading relies on the
 * branch id, the rights and the custom field pane prepared before it.
 */
#include "gui/operations/MOXPropertiesFileDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXState.h"
#include "records/CMOXVersionInfo.h"
#include "records/CRepositoryFile.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// The context "PropertiesFile" is part of the lookup key for each text here, so changing it would
// detach the strings from their existing translations.
QString Tr(const char* text) { return QCoreApplication::translate("PropertiesFile", text); }

// Security command ids.
constexpr uint32_t kChangeFileType = 31;
constexpr uint32_t kChangeFileProperties = 32;
constexpr uint32_t kSetCustomFieldValues = 68;
constexpr uint32_t kOverrideWorkflow = 71;
constexpr uint32_t kChangeState = 72;

// Pairs a shown text with the code stored in the file record. The code goes into the combo box as
// item data, so the order of a table can differ from its numbers: "Text (CR/LF)" is second in the
// list and has code 8.
struct Entry {
    const char* text;
    int code;
};
// The file types offered, in list order; the codes 0 and 1 are not.
const Entry kFileTypes[] = {{"Text", 2},       {"Text (CR/LF)", 8},       {"Text (LF)", 9},
                            {"Binary", 3},     {"Mac Binary", 4},         {"UTF-8 Text", 5},
                            {"UTF-8 Text (CR/LF)", 10}, {"UTF-8 Text (LF)", 11}, {"UTF-16 Text", 6},
                            {"Symlink", 7}};
// Server Default has to stay first: slotActivated falls back by selecting index 0 and then treats
// the keyword code as 0. Here index and code differ for the rest, as On is at index 1 with code 2.
const Entry kKeywordOptions[] = {{"Server Default", 0}, {"On", 2}, {"Off", 1}};
// This code and the two after it repeat values from the tables above, so a change there has to be
// made here too.
constexpr int kKeywordOn = 2;
constexpr int kMacBinary = 4;
constexpr int kSymlink = 7;

const char kAppTitle[] = "Tavrin MOX";

// Creates the label without text; retranslateUi supplies that later, so that all wording is set in
// one place.
QLabel* RightLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

// The expanding width lets the combo boxes fill their grid column as the dialog is resized, while
// their height stays fixed.
QComboBox* List(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

// Shows the text as given, without passing it through Tr. It blocks until the user closes the box.
void Message(const char* text, QWidget* parent) {
    VRMessageBox(CZQString(text), parent, QMessageBox::NoIcon, g_ppixmapProperties, CZQString(kAppTitle));
}

// Callers cast signed ids to uint32_t first. A 32-bit id of -1 then prints as 4294967295; widened
// directly to uint64_t it would print as a 20-digit number.
CZQString Decimal(uint64_t value) { return CZQString(std::to_string(value).c_str()); }

}  // namespace

// ---------------------------------------------------------------- form

void Ui_PropertiesFile::setupUi(QDialog* dialog) {
    // A name already given by the caller is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("PropertiesFile"));
    dialog->resize(551, 376);
    dialog->setSizeGripEnabled(true);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    // The tab pages below are created without a parent; addTab hands them to the tab widget, which
    // then owns them.
    m_tab = new QTabWidget(dialog);
    m_tab->setObjectName(QStringLiteral("m_tab"));

    m_tabGeneral = new QWidget();
    m_tabGeneral->setObjectName(QStringLiteral("m_tabGeneral"));
    gridLayout1 = new QGridLayout(m_tabGeneral);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    gridLayout1->setSpacing(6);
    gridLayout1->setContentsMargins(11, 11, 11, 11);
    // Places a label and its control side by side in a grid of four columns, used as two label and
    // control pairs. With c = 0 and span = 3 the label is in column 0 and the field covers columns
    // 1 to 3; with c = 2 and span = 1 they take columns 2 and 3. The label is passed as a
    // reference to the pointer so that the member itself gets set, and the buddy link makes the
    // label's shortcut key focus the control.
    auto row = [this](QLabel*& label, const char* labelName, QWidget* control, int r, int c, int span) {
        label = RightLabel(m_tabGeneral, labelName);
        label->setBuddy(control);
        gridLayout1->addWidget(label, r, c);
        gridLayout1->addWidget(control, r, c + 1, 1, span);
    };
    m_editBranch = Edit(m_tabGeneral, "m_editBranch");
    row(m_labelBranch, "m_labelBranch", m_editBranch, 0, 0, 3);
    m_editFile = Edit(m_tabGeneral, "m_editFile");
    row(m_labelFile, "m_labelFile", m_editFile, 1, 0, 3);
    m_editWorkingDir = Edit(m_tabGeneral, "m_editWorkingDir");
    row(m_labelWorkingDir, "m_labelWorkingDir", m_editWorkingDir, 2, 0, 3);
    m_editModified = Edit(m_tabGeneral, "m_editModified");
    row(m_labelModified, "m_labelModified", m_editModified, 3, 0, 1);
    m_editSize = Edit(m_tabGeneral, "m_editSize");
    row(m_labelSize, "m_labelSize", m_editSize, 3, 2, 1);
    m_editCheckedIn = Edit(m_tabGeneral, "m_editCheckedIn");
    row(m_labelCheckedIn, "m_labelCheckedIn", m_editCheckedIn, 4, 0, 1);
    m_editVersion = Edit(m_tabGeneral, "m_editVersion");
    row(m_labelVersion, "m_labelVersion", m_editVersion, 4, 2, 1);
    m_comboExpandKeywords = List(m_tabGeneral, "m_comboExpandKeywords");
    row(m_labelExpandKeywords, "m_labelExpandKeywords", m_comboExpandKeywords, 5, 0, 1);
    m_comboState = List(m_tabGeneral, "m_comboState");
    row(m_labelState, "m_labelState", m_comboState, 5, 2, 1);
    m_comboFileType = List(m_tabGeneral, "m_comboFileType");
    row(m_labelFileType, "m_labelFileType", m_comboFileType, 6, 0, 1);
    m_checkOverrideWorkflow = new QCheckBox(m_tabGeneral);
    m_checkOverrideWorkflow->setObjectName(QStringLiteral("m_checkOverrideWorkflow"));
    // Row 6, column 3 puts the check box directly below the state combo box, which it affects.
    gridLayout1->addWidget(m_checkOverrideWorkflow, 6, 3);
    // The expanding spacer in the last row takes up spare height, so the rows above stay together
    // at the top when the dialog grows.
    gridLayout1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0, 1, 4);
    m_tab->addTab(m_tabGeneral, QString());

    m_tabCheckOut = new QWidget();
    m_tabCheckOut->setObjectName(QStringLiteral("m_tabCheckOut"));
    vboxLayout = new QVBoxLayout(m_tabCheckOut);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(11, 11, 11, 11);
    m_treewidgetCheckedOutTo = new CMOXTreeWidget(m_tabCheckOut, true);
    m_treewidgetCheckedOutTo->setObjectName(QStringLiteral("m_treewidgetCheckedOutTo"));
    // One column is only the starting point; InitializeCtrls raises it to seven and sets the
    // headers.
    m_treewidgetCheckedOutTo->setColumnCount(1);
    vboxLayout->addWidget(m_treewidgetCheckedOutTo);
    m_tab->addTab(m_tabCheckOut, QString());

    m_tabSharing = new QWidget();
    m_tabSharing->setObjectName(QStringLiteral("m_tabSharing"));
    vboxLayout1 = new QVBoxLayout(m_tabSharing);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(11, 11, 11, 11);
    m_labelSharedFileOrigin = new QLabel(m_tabSharing);
    m_labelSharedFileOrigin->setObjectName(QStringLiteral("m_labelSharedFileOrigin"));
    vboxLayout1->addWidget(m_labelSharedFileOrigin);
    m_editSharedFileOrigin = Edit(m_tabSharing, "m_editSharedFileOrigin");
    vboxLayout1->addWidget(m_editSharedFileOrigin);
    m_labelSharedFiles = new QLabel(m_tabSharing);
    m_labelSharedFiles->setObjectName(QStringLiteral("m_labelSharedFiles"));
    vboxLayout1->addWidget(m_labelSharedFiles);
    m_treeSharedFiles = new CMOXTreeWidget(m_tabSharing, true);
    m_treeSharedFiles->setObjectName(QStringLiteral("m_treeSharedFiles"));
    m_treeSharedFiles->setColumnCount(1);
    vboxLayout1->addWidget(m_treeSharedFiles);
    m_labelSharedFileOrigin->setBuddy(m_editSharedFileOrigin);
    m_labelSharedFiles->setBuddy(m_treeSharedFiles);
    m_tab->addTab(m_tabSharing, QString());

    // This page stays empty here. InitializeCtrls gives it a layout and a scroll area, and adds
    // the value pane when the first selected item is a file.
    m_tabCustomFields = new QWidget();
    m_tabCustomFields->setObjectName(QStringLiteral("m_tabCustomFields"));
    m_tab->addTab(m_tabCustomFields, QString());
    gridLayout->addWidget(m_tab, 0, 0);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonOK = new QPushButton(dialog);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setAutoDefault(true);
    m_buttonOK->setDefault(true);
    hboxLayout->addWidget(m_buttonOK);
    m_buttonCancel = new QPushButton(dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAutoDefault(true);
    hboxLayout->addWidget(m_buttonCancel);
    gridLayout->addLayout(hboxLayout, 1, 0);

    // The focus chain runs down the left column first (branch to file type), then down the right
    // one (size to override), then to the buttons and the other tabs. Each call links one pair, so
    // a new control has to be inserted by splitting a pair, or the chain breaks there.
    QWidget::setTabOrder(m_editBranch, m_editFile);
    QWidget::setTabOrder(m_editFile, m_editWorkingDir);
    QWidget::setTabOrder(m_editWorkingDir, m_editModified);
    QWidget::setTabOrder(m_editModified, m_editCheckedIn);
    QWidget::setTabOrder(m_editCheckedIn, m_comboExpandKeywords);
    QWidget::setTabOrder(m_comboExpandKeywords, m_comboFileType);
    QWidget::setTabOrder(m_comboFileType, m_editSize);
    QWidget::setTabOrder(m_editSize, m_editVersion);
    QWidget::setTabOrder(m_editVersion, m_comboState);
    QWidget::setTabOrder(m_comboState, m_checkOverrideWorkflow);
    QWidget::setTabOrder(m_checkOverrideWorkflow, m_buttonOK);
    QWidget::setTabOrder(m_buttonOK, m_buttonCancel);
    QWidget::setTabOrder(m_buttonCancel, m_tab);
    QWidget::setTabOrder(m_tab, m_treewidgetCheckedOutTo);
    QWidget::setTabOrder(m_treewidgetCheckedOutTo, m_editSharedFileOrigin);
    QWidget::setTabOrder(m_editSharedFileOrigin, m_treeSharedFiles);

    // Has to come after every widget exists and every page has been added, because the texts are
    // set through the member pointers and the tab titles through indexOf.
    retranslateUi(dialog);
    m_tab->setCurrentIndex(0);
}

// Sets the wording only and creates nothing, so it can run again after a language change. The
// seven check-out headers are not among these texts; InitializeCtrls sets them.
void Ui_PropertiesFile::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Properties"));
    dialog->setAccessibleName(Tr("Properties dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to view properties for files"));
    auto texts = [](QWidget* widget, const char* name, const char* description) {
        widget->setAccessibleName(Tr(name));
        widget->setAccessibleDescription(Tr(description));
    };
    m_labelBranch->setText(Tr("Branch:"));
    texts(m_editBranch, "Branch text", "display branch");
    m_labelFile->setText(Tr("File:"));
    texts(m_editFile, "File text", "display file");
    m_labelWorkingDir->setText(Tr("Working directory:"));
    texts(m_editWorkingDir, "Working directory text", "display working directory");
    m_labelModified->setText(Tr("Last modified:"));
    texts(m_editModified, "Last modified text", "display last modified");
    m_labelSize->setText(Tr("Size:"));
    texts(m_editSize, "Size text", "display Size");
    m_labelCheckedIn->setText(Tr("Last checked in:"));
    texts(m_editCheckedIn, "Last checked in text", "display last checked in");
    m_labelVersion->setText(Tr("Latest version:"));
    texts(m_editVersion, "Latest version text", "display latest version");
    m_labelExpandKeywords->setText(Tr("E&xpand keywords:"));
    texts(m_comboExpandKeywords, "Expand keywords combo box", "Select expand keywords");
    m_labelState->setText(Tr("&State:"));
    texts(m_comboState, "State combo box", "Select state");
    m_labelFileType->setText(Tr("File &type:"));
    texts(m_comboFileType, "File type combo box", "Select file type");
    m_checkOverrideWorkflow->setText(Tr("&Override workflow"));
    texts(m_checkOverrideWorkflow, "override workflow check box", "override workflow");
    // Titles are set by looking up the page rather than by a fixed index, so the tabs can be
    // reordered in setupUi without touching this code.
    m_tab->setTabText(m_tab->indexOf(m_tabGeneral), Tr("General"));
    texts(m_treewidgetCheckedOutTo, "Check out list", "Check out");
    m_tab->setTabText(m_tab->indexOf(m_tabCheckOut), Tr("Check Out"));
    m_labelSharedFileOrigin->setText(Tr("Shared File Base:"));
    texts(m_editSharedFileOrigin, "Shared file base editable text", "Enter shared file base");
    m_labelSharedFiles->setText(Tr("Shared Files:"));
    m_treeSharedFiles->setHeaderLabels({Tr("File")});
    texts(m_treeSharedFiles, "Shared files list", "Enter shared files");
    m_tab->setTabText(m_tab->indexOf(m_tabSharing), Tr("Sharing"));
    m_tab->setTabText(m_tab->indexOf(m_tabCustomFields), Tr("Custom Fields"));
    m_buttonOK->setText(Tr("OK"));
    texts(m_buttonOK, "ok push button", "Save changes to properties");
    m_buttonCancel->setText(Tr("Cancel"));
    texts(m_buttonCancel, "cancel push button", "cancel changes to properties ");
}

// ---------------------------------------------------------------- dialog

CMOXPropertiesFileDlg::CMOXPropertiesFileDlg(CMOXClientDoc* doc, const CMOXFileListObj* repoItem,
                                             const CZQString& branch, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_FileProperties, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_pRepoItem(repoItem), m_strBranchName(branch) {
    // The constructor only builds the widgets; exec does the work that needs the server. The
    // repository item is kept as a plain pointer that the destructor does not delete, so the
    // caller has to keep it alive as long as the dialog.
    setModal(true);
    setupUi(this);
    setWindowTitle(Tr("Info"));
    if (g_ppixmapProperties) setWindowIcon(*g_ppixmapProperties);
}

// Frees what the dialog owns: the loaded record, the cloned items used for state lookups, the
// offered states, and the selected files if they were handed over as owned. The combo box still
// holds pointers to the offered states at this point, so nothing may read its item data
// afterwards.
CMOXPropertiesFileDlg::~CMOXPropertiesFileDlg() {
    delete m_pFileRecord;
    if (m_pStateItems) m_pStateItems->EmptyListAndDeleteContents();
    delete m_pStateItems;
    delete m_pOfferedStates;
    SetFilesToProperties(nullptr, false);
}

// Replaces the selection and frees the previous one if the dialog owned it. With owned true the
// dialog takes over both the list and its items. The old list is freed before the new pointer is
// stored, so an owned list must not be passed in again. Passing null with false just releases what
// is held.
void CMOXPropertiesFileDlg::SetFilesToProperties(CMOXFileList* files, bool owned) {
    if (m_pSelectedFiles && m_bOwnsSelectedFiles) {
        m_pSelectedFiles->EmptyListAndDeleteContents();
        delete m_pSelectedFiles;
    }
    m_pSelectedFiles = files;
    m_bOwnsSelectedFiles = owned;
}

// Installs Open as the handler for property requests, so callers can reach this dialog through
// MOXOpeners without depending on this class.
void CMOXPropertiesFileDlg::RegisterAsPropertiesOpener() {
    MOXOpeners::Install<CMOXPropertiesOpener>(&CMOXPropertiesFileDlg::Open);
}

// Returns false without showing anything when the document, the object or a non-empty item list is
// missing. Otherwise it runs the dialog that fits the request and returns true when it ended as
// accepted, which for files includes closing with a refresh pending (see reject).
bool CMOXPropertiesFileDlg::Open(const CMOXPropertiesRequest& request) {
    if (!request.doc || !request.object || !request.items || request.items->GetCount() == 0) return false;
    if (request.repository) {
        CMOXPropertiesRepoDlg dialog(request.doc, request.object, request.branch, request.parent);
        // The clone belongs to the dialog, so the caller's own list is left alone and can be freed
        // independently.
        dialog.SetReposToProperties(request.items->Clone(), true);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        return accepted || dialog.m_bItemsRestored;
    }
    CMOXPropertiesFileDlg dialog(request.doc, request.object, request.branch, request.parent);
    dialog.SetFilesToProperties(request.items->Clone(), true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The caller's flag is only ever raised here. It is not cleared when no log-off is asked for,
    // so the caller has to initialise it.
    if (request.forceLogoff && dialog.m_bForceLogoff) *request.forceLogoff = true;
    return accepted;
}

// Tells which types may have keyword expansion turned on. The codes are 2, 5 and 8 to 11: plain
// and UTF-8 text with their line ending variants. UTF-16 Text, code 6, does not count despite its
// name, and neither do the binary types or symlinks.
bool CMOXPropertiesFileDlg::IsTextFileType(int32_t type) {
    return type == 2 || type == 5 || (type >= 8 && type <= 11);
}

// Asks for a right on this repository path and branch. It uses m_branchId, so FindBranch must have
// succeeded first. Anything missing on the way, such as the cache or the security data, counts as
// no right.
bool CMOXPropertiesFileDlg::CanUserDo(uint32_t command) const {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_pRepoItem || !doc->ClientCache()) return false;
    const std::shared_ptr<CMOXNewSecurity> security = doc->ClientCache()->GetSecurity(nullptr, false);
    return security && security->CanUserDo(m_pRepoItem->m_repositoryPath, m_branchId, command);
}

// Looks the branch up by name, first in the cached tree model and then on the server. There are
// three outcomes: an error status, an OK status with found false when the reply held no branch,
// and an OK status with found true. Only in the last case are id and frozen written, so callers
// have to check both the status and found.
uint8_t CMOXPropertiesFileDlg::FindBranch(uint32_t& id, bool& frozen, bool& found) {
    found = false;
    CMOXClientDoc* doc = GetClientDoc();
    CZQString mainline;
    GetRootFromRepoPath(m_pRepoItem->m_repositoryPath, mainline);
    CMOXBranchTreeModel* model =
        doc->ClientCache() ? doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByName(m_strBranchName, mainline) : nullptr);
    if (!branch) {
        CMOXBranch* asked = nullptr;
        uint32_t security = 0;
        const uint8_t status = doc->Comms()->GetBranchProperties(mainline, m_strBranchName, asked, security, false);
        // Taken over before the status is checked, so that a branch object delivered along with an
        // error is freed too.
        branch.reset(asked);
        if (status != kCmdStatusOK) return status;
        if (!branch) return kCmdStatusOK;
    }
    found = true;
    id = branch->GetDBRecordID();
    frozen = (branch->m_flags & CMOXBranch::kFlagFrozen) != 0;
    return kCmdStatusOK;
}

// Prepares the controls in an order that matters: the branch is looked up before any right is
// asked for, since the rights depend on its id, and the read-only override comes after the normal
// enabling so that it wins. It adds layouts and connections on each call, so it should run once
// per dialog.
void CMOXPropertiesFileDlg::InitializeCtrls() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    auto* pageLayout = new QVBoxLayout(m_tabCustomFields);
    m_scrollCustomFields = new QScrollArea(m_tabCustomFields);
    m_scrollCustomFields->setWidgetResizable(true);
    m_scrollCustomFields->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    m_scrollCustomFields->setFocusPolicy(Qt::NoFocus);
    pageLayout->addWidget(m_scrollCustomFields);
    // Connected ahead of the branch lookup, so that the dialog can still be closed when the set-up
    // stops there.
    connect(m_buttonCancel, &QPushButton::clicked, this, &CMOXPropertiesFileDlg::reject);

    m_editBranch->setText(ToShownQString(m_strBranchName));
    const QColor window = palette().color(QPalette::Window);
    for (QLineEdit* edit : {m_editBranch, m_editFile, m_editWorkingDir, m_editSize, m_editModified, m_editCheckedIn,
                            m_editVersion, m_editSharedFileOrigin})
        SetQtWidgetReadOnly(edit, window, true);
    SetQtWidgetReadOnly(m_treeSharedFiles, window, true);
    m_treeSharedFiles->setSelectionMode(QAbstractItemView::NoSelection);
    // The date fields get their preferred width as a minimum, so the grid cannot squeeze them
    // below it.
    m_editModified->setMinimumWidth(m_editModified->sizeHint().width());
    m_editCheckedIn->setMinimumWidth(m_editCheckedIn->sizeHint().width());
    m_treewidgetCheckedOutTo->setRootIsDecorated(false);
    m_treewidgetCheckedOutTo->setSelectionMode(QAbstractItemView::NoSelection);
    SetQtWidgetReadOnly(m_treewidgetCheckedOutTo, window, true);
    // These seven columns are filled by index in GetPropertiesToDlg. Adding or moving one means
    // changing the headers here and the setText calls there together.
    m_treewidgetCheckedOutTo->setColumnCount(7);
    m_treewidgetCheckedOutTo->setHeaderLabels({Tr("User"), Tr("Check Out Date"), Tr("Check Out Location"),
                                               Tr("Check Out Computer"), Tr("Version"), Tr("Exclusive"),
                                               Tr("Comments")});
    m_treewidgetCheckedOutTo->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (!m_pRepoItem) return;

    // The branch not found: set-up ends (after the failure's box), and OK,
    // never connected, does nothing; Cancel closes.
    bool found = false;
    const uint8_t lookup = FindBranch(m_branchId, m_branchFrozen, found);
    if (lookup != kCmdStatusOK) VRErrorMessageBox(lookup, this, g_ppixmapProperties);
    if (lookup != kCmdStatusOK || !found) return;
    SwapQtOkCancelButtonsOnMac(m_buttonOK, m_buttonCancel);
    const bool mayType = CanUserDo(kChangeFileType), mayProperties = CanUserDo(kChangeFileProperties);
    const bool mayFields = CanUserDo(kSetCustomFieldValues), mayState = CanUserDo(kChangeState);
    // With none of the four rights there is nothing to save, so the dialog becomes a plain viewer
    // with a single Close button. One right is enough to keep OK.
    if (!mayType && !mayProperties && !mayFields && !mayState) {
        m_buttonOK->hide();
        m_buttonCancel->setText(Tr("&Close"));
    }
    // These are the starting states, based on the rights alone. Once the record is loaded,
    // slotActivated narrows the keyword box further by file type.
    m_comboExpandKeywords->setEnabled(mayProperties);
    m_comboFileType->setEnabled(mayType);
    if (mayProperties)
        m_comboExpandKeywords->setFocus(Qt::OtherFocusReason);
    else if (mayType)
        m_comboFileType->setFocus(Qt::OtherFocusReason);
    else
        m_buttonCancel->setFocus(Qt::OtherFocusReason);
    // The activated signal fires only for choices made by the user, not for setCurrentIndex.
    // Filling the boxes therefore raises no warnings, but it also means the loading code has to
    // call the slot itself.
    connect(m_comboExpandKeywords, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXPropertiesFileDlg::slotActivated);
    connect(m_comboFileType, QOverload<int>::of(&QComboBox::activated), this, &CMOXPropertiesFileDlg::slotActivated);

    // List positions start at 1. Only this first item is shown and edited, even if more were
    // selected.
    const CMOXFileListObj* first = m_pSelectedFiles ? m_pSelectedFiles->FetchMOXFileListObjAt(1) : nullptr;
    if (first && !first->IsRepository()) {
        m_pCustomFieldValuesPane =
            new CMOXSetCustomFieldValuesPane(doc, nullptr, m_scrollCustomFields->viewport(), !mayFields, false, true);
        if (m_pCustomFieldValuesPane->layout()) m_pCustomFieldValuesPane->layout()->setContentsMargins(5, 5, 5, 5);
        m_scrollCustomFields->setWidget(m_pCustomFieldValuesPane);
        m_pCustomFieldValuesPane->setAutoFillBackground(false);
        m_scrollCustomFields->viewport()->setAutoFillBackground(false);
        // Its controls in the tab order after the check-outs (the pane makes
        // them only once its values are set).
        if (mayFields)
            m_pCustomFieldValuesPane->SetTabOrderForDialog(this, m_treewidgetCheckedOutTo,
                                                           m_editSharedFileOrigin);
    }

    // Remembered apart from the combo box's enabled flag, because the override check box can
    // enable the box for a while and the slot has to know what to return to.
    m_bCanChangeState = mayState;
    if (!m_bCanChangeState) m_comboState->setEnabled(false);
    const std::shared_ptr<CMOXNewSecurity> security =
        doc->ClientCache() ? doc->ClientCache()->GetSecurity(nullptr, false) : nullptr;
    // The override right is asked for without a path or branch, unlike the others. The check box
    // is shown only if the state box is enabled as well, so a user needs both the override right
    // and the right to change state.
    if (!security || !security->CanUserDo(kOverrideWorkflow) || !m_comboState->isEnabled())
        m_checkOverrideWorkflow->hide();
    for (QPushButton* button : {m_buttonOK, m_buttonCancel}) SetQtMacSizeFix(button);
    connect(m_checkOverrideWorkflow, &QCheckBox::toggled, this, &CMOXPropertiesFileDlg::slotOverrideWorkflowToggled);
    // Has to follow all the enabling above, which would otherwise undo it. A frozen branch locks
    // the controls whatever rights the user has.
    if (m_branchFrozen || m_bReadOnly) DisableAll();
    connect(m_buttonOK, &QPushButton::clicked, this, &CMOXPropertiesFileDlg::accept);
}

// The result of loading is not used here: if it fails, the user sees the message and then the
// dialog with its fields left blank.
int CMOXPropertiesFileDlg::exec() {
    InitializeCtrls();
    GetPropertiesToDlg();
    return CMOXDialog::exec();
}

// Builds the plain text shown as What's This help on the version field. It reads m_pFileRecord
// without a check, so it may be called only after a record has been loaded.
CZQString CMOXPropertiesFileDlg::VersionDebugText() const {
    CZQGrowString text;
    text += "*** DEBUG: internal version history info ***\nArchive FileID: [";
    text += Decimal(static_cast<uint32_t>(m_pFileRecord->m_archiveFileID));
    text += "]  BranchFileID: [";
    text += Decimal(m_pFileRecord->GetDBRecordID());
    text += "]\n";
    text += (m_pFileRecord->m_fileFlags & CRepositoryFile::kFlagBranched) ? "IsFileBranched() == true"
                                                                           : "IsFileBranched() == false";
    const CMOXVersionInfoList& versions = m_pFileRecord->GetVersions();
    const uint32_t count = versions.GetCount();
    for (uint32_t k = 1; k <= count; ++k) {
        // Keeps the text short by showing at most the last 52 versions. With 100 versions, entries
        // below 49 are skipped and 49 to 100 remain; with 52 or fewer none are skipped. The signed
        // 64-bit arithmetic matters for short lists: 10 - 51 gives -41, where unsigned arithmetic
        // would wrap to a huge number and skip everything.
        if (static_cast<int64_t>(k) < static_cast<int64_t>(count) - 51) continue;
        const CMOXVersionInfo* v = versions.FetchMOXVersionInfoAt(k);
        if (!v) continue;
        CZQString when;
        v->m_date.GetShortDateTimeLocal(when, false);
        text += "\n ";
        text += Decimal(v->m_localVersion);
        text += " [";
        text += when;
        text += "] (";
        text += v->m_internalVersion;
        text += "{";
        text += Decimal(static_cast<uint32_t>(v->m_versionRecordID));
        text += "}";
        if (v->HasFlag(CMOXVersionInfo::kInherited)) {
            text += ") inherited";
            if ((m_pFileRecord->m_fileFlags & 16) && v->m_localVersion == 1) text += "*";
        } else {
            text += ") ";
        }
        // At most one of these notes is written per version; if several flags are set, the first
        // in this order wins.
        if (v->HasFlag(CMOXVersionInfo::kCreatedByRebase)) {
            text += "rebasedFlag";
        } else if (v->HasFlag(CMOXVersionInfo::kPromotedOnward)) {
            text += "promotedFlag:";
            text += Decimal(v->m_promotedToBranchID);
        } else if (v->HasFlag(CMOXVersionInfo::kRolledBack)) {
            text += "flagVersionWasRolledBack";
        }
        // The same holds for the merge source: the first matching flag picks the text, and a
        // version with none of them gets no bracketed part.
        const char* merge = v->HasFlag(CMOXVersionInfo::kPromoteNoMerge)     ? "    [PromotedNoMerge: "
                            : v->HasFlag(CMOXVersionInfo::kPromoteWithMerge) ? "    [PromotedWithMerge: "
                            : v->HasFlag(CMOXVersionInfo::kRebaseNoMerge)    ? "    [RebasedNoMerge: "
                            : v->HasFlag(CMOXVersionInfo::kRebaseWithMerge)  ? "    [RebasedWithMerge: "
                                                                             : nullptr;
        if (merge) {
            text += merge;
            text += v->m_alternateVersion;
            text += "{";
            text += Decimal(v->m_alternateBranchID);
            text += "}]";
        }
        text += "  WF State: ";
        text += Decimal(v->m_stateID);
    }
    return text;
}

// Loads the first file's record from the server and fills all tabs from it. Along the way it
// compares the caller's copy with the server's and sets m_bRefreshNeeded on a difference in
// version, type, state or custom fields. Returns true only if a record was loaded.
bool CMOXPropertiesFileDlg::GetPropertiesToDlg() {
    CMOXClientDoc* doc = GetClientDoc();
    std::unique_ptr<CMOXConnectionScope> connection;
    // The scope object lives until the method returns, so it covers the property request below.
    if (m_pRepoItem && doc && doc->Comms()) connection = std::make_unique<CMOXConnectionScope>(doc);
    if (!connection || !connection->IsConnected()) {
        Message("Error getting file info.", this);
        return false;
    }
    bool loaded = false;
    const CMOXFileListObj* first = m_pSelectedFiles ? m_pSelectedFiles->FetchMOXFileListObjAt(1) : nullptr;
    if (first && !first->IsRepository()) {
        CZQString path;
        GetFullFilePathnameFromDirectoryAndFilename(m_pRepoItem->m_repositoryPath, first->m_name, path);
        m_editFile->setText(ToShownQString(path));
        CMOXItemProperties properties;
        const CMOXResult result = MOXGetItemProperties(*doc->Comms(), m_pRepoItem->m_repositoryPath,
                                                       m_strBranchName, first->m_name, properties);
        if (result.Ok() && properties.file) {
            loaded = true;
            // The previous record is freed before the dialog takes over the new one; release()
            // leaves the destructor as the one to delete it.
            delete m_pFileRecord;
            m_pFileRecord = properties.file.release();
            m_editWorkingDir->setText(ToShownQText(properties.workingDirectory, false));
            // Needs m_pFileRecord to be in place already, since the text is built from it.
            m_editVersion->setWhatsThis(ToQString(VersionDebugText()));
            m_editSize->setText(ToQString(Decimal(static_cast<uint64_t>(m_pFileRecord->m_size))) + Tr(" bytes"));
            CZQString when;
            m_editModified->setText(ToQString(m_pFileRecord->m_lastModified.GetShortDateTimeLocal(when, true)));
            m_editCheckedIn->setText(ToQString(m_pFileRecord->m_lastCheckin.GetShortDateTimeLocal(when, true)));
            m_editVersion->setText(ToShownQString(m_pFileRecord->m_currentVersion));
            // The caller's list shows an older version than the server has. The flag makes even a
            // cancelled dialog end as accepted.
            if (first->m_version != m_pFileRecord->m_currentVersion) m_bRefreshNeeded = true;

            if (m_pCustomFieldValuesPane) {
                // Stands in for a missing value list, so that the pane is still set up, just
                // without values.
                const CMOXCustomFieldValueList none;
                const CMOXCustomFieldValueList* values = m_pFileRecord->GetCustomFieldValues();
                m_pCustomFieldValuesPane->SetCustomFieldValuesPaneFromList(values ? values : &none);
            }
            m_comboFileType->clear();
            for (const Entry& type : kFileTypes) m_comboFileType->addItem(Tr(type.text), type.code);
            // A stored type that is not in the list gives index -1 and an empty box.
            // SetPropertiesFromDlg then skips the type, so an unknown one is not overwritten.
            m_comboFileType->setCurrentIndex(m_comboFileType->findData(int(m_pFileRecord->m_fileType)));
            if (first->m_fileType != m_pFileRecord->m_fileType) m_bRefreshNeeded = true;
            m_comboExpandKeywords->clear();
            for (const Entry& option : kKeywordOptions) m_comboExpandKeywords->addItem(Tr(option.text), option.code);
            m_comboExpandKeywords->setCurrentIndex(
                m_comboExpandKeywords->findData(int(m_pFileRecord->m_keywordExpansion)));
            // Brings the keyword box in line with the loaded file type. Both boxes have to be
            // filled first, as the slot reads both; the index passed is not used. A disabled box
            // means the user may not change it, so nothing needs adjusting.
            if (m_comboExpandKeywords->isEnabled()) slotActivated(0);

            const CMOXCheckoutInfoList* checkouts = m_pFileRecord->GetCheckoutInfoList();
            // With no check-outs the tab is disabled rather than left open with an empty list.
            if (checkouts && checkouts->GetCount() > 0) {
                for (uint32_t i = 1; i <= checkouts->GetCount(); ++i) {
                    const CMOXCheckoutInfo* info = checkouts->FetchMOXCheckoutInfoAt(i);
                    if (!info) continue;
                    CZQString date;
                    info->m_date.GetShortDateTimeLocal(date, false);
                    const QString comment = ToShownQLine(info->m_comments);
                    auto* item = new CMOXTreeWidgetItem(m_treewidgetCheckedOutTo);
                    item->setText(0, ToShownQString(info->m_user));
                    item->setText(1, ToQString(date));
                    item->setText(2, ToShownQText(info->m_directory, false));
                    item->setText(3, ToShownQString(info->m_computer));
                    item->setText(4, ToShownQString(info->m_version));
                    item->setText(5, (info->m_flags & CMOXCheckoutInfo::kFlagExclusive) ? Tr("Yes") : Tr("No"));
                    item->setText(6, comment.trimmed());
                }
                m_treewidgetCheckedOutTo->setCurrentItem(m_treewidgetCheckedOutTo->topLevelItem(0));
                m_treewidgetCheckedOutTo->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
                // Widths are fitted after all rows are in, so that the longest entries count.
                for (int c = 0; c < m_treewidgetCheckedOutTo->columnCount(); ++c)
                    m_treewidgetCheckedOutTo->resizeColumnToContents(c);
            } else {
                m_tab->setTabEnabled(m_tab->indexOf(m_tabCheckOut), false);
            }

            const CZQStringList* shares = m_pFileRecord->GetSharedFileList();
            if (shares && shares->GetCount() > 0) {
                // For a share base the origin field is hidden, and the entries all go into the
                // list unless the share flag is set too.
                if (m_pFileRecord->m_fileFlags & CRepositoryFile::kFlagShareBase) {
                    m_labelSharedFileOrigin->hide();
                    m_editSharedFileOrigin->hide();
                }
                for (uint32_t i = 1; i <= shares->GetCount(); ++i) {
                    const CZQString* share = shares->GetStringAt(i);
                    if (!share) continue;
                    // For a share, the first entry is its base and goes into the origin field.
                    // With three entries, the first fills the field and the second and third
                    // appear in the list.
                    if (i == 1 && (m_pFileRecord->m_fileFlags & CRepositoryFile::kFlagShare))
                        m_editSharedFileOrigin->setText(ToShownQString(*share));
                    else
                        (new CMOXTreeWidgetItem(m_treeSharedFiles))->setText(0, ToShownQString(*share));
                }
                m_treeSharedFiles->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
            } else {
                m_tab->setTabEnabled(m_tab->indexOf(m_tabSharing), false);
            }

            // Fills the state box for the first time, without override. It has to follow the
            // loading of the record, whose state the slot uses as the current one.
            slotOverrideWorkflowToggled(false);
            if (first->m_stateID != m_pFileRecord->GetFileState(CZQString())) m_bRefreshNeeded = true;

            const CMOXCustomFieldValueList* mine = first->GetCustomFieldValues();
            const CMOXCustomFieldValueList* theirs = m_pFileRecord->GetCustomFieldValues();
            // Two missing lists count as equal, one missing list counts as a difference, and two
            // present lists are compared by value.
            if ((mine == nullptr) != (theirs == nullptr) || (mine && theirs && !(*mine == *theirs)))
                m_bRefreshNeeded = true;
        }
    }
    return loaded;
}

// Runs after a choice in either the type or the keyword box, and once on loading. It keeps the two
// consistent, recalculates m_bChanged and warns about type changes that do not convert the file's
// content.
void CMOXPropertiesFileDlg::slotActivated(int /*index*/) {
    int keyword = m_comboExpandKeywords->currentIndex() >= 0 ? m_comboExpandKeywords->currentData().toInt() : 0;
    const int type = GetFileTypeFromDescriptionString(CZQStringFromQString(m_comboFileType->currentText()), false);
    // Keyword expansion cannot stay On for a type that does not support it. Choosing Binary for a
    // text file with On moves the keyword box to Server Default, code 0, and the line below then
    // disables it.
    if (keyword == kKeywordOn && !IsTextFileType(type)) {
        m_comboExpandKeywords->setCurrentIndex(0);
        keyword = 0;
    }
    // The right is asked for again because the box's own enabled flag may have been cleared by an
    // earlier non-text choice; going back to a text type has to enable it again for users who have
    // the right.
    m_comboExpandKeywords->setEnabled(IsTextFileType(type) && CanUserDo(kChangeFileProperties) && !m_bReadOnly &&
                                      !m_branchFrozen);
    if (!m_pFileRecord) return;
    const int was = m_pFileRecord->m_fileType;
    // Assigned afresh instead of only being raised, so returning both boxes to their stored values
    // clears it. State and custom field changes are added later, in accept.
    m_bChanged = type != was || keyword != m_pFileRecord->m_keywordExpansion;
    // True when exactly one of the two types is Mac Binary, so it covers changes in both
    // directions. The comparison is with the stored type, not the last pick, so choosing the
    // stored type again shows no warning. A change between Mac Binary and Symlink shows only this
    // one.
    if ((type == kMacBinary) != (was == kMacBinary)) {
        Message("Warning: A Mac Binary file is an encoded file. Changing the file type in Tavrin MOX does not "
                "perform any conversions. Changing the file type only affects the way that the file is opened, "
                "and changing it may cause the file to open incorrectly.",
                this);
    } else if (type == kSymlink && was != kSymlink) {
        Message("Warning: A symlink is a pointer to a file located somewhere else on the file system. Changing "
                "the file type in Tavrin MOX does not perform any conversions. To convert the file contents, "
                "remove the file from the file system, replace it with a symlink, and check in the symlink.",
                this);
    } else if (was == kSymlink && type != kSymlink) {
        Message("Warning: A symlink is a pointer to a file located somewhere else on the file system. Changing "
                "the file type in Tavrin MOX does not perform any conversions. To convert the file contents, "
                "remove the symlink from the file system, replace it with a file, and check in the file.",
                this);
    }
}

// Rebuilds the list of states the file may move to, by the workflow rules or, with override on, by
// the override rules. It keeps the user's choice if the new list still offers it.
void CMOXPropertiesFileDlg::slotOverrideWorkflowToggled(bool overridden) {
    // Done before the box is read below. When override is switched off for a user without the
    // right to change states, the box is disabled first and the choice made under override is
    // dropped.
    if (overridden)
        m_comboState->setEnabled(true);
    else if (!m_bCanChangeState)
        m_comboState->setEnabled(false);
    const CMOXFileListObj* first = m_pSelectedFiles ? m_pSelectedFiles->FetchMOXFileListObjAt(1) : nullptr;
    if (!first || first->IsRepository()) return;
    CMOXClientDoc* doc = GetClientDoc();
    // The server's state is preferred; the caller's copy is used only when no record was loaded.
    const uint32_t current = m_pFileRecord ? m_pFileRecord->GetFileState(CZQString()) : first->m_stateID;
    uint32_t wanted = current;
    bool previousChoice = false;
    // The chosen state's id is copied out here because the state object it comes from is deleted
    // further down.
    if (m_comboState->isEnabled() && m_comboState->currentIndex() >= 0) {
        if (auto* chosen = static_cast<const CMOXState*>(m_comboState->currentData().value<void*>())) {
            wanted = chosen->GetDBRecordID();
            previousChoice = true;
        }
    }
    if (m_pStateItems) m_pStateItems->EmptyListAndDeleteContents();
    delete m_pStateItems;
    // Holds clones, with the repository first if there is one and then the file. The dialog owns
    // them and keeps them after this call, since SetPropertiesFromDlg passes the same list to the
    // state change dialog.
    m_pStateItems = new CMOXFileList;
    if (m_pRepoItem && m_pRepoItem->IsRepository()) m_pStateItems->AddMOXFileListObjToList(m_pRepoItem->Clone(), false, false);
    m_pStateItems->AddMOXFileListObjToList(first->Clone(), false, false);
    // The list's entries point into the offered states: clear it first.
    m_comboState->clear();
    delete m_pOfferedStates;
    m_pOfferedStates = nullptr;
    if (doc)
        m_pOfferedStates = overridden ? doc->GetValidOverrideStates(m_pStateItems, current)
                                      : doc->GetValidDestStates(m_pStateItems, current, nullptr, true);
    // Selects the wanted state, or the current one as a fallback. With current 3 and wanted 5,
    // entry 3 is selected when met and entry 5 replaces it; if 5 comes first, found stops 3 from
    // taking over. If 5 is not offered, 3 stays selected.
    bool found = false;
    for (uint32_t i = 1; m_pOfferedStates && i <= m_pOfferedStates->GetCount(); ++i) {
        CMOXState* state = m_pOfferedStates->FetchStateAt(i);
        if (!state) continue;
        const uint32_t id = state->GetDBRecordID();
        // States marked for deletion are not offered, except the one to be selected, so that a
        // file already in such a state still shows its name.
        if (state->IsMarkedForDeletion() && id != wanted) continue;
        AddShownName(*m_comboState, state->GetName(), QVariant::fromValue(static_cast<void*>(state)));
        if (id == wanted) {
            m_comboState->setCurrentIndex(m_comboState->count() - 1);
            found = true;
        } else if (!found && id == current) {
            m_comboState->setCurrentIndex(m_comboState->count() - 1);
        }
    }
    // The current state is not among those offered, so a placeholder with its id is shown. It
    // carries no item data; reading it gives a null pointer, which the saving code treats as no
    // choice, so the placeholder never causes a state change.
    if (!previousChoice && !found) {
        m_comboState->insertItem(0, Tr("<unknown id: %1>").arg(current));
        m_comboState->setCurrentIndex(0);
    }
}

// Gathers the remaining changes into m_bChanged, then either closes without saving or sends them.
// The dialog stays open when the custom field input is rejected or the server reports a failure,
// so the user can correct it or cancel.
void CMOXPropertiesFileDlg::accept() {
    if (!m_pSelectedFiles || m_pSelectedFiles->GetCount() == 0) {
        Message("You must select one file before proceeding", this);
        return;
    }
    // The state box has no handler of its own for choices, so its change is detected only here,
    // against the state in the loaded record.
    if (m_comboState->isEnabled() && m_pFileRecord && m_comboState->currentIndex() >= 0) {
        auto* chosen = static_cast<const CMOXState*>(m_comboState->currentData().value<void*>());
        if (chosen && chosen->GetDBRecordID() != m_pFileRecord->GetFileState(CZQString())) m_bChanged = true;
    }
    // The pane has to build its new list before it is asked whether values changed, and
    // SetCustomFieldValues later fetches that list. A read-only pane is left out altogether.
    if (m_pCustomFieldValuesPane && !m_pCustomFieldValuesPane->IsReadOnly()) {
        // The pane has said why; the dialog stays as the user left it.
        if (!m_pCustomFieldValuesPane->BuildNewCustomFieldValueList()) return;
        if (m_pCustomFieldValuesPane->WereValuesChanged()) m_bChanged = true;
    }
    // Goes through reject rather than closing directly, so that a pending refresh is still
    // reported to the caller.
    if (!m_bChanged) {
        reject();
        return;
    }
    const CMOXResult result = SetPropertiesFromDlg();
    if (result.Ok()) {
        // The base class version is called to close the dialog; the one in this class would start
        // saving again.
        QDialog::accept();
    } else if (result.status == kCmdStatusClientFailure) {
        Message("Error setting file info.", this);
    } else {
        MOXShowStatusFailure(this, CZQString("Error setting file info: "), result, g_ppixmapProperties);
    }
}

// Sends only what differs from the loaded record, in three steps: custom field values, then type
// and keyword expansion, then state. Each step runs only if those before it succeeded. Earlier
// steps are not undone when a later one fails.
CMOXResult CMOXPropertiesFileDlg::SetPropertiesFromDlg() {
    const CMOXFileListObj* first = m_pSelectedFiles ? m_pSelectedFiles->FetchMOXFileListObjAt(1) : nullptr;
    // A default result counts as success, so with no file or no loaded record nothing is sent.
    if (!first || first->IsRepository() || !m_pFileRecord) return CMOXResult();
    CMOXClientDoc* doc = GetClientDoc();
    CMOXConnectionScope connection(doc);
    if (!connection.IsConnected()) return CMOXResult::Of(connection.Status());
    CMOXItemPropertyChanges changes;
    // An empty selection, index -1, means the stored type is not in the list; it is left out of
    // the changes. The keyword box below follows the same rule.
    if (m_comboFileType->currentIndex() >= 0) {
        const int type = m_comboFileType->currentData().toInt();
        if (type != m_pFileRecord->m_fileType) {
            changes.setFileType = true;
            changes.fileType = type;
        }
    }
    if (m_comboExpandKeywords->currentIndex() >= 0) {
        const int keyword = m_comboExpandKeywords->currentData().toInt();
        if (keyword != m_pFileRecord->m_keywordExpansion) {
            changes.setKeywordExpansion = true;
            changes.keywordExpansion = keyword;
        }
    }
    // The custom field values first: values the server refuses leave the
    // file's type, keyword expansion and state as they were.
    CMOXResult result;
    if (m_pCustomFieldValuesPane && !m_pCustomFieldValuesPane->IsReadOnly() &&
        m_pCustomFieldValuesPane->WereValuesChanged())
        result = SetCustomFieldValues(*doc, *first);
    if (result.Ok())
        result = MOXSetItemProperties(*doc->Comms(), m_pRepoItem->m_repositoryPath, m_strBranchName,
                                      first->m_name, changes);
    if (result.Ok() && m_comboState->currentIndex() >= 0) {
        auto* chosen = static_cast<const CMOXState*>(m_comboState->currentData().value<void*>());
        // Against the server's state, not the caller's copy: an out-of-date
        // item must not turn an unchanged choice into a state change.
        if (chosen && chosen->GetDBRecordID() != m_pFileRecord->GetFileState(CZQString())) {
            // The state change has a dialog of its own, which gets the cloned items and the id of
            // the chosen state. Only its log-off request is read back, so the result returned here
            // remains that of the steps before.
            CMOXChangeStateDlg change(doc, this, m_strBranchName, m_pStateItems, chosen->GetDBRecordID());
            change.exec();
            if (change.IsLogOffRequested()) m_bForceLogoff = true;
        }
    }
    return result;
}

// Sends the pane's new values for this file. FindBranch also refreshes m_branchId and
// m_branchFrozen, so the right is checked against the branch as it is now, not as it was when the
// dialog opened.
CMOXResult CMOXPropertiesFileDlg::SetCustomFieldValues(CMOXClientDoc& doc, const CMOXFileListObj& file) {
    const std::shared_ptr<CMOXCustomFieldList> definitions =
        doc.ClientCache() ? doc.ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
    // The branch again (it may have gone meanwhile): its failure is the
    // result, a reply without it 255.
    bool found = false;
    const uint8_t lookup = FindBranch(m_branchId, m_branchFrozen, found);
    if (lookup != kCmdStatusOK) return doc.Comms()->ResultOf(lookup);
    if (!found) return CMOXResult::Of(kCmdStatusClientFailure);
    // Without definitions or the right the values stay as they are and the
    // rest is saved.
    const CMOXCustomFieldValueList* values = m_pCustomFieldValuesPane->GetNewCustomFieldValueList();
    if (!definitions || definitions->GetCount() == 0 || !CanUserDo(kSetCustomFieldValues) || !values)
        return CMOXResult();
    // The server call takes the full path: "repo/src" and "a.txt" become "repo/src/a.txt".
    CZQString path = m_pRepoItem->m_repositoryPath;
    path += "/";
    path += file.m_name;
    const CMOXResult sent = doc.Comms()->ResultOf(doc.Comms()->SetCustomFieldValues(m_strBranchName, path, values));
    // The server now has new values, whatever happens to the later steps. If one of them fails and
    // the user cancels, reject still ends as accepted and the caller learns of the change.
    if (sent.Ok()) m_bRefreshNeeded = true;
    return sent;
}

// Reached from Cancel, from Escape, from closing the window and from OK with nothing changed. When
// the caller's copy is out of date, the dialog ends as accepted so that Open returns true. The
// base class accept is called on purpose: this class's own would come back here when nothing has
// changed, without end.
void CMOXPropertiesFileDlg::reject() {
    if (m_bRefreshNeeded)
        QDialog::accept();
    else
        QDialog::reject();
}

// Turns the dialog into a viewer for a frozen branch or read-only use. The check-out and sharing
// tabs are left as they are, since they only display data.
void CMOXPropertiesFileDlg::DisableAll() {
    m_buttonOK->hide();
    m_buttonCancel->setText(Tr("&Close"));
    m_buttonCancel->setFocus(Qt::OtherFocusReason);
    m_comboExpandKeywords->setEnabled(false);
    m_comboFileType->setEnabled(false);
    m_checkOverrideWorkflow->hide();
    m_comboState->setEnabled(false);
    // Without this, the slot that fills the state box would have no record that the box has to
    // stay disabled. That slot still runs after this, when the record is loaded.
    m_bCanChangeState = false;
    m_tab->setTabEnabled(m_tab->indexOf(m_tabCustomFields), false);
}

// Picks the help topic by the tab in front; any page not named here, including General, gets the
// general topic.
CZQString CMOXPropertiesFileDlg::GetF1HelpAlias() {
    QWidget* page = m_tab->currentWidget();
    if (page == m_tabCheckOut) return CZQString("FilePropertiesCheckOut");
    if (page == m_tabSharing) return CZQString("FilePropertiesSharing");
    if (page == m_tabCustomFields) return CZQString("FilePropertiesCustomFields");
    return CZQString("FilePropertiesGeneral");
}

// ---------------------------------------------------------------- layout

void CMOXPropertiesFileDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Names the parts of the layout to be kept: the dialog's size and the column widths of the
    // check-out list. That list has its seven columns only after InitializeCtrls has run.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetCheckedOutTo)};
}
