/*
 * Runs three modal dialogs, each editing one settings record: the compare or merge tool for a file
 * type, the program that views or edits it, and a named extension filter. Each constructor builds
 * the widgets, fills them from the record and connects OK to an accept override, which checks the
 * input and calls QDialog::accept only when it passes, so a refused entry leaves the dialog open.
 * The diff/merge dialog works on its own copy, which its slots update as the user picks. The other
 * two hold a pointer to the caller's record and write to it only after the checks succeed. Tool
 * choices travel through the combo boxes as translated text.
 */
#include "gui/options/CMOXUserOptionsToolDlgs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXOptions.h"

namespace {

// Free functions have no class context for tr(), so the strings here are looked up under one fixed
// context. Entries are translated both when added to a combo box and when compared with its
// current text, so the two sides match in whatever language is loaded.
QString Tr(const char* text) { return QCoreApplication::translate("UserOptionsTools", text); }

// Naming the title bar hints one by one asks for a title, a system menu and a close button only,
// with no minimize, maximize or context help button.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowCloseButtonHint;

// These three names stand in the file type field of a record in place of a pattern list. They are
// compared untranslated, as data, unlike the tool names below, which go through Tr.
const char kTextFiles[] = "All other text files";
const char kBinaryFiles[] = "All other binary files";
const char kGraphicFiles[] = "All other graphic files";

const char kNotSet[] = "<not set>";
const char kNoDefault[] = "<no default>";
const char kAraxis[] = "Araxis Merge";
const char kBinary[] = "Binary comparison";
const char kGuiffy[] = "Guiffy";
const char kImage[] = "Integrated image compare";
const char kWord[] = "Microsoft Word";
const char kSelected[] = "Selected application";

const char kInternal[] = "Internal viewer/editor";
const char kAssociated[] = "Associated application";

void Warn(const CZQString& text, QWidget* parent) { VRMessageBox(text, parent, QMessageBox::Warning); }

// True for a record that covers whatever no specific pattern matches. Such a name is not a pattern
// list, so callers must keep it away from the extension syntax check.
bool IsCatchAllName(const CZQString& types) {
    return types.Compare(kTextFiles, true) == 0 || types.Compare(kBinaryFiles, true) == 0 ||
           types.Compare(kGraphicFiles, true) == 0;
}

QLabel* RightLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(Tr(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The ampersand in a label's text works as a keyboard shortcut only with a buddy set; the
    // shortcut moves the focus there.
    label->setBuddy(buddy);
    return label;
}

QLabel* Hint(QWidget* parent, const QString& text, int pointSize = 0) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setItalic(true);
    // The default of 0 keeps the inherited size, since QFont accepts only point sizes above zero.
    if (pointSize > 0) font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, const char* description) {
    auto* edit = new QLineEdit(parent);
    edit->setAccessibleName(Tr(name));
    edit->setAccessibleDescription(Tr(description));
    return edit;
}

QComboBox* Combo(QWidget* parent, const char* name, const char* description) {
    auto* combo = new QComboBox(parent);
    combo->setAccessibleName(Tr(name));
    combo->setAccessibleDescription(Tr(description));
    return combo;
}

// OK (default) and Cancel at the bottom, at least 80 by 25.
QHBoxLayout* OkCancel(QWidget* parent, QPushButton*& ok, QPushButton*& cancel, const char* okDescription,
                      const char* cancelDescription) {
    // The row has no parent yet and belongs to the dialog once the caller adds it to its grid. The
    // buttons are children of the dialog from the start and are handed back through the two
    // reference parameters, so the caller can connect them.
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    // The expanding spacer takes the spare width and pushes both buttons to the right edge.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ok = new QPushButton(Tr("OK"), parent);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setMinimumSize(80, 25);
    ok->setAccessibleName(Tr("ok push button"));
    ok->setAccessibleDescription(Tr(okDescription));
    cancel = new QPushButton(Tr("Cancel"), parent);
    // A push button in a dialog is auto-default unless told otherwise, and would take over the
    // Enter key while it has the focus. Turning this off leaves Enter with OK.
    cancel->setAutoDefault(false);
    cancel->setMinimumSize(80, 25);
    cancel->setAccessibleName(Tr("cancel push button"));
    cancel->setAccessibleDescription(Tr(cancelDescription));
    row->addWidget(ok);
    row->addWidget(cancel);
    SwapQtOkCancelButtonsOnMac(ok, cancel);
    SetQtMacSizeFix(ok);
    SetQtMacSizeFix(cancel);
    return row;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// findText gives -1 for an entry that is not in the list, and setCurrentIndex(-1) leaves the box
// blank. A stored tool that is not offered for the file type therefore shows as an empty choice,
// not as some other tool.
void SelectText(QComboBox* combo, const char* text) {
    combo->setCurrentIndex(combo->findText(Tr(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

}  // namespace

// Builds the command line template for a chosen program: the quoted path, then one quoted
// placeholder for each file. With /opt/cmp and 2 placeholders the result is "/opt/cmp" "%1" "%2".
// On failure it warns, returns false and leaves command as it was, so callers must not use it
// then.
bool MOXQuoteToolCommand(const QString& path, int placeholders, QWidget* parent, QString& command) {
    // A quote inside the path would end the quoted part early and split the path into several
    // arguments.
    if (path.contains(QLatin1Char('"'))) {
        Warn(CZQString("The path of the selected application contains a double quote character, which cannot be "
                       "used in a command line.  Choose an application whose path has none."),
             parent);
        return false;
    }
    command = Quoted(path);
    // In "%%1" only the "%1" part is replaced by arg, and the first percent sign stays. For n = 2
    // this gives "%2", the marker the finished command needs.
    for (int n = 1; n <= placeholders; ++n) command += QLatin1Char(' ') + Quoted(QStringLiteral("%%1").arg(n));
    return true;
}

// ---- CMOXUserOptionsDiffMergeDlg ----

CMOXUserOptionsDiffMergeDlg::CMOXUserOptionsDiffMergeDlg(CMOXClientDoc* doc, const CMOXDiffMergeSettings* row,
                                                         QWidget* parent, const CMOXDiffMergeSettingsList* list,
                                                         bool defaultOptions)
    : CMOXDialog(doc, kMOXDialogType_UserOptionsDiffMergeDlg, parent, kFlags),
      m_row(new CMOXDiffMergeSettings()),
      m_list(list),
      m_editing(row != nullptr),
      m_defaultOptions(defaultOptions) {
    // The record is copied, so Cancel, or an OK that fails its checks, leaves the caller's row
    // untouched. The file types and the direction at opening are kept apart, because accept
    // compares them with the edited values to see whether the row's key changed.
    if (row) {
        *m_row = *row;
        m_typesAtOpening = row->m_fileExtensions;
        m_diffAtOpening = row->m_isDiff;
    }
    setModal(true);
    setObjectName(QStringLiteral("UserOptionsDiffMerge"));
    resize(428, 299);
    setAccessibleName(Tr("Diff Merge settings dialog"));
    setAccessibleDescription(Tr("Use this dialog to set diff merge settings"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_editFileExtensions = Edit(this, "File extensions editable text", "Enter file extensions");
    grid->addWidget(RightLabel(this, "&File extensions:", m_editFileExtensions), 0, 0);
    grid->addWidget(m_editFileExtensions, 0, 1, 1, 2);
    grid->addWidget(Hint(this, Tr("Example: *.htm; *.html; *.css")), 1, 1, 1, 2);
    m_comboDiffMerge = Combo(this, "Diff merge combo box", "Select diff merge");
    grid->addWidget(RightLabel(this, "&Diff/Merge", m_comboDiffMerge), 2, 0);
    grid->addWidget(m_comboDiffMerge, 2, 1);
    m_combo2Way = Combo(this, "Two way merge with combo box", "Select two way merge with");
    m_label2Way = RightLabel(this, "&Two-way merge with:", m_combo2Way);
    grid->addWidget(m_label2Way, 3, 0);
    grid->addWidget(m_combo2Way, 3, 1);
    m_edit2WayApp = Edit(this, "Selected application editable text", "Enter selected application");
    m_button2WayBrowse = new QPushButton(Tr("&Browse..."), this);
    // The shortcut is set after the text because setting a button's text replaces its shortcut.
    m_button2WayBrowse->setShortcut(QKeySequence(Tr("Alt+B")));
    m_button2WayBrowse->setAccessibleName(Tr("browse push button"));
    m_button2WayBrowse->setAutoDefault(false);
    grid->addWidget(RightLabel(this, "&Selected application:", m_edit2WayApp), 4, 0);
    grid->addWidget(m_edit2WayApp, 4, 1);
    grid->addWidget(m_button2WayBrowse, 4, 2);
    // The placeholders are shown literally here, so arg must not be called on this string. It
    // reads: Example: "<Full path to application>" "%1" "%2".
    const QString example2 = Tr("Example: ") + Quoted(Tr("<Full path to application>")) + " " + Quoted("%1") + " " +
                             Quoted("%2");
    grid->addWidget(Hint(this, example2), 5, 1, 1, 2);
    m_combo3Way = Combo(this, "Three way merge with combo box", "Select three way merge with");
    m_label3Way = RightLabel(this, "Th&ree-way merge with:", m_combo3Way);
    grid->addWidget(m_label3Way, 6, 0);
    grid->addWidget(m_combo3Way, 6, 1);
    m_edit3WayApp = Edit(this, "Selected three way application editable text", "Enter selected three way application");
    m_label3WayApp = RightLabel(this, "Selected &application:", m_edit3WayApp);
    m_button3WayBrowse = new QPushButton(Tr("Bro&wse..."), this);
    m_button3WayBrowse->setShortcut(QKeySequence(Tr("Alt+W")));
    m_button3WayBrowse->setAccessibleName(Tr("browse three way push button"));
    m_button3WayBrowse->setAutoDefault(false);
    grid->addWidget(m_label3WayApp, 7, 0);
    grid->addWidget(m_edit3WayApp, 7, 1);
    grid->addWidget(m_button3WayBrowse, 7, 2);
    m_label3WayExample = Hint(this, example2 + " " + Quoted("%3"));
    grid->addWidget(m_label3WayExample, 8, 1, 1, 2);
    grid->addLayout(OkCancel(this, m_buttonOK, m_buttonCancel, "save changes to diff merge settings",
                             "cancel changes to diff merge settings"),
                    9, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    setWindowTitle(Tr("Diff/Merge Settings"));
    // Must come last, since it fills and connects the widgets created above.
    InitializeControls();
}

CMOXUserOptionsDiffMergeDlg::~CMOXUserOptionsDiffMergeDlg() = default;

void CMOXUserOptionsDiffMergeDlg::InitializeControls() {
    MOXSetMainProgramIcon(this);
    SetShownTextField(m_editFileExtensions, m_row->m_fileExtensions);
    // A catch-all name is a fixed key that the user may not rename, and a row whose two-way tool
    // is required keeps its file types as well.
    m_editFileExtensions->setEnabled(!m_row->IsAnyCatchAll() && !m_row->m_twoWayRequired);
    m_comboDiffMerge->addItems({Tr("Diff"), Tr("Merge")});
    // The direction can be chosen only for a new row; an existing one stays a diff or a merge row.
    m_comboDiffMerge->setEnabled(!m_editing);
    // The index follows the order of addItems above: 0 is Diff and 1 is Merge.
    m_comboDiffMerge->setCurrentIndex(m_row->m_isDiff ? 0 : 1);
    SetQtMacSizeFix(m_button2WayBrowse);
    SetQtMacSizeFix(m_button3WayBrowse);
    // The activated signal comes only from a choice made by the user, not from setCurrentIndex or
    // clear. The lists can thus be refilled from inside these slots without calling them again.
    connect(m_comboDiffMerge, qOverload<int>(&QComboBox::activated), this, &CMOXUserOptionsDiffMergeDlg::slotChangeDiffMerge);
    connect(m_combo2Way, qOverload<int>(&QComboBox::activated), this, &CMOXUserOptionsDiffMergeDlg::slotChange2Way);
    connect(m_combo3Way, qOverload<int>(&QComboBox::activated), this, &CMOXUserOptionsDiffMergeDlg::slotChange3Way);
    connect(m_button2WayBrowse, &QAbstractButton::clicked, this, &CMOXUserOptionsDiffMergeDlg::slotBrowse2WaySelectedApp);
    connect(m_button3WayBrowse, &QAbstractButton::clicked, this, &CMOXUserOptionsDiffMergeDlg::slotBrowse3WaySelectedApp);
    // QDialog::accept is virtual, so this connection reaches the override in this class with its
    // checks.
    connect(m_buttonOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // The order matters. UpdateControls enables the application fields by the required flags
    // alone, and UpdateButtonEnables then narrows that to rows that use a selected application.
    // The height is taken last, when the three-way widgets have been shown or hidden.
    UpdateControls();
    UpdateButtonEnables();
    setFixedHeight(minimumSizeHint().height());
    m_fixedHeight = true;
}

// Rebuilds one tool list from the row's stored file types and direction, then selects the stored
// tool. Text typed into the extensions field has no effect on the list, because it reaches the row
// only in accept.
void CMOXUserOptionsDiffMergeDlg::FillToolList(QComboBox* combo, bool threeWay) {
    // A three-way list never counts as a diff, so the binary and image comparisons, which only
    // compare, stay out of it.
    const bool diff = !threeWay && m_row->m_isDiff;
    const bool word = false;  // the Word comparison is not offered on this platform
    const bool araxis = true;
    const CZQString& types = m_row->m_fileExtensions;
    // Starting point for ordinary patterns; the catch-all names below narrow it. For binary files
    // a diff row offers Araxis, binary comparison and Guiffy, while a merge row is left with the
    // selected application alone. For graphic files a merge row keeps Araxis but loses Guiffy.
    bool offerAraxis = araxis, offerBinary = diff, offerGuiffy = true, offerImage = diff, offerWord = word;
    if (types.Compare(kTextFiles, true) == 0) {
        offerImage = false;
        offerWord = false;
    } else if (types.Compare(kBinaryFiles, true) == 0) {
        offerAraxis = diff;
        offerGuiffy = diff;
        offerImage = false;
    } else if (types.Compare(kGraphicFiles, true) == 0) {
        offerGuiffy = diff;
        offerWord = false;
    }
    if (threeWay) offerWord = false;
    combo->clear();
    // The entry for no tool is added first and unconditionally, so index 0 is a valid fallback in
    // the switch below.
    combo->addItem(Tr(m_defaultOptions ? kNoDefault : kNotSet));
    if (offerAraxis) combo->addItem(Tr(kAraxis));
    if (offerBinary) combo->addItem(Tr(kBinary));
    if (offerGuiffy) combo->addItem(Tr(kGuiffy));
    if (offerImage) combo->addItem(Tr(kImage));
    if (offerWord) combo->addItem(Tr(kWord));
    combo->addItem(Tr(kSelected));
    const int32_t type = threeWay ? m_row->m_threeWayType : m_row->m_twoWayType;
    switch (type) {
        case CMOXDiffMergeSettings::kBinaryComparison: SelectText(combo, kBinary); break;
        case CMOXDiffMergeSettings::kGuiffy: SelectText(combo, kGuiffy); break;
        case CMOXDiffMergeSettings::kIntegratedImageCompare: SelectText(combo, kImage); break;
        case CMOXDiffMergeSettings::kSelectedApplication: SelectText(combo, kSelected); break;
        case CMOXDiffMergeSettings::kMicrosoftWord:
            if (!threeWay) SelectText(combo, kWord);
            else combo->setCurrentIndex(0);
            break;
        case CMOXDiffMergeSettings::kAraxisMerge: SelectText(combo, kAraxis); break;
        // A type with no case of its own, the unset one included, shows as the first entry.
        default: combo->setCurrentIndex(0); break;
    }
}

// Brings the widgets in line with the row after it is loaded or its direction changes. Callers
// follow it with UpdateButtonEnables, which has the last word on the application fields.
void CMOXUserOptionsDiffMergeDlg::UpdateControls() {
    FillToolList(m_combo2Way, false);
    // The command is shown only while the row really uses a selected application; otherwise the
    // field keeps its present content.
    if (m_row->m_twoWayType == CMOXDiffMergeSettings::kSelectedApplication && !m_row->m_twoWayApp.IsEmpty())
        SetShownTextField(m_edit2WayApp, m_row->m_twoWayApp);
    if (!m_row->m_isDiff && m_row->m_threeWayType == CMOXDiffMergeSettings::kSelectedApplication &&
        !m_row->m_threeWayApp.IsEmpty())
        SetShownTextField(m_edit3WayApp, m_row->m_threeWayApp);
    const bool merge = !m_row->m_isDiff;
    // A diff row has no third file, so the whole three-way group, its example included, is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{m_label3Way, m_combo3Way, m_label3WayApp, m_edit3WayApp,
                                                      m_button3WayBrowse, m_label3WayExample})
        w->setVisible(merge);
    m_combo2Way->setEnabled(!m_row->m_twoWayRequired);
    m_edit2WayApp->setEnabled(!m_row->m_twoWayRequired);
    m_button2WayBrowse->setEnabled(!m_row->m_twoWayRequired);
    m_combo3Way->setEnabled(!m_row->m_threeWayRequired);
    m_edit3WayApp->setEnabled(!m_row->m_threeWayRequired);
    m_button3WayBrowse->setEnabled(!m_row->m_threeWayRequired);
    // The three-way list is filled only for a merge row, and again each time the user switches to
    // merge.
    if (merge) FillToolList(m_combo3Way, true);
    m_label2Way->setText(Tr(m_row->m_isDiff ? "&Compare with:" : "&Two-way merge with:"));
}

// An application field and its browse button are usable only when that side's tool is the selected
// application and the server does not require the setting. It reads the row, so the slots must
// store the new type before calling it.
void CMOXUserOptionsDiffMergeDlg::UpdateButtonEnables() {
    const bool two = m_row->m_twoWayType == CMOXDiffMergeSettings::kSelectedApplication && !m_row->m_twoWayRequired;
    m_edit2WayApp->setEnabled(two);
    m_button2WayBrowse->setEnabled(two);
    const bool three =
        m_row->m_threeWayType == CMOXDiffMergeSettings::kSelectedApplication && !m_row->m_threeWayRequired;
    m_edit3WayApp->setEnabled(three);
    m_button3WayBrowse->setEnabled(three);
}

void CMOXUserOptionsDiffMergeDlg::slotChangeDiffMerge() {
    m_row->m_isDiff = m_comboDiffMerge->currentText() == Tr("Diff");
    UpdateControls();
    UpdateButtonEnables();
    // Showing or hiding the three-way rows changes the height needed, so the fixed height is
    // worked out again.
    setFixedHeight(minimumSizeHint().height());
}

namespace {

// The tool type of a list entry; 0 for a text that names none.
int32_t TypeOfEntry(const QString& text, bool threeWay) {
    // Texts are compared in translated form, as they were added. A blank box matches nothing and
    // ends at 0.
    if (text == Tr(kAraxis)) return CMOXDiffMergeSettings::kAraxisMerge;
    if (text == Tr(kBinary)) return CMOXDiffMergeSettings::kBinaryComparison;
    if (text == Tr(kGuiffy)) return CMOXDiffMergeSettings::kGuiffy;
    if (text == Tr(kImage)) return CMOXDiffMergeSettings::kIntegratedImageCompare;
    if (!threeWay && text == Tr(kWord)) return CMOXDiffMergeSettings::kMicrosoftWord;
    if (text == Tr(kSelected)) return CMOXDiffMergeSettings::kSelectedApplication;
    // Both wordings of the first entry mean the same type; which of them is listed depends on
    // whether default options are being edited.
    if (text == Tr(kNotSet) || text == Tr(kNoDefault)) return CMOXDiffMergeSettings::kNotSet;
    return 0;
}

}  // namespace

void CMOXUserOptionsDiffMergeDlg::slotChange2Way() {
    // A result of 0 leaves the stored type alone, so an unknown text cannot overwrite it.
    if (const int32_t type = TypeOfEntry(m_combo2Way->currentText(), false)) m_row->m_twoWayType = type;
    UpdateButtonEnables();
}

void CMOXUserOptionsDiffMergeDlg::slotChange3Way() {
    if (const int32_t type = TypeOfEntry(m_combo3Way->currentText(), true)) m_row->m_threeWayType = type;
    UpdateButtonEnables();
}

// Shared by both browse buttons: picks a program, turns its path into a command and puts that into
// the row and the field. The field matters most, as accept reads the command back from there.
void CMOXUserOptionsDiffMergeDlg::handleBrowseSelectedApp(QLineEdit* edit, bool threeWay) {
    const QString path = QFileDialog::getOpenFileName(this, Tr("Browser Application?:"), QString(), QString());
    // An empty path means the file dialog was cancelled; the earlier command stays.
    if (path.isEmpty()) return;
    QString command;
    // A two-way tool receives two files and a three-way tool three, hence 2 or 3 placeholders.
    if (!MOXQuoteToolCommand(path, threeWay ? 3 : 2, this, command)) return;
    (threeWay ? m_row->m_threeWayApp : m_row->m_twoWayApp) = CZQStringFromQString(command);
    const int32_t type = threeWay ? m_row->m_threeWayType : m_row->m_twoWayType;
    if (type == CMOXDiffMergeSettings::kSelectedApplication && (!threeWay || !m_row->m_isDiff)) edit->setText(command);
    UpdateButtonEnables();
}

void CMOXUserOptionsDiffMergeDlg::slotBrowse2WaySelectedApp() { handleBrowseSelectedApp(m_edit2WayApp, false); }
void CMOXUserOptionsDiffMergeDlg::slotBrowse3WaySelectedApp() { handleBrowseSelectedApp(m_edit3WayApp, true); }

void CMOXUserOptionsDiffMergeDlg::accept() {
    // The text fields are copied into the row before any check, because both the duplicate search
    // and IsValid work on it. If a check fails, only the private copy has changed, and the next OK
    // copies the fields again.
    m_row->m_fileExtensions = ShownFieldValue(m_editFileExtensions);
    m_row->m_twoWayApp = ShownFieldValue(m_edit2WayApp);
    m_row->m_threeWayApp = ShownFieldValue(m_edit3WayApp);
    // The duplicate search runs only for a new row or a changed key, since a row edited in place
    // could otherwise be reported as a duplicate of itself. Changing just the tool of a "*.htm"
    // diff row skips the search.
    const bool changed = !m_editing || m_row->m_fileExtensions.Compare(m_typesAtOpening, false) != 0 ||
                         m_row->m_isDiff != m_diffAtOpening;
    if (changed && m_list &&
        m_list->FindIndexOfSettingsByFileTypeAndDiffMerge(m_row->m_fileExtensions, m_row->m_isDiff, false) != 0) {
        Warn(CZQString("Error saving file extensions: The file type is already configured."), this);
        return;
    }
    // Stays empty without a client document, so IsValid must accept a check that holds no
    // function.
    CMOXDiffMergeSettings::GraphicTypeCheck isGraphic;
    if (GetClientDoc()) isGraphic = [](const CZQString& extension) {
        // The document class judges whole file names, so a made-up name carries the extension: png
        // becomes x.png.
        CZQString name("x.");
        name.Append(extension);
        return CMOXClientDoc::IsFileAGraphicFile(name, true);
    };
    CZQString error;
    if (!m_row->IsValid(isGraphic, m_editing, error)) {
        Warn(error, this);
        return;
    }
    QDialog::accept();
}

// ---- CMOXUserOptionsViewEditDlg ----

CMOXUserOptionsViewEditDlg::CMOXUserOptionsViewEditDlg(CMOXClientDoc* doc, CMOXViewEditSettings* row,
                                                       QWidget* parent, const CMOXViewEditSettingsList* list,
                                                       bool defaultOptions)
    : CMOXDialog(doc, kMOXDialogType_UserOptionsViewEditDlg, parent, kFlags),
      m_row(row),
      m_list(list),
      m_editing(row != nullptr),
      m_defaultOptions(defaultOptions) {
    // Without a row the dialog edits a new one that it owns. With one, m_row points at the
    // caller's object, which must outlive the dialog and is changed directly by a successful
    // accept.
    if (!m_row) {
        m_owned.reset(new CMOXViewEditSettings());
        m_row = m_owned.get();
    } else {
        m_typesAtOpening = row->m_fileTypes;
        m_viewerAtOpening = row->m_viewer;
    }
    setModal(true);
    setObjectName(QStringLiteral("UserOptionsViewEdit"));
    resize(437, 213);
    setAccessibleName(Tr("View edit settings dialog"));
    setAccessibleDescription(Tr("Use this dialog to set view edit settings"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(9, 9, 9, 9);
    m_editFileExtensions = Edit(this, "File extensions editable text", "Enter file extensions");
    grid->addWidget(RightLabel(this, "&File extensions:", m_editFileExtensions), 0, 0);
    grid->addWidget(m_editFileExtensions, 0, 1, 1, 2);
    grid->addWidget(Hint(this, Tr("Example: *.htm; *.html; *.css")), 1, 1, 1, 2);
    m_comboViewEdit = Combo(this, "View edit combo box", "Select view edit");
    grid->addWidget(RightLabel(this, "&View/Edit:", m_comboViewEdit), 2, 0);
    // Each combo box keeps its own width, a stretch after it.
    const auto comboRow = [&](QComboBox* combo, int row) {
        // The row parameter is a grid line number and hides the constructor's settings pointer of
        // the same name inside this lambda.
        auto* line = new QHBoxLayout;
        line->addWidget(combo);
        line->addStretch(1);
        grid->addLayout(line, row, 1, 1, 2);
    };
    comboRow(m_comboViewEdit, 2);
    m_comboOpenWith = Combo(this, "Open files with combo box ", "Select open files with ");
    grid->addWidget(RightLabel(this, "&Open files with:", m_comboOpenWith), 3, 0);
    comboRow(m_comboOpenWith, 3);
    m_editSelectedApp = Edit(this, "Selected application editable text", "Enter selected application");
    m_labelSelectedApp = RightLabel(this, "&Selected application:", m_editSelectedApp);
    m_buttonBrowse = new QPushButton(Tr("&Browse..."), this);
    m_buttonBrowse->setShortcut(QKeySequence(Tr("Alt+B")));
    m_buttonBrowse->setAccessibleName(Tr("browse push button"));
    m_buttonBrowse->setAccessibleDescription(Tr("browse"));
    m_buttonBrowse->setAutoDefault(false);
    grid->addWidget(m_labelSelectedApp, 4, 0);
    grid->addWidget(m_editSelectedApp, 4, 1);
    grid->addWidget(m_buttonBrowse, 4, 2);
    grid->addWidget(Hint(this, Tr("Example: ") + Quoted(Tr("<Full path to application>")) + " " + Quoted("%1")), 5,
                    1, 1, 2);
    grid->addLayout(OkCancel(this, m_buttonOK, m_buttonCancel, "Save changes to view edit settings",
                             "cancel changes to view edit settings"),
                    6, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    setWindowTitle(Tr("View/Edit Settings"));
    InitializeControls();
}

CMOXUserOptionsViewEditDlg::~CMOXUserOptionsViewEditDlg() = default;

void CMOXUserOptionsViewEditDlg::InitializeControls() {
    MOXSetMainProgramIcon(this);
    m_comboViewEdit->addItems({Tr("View"), Tr("Edit")});
    // The internal viewer/editor is left out for the binary catch-all and for editing under the
    // graphic one; a graphic row with m_viewer set still gets it. The list is built once, which is
    // enough because the view/edit box is locked for the catch-all names below.
    const bool internal = !m_row->IsCatchAll(kBinaryFiles) && (!m_row->IsCatchAll(kGraphicFiles) || m_row->m_viewer);
    if (m_defaultOptions) m_comboOpenWith->addItem(Tr(kNoDefault));
    if (internal) m_comboOpenWith->addItem(Tr(kInternal));
    m_comboOpenWith->addItem(Tr(kAssociated));
    m_comboOpenWith->addItem(Tr(kSelected));
    m_comboViewEdit->setCurrentIndex(m_row->m_viewer ? 0 : 1);
    // A stored choice that the list does not offer leaves the box blank, and accept then keeps
    // that choice.
    switch (m_row->m_choice) {
        case CMOXViewEditSettings::kInternal: SelectText(m_comboOpenWith, kInternal); break;
        case CMOXViewEditSettings::kSelected: SelectText(m_comboOpenWith, kSelected); break;
        case CMOXViewEditSettings::kAssociated: SelectText(m_comboOpenWith, kAssociated); break;
        case CMOXViewEditSettings::kNoDefault: SelectText(m_comboOpenWith, kNoDefault); break;
        default: m_comboOpenWith->setCurrentIndex(0); break;
    }
    SetShownTextField(m_editFileExtensions, m_row->m_fileTypes);
    SetShownTextField(m_editSelectedApp, m_row->m_selected);
    // For a catch-all row only the program can be changed; its name and its view or edit role are
    // fixed.
    if (IsCatchAllName(m_row->m_fileTypes)) {
        m_editFileExtensions->setEnabled(false);
        m_comboViewEdit->setEnabled(false);
    }
    // A required row also locks the program choice, and slotSetEnables keeps its application field
    // and browse button disabled.
    if (m_row->m_required) {
        m_editFileExtensions->setEnabled(false);
        m_comboViewEdit->setEnabled(false);
        m_comboOpenWith->setEnabled(false);
    }
    SetQtMacSizeFix(m_buttonBrowse);
    connect(m_buttonBrowse, &QAbstractButton::clicked, this, &CMOXUserOptionsViewEditDlg::slotBrowseSelectedApp);
    connect(m_comboOpenWith, qOverload<int>(&QComboBox::activated), this, &CMOXUserOptionsViewEditDlg::slotSetEnables);
    connect(m_buttonOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Called by hand because selecting an entry from code does not emit activated.
    slotSetEnables();
    m_fixedHeight = true;
}

// Looks at the box and not at m_choice, since the row is not updated until accept.
void CMOXUserOptionsViewEditDlg::slotSetEnables() {
    const bool on = !m_row->m_required && m_comboOpenWith->currentText() == Tr(kSelected);
    m_labelSelectedApp->setEnabled(on);
    m_editSelectedApp->setEnabled(on);
    m_buttonBrowse->setEnabled(on);
}

void CMOXUserOptionsViewEditDlg::slotBrowseSelectedApp() {
    const QString path = QFileDialog::getOpenFileName(this, Tr("Browse Application?"), QString(), QString());
    if (path.isEmpty()) return;
    QString command;
    // One placeholder, as a viewer or editor opens a single file. The command goes only into the
    // field; the row stays untouched until OK.
    if (MOXQuoteToolCommand(path, 1, this, command)) m_editSelectedApp->setText(command);
}

// Works on local values through all the checks, so a refused OK leaves the row exactly as it was.
// The checks run in order: empty types, duplicate key, pattern syntax, missing application.
void CMOXUserOptionsViewEditDlg::accept() {
    const CZQString types = ShownFieldValue(m_editFileExtensions);
    if (types.IsEmpty()) {
        Warn(CZQString("No file match was specified.  You must select one."), this);
        return;
    }
    const bool viewer = m_comboViewEdit->currentText() == Tr("View");
    // File types and role together form the key, so the same pattern may have one row for viewing
    // and another for editing. An edited row with an unchanged key skips the search, where it
    // could find itself.
    const bool changed =
        !m_editing || types.Compare(m_typesAtOpening, false) != 0 || viewer != m_viewerAtOpening;
    if (changed && m_list && m_list->FindIndexOfSettingsByFileTypeAndViewEditSetting(types, viewer, false) != 0) {
        CZQString text("Error saving file extensions: ");
        text.Append(viewer ? "The file type is already configured for view."
                           : "The file type is already configured for edit.");
        Warn(text, this);
        return;
    }
    // Only real pattern lists, separated by semicolons, go through the syntax check; a catch-all
    // name would not be judged as one. A new row may not take such a name at all, even when no
    // list was passed to search.
    if (!IsCatchAllName(types)) {
        CZQString reason;
        if (!CMOXOptions::IsFileExtensionsStringValid(types, &reason, CZQString(";"))) {
            CZQString text("Error saving file extensions: ");
            text.Append(reason);
            Warn(text, this);
            return;
        }
    } else if (!m_editing) {
        Warn(CZQString("Error saving file extensions: The file type is already configured."), this);
        return;
    }
    const QString openWith = m_comboOpenWith->currentText();
    if (openWith == Tr(kSelected) && m_editSelectedApp->text().isEmpty()) {
        Warn(CZQString("No application was selected.  You must select one."), this);
        return;
    }
    // The row is first written here, after the last check that can refuse the input.
    m_row->m_viewer = viewer;
    // If the box is blank, none of these texts match and m_choice keeps its former value.
    if (openWith == Tr(kInternal)) m_row->m_choice = CMOXViewEditSettings::kInternal;
    else if (openWith == Tr(kAssociated)) m_row->m_choice = CMOXViewEditSettings::kAssociated;
    else if (openWith == Tr(kSelected)) m_row->m_choice = CMOXViewEditSettings::kSelected;
    else if (openWith == Tr(kNoDefault)) m_row->m_choice = CMOXViewEditSettings::kNoDefault;
    m_row->m_fileTypes = types;
    // The command is stored whatever the choice, so it is still there if the user later returns to
    // the selected application.
    m_row->m_selected = ShownFieldValue(m_editSelectedApp);
    QDialog::accept();
}

// ---- CMOXUserOptionsFilterExtensionsDlg ----

CMOXUserOptionsFilterExtensionsDlg::CMOXUserOptionsFilterExtensionsDlg(CMOXClientDoc* doc,
                                                                       CMOXExtensionFilter* filter, QWidget* parent,
                                                                       const CMOXExtensionFilterList*)
    : CMOXDialog(doc, kMOXDialogType_UserOptionsFilterExtensionsDlg, parent, kFlags), m_filter(filter) {
    // A missing filter is replaced by a new one owned by the dialog; otherwise the caller's filter
    // is used in place and must outlive the dialog.
    if (!m_filter) {
        m_owned.reset(new CMOXExtensionFilter());
        m_filter = m_owned.get();
    }
    setModal(true);
    setObjectName(QStringLiteral("UserOptionsFilterExtensions"));
    resize(500, 125);
    setMinimumWidth(500);
    setAccessibleName(Tr("File extensions settings dialog"));
    setAccessibleDescription(Tr("Use file extensions settings dialog"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_editDescription = Edit(this, "Description editable text", "Enter description");
    m_editDescription->setValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 255));
    grid->addWidget(RightLabel(this, "&Description:", m_editDescription), 0, 0);
    grid->addWidget(m_editDescription, 0, 1);
    m_editFileExtensions = Edit(this, "File extensions editable text", "Enter file extensions");
    m_editFileExtensions->setValidator(new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 4096));
    grid->addWidget(RightLabel(this, "&File extensions:", m_editFileExtensions), 1, 0);
    grid->addWidget(m_editFileExtensions, 1, 1);
    grid->addWidget(Hint(this, Tr("Example: *.htm; *.html; *.css"), 12), 2, 1);
    grid->addLayout(OkCancel(this, m_buttonOK, m_buttonCancel, "save changes to file extension settings",
                             "cancel file extension settings"),
                    3, 0, 1, 2);
    setWindowTitle(Tr("File Extension Settings"));
    MOXSetMainProgramIcon(this);
    SetShownTextField(m_editDescription, m_filter->m_description);
    SetShownTextField(m_editFileExtensions, m_filter->m_fileExtensions);
    // Both fields of a required filter are shown but locked, while OK still closes the dialog if
    // the patterns pass the checks.
    if (m_filter->m_required) {
        m_editDescription->setEnabled(false);
        m_editFileExtensions->setEnabled(false);
    }
    connect(m_buttonOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_buttonCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_fixedHeight = true;
}

CMOXUserOptionsFilterExtensionsDlg::~CMOXUserOptionsFilterExtensionsDlg() = default;

void CMOXUserOptionsFilterExtensionsDlg::accept() {
    // The patterns are held in a local value, so the filter keeps its old content when either
    // check below refuses them. The description may be empty, as it is not checked.
    const CZQString patterns = ShownFieldValue(m_editFileExtensions);
    if (patterns.IsEmpty()) {
        Warn(CZQString("No file extensions were specified.  You must enter at least one."), this);
        return;
    }
    CZQString reason;
    if (!CMOXOptions::IsFileExtensionsStringValid(patterns, &reason, CZQString(";"))) {
        CZQString text("Error saving file extensions: ");
        text.Append(reason);
        Warn(text, this);
        return;
    }
    // A required filter keeps the server's values.
    if (!m_filter->m_required) {
        m_filter->m_fileExtensions = patterns;
        m_filter->m_description = ShownFieldValue(m_editDescription);
    }
    QDialog::accept();
}
