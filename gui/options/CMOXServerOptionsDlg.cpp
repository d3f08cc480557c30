/*
 * Builds, fills and reads back the server options dialog. The constructor creates the form, wires
 * it and opens the "General" page; SetServerOptionsToDlg then keeps a serialized snapshot and a
 * working copy of the options and loads the controls. Reading back starts from that copy and lays
 * the controls over it, so options without a control pass through unchanged. accept() runs the
 * checks of the pages, then compares the result with the snapshot and closes as cancelled if they
 * are equal. An option added here needs its control built, loaded and read back, or edits to it
 * are lost.
 */
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/options/MOXServerOptionsWidgets.h"

#include <openssl/opensslv.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "protocol/CVRPublicKeyCrypt.h"

using namespace moxserveroptions;

namespace {

// One choice of the stylesheet interval: the text offered and the minutes stored for it.
struct Interval {
    const char* text;
    int16_t minutes;
};
// The row in the combo box is the index here. SetServerOptionsToDlg maps minutes to rows by hand
// (5 to 0, 30 to 2, 60 to 3, anything else to 1) and GetServerOptionsFromDlg checks the index
// against 4, so a change of order or length must be made in all three places.
const Interval kIntervals[] = {{"5 minutes", 5}, {"10 minutes", 10}, {"30 minutes", 30}, {"1 hour", 60}};

// Encoding names as Java spells them, stored as they stand and therefore not translated. The empty
// first entry stands for no choice, and the combo boxes are editable, so other names can be typed.
const char* const kUTF8Encodings[] = {"", "ASCII", "Cp1252", "ISO8859_1", "UTF8"};
const char* const kUTF16Encodings[] = {"", "UnicodeBig", "UnicodeBigUnmarked", "UnicodeLittle",
                                       "UnicodeLittleUnmarked", "UTF-16"};

// The texts of one minimum comment length: caption, an optional hint beside the field (null for
// none), and the accessible name and description.
struct CommentRow {
    const char* label;
    const char* hint;
    const char* name;
    const char* description;
};
// The row number ties three tables together: this one, the object names in BuildForm and the
// members in CommentField. All must keep the same order, or a length is shown under one caption
// and stored for another action. Row 10, the state changes, is also addressed by its number in
// BuildForm and InitializeCtrls.
const CommentRow kCommentRows[CMOXServerOptionsDlg::kCommentFields] = {
    {"Check in:", nullptr, "Minimum check in comment length editable text", "Enter minimum check in comment length"},
    {"Add:", "(files, repositories)", "Minimum add comment length editable text", "Enter minimum add comment length"},
    {"Rename:", "(files, repositories)", "Minimum rename comment length editable text",
     "Enter minimum rename comment length"},
    {"Move:", "(files, repositories)", "Minimum move comment length editable text", "Enter minimum move comment length"},
    {"Share:", nullptr, "Minimum share comment length editable text", "Enter minimum share comment length"},
    {"Remove/Destroy:", "(files, repositories)", "Minimum remove comment length editable text",
     "Enter minimum remove comment length"},
    {"Restore:", "(files, repositories)", "Minimum restore comment length editable text",
     "Enter minimum restore comment length"},
    {"Promote/Rebase:", nullptr, "Minimum promote/rebase comment length editable text",
     "Enter minimum promote/rebase comment length"},
    {"Duplicate changes:", nullptr, "Minimum duplicate changes comment length editable text",
     "Enter minimum duplicate changes comment length"},
    {"Label:", nullptr, "Minimum label comment length editable text", "Enter minimum label comment length"},
    {"&State changes:", nullptr, "Minimum Comment length for state changes editable text",
     "Enter minimum comment length for state changes "},
    {"Branch actions:", "(create, rename, remove, etc.)", "Minimum baranch actions comment length editable text",
     "Enter minimum branch actions comment length"},
    {"Code review notes:", nullptr, "Minimum code review notes length editable text",
     "Enter minimum code review notes length"},
    {"Code review comments:", nullptr, "Minimum code review comment length editable text",
     "Enter minimum code review comment length"},
};

QCheckBox* Check(QWidget* parent, const char* objectName, const char* text, const char* name,
                 const char* description) {
    // The accessible texts are set apart from the visible one, which carries an ampersand for its
    // shortcut key.
    auto* box = new QCheckBox(Tr(text), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAccessibleName(Tr(name));
    box->setAccessibleDescription(Tr(description));
    return box;
}

QLineEdit* Edit(QWidget* parent, const char* objectName, const char* name, const char* description) {
    return Named(new QLineEdit(parent), objectName, name, description);
}

QLabel* Label(QWidget* parent, const char* text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(Tr(text), parent);
    // With a buddy, the shortcut key in the label's text moves the focus to that control; without
    // one an ampersand has no field to lead to.
    if (buddy) label->setBuddy(buddy);
    return label;
}



// A field's text as a base-10 number; 0 when it does not parse.
int16_t Short(const QLineEdit* edit) {
    bool ok = false;
    // A number beyond 16 bits counts as not parsed: "40000" gives 0, not a wrapped negative value.
    // An empty field gives 0 as well.
    const int value = edit->text().toShort(&ok, 10);
    return ok ? static_cast<int16_t>(value) : 0;
}

uint32_t Unsigned(const QLineEdit* edit) {
    bool ok = false;
    // Ten digits can exceed 32 bits: "4294967295" is the largest text that parses, and one more
    // gives 0.
    const uint value = edit->text().toUInt(&ok, 10);
    return ok ? value : 0;
}

// Exchange on: encryption with RSA key exchange.
bool ExchangeOn(const CMOXOptions& o) { return o.GetEncryptCommunications() && o.GetRSAKeyExchange(); }

}  // namespace

// The order is fixed: the validators must exist before InitializeCtrls attaches them, the widgets
// must be built before they are wired, and ShowCategory needs the tab view that InitializeCtrls
// creates. The controls hold no server values until SetServerOptionsToDlg is called.
CMOXServerOptionsDlg::CMOXServerOptionsDlg(QWidget* parent, CMOXClientDoc* doc)
    : CMOXDialog(doc, kMOXDialogType_ServerOptionsDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_Options(true) {
    // Minimum comment lengths run from 0 to 4096; SetServerOptionsToDlg limits what it shows to
    // the same bounds, so a change of range belongs in both places.
    m_commentValidator = new CVRLineEditNumericRangeValidator(this, 0, 4096);
    m_stateCommentValidator = new CVRLineEditNumericRangeValidator(this, 0, 4096);
    // Thumbnail sides run from 16 to 512 pixels. A stored size outside that range is not forced
    // into it on loading; see the kept values in GetServerOptionsFromDlg.
    m_thumbnailValidator = new CVRLineEditNumericRangeValidator(this, 16, 512);
    m_encodingValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeAnyText, 255);
    m_guiffyTabValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeUnsignedInteger, 10);
    m_guiffyColumnValidator = new CVRLineEditValidator(this, CVRLineEditValidator::TypeUnsignedInteger, 10);
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Server Options"));
    InitializeCtrls();
    ShowCategory("General");
}

CMOXServerOptionsDlg::~CMOXServerOptionsDlg() = default;

// Creates the controls and layouts of the dialog, with the other page builders called in between,
// and connects no page signals. Pages appear in the order they are added. Their titles also serve
// as keys for indenting, for the help name and for reading the connections, so they cannot be
// reworded here alone.
void CMOXServerOptionsDlg::BuildForm() {
    setObjectName(QStringLiteral("ServerOptions"));
    setSizeGripEnabled(true);
    resize(928, 607);
    setAccessibleName(Tr("Server options dialog"));
    setAccessibleDescription(Tr("Use this dialog to set server options"));
    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout();
    // The list at the left stands in for the tab bar: CVRTabViewByListView, created in
    // InitializeCtrls, ties its entries to the pages of the tab widget.
    m_pListViewForTabs = new QTreeWidget(this);
    m_pListViewForTabs->setObjectName(QStringLiteral("m_pListViewForTabs"));
    m_pListViewForTabs->setHeaderLabels({Tr("Column1")});
    m_pListViewForTabs->setAccessibleName(Tr("server options list"));
    m_pListViewForTabs->setAccessibleDescription(Tr("server options"));
    top->addWidget(m_pListViewForTabs);
    m_tabwidgetServerOptions = new QTabWidget(this);
    m_tabwidgetServerOptions->setObjectName(QStringLiteral("m_tabwidgetServerOptions"));
    top->addWidget(m_tabwidgetServerOptions, 1);
    grid->addLayout(top, 0, 0);

    // Global Server Options
    QWidget* global = Page(m_tabwidgetServerOptions, "m_pageGlobalServerOptions", "Global Server Options");
    auto* globalColumn = new QVBoxLayout(global);
    auto* globalText = Label(global, "The options in this category apply to the Tavrin MOX Server and cannot be "
                                     "overridden for each mainline branch.");
    globalText->setObjectName(QStringLiteral("m_labelGlobalServerOptionsMessage"));
    globalText->setWordWrap(true);
    globalColumn->addWidget(globalText);
    globalColumn->addItem(VSpacer());

    // General
    QWidget* general = Page(m_tabwidgetServerOptions, "m_pageGeneral", "General");
    auto* generalColumn = new QVBoxLayout(general);
    auto* sheets = new QGroupBox(Tr("Stylesheets"), general);
    sheets->setObjectName(QStringLiteral("groupBox"));
    auto* sheetsRow = new QHBoxLayout(sheets);
    m_comboStylesheetInterval = new QComboBox(sheets);
    m_comboStylesheetInterval->setObjectName(QStringLiteral("m_comboStylesheetInterval"));
    m_comboStylesheetInterval->setAccessibleName(Tr("Look for new server stylesheets every combo box"));
    m_comboStylesheetInterval->setAccessibleDescription(Tr("Select look for new server stylesheets every"));
    sheetsRow->addWidget(Caption(sheets, "label", "&Look for new server stylesheets every:", m_comboStylesheetInterval));
    sheetsRow->addWidget(m_comboStylesheetInterval);
    sheetsRow->addItem(HSpacer());
    generalColumn->addWidget(sheets);
    auto* upgrade = new QGroupBox(Tr("Automatic Client Upgrade"), general);
    upgrade->setObjectName(QStringLiteral("groupBox_2"));
    auto* upgradeRow = new QVBoxLayout(upgrade);
    m_checkAutomaticClientUpgrade =
        Check(upgrade, "m_checkAutomaticClientUpgrade",
              "&Automatically upgrade Tavrin MOX clients to the current Tavrin MOX Server version",
              "Automatically upgrade Tavrin MOX clients to the current Tavrin MOX Server version check box",
              "Automatically upgrade Tavrin MOX clients to the current Tavrin MOX Server version");
    // Qt takes a button's shortcut from the ampersand whenever its text is set. Alt+Y replaces
    // that key and has to come after the text; a later setText would bring the key from the text
    // back.
    m_checkAutomaticClientUpgrade->setShortcut(QKeySequence(Tr("Alt+Y")));
    upgradeRow->addWidget(m_checkAutomaticClientUpgrade);
    generalColumn->addWidget(upgrade);
    m_groupServerEnhancements = new QGroupBox(Tr("Server Enhancements"), general);
    m_groupServerEnhancements->setObjectName(QStringLiteral("m_groupServerEnhancements"));
    auto* enhance = new QGridLayout(m_groupServerEnhancements);
    enhance->addWidget(Caption(m_groupServerEnhancements, "m_labelNoteSlow",
                               "NOTE: Selecting any of the following options may impact server performance"),
                       0, 0, 1, 5);
    m_checkArchiveCompression = Check(m_groupServerEnhancements, "m_checkArchiveCompression",
                                      "&Compress files stored on the Tavrin MOX Server",
                                      "compress files stored on the Tavrin MOX server check box",
                                      "compress files stored on the tavrin MOX server");
    enhance->addWidget(m_checkArchiveCompression, 1, 0, 1, 5);
    m_checkEncrypt = Check(m_groupServerEnhancements, "m_checkEncrypt",
                           "&Encrypt communication between clients and the server",
                           "encrypt server communications check box", "encrypt server communications");
    enhance->addWidget(m_checkEncrypt, 2, 0, 1, 5);
    enhance->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 3, 0);
    m_checkUseRSA = Check(m_groupServerEnhancements, "m_checkUseRSA", "Use &RSA key exchange",
                          "use RSA key exchange check box", "use RSA key exchange");
    enhance->addWidget(m_checkUseRSA, 3, 1, 1, 4);
    enhance->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 4, 1);
    m_labelRSAFingerprint = Label(m_groupServerEnhancements, "Fingerprint: ");
    m_labelRSAFingerprint->setObjectName(QStringLiteral("m_labelRSAFingerprint"));
    // Lets the user select and copy the fingerprint, for instance to compare it with one shown
    // elsewhere.
    m_labelRSAFingerprint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    enhance->addWidget(m_labelRSAFingerprint, 4, 2, 1, 3);
    m_labelRSAGenerated = Label(m_groupServerEnhancements, "Key pair generated on ");
    m_labelRSAGenerated->setObjectName(QStringLiteral("m_labelRSAGenerated"));
    enhance->addWidget(m_labelRSAGenerated, 5, 2, 1, 3);
    m_buttonDownloadKey = new QPushButton(Tr("Download Public Key File"), m_groupServerEnhancements);
    m_buttonDownloadKey->setObjectName(QStringLiteral("m_buttonDownloadKey"));
    // Not auto-default, so that Enter elsewhere in the dialog keeps meaning OK; the same holds for
    // the next button.
    m_buttonDownloadKey->setAutoDefault(false);
    m_buttonRegenerateKey = new QPushButton(Tr("Regenerate Key Pair"), m_groupServerEnhancements);
    m_buttonRegenerateKey->setObjectName(QStringLiteral("m_buttonRegenerateKey"));
    m_buttonRegenerateKey->setAutoDefault(false);
    enhance->addWidget(m_buttonDownloadKey, 6, 2);
    enhance->addWidget(m_buttonRegenerateKey, 6, 3);
    enhance->addItem(HSpacer(), 6, 4);
    // The text is only a placeholder; InitializeCtrls replaces it with the OpenSSL version.
    m_labelOpenSSLVersion = Label(m_groupServerEnhancements, "OpenSSL version [set at run time]");
    m_labelOpenSSLVersion->setObjectName(QStringLiteral("m_labelOpenSSLVersion"));
    enhance->addWidget(m_labelOpenSSLVersion, 8, 1, 1, 4);
    for (int c = 2; c <= 4; ++c) enhance->setColumnStretch(c, 1);
    generalColumn->addWidget(m_groupServerEnhancements);
    generalColumn->addItem(VSpacer());

    // Merge
    QWidget* merge = Page(m_tabwidgetServerOptions, "m_pageMerge", "Merge");
    auto* mergeColumn = new QVBoxLayout(merge);
    auto* restart = Caption(merge, "m_labelNoteNeedRestart",
                            "Changing any of the following options will require the server to be shutdown and "
                            "restarted in order for them to take effect.");
    restart->setWordWrap(true);
    mergeColumn->addWidget(restart);
    auto* slow = Caption(merge, "m_labelNoteSlow2",
                         "NOTE: Enabling Guiffy for server auto-merges may impact server performance and/or "
                         "memory consumption.");
    slow->setWordWrap(true);
    mergeColumn->addWidget(slow);
    m_checkUseGuiffy = Check(merge, "m_checkUseGuiffy",
                             "Enable &Guiffy for automatic merges (required for auto-merge of Unicode files)",
                             "enable guiffy for automatic merges check box", "Enable Guiffy for automatic merges");
    mergeColumn->addWidget(m_checkUseGuiffy);
    m_groupGuiffy = new QGroupBox(Tr("Guiffy Merge Options"), merge);
    m_groupGuiffy->setObjectName(QStringLiteral("m_groupGuiffy"));
    auto* guiffy = new QGridLayout(m_groupGuiffy);
    auto* heapRow = new QHBoxLayout();
    m_spinGuiffyHeap = new QSpinBox(m_groupGuiffy);
    m_spinGuiffyHeap->setObjectName(QStringLiteral("m_spinGuiffyHeap"));
    m_spinGuiffyHeap->setAccessibleName(Tr("Allow guiffy to use up to spin box"));
    m_spinGuiffyHeap->setAccessibleDescription(Tr("Select allow guiffy to use up to "));
    // The range must come before the value: a spin box starts with a maximum of 99 and would cut
    // 128 down to it. It also limits what is loaded, so a stored heap of 2048 shows as 1024 and is
    // read back as 1024.
    m_spinGuiffyHeap->setRange(96, 1024);
    m_spinGuiffyHeap->setValue(128);
    m_spinGuiffyHeap->setSuffix(Tr(" MB"));
    m_spinGuiffyHeap->setMinimumWidth(60);
    heapRow->addWidget(Caption(m_groupGuiffy, "m_labelAllowGuiffy", "&Allow Guiffy to use up to ", m_spinGuiffyHeap));
    heapRow->addWidget(m_spinGuiffyHeap);
    heapRow->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyMB", "of memory"));
    heapRow->addItem(HSpacer());
    guiffy->addLayout(heapRow, 0, 0, 1, 2);
    m_checkGuiffyIgnoreCase = Check(m_groupGuiffy, "m_checkGuiffyIgnoreCase", "Ignore &case", "ignore case check box",
                                    "ignore case");
    m_checkGuiffyIgnoreWhitespace = Check(m_groupGuiffy, "m_checkGuiffyIgnoreWhitespace", "Ignore &whitespace",
                                          "ignore whitespace check box", "ignore whitespace");
    m_checkGuiffyIgnoreBlankLines = Check(m_groupGuiffy, "m_checkGuiffyIgnoreBlankLines", "Ignore &blank lines",
                                          "ignore blank lines check box", "ignore blank lines");
    guiffy->addWidget(m_checkGuiffyIgnoreCase, 1, 0, 1, 2);
    guiffy->addWidget(m_checkGuiffyIgnoreWhitespace, 2, 0, 1, 2);
    guiffy->addWidget(m_checkGuiffyIgnoreBlankLines, 3, 0, 1, 2);
    auto* tabRow = new QHBoxLayout();
    m_editGuiffyTabSize = Edit(m_groupGuiffy, "m_editGuiffyTabSize", "Tab size editable text", "Enter tab size");
    tabRow->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyTabSize", "&Tab size:", m_editGuiffyTabSize));
    tabRow->addWidget(m_editGuiffyTabSize);
    tabRow->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyTabDescription", "(used when ignoring columns)"));
    tabRow->addItem(HSpacer());
    guiffy->addLayout(tabRow, 4, 0, 1, 2);
    auto* columns = new QHBoxLayout();
    m_editGuiffyIgnoreColumn1Start = Edit(m_groupGuiffy, "m_editGuiffyIgnoreColumn1Start",
                                          "Ignore columns 1 start editable text", "Enter ignore columns 1 start");
    m_editGuiffyIgnoreColumn1Stop = Edit(m_groupGuiffy, "m_editGuiffyIgnoreColumn1Stop",
                                         "through column 1 stop editable text", "Enter through column 1 stop");
    m_editGuiffyIgnoreColumn2Start = Edit(m_groupGuiffy, "m_editGuiffyIgnoreColumn2Start",
                                          "and column 2 start editable text", "enter and column 2 start ");
    m_editGuiffyIgnoreColumn2Stop = Edit(m_groupGuiffy, "m_editGuiffyIgnoreColumn2Stop",
                                         "through column 2 stop editable text", "enter through column 2 stop ");
    columns->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyIgnoreColumns", "Ignore c&olumns", m_editGuiffyIgnoreColumn1Start));
    columns->addWidget(m_editGuiffyIgnoreColumn1Start);
    columns->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyColumnThrough", "through", m_editGuiffyIgnoreColumn1Stop));
    columns->addWidget(m_editGuiffyIgnoreColumn1Stop);
    columns->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyColumnAnd", "and", m_editGuiffyIgnoreColumn2Start));
    columns->addWidget(m_editGuiffyIgnoreColumn2Start);
    columns->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyColumnThrough2", "through", m_editGuiffyIgnoreColumn2Stop));
    columns->addWidget(m_editGuiffyIgnoreColumn2Stop);
    columns->addItem(HSpacer());
    guiffy->addLayout(columns, 5, 0, 1, 2);
    m_editGuiffyRegEx = new CVRTextEdit(m_groupGuiffy);
    m_editGuiffyRegEx->setObjectName(QStringLiteral("m_editGuiffyRegEx"));
    m_editGuiffyRegEx->setAccessibleName(Tr("Ignore regular expressions editable text"));
    m_editGuiffyRegEx->setAccessibleDescription(Tr("Enter ignored regular expresssions"));
    // The field holds expressions, one to a line, so pasted formatting is dropped.
    m_editGuiffyRegEx->setAcceptRichText(false);
    // Tab moves on to the next control instead of going into an expression.
    m_editGuiffyRegEx->setTabChangesFocus(true);
    guiffy->addWidget(Caption(m_groupGuiffy, "m_labelGuiffyRegEx",
                              "Ignore &regular expressions (enter each expression on its own line):", m_editGuiffyRegEx),
                      6, 0, 1, 2);
    guiffy->addWidget(m_editGuiffyRegEx, 7, 0, 1, 2);
    mergeColumn->addWidget(m_groupGuiffy);
    mergeColumn->addItem(VSpacer());

    // The builders add their pages as they are called, so the order of these calls is the order of
    // the pages. They stand before "Mainline Options" because their pages belong to the
    // server-wide group.
    BuildDatabasePages();
    BuildCachingLoggingPages();
    BuildEmailPages();
    BuildUpdatePages();
    BuildTrackerPages();
    BuildPurgeIndexingPages();

    // Mainline Options
    QWidget* mainline = Page(m_tabwidgetServerOptions, "m_pageMainlineOptions", "Mainline Options");
    auto* mainlineColumn = new QVBoxLayout(mainline);
    auto* mainlineText = Label(mainline, "The options in this category can be overridden for each mainline on the "
                                         "Options tab in the Branch Properties dialog box.");
    mainlineText->setObjectName(QStringLiteral("m_labelMainlineOptionsMessage"));
    mainlineText->setWordWrap(true);
    mainlineColumn->addWidget(mainlineText);
    mainlineColumn->addItem(VSpacer());

    // Mainline "General "
    QWidget* lineGeneral = Page(m_tabwidgetServerOptions, "m_pageGeneralMainlineOptions", "General ");
    auto* lineColumn = new QVBoxLayout(lineGeneral);
    m_checkExpandKeywords = Check(lineGeneral, "m_checkExpandKeywords", "E&xpand keywords",
                                  "expand keywords check box", "expand keywords");
    m_checkMultiUserCheckout =
        Check(lineGeneral, "m_checkMultiUserCheckout", "Allow &multiple users to check out a file",
              "allow multiple users to check out a file check box", "Allow multiple users to check out a file");
    m_checkAllowCheckinWithoutCheckout = Check(
        lineGeneral, "m_checkAllowCheckinWithoutCheckout", "Allow &check in of files without check out",
        "allow check in of files without check out check box", "Allow check in of files without check out");
    m_checkStateChangeCheckIn = Check(
        lineGeneral, "m_checkStateChangeCheckIn", "Allow &workflow state changes during check in",
        "allow workflow state changes during check in check box", "Allow workflow state changes during check in");
    for (QWidget* w : std::initializer_list<QWidget*>{m_checkExpandKeywords, m_checkMultiUserCheckout,
                                                      m_checkAllowCheckinWithoutCheckout, m_checkStateChangeCheckIn})
        lineColumn->addWidget(w);
    auto* unicode = new QGroupBox(Tr("Unicode File Options"), lineGeneral);
    unicode->setObjectName(QStringLiteral("m_groupUnicodeOptions"));
    auto* unicodeGrid = new QGridLayout(unicode);
    m_checkAutodetectAsUTF8 =
        Check(unicode, "m_checkAutodetectAsUTF8", "Auto-detect Text files as type &UTF-8 Text",
              "auto detect text files as type U T F 8 text checkbox", "Auto-detect Text files as type UTF-8 Text");
    m_checkUseUTF8ForAllText = Check(unicode, "m_checkUseUTF8ForAllText",
                                     "Use UTF-8 encoding for all Text file aut&o-merges",
                                     "use U T F  encoding for all text file auto merges check box",
                                     "Use UTF-8 encoding for all Text file auto-merges");
    unicodeGrid->addWidget(m_checkAutodetectAsUTF8, 0, 0, 1, 3);
    unicodeGrid->addWidget(m_checkUseUTF8ForAllText, 1, 0, 1, 3);
    m_comboUTF8Encoding = new QComboBox(unicode);
    m_comboUTF8Encoding->setObjectName(QStringLiteral("m_comboUTF8Encoding"));
    m_comboUTF8Encoding->setAccessibleName(Tr("UTF-8 character encoding combo box"));
    m_comboUTF8Encoding->setAccessibleDescription(Tr("Select UTF-8 character encoding"));
    m_comboUTF16Encoding = new QComboBox(unicode);
    m_comboUTF16Encoding->setObjectName(QStringLiteral("m_comboUTF16Encoding"));
    m_comboUTF16Encoding->setAccessibleName(Tr("UTF-16 character encoding combo box"));
    m_comboUTF16Encoding->setAccessibleDescription(Tr("Select UTF-16 character encoding"));
    for (QComboBox* combo : {m_comboUTF8Encoding, m_comboUTF16Encoding}) {
        // Besides allowing typed names, this gives the combo box its line edit. InitializeCtrls
        // sets a validator on lineEdit(), which is null for a combo box that is not editable.
        combo->setEditable(true);
        combo->setMinimumWidth(180);
    }
    auto* utf8Label = RightCaption(unicode, "m_labelUTF8Encoding", "UTF-&8 character encoding:", m_comboUTF8Encoding);
    auto* utf16Label =
        RightCaption(unicode, "m_labelUTF16Encoding", "UTF-1&6 character encoding:", m_comboUTF16Encoding);
    unicodeGrid->addWidget(utf8Label, 2, 0);
    unicodeGrid->addWidget(m_comboUTF8Encoding, 2, 1);
    unicodeGrid->addItem(HSpacer(), 2, 2);
    unicodeGrid->addWidget(utf16Label, 3, 0);
    unicodeGrid->addWidget(m_comboUTF16Encoding, 3, 1);
    lineColumn->addWidget(unicode);
    auto* thumbs = new QGroupBox(Tr("Thumbnails"), lineGeneral);
    thumbs->setObjectName(QStringLiteral("m_groupThumbnails"));
    auto* thumbGrid = new QGridLayout(thumbs);
    m_checkUseThumbnails = Check(thumbs, "m_checkUseThumbnails", "Enable use of &thumbnails for image files",
                                 "enable use of thumbnails for image files check box",
                                 "Enable use of thumbnails for image files");
    thumbGrid->addWidget(m_checkUseThumbnails, 0, 0, 1, 6);
    m_editThumbnailWidth = Edit(thumbs, "m_editThumbnailWidth", "width in pixels editable text", "Enter width in pixels");
    m_editThumbnailHeight =
        Edit(thumbs, "m_editThumbnailHeight", "height in pixels editable text", "Enter height in pixels");
    m_editThumbnailWidth->setMaximumWidth(60);
    m_editThumbnailHeight->setMaximumWidth(60);
    thumbGrid->addWidget(Caption(thumbs, "m_labelThumbnailSize", "Thumbnail si&ze:", m_editThumbnailWidth), 1, 0);
    thumbGrid->addWidget(m_editThumbnailWidth, 1, 1);
    thumbGrid->addWidget(Caption(thumbs, "m_labelThumbnailX", "x"), 1, 2);
    thumbGrid->addWidget(m_editThumbnailHeight, 1, 3);
    thumbGrid->addWidget(Caption(thumbs, "m_labelThumbPixels", "pixels", m_editThumbnailHeight), 1, 4);
    thumbGrid->addItem(HSpacer(), 1, 5);
    lineColumn->addWidget(thumbs);
    auto* large = new QGroupBox(Tr("Large Files"), lineGeneral);
    large->setObjectName(QStringLiteral("groupBox_4"));
    auto* largeGrid = new QGridLayout(large);
    m_spinMaxFileSize = new QSpinBox(large);
    m_spinMaxFileSize->setObjectName(QStringLiteral("m_spinMaxFileSize"));
    m_spinMaxFileSize->setAccessibleName(Tr("Maximum file size spin box"));
    m_spinMaxFileSize->setAccessibleDescription(Tr("Select maximum file size"));
    // Set before the value for the same reason as the heap size: the starting maximum of 99 would
    // cut 2000 down.
    m_spinMaxFileSize->setRange(1, 99999);
    m_spinMaxFileSize->setSingleStep(5);
    m_spinMaxFileSize->setValue(2000);
    m_spinMaxFileSize->setSuffix(Tr("MB"));
    m_spinDeltaMaxFileSize = new QSpinBox(large);
    m_spinDeltaMaxFileSize->setObjectName(QStringLiteral("m_spinDeltaMaxFileSize"));
    m_spinDeltaMaxFileSize->setAccessibleName(Tr("Delta maximum file size spin box"));
    m_spinDeltaMaxFileSize->setAccessibleDescription(Tr("Select delta maximum file size"));
    m_spinDeltaMaxFileSize->setRange(1, 2000);
    m_spinDeltaMaxFileSize->setSingleStep(5);
    m_spinDeltaMaxFileSize->setValue(15);
    m_spinDeltaMaxFileSize->setSuffix(Tr("MB"));
    largeGrid->addWidget(Caption(large, "label_MaxFileSize", "Maximum file size:"), 0, 0);
    largeGrid->addWidget(m_spinMaxFileSize, 0, 1);
    largeGrid->addItem(HSpacer(), 0, 2);
    largeGrid->addWidget(Caption(large, "label_DeltaMaxFileSize", "Delta maximum file size:"), 1, 0);
    largeGrid->addWidget(m_spinDeltaMaxFileSize, 1, 1);
    lineColumn->addWidget(large);
    lineColumn->addItem(VSpacer());

    // Comments
    QWidget* comments = Page(m_tabwidgetServerOptions, "tab", "Comments");
    auto* commentsColumn = new QVBoxLayout(comments);
    auto* lengths = new QGroupBox(Tr("Minimum Comment Lengths"), comments);
    lengths->setObjectName(QStringLiteral("groupBox_5"));
    auto* lengthGrid = new QGridLayout(lengths);
    // In the order of kCommentRows. These names are also cut up below to name the captions.
    static const char* const kObjectNames[kCommentFields] = {
        "m_editMinCommentCheckin", "m_editMinCommentAdd", "m_editMinCommentRename", "m_editMinCommentMove",
        "m_editMinCommentShare", "m_editMinCommentRemove", "m_editMinCommentRestore", "m_editMinCommentPromoteRebase",
        "m_editMinCommentDuplicateChanges", "m_editMinCommentLabel", "m_editMinCommentStateChange",
        "m_editMinCommentBranchActions", "m_editMinCommentCodeReviewNotes", "m_editMinCommentCodeReviewComments"};
    for (int row = 0; row < kCommentFields; ++row) {
        const CommentRow& spec = kCommentRows[row];
        auto* edit = Edit(lengths, kObjectNames[row], spec.name, spec.description);
        edit->setFixedWidth(60);
        m_editMinComment[row] = edit;
        // m_editMinCommentX is captioned by m_labelMinCommentX, its hint m_labelMinCommentX2.
        const QByteArray caption = QByteArray("m_label") + (kObjectNames[row] + sizeof("m_edit") - 1);
        lengthGrid->addWidget(RightCaption(lengths, caption.constData(), spec.label, edit), row, 0);
        auto* line = new QHBoxLayout();
        line->addWidget(edit);
        if (spec.hint) line->addWidget(Caption(lengths, (caption + "2").constData(), spec.hint));
        line->addItem(HSpacer());
        lengthGrid->addLayout(line, row, 1);
    }
    // A second name for row 10 of the array, not another field. It is there for the fix-up
    // connected to this length in InitializeCtrls.
    m_editMinCommentStateChange = m_editMinComment[10];
    commentsColumn->addWidget(lengths);
    commentsColumn->addItem(VSpacer());

    BuildMainlineListPages();

    m_buttonOK =
        MOXRowButton(this, Tr("OK"), "m_buttonOK", Tr("ok push button"), Tr("Save changes to server options"));
    m_buttonOK->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel", Tr("cancel push button"),
                                  Tr("cancel changes to server options"));
    m_buttonCancel->setAutoDefault(false);
    grid->addLayout(MOXButtonRow({m_buttonOK, m_buttonCancel}), 1, 0);
}

// Attaches validators, fills the combo boxes, connects the signals and works out the first size.
// It runs after BuildForm, since the tab view needs the finished pages and most lines use controls
// built there. The initializers of the other pages run near the end, before the dialog is
// measured.
void CMOXServerOptionsDlg::InitializeCtrls() {
    if (g_ppixmapServerOptions) setWindowIcon(*g_ppixmapServerOptions);
    for (const Interval& interval : kIntervals) m_comboStylesheetInterval->addItem(Tr(interval.text));
    m_editGuiffyTabSize->setValidator(m_guiffyTabValidator);
    for (QLineEdit* edit : {m_editGuiffyIgnoreColumn1Start, m_editGuiffyIgnoreColumn1Stop,
                            m_editGuiffyIgnoreColumn2Start, m_editGuiffyIgnoreColumn2Stop})
        edit->setValidator(m_guiffyColumnValidator);
    m_editGuiffyRegEx->SetMaxLength(255);

    // Created when all pages are in the tab widget. Until then m_pTabView is unset, which is why
    // its users test it first.
    m_pTabView = new CVRTabViewByListView(this, m_tabwidgetServerOptions, m_pListViewForTabs, nullptr,
                                          Qt::WindowFlags(), false);
    // These titles have to match the page titles letter for letter, including the space at the end
    // of the second "General ". The two category pages are left out and so stay at the outer
    // level.
    for (const char* title : {"General", "Merge", "Server Database", "RDBMS Connections", "Caching", "Logging", "Email Servers", "Email Notifications",
                              "Update Check", "Auto Update Check", "Pelcor ALM Integration", "Issue Tracking Integration",
                              "Purge Scheduling", "Indexing Server", "General ", "Comments", "Changelists",
                              "File Names/Extensions", "Compliance"})
        m_pTabView->IndentItem(title);
    m_pListViewForTabs->header()->setStretchLastSection(true);
    m_pListViewForTabs->expandAll();

    // Row 10 gets its own validator although both have the same range, so the limit for state
    // changes can differ without touching the other lengths.
    for (int row = 0; row < kCommentFields; ++row)
        m_editMinComment[row]->setValidator(row == 10 ? m_stateCommentValidator : m_commentValidator);
    m_editThumbnailWidth->setValidator(m_thumbnailValidator);
    m_editThumbnailHeight->setValidator(m_thumbnailValidator);
    for (const char* item : kUTF8Encodings) m_comboUTF8Encoding->addItem(QString::fromLatin1(item));
    for (const char* item : kUTF16Encodings) m_comboUTF16Encoding->addItem(QString::fromLatin1(item));
    m_comboUTF8Encoding->lineEdit()->setValidator(m_encodingValidator);
    m_comboUTF16Encoding->lineEdit()->setValidator(m_encodingValidator);
    m_spinGuiffyHeap->setRange(96, 1024);
    // The macro is the version text of the headers the program was built with, not that of a
    // library found at run time. The replacement puts the word "version" after the name and leaves
    // the rest as it is.
    QString openssl = QString::fromLatin1(OPENSSL_VERSION_TEXT);
    openssl.replace(QStringLiteral("OpenSSL "), QStringLiteral("OpenSSL version "));
    m_labelOpenSSLVersion->setText(openssl);

    MOXSettleOkCancel(this, m_buttonOK, m_buttonCancel);
    connect(m_pTabView, &CVRTabViewByListView::currentChanged, this,
            &CMOXServerOptionsDlg::slotServerOptionTabChanged);
    // The clicked signal comes from the user only, not from setChecked, so SetServerOptionsToDlg
    // has to call this slot itself after loading the box.
    connect(m_checkUseGuiffy, &QCheckBox::clicked, this, &CMOXServerOptionsDlg::slotUpdateGuiffyEnables);
    // The toggled signal, unlike clicked, also fires when code changes the box. Loading the
    // options therefore runs this slot, and the RSA box needs its signals blocked there, or the
    // user would be asked about a change nobody made.
    connect(m_checkEncrypt, &QCheckBox::toggled, this, &CMOXServerOptionsDlg::slotEncryptionToggled);
    connect(m_checkUseRSA, &QCheckBox::toggled, this, &CMOXServerOptionsDlg::slotRSAToggled);
    connect(m_buttonDownloadKey, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotDownloadKey);
    connect(m_buttonRegenerateKey, &QPushButton::clicked, this, &CMOXServerOptionsDlg::slotRegenerateRSAKeys);
    // Follows the box from here on. Loading sets the enabled state by itself as well, since a box
    // that already has the loaded state sends no signal.
    connect(m_checkUseThumbnails, &QCheckBox::toggled, m_editThumbnailWidth, &QLineEdit::setEnabled);
    connect(m_checkUseThumbnails, &QCheckBox::toggled, m_editThumbnailHeight, &QLineEdit::setEnabled);
    connect(m_editMinCommentStateChange, &QLineEdit::editingFinished, this,
            &CMOXServerOptionsDlg::slotValidatorFixupMinStateComment);
    connect(m_editThumbnailWidth, &QLineEdit::editingFinished, this,
            &CMOXServerOptionsDlg::slotValidatorFixupWidth);
    connect(m_editThumbnailHeight, &QLineEdit::editingFinished, this,
            &CMOXServerOptionsDlg::slotValidatorFixupHeight);
    // Hidden until RSA key exchange is known to be on; SetServerOptionsToDlg and slotRSAToggled
    // show and hide these four together.
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelRSAFingerprint, m_labelRSAGenerated, m_buttonDownloadKey,
                                                      m_buttonRegenerateKey})
        w->hide();
    InitializeCachingLogging();
    InitializeMainlineListPages();
    InitializeEmailPages();
    InitializeUpdatePages();
    InitializeTrackerPages();
    InitializePurgeIndexingPages();
    InitializeDatabasePages();
    // The first size from the form's hints, at least 30 pixels taller than
    // its least height; a remembered layout replaces it at the first show.
    QLayout* frame = layout();
    // The layout's hold on the window size is lifted while the sizes are measured and set, then
    // restored and activated, so that the controls are laid out for the new size.
    frame->setSizeConstraint(QLayout::SetNoConstraint);
    adjustSize();
    SetQtWidthToSizeHint(this, false);
    // The minimum height has to be set before the resize below, which cannot go under it. With a
    // hint of 600 the minimum is 630, and resizing to the hint ends at a height of 630.
    setMinimumHeight(minimumSizeHint().height() + 30);
    QWidget::resize(minimumSizeHint());
    frame->setSizeConstraint(QLayout::SetDefaultConstraint);
    frame->activate();
    m_requestedWidth = width();
    m_requestedHeight = height();
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
}

// Opens the page with this title, which must be the exact page title: "General" and "General " are
// different pages. Without a tab view it does nothing.
void CMOXServerOptionsDlg::ShowCategory(const char* title) {
    if (m_pTabView) m_pTabView->SetCurrentPage(title);
}

// What a control shows, in a form that can be compared later. A combo box counts by its index, so
// text typed into an editable one is not seen. A control of any other kind gives an invalid
// QVariant, and two of those are equal whatever the control shows; a new kind needs its own line
// here.
QVariant CMOXServerOptionsDlg::Shown(const QWidget* control) {
    if (auto* spin = qobject_cast<const QSpinBox*>(control)) return spin->value();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentIndex();
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    if (auto* box = qobject_cast<const QCheckBox*>(control)) return box->isChecked();
    return QVariant();
}

// Remembers what a control shows together with the value it was loaded from. Call it after the
// control is filled: the shown value is read from the control at that moment, and a later
// comparison tells whether the user changed it.
void CMOXServerOptionsDlg::Keep(Kept& kept, const QWidget* control, int64_t stored) {
    kept.shown = Shown(control);
    kept.stored = stored;
    kept.loaded = true;
}

// Gives the member of the record that belongs to a row of the comment lengths, so that loading and
// reading back share one table. The pointer leads into the record passed in and lasts as long as
// it does. The row is not checked and must lie between 0 and kCommentFields less one.
int16_t* CMOXServerOptionsDlg::CommentField(CMOXOptions& o, int row) {
    int16_t* const fields[kCommentFields] = {
        &o.m_minCommentLengthForCheckin,       &o.m_minCommentLengthForAdd,
        &o.m_minCommentLengthForRename,        &o.m_minCommentLengthForMove,
        &o.m_minCommentLengthForShare,         &o.m_minCommentLengthForRemove,
        &o.m_minCommentLengthForRestore,       &o.m_minCommentLengthForPromoteRebase,
        &o.m_minCommentLengthForDuplicateChanges, &o.m_minCommentLengthForLabel,
        &o.m_minCommentLengthForStateChange,   &o.m_minCommentLengthForBranchActions,
        &o.m_minCommentLengthForCodeReviewNotes, &o.m_minCommentLengthForCodeReviewComments};
    return fields[row];
}

// Loads a record into the dialog. It first takes the snapshot and the working copy, then fills the
// controls page by page, and must run before exec(): accept() compares against the snapshot made
// here. The order inside the encryption part matters, because some boxes act on being set.
void CMOXServerOptionsDlg::SetServerOptionsToDlg(const CMOXOptions& options, int serverOSType) {
    m_treewidgetRDBMSConnections->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotIndexingRefresh();
    m_nServerOSType = serverOSType;
    // Emptied first, so that loading a second record does not add to the snapshot of the first.
    m_bufOriginalOptions.ClearBuffer();
    options.WriteMembersToReqBuffer(m_bufOriginalOptions);
    // Kept so that accept() can ask for confirmation when the user switches retention from on to
    // off.
    m_bOrigRetainHistoricChangelists = options.GetRetainHistoricalChangelists();
    // After writing, the cursor is moved back to the first byte behind the header, where the
    // members begin. It is put there again after the read, so the snapshot is left ready for
    // reading from the start.
    m_bufOriginalOptions.SetCursor(CZQReqBuffer::kHeaderSize);
    m_Options.ReadMembersFromReqBuffer(m_bufOriginalOptions);
    m_bufOriginalOptions.SetCursor(CZQReqBuffer::kHeaderSize);
    const CMOXOptions& o = m_Options;

    // General
    const int16_t interval = o.GetStylesheetScanInterval();
    // An interval that is not on offer shows as "10 minutes", row 1: a stored 20 does, just as 10
    // itself does.
    m_comboStylesheetInterval->setCurrentIndex(interval == 5 ? 0 : interval == 30 ? 2 : interval == 60 ? 3 : 1);
    m_checkAutomaticClientUpgrade->setChecked(o.GetEnableAutomaticUpgrade());
    m_checkArchiveCompression->setChecked(o.GetCompressArchiveFiles());
    // This sends toggled and so runs slotEncryptionToggled. On the first load the RSA box is still
    // unchecked at this point, and the slot asks nothing.
    m_checkEncrypt->setChecked(o.GetEncryptCommunications());
    {
        // Without the blocker slotRSAToggled would put its question to the user during loading. As
        // the slot does not run, its work of showing or hiding the key controls is done here by
        // hand.
        const QSignalBlocker blocker(m_checkUseRSA);
        const bool encrypt = o.GetEncryptCommunications();
        // Key exchange counts only together with encryption. A record with the exchange on but
        // encryption off shows the box unchecked and disabled, with the key controls hidden.
        const bool rsa = encrypt && o.GetRSAKeyExchange();
        m_checkUseRSA->setChecked(rsa);
        m_checkUseRSA->setEnabled(encrypt);
        for (QWidget* w : std::initializer_list<QWidget*>{m_labelRSAFingerprint, m_labelRSAGenerated,
                                                          m_buttonDownloadKey, m_buttonRegenerateKey})
            w->setVisible(rsa);
    }
    UpdateServerPublicKey(o.GetServerPublicKey());
    // Merge
    m_checkUseGuiffy->setChecked(o.GetUseGuiffyForAutomerge());
    m_spinGuiffyHeap->setValue(o.GetJVMHeapSizeMB());
    m_checkGuiffyIgnoreCase->setChecked(o.GetGuiffyIgnoreCase());
    m_checkGuiffyIgnoreWhitespace->setChecked(o.GetGuiffyIgnoreWhitespace());
    m_checkGuiffyIgnoreBlankLines->setChecked(o.GetGuiffyIgnoreBlankLines());
    m_editGuiffyTabSize->setText(QString::number(o.GetGuiffyTabSize()));
    m_editGuiffyIgnoreColumn1Start->setText(QString::number(o.GetGuiffyIgnoreColumn1Start()));
    m_editGuiffyIgnoreColumn1Stop->setText(QString::number(o.GetGuiffyIgnoreColumn1Stop()));
    m_editGuiffyIgnoreColumn2Start->setText(QString::number(o.GetGuiffyIgnoreColumn2Start()));
    m_editGuiffyIgnoreColumn2Stop->setText(QString::number(o.GetGuiffyIgnoreColumn2Stop()));
    // Stored through SetShownField and read back through ShownFieldValue; the two belong together,
    // so a change to one side has to consider the other.
    SetShownField(m_editGuiffyRegEx, o.GetGuiffyIgnoreRegEx());
    slotUpdateGuiffyEnables();
    // Mainline "General "
    m_checkExpandKeywords->setChecked(o.GetExpandKeywords());
    m_checkMultiUserCheckout->setChecked(o.GetAllowMultiUserCheckout());
    m_checkAllowCheckinWithoutCheckout->setChecked(o.GetAllowCheckinWithoutCheckout());
    m_checkStateChangeCheckIn->setChecked(o.GetAllowStateChangeOnCheckin());
    m_checkAutodetectAsUTF8->setChecked(o.GetAddAllTextAsUTF8());
    m_checkUseUTF8ForAllText->setChecked(o.GetUseUTF8ForAllText());
    m_comboUTF8Encoding->setEditText(ToQString(o.GetUTF8_Encoding()));
    m_comboUTF16Encoding->setEditText(ToQString(o.GetUTF16_Encoding()));
    m_checkUseThumbnails->setChecked(o.GetEnableThumbnails());
    m_editThumbnailWidth->setText(QString::number(o.GetThumbnailX()));
    m_editThumbnailHeight->setText(QString::number(o.GetThumbnailY()));
    // Taken right after the text is set, so the text of the loaded size is what later counts as
    // unchanged.
    Keep(m_keptWidth, m_editThumbnailWidth, o.GetThumbnailX());
    Keep(m_keptHeight, m_editThumbnailHeight, o.GetThumbnailY());
    m_editThumbnailWidth->setEnabled(o.GetEnableThumbnails());
    m_editThumbnailHeight->setEnabled(o.GetEnableThumbnails());
    // The limit is applied while the value is still unsigned. A stored 3000000000 would turn
    // negative as an int and show as the minimum 1; this way it shows as 99999. The delta size
    // below is treated alike with 2000.
    m_spinMaxFileSize->setValue(static_cast<int>(std::min<uint32_t>(o.GetMaxFileSizeMB(), 99999)));
    m_spinDeltaMaxFileSize->setValue(static_cast<int>(std::min<uint32_t>(o.GetDeltaMaxFileSizeMB(), 2000)));
    // Comments
    // A stored length beyond 0 to 4096 shows as the nearer bound.
    for (int row = 0; row < kCommentFields; ++row)
        m_editMinComment[row]->setText(
            QString::number(std::max<int>(0, std::min<int>(*CommentField(m_Options, row), 4096))));
    // From here the other pages load their own controls. Each call has a counterpart in
    // GetServerOptionsFromDlg, and the two lists need to stay in step.
    SetCachingLoggingToDlg(o);
    SetMainlineListPagesToDlg(o);
    SetEmailPagesToDlg(o);
    SetUpdatePagesToDlg(o);
    SetTrackerPagesToDlg(o);
    SetPurgePageToDlg(o);
}

// Builds the record that the dialog now stands for, without changing the dialog. It is used by
// accept() and by slotConvertServerDatabase, which both compare the result with the snapshot;
// whatever the controls alter counts as a change there.
void CMOXServerOptionsDlg::GetServerOptionsFromDlg(CMOXOptions& o) const {
    CZQReqBuffer buffer;
    // The working copy is carried over through a buffer first, as on loading. Options that no
    // control covers thus keep their stored values; the lines below replace the rest.
    m_Options.WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    o.ReadMembersFromReqBuffer(buffer);

    // General
    {
        const int index = m_comboStylesheetInterval->currentIndex();
        // The test keeps an index of -1, a combo box without a selection, from reading outside the
        // table; 5 minutes are stored then.
        o.m_stylesheetScanInterval = index >= 0 && index < 4 ? kIntervals[index].minutes : 5;
    }
    o.m_enableAutomaticUpgrade = m_checkAutomaticClientUpgrade->isChecked();
    o.m_compressArchiveFiles = m_checkArchiveCompression->isChecked();
    o.m_encryptCommunications = m_checkEncrypt->isChecked();
    // Can be true while encryption is off, since switching encryption off disables this box but
    // leaves it checked. ExchangeOn tests both options for that reason.
    o.m_rsaKeyExchange = m_checkUseRSA->isChecked();
    // Merge
    o.m_useGuiffyForAutomerge = m_checkUseGuiffy->isChecked();
    // The spin box ends at 1024, so the value fits 16 bits.
    o.m_jvmHeapSizeMB = static_cast<int16_t>(m_spinGuiffyHeap->value());
    o.m_guiffyIgnoreCase = m_checkGuiffyIgnoreCase->isChecked();
    o.m_guiffyIgnoreWhitespace = m_checkGuiffyIgnoreWhitespace->isChecked();
    o.m_guiffyIgnoreBlankLines = m_checkGuiffyIgnoreBlankLines->isChecked();
    o.m_guiffyTabSize = Unsigned(m_editGuiffyTabSize);
    o.m_guiffyIgnoreColumn1Start = Unsigned(m_editGuiffyIgnoreColumn1Start);
    o.m_guiffyIgnoreColumn1Stop = Unsigned(m_editGuiffyIgnoreColumn1Stop);
    o.m_guiffyIgnoreColumn2Start = Unsigned(m_editGuiffyIgnoreColumn2Start);
    o.m_guiffyIgnoreColumn2Stop = Unsigned(m_editGuiffyIgnoreColumn2Stop);
    o.m_guiffyIgnoreRegEx = ShownFieldValue(m_editGuiffyRegEx);
    // Mainline "General "
    o.m_expandKeywords = m_checkExpandKeywords->isChecked();
    o.m_allowMultiUserCheckout = m_checkMultiUserCheckout->isChecked();
    o.m_allowCheckinWithoutCheckout = m_checkAllowCheckinWithoutCheckout->isChecked();
    o.m_allowStateChangeOnCheckin = m_checkStateChangeCheckIn->isChecked();
    o.m_addAllTextAsUTF8 = m_checkAutodetectAsUTF8->isChecked();
    o.m_useUTF8ForAllText = m_checkUseUTF8ForAllText->isChecked();
    // Blanks around the name are cut off, so a field with nothing but spaces is stored as the
    // empty choice.
    o.m_utf8Encoding = CZQStringFromQString(m_comboUTF8Encoding->currentText().trimmed());
    o.m_utf16Encoding = CZQStringFromQString(m_comboUTF16Encoding->currentText().trimmed());
    o.m_enableThumbnails = m_checkUseThumbnails->isChecked();
    // An untouched field leaves the stored size alone, even one outside 16 to 512: a stored width
    // of 8 stays 8. A changed text is read as a number, and one that does not parse gives 0. The
    // height works the same way.
    if (!Unchanged(m_keptWidth, m_editThumbnailWidth)) o.m_thumbnailX = Short(m_editThumbnailWidth);
    if (!Unchanged(m_keptHeight, m_editThumbnailHeight)) o.m_thumbnailY = Short(m_editThumbnailHeight);
    o.m_maxFileSizeMB = static_cast<uint32_t>(m_spinMaxFileSize->value());
    o.m_deltaMaxFileSizeMB = static_cast<uint32_t>(m_spinDeltaMaxFileSize->value());
    // Comments
    for (int row = 0; row < kCommentFields; ++row) *CommentField(o, row) = Short(m_editMinComment[row]);
    GetCachingLoggingFromDlg(o);
    GetMainlineListPagesFromDlg(o);
    GetEmailPagesFromDlg(o);
    GetUpdatePagesFromDlg(o);
    GetTrackerPagesFromDlg(o);
    GetPurgePageFromDlg(o);
}

// Names what the remembered layout covers: the size of the dialog and the columns of four lists.
// Another list whose columns should be remembered is added here.
void CMOXServerOptionsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treewidgetExtensionsToAutoMap),
             CMOXLayoutPart::Columns(m_treewidgetVUDurFieldLabels),
             CMOXLayoutPart::Columns(m_treewidgetIntegrationPlugins),
             CMOXLayoutPart::Columns(m_treewidgetRDBMSConnections)};
}

// The controls that depend on the server's system are set up at this late point because its type
// is not known to the constructor; it arrives with SetServerOptionsToDlg.
int CMOXServerOptionsDlg::exec() {
    SetupCtrlsBasedOnOSType();
    return CMOXDialog::exec();
}

void CMOXServerOptionsDlg::accept() {
    // The fields are read as they stand: a size still being typed (the
    // focus still in its field) goes to the server as typed; the fix-up
    // belongs to leaving the field.
    // The file name lists, the retention question, the cache and mail
    // checks, then the pending database change: the first to fail keeps the
    // dialog open.
    if (!AcceptMainlineListPages()) return;
    // Read after the file name lists were accepted and used for all that follows. Changes made to
    // controls by later checks would not be in it.
    CMOXOptions after(true);
    GetServerOptionsFromDlg(after);
    // Asked only when retention was on at loading and is off now; leaving it off or switching it
    // on raises no question.
    if (m_bOrigRetainHistoricChangelists && !after.GetRetainHistoricalChangelists() &&
        !VRMessageBoxYesNo(CZQString("Disabling retaining historic changelists will cause the server to not store any "
                                     "historic changelist data.\nAre you sure this is what you want?"),
                           this, true, CZQString("Server Options"), QMessageBox::Warning))
        return;
    // The pending database comes last because it is sent to the server at once. If the cache or
    // mail checks refuse, the test stops before it and nothing has been changed.
    if (!AcceptCachingLogging() || !AcceptPendingServerDatabase()) return;
    const bool before = ExchangeOn(m_Options);
    const bool now = ExchangeOn(after);
    // A difference in key exchange calls for a new connection. If it was off, is off, and the
    // stored key exchange option was off too, the mark is cleared, even one set by a regenerated
    // key. If it was on and stays on, the mark is left alone: after slotRegenerateRSAKeys it is
    // still true here.
    if (before != now)
        m_bReconnectNeeded = true;
    else if (!before && !now && !m_Options.GetRSAKeyExchange())
        m_bReconnectNeeded = false;
    CZQReqBuffer buffer;
    after.WriteMembersToReqBuffer(buffer);
    // Accepted thus tells the caller that options have changed. A new database location is not
    // part of the record, so with nothing else changed the dialog ends as rejected although the
    // location was sent.
    if (buffer.BufferCompare(m_bufOriginalOptions))
        reject();
    else
        QDialog::accept();
}

// Turns the title of the selected page into the name used for help. The two pages called "General"
// get names of their own; any other title is used as it is, so renaming a page also changes its
// help name. Without a selected page the result is empty.
CZQString CMOXServerOptionsDlg::GetF1HelpTabName() {
    QString text;
    if (!m_pTabView || !m_pTabView->GetSelectedListViewText(text)) return CZQString();
    if (text == QStringLiteral("General")) return CZQString("GlobalServerOptionsGeneral");
    if (text == QStringLiteral("General ")) return CZQString("MainlineOptionsGeneral");
    return CZQStringFromQString(text);
}

void CMOXServerOptionsDlg::slotServerOptionTabChanged(int) {
    // The database pages read the server's connections while none are held.
    if (m_listRDBMSConnections.GetCount() > 0) return;
    QString text;
    // Both pages share one list, so the first visit to either fills both. While the list stays
    // empty, after a failure for instance, each new visit asks the server again. The titles are
    // compared as plain, untranslated text.
    if (m_pTabView && m_pTabView->GetSelectedListViewText(text) &&
        (text == QStringLiteral("Server Database") || text == QStringLiteral("RDBMS Connections")))
        RebuildRDBMSConnectionList();
}

void CMOXServerOptionsDlg::slotUpdateGuiffyEnables() { m_groupGuiffy->setEnabled(m_checkUseGuiffy->isChecked()); }

// Switching encryption off takes RSA key exchange away with it, so it asks the same question as
// unchecking the RSA box. On No encryption is checked again; on Yes the RSA box stays checked but
// is disabled, and comes back as it was when encryption is switched on again.
void CMOXServerOptionsDlg::slotEncryptionToggled() {
    if (m_checkUseRSA->isChecked() && !m_checkEncrypt->isChecked()) {
        // Checking the box again would send toggled and run this slot a second time.
        const QSignalBlocker blocker(m_checkEncrypt);
        if (!VRMessageBoxYesNo(CZQString("Disabling RSA key exchange will require all users to modify their server "
                                         "settings. Do you want to continue?"),
                               this, false, CZQString(kMOXProductName), QMessageBox::Warning))
            m_checkEncrypt->setChecked(true);
    }
    // Reads the box after the question, which may have put it back.
    m_checkUseRSA->setEnabled(m_checkEncrypt->isChecked());
}

// The signal arrives after the box has changed, so the question is asked about the new state and a
// No has to undo it. Loading does not come through here, as its change is made with the signals
// blocked.
void CMOXServerOptionsDlg::slotRSAToggled() {
    {
        // Keeps the undoing below from calling this slot again and asking once more.
        const QSignalBlocker blocker(m_checkUseRSA);
        const bool on = m_checkUseRSA->isChecked();
        const char* question = on ? "Enabling RSA key exchange will require all users to modify their server "
                                    "settings. Do you want to continue?"
                                  : "Disabling RSA key exchange will require all users to modify their server "
                                    "settings. Do you want to continue?";
        if (!VRMessageBoxYesNo(CZQString(question), this, false, CZQString(kMOXProductName), QMessageBox::Warning))
            m_checkUseRSA->setChecked(!on);
    }
    // Read again, since the box may have been put back. Checked by the user and answered with No,
    // on is true but the box is unchecked, so the key controls stay hidden.
    const bool shown = m_checkUseRSA->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelRSAGenerated, m_labelRSAFingerprint, m_buttonDownloadKey,
                                                      m_buttonRegenerateKey})
        w->setVisible(shown);
}

// Keeps the key and shows its fingerprint and date. It is called on loading and again after a new
// key pair is made, so the labels follow the key that is in use.
void CMOXServerOptionsDlg::UpdateServerPublicKey(const CZQString& key) {
    m_strServerPublicKey = key;
    // An empty key is still kept, but the labels are left with the text they had, as there is
    // nothing to take a fingerprint of.
    if (key.IsEmpty()) return;
    CVRRSAKeyExchanger exchanger(true);
    CZQString fingerprint;
    // A key that cannot be read is shown as such in place of its fingerprint; no message box is
    // raised.
    if (exchanger.SetPublicKeyFromString(key))
        exchanger.GetPublicKeyFingerPrint(fingerprint);
    else
        fingerprint = "Invalid public key";
    m_labelRSAFingerprint->setText(Tr("Fingerprint: ") + ToQString(fingerprint));
    CZQString when;
    CVRDateTime(exchanger.GetKeyDateTime()).GetLongDateTimeLocal(when);
    m_labelRSAGenerated->setText(Tr("Key pair generated on ") + ToQString(when));
}

// Saves the server's connection settings as an XML file. The path is asked for first and the
// settings are fetched after it, so cancelling the file dialog costs no request, and the file is
// opened only when there is something to write.
void CMOXServerOptionsDlg::slotDownloadKey() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    const QString path = QFileDialog::getSaveFileName(this, Tr("Save Server Settings File"),
                                                      Tr("Tavrin MOX server settings.xml"), Tr("XML Files (*.xml)"));
    if (path.isEmpty()) return;
    CZQString xml;
    // Ends without a message of its own and before a file is created or an existing one is
    // touched.
    if (!doc->GetConnectionSettingsXML(this, xml)) return;
    CZQFile file(CZQStringFromQString(path));
    // A file that cannot be written, or not whole (a full disk), is told,
    // not taken for saved.
    bool written = file.OpenReadWriteCreate() && file.WriteString(xml, 0) == xml.GetLength();
    // Close() stands first on purpose of evaluation order: with the operands swapped, a failed
    // write would skip the call and leave the file open. A failing close counts as a failed save
    // too.
    written = file.Close() && written;
    if (!written)
        VRMessageBox(CZQStringFromQString(Tr("The server settings file could not be written:\n") + path), this,
                     QMessageBox::Warning, nullptr, CZQString("Server Options"));
}

// Has the document generate a new key pair at once, after a confirmation; it does not wait for OK,
// and cancelling the dialog afterwards does not take it back here.
void CMOXServerOptionsDlg::slotRegenerateRSAKeys() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return;
    if (!VRMessageBoxYesNo(CZQString("Regenerating the RSA key pair will require all users to modify their server "
                                     "settings. Do you want to continue?"),
                           this, false, CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    CZQString key;
    if (!doc->GenerateNewServerKeyPair(this, key)) return;
    // Set here and not in accept(), so that the need to reconnect is still marked when the dialog
    // is then cancelled.
    m_bReconnectNeeded = true;
    UpdateServerPublicKey(key);
}

// Runs when editing of the field ends. Among the comment lengths, InitializeCtrls connects a
// fix-up to this one alone; the others have just their validator.
void CMOXServerOptionsDlg::slotValidatorFixupMinStateComment() {
    CVRLineEditValidator::FixupIfNotAcceptable(m_editMinCommentStateChange);
}
// Brings the width into its range when the field is left. Loading does not pass through here, so a
// stored size outside the range stays until the user edits the field or ends editing in it.
void CMOXServerOptionsDlg::slotValidatorFixupWidth() { CVRLineEditValidator::FixupIfNotAcceptable(m_editThumbnailWidth); }
void CMOXServerOptionsDlg::slotValidatorFixupHeight() {
    CVRLineEditValidator::FixupIfNotAcceptable(m_editThumbnailHeight);
}
