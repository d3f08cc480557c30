/*
 * Shows one repository file against a second one and runs the compare or merge tool on the pair;
 * the same form serves both uses, chosen by m_merge. The constructor builds the widgets, works out
 * the local copy and its recorded version, then InitializeCtrls hides what the mode does not need,
 * so the steps depend on that order. The checked radio button of m_secondSide is the state that
 * slotSelectionChanged, slotDiff and slotMerge act on, while slotAdvanced asks the server for the
 * branched copies and old versions to choose from. A merge runs through PrepareMergeTarget, which
 * may check the file out, then a two-way or three-way launch, then FinishMerge if the checkout was
 * made here.
 */
#include "gui/operations/CMOXAdvancedDiffDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/browse/CMOXBranchRepoFileBrowser.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "foundation/text/CZQGrowString.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/operations/CMOXMergeCheckinDlg.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/MOXOptionEnums.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// Path work below is done on std::string; Std copies the text out and the Zq overloads bring it
// back, reading the bytes as UTF-8.
std::string Std(const CZQString& text) { return text.GetSafeStringPtr(); }

CZQString Zq(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

CZQString Zq(const QString& text) { return CZQString::fromUTF8(text.toUtf8().constData()); }

// Drops separators of both kinds at both ends and leaves inner ones alone: "/Main/src/" gives
// "Main/src". Text made of separators alone gives an empty string; past that test at least one
// other character exists, so the second search cannot fail.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of("/\\");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of("/\\") - first + 1);
}

// The folder and the name joined with "/" (none added after a trailing one).
std::string Join(const std::string& folder, const std::string& name) {
    // An empty folder has no last character to look at, so it is tested first; it falls through to
    // the line below and gives "/a.c".
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// A repository path split at its last "/" or "\\".
void Split(const std::string& path, std::string& folder, std::string& name) {
    // "Main/src/a.c" gives "Main/src" and "a.c"; a path without a separator is all name, with an
    // empty folder. folder is written before name is read out of path, so the caller must not pass
    // the same string as path and folder.
    const size_t cut = path.find_last_of("/\\");
    folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
    name = cut == std::string::npos ? path : path.substr(cut + 1);
}

// On Windows "C:/w/a.c" becomes "C:\w\a.c"; on other platforms the text is unchanged.
CZQString Native(const std::string& path) { return Zq(QDir::toNativeSeparators(QString::fromStdString(path))); }

// The shortcut is set after the text because a "&" in the text already gives the button one, which
// setShortcut replaces. With a null shortcut the one from the text, if it has any, stays.
QRadioButton* Radio(QWidget* parent, const char* text, const char* name, const char* accessible,
                    const char* description, const char* shortcut = nullptr) {
    auto* radio = new QRadioButton(text, parent);
    if (shortcut) radio->setShortcut(QKeySequence(shortcut));
    radio->setObjectName(name);
    radio->setAccessibleName(accessible);
    radio->setAccessibleDescription(description);
    return radio;
}

// Returns the widget with its own type, so that creating, naming and storing it in a member fit in
// one expression. The accessible texts are left untouched when null.
template <class W>
W* Named(W* widget, const char* name, const char* accessible = nullptr, const char* description = nullptr) {
    widget->setObjectName(name);
    if (accessible) widget->setAccessibleName(accessible);
    if (description) widget->setAccessibleDescription(description);
    return widget;
}

QFrame* Frame(QWidget* parent, const char* name) { return Named(new QFrame(parent), name); }

// Used for the layouts of nested frames. With the style's default margins each level of nesting
// would push its row further in than the rows around it.
template <class L>
L* Unpadded(L* layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A path field the user does not type in shows the start of a path longer
// than itself (from its root), now and each time the path changes.
void ShowPathStart(QLineEdit* edit) {
    edit->setCursorPosition(0);
    // setText leaves the cursor at the end, which would scroll a long path to its tail. The edit
    // is also the context object of the connection, so the captured pointer cannot be used after
    // the widget is gone.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { edit->setCursorPosition(0); });
}

}  // namespace

// Only a document and the file's place are needed for a plain comparison; workingDir adds the
// local copy, and a source branch with a source path fixes the second file in advance. The dialog
// type is 19 for differences and 21 for a merge until slotAdvanced changes it.
CMOXAdvancedDiffDlg::CMOXAdvancedDiffDlg(CMOXClientDoc* doc, const CZQString& branch, const CZQString& filePath,
                                         const CZQString& version, bool lookUpVersion, const CZQString& workingDir,
                                         bool merge, int32_t fileType, const CZQString& encoding, QWidget* parent,
                                         bool checkedOutByMe, const CZQString& sourceBranch,
                                         const CZQString& sourcePath, const CZQString& sourceVersion)
    : CMOXDialog(doc, merge ? MOXDialogType(21) : MOXDialogType(19), parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_branch(branch),
      m_filePath(filePath),
      m_version(version),
      m_lookUpVersion(lookUpVersion),
      m_workingDir(workingDir),
      m_merge(merge),
      m_fileType(fileType),
      m_encoding(encoding),
      m_checkedOutByMe(checkedOutByMe),
      m_sourceBranch(sourceBranch),
      m_sourcePath(sourcePath),
      m_sourceVersion(sourceVersion) {
    // Borrowed from the document; it stays unset without one, and slotBrowseSelectedFile then
    // falls back to Qt's own file dialog.
    if (doc) m_browsePaths = &doc->GetBrowsePathMgr();
    setModal(true);
    BuildForm();
    setWindowTitle("Differences");
    // Has to run before InitializeCtrls, which picks the default choice by m_workingFilePath and
    // the merge tool by m_baseVersion. For "Main/src/a.c" and the working directory "C:/w" the
    // local file is "C:/w/a.c", written with native separators. The base version is the one the
    // folder's metadata records for that name; without a record it stays empty, and an empty base
    // later means a two-way merge.
    if (!m_workingDir.IsEmpty()) {
        CZQString directory, name;
        SplitFilePath(false, directory, name);
        m_workingFilePath = Native(Join(Std(m_workingDir), Std(name)));
        CMOXClientHiddenFile hidden(m_workingDir);
        uint64_t checksum = 0;
        CZQString recorded;
        if (hidden.GetMOXFileInfo(name, checksum, nullptr, &recorded)) m_baseVersion = recorded;
    }
    InitializeCtrls();
}

CMOXAdvancedDiffDlg::~CMOXAdvancedDiffDlg() = default;

// Creates the widgets for both modes and for both forms of the second file, without deciding which
// of them show; InitializeCtrls does that. Apart from Close, the buttons are connected there too,
// once the fields are filled.
void CMOXAdvancedDiffDlg::BuildForm() {
    setObjectName("AdvancedDiff");
    setWindowTitle("Differences / Merge");
    setAccessibleName("Differences Merge dialog");
    setAccessibleDescription("Use this dialog to see differences and merge");
    auto* outer = new QVBoxLayout(this);

    m_groupFirstFile = Named(new QGroupBox("First File", this), "m_groupFirstFile");
    auto* first = new QGridLayout(m_groupFirstFile);
    m_labelBranch = Named(new QLabel("Branch:", m_groupFirstFile), "m_labelBranch");
    m_editBranch = Named(new QLineEdit(m_groupFirstFile), "m_editBranch", "Branch text", "display the branch");
    m_labelFile = Named(new QLabel("File:", m_groupFirstFile), "m_labelFile");
    m_editFile = Named(new QLineEdit(m_groupFirstFile), "m_editFile", "File text", "Display the file");
    m_labelVersionText = Named(new QLabel("Version:", m_groupFirstFile), "m_labelVersionText");
    m_editVersion =
        Named(new QLineEdit(m_groupFirstFile), "m_editVersion", "Version editable text", "Enter the version");
    m_labelVersionRadio = Named(new QLabel("Version:", m_groupFirstFile), "m_labelVersionRadio");
    m_radioVersionCurrent = Radio(m_groupFirstFile, "Current version", "m_radioVersionCurrent",
                                  "current version radio button", "current version");
    m_radioVersionCheckedOut = Radio(m_groupFirstFile, "Checked out version", "m_radioVersionCheckedOut",
                                     "checked out version radio button", "checked out version");
    m_labelBranch->setBuddy(m_editBranch);
    m_labelFile->setBuddy(m_editFile);
    m_labelVersionText->setBuddy(m_editVersion);
    first->addWidget(m_labelBranch, 0, 0);
    first->addWidget(m_editBranch, 0, 1, 1, 2);
    first->addWidget(m_labelFile, 1, 0);
    first->addWidget(m_editFile, 1, 1, 1, 2);
    first->addWidget(m_labelVersionText, 2, 0);
    first->addWidget(m_editVersion, 2, 1, 1, 2);
    first->addWidget(m_labelVersionRadio, 3, 0);
    first->addWidget(m_radioVersionCurrent, 3, 1);
    first->addWidget(m_radioVersionCheckedOut, 3, 2);
    outer->addWidget(m_groupFirstFile);

    // The group holds two alternative forms: m_frameStandard, where the user chooses the second
    // file, and m_frameSpecificFile, which displays one that the caller has fixed.
    m_groupSecondFile = Named(new QGroupBox("Second File", this), "m_groupSecondFile");
    auto* second = new QVBoxLayout(m_groupSecondFile);
    m_frameStandard = Frame(m_groupSecondFile, "m_frameStandard");
    auto* standard = Unpadded(new QVBoxLayout(m_frameStandard));
    m_frameCopyInWorkDir = Frame(m_frameStandard, "m_frameCopyInWorkDir");
    auto* copyRow = Unpadded(new QHBoxLayout(m_frameCopyInWorkDir));
    m_radioCopyInWorkingDir = Radio(m_frameCopyInWorkDir, "&Copy in working directory", "m_radioCopyInWorkingDir",
                                    "copy in working directory radio button", "copy in working directory", "Alt+C");
    copyRow->addWidget(m_radioCopyInWorkingDir);
    standard->addWidget(m_frameCopyInWorkDir);
    m_frameSelectedFile = Frame(m_frameStandard, "m_frameSelectedFile");
    auto* selectedRow = Unpadded(new QHBoxLayout(m_frameSelectedFile));
    m_radioSelectedFile = Radio(m_frameSelectedFile, "&Selected file", "m_radioSelectedFile",
                                "selected file radio button", "selected file", "Alt+S");
    m_editSelectedFile = Named(new QLineEdit(m_frameSelectedFile), "m_editSelectedFile",
                               "Selected file editable text", "Enter the file");
    m_buttonBrowse = Named(new QPushButton("Br&owse...", m_frameSelectedFile), "m_buttonBrowse",
                           "browse push button ", "browse");
    // The text of both Browse buttons asks for Alt+O, and two visible buttons with the same
    // shortcut make it ambiguous. It is cleared here and kept for m_buttonBrowseUnrelated.
    m_buttonBrowse->setShortcut(QKeySequence());
    selectedRow->addWidget(m_radioSelectedFile);
    selectedRow->addWidget(m_editSelectedFile, 1);
    selectedRow->addWidget(m_buttonBrowse);
    standard->addWidget(m_frameSelectedFile);
    m_frameAdvancedButton = Frame(m_frameStandard, "m_frameAdvancedButton");
    auto* advancedRow = Unpadded(new QHBoxLayout(m_frameAdvancedButton));
    m_buttonAdvanced = Named(new QPushButton("&Advanced >>", m_frameAdvancedButton), "m_buttonAdvanced",
                             "advanced push button", "View advanced options");
    m_buttonAdvanced->setShortcut(QKeySequence("Alt+A"));
    advancedRow->addWidget(m_buttonAdvanced);
    advancedRow->addStretch();
    standard->addWidget(m_frameAdvancedButton);
    m_frameAdvanced = Frame(m_frameStandard, "m_frameAdvanced");
    auto* advanced = Unpadded(new QGridLayout(m_frameAdvanced));
    m_radioBranchedFile = Radio(m_frameAdvanced, "&Branched file", "m_radioBranchedFile",
                                "branched file radio button", "branched file", "Alt+B");
    m_listBranchedFile = Named(new CMOXTreeWidget(m_frameAdvanced, false), "m_listBranchedFile",
                               "Branched file list ", "Branched file");
    m_radioHistoricVersion = Radio(m_frameAdvanced, "&Historic version", "m_radioHistoricVersion",
                                   "historic version radio button", "historic version", "Alt+H");
    m_comboHistoricVersion = Named(new QComboBox(m_frameAdvanced), "m_comboHistoricVersion",
                                   "Historic version combo box", "Select the historic version");
    m_comboHistoricVersion->setFixedWidth(70);
    m_radioUnrelatedFile = Radio(m_frameAdvanced, "&Unrelated file", "m_radioUnrelatedFile",
                                 "unrelated file radio button", "unrelated file", "Alt+U");
    m_editUnrelatedFilePath = Named(new QLineEdit(m_frameAdvanced), "m_editUnrelatedFilePath",
                                    "unrelated file editable text", "Enter the unrelated file");
    // The field is display text for a file chosen in the picker. Typing in it could not change
    // m_sourceBranch, m_sourcePath and m_sourceVersion, which are what the compare and merge use.
    m_editUnrelatedFilePath->setReadOnly(true);
    m_buttonBrowseUnrelated = Named(new QPushButton("Br&owse...", m_frameAdvanced), "m_buttonBrowseUnrelated",
                                    "browse push button", "browse");
    m_buttonBrowseUnrelated->setShortcut(QKeySequence("Alt+O"));
    m_buttonBrowseUnrelated->setMinimumHeight(32);
    advanced->addWidget(m_radioBranchedFile, 0, 0, 1, 3);
    advanced->addWidget(m_listBranchedFile, 1, 0, 1, 3);
    advanced->addWidget(m_radioHistoricVersion, 2, 0);
    advanced->addWidget(m_comboHistoricVersion, 2, 1, Qt::AlignLeft);
    advanced->addWidget(m_radioUnrelatedFile, 3, 0);
    advanced->addWidget(m_editUnrelatedFilePath, 3, 1);
    advanced->addWidget(m_buttonBrowseUnrelated, 3, 2);
    standard->addWidget(m_frameAdvanced);
    second->addWidget(m_frameStandard);

    m_frameSpecificFile = Frame(m_groupSecondFile, "m_frameSpecificFile");
    auto* specific = Unpadded(new QGridLayout(m_frameSpecificFile));
    m_labelSpecificBranch = Named(new QLabel("Branch:", m_frameSpecificFile), "m_labelSpecificBranch");
    m_editSpecificBranch = Named(new QLineEdit(m_frameSpecificFile), "m_editSpecificBranch",
                                 "Branch editable text", "Enter the branch");
    m_labelSpecificFile = Named(new QLabel("File:", m_frameSpecificFile), "m_labelSpecificFile");
    m_editSpecificFile =
        Named(new QLineEdit(m_frameSpecificFile), "m_editSpecificFile", "File editable text", "Enter the file");
    m_labelSpecificVersion = Named(new QLabel("Version:", m_frameSpecificFile), "m_labelSpecificVersion");
    m_editSpecificVersion = Named(new QLineEdit(m_frameSpecificFile), "m_editSpecificVersion",
                                  "Version editable text", "Enter the version");
    m_labelSpecificBranch->setBuddy(m_editSpecificBranch);
    m_labelSpecificFile->setBuddy(m_editSpecificFile);
    m_labelSpecificVersion->setBuddy(m_editSpecificVersion);
    specific->addWidget(m_labelSpecificBranch, 0, 0);
    specific->addWidget(m_editSpecificBranch, 0, 1);
    specific->addWidget(m_labelSpecificFile, 1, 0);
    specific->addWidget(m_editSpecificFile, 1, 1);
    specific->addWidget(m_labelSpecificVersion, 2, 0);
    specific->addWidget(m_editSpecificVersion, 2, 1);
    second->addWidget(m_frameSpecificFile);
    outer->addWidget(m_groupSecondFile);

    m_checkAutoMergeFirst = Named(new QCheckBox("Merge should first attempt a&uto-merge", this),
                                  "m_checkAutoMergeFirst", "merge should first attempt auto merge check box",
                                  "merge should first attempt auto merge");
    m_checkAutoMergeFirst->setShortcut(QKeySequence("Alt+U"));
    outer->addWidget(m_checkAutoMergeFirst);

    auto* buttons = new QHBoxLayout();
    m_buttonDiff = Named(new QPushButton("&Differences", this), "m_buttonDiff", "differences push button",
                         "View differences");
    m_buttonDiff->setShortcut(QKeySequence("Alt+D"));
    m_buttonMerge = Named(new QPushButton("&Merge", this), "m_buttonMerge", "merge button", "merge");
    m_buttonMerge->setShortcut(QKeySequence("Alt+M"));
    m_buttonClose = Named(new QPushButton("Close", this), "m_buttonClose", "close push button",
                          "close difference and merges and cancel changes");
    m_buttonClose->setShortcut(QKeySequence());
    buttons->addStretch();
    buttons->addWidget(m_buttonDiff);
    buttons->addWidget(m_buttonMerge);
    buttons->addWidget(m_buttonClose);
    buttons->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    outer->addLayout(buttons);

    // Lists the widgets of both forms in the order the Tab key visits them; hidden or disabled
    // ones are passed over at run time. The loop chains neighbours, each call placing the second
    // widget after the first, so the pairs must be set from front to back.
    QWidget* order[] = {m_editBranch,           m_editFile,           m_editVersion,
                        m_radioVersionCurrent,  m_radioVersionCheckedOut, m_radioCopyInWorkingDir,
                        m_radioSelectedFile,    m_editSelectedFile,   m_buttonBrowse,
                        m_buttonAdvanced,       m_radioBranchedFile,  m_listBranchedFile,
                        m_radioHistoricVersion, m_comboHistoricVersion, m_radioUnrelatedFile,
                        m_editUnrelatedFilePath, m_buttonBrowseUnrelated, m_editSpecificBranch,
                        m_editSpecificFile,     m_editSpecificVersion, m_checkAutoMergeFirst,
                        m_buttonDiff,           m_buttonMerge,        m_buttonClose};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i) setTabOrder(order[i - 1], order[i]);
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

// With trim the directory suits a server request: "/Main/src/a.c" gives "Main/src", without it
// "/Main/src". The name is the same either way, which is why callers that need just the name pass
// false.
void CMOXAdvancedDiffDlg::SplitFilePath(bool trim, CZQString& directory, CZQString& name) const {
    std::string folder, file;
    Split(Std(m_filePath), folder, file);
    name = Zq(file);
    directory = Zq(trim ? Trimmed(folder) : folder);
}

// Takes the first part of the folder, so that a file name is not mistaken for a mainline:
// "Main/src/a.c" and "Main/a.c" both give "Main", while "a.c" gives an empty name. The path is
// expected to start with the mainline; a leading separator gives an empty name as well.
CZQString CMOXAdvancedDiffDlg::getBaseMainlineName(const CZQString& repoPath) {
    std::string folder, name;
    Split(Std(repoPath), folder, name);
    const size_t first = folder.find_first_of("/\\");
    return Zq(first == std::string::npos ? folder : folder.substr(0, first));
}

// Asks the server for the file's record and hands the caller a copy it owns. Null stands for every
// way of not getting one: no document or connection object, a failed request, a reply without the
// entry, or an entry that is a repository and not a file.
std::unique_ptr<CMOXFileListObj> CMOXAdvancedDiffDlg::FetchFileRecord() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return nullptr;
    CZQString directory, name;
    SplitFilePath(true, directory, name);
    CMOXFileList* raw = nullptr;
    const uint8_t status =
        doc->Comms()->GetFile(directory, m_branch, name, raw, nullptr, CZQString(), false, nullptr, 0);
    // Taken over before the status is looked at, so the list is freed after a failed request too.
    // It dies with this method, hence the clone in the return.
    std::unique_ptr<CMOXFileList> list(raw);
    const CMOXFileListObj* entry = status == kCmdStatusOK && list ? list->FetchMOXFileListObjAt(2) : nullptr;
    return std::unique_ptr<CMOXFileListObj>(entry && !entry->IsRepository() ? entry->Clone() : nullptr);
}

// version is written on success alone, so a caller can keep the value it already had when the
// server gives none.
bool CMOXAdvancedDiffDlg::LookUpCurrentVersion(CZQString& version) {
    const std::unique_ptr<CMOXFileListObj> record = FetchFileRecord();
    if (!record) return false;
    version = record->m_version;
    return true;
}

// Order matters here: the mode's texts and frames first, then the server's data, then the default
// choice that depends on them, and the signals last. A document is optional throughout; without
// one there are no tool settings and the advanced part is not opened at once.
void CMOXAdvancedDiffDlg::InitializeCtrls() {
    if (!m_branch.IsEmpty()) m_editBranch->setText(ToShownQString(m_branch));
    if (!m_version.IsEmpty()) m_editVersion->setText(ToShownQString(m_version));
    // Qt makes radio buttons exclusive among siblings, but these five sit in three different
    // frames. The group makes them one choice and gives the other methods a single checkedButton
    // to ask.
    m_secondSide = new QButtonGroup(this);
    m_secondSide->setExclusive(true);
    for (QRadioButton* radio : {m_radioCopyInWorkingDir, m_radioBranchedFile, m_radioHistoricVersion,
                                m_radioUnrelatedFile, m_radioSelectedFile})
        m_secondSide->addButton(radio);
    m_radioVersionCurrent->setChecked(true);
    m_radioVersionCheckedOut->setChecked(false);
    m_radioVersionCheckedOut->setEnabled(false);
    // A version given by the caller settles the first file, so the choice between current and
    // checked out is taken away. enableLocalVersionDiff brings these widgets back when it has two
    // versions to offer.
    if (!m_version.IsEmpty()) {
        m_radioVersionCurrent->setChecked(false);
        m_labelVersionRadio->hide();
        m_radioVersionCurrent->hide();
        m_radioVersionCheckedOut->hide();
    }
    CMOXClientDoc* doc = GetClientDoc();
    if (m_merge) {
        setWindowTitle("Merge");
        if (g_ppixmapMerge) setWindowIcon(*g_ppixmapMerge);
        m_groupFirstFile->setTitle("File to Merge Into");
        m_groupSecondFile->setTitle("File to Merge From");
        m_labelFile->setText("Local File:");
        // setText also resets the button's shortcut from the new text, so the "&C" has to stay in
        // it for Alt+C to keep working.
        m_radioCopyInWorkingDir->setText("&Copy on server");
        m_frameSelectedFile->hide();
        const CMOXDiffMergeSettings* row =
            doc ? doc->GetDiffMergeSettingsForFile(m_workingFilePath, m_fileType, false) : nullptr;
        // Without a base version there is no ancestor and the two-way tool is the one that counts,
        // otherwise the three-way tool. The -1 stands for no settings row and must match no tool,
        // so the auto-merge box is then both unchecked and disabled.
        const int32_t tool = row ? (m_baseVersion.IsEmpty() ? row->m_twoWayType : row->m_threeWayType) : -1;
        m_checkAutoMergeFirst->setChecked(tool == CMOXDiffMergeSettings::kGuiffy);
        m_checkAutoMergeFirst->setEnabled(tool == CMOXDiffMergeSettings::kGuiffy);
        // The target of a merge is the local copy, so its path is shown when known. Without one
        // the label goes back to "File:", since the text is then a repository path.
        if (!m_workingFilePath.IsEmpty()) {
            m_editFile->setText(ToShownQText(m_workingFilePath, false));
        } else {
            m_labelFile->setText("File:");
            m_editFile->setText(ToShownQString(m_filePath));
        }
        if (g_ppixmapMerge) m_buttonMerge->setIcon(*g_ppixmapMerge);
        m_buttonMerge->setDefault(true);
        m_buttonMerge->setFocus();
        m_buttonMerge->setMinimumWidth(m_buttonMerge->sizeHint().width());
        // Both parts are required: a branch or a path alone does not name a file, and the user
        // then chooses the source in the standard form.
        const bool fixedSource = !m_sourceBranch.IsEmpty() && !m_sourcePath.IsEmpty();
        // Branch and version of the target are shown when the source is fixed and no local copy is
        // known; the target is then named by its place on the server alone. With a local path in
        // the file field the rows stay hidden.
        const bool showFirstRows = fixedSource && m_workingFilePath.IsEmpty();
        if (fixedSource) {
            m_frameStandard->hide();
            m_frameSpecificFile->show();
            // The button lies in the frame just hidden, but the compare and merge go by the
            // checked button and not by what is visible. Checking it makes them use the m_source
            // members, and the default choice further down leaves it alone.
            m_radioUnrelatedFile->setChecked(true);
            m_editSpecificBranch->setText(ToShownQString(m_sourceBranch));
            m_editSpecificFile->setText(ToShownQString(m_sourcePath));
            m_editSpecificVersion->setText(ToShownQString(m_sourceVersion));
        } else {
            m_frameAdvanced->hide();
            m_frameSpecificFile->hide();
        }
        for (QWidget* widget : {static_cast<QWidget*>(m_labelBranch), static_cast<QWidget*>(m_editBranch),
                                static_cast<QWidget*>(m_labelVersionText), static_cast<QWidget*>(m_editVersion)})
            widget->setVisible(showFirstRows);
    } else {
        setWindowTitle("Differences");
        if (g_ppixmapDifferences) setWindowIcon(*g_ppixmapDifferences);
        m_groupFirstFile->setTitle("File to Compare");
        m_editFile->setText(ToShownQString(m_filePath));
        m_buttonDiff->setDefault(true);
        m_buttonDiff->setFocus();
        m_frameAdvanced->hide();
        m_frameSpecificFile->hide();
        m_checkAutoMergeFirst->hide();
        m_buttonMerge->hide();
    }
    // isHidden is used because the dialog is not on screen yet and isVisible would be false for
    // all its widgets. With a fixed source m_frameStandard is hidden, and the user's preference
    // for the advanced part is then ignored.
    const bool advancedAtOnce =
        doc && !m_frameStandard->isHidden() && !m_frameAdvancedButton->isHidden() &&
        doc->GetUserOptions().GetDialogDefaults().GetFlag(CMOXDialogDefaults::kDifferencesDisplayAdvanced);
    if (advancedAtOnce) {
        slotAdvanced();
    } else {
        m_verticalResizeMode = kResizeMinimumHint;
        CZQString current;
        // This separate request is needed in the plain form alone, as slotAdvanced gets the
        // current version together with its other details. If the lookup fails, m_version stays as
        // the caller gave it.
        if (m_lookUpVersion && LookUpCurrentVersion(current)) {
            m_version = current;
            m_editVersion->setText(ToShownQString(m_version));
        }
    }
    // Comes after slotAdvanced because that may have found a working file the caller did not know.
    // With a local copy it is the default second file, and its path also fills the Selected file
    // field; without one the option is disabled and Selected file becomes the choice.
    if (!m_radioUnrelatedFile->isChecked()) {
        if (!m_workingFilePath.IsEmpty()) {
            m_radioCopyInWorkingDir->setChecked(true);
            SetShownTextField(m_editSelectedFile, m_workingFilePath);
        } else {
            m_radioCopyInWorkingDir->setEnabled(false);
            m_radioSelectedFile->setChecked(true);
        }
    }
    m_editUnrelatedFilePath->setEnabled(false);
    m_buttonBrowseUnrelated->setEnabled(false);
    m_listBranchedFile->setHeaderLabels({"Branch", "Version", "File"});
    m_listBranchedFile->setRootIsDecorated(false);
    m_listBranchedFile->setSortingEnabled(false);
    // Unsorted, in the reply's order, until a header is clicked.
    if (CVRQCustSortHeaderView* sortHeader = m_listBranchedFile->GetSortHeader()) sortHeader->m_primarySortCol = -1;
    // setSortingEnabled(false) also makes the header unclickable, so this has to follow it.
    // Without it sectionClicked would not arrive and the user could not start sorting.
    m_listBranchedFile->header()->setSectionsClickable(true);
    const QColor background = palette().color(QPalette::Window);
    for (QLineEdit* edit :
         {m_editFile, m_editBranch, m_editVersion, m_editSpecificBranch, m_editSpecificFile, m_editSpecificVersion})
        SetQtWidgetReadOnly(edit, background, false);
    // Called after the paths were set; the connection made inside looks after later changes, such
    // as a file picked in slotBrowseUnrelatedFile.
    ShowPathStart(m_editFile);
    ShowPathStart(m_editSpecificFile);
    if (g_ppixmapDifferences) m_buttonDiff->setIcon(*g_ppixmapDifferences);
    FixButtonSizesForUnix(this);
    // The signals are connected after the fields and the branch list were filled, so none of these
    // slots ran during the setup above. The radios use clicked, which setChecked does not emit;
    // code that checks a button must call slotSelectionChanged itself.
    connect(m_buttonAdvanced, &QPushButton::clicked, this, &CMOXAdvancedDiffDlg::slotAdvanced);
    for (QRadioButton* radio : {m_radioCopyInWorkingDir, m_radioSelectedFile, m_radioBranchedFile,
                                m_radioHistoricVersion, m_radioUnrelatedFile})
        connect(radio, &QRadioButton::clicked, this, &CMOXAdvancedDiffDlg::slotSelectionChanged);
    connect(m_listBranchedFile, &QTreeWidget::itemSelectionChanged, this,
            &CMOXAdvancedDiffDlg::slotBranchedFileSelectionChanged);
    connect(m_listBranchedFile->header(), &QHeaderView::sectionClicked, this,
            &CMOXAdvancedDiffDlg::slotEnableSortingOnColumnHeaderClicked);
    connect(m_buttonBrowse, &QPushButton::clicked, this, &CMOXAdvancedDiffDlg::slotBrowseSelectedFile);
    connect(m_buttonBrowseUnrelated, &QPushButton::clicked, this, &CMOXAdvancedDiffDlg::slotBrowseUnrelatedFile);
    connect(m_buttonDiff, &QPushButton::clicked, this, &CMOXAdvancedDiffDlg::slotDiff);
    connect(m_buttonMerge, &QPushButton::clicked, this, &CMOXAdvancedDiffDlg::slotMerge);
    // Brings the enabled state of fields and buttons in line with the default choice made above,
    // since no click has done so.
    slotSelectionChanged();
    // Where the screen has room the dialog shows its paths and names whole
    // (the advanced part's too, once it shows).
    VRQt_WidenWindowToShowTexts(
        this, {m_editBranch, m_editFile, m_editVersion, m_editSelectedFile, m_editUnrelatedFilePath,
               m_editSpecificBranch, m_editSpecificFile, m_editSpecificVersion, m_listBranchedFile});
}

// Loads in one request what the advanced choices need: the current version, the working directory,
// the old versions and the copies in other branches. Called by the button, or by InitializeCtrls
// when the user prefers the advanced part at once. On a failure the status is shown and the
// advanced part stays hidden.
void CMOXAdvancedDiffDlg::slotAdvanced() {
    m_buttonAdvanced->setEnabled(false);
    // The button just disabled cannot keep the keyboard focus, so in a merge it goes to the
    // default button.
    if (m_merge) m_buttonMerge->setFocus();
    CMOXResult result = CMOXResult::Of(kCmdStatusClientFailure);
    {
        // The inner block ends the wait cursor and the connection scope before the message box
        // further down can open and wait for the user.
        CVRChangeCursor wait(Qt::WaitCursor);
        CMOXClientDoc* doc = GetClientDoc();
        // Without a document nothing is asked: status 255.
        CMOXConnectionScope connection(doc);
        // Kept as the result if no connection comes about, so the failure branch below reports the
        // connection's status. Once connected it is replaced by the outcome of the request.
        result = CMOXResult::Of(connection.Status());
        if (connection.IsConnected()) {
            CZQString directory, name;
            SplitFilePath(true, directory, name);
            CMOXDiffDetails details;
            result = MOXGetDiffDetails(*doc->Comms(), directory, m_branch, name, true, true, details);
            if (result.Ok()) {
                if (m_lookUpVersion) {
                    m_version = details.currentVersion;
                    m_editVersion->setText(ToShownQString(m_version));
                }
                // The directory the server reports replaces the one derived in the constructor,
                // and the Selected file field follows it. The untrimmed split is enough here,
                // since the file name is the one part used.
                if (!details.workingDirectory.IsEmpty()) {
                    CZQString folder, fileName;
                    SplitFilePath(false, folder, fileName);
                    m_workingFilePath = Native(Join(Std(details.workingDirectory), Std(fileName)));
                    SetShownTextField(m_editSelectedFile, m_workingFilePath);
                } else {
                    // Without a working directory there is no copy to compare with, so the option
                    // is switched off and the choice moves to the one that asks for a file.
                    m_radioCopyInWorkingDir->setEnabled(false);
                    m_radioSelectedFile->setChecked(true);
                }
                for (const CZQString& version : details.historicVersions)
                    AddShownName(*m_comboHistoricVersion, version);
                if (m_comboHistoricVersion->count() == 0) m_radioHistoricVersion->setEnabled(false);
                // Adding the first entry already makes index 0 current. With two or more the
                // second is preselected: for a reply of 7, 6, 5 the choice starts at 6, while a
                // lone 7 stays selected.
                if (m_comboHistoricVersion->count() >= 2) m_comboHistoricVersion->setCurrentIndex(1);
                for (const CMOXDiffDetails::BranchedCopy& copy : details.branchedCopies) {
                    // A row without a branch or version would not name a file that can be
                    // compared, so such copies are left out.
                    if (copy.branch.IsEmpty() || copy.version.IsEmpty()) continue;
                    // The client tree's own rows: its comparison (case folded first)
                    // and tool tips on cut cells.
                    auto* item = new CMOXTreeWidgetItem(m_listBranchedFile);
                    SetShownName(item, 0, copy.branch);
                    SetShownName(item, 1, copy.version);
                    SetShownName(item, 2, copy.path);
                }
                for (int column = 0; column < 3; ++column) m_listBranchedFile->resizeColumnToContents(column);
                if (m_listBranchedFile->isSortingEnabled()) m_listBranchedFile->sortItems(0, Qt::AscendingOrder);
                // Counted after the loop and not taken from the reply, because incomplete copies
                // were skipped: a reply made up of those alone disables the option too.
                if (m_listBranchedFile->topLevelItemCount() == 0) m_radioBranchedFile->setEnabled(false);
            }
        }
    }
    if (!result.Ok()) {
        MOXShowStatusFailure(this, CZQString("Error getting file information: "), result);
    } else {
        // Hiding this frame is more than looks: slotDiff reads it as the sign that the advanced
        // part is open and then keeps the dialog open after a comparison.
        m_frameAdvancedButton->hide();
        m_frameAdvanced->show();
    }
    // The size hint has to be read after the frames were swapped, or the advanced part would not
    // count towards the minimum size.
    setMinimumSize(sizeHint());
    setMaximumHeight(1900);
    // Types 19 and 21 from the constructor become 20 and 22, so the extended form is a dialog type
    // of its own.
    SetDialogType(MOXDialogType(m_merge ? 22 : 20));
    // Options may have been disabled and rows added above, so the enabled state is worked out
    // again.
    slotSelectionChanged();
}

// Both buttons depend on the same question, whether a second file is known. In differences mode
// the merge button is hidden, so switching it has no visible effect.
void CMOXAdvancedDiffDlg::EnableButtons(bool enable) {
    m_buttonDiff->setEnabled(enable);
    m_buttonMerge->setEnabled(enable);
}

// The one place that derives the enabled state from the checked radio button: each option's own
// field is usable while that option is chosen. Without a group or a checked button everything is
// left as it is.
void CMOXAdvancedDiffDlg::slotSelectionChanged() {
    QAbstractButton* checked = m_secondSide ? m_secondSide->checkedButton() : nullptr;
    if (!checked) return;
    const bool selected = checked == m_radioSelectedFile;
    const bool branched = checked == m_radioBranchedFile;
    const bool unrelated = checked == m_radioUnrelatedFile;
    m_editSelectedFile->setEnabled(selected);
    m_buttonBrowse->setEnabled(selected);
    m_listBranchedFile->setEnabled(branched && m_listBranchedFile->topLevelItemCount() > 0);
    m_comboHistoricVersion->setEnabled(checked == m_radioHistoricVersion);
    m_editUnrelatedFilePath->setEnabled(unrelated);
    m_buttonBrowseUnrelated->setEnabled(unrelated);
    if (branched) {
        // The branch list must have exactly one row selected to name a file. With none or several
        // the first row is taken; an empty list has no first row, and both buttons end up
        // disabled.
        if (m_listBranchedFile->selectedItems().size() != 1) {
            m_listBranchedFile->clearSelection();
            if (QTreeWidgetItem* first = m_listBranchedFile->topLevelItem(0)) first->setSelected(true);
        }
        // Needed besides slotBranchedFileSelectionChanged: that slot is not yet connected when
        // this runs from InitializeCtrls, and it does not fire if the one selected row stays
        // selected.
        EnableButtons(m_listBranchedFile->selectedItems().size() == 1);
    } else if (unrelated) {
        // True when the caller fixed the source or the user has picked a file before; otherwise
        // the buttons wait for slotBrowseUnrelatedFile.
        EnableButtons(!m_sourceBranch.IsEmpty() && !m_sourcePath.IsEmpty());
    } else {
        // The remaining options keep the buttons on. For Selected file this includes an empty
        // field, which slotDiff answers with a message.
        EnableButtons(true);
    }
}

void CMOXAdvancedDiffDlg::slotBranchedFileSelectionChanged() {
    EnableButtons(m_listBranchedFile->selectedItems().size() == 1);
}

// Runs for the first header click alone: it disconnects itself, switches sorting on and leaves
// later clicks to the list. That first click came while sorting was off, so the clicked column has
// to be sorted here by hand.
void CMOXAdvancedDiffDlg::slotEnableSortingOnColumnHeaderClicked(int column) {
    disconnect(m_listBranchedFile->header(), &QHeaderView::sectionClicked, this,
               &CMOXAdvancedDiffDlg::slotEnableSortingOnColumnHeaderClicked);
    m_listBranchedFile->setSortingEnabled(true);
    m_listBranchedFile->Sort(column, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

void CMOXAdvancedDiffDlg::slotBrowseSelectedFile() {
    const QString start = ToQString(ShownFieldValue(m_editSelectedFile));
    const QString chosen =
        m_browsePaths ? m_browsePaths->getOpenFileName(CMOXBrowsePathMgr::kDifferencesSelectedFileBrowse, this,
                                                       QString(), start, "*")
                      : QFileDialog::getOpenFileName(this, QString(), start, "*");
    // A cancelled file dialog returns an empty string, and the path in the field is then kept.
    if (!chosen.isEmpty()) m_editSelectedFile->setText(QDir::toNativeSeparators(chosen));
}

void CMOXAdvancedDiffDlg::slotBrowseUnrelatedFile() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    CMOXBranchRepoFileBrowser picker(this, doc, false);
    // The picker opens where the current source lies, or at the dialog's own file as long as no
    // complete source is known. Branch and path must come from the same one of the two, hence the
    // single flag for both.
    const bool fromSource = !m_sourceBranch.IsEmpty() && !m_sourcePath.IsEmpty();
    const CZQString& path = fromSource ? m_sourcePath : m_filePath;
    std::string folder, name;
    Split(Std(path), folder, name);
    picker.SetCurrentBranch(fromSource ? m_sourceBranch : m_branch, getBaseMainlineName(path));
    picker.SetCurrentRepository(Zq(folder));
    picker.SetCurrentFile(Zq(name));
    picker.SetDefaultFileListColumnSettings(doc->GetFileBrowserColumnSettings());
    const bool accepted = picker.exec() == QDialog::Accepted;
    // The columns as the user left them, taken or not.
    doc->SetFileBrowserColumnSettings(picker.GetDefaultFileListColumnSettings());
    if (!accepted) return;
    const CMOXFileListObj* file = picker.GetSelectedFile();
    const CZQString branch = picker.GetSelectedBranchName();
    // An accepted picker can still lack a file or a branch; the previous source then stays whole.
    if (!file || branch.IsEmpty()) return;
    // The three source members change together, as the compare and merge read them as one file.
    // The path is put together from the record, "Main/src" and "a.c" giving "Main/src/a.c", and
    // copied while picker, which supplied the record, is still alive.
    m_sourceBranch = branch;
    m_sourcePath = Zq(Join(Std(file->m_repositoryPath), Std(file->m_name)));
    m_sourceVersion = file->m_version;
    m_editSpecificBranch->setText(ToShownQString(m_sourceBranch));
    m_editSpecificFile->setText(ToShownQString(m_sourcePath));
    m_editSpecificVersion->setText(ToShownQString(m_sourceVersion));
    // Text for the user, such as "dev::Main/src/a.c". It is not parsed again; slotDiff and
    // slotMerge use the members.
    m_editUnrelatedFilePath->setText(ToShownQString(m_sourceBranch) + "::" + ToShownQString(m_sourcePath));
    EnableButtons(!m_sourceBranch.IsEmpty() && !m_sourcePath.IsEmpty());
}

// DoQuickDiff runs while this dialog is not shown, so tools and messages hang on its parent
// instead.
QWidget* CMOXAdvancedDiffDlg::ToolParent() { return m_quick ? parentWidget() : this; }

// Compares a version on the server with a file on disk. False means that there is no document or
// that the launch failed.
bool CMOXAdvancedDiffDlg::CompareWithLocal(const CZQString& branch, const CZQString& path, const CZQString& version,
                                           const CZQString& localPath) {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && doc->LaunchDiff(ToolParent(), branch, path, version, localPath, m_fileType, m_encoding);
}

// Compares two server versions: the one passed in and the dialog's own file. LaunchDiff takes them
// pairwise, the other file before this one for branch, path and version; as the types are the
// same, a swapped pair would still compile.
bool CMOXAdvancedDiffDlg::CompareVersions(const CZQString& branch, const CZQString& path, const CZQString& version) {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && doc->LaunchDiff(ToolParent(), branch, m_branch, path, m_filePath, version, m_version, m_fileType,
                                  m_encoding, 1, CZQString());
}

// Settles the version of the first file, then starts the comparison the checked radio button
// stands for. A choice that lacks its file returns early and leaves the dialog open, so the user
// can complete it.
void CMOXAdvancedDiffDlg::slotDiff() {
    // The radio buttons merely hold the choice; the version moves into m_version here, before any
    // branch below reads it. The isHidden test matters when the caller gave a version: for "7" the
    // buttons are hidden, and without the test m_currentVersionText would replace the 7.
    if (m_radioVersionCheckedOut->isChecked()) {
        m_version = m_checkedOutVersionText;
    } else if (m_radioVersionCurrent->isChecked() && !m_radioVersionCurrent->isHidden()) {
        m_version = m_currentVersionText;
    }
    QAbstractButton* checked = m_secondSide->checkedButton();
    if (!checked) return;
    bool shown = false;
    // In a merge the interesting comparison is with the local target, not with the server's
    // version of it. isVisible is true only while the dialog is on screen with its merge button,
    // so differences mode and DoQuickDiff compare server versions.
    const bool intoWorkingFile = !m_workingFilePath.IsEmpty() && m_buttonMerge->isVisible();
    if (checked == m_radioCopyInWorkingDir) {
        shown = CompareWithLocal(m_branch, m_filePath, m_version, m_workingFilePath);
    } else if (checked == m_radioSelectedFile) {
        if (m_editSelectedFile->text().isEmpty()) {
            VRMessageBox("Error: Please select a file.", ToolParent(), QMessageBox::Warning);
            return;
        }
        shown = CompareWithLocal(m_branch, m_filePath, m_version, ShownFieldValue(m_editSelectedFile));
    } else if (checked == m_radioBranchedFile) {
        const QList<QTreeWidgetItem*> rows = m_listBranchedFile->selectedItems();
        QTreeWidgetItem* row = rows.isEmpty() ? nullptr : rows.first();
        // The raw names stored with the row are used and not the cell texts, which are meant for
        // display.
        const CZQString branch = row ? RawNameOf(row, 0) : CZQString();
        const CZQString version = row ? RawNameOf(row, 1) : CZQString();
        const CZQString file = row ? RawNameOf(row, 2) : CZQString();
        if (branch.IsEmpty() || file.IsEmpty()) {
            VRMessageBox("Error, please select a branch.", this, QMessageBox::Warning);
            return;
        }
        shown = intoWorkingFile ? CompareWithLocal(branch, file, version, m_workingFilePath)
                                : CompareVersions(branch, file, version);
        if (!shown && version.IsEmpty()) return accept();
    } else if (checked == m_radioHistoricVersion) {
        // As with the branch rows, the raw version goes into the request, not the text the combo
        // box shows.
        const CZQString historic = CurrentRawName(*m_comboHistoricVersion);
        shown = intoWorkingFile ? CompareWithLocal(m_branch, m_filePath, historic, m_workingFilePath)
                                : CompareVersions(m_branch, m_filePath, historic);
    } else if (checked == m_radioUnrelatedFile) {
        if (m_sourceBranch.IsEmpty() || m_sourcePath.IsEmpty()) return;
        shown = CompareVersions(m_sourceBranch, m_sourcePath, m_sourceVersion);
    }
    // A plain comparison has done its job and closes the dialog. In a merge, or with the advanced
    // part open, it stays so that the user can go on to merge or compare another file.
    if (shown && !m_merge && !m_frameAdvancedButton->isHidden()) accept();
}

// Compares with the default choice without showing the dialog. The flag has to be set first, as
// slotDiff takes its tool parent from it. With a local copy that copy is compared; without one the
// choice is Selected file with an empty field, and the user gets the message asking for a file.
void CMOXAdvancedDiffDlg::DoQuickDiff() {
    m_quick = true;
    slotDiff();
}

// Lets the user choose which version of the first file to compare, for a file whose checked out
// version may be behind. Called after construction, since it shows again what InitializeCtrls may
// have hidden and replaces the version field by the two radio buttons, with the checked out
// version preselected.
void CMOXAdvancedDiffDlg::enableLocalVersionDiff(const CZQString& currentVersion,
                                                 const CZQString& checkedOutVersion) {
    CZQString current = currentVersion;
    CZQString fromServer;
    // The server's answer takes precedence over the version passed in, which remains the fallback
    // when the lookup fails or was not asked for.
    if (m_lookUpVersion && LookUpCurrentVersion(fromServer)) current = fromServer;
    // Kept apart from the button texts, which carry an addition: for 12 and 10 they read "12
    // (current)" and "10 (checked out)", while slotDiff needs the bare number.
    m_currentVersionText = current;
    m_checkedOutVersionText = checkedOutVersion;
    m_radioVersionCurrent->setText(ToShownQString(current) + " (current)");
    m_radioVersionCheckedOut->setText(ToShownQString(checkedOutVersion) + " (checked out)");
    m_labelVersionText->hide();
    m_editVersion->hide();
    m_radioVersionCheckedOut->setEnabled(true);
    m_radioVersionCheckedOut->setChecked(true);
    m_radioVersionCurrent->setChecked(false);
    m_labelVersionRadio->show();
    m_radioVersionCurrent->show();
    m_radioVersionCheckedOut->show();
    m_buttonDiff->setFocus();
}

// Merges the given server version with the local file without an ancestor. The target is
// m_workingFilePath, so PrepareMergeTarget has to come first.
bool CMOXAdvancedDiffDlg::MergeTwoWay(const CZQString& branch, const CZQString& version, const CZQString& path) {
    CMOXClientDoc* doc = GetClientDoc();
    return doc && doc->LaunchMerge(branch, version, path, m_workingFilePath, m_fileType, m_encoding, this, nullptr);
}

bool CMOXAdvancedDiffDlg::MergeThreeWay(const CZQString& ancestorBranch, const CZQString& ancestorVersion,
                                        const CZQString& ancestorPath, const CZQString& branch,
                                        const CZQString& version, const CZQString& path) {
    CMOXClientDoc* doc = GetClientDoc();
    // LaunchMerge takes ancestor and source side by side: both branches, then both versions, then
    // both paths. All six have the same type, so the compiler does not notice a mix-up. The
    // auto-merge choice is passed here and not in the two-way merge.
    return doc && doc->LaunchMerge(ancestorBranch, branch, ancestorVersion, version, ancestorPath, path,
                                   m_workingFilePath, m_fileType, m_checkAutoMergeFirst->isChecked(), m_encoding,
                                   this, nullptr, false);
}

// Merges a file of another branch or place. The server is asked for the ancestor it shares with
// the dialog's own file at m_version, which PrepareMergeTarget may have just updated.
bool CMOXAdvancedDiffDlg::MergeFrom(const CZQString& branch, const CZQString& version, const CZQString& path) {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    CMOXComms::AncestorQuery query;
    query.firstFile = m_filePath;
    query.firstBranch = m_branch;
    query.firstVersion = m_version;
    query.secondFile = path;
    query.secondBranch = branch;
    query.secondVersion = version;
    CMOXComms::CommonAncestor ancestor;
    const CMOXResult found = doc->Comms()->GetCommonAncestor(query, ancestor);
    // A three-way merge needs the ancestor's file, branch and version. If one is missing, or the
    // request failed, the merge goes on without an ancestor.
    if (found.Ok() && !ancestor.file.IsEmpty() && !ancestor.branch.IsEmpty() && !ancestor.version.IsEmpty())
        return MergeThreeWay(ancestor.branch, ancestor.version, ancestor.file, branch, version, path);
    return MergeTwoWay(branch, version, path);
}

// Finds the local file to merge into and offers to check it out if the user has not done so. False
// stands for a missing document or connection object, or a failed lookup of the working directory.
// checkedOutHere is set when this method's checkout went through; a declined one still returns
// true and leaves it unset.
bool CMOXAdvancedDiffDlg::PrepareMergeTarget(std::unique_ptr<CMOXFileListObj>& record, bool& checkedOutHere) {
    CMOXClientDoc* doc = GetClientDoc();
    // The caller has said that the file is checked out, and its path is known, so nothing is
    // asked. record stays null on this path, and m_version keeps its value.
    if (!m_workingFilePath.IsEmpty() && m_checkedOutByMe) return true;
    if (!doc || !doc->Comms()) return false;
    // The document offers to set a working directory when none is known.
    CZQString directory, name, folder;
    SplitFilePath(false, directory, name);
    record.reset(new CMOXFileListObj());
    if (doc->GetWorkingDirForFile(m_branch, directory, name, true, this, folder, record.get()) != kCmdStatusOK)
        return false;
    // The object had to exist for the call to fill it. An empty name shows that it was not filled,
    // and null then spares the later code a record without content.
    if (record->m_name.IsEmpty()) record.reset();
    if (folder.IsEmpty()) return true;
    m_workingFilePath = Zq(Join(Std(folder), Std(name)));
    // The merge should start from the version the server has now, not from the one the dialog was
    // opened with.
    if (record) m_version = record->m_version;
    if (record && doc->IsFileCheckedOutByMe(record.get())) return true;
    CZQString mainline;
    GetRootFromRepoPath(m_filePath, mainline);
    CMOXCheckoutFilesDlg checkout(doc, m_branch, mainline, m_filePath, m_version, folder, this);
    if (record) {
        auto* files = new CMOXFileList();
        // The checkout dialog gets a clone, because record itself is still needed afterwards, here
        // and in FinishMerge.
        files->AddMOXFileListObjToList(record->Clone(), false, false);
        checkout.SetFilesToRetrieve(files, true);
    }
    if (checkout.exec() == QDialog::Accepted && !checkout.GetCheckoutCancelled()) {
        if (record) {
            // Brings the record in line with the checkout just made. It was fetched before that,
            // and FinishMerge passes it on to the undo or the check-in.
            record->m_checkedOutBy = doc->Comms()->GetUserName();
            record->m_flags |= CMOXFileListObj::kFlagCheckedOut;
            record->m_checkoutLocation = folder;
        }
        checkedOutHere = true;
    }
    return true;
}

// Ends a merge whose checkout was made by this dialog. If the local file still has the checksum
// its folder's metadata records, nothing was merged, and the user may give the checkout up;
// answering no leaves the file checked out. A changed file, or one without a recorded checksum,
// goes on to the check-in dialog.
void CMOXAdvancedDiffDlg::FinishMerge(const CMOXFileListObj* record) {
    CMOXClientDoc* doc = GetClientDoc();
    std::string folder, name;
    // The folder is taken from the working file's path and not from m_workingDir, as the path may
    // have been found later by slotAdvanced or PrepareMergeTarget.
    Split(Std(m_workingFilePath), folder, name);
    CMOXClientHiddenFile hidden(Zq(folder));
    uint64_t recorded = 0;
    const bool known = hidden.GetMOXFileInfo(Zq(name), recorded);
    CZQFile working(m_workingFilePath);
    const uint64_t crc = working.GetCRC32(false, nullptr, nullptr);
    // Without a metadata entry recorded is still 0 and says nothing about the file, so known is
    // tested before the two checksums are compared.
    if (known && crc == recorded) {
        if (VRMessageBoxYesNo("No changes were merged.\nDo you want to cancel the check out?", this, true, "Merge",
                              QMessageBox::Warning) &&
            doc && record) {
            CZQStringList branches;
            branches.AddStringToList(m_branch);
            CMOXFileList files;
            files.AddMOXFileListObjToList(record->Clone(), false, false);
            CZQString mainline;
            GetRootFromRepoPath(m_filePath, mainline);
            const CMOXBranchTreeModel* branchesModel =
                doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
            // Looked up by name in the client's branch tree; without a tree the id is left empty.
            const CZQString mainlineId = branchesModel ? branchesModel->FindMainlineUUIDByName(mainline) : CZQString();
            // Starts as null and belongs to this method: what the undo leaves in it is deleted
            // below, and deleting null does nothing.
            CMOXCachedClientHiddenFile* cache = nullptr;
            MOXDesktopUndoCheckout(this, doc, branches, &files, cache, mainlineId,
                                   kFileOverwriteOriginal, false, false, true, nullptr, nullptr,
                                   false, nullptr, nullptr, false);
            // Frees the clone added above; the caller's record is a separate object and is not
            // touched.
            files.EmptyListAndDeleteContents();
            delete cache;
        }
    } else if (doc && record) {
        CMOXMergeCheckinDlg checkin(doc, m_branch, record, CZQString(), this);
        checkin.exec();
    }
}

// Prepares the target, starts the merge for the checked option and closes the dialog by the
// outcome. Each option differs in where the ancestor comes from: the recorded base version for the
// file's own versions, the server's answer for other files. ran stays false if the preparation or
// the launch fails.
void CMOXAdvancedDiffDlg::slotMerge() {
    std::unique_ptr<CMOXFileListObj> record;
    bool checkedOutHere = false;
    bool ran = false;
    if (PrepareMergeTarget(record, checkedOutHere)) {
        QAbstractButton* checked = m_secondSide->checkedButton();
        if (checked == m_radioCopyInWorkingDir) {
            // Brings the server's version into the local copy, with the version that copy was
            // taken from as ancestor. With a copy of version 5 and version 8 on the server, 5 is
            // the ancestor, 8 the source and the local file the target.
            ran = m_baseVersion.IsEmpty()
                      ? MergeTwoWay(m_branch, m_version, m_filePath)
                      : MergeThreeWay(m_branch, m_baseVersion, m_filePath, m_branch, m_version, m_filePath);
        } else if (checked == m_radioBranchedFile) {
            const QList<QTreeWidgetItem*> rows = m_listBranchedFile->selectedItems();
            QTreeWidgetItem* row = rows.isEmpty() ? nullptr : rows.first();
            const CZQString branch = row ? RawNameOf(row, 0) : CZQString();
            const CZQString file = row ? RawNameOf(row, 2) : CZQString();
            if (branch.IsEmpty() || file.IsEmpty()) {
                VRMessageBox("Error, please select a branch.", this, QMessageBox::Warning);
            } else {
                ran = MergeFrom(branch, RawNameOf(row, 1), file);
            }
        } else if (checked == m_radioHistoricVersion) {
            const CZQString historic = CurrentRawName(*m_comboHistoricVersion);
            // The base can serve as ancestor only for a later version: with base 5, version 8 is
            // merged three-way and version 3 two-way. The numbers are compared as numbers, since
            // as text "10" would sort before "9".
            const bool threeWay = !m_baseVersion.IsEmpty() &&
                                  std::atol(m_baseVersion.GetSafeStringPtr()) < std::atol(historic.GetSafeStringPtr());
            ran = threeWay ? MergeThreeWay(m_branch, m_baseVersion, m_filePath, m_branch, historic, m_filePath)
                           : MergeTwoWay(m_branch, historic, m_filePath);
        } else if (checked == m_radioUnrelatedFile) {
            if (m_sourceBranch.IsEmpty() || m_sourcePath.IsEmpty()) return;
            if (!m_workingFilePath.IsEmpty()) ran = MergeFrom(m_sourceBranch, m_sourceVersion, m_sourcePath);
        }
    }
    // FinishMerge is for a checkout this dialog made; a file that was checked out beforehand stays
    // so, and the user checks it in when ready.
    if (ran && checkedOutHere) {
        FinishMerge(record.get());
        m_bChangesMade = true;
        return accept();
    }
    if (ran) return accept();
    // Even if no merge ran, the checkout has changed the file's state. The flag is set before
    // reject so that it holds although the dialog ends as cancelled.
    if (checkedOutHere) m_bChangesMade = true;
    reject();
}

// Installs the function that opens this dialog for a request, so that other code can ask for it
// through MOXOpeners without knowing the class. The dialog is modal and lives on the stack, so the
// request is used during the call alone. The version is taken as given, without a lookup on the
// server.
void CMOXAdvancedDiffDlg::RegisterAsAdvancedDiffOpener() {
    MOXOpeners::Install<CMOXAdvancedDiffOpener>([](const CMOXAdvancedDiffRequest& request) {
        CMOXAdvancedDiffDlg dialog(request.doc, request.branch, request.path, request.version, false,
                                   request.localFolder, request.merge, request.fileType, request.encoding,
                                   request.parent);
        dialog.exec();
    });
}

void CMOXAdvancedDiffDlg::slotExternalProcessComplete() {
    if (CMOXClientDoc* doc = GetClientDoc()) doc->KillExternalProcess();
}

// Version 1 of the saved layout holds the window size and the column widths of the branch list;
// version 0 is declared as the size alone.
void CMOXAdvancedDiffDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Version(1), CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listBranchedFile),
             CMOXLayoutPart::Earlier(0, {CMOXLayoutPart::Size()})};
}
