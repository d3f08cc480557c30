// The server options dialog's Changelists, File Names/Extensions and
// Compliance pages under "Mainline Options": the changelist rule and the
// retention of historic changelists, the extensions that add as each file
// type (edited through the extension mapping dialog) and what recursive
// adds skip, and the electronic signature rules.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/operations/CMapFileExtensionsToFileTypeDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"
#include "records/MOX_Constants.h"

using namespace moxserveroptions;

namespace {

// The file types extensions can be mapped to, in row order.
const int kListedFileTypes[] = {2, 9, 8, 3, 4, 5, 11, 10, 6};
// What the exclusion texts admit between entries.
const char kSeparators[] = " :;,";
constexpr int kMaxMessage = 255;


QString Plain(const char* text) {
    QString plain = Tr(text);
    plain.remove(QLatin1Char('&'));
    return plain;
}



QLabel* Example(QWidget* parent, const char* objectName, const char* text) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    QFont font(QStringLiteral("Helvetica"), 12, 0, true);
    label->setFont(font);
    return label;
}

// The entries of an edited exclusion text, whatever admitted separator
// stands between them, joined with ";" (the form the record splits). A text
// left as it was shown goes back as stored: split again, a stored name with
// a blank in it ("My Docs") would become two names on every OK.
CZQString EntriesAsStored(const QLineEdit* field) {
    if (ShownFieldUntouched(field)) return ShownFieldValue(field);
    const QStringList entries =
        ToQString(ShownFieldValue(field)).split(QRegularExpression(QStringLiteral("[ :;,]")), Qt::SkipEmptyParts);
    return CZQStringFromQString(entries.join(QLatin1Char(';')));
}

}  // namespace

void CMOXServerOptionsDlg::BuildMainlineListPages() {
    // Changelists
    QWidget* changelists = Page(m_tabwidgetServerOptions, "m_pageChangelists", "Changelists");
    auto* column = new QVBoxLayout(changelists);
    auto* usage = new QGroupBox(Tr("Changelist Usage"), changelists);
    usage->setObjectName(QStringLiteral("m_groupChangelists"));
    auto* usageRows = new QVBoxLayout(usage);
    auto radio = [](QWidget* parent, const char* name, const char* text) {
        return NameWidget(new QRadioButton(Tr(text), parent), name, Plain(text).toLower() + Tr(" radio button"),
                     Plain(text));
    };
    m_radioAllowChangelists = radio(usage, "m_radioAllowChangelists", "Users &can use changelists");
    m_radioRequireChangelists = radio(usage, "m_radioRequireChangelists", "Users &must use changelists");
    m_radioNeverChangelists = radio(usage, "m_radioNeverChangelists", "Users can&not use changelists");
    for (QRadioButton* r : {m_radioAllowChangelists, m_radioRequireChangelists, m_radioNeverChangelists})
        usageRows->addWidget(r);
    column->addWidget(usage);
    const char retain[] = "&Retain historical changelist information";
    m_checkRetainHistoricChangelists =
        NameWidget(new QCheckBox(Tr(retain), changelists), "m_checkRetainHistoricChangelists",
              Plain(retain).toLower() + Tr(" check box"), Plain(retain));
    column->addWidget(m_checkRetainHistoricChangelists);
    column->addItem(VSpacer());

    // File Names/Extensions
    QWidget* types = Page(m_tabwidgetServerOptions, "m_pageFileTypes", "File Names/Extensions");
    auto* typesColumn = new QVBoxLayout(types);
    auto* intro = new QLabel(Tr("Tavrin MOX can auto-detect or ignore files based on file name or extension."), types);
    intro->setObjectName(QStringLiteral("m_labelFileTypes"));
    typesColumn->addWidget(intro);
    auto* setTypes = new QGroupBox(Tr("Set file type"), types);
    setTypes->setObjectName(QStringLiteral("m_groupSetFileExtensions"));
    auto* setGrid = new QGridLayout(setTypes);
    const char listText[] = "Select a file type, click Edit, and enter the file extension that you want Tavrin MOX "
                            "to auto-detect when adding files";
    m_treewidgetExtensionsToAutoMap = NameWidget(new CMOXTreeWidget(setTypes, false), "m_treewidgetExtensionsToAutoMap",
                                            Tr(listText) + Tr(" list"), Tr(listText));
    m_treewidgetExtensionsToAutoMap->setIndentation(0);
    m_treewidgetExtensionsToAutoMap->setHeaderLabels({Tr("Add as Type..."), Tr("File Extension")});
    auto* listLabel = new QLabel(Tr("&Select a file type, click Edit, and enter the file extension that you want "
                                    "Tavrin MOX to auto-detect when adding files."),
                                 setTypes);
    listLabel->setObjectName(QStringLiteral("m_labelEditExtensions"));
    listLabel->setWordWrap(true);
    listLabel->setBuddy(m_treewidgetExtensionsToAutoMap);
    setGrid->addWidget(listLabel, 0, 0, 1, 2);
    setGrid->addWidget(m_treewidgetExtensionsToAutoMap, 1, 0, 2, 1);
    m_buttonEditExtensions = NameWidget(new QPushButton(Tr("&Edit..."), setTypes), "m_buttonEditExtensions",
                                   Tr("edit extensions pushbutton"), Tr("edit extensions"));
    m_buttonEditExtensions->setAutoDefault(false);
    SetQtMacSizeFix(m_buttonEditExtensions);
    setGrid->addWidget(m_buttonEditExtensions, 1, 1);
    setGrid->addItem(VSpacer(), 2, 1);
    typesColumn->addWidget(setTypes);

    auto exclusionGroup = [&](const char* groupName, const char* title, const char* labelName, const char* text,
                              const char* editName, const QString& name, const QString& description,
                              const char* exampleName, const char* example) {
        auto* group = new QGroupBox(Tr(title), types);
        group->setObjectName(QString::fromLatin1(groupName));
        auto* rows = new QVBoxLayout(group);
        auto* label = new QLabel(Tr(text), group);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setWordWrap(true);
        auto* edit = NameWidget(new QLineEdit(group), editName, name, description);
        label->setBuddy(edit);
        rows->addWidget(label);
        rows->addWidget(edit);
        rows->addWidget(Example(group, exampleName, example));
        typesColumn->addWidget(group);
        return edit;
    };
    const char extensionsText[] =
        "Files with the following extensions will be ignored unless a file is specifically selected when adding "
        "files";
    m_editIgnoreFilesByExtension = exclusionGroup(
        "m_groupIgnoreFilesByExtension", "Ignore file extension", "m_labelIgnoreFilesByExtension",
        "Files with the following extensions will be ignored unless a file is specifically selected when adding "
        "files.",
        "m_editIgnoreFilesByExtension", Tr(extensionsText) + Tr(" editable text"), Tr("Enter ") + Tr(extensionsText),
        "m_labelIgnoreFilesByExtensionExample", "Example: *.dll; *.exe; *.obj");
    const char namesText[] = "Files or directories with the following names will be ignored unless a file or "
                             "directory is specifically selected when adding files";
    m_editIgnoreFilesByName = exclusionGroup(
        "m_groupIgnoreFilesByName", "Ignore file or directory name", "m_labelIgnoreFilesByName",
        "Files or directories with the following names will be ignored unless a file or directory is specifically "
        "selected when adding files.",
        "m_editIgnoreFilesByName", Tr(namesText) + Tr(" editable text"), Tr(namesText),
        "m_labelIgnoreFilesByNameExample", "Example: _notes;$NIUninstall*$;.DS_Store");

    // Compliance
    QWidget* compliance = Page(m_tabwidgetServerOptions, "m_pageCompliance", "Compliance");
    auto* complianceColumn = new QVBoxLayout(compliance);
    auto* signature = new QGroupBox(Tr("Electronic Signature"), compliance);
    signature->setObjectName(QStringLiteral("groupBox_6"));
    auto* grid = new QGridLayout(signature);
    auto* retries = new QLabel(Tr("Maximum attempts before logging out a user:"), signature);
    retries->setObjectName(QStringLiteral("label_8"));
    m_comboESigRetryLimit = NameWidget(new QComboBox(signature), "m_comboESigRetryLimit",
                                  Tr("Maximim electronic signature retries combobox"),
                                  Tr("Maximum electronic signature retries allowed"));
    auto* retryRow = new QHBoxLayout();
    retryRow->addWidget(retries);
    retryRow->addWidget(m_comboESigRetryLimit);
    retryRow->addItem(HSpacer());
    grid->addLayout(retryRow, 0, 0);
    auto* components = new QGroupBox(Tr("Signature Components"), signature);
    components->setObjectName(QStringLiteral("groupBox_7"));
    auto* componentRows = new QVBoxLayout(components);
    m_radioESigPasswordRequired = NameWidget(new QRadioButton(Tr("One component required (password)"), components),
                                        "m_radioESigPasswordRequired",
                                        Tr("One signature component reequired radiobutton"),
                                        Tr("One signature component required"));
    m_radioESigUsernameRequired =
        NameWidget(new QRadioButton(Tr("Two components required (username and password)"), components),
              "m_radioESigUsernameRequired", Tr("Two signature components required radiobutton"),
              Tr("Two signature components required."));
    componentRows->addWidget(m_radioESigPasswordRequired);
    componentRows->addWidget(m_radioESigUsernameRequired);
    grid->addWidget(components, 1, 0);
    m_checkESigMeaningRequired = NameWidget(new QCheckBox(Tr("Signature meaning required (Reason field)"), signature),
                                       "m_checkESigMeaningRequired", Tr("Signature meaning is required checkbox"),
                                       Tr("Signature meaning required"));
    grid->addWidget(m_checkESigMeaningRequired, 2, 0);
    auto* messageLabel = new QLabel(Tr("Certification and testimony message:"), signature);
    messageLabel->setObjectName(QStringLiteral("label_9"));
    m_textESigCertAndTestimony = NameWidget(new CVRTextEdit(signature), "m_textESigCertAndTestimony",
                                       Tr("Certification and testimony edit control"),
                                       Tr("Certification and testimony message"));
    m_textESigCertAndTestimony->setTabChangesFocus(true);
    auto* messageColumn = new QVBoxLayout();
    messageColumn->addWidget(messageLabel);
    messageColumn->addWidget(m_textESigCertAndTestimony);
    grid->addLayout(messageColumn, 3, 0);
    auto* shownWhere = new QLabel(Tr("This message is displayed in the electronic signature dialog box."), signature);
    shownWhere->setObjectName(QStringLiteral("label_10"));
    grid->addWidget(shownWhere, 4, 0);
    grid->addItem(HSpacer(), 0, 1);
    complianceColumn->addWidget(signature);
    complianceColumn->addItem(VSpacer());
}

void CMOXServerOptionsDlg::InitializeMainlineListPages() {
    m_comboESigRetryLimit->clear();
    m_comboESigRetryLimit->addItem(Tr("<unlimited>"), 0);
    for (int i = 1; i <= 10; ++i) m_comboESigRetryLimit->addItem(QString::number(i), i);
    // Backslash, slash, "?", double quote, "<", ">" and "|" cannot be typed.
    auto* validator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeExcludeCustomChars, 255);
    validator->SetCustomCharsToRestrict(CZQString("\\/?\"<>|"));
    m_editIgnoreFilesByExtension->setValidator(validator);
    m_editIgnoreFilesByName->setValidator(validator);
    m_buttonEditExtensions->setEnabled(false);
    connect(m_treewidgetExtensionsToAutoMap, &QTreeWidget::itemSelectionChanged, this,
            &CMOXServerOptionsDlg::slotExtensionsForFileTypeSelChange);
    connect(m_buttonEditExtensions, &QPushButton::clicked, this,
            QOverload<>::of(&CMOXServerOptionsDlg::slotEditExtensionsForFileType));
    connect(m_treewidgetExtensionsToAutoMap, &QTreeWidget::itemActivated, this,
            QOverload<QTreeWidgetItem*, int>::of(&CMOXServerOptionsDlg::slotEditExtensionsForFileType));
    connect(m_textESigCertAndTestimony, &QTextEdit::textChanged, this,
            &CMOXServerOptionsDlg::slotESigCertAndTestimonyTextChanged);
}

void CMOXServerOptionsDlg::SetMainlineListPagesToDlg(const CMOXOptions& o) {
    const int16_t use = o.GetChangelistUseOption();
    m_radioRequireChangelists->setChecked(use == 1);
    m_radioNeverChangelists->setChecked(use == 2);
    m_radioAllowChangelists->setChecked(use != 1 && use != 2);
    m_checkRetainHistoricChangelists->setChecked(o.GetRetainHistoricalChangelists());

    m_treewidgetExtensionsToAutoMap->clear();
    for (int type : kListedFileTypes) {
        auto* row = new CMOXTreeWidgetItem(m_treewidgetExtensionsToAutoMap);
        row->setText(0, ToQString(GetDescriptionForFileType(static_cast<enumMOXFileType>(type), false)));
        CZQString extensions;
        o.GetFileExtensionToFileTypeList().GetFileExtensionsForFileType(type, extensions);
        row->setText(1, ToShownQText(extensions, false));
        row->setData(0, Qt::UserRole, type);
    }
    m_treewidgetExtensionsToAutoMap->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotExtensionsForFileTypeSelChange();
    CZQString text;
    o.GetExcludedFileExtensions(text);
    SetShownTextField(m_editIgnoreFilesByExtension, text);
    o.GetExcludedFileAndDirNames(text);
    SetShownTextField(m_editIgnoreFilesByName, text);

    const int retries = m_comboESigRetryLimit->findData(int(o.GetESignatureMaxRetries()));
    m_comboESigRetryLimit->setCurrentIndex(retries);
    Keep(m_keptRetries, m_comboESigRetryLimit, o.GetESignatureMaxRetries());
    SetShownField(m_textESigCertAndTestimony, o.GetESignatureCertAndTestimony());
    m_checkESigMeaningRequired->setChecked(o.GetESignatureMeaningRequired());
    m_radioESigUsernameRequired->setChecked(o.GetESignatureUsernameRequired());
    m_radioESigPasswordRequired->setChecked(!o.GetESignatureUsernameRequired());
}

void CMOXServerOptionsDlg::GetMainlineListPagesFromDlg(CMOXOptions& o) const {
    o.m_changelistUseOption = m_radioRequireChangelists->isChecked() ? 1 : m_radioNeverChangelists->isChecked() ? 2 : 0;
    o.m_retainHistoricalChangelists = m_checkRetainHistoricChangelists->isChecked();
    // The map went back with the working copy, with the edits made on it.
    o.GetFileExclusionManager().SetExcludedFileExtensions(
        EntriesAsStored(m_editIgnoreFilesByExtension));
    o.GetFileExclusionManager().SetExcludedFileAndDirNames(
        EntriesAsStored(m_editIgnoreFilesByName));
    // A retry count no item stands for stays as stored until the user
    // chooses: read back as none, it would become 0, unlimited retries.
    if (Unchanged(m_keptRetries, m_comboESigRetryLimit))
        o.m_eSignatureMaxRetries = static_cast<int16_t>(m_keptRetries.stored);
    else
        o.m_eSignatureMaxRetries = static_cast<int16_t>(
            m_comboESigRetryLimit->currentIndex() < 0 ? 0 : m_comboESigRetryLimit->currentData().toInt());
    o.m_eSignatureCertAndTestimony = ShownFieldValue(m_textESigCertAndTestimony);
    o.m_eSignatureMeaningRequired = m_checkESigMeaningRequired->isChecked();
    o.m_eSignatureUsernameRequired = m_radioESigUsernameRequired->isChecked();
}

bool CMOXServerOptionsDlg::AcceptMainlineListPages() {
    auto refuse = [this](QLineEdit* field, const char* prefix, const CZQString& reason) {
        ShowCategory("File Names/Extensions");
        field->setFocus();
        CZQString text(prefix);
        text += reason;
        VRMessageBox(text, this, QMessageBox::Critical, nullptr, CZQString("Server Options"));
        return false;
    };
    CZQString reason;
    if (!CMOXOptions::IsFileExtensionsStringValid(ShownFieldValue(m_editIgnoreFilesByExtension), &reason,
                                                  CZQString(kSeparators)))
        return refuse(m_editIgnoreFilesByExtension,
                      "The list of file extensions to exclude during recursive adds is invalid: ", reason);
    const QString names = ToQString(ShownFieldValue(m_editIgnoreFilesByName));
    if (!CMOXOptions::IsFileNameExclusionsStringValid(CZQStringFromQString(names), &reason, CZQString(kSeparators)))
        return refuse(m_editIgnoreFilesByName,
                      "The list of file names to exclude during recursive adds is invalid: ", reason);
    // A name matching every file would silently empty the list.
    for (const QString& entry : names.split(QRegularExpression(QStringLiteral("[ :;,]")), Qt::SkipEmptyParts))
        if (entry == QLatin1String("*") || entry == QLatin1String("*.*"))
            return refuse(m_editIgnoreFilesByName,
                          "The list of file names to exclude during recursive adds is invalid: ",
                          CZQString("\"*\" and \"*.*\" would exclude every file and directory."));
    return true;
}

void CMOXServerOptionsDlg::slotExtensionsForFileTypeSelChange() {
    m_buttonEditExtensions->setEnabled(m_treewidgetExtensionsToAutoMap->GetSelectedItemsCount() > 0);
}

void CMOXServerOptionsDlg::slotEditExtensionsForFileType(QTreeWidgetItem*, int) { slotEditExtensionsForFileType(); }

void CMOXServerOptionsDlg::slotEditExtensionsForFileType() {
    QTreeWidgetItem* row = m_treewidgetExtensionsToAutoMap->GetFirstSelectedItem();
    if (!row) return;
    const int32_t type = row->data(0, Qt::UserRole).toInt();
    CFileExtensionToFileTypeList& map = m_Options.GetFileExtensionToFileTypeListNonConst();
    if (MOXMapFileExtensionsToFileType(this, GetClientDoc(), map, type) != QDialog::Accepted) return;
    CZQString extensions;
    map.GetFileExtensionsForFileType(type, extensions);
    row->setText(1, ToShownQText(extensions, false));
}

void CMOXServerOptionsDlg::slotESigCertAndTestimonyTextChanged() {
    const QString text = m_textESigCertAndTestimony->toPlainText();
    if (text.size() <= kMaxMessage) return;
    const QSignalBlocker blocker(m_textESigCertAndTestimony);
    m_textESigCertAndTestimony->setPlainText(text.left(kMaxMessage));
    m_textESigCertAndTestimony->moveCursor(QTextCursor::End);
}
