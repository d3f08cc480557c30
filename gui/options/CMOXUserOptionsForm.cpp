// The user options dialog's form: the category list, the tab widget with the
// pages built so far, and OK and Cancel. Every control is named by its
// object name and carries an accessible name and description.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/options/CMOXUserOptionsDlg.h"

namespace {

// Looks the text up in the "UserOptions" translation context and returns the source text when no
// translation is found. The lookup happens once, at the call, so a translator installed later does
// not change widgets that are already built. The helpers below take raw source strings and
// translate them here, so callers must not pass text that is already translated.
QString Tr(const char* text) { return QCoreApplication::translate("UserOptions", text); }

// The text without its "&" mnemonic marks.
QString Plain(const char* text) {
    // Translating comes before stripping because a translation may carry its mnemonic on another
    // letter than the source text does. "B&rowse..." becomes "Browse...": only the ampersand goes,
    // while dots, colons and brackets stay, which is why several callers replace the texts derived
    // from it.
    QString plain = Tr(text);
    plain.remove(QLatin1Char('&'));
    return plain;
}

// Gives a widget its object name and accessible texts and returns it with its own type, so that a
// creation can be wrapped and assigned to a typed member in one statement. The name and
// description must already be translated.
template <class T>
T* Named(T* widget, const char* objectName, const QString& name, const QString& description) {
    widget->setObjectName(QString::fromLatin1(objectName));
    // An empty text is skipped, not written, so this helper cannot clear an accessible text that
    // was set earlier. The table in setupUi calls the setters directly for that reason.
    if (!name.isEmpty()) widget->setAccessibleName(name);
    if (!description.isEmpty()) widget->setAccessibleDescription(description);
    return widget;
}

// Derives both accessible texts from the caption. "&Hide snapshot branches" yields the name "hide
// snapshot branches check box" and the description "Hide snapshot branches"; only the name is
// lowercased. The parent owns the box, as with the other widgets made by these helpers.
QCheckBox* Check(QWidget* parent, const char* objectName, const char* text) {
    auto* box = new QCheckBox(Tr(text), parent);
    return Named(box, objectName, Plain(text).toLower() + Tr(" check box"), Plain(text));
}

// Follows the naming rule of Check with a different suffix. The parent matters beyond ownership:
// Qt makes radio buttons with the same parent mutually exclusive by default, so each set of
// choices needs a container of its own, here a group box.
QRadioButton* Radio(QWidget* parent, const char* objectName, const char* text) {
    auto* radio = new QRadioButton(Tr(text), parent);
    return Named(radio, objectName, Plain(text).toLower() + Tr(" radio button"), Plain(text));
}

// Unlike Check, this lowercases the description as well. "&Add..." yields "add... push button" and
// "add...", with the dots kept, so browse buttons get their spoken texts replaced afterwards.
QPushButton* Button(QWidget* parent, const char* objectName, const char* text) {
    auto* button = new QPushButton(Tr(text), parent);
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press it. Turning that off here leaves Enter to the OK button, which setupUi makes the
    // default.
    button->setAutoDefault(false);
    return Named(button, objectName, Plain(text).toLower() + Tr(" push button"), Plain(text).toLower());
}

// The title gives both accessible texts in lower case: "Server Connection" yields "server
// connection groupbox" and "server connection". The controls put into the group should take it as
// their parent, so that hiding or disabling the group also reaches them.
QGroupBox* Group(QWidget* parent, const char* objectName, const char* title) {
    auto* group = new QGroupBox(Tr(title), parent);
    return Named(group, objectName, Plain(title).toLower() + Tr(" groupbox"), Plain(title).toLower());
}

// Sets no accessible texts. With a buddy, the "&" letter in the text becomes a shortcut that moves
// the focus to the buddy, so the buddy has to be created first; callers build the edit or combo
// before its label even where the label stands to its left.
QLabel* Label(QWidget* parent, const char* objectName, const char* text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    if (buddy) label->setBuddy(buddy);
    return label;
}

// Builds the accessible texts from a subject, not from a caption: "java runtime path" yields "java
// runtime path editable text" and "Enter java runtime path". The subject is not passed through
// Plain, so it must not contain mnemonic marks.
QLineEdit* Edit(QWidget* parent, const char* objectName, const char* subject) {
    auto* edit = new QLineEdit(parent);
    return Named(edit, objectName, Tr(subject) + Tr(" editable text"), Tr("Enter ") + Tr(subject));
}

// The client-default selector: "<no default>", "Default", "Required"; shown
// only by the default user options dialog.
QComboBox* DefaultCombo(QWidget* parent, const char* objectName, const char* subject) {
    auto* combo = new QComboBox(parent);
    // The entries get the indexes 0, 1 and 2 in this order, and a new combo stands at index 0,
    // "<no default>". Code that works with the index depends on this order.
    combo->addItems({Tr("<no default>"), Tr("Default"), Tr("Required")});
    const QString text = Tr(subject);
    QString lower = text;
    // Only the first letter is lowered, so that capitals further on survive: "View HTML reports in
    // external web browser" is read as "Select view HTML reports ..." with HTML intact. The check
    // on an empty text guards the access to the first character.
    if (!lower.isEmpty()) lower[0] = lower[0].toLower();
    return Named(combo, objectName, text + Tr(" client default combo box"), Tr("Select ") + lower + Tr(" client default"));
}

// A frame holding a client-default selector, first row of its group.
QFrame* DefaultFrame(QWidget* parent, const char* frameName, const char* comboName, const char* subject,
                     QComboBox*& combo) {
    // The selector is handed back through the combo reference, normally a member of the form,
    // while the frame is the return value. The combo is created as a child of the frame, and
    // setupUi relies on that to find the frame again through parentWidget().
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(frameName));
    auto* row = new QHBoxLayout(frame);
    // Without margins the frame lines up with the other rows of its group, and the row leaves no
    // padding behind when the frame is hidden. The stretch after the combo keeps the combo at its
    // natural width at the left edge.
    row->setContentsMargins(0, 0, 0, 0);
    combo = DefaultCombo(frame, comboName, subject);
    row->addWidget(combo);
    row->addStretch(1);
    return frame;
}

// Makes a new item per call because the layout that receives it takes ownership; one spacer cannot
// be shared by two layouts. It has a preferred width of 40 and grows sideways, which pushes its
// neighbours in the row to the left.
QSpacerItem* HSpacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }
// The vertical counterpart of HSpacer: it takes up spare height, so that the groups or buttons
// above it stay at the top and are not spread over the page.
QSpacerItem* VSpacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

// Appends the page at the end of the tab widget, so the order of the Page calls is the order of
// the tabs. The page comes back without a layout; the caller installs one on it. The tab widget
// must exist before the first call.
QWidget* Page(QTabWidget* tabs, const char* objectName, const char* title) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(objectName));
    tabs->addTab(page, Tr(title));
    return page;
}

}  // namespace

// Builds the whole form on an empty dialog. The tab widget is made first because the page methods
// append to it; after them come the steps that look up finished controls, namely the frame table
// and the accessible texts. The widgets end up owned by the dialog, so the member pointers are
// valid only as long as it lives. Call it once per dialog, since a second call would build a
// second set of controls and try to install another layout.
void Ui_UserOptions::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("UserOptions"));
    dialog->resize(682, 612);
    dialog->setSizeGripEnabled(true);
    dialog->setAccessibleName(Tr("User options dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to set user options"));
    auto* grid = new QGridLayout(dialog);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    auto* top = new QHBoxLayout();
    m_pListViewForTabs = new QTreeWidget(dialog);
    m_pListViewForTabs->setObjectName(QStringLiteral("m_pListViewForTabs"));
    m_pListViewForTabs->setHeaderLabels({Tr("Column1")});
    m_pListViewForTabs->setAccessibleName(Tr("user options menu list"));
    m_pListViewForTabs->setAccessibleDescription(Tr("User options menu"));
    top->addWidget(m_pListViewForTabs);
    m_tabwidgetUserOptions = new QTabWidget(dialog);
    m_tabwidgetUserOptions->setObjectName(QStringLiteral("m_tabwidgetUserOptions"));
    // The stretch factor of 1 gives the extra width of a resized dialog to the pages, while the
    // category list, added with factor 0, stays near its preferred width.
    top->addWidget(m_tabwidgetUserOptions, 1);
    grid->addLayout(top, 0, 0);

    // The order of these calls decides the order of the tabs, because pages are appended. Moving a
    // call moves its tab and changes the indexes of the tabs after it.
    SetupGeneral(dialog);
    SetupDiffMerge(dialog);
    SetupApplicationSettings(dialog);
    SetupViewEdit(dialog);
    SetupFileDialogDefaults(dialog);
    SetupAddFilesExtensions(dialog);
    // Shelve Files follows Add/Find In Files Extensions.
    if (QWidget* shelve = m_tabwidgetUserOptions->findChild<QWidget*>("m_tabShelveFile")) {
        // The lookup above searches recursively, which it must, because a QTabWidget keeps its
        // pages inside an internal stack and not as direct children. If no such page is found, the
        // tab order stays as it is.
        const int at = m_tabwidgetUserOptions->indexOf(shelve);
        // The title has to be read before the removal, because it belongs to the tab and not to
        // the page, and it is lost with the tab.
        const QString title = m_tabwidgetUserOptions->tabText(at);
        // removeTab takes the page out of the tab widget without deleting it, so the same widget
        // can be appended again on the next line. Its controls and the pointers to them stay
        // valid.
        m_tabwidgetUserOptions->removeTab(at);
        m_tabwidgetUserOptions->addTab(shelve, title);
    }
    SetupSourceTree(dialog);
    SetupDisplayFile(dialog);
    SetupMenuPages(dialog);
    SetupLaterPages(dialog);
    // Opens the dialog on General, the first page added. It comes after the last page method
    // because adding or moving tabs can shift indexes.
    m_tabwidgetUserOptions->setCurrentIndex(0);
    // Each client-default frame is its selector's parent.
    const std::pair<QFrame**, QComboBox*> frames[] = {
        {&m_frameServerConnectDefault, m_comboServerConnectDefault},
        {&m_frameHelpSettingsDefault, m_comboHelpSettingsDefault},
        {&m_frameTextFileFormatDefault, m_comboTextFileFormatDefault},
        {&m_frameGuiffyConfigDefault, m_comboGuiffyConfigDefault},
        {&m_frameDiffMergeDefault, m_comboDiffMergeDefault},
        {&m_frameViewEditFileDefault, m_comboViewEditFileDefault},
        {&m_frameAddFilesExtensionsDefault, m_comboAddFilesExtensionsDefault},
        {&m_frameMSWordConfigDefault, m_comboMSWordConfigDefault},
        {&m_frameCodeReviewerDefault, m_comboCodeReviewerConfigDefault},
        {&m_frameSourceTreeGeneralDefault, m_comboSourceTreeGeneralDefault},
        {&m_frameDefaultDoubleClickActionDefault, m_comboDefaultDoubleClickActionDefault},
        {&m_frameDefaultDragDropAction, m_comboDefaultDragDropAction},
        {&m_frameThumbnailFileDetailsDefault, m_comboThumbnailFileDetailsDefault},
        {&m_framePopUpFileDetailsDefault, m_comboPopUpFileDetailsDefault},
    };
    // The table above copies the combo pointers, so it must be built after the page methods have
    // set them. The frame is then found as the combo's parent, since DefaultFrame creates the
    // combo inside it. Selectors placed directly on a page do not belong in the table: their
    // parent is the page, a plain QWidget, and the cast would give null. Frames that a page method
    // already stores itself need no entry.
    for (const auto& frame : frames) *frame.first = qobject_cast<QFrame*>(frame.second->parentWidget());
    // The controls whose accessible texts are not their visible text by the
    // rule of the page helpers (both empty: none at all).
    static const struct {
        // The object name is the key for the lookup and must match, letter for letter, the name
        // given when the control was created. The entry of a renamed control is silently passed
        // over, and the control keeps the texts of its helper.
        const char* object;
        // Untranslated source texts; they go through Tr when applied. That lets the table be
        // static and still follow the language in force each time a dialog is built.
        const char* name;
        const char* description;
    } kOwnTexts[] = {
        {"m_checkAlwaysUser", "always login with this username check box", "Always login with this username"},
        {"m_radioWindowsFmt", "use windows end of line termination radio button",
         "use windows end of line termination"},
        {"m_radioUnixFmt", "use unix end of line termination radio button", "use unix end of line termination"},
        {"m_radioMacFmt", "use macintosh O S 9 end of line termination radio button",
         "use macintosh OS 9 end of line termination"},
        {"m_checkAppendEOL", "append end of line if necessary check box", "append end of line if necessary"},
        {"m_comboGuiffyConfigDefault", "Guiffy configuration client default combo box",
         "Select Guiffy configuration client default"},
        {"m_editJavaRuntimePath", "Java runtime path editable text", "Enter java runtime path"},
        {"m_buttonBrowseJavaRuntimePath", "browse push button", "browse"},
        {"m_editGuiffyPath", "Guiffy path editable text", "Enter guiffy path"},
        {"m_buttonBrowseGuiffyPath", "browse push button", "browse"},
        {"m_spinGuiffyHeap", "Allow guiffy to use up to spin box", "Allow guiffy to use up to "},
        {"m_comboGuiffyLanguage", "Guiffy language combo box", "Select guiffy language"},
        {"m_checkResetGuiffyToolbars", "Use tavrin mox default guiffy toolbars check box",
         "Use Tavrin mox default guiffy toolbars"},
        {"m_comboMSWordConfigDefault", "Microsoft Word configuration client default combo box",
         "Select Microsoft Word configuation client default"},
        {"m_radioCompareAndMerge", "compare and merge radio button", "compare and merge"},
        {"m_radioSideBySide", "side by side radio button", "side by side"},
        {"m_groupCodeReviewer", "", ""},
        {"m_comboCodeReviewerConfigDefault", "Code Review configuration default combo box",
         "Select Code Review configuration default"},
        {"m_checkCodeReviewerIgnoreCase", "", ""},
        {"m_checkCodeReviewerIgnoreWS", "", ""},
        {"m_checkCodeReviewerIgnoreWSAmount", "", ""},
        {"m_radioCodeReviewerDiffAlgorithmNormal", "", ""},
        {"m_radioCodeReviewerDiffAlgorithmMin", "", ""},
        {"m_radioCodeReviewerDiffAlgorithmSpeed", "", ""},
    };
    // Runs after the page methods so that it has the last word. The spin box for the Guiffy heap,
    // for example, is first named "guiffy memory spin box" by its page and ends up as "Allow
    // guiffy to use up to spin box". To change the text of a control listed here, edit the table,
    // not the page method.
    for (const auto& own : kOwnTexts)
        if (auto* w = m_tabwidgetUserOptions->findChild<QWidget*>(QString::fromLatin1(own.object))) {
            // The setters are called directly because Named would skip an entry without text and
            // leave the text derived from the caption in place. Here such an entry clears it.
            w->setAccessibleName(*own.name ? Tr(own.name) : QString());
            w->setAccessibleDescription(*own.description ? Tr(own.description) : QString());
        }

    auto* buttons = new QHBoxLayout();
    // The expanding spacer comes first in the row and so holds OK and Cancel at the right edge.
    buttons->addItem(HSpacer());
    m_buttonOK = new QPushButton(Tr("OK"), dialog);
    m_buttonOK->setObjectName(QStringLiteral("m_buttonOK"));
    m_buttonOK->setAutoDefault(true);
    // Makes OK the button that Enter presses. This works together with the auto-default flag being
    // turned off on Cancel and on the buttons of the pages; a page button that kept the flag could
    // take over Enter while it has the focus.
    m_buttonOK->setDefault(true);
    m_buttonOK->setAccessibleName(Tr("ok push button"));
    m_buttonOK->setAccessibleDescription(Tr("save changes to user options"));
    buttons->addWidget(m_buttonOK);
    m_buttonCancel = new QPushButton(Tr("Cancel"), dialog);
    m_buttonCancel->setObjectName(QStringLiteral("m_buttonCancel"));
    m_buttonCancel->setAutoDefault(false);
    m_buttonCancel->setAccessibleName(Tr("cancel push button"));
    m_buttonCancel->setAccessibleDescription(Tr("cancel changes to user options"));
    buttons->addWidget(m_buttonCancel);
    // Row 1 lies below the row with the category list and the pages, so the two buttons stay
    // visible whichever page is current.
    grid->addLayout(buttons, 1, 0);
}

// Builds the General page from three groups and three loose rows below them. The dialog parameter
// is unnamed because the controls hang from the page, which Page places in the tab widget.
void Ui_UserOptions::SetupGeneral(QDialog*) {
    m_tabGeneral = Page(m_tabwidgetUserOptions, "m_tabGeneral", "General");
    auto* grid = new QGridLayout(m_tabGeneral);

    m_groupServerConnection = Group(m_tabGeneral, "m_groupServerConnection", "Server Connection");
    m_groupServerConnection->setAccessibleDescription(Tr("server connection"));
    auto* server = new QGridLayout(m_groupServerConnection);
    // The client-default frame spans the four columns used by the row for user name and password:
    // check box, edit, label, edit. When the frame is hidden, row 0 collapses and the group starts
    // with the login row.
    server->addWidget(DefaultFrame(m_groupServerConnection, "m_frameServerConnectDefault",
                                   "m_comboServerConnectDefault", "Server connection", m_comboServerConnectDefault),
                      0, 0, 1, 4);
    m_checkAlwaysUser = Check(m_groupServerConnection, "m_checkAlwaysUser", "Always &login with this username:");
    server->addWidget(m_checkAlwaysUser, 1, 0);
    m_editUsername = Edit(m_groupServerConnection, "m_editUsername", "always login with this username");
    // Replaces the description that Edit derived from the subject; the accessible name from Edit
    // stays.
    m_editUsername->setAccessibleDescription(Tr("Enter always login with this Username"));
    // The limit counts characters and holds for text set by code as well as for typing: a longer
    // name is cut to its first 128 characters. The password field below has the same limit.
    m_editUsername->setMaxLength(128);
    server->addWidget(m_editUsername, 1, 1);
    m_editPassword = Edit(m_groupServerConnection, "m_editPassword", "and password");
    // Shows mask characters in place of the typed text. It affects only the display; text() still
    // returns the real characters.
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editPassword->setMaxLength(128);
    m_labelPassword = Label(m_groupServerConnection, "m_labelPassword", "and &password:", m_editPassword);
    m_labelPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    server->addWidget(m_labelPassword, 1, 2);
    server->addWidget(m_editPassword, 1, 3);
    m_checkUseSSO = Check(m_groupServerConnection, "m_checkUseSSO", "Use single sign-on");
    // The rule in Check would keep the hyphen of "sign-on"; this name spells the words separately.
    // The description derived from the caption is left alone.
    m_checkUseSSO->setAccessibleName(Tr("use single sign on check box"));
    server->addWidget(m_checkUseSSO, 2, 0, 1, 4);
    m_checkUseExAuth = Check(m_groupServerConnection, "m_checkUseExAuth", "Use [external authentication]");
    // The caption has square brackets around its variable part, and the rule in Check would carry
    // them into the spoken texts. Both are therefore set by hand, so changing the caption later
    // does not change them.
    m_checkUseExAuth->setAccessibleName(Tr("use external authentication check box"));
    m_checkUseExAuth->setAccessibleDescription(Tr("Use external authentication"));
    server->addWidget(m_checkUseExAuth, 3, 0, 1, 4);
    m_checkCompressTransactions = Check(m_groupServerConnection, "m_checkCompressTransactions",
                                        "&Compress file transfers (recommended for remote users)");
    m_checkCompressTransactions->setAccessibleName(Tr("compression of file transfers check box"));
    m_checkCompressTransactions->setAccessibleDescription(Tr("Compression of file transfers"));
    // Grid rows need not be consecutive. Row 4 holds no item and takes up no height, so this box
    // appears directly under the one in row 3.
    server->addWidget(m_checkCompressTransactions, 5, 0, 1, 4);
    grid->addWidget(m_groupServerConnection, 0, 0, 1, 2);

    m_groupHelp = Group(m_tabGeneral, "m_groupHelp", "Help Settings");
    m_groupHelp->setAccessibleName(Tr("help settings group box"));
    auto* help = new QGridLayout(m_groupHelp);
    help->addWidget(DefaultFrame(m_groupHelp, "m_frameHelpSettingsDefault", "m_comboHelpSettingsDefault",
                                 "Help settings", m_comboHelpSettingsDefault),
                    0, 0, 1, 3);
    m_editBrowser = Edit(m_groupHelp, "m_editBrowser", "browser path");
    m_editBrowser->setAccessibleDescription(Tr("enter browser path"));
    // The mnemonic letter in "&Browser Path:" reaches the edit through the buddy link. The browse
    // button uses "r" instead of "B", so the two shortcuts in this group do not collide.
    m_labelBrowser = Label(m_groupHelp, "m_labelBrowser", "&Browser Path:", m_editBrowser);
    m_labelBrowser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    help->addWidget(m_labelBrowser, 1, 0);
    help->addWidget(m_editBrowser, 1, 1);
    m_buttonBrowseForBrowser = Button(m_groupHelp, "m_buttonBrowseForBrowser", "B&rowse...");
    // The caption ends in dots, which the rule in Button would put into the name as "browse...
    // push button". Both texts are replaced by versions without them.
    m_buttonBrowseForBrowser->setAccessibleName(Tr("browse push button"));
    m_buttonBrowseForBrowser->setAccessibleDescription(Tr("browse"));
    help->addWidget(m_buttonBrowseForBrowser, 1, 2);
    grid->addWidget(m_groupHelp, 1, 0, 1, 2);

    m_groupTextFileFormat = Group(m_tabGeneral, "m_groupTextFileFormat", "Text File Format");
    auto* format = new QVBoxLayout(m_groupTextFileFormat);
    format->addWidget(DefaultFrame(m_groupTextFileFormat, "m_frameTextFileFormatDefault",
                                   "m_comboTextFileFormatDefault", "Text file format", m_comboTextFileFormatDefault));
    // The three line-ending choices exclude each other because they share the group box as parent.
    // The check box for appending an end of line has the same parent but is not part of that
    // exclusion, so it can be combined with any of the three.
    m_radioWindowsFmt = Radio(m_groupTextFileFormat, "m_radioWindowsFmt", "Use &Windows end-of-line termination");
    m_radioUnixFmt = Radio(m_groupTextFileFormat, "m_radioUnixFmt", "Use &Unix end-of-line termination");
    m_radioMacFmt = Radio(m_groupTextFileFormat, "m_radioMacFmt", "Use &Macintosh OS 9 end-of-line termination");
    m_checkAppendEOL = Check(m_groupTextFileFormat, "m_checkAppendEOL", "&Append end-of-line if necessary");
    // The list type is spelled out because the braces mix QRadioButton and QCheckBox pointers,
    // from which no common element type can be deduced. The order in the list is the order on the
    // screen.
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioWindowsFmt, m_radioUnixFmt, m_radioMacFmt, m_checkAppendEOL})
        format->addWidget(w);
    grid->addWidget(m_groupTextFileFormat, 2, 0);
    grid->addItem(HSpacer(), 2, 1);

    auto* comparison = new QHBoxLayout();
    // Made directly and not through DefaultCombo because it holds a setting of its own, not a
    // client default. It leaves this method without entries, so it has no current item until it is
    // filled.
    m_comboComparison = new QComboBox(m_tabGeneral);
    Named(m_comboComparison, "m_comboComparison", Tr("File comparison combo box"), Tr("Select file comparison"));
    m_labelComparison = Label(m_tabGeneral, "m_labelComparison", "&File comparison:", m_comboComparison);
    comparison->addWidget(m_labelComparison);
    comparison->addWidget(m_comboComparison);
    // This selector stands in the row without a frame of its own, and its parent is the page. To
    // hide it, hide the combo itself; hiding its parent would take the whole General page away.
    // The selector for HTML reports below works the same way.
    m_comboFileCompareDefault = DefaultCombo(m_tabGeneral, "m_comboFileCompareDefault", "File comparison");
    comparison->addWidget(m_comboFileCompareDefault);
    comparison->addItem(HSpacer());
    grid->addLayout(comparison, 3, 0, 1, 2);

    auto* reports = new QHBoxLayout();
    m_checkViewHtmlReportsInBrowser =
        Check(m_tabGeneral, "m_checkViewHtmlReportsInBrowser", "&View HTML reports in external Web browser");
    // Spells HTML as separate letters so that a screen reader pronounces them one by one. The
    // visible caption and the description keep the normal spelling.
    m_checkViewHtmlReportsInBrowser->setAccessibleName(Tr("view H T M L reports in external web browser check box"));
    reports->addWidget(m_checkViewHtmlReportsInBrowser);
    m_comboViewHtmlReportsInBrowserDefault = DefaultCombo(m_tabGeneral, "m_comboViewHtmlReportsInBrowserDefault",
                                                          "View HTML reports in external web browser");
    reports->addWidget(m_comboViewHtmlReportsInBrowserDefault);
    reports->addItem(HSpacer());
    grid->addLayout(reports, 4, 0, 1, 2);

    auto* host = new QHBoxLayout();
    m_checkOverrideHostname = Check(m_tabGeneral, "m_checkOverrideHostname", "Override local computer name:");
    // The caption ends in a colon because the edit continues it. The rule in Check would carry the
    // colon into the accessible texts, so both are set without it.
    m_checkOverrideHostname->setAccessibleName(Tr("Override local computer name check box"));
    m_checkOverrideHostname->setAccessibleDescription(Tr("override local computer name"));
    host->addWidget(m_checkOverrideHostname);
    m_editOverrideHostname = Edit(m_tabGeneral, "m_editOverrideHostname", "override computer name");
    m_editOverrideHostname->setAccessibleDescription(Tr("Enter Override Computer Name"));
    host->addWidget(m_editOverrideHostname);
    host->addItem(HSpacer());
    grid->addLayout(host, 5, 0, 1, 2);
    // The spacer in the last row takes the spare height of the page and keeps the rows above it
    // together at the top.
    grid->addItem(VSpacer(), 6, 0);

    // Each call puts the second widget directly after the first, so the chain has to be written
    // from front to back. By default Qt follows the order of creation, which gives the same
    // sequence here; the explicit chain keeps it when the creation code is rearranged. The widgets
    // must already be in the same window.
    QWidget::setTabOrder(m_comboServerConnectDefault, m_checkAlwaysUser);
    QWidget::setTabOrder(m_checkAlwaysUser, m_editUsername);
    QWidget::setTabOrder(m_editUsername, m_editPassword);
    QWidget::setTabOrder(m_editPassword, m_checkUseSSO);
    QWidget::setTabOrder(m_checkUseSSO, m_checkUseExAuth);
    QWidget::setTabOrder(m_checkUseExAuth, m_checkCompressTransactions);
}

namespace {

// Makes a flat table-like list with one text serving as both accessible name and description. The
// caller adds the header labels and the selection mode. Pass true for sorting only where the order
// of the rows carries no meaning, because a sorted view rearranges rows whenever they are added or
// changed.
CMOXTreeWidget* ToolList(QWidget* parent, const char* objectName, const char* name, bool sorting) {
    auto* list = new CMOXTreeWidget(parent, false);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setAccessibleName(Tr(name));
    list->setAccessibleDescription(Tr(name));
    // The rows have no children to unfold, so the space for the expander arrows in front of
    // top-level items is dropped.
    list->setRootIsDecorated(false);
    list->setSortingEnabled(sorting);
    return list;
}

}  // namespace

// Builds a page with a single group: the client default on top, the list of applications at the
// left and its buttons at the right. SetupViewEdit repeats this arrangement, so a change to the
// layout usually concerns both.
void Ui_UserOptions::SetupDiffMerge(QDialog*) {
    m_tabDiffMerge = Page(m_tabwidgetUserOptions, "m_tabDiffMerge", "Diff/Merge");
    auto* column = new QVBoxLayout(m_tabDiffMerge);
    m_groupDiffMerge = Group(m_tabDiffMerge, "m_groupDiffMerge", "Diff/Merge");
    auto* grid = new QGridLayout(m_groupDiffMerge);
    grid->addWidget(DefaultFrame(m_groupDiffMerge, "m_frameDiffMergeDefault", "m_comboDiffMergeDefault",
                                 "Diff merge", m_comboDiffMergeDefault),
                    0, 0, 1, 2);
    m_listDiffMergeApps = ToolList(m_groupDiffMerge, "m_listDiffMergeApps", "Diff merge apps list", true);
    m_listDiffMergeApps->setHeaderLabels({Tr("File Type"), Tr("Diff/Merge"), Tr("Application")});
    // One row at a time can be selected, so Edit and Delete have at most one target.
    m_listDiffMergeApps->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list starts in row 1 and spans four rows, 1 to 4, beside the column of buttons. The
    // buttons take rows 1 to 3 and a spacer takes row 4, which absorbs the spare height and keeps
    // the buttons at the top. Another button needs its own row, a larger span here and the spacer
    // moved down.
    grid->addWidget(m_listDiffMergeApps, 1, 0, 4, 1);
    m_buttonDiffMergeAdd = Button(m_groupDiffMerge, "m_buttonDiffMergeAdd", "&Add...");
    m_buttonDiffMergeEdit = Button(m_groupDiffMerge, "m_buttonDiffMergeEdit", "&Edit...");
    m_buttonDiffMergeDelete = Button(m_groupDiffMerge, "m_buttonDiffMergeDelete", "&Delete");
    grid->addWidget(m_buttonDiffMergeAdd, 1, 1);
    grid->addWidget(m_buttonDiffMergeEdit, 2, 1);
    grid->addWidget(m_buttonDiffMergeDelete, 3, 1);
    grid->addItem(VSpacer(), 4, 1);
    column->addWidget(m_groupDiffMerge);
}

// Has the list and buttons of SetupDiffMerge and adds, below them in the same group, a frame for
// syntax highlighting, font and tab width.
void Ui_UserOptions::SetupViewEdit(QDialog*) {
    m_tabViewEdit = Page(m_tabwidgetUserOptions, "m_tabViewEdit", "View/Edit File");
    auto* column = new QVBoxLayout(m_tabViewEdit);
    m_groupViewEdit = Group(m_tabViewEdit, "m_groupViewEdit", "View/Edit File");
    auto* grid = new QGridLayout(m_groupViewEdit);
    grid->addWidget(DefaultFrame(m_groupViewEdit, "m_frameViewEditFileDefault", "m_comboViewEditFileDefault",
                                 "View edit file", m_comboViewEditFileDefault),
                    0, 0, 1, 2);
    m_listViewEditApps = ToolList(m_groupViewEdit, "m_listViewEditApps", "View edit file list", true);
    m_listViewEditApps->setHeaderLabels({Tr("File Type"), Tr("View/Edit"), Tr("Application")});
    m_listViewEditApps->setSelectionMode(QAbstractItemView::SingleSelection);
    // As on the Diff/Merge page, the list covers rows 1 to 4, with the spacer in row 4 under the
    // three buttons. The frame for the font settings therefore goes into row 5.
    grid->addWidget(m_listViewEditApps, 1, 0, 4, 1);
    m_buttonViewEditAdd = Button(m_groupViewEdit, "m_buttonViewEditAdd", "&Add...");
    m_buttonViewEditEdit = Button(m_groupViewEdit, "m_buttonViewEditEdit", "&Edit...");
    m_buttonViewEditDelete = Button(m_groupViewEdit, "m_buttonViewEditDelete", "&Delete");
    grid->addWidget(m_buttonViewEditAdd, 1, 1);
    grid->addWidget(m_buttonViewEditEdit, 2, 1);
    grid->addWidget(m_buttonViewEditDelete, 3, 1);
    grid->addItem(VSpacer(), 4, 1);

    // Gives the settings below the list a grid of their own, so that their five columns do not
    // have to fit the two columns of the group. The margins are set to zero to line the frame up
    // with the list.
    m_frameFont = new QFrame(m_groupViewEdit);
    m_frameFont->setObjectName(QStringLiteral("m_frameFont"));
    auto* font = new QGridLayout(m_frameFont);
    font->setContentsMargins(0, 0, 0, 0);
    m_checkboxUseSyntaxHighlighting = Check(m_frameFont, "m_checkboxUseSyntaxHighlighting", "Use syntax highlighting");
    m_checkboxUseSyntaxHighlighting->setAccessibleName(Tr("Use syntax highlighting check box"));
    m_checkboxUseSyntaxHighlighting->setChecked(true);
    font->addWidget(m_checkboxUseSyntaxHighlighting, 0, 0, 1, 5);
    auto* size = new QHBoxLayout();
    // Indents the size limit by 16 pixels to show that it refines the highlighting option above
    // it. This is visual only; no link between the two check boxes is made here.
    size->addSpacing(16);
    m_checkboxSyntaxHighlightingFileSizeCheck =
        Check(m_frameFont, "m_checkboxSyntaxHighlightingFileSizeCheck", "Only use for files smaller than:");
    m_checkboxSyntaxHighlightingFileSizeCheck->setChecked(true);
    size->addWidget(m_checkboxSyntaxHighlightingFileSizeCheck);
    // Starts with 1024, which the separate "KB" label to its right turns into a limit of 1024 KB.
    // The field is a plain line edit, so code that reads it gets a string and has to convert it.
    m_lineEditSyntaxHighlightMaxFileSize = new QLineEdit(QStringLiteral("1024"), m_frameFont);
    Named(m_lineEditSyntaxHighlightMaxFileSize, "m_lineEditSyntaxHighlightMaxFileSize",
          Tr("line edit for max file size of syntax highlighted file"), Tr("Enter max file size"));
    m_lineEditSyntaxHighlightMaxFileSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This is the number of characters the field accepts, not the largest size in kilobytes.
    m_lineEditSyntaxHighlightMaxFileSize->setMaxLength(32767);
    m_lineEditSyntaxHighlightMaxFileSize->setMinimumWidth(90);
    size->addWidget(m_lineEditSyntaxHighlightMaxFileSize);
    size->addWidget(new QLabel(Tr("KB"), m_frameFont));
    size->addItem(HSpacer());
    font->addLayout(size, 1, 0, 1, 5);
    m_editViewEditFont = new QLineEdit(m_frameFont);
    Named(m_editViewEditFont, "m_editViewEditFont", Tr("default view edit font editable text"),
          Tr("default view edit font"));
    m_labelViewEditFont = Label(m_frameFont, "m_labelViewEditFont", "Default view/edit font:", m_editViewEditFont);
    m_labelViewEditFont->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_buttonChooseViewEditFont = Button(m_frameFont, "m_buttonChooseViewEditFont", "C&hoose Font...");
    // Row 2 is left empty and takes no height. The font edit spans columns 1 to 3 and the button
    // stands in column 4; this spacing is what lets the tab width row below share the grid.
    font->addWidget(m_labelViewEditFont, 3, 0);
    font->addWidget(m_editViewEditFont, 3, 1, 1, 3);
    font->addWidget(m_buttonChooseViewEditFont, 3, 4);
    m_spinViewEditTabWidth = new QSpinBox(m_frameFont);
    Named(m_spinViewEditTabWidth, "m_spinViewEditTabWidth", Tr("tab width spin box"),
          Tr("Enter a value between 1 and 99 for tab width"));
    // The description above names the same limits, so the two must be changed together. A value
    // outside is clamped: 0 becomes 1 and 120 becomes 99.
    m_spinViewEditTabWidth->setRange(1, 99);
    // The suffix is only displayed. The box shows "4 spaces" while value() returns 4. It starts
    // with a blank to separate it from the number.
    m_spinViewEditTabWidth->setSuffix(Tr(" spaces"));
    m_labelViewEditTabWidth = Label(m_frameFont, "m_labelViewEditTabWidth", "Tab width:", m_spinViewEditTabWidth);
    m_labelViewEditTabWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    font->addWidget(m_labelViewEditTabWidth, 4, 0);
    font->addWidget(m_spinViewEditTabWidth, 4, 1);
    m_comboViewEditTabWidthDefault = DefaultCombo(m_frameFont, "m_comboViewEditTabWidthDefault", "View edit tab width");
    font->addWidget(m_comboViewEditTabWidthDefault, 4, 2);
    // Column 3 takes the spare width. The font edit grows because it spans that column, while the
    // tab width box in column 1 and its selector in column 2 keep their natural size.
    font->setColumnStretch(3, 1);
    grid->addWidget(m_frameFont, 5, 0, 1, 2);
    column->addWidget(m_groupViewEdit);
}

// Builds a list whose rows have an order chosen by the user: one column of buttons moves entries,
// a row below the list adds, edits and deletes them.
void Ui_UserOptions::SetupAddFilesExtensions(QDialog*) {
    m_tabAddFilesExtensions = Page(m_tabwidgetUserOptions, "m_tabAddFilesExtensions", "Add/Find In Files Extensions");
    auto* column = new QVBoxLayout(m_tabAddFilesExtensions);
    // The group box carries no accessible texts of its own.
    m_groupAddFilesExtensions = new QGroupBox(Tr("Add/Find In Files Extensions"), m_tabAddFilesExtensions);
    m_groupAddFilesExtensions->setObjectName(QStringLiteral("m_groupAddFilesExtensions"));
    auto* grid = new QGridLayout(m_groupAddFilesExtensions);
    grid->addWidget(DefaultFrame(m_groupAddFilesExtensions, "m_frameAddFilesExtensionsDefault",
                                 "m_comboAddFilesExtensionsDefault", "Add files extensions",
                                 m_comboAddFilesExtensionsDefault),
                    0, 0, 1, 5);
    m_listAddFileExtensions =
        ToolList(m_groupAddFilesExtensions, "m_listAddFileExtensions", "Add file extensions list", false);
    // ToolList used the list's name as the description too; this gives the description its own
    // wording.
    m_listAddFileExtensions->setAccessibleDescription(Tr("Add files extensions"));
    m_listAddFileExtensions->setHeaderLabels({Tr("Description"), Tr("File Extensions")});
    m_listAddFileExtensions->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list covers rows 1 to 6 and columns 0 to 3, with the move buttons beside it in column 4,
    // rows 1 to 4. The spacer in row 5 keeps those buttons at the top.
    grid->addWidget(m_listAddFileExtensions, 1, 0, 6, 4);
    // The mnemonic letters on this page are T, U, M, B, A, E and D. A new caption should use
    // another letter, because with a shared one Alt plus the letter no longer presses a single
    // button directly.
    m_buttonAddTop = Button(m_groupAddFilesExtensions, "m_buttonAddTop", "&Top");
    m_buttonAddMoveUp = Button(m_groupAddFilesExtensions, "m_buttonAddMoveUp", "Move &Up");
    m_buttonAddMoveDown = Button(m_groupAddFilesExtensions, "m_buttonAddMoveDown", "&Move Down");
    m_buttonAddBottom = Button(m_groupAddFilesExtensions, "m_buttonAddBottom", "&Bottom");
    grid->addWidget(m_buttonAddTop, 1, 4);
    grid->addWidget(m_buttonAddMoveUp, 2, 4);
    grid->addWidget(m_buttonAddMoveDown, 3, 4);
    grid->addWidget(m_buttonAddBottom, 4, 4);
    grid->addItem(VSpacer(), 5, 4);
    auto* buttons = new QHBoxLayout();
    m_buttonAddAdd = Button(m_groupAddFilesExtensions, "m_buttonAddAdd", "&Add...");
    m_buttonAddEdit = Button(m_groupAddFilesExtensions, "m_buttonAddEdit", "&Edit...");
    m_buttonAddDelete = Button(m_groupAddFilesExtensions, "m_buttonAddDelete", "&Delete");
    buttons->addWidget(m_buttonAddAdd);
    buttons->addWidget(m_buttonAddEdit);
    buttons->addWidget(m_buttonAddDelete);
    buttons->addItem(HSpacer());
    // Placed below the last row of the list and limited to its four columns, so the row does not
    // run under the move buttons.
    grid->addLayout(buttons, 8, 0, 1, 4);
    column->addWidget(m_groupAddFilesExtensions);
}

// Builds one page from three groups, for Guiffy, Microsoft Word and code review. Many accessible
// texts set here are provisional, because the table in setupUi replaces them once the pages are
// built.
void Ui_UserOptions::SetupApplicationSettings(QDialog*) {
    m_tabApplicationSettings = Page(m_tabwidgetUserOptions, "m_tabApplicationSettings", "Application Settings");
    auto* column = new QVBoxLayout(m_tabApplicationSettings);

    m_groupGuiffyConfig = Group(m_tabApplicationSettings, "m_groupGuiffyConfig", "Guiffy Configuration");
    auto* guiffy = new QGridLayout(m_groupGuiffyConfig);
    guiffy->addWidget(DefaultFrame(m_groupGuiffyConfig, "m_frameGuiffyConfigDefault", "m_comboGuiffyConfigDefault",
                                   "Guiffy configuration", m_comboGuiffyConfigDefault),
                      0, 0, 1, 3);
    m_labelChangesNeedRestart = Label(m_groupGuiffyConfig, "m_labelChangesNeedRestart",
                                      "Changes made to the Guiffy configuration will not take effect until the "
                                      "Tavrin MOX client is restarted.");
    // Without word wrap the long sentence would force its full width on the page as the minimum,
    // and with it on the whole dialog.
    m_labelChangesNeedRestart->setWordWrap(true);
    guiffy->addWidget(m_labelChangesNeedRestart, 2, 0, 1, 3);
    m_editJavaRuntimePath = Edit(m_groupGuiffyConfig, "m_editJavaRuntimePath", "java runtime path");
    m_labelJavaRuntimePath = Label(m_groupGuiffyConfig, "m_labelJavaRuntimePath", "&Java runtime path:",
                                   m_editJavaRuntimePath);
    m_buttonBrowseJavaRuntimePath = Button(m_groupGuiffyConfig, "m_buttonBrowseJavaRuntimePath", "&Browse...");
    guiffy->addWidget(m_labelJavaRuntimePath, 3, 0);
    guiffy->addWidget(m_editJavaRuntimePath, 3, 1);
    guiffy->addWidget(m_buttonBrowseJavaRuntimePath, 3, 2);
    m_editGuiffyPath = Edit(m_groupGuiffyConfig, "m_editGuiffyPath", "guiffy path");
    m_labelGuiffyPath = Label(m_groupGuiffyConfig, "m_labelGuiffyPath", "G&uiffy path:", m_editGuiffyPath);
    // Takes "r" as its mnemonic because the browse button for the Java path already uses "B". The
    // two buttons share a spoken name, which the table in setupUi sets to "browse push button" for
    // both.
    m_buttonBrowseGuiffyPath = Button(m_groupGuiffyConfig, "m_buttonBrowseGuiffyPath", "B&rowse...");
    guiffy->addWidget(m_labelGuiffyPath, 4, 0);
    guiffy->addWidget(m_editGuiffyPath, 4, 1);
    guiffy->addWidget(m_buttonBrowseGuiffyPath, 4, 2);
    auto* heap = new QHBoxLayout();
    m_spinGuiffyHeap = new QSpinBox(m_groupGuiffyConfig);
    Named(m_spinGuiffyHeap, "m_spinGuiffyHeap", Tr("guiffy memory spin box"), Tr("Select guiffy memory"));
    // A QSpinBox starts with the range 0 to 99, which would clamp larger heap sizes, so the range
    // must be set before any stored value is loaded. Within this range 2048 becomes 1024 and 16
    // becomes 32. The starting value on the next line is 64.
    m_spinGuiffyHeap->setRange(32, 1024);
    m_spinGuiffyHeap->setValue(64);
    m_spinGuiffyHeap->setSuffix(Tr(" MB"));
    m_spinGuiffyHeap->setMinimumWidth(60);
    // The label, the spin box and the label after it read as one sentence: "Allow Guiffy to use up
    // to 64 MB of memory." The words are split over three widgets, so a change to one has to fit
    // the other two.
    m_labelAllowGuiffy = Label(m_groupGuiffyConfig, "m_labelAllowGuiffy", "Allow &Guiffy to use up to ", m_spinGuiffyHeap);
    m_labelGuiffyMB = Label(m_groupGuiffyConfig, "m_labelGuiffyMB", "of memory.");
    heap->addWidget(m_labelAllowGuiffy);
    heap->addWidget(m_spinGuiffyHeap);
    heap->addWidget(m_labelGuiffyMB);
    heap->addItem(HSpacer());
    // Starts in column 1, so the sentence lines up with the path edits above and not with their
    // labels. The language row and the toolbar check box do the same.
    guiffy->addLayout(heap, 5, 1, 1, 2);
    auto* language = new QHBoxLayout();
    // The combo is created without entries. It comes before its label so that it can be the buddy
    // behind the mnemonic "n".
    m_comboGuiffyLanguage = new QComboBox(m_groupGuiffyConfig);
    Named(m_comboGuiffyLanguage, "m_comboGuiffyLanguage", Tr("Guiffy language combo box"), Tr("Select Guiffy language"));
    m_labelGuiffyLanguage = Label(m_groupGuiffyConfig, "m_labelGuiffyLanguage", "Guiffy la&nguage:", m_comboGuiffyLanguage);
    language->addWidget(m_labelGuiffyLanguage);
    language->addWidget(m_comboGuiffyLanguage);
    language->addItem(HSpacer());
    guiffy->addLayout(language, 6, 1, 1, 2);
    m_checkResetGuiffyToolbars =
        Check(m_groupGuiffyConfig, "m_checkResetGuiffyToolbars", "Use Tavrin MOX default Guiffy &toolbars");
    guiffy->addWidget(m_checkResetGuiffyToolbars, 7, 1, 1, 2);
    column->addWidget(m_groupGuiffyConfig);

    m_groupWordConfig = Group(m_tabApplicationSettings, "m_groupWordConfig", "Microsoft Word Configuration");
    auto* word = new QVBoxLayout(m_groupWordConfig);
    word->addWidget(DefaultFrame(m_groupWordConfig, "m_frameMSWordConfigDefault", "m_comboMSWordConfigDefault",
                                 "Microsoft Word configuration", m_comboMSWordConfigDefault));
    m_labelWordConfig = Label(m_groupWordConfig, "m_labelWordConfig",
                              "Microsoft Word document comparison option (requires Word 2003 or later).");
    word->addWidget(m_labelWordConfig);
    m_radioCompareAndMerge = Radio(m_groupWordConfig, "m_radioCompareAndMerge", "Compare and Merge");
    // Gives the pair a definite starting choice. Both radio buttons have the Word group as parent,
    // so checking Side by Side clears this one and one of them stays chosen.
    m_radioCompareAndMerge->setChecked(true);
    m_radioSideBySide = Radio(m_groupWordConfig, "m_radioSideBySide", "Side by Side");
    word->addWidget(m_radioCompareAndMerge);
    word->addWidget(m_radioSideBySide);
    column->addWidget(m_groupWordConfig);

    m_groupCodeReviewer = Group(m_tabApplicationSettings, "m_groupCodeReviewer", "Code Review Configuration");
    auto* review = new QGridLayout(m_groupCodeReviewer);
    review->addWidget(DefaultFrame(m_groupCodeReviewer, "m_frameCodeReviewerDefault",
                                   "m_comboCodeReviewerConfigDefault", "Code review configuration",
                                   m_comboCodeReviewerConfigDefault),
                      0, 0, 1, 3);
    // The group has two columns of choices, each under its own caption in row 2: what to ignore in
    // column 0 and the difference output in column 2. The options fill rows 3 to 5 on both sides,
    // so the two lists line up.
    m_labelCodeReviewerIgnore = Label(m_groupCodeReviewer, "m_labelCodeReviewerIgnore", "Ignore:");
    review->addWidget(m_labelCodeReviewerIgnore, 2, 0);
    m_checkCodeReviewerIgnoreCase = Check(m_groupCodeReviewer, "m_checkCodeReviewerIgnoreCase", "Case differences");
    m_checkCodeReviewerIgnoreWS = Check(m_groupCodeReviewer, "m_checkCodeReviewerIgnoreWS", "White space");
    m_checkCodeReviewerIgnoreWSAmount =
        Check(m_groupCodeReviewer, "m_checkCodeReviewerIgnoreWSAmount", "White space changes");
    review->addWidget(m_checkCodeReviewerIgnoreCase, 3, 0);
    review->addWidget(m_checkCodeReviewerIgnoreWS, 4, 0);
    review->addWidget(m_checkCodeReviewerIgnoreWSAmount, 5, 0);
    m_labelCodeReviewerAlgorithm = Label(m_groupCodeReviewer, "m_labelCodeReviewerAlgorithm", "Differences output:");
    review->addWidget(m_labelCodeReviewerAlgorithm, 2, 2);
    // The three output choices exclude each other through their common parent, the group box. A
    // second, independent set of radio buttons would need another container or a QButtonGroup.
    m_radioCodeReviewerDiffAlgorithmNormal = Radio(m_groupCodeReviewer, "m_radioCodeReviewerDiffAlgorithmNormal", "Normal");
    m_radioCodeReviewerDiffAlgorithmMin =
        Radio(m_groupCodeReviewer, "m_radioCodeReviewerDiffAlgorithmMin", "Minimal (may be slower)");
    m_radioCodeReviewerDiffAlgorithmSpeed = Radio(m_groupCodeReviewer, "m_radioCodeReviewerDiffAlgorithmSpeed",
                                                  "Fast (for large files with scattered differences)");
    review->addWidget(m_radioCodeReviewerDiffAlgorithmNormal, 3, 2);
    review->addWidget(m_radioCodeReviewerDiffAlgorithmMin, 4, 2);
    review->addWidget(m_radioCodeReviewerDiffAlgorithmSpeed, 5, 2);
    // Column 1 holds no controls below the first row. Giving it the stretch makes it a gap that
    // widens with the dialog and keeps the two lists of options apart.
    review->setColumnStretch(1, 1);
    column->addWidget(m_groupCodeReviewer);
    column->addItem(VSpacer());
}

// Builds the page from three groups. The double-click and the drag-and-drop choices sit in
// separate group boxes, which keeps their radio buttons from excluding each other.
void Ui_UserOptions::SetupSourceTree(QDialog*) {
    m_tabSourceTree = Page(m_tabwidgetUserOptions, "m_tabSourceTree", "Source Tree");
    auto* column = new QVBoxLayout(m_tabSourceTree);

    m_groupSourceGeneral = Group(m_tabSourceTree, "m_groupSourceGeneral", "General");
    auto* general = new QGridLayout(m_groupSourceGeneral);
    general->addWidget(DefaultFrame(m_groupSourceGeneral, "m_frameSourceTreeGeneralDefault",
                                    "m_comboSourceTreeGeneralDefault", "Source tree general",
                                    m_comboSourceTreeGeneralDefault),
                       0, 0, 1, 3);
    m_checkAutoRefresh = Check(m_groupSourceGeneral, "m_checkAutoRefresh", "Automatically &refresh view every");
    general->addWidget(m_checkAutoRefresh, 1, 0);
    m_spinAutoRefreshMin = new QSpinBox(m_groupSourceGeneral);
    Named(m_spinAutoRefreshMin, "m_spinAutoRefreshMin", Tr("auto refresh duration spin box"),
          Tr("auto refresh duration"));
    // The lower limit of 1 rules out an interval of zero minutes. The box shows, for example, "5
    // minutes" while value() returns 5.
    m_spinAutoRefreshMin->setRange(1, 999);
    m_spinAutoRefreshMin->setSuffix(Tr(" minutes"));
    m_spinAutoRefreshMin->setMinimumWidth(50);
    // Limits the box to a width between 50 and 100 pixels. Together with the spacer in column 2 it
    // stays close behind the caption, which reads on into it as "Automatically refresh view every
    // 5 minutes".
    m_spinAutoRefreshMin->setMaximumWidth(100);
    general->addWidget(m_spinAutoRefreshMin, 1, 1);
    general->addItem(HSpacer(), 1, 2);
    m_checkHideSnapshotBranches = Check(m_groupSourceGeneral, "m_checkHideSnapshotBranches", "&Hide snapshot branches");
    general->addWidget(m_checkHideSnapshotBranches, 2, 0, 1, 3);
    m_checkShowHiddenBranches = Check(m_groupSourceGeneral, "m_checkShowHiddenBranches", "Show h&idden branches");
    general->addWidget(m_checkShowHiddenBranches, 3, 0, 1, 3);
    m_checkUndoListRecursively = Check(m_groupSourceGeneral, "m_checkUndoListRecursively",
                                       "&Clear List recursively option when selecting a different branch");
    general->addWidget(m_checkUndoListRecursively, 4, 0, 1, 3);
    auto* indented = new QHBoxLayout();
    // The indent of 16 pixels presents the repository option as a refinement of the branch option
    // above it. A grid cell cannot shift its content by itself, hence the small row layout around
    // one check box.
    indented->addSpacing(16);
    m_checkUndoListRecursivelyRepo = Check(m_groupSourceGeneral, "m_checkUndoListRecursivelyRepo",
                                           "C&lear List recursively option when selecting a different repository");
    indented->addWidget(m_checkUndoListRecursivelyRepo);
    general->addLayout(indented, 5, 0, 1, 3);
    column->addWidget(m_groupSourceGeneral);

    m_groupDoubleClick = Group(m_tabSourceTree, "m_groupDoubleClick", "Default Double-Click Action");
    auto* doubleClick = new QVBoxLayout(m_groupDoubleClick);
    doubleClick->addWidget(DefaultFrame(m_groupDoubleClick, "m_frameDefaultDoubleClickActionDefault",
                                        "m_comboDefaultDoubleClickActionDefault", "Default double-click action",
                                        m_comboDefaultDoubleClickActionDefault));
    m_radioDoubleClickView = Radio(m_groupDoubleClick, "m_radioDoubleClickView", "View server copy");
    m_radioDoubleClickEditIfCheckedOut =
        Radio(m_groupDoubleClick, "m_radioDoubleClickEditIfCheckedOut",
              "Edit checked out file or view server copy if file is not checked out");
    m_radioDoubleClickEdit = Radio(m_groupDoubleClick, "m_radioDoubleClickEdit", "Check out file and edit local copy");
    // Adds the choices in display order. They share a group box, so one selection clears the
    // others; no starting choice is made here.
    for (QWidget* w : std::initializer_list<QWidget*>{m_radioDoubleClickView, m_radioDoubleClickEditIfCheckedOut,
                                                      m_radioDoubleClickEdit})
        doubleClick->addWidget(w);
    column->addWidget(m_groupDoubleClick);

    m_groupDragAndDropSourceView =
        Group(m_tabSourceTree, "m_groupDragAndDropSourceView", "Default Drag-and-Drop Action");
    auto* drag = new QVBoxLayout(m_groupDragAndDropSourceView);
    drag->addWidget(DefaultFrame(m_groupDragAndDropSourceView, "m_frameDefaultDragDropAction",
                                 "m_comboDefaultDragDropAction", "Default drag-and-drop action",
                                 m_comboDefaultDragDropAction));
    m_radioDnDSourceShare = Radio(m_groupDragAndDropSourceView, "m_radioDnDSourceShare", "Share");
    m_radioDnDSourceMove = Radio(m_groupDragAndDropSourceView, "m_radioDnDSourceMove", "Move");
    m_radioDnDSourcePrompt = Radio(m_groupDragAndDropSourceView, "m_radioDnDSourcePrompt", "Prompt");
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_radioDnDSourceShare, m_radioDnDSourceMove, m_radioDnDSourcePrompt})
        drag->addWidget(w);
    column->addWidget(m_groupDragAndDropSourceView);
    column->addItem(VSpacer());
}

// Builds two sets of check boxes, the details under thumbnails and those in the pop-up, from
// static tables. Select All and Select None come once for each set.
void Ui_UserOptions::SetupDisplayFile(QDialog*) {
    m_tabDisplayFile = Page(m_tabwidgetUserOptions, "m_tabDisplayFile", "Display File");
    auto* column = new QVBoxLayout(m_tabDisplayFile);

    // Describes one check box. The index of an entry in its table is also the index of the check
    // box in the member array, whereas its place on the screen comes from line and col. The two
    // are independent: move a box by editing its numbers, not by reordering the table.
    struct Box {
        const char* name;
        const char* text;
        int line, col;
    };
    // In the flag order of the records.
    static const Box kThumb[12] = {
        {"m_checkThumbTextIcon", "Status Icon", 1, 1},
        {"m_checkThumbTextFilename", "Filename", 2, 1},
        {"m_checkThumbTextRepository", "Repository", 3, 1},
        {"m_checkThumbTextDimensions", "Dimensions", 3, 2},
        {"m_checkThumbTextVersion", "Version", 4, 1},
        {"m_checkThumbTextStatus", "Status", 1, 2},
        {"m_checkThumbTextSize", "Size", 2, 2},
        {"m_checkThumbTextType", "Type", 4, 2},
        {"m_checkThumbTextLastCheckIn", "Last Check In", 1, 3},
        {"m_checkThumbTextLockedBy", "Checked Out By", 2, 3},
        {"m_checkThumbTextCheckOutLocation", "Check Out Location", 3, 3},
        {"m_checkThumbTextLastModified", "Last Modified", 4, 3},
    };
    // Entry 0 is the switch for the pop-up as a whole. It stands outside the group and the grid,
    // so its position is 0, 0 and is never used; the loop below starts at 1.
    static const Box kTip[11] = {
        {"m_checkShowTooltips", "&Show pop-up file information", 0, 0},
        {"m_checkTooltipFilename", "Filename", 1, 1},
        {"m_checkTooltipRepository", "Repository", 2, 1},
        {"m_checkTooltipVersion", "Version", 3, 1},
        {"m_checkTooltipStatus", "Status", 4, 1},
        {"m_checkTooltipSize", "Size", 1, 2},
        {"m_checkTooltipType", "Type", 2, 2},
        {"m_checkTooltipLastCheckIn", "Last Check In", 3, 2},
        {"m_checkTooltipLockedBy", "Checked Out By", 4, 2},
        {"m_checkTooltipCheckOutLocation", "Check Out Location", 1, 3},
        {"m_checkTooltipLastModified", "Last Modified", 2, 3},
    };

    m_groupTextBeneathThumbnail = Group(m_tabDisplayFile, "m_groupTextBeneathThumbnail", "Thum&bnail File Details");
    // Replaces the name derived from the title. The description still comes from Group, which has
    // already removed the "&" from inside the word.
    m_groupTextBeneathThumbnail->setAccessibleName(Tr("thumbnails file details groupbox"));
    auto* thumb = new QVBoxLayout(m_groupTextBeneathThumbnail);
    thumb->addWidget(DefaultFrame(m_groupTextBeneathThumbnail, "m_frameThumbnailFileDetailsDefault",
                                  "m_comboThumbnailFileDetailsDefault", "Thumbnail file details",
                                  m_comboThumbnailFileDetailsDefault));
    m_labelThumbnailTextDescription = Label(m_groupTextBeneathThumbnail, "m_labelThumbnailTextDescription",
                                            "Displays file information under thumbnail images.");
    thumb->addWidget(m_labelThumbnailTextDescription);
    auto* thumbGrid = new QGridLayout();
    for (int i = 0; i < 12; ++i) {
        m_checkThumbText[i] = Check(m_groupTextBeneathThumbnail, kThumb[i].name, kThumb[i].text);
        thumbGrid->addWidget(m_checkThumbText[i], kThumb[i].line - 1, kThumb[i].col - 1);
    }
    thumb->addLayout(thumbGrid);
    auto* thumbButtons = new QHBoxLayout();
    m_buttonThumbnailSelectAll = Button(m_groupTextBeneathThumbnail, "m_buttonThumbnailSelectAll", "Select All");
    // Only this pair of buttons gets shortcuts. The buttons for the pop-up have the same captions
    // on the same page, and a key sequence shared by two visible buttons is ambiguous to Qt, so
    // neither would be clicked. The sequences go through Tr and can be translated, but the result
    // must stay in a form QKeySequence can parse.
    m_buttonThumbnailSelectAll->setShortcut(QKeySequence(Tr("Ctrl+A")));
    m_buttonThumbnailUnselectAll = Button(m_groupTextBeneathThumbnail, "m_buttonThumbnailUnselectAll", "Select None");
    m_buttonThumbnailUnselectAll->setShortcut(QKeySequence(Tr("Ctrl+N")));
    thumbButtons->addWidget(m_buttonThumbnailSelectAll);
    thumbButtons->addWidget(m_buttonThumbnailUnselectAll);
    thumbButtons->addItem(HSpacer());
    thumb->addLayout(thumbButtons);
    column->addWidget(m_groupTextBeneathThumbnail);

    auto* show = new QHBoxLayout();
    // Takes its name and caption from entry 0 of the table but has the page as its parent, so
    // disabling or hiding the group of pop-up details does not affect this switch.
    m_checkShowTooltips = Check(m_tabDisplayFile, kTip[0].name, kTip[0].text);
    m_checkShowTooltips->setAccessibleName(Tr("show pop up file information check box"));
    show->addWidget(m_checkShowTooltips);
    m_comboShowPopUpFileInfoDefault =
        DefaultCombo(m_tabDisplayFile, "m_comboShowPopUpFileInfoDefault", "Show pop-up file information");
    show->addWidget(m_comboShowPopUpFileInfoDefault);
    show->addItem(HSpacer());
    column->addLayout(show);

    m_groupTooltipText = Group(m_tabDisplayFile, "m_groupTooltipText", "&Pop-up File Details");
    m_groupTooltipText->setAccessibleName(Tr("pop up file details groupbox"));
    auto* tip = new QVBoxLayout(m_groupTooltipText);
    tip->addWidget(DefaultFrame(m_groupTooltipText, "m_framePopUpFileDetailsDefault", "m_comboPopUpFileDetailsDefault",
                                "Pop-up file details", m_comboPopUpFileDetailsDefault));
    m_labelTooltipTextDescription =
        Label(m_groupTooltipText, "m_labelTooltipTextDescription", "Displays pop-up file information.");
    tip->addWidget(m_labelTooltipTextDescription);
    auto* tipGrid = new QGridLayout();
    for (int i = 1; i < 11; ++i) {
        m_checkTooltip[i] = Check(m_groupTooltipText, kTip[i].name, kTip[i].text);
        tipGrid->addWidget(m_checkTooltip[i], kTip[i].line - 1, kTip[i].col - 1);
    }
    tip->addLayout(tipGrid);
    auto* tipButtons = new QHBoxLayout();
    m_buttonPopupSelectAll = Button(m_groupTooltipText, "m_buttonPopupSelectAll", "Select All");
    m_buttonPopupUnselectAll = Button(m_groupTooltipText, "m_buttonPopupUnselectAll", "Select None");
    tipButtons->addWidget(m_buttonPopupSelectAll);
    tipButtons->addWidget(m_buttonPopupUnselectAll);
    tipButtons->addItem(HSpacer());
    tip->addLayout(tipButtons);
    column->addWidget(m_groupTooltipText);
    column->addItem(VSpacer());
}

// Builds three pages of the same shape in one loop: available items at the left, current items at
// the right, and the buttons that move items between and within the lists. The texts, the
// addresses of the members and the frames come from parallel arrays, which must keep the same page
// order: branch, repository, file list.
void Ui_UserOptions::SetupMenuPages(QDialog*) {
    struct Names {
        const char* tab;
        const char* title;
        // Two stems are needed because the file page uses both. Its lists and buttons are named
        // with "File", as in m_buttonFileMenuTop, and its frame and selector with "FileList", as
        // in m_frameFileListMenuDefault. On the other two pages the stems are equal.
        const char* name;       // Branch, Repo, File
        const char* frameName;  // Branch, Repo, FileList
        const char* subject;
        const char* availableName;
        const char* availableDescription;
        const char* currentName;
        const char* currentDescription;
    };
    const Names pages[] = {
        {"m_tabBranchMenu", "Branch Menu", "Branch", "Branch", "Branch menu", "Available branch menu items list",
         "Available branch menu items", "Current Branch menu items list", "Current branch menu"},
        {"m_tabRepositoryMenu", "Repository Menu", "Repo", "Repo", "Repository menu",
         "Available Repository menu items list", "Available Repository menu items",
         "Current repository menu items list", "Current repository menu items"},
        {"m_tabFileListMenu", "File List Menu", "File", "FileList", "File list menu", "Available File Menu items list",
         "Available File Menu items", "Current file menu items list", "Current file menu items"},
    };
    // Holds the addresses of the form's member pointers, so the loop can store each new widget in
    // the right member. The pointers behind them have no usable value until the loop has assigned
    // them.
    struct Members {
        QWidget** tab;
        QComboBox** combo;
        QLabel** availableLabel;
        QListWidget** available;
        QLabel** currentLabel;
        QListWidget** current;
        QPushButton** buttons[7];  // add, remove, top, up, down, bottom, reset
    };
    // Each row must name the members of the page at the same index in the table above. A mix-up
    // would compile, since the types agree, and would connect the controls of one menu to the
    // members of another.
    const Members members[] = {
        {&m_tabBranchMenu, &m_comboBranchMenuDefault, &m_labelAvailableBranchMenuItems,
         &m_listwidgetAvailableBranchMenuItems, &m_labelCurrentBranchMenuItems, &m_listwidgetCurrentBranchMenuItems,
         {&m_buttonBranchMenuAddItem, &m_buttonBranchMenuRemoveItem, &m_buttonBranchMenuTop, &m_buttonBranchMenuMoveUp,
          &m_buttonBranchMenuMoveDown, &m_buttonBranchMenuBottom, &m_buttonBranchMenuReset}},
        {&m_tabRepositoryMenu, &m_comboRepoMenuDefault, &m_labelAvailableRepoMenuItems,
         &m_listwidgetAvailableRepoMenuItems, &m_labelCurrentRepoMenuItems, &m_listwidgetCurrentRepoMenuItems,
         {&m_buttonRepoMenuAddItem, &m_buttonRepoMenuRemoveItem, &m_buttonRepoMenuTop, &m_buttonRepoMenuMoveUp,
          &m_buttonRepoMenuMoveDown, &m_buttonRepoMenuBottom, &m_buttonRepoMenuReset}},
        {&m_tabFileListMenu, &m_comboFileListMenuDefault, &m_labelAvailableFileMenuItems,
         &m_listwidgetAvailableFileMenuItems, &m_labelCurrentFileMenuItems, &m_listwidgetCurrentFileMenuItems,
         {&m_buttonFileMenuAddItem, &m_buttonFileMenuRemoveItem, &m_buttonFileMenuTop, &m_buttonFileMenuMoveUp,
          &m_buttonFileMenuMoveDown, &m_buttonFileMenuBottom, &m_buttonFileMenuReset}},
    };
    // Must follow the same page order as the two tables, because the loop uses one index for all
    // three.
    QFrame** frames[] = {&m_frameBranchMenuDefault, &m_frameRepoMenuDefault, &m_frameFileListMenuDefault};
    // Captions and the accessible descriptions the buttons carry.
    const char* const captions[7] = {">>", "<<", "&Top", "Move &Up", "&Move Down", "&Bottom", "&Reset"};
    // Spoken in place of the captions, since ">>" and "<<" say nothing when read aloud. The
    // position must match the caption, the suffix and the button slot with the same index.
    const char* const spoken[7] = {"add menu item", "remove menu item", "top", "move up", "move down", "bottom",
                                   "reset"};
    // Completes the object names: page 1 and button 3 give "m_button" + "Repo" + "Menu" +
    // "MoveUp", that is m_buttonRepoMenuMoveUp.
    const char* const suffixes[7] = {"AddItem", "RemoveItem", "Top", "MoveUp", "MoveDown", "Bottom", "Reset"};
    for (int m = 0; m < 3; ++m) {
        const Names& n = pages[m];
        const Members& w = members[m];
        QWidget* page = Page(m_tabwidgetUserOptions, n.tab, n.title);
        *w.tab = page;
        auto* grid = new QGridLayout(page);
        // The composed names are kept in local variables because constData() points into them. The
        // pointer must stay valid during the call, where the text is copied into a QString; after
        // that the array may go.
        const QByteArray frameName = QByteArray("m_frame") + n.frameName + "MenuDefault";
        const QByteArray comboName = QByteArray("m_combo") + n.frameName + "MenuDefault";
        *frames[m] = DefaultFrame(page, frameName.constData(), comboName.constData(), n.subject, *w.combo);
        grid->addWidget(*frames[m], 0, 0, 1, 4);

        // The available items are kept sorted, since their order has no meaning, and several can
        // be selected at once. The label is made after the list so that the list can be its buddy,
        // yet it is added to the layout first and appears above it.
        auto* left = new QVBoxLayout();
        const QByteArray availableLabel = QByteArray("m_labelAvailable") + n.name + "MenuItems";
        const QByteArray availableList = QByteArray("m_listwidgetAvailable") + n.name + "MenuItems";
        *w.available = Named(new QListWidget(page), availableList.constData(), Tr(n.availableName),
                             Tr(n.availableDescription));
        (*w.available)->setSelectionMode(QAbstractItemView::ExtendedSelection);
        (*w.available)->setSortingEnabled(true);
        *w.availableLabel = Label(page, availableLabel.constData(), "Available menu items:", *w.available);
        left->addWidget(*w.availableLabel);
        left->addWidget(*w.available);
        grid->addLayout(left, 1, 0);

        // Sorting is off for the current items because their order is the setting itself. A sorted
        // list would undo the work of Top, Move Up, Move Down and Bottom.
        auto* right = new QVBoxLayout();
        const QByteArray currentLabel = QByteArray("m_labelCurrent") + n.name + "MenuItems";
        const QByteArray currentList = QByteArray("m_listwidgetCurrent") + n.name + "MenuItems";
        *w.current =
            Named(new QListWidget(page), currentList.constData(), Tr(n.currentName), Tr(n.currentDescription));
        (*w.current)->setSelectionMode(QAbstractItemView::ExtendedSelection);
        (*w.current)->setSortingEnabled(false);
        *w.currentLabel = Label(page, currentLabel.constData(), "Current menu items:", *w.current);
        right->addWidget(*w.currentLabel);
        right->addWidget(*w.current);
        grid->addLayout(right, 1, 2);

        for (int b = 0; b < 7; ++b) {
            const QByteArray objectName = QByteArray("m_button") + n.name + "Menu" + suffixes[b];
            // Created directly, not through Button, because the spoken texts come from their own
            // array and cannot be derived from captions such as ">>". That is why the auto-default
            // flag has to be turned off here again.
            auto* button = new QPushButton(Tr(captions[b]), page);
            button->setAutoDefault(false);
            QString name = Tr(spoken[b]) + Tr(" push button");
            QString description = Tr(spoken[b]);
            // The form's own deviations, kept as they stand.
            if (m == 2 && b == 0) description = Tr("add menu button");
            // Index m is the page and b the button, so 2 and 2 mean Top on the File List page,
            // while 1 and 3 mean Move Up on the Repository page. If a page or button is inserted,
            // these conditions have to be renumbered.
            if (m == 2 && b == 2) name = Tr("top push  button");
            if (m == 1 && b == 3) description = Tr("move_up");
            *w.buttons[b] = Named(button, objectName.constData(), name, description);
        }
        // Equal spacers above and below hold the add and remove buttons at mid-height between the
        // two lists.
        auto* middle = new QVBoxLayout();
        middle->addItem(VSpacer());
        middle->addWidget(*w.buttons[0]);
        middle->addWidget(*w.buttons[1]);
        middle->addItem(VSpacer());
        grid->addLayout(middle, 1, 1);
        auto* moves = new QVBoxLayout();
        moves->addItem(VSpacer());
        // Buttons 2 to 5 are the four moves. They are centred by the spacers around them, and
        // button 6, Reset, follows the second spacer and so stands apart at the bottom.
        for (int b = 2; b < 6; ++b) moves->addWidget(*w.buttons[b]);
        moves->addItem(VSpacer());
        moves->addWidget(*w.buttons[6]);
        grid->addLayout(moves, 1, 3);
        // The two list columns share the extra width equally; the button columns 1 and 3 keep
        // their natural width.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(2, 1);
    }
}

// Builds the last four pages: Integration, Proxy Server, File Manager Settings and Plug-ins. Where
// a page has a client-default frame, the result of DefaultFrame is stored right away, so these
// frames do not appear in the table in setupUi.
void Ui_UserOptions::SetupLaterPages(QDialog*) {
    // Integration: the Finder services and the links from the desktop; the
    // other platforms' rows are in the form but never shown.
    m_tabIntegration = Page(m_tabwidgetUserOptions, "m_tabIntegration", "Integration");
    auto* integration = new QGridLayout(m_tabIntegration);
    m_checkFinderAddin = Check(m_tabIntegration, "m_checkFinderAddin", "Enable &file manager plug-in");
    m_checkFinderAddin->setAccessibleName(Tr("enable file manager plug in check box"));
    integration->addWidget(m_checkFinderAddin, 0, 0, 1, 2);
    m_checkZAZODefault = Check(m_tabIntegration, "m_checkZAZODefault", "Make &Tavrin MOX my default ZAZO provider");
    integration->addWidget(m_checkZAZODefault, 0, 2);
    // Makes the explanatory labels of the Integration page. It reads m_tabIntegration when called,
    // so the page must be created before its first use. Word wrap matters here because an
    // unwrapped hint would set the minimum width of the page.
    auto wrapped = [this](const char* name, const char* text) {
        QLabel* label = Label(m_tabIntegration, name, text);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    m_labelRestartMacOS =
        wrapped("m_labelRestartMacOS", "You must restart your computer for the change to take effect.");
    // The check boxes span columns 0 and 1, while the hints start in column 1. Each hint therefore
    // appears indented under the option it explains.
    integration->addWidget(m_labelRestartMacOS, 1, 1);
    m_labelZAZODefault = wrapped("m_labelZAZODefault",
                                 "Select this option to have access to Tavrin MOX from Visual Studio or other IDEs "
                                 "that support the ZAZO interface.");
    integration->addWidget(m_labelZAZODefault, 1, 2);
    m_checkOfficeAddin = Check(m_tabIntegration, "m_checkOfficeAddin", "Enable &Microsoft Office plug-in");
    integration->addWidget(m_checkOfficeAddin, 2, 0, 1, 2);
    m_labelRestartOffice =
        wrapped("m_labelRestartOffice",
                "After selecting this option, close and restart all Microsoft Office applications, including "
                "Outlook if Word is the default editor.");
    integration->addWidget(m_labelRestartOffice, 3, 1);
    m_checkExplorerAddin = Check(m_tabIntegration, "m_checkExplorerAddin", "Enable &Windows Explorer plug-in");
    integration->addWidget(m_checkExplorerAddin, 4, 0, 1, 2);
    m_labelRestartWindows =
        wrapped("m_labelRestartWindows",
                "To make this setting change effective, click OK, then log out of then back into Windows.");
    integration->addWidget(m_labelRestartWindows, 5, 1);
    m_checkTMOXProtocol = Check(m_tabIntegration, "m_checkTMOXProtocol", "&Enable tmox:// protocol");
    integration->addWidget(m_checkTMOXProtocol, 6, 0, 1, 2);
    // Built without Check, so no accessible name or description is set on it; the caption is the
    // only text it carries.
    m_checkOpenHyperlinksInExistingWindow =
        new QCheckBox(Tr("Open hyperlinks in existing Source View window"), m_tabIntegration);
    m_checkOpenHyperlinksInExistingWindow->setObjectName(QStringLiteral("m_checkOpenHyperlinksInExistingWindow"));
    // The fixed width of 20 gives column 0 its size, since the check boxes above span two columns.
    // It is the source of the indent for the hints and for this last option.
    integration->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 7, 0);
    integration->addWidget(m_checkOpenHyperlinksInExistingWindow, 7, 1);
    integration->setColumnStretch(1, 1);
    integration->addItem(VSpacer(), 8, 0, 1, 3);

    // Proxy Server
    m_tabProxy = Page(m_tabwidgetUserOptions, "m_tabProxy", "Proxy Server");
    auto* proxy = new QGridLayout(m_tabProxy);
    m_groupProxy = Group(m_tabProxy, "m_groupProxy", "Proxy Server");
    auto* choices = new QVBoxLayout(m_groupProxy);
    m_frameProxyServerDefault = DefaultFrame(m_groupProxy, "m_frameProxyServerDefault", "m_comboProxyServerDefault",
                                             "Proxy server", m_comboProxyServerDefault);
    choices->addWidget(m_frameProxyServerDefault);
    // The three proxy choices have m_groupProxy as their parent and exclude each other, even
    // though the second one sits in a nested row.
    m_radioProxyDefault = Radio(m_groupProxy, "m_radioProxyDefault", "Use proxy server defined by administrator");
    choices->addWidget(m_radioProxyDefault);
    auto* specific = new QHBoxLayout();
    // The object name goes to a layout, not to a widget. A lookup for a QWidget or QFrame with
    // this name finds nothing, and the row cannot be hidden as a unit through it.
    specific->setObjectName(QStringLiteral("m_frameProxySpecific"));
    // Parented to the group box and not to a frame around the row. Inside a container of its own
    // it would leave the exclusive set, and two proxy choices could be on at once.
    m_radioProxySpecific = Radio(m_groupProxy, "m_radioProxySpecific", "Use selected proxy server:");
    specific->addWidget(m_radioProxySpecific);
    // Starts without entries, so the servers have to be added before there is anything to choose.
    m_comboProxySpecific = Named(new QComboBox(m_groupProxy), "m_comboProxySpecific",
                                 Tr("use selected proxy server name combo box"),
                                 Tr(" select use selected Proxy server name"));
    specific->addWidget(m_comboProxySpecific);
    specific->addItem(HSpacer());
    choices->addLayout(specific);
    m_radioProxyNone = Radio(m_groupProxy, "m_radioProxyNone", "Do not use proxy server");
    choices->addWidget(m_radioProxyNone);
    // Starts without text and so shows nothing until a message is set. Wrapping lets a long
    // message use several lines and not widen the page.
    m_labelProxyError = Label(m_groupProxy, "m_labelProxyError", "");
    m_labelProxyError->setWordWrap(true);
    {
        // Works on a copy, because palette() gives read-only access, and hands the copy back at
        // the end. Red is set for both the active and the inactive window state, so a message does
        // not change colour when the dialog loses the focus; a disabled label turns grey.
        QPalette palette = m_labelProxyError->palette();
        palette.setColor(QPalette::Active, QPalette::WindowText, QColor(255, 0, 0));
        palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(255, 0, 0));
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(106, 104, 100));
        m_labelProxyError->setPalette(palette);
    }
    choices->addWidget(m_labelProxyError);
    proxy->addWidget(m_groupProxy, 0, 0, 1, 2);
    m_checkProxyCompress = Check(m_tabProxy, "m_checkProxyCompress", "Compress file transfers from proxy server");
    proxy->addWidget(m_checkProxyCompress, 1, 0);
    // Belongs to the check box in the same row and has no frame, so it must be shown or hidden
    // through the combo itself.
    m_comboCompressFileTransProxyDefault =
        DefaultCombo(m_tabProxy, "m_comboCompressFileTransProxyDefault", "Compress proxy file transfers");
    proxy->addWidget(m_comboCompressFileTransProxyDefault, 1, 1);
    proxy->addItem(VSpacer(), 2, 0, 1, 2);

    // File Manager Settings
    m_tabFileManager = Page(m_tabwidgetUserOptions, "m_tabFileManager", "File Manager Settings");
    // The page widget itself gets accessible texts here, in addition to those of the group box
    // inside it.
    m_tabFileManager->setAccessibleName(Tr("File Manager tab"));
    m_tabFileManager->setAccessibleDescription(Tr("File manager"));
    auto* manager = new QGridLayout(m_tabFileManager);
    m_groupFileManager = Group(m_tabFileManager, "m_groupFileManager", "File Manager Settings");
    m_groupFileManager->setAccessibleName(Tr("File Manager Settings groupbox"));
    auto* managerGrid = new QGridLayout(m_groupFileManager);
    m_frameFileManagerSettingsDefault =
        DefaultFrame(m_groupFileManager, "m_frameFileManagerSettingsDefault", "m_comboFileManagerSettingsDefault",
                     "File manager settings", m_comboFileManagerSettingsDefault);
    managerGrid->addWidget(m_frameFileManagerSettingsDefault, 0, 0, 1, 3);
    m_labelFileManager = Label(m_groupFileManager, "m_labelFileManager", "This setting only affects Linux clients.");
    managerGrid->addWidget(m_labelFileManager, 1, 0, 1, 2);
    // Uses Named directly, not Edit, because the description is worded with a capital in "Enter
    // File manager command", which the shared subject of Edit would also put into the name in
    // another form.
    m_editFileManagerCommand = Named(new QLineEdit(m_groupFileManager), "m_editFileManagerCommand",
                                     Tr("File manager command editable text"), Tr("Enter File manager command"));
    m_labelFileManagerCommand =
        Label(m_groupFileManager, "m_labelFileManagerCommand", "File manager command:", m_editFileManagerCommand);
    m_labelFileManagerCommand->setAccessibleName(Tr("File manager command label"));
    managerGrid->addWidget(m_labelFileManagerCommand, 2, 0);
    managerGrid->addWidget(m_editFileManagerCommand, 2, 1);
    m_buttonBrowseFileManager = Button(m_groupFileManager, "m_buttonBrowseFileManager", "Browse...");
    m_buttonBrowseFileManager->setAccessibleName(Tr("Browse push button"));
    m_buttonBrowseFileManager->setAccessibleDescription(Tr("Browse"));
    managerGrid->addWidget(m_buttonBrowseFileManager, 2, 2);
    // The "%1" is meant to be read by the user as the placeholder to type into the command. The
    // text must not be passed through QString::arg, which would replace both occurrences. The same
    // holds for the accessible texts of this label below.
    m_labelFileManagerExample =
        Label(m_groupFileManager, "m_labelFileManagerExample",
              "%1 will be replaced with the working directory path\nExample: /usr/bin/konqueror %1");
    {
        // Changes a copy of the current font, so family and size stay as they are and only the
        // slant differs.
        QFont italic = m_labelFileManagerExample->font();
        italic.setItalic(true);
        m_labelFileManagerExample->setFont(italic);
    }
    m_labelFileManagerExample->setAccessibleName(Tr("Using %1"));
    m_labelFileManagerExample->setAccessibleDescription(Tr("%1 will be replaced with the working directory path"));
    managerGrid->addWidget(m_labelFileManagerExample, 3, 1);
    manager->addWidget(m_groupFileManager, 0, 0);
    manager->addItem(VSpacer(), 1, 0);

    // Plug-ins
    m_tabPlugins = Page(m_tabwidgetUserOptions, "m_tabPlugins", "Plug-ins");
    auto* plugins = new QVBoxLayout(m_tabPlugins);
    m_groupPluginDirectories = Group(m_tabPlugins, "m_groupPluginDirectories", "Plug-in Directories");
    auto* folders = new QGridLayout(m_groupPluginDirectories);
    m_framePluginDirDefault = DefaultFrame(m_groupPluginDirectories, "m_framePluginDirDefault",
                                           "m_comboPluginDirDefault", "Plug-in directories", m_comboPluginDirDefault);
    folders->addWidget(m_framePluginDirDefault, 0, 0, 1, 2);
    // The "%s" is still in the label text when this method returns. The directory has to be filled
    // in afterwards by replacing it in the text, and a translation must keep the placeholder.
    m_labelPluginDirectories =
        Label(m_groupPluginDirectories, "m_labelPluginDirectories",
              "Plug-ins are loaded from the \"%s\" directory by default. You can add additional plug-in "
              "directories. You must restart the Tavrin MOX client for the changes to take effect.");
    m_labelPluginDirectories->setWordWrap(true);
    folders->addWidget(m_labelPluginDirectories, 1, 0, 1, 2);
    m_listwidgetPluginDirectories = Named(new QListWidget(m_groupPluginDirectories), "m_listwidgetPluginDirectories",
                                          Tr("Plug in directories list"), Tr("Plug in directories"));
    // Several directories can be selected and handled together, which fits the plural in the
    // tooltip of the Delete button.
    m_listwidgetPluginDirectories->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Spans rows 2 to 4 beside the two buttons; the spacer in row 4 of column 1 keeps Add and
    // Delete at the top.
    folders->addWidget(m_listwidgetPluginDirectories, 2, 0, 3, 1);
    m_buttonAddPluginDirectory = Button(m_groupPluginDirectories, "m_buttonAddPluginDirectory", "&Add");
    m_buttonAddPluginDirectory->setToolTip(Tr("Add a plug-in directory"));
    m_buttonAddPluginDirectory->setAccessibleName(Tr("Add push button"));
    m_buttonAddPluginDirectory->setAccessibleDescription(Tr("Add "));
    folders->addWidget(m_buttonAddPluginDirectory, 2, 1);
    m_buttonDeletePluginDirectory = Button(m_groupPluginDirectories, "m_buttonDeletePluginDirectory", "&Delete");
    m_buttonDeletePluginDirectory->setToolTip(Tr("Delete plug-in directories"));
    m_buttonDeletePluginDirectory->setAccessibleName(Tr("Delete push button"));
    m_buttonDeletePluginDirectory->setAccessibleDescription(Tr("Delete"));
    folders->addWidget(m_buttonDeletePluginDirectory, 3, 1);
    folders->addItem(VSpacer(), 4, 1);
    plugins->addWidget(m_groupPluginDirectories);
    m_groupPluginStatus = Group(m_tabPlugins, "m_groupPluginStatus", "Plug-in Status");
    auto* status = new QVBoxLayout(m_groupPluginStatus);
    m_treewidgetPluginStatus = Named(new CMOXTreeWidget(m_groupPluginStatus, false), "m_treewidgetPluginStatus",
                                     Tr("Plug in status list"), Tr("Plug in status"));
    // The status list is for reading only, so its rows cannot be selected. It has no child rows to
    // unfold either, hence no space for expanders. Columns and rows are not set up here.
    m_treewidgetPluginStatus->setSelectionMode(QAbstractItemView::NoSelection);
    m_treewidgetPluginStatus->setRootIsDecorated(false);
    status->addWidget(m_treewidgetPluginStatus);
    // The "%s" stands in the address of the link and must be replaced with the location of the log
    // before the link can lead anywhere. Whoever does this should keep the surrounding markup.
    m_labelPluginStatusError =
        Label(m_groupPluginStatus, "m_labelPluginStatusError",
              "Errors were encountered while loading plug-ins. Review the <a href=\"%s\">plug-in startup log</a> "
              "for information.");
    // Fixes the format so that the anchor is rendered as a link and the text is not subject to
    // format detection. External links are not switched on, so a click emits linkActivated and a
    // slot has to open the log.
    m_labelPluginStatusError->setTextFormat(Qt::RichText);
    status->addWidget(m_labelPluginStatusError);
    plugins->addWidget(m_groupPluginStatus);
}
