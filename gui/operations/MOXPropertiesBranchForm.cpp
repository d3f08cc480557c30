// The Branch Info dialog's form: the tabs General, Security, Options (the
// page list beside five pages of server options), History and Index, with
// OK and Cancel below. The form connects nothing; the dialog does.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/operations/CMOXBranchTemplateFrame.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/MOXPropertiesBranchDlg.h"

namespace {

// Looks a text up under the context "PropertiesBranch". Qt finds a translation by context and
// source text together, so changing either, even by one blank, loses the existing translation and
// the source text is shown instead.
QString Tr(const char* text) { return QCoreApplication::translate("PropertiesBranch", text); }

// Creates a child widget and names it. The parent owns the result, so callers keep the pointer but
// do not delete it. T must be constructible from a parent alone; the two CMOXTreeWidget lists take
// a second argument and are created by hand for that reason.
template <typename T>
T* Make(QWidget* parent, const char* name) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// Creates a layout with the form's common spacing. Given a widget, the layout is installed on it
// and becomes its top layout; with null it starts without an owner and has to be added to another
// layout. Pass null as the name for a layout that nobody looks up.
template <typename L>
L* Layout(const char* name, QWidget* on = nullptr, bool margins = true) {
    auto* layout = on ? new L(on) : new L();
    if (name) layout->setObjectName(QString::fromUtf8(name));
    layout->setSpacing(6);
    // Top layouts of pages and groups keep a border of 11. Nested rows pass false for 0, since
    // they already lie inside a bordered layout and would otherwise be indented twice: 11 from the
    // group and another 11 from the row.
    const int m = margins ? 11 : 0;
    layout->setContentsMargins(m, m, m, m);
    return layout;
}

// Both stretches return a new item on each call, because a layout takes ownership of the item
// added to it and one item cannot serve two layouts. The Expanding direction takes up spare room,
// which pushes the neighbours to the left or to the top.
QSpacerItem* HStretch() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }
QSpacerItem* VStretch() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

// Creates an Inherit/Override box without entries. They come from FillSelector when retranslateUi
// walks Selectors(), so a box made here but not listed there would stay empty.
QComboBox* Selector(QWidget* parent, const char* name, bool minimumWidth = true) {
    auto* combo = Make<QComboBox>(parent, name);
    combo->setEditable(false);
    if (minimumWidth) combo->setMinimumSize(70, 0);
    return combo;
}

// A selector's two entries, anew.
void FillSelector(QComboBox* combo) {
    // Clearing first keeps the box at two entries when the texts are set again; inserting alone
    // would make it four. It also drops the current choice, and after the insertion into an empty
    // box Qt makes the first entry, Inherit, current.
    combo->clear();
    combo->insertItems(0, QStringList() << Tr("Inherit") << Tr("Override"));
}

// Translates the frame and the option name separately and then joins them: for "Thumbnails" the
// result ends in: global server options for "Thumbnails". A translation of the frame has to keep
// %1, or the option name has no place to go.
QString Describe(const char* option) {
    return Tr("Select \"inherit\" or \"override\" global server options for \"%1\"").arg(Tr(option));
}

// Takes a description that is already translated, which is what Describe returns; only the name is
// looked up here. Screen readers use both texts.
void Accessible(QWidget* widget, const char* name, const QString& description) {
    widget->setAccessibleName(Tr(name));
    widget->setAccessibleDescription(description);
}

// Chosen for plain literals, since a const char* matches better than a conversion to QString. It
// translates the description and hands on to the overload above, so no text passes through Tr
// twice.
void Accessible(QWidget* widget, const char* name, const char* description) {
    Accessible(widget, name, Tr(description));
}

}  // namespace

// The single list of selectors, built from the members on each call. Before setupUi it would hold
// null pointers. retranslateUi fills the boxes from it, so a new selector has to be entered here
// to get its two entries. The order is not that of the form: the state change length comes after
// the other comment lengths, although its row stands in their midst.
QList<QComboBox*> Ui_PropertiesBranch::Selectors() const {
    return {m_comboExpandKeywordsIO,
            m_comboMultiUserCheckoutIO,
            m_comboAllowCheckinWithoutCheckoutIO,
            m_comboStateChangeCheckInIO,
            m_comboMinCommentCheckinIO,
            m_comboMinCommentAddIO,
            m_comboMinCommentRenameIO,
            m_comboMinCommentMoveIO,
            m_comboMinCommentShareIO,
            m_comboMinCommentRemoveIO,
            m_comboMinCommentRestoreIO,
            m_comboMinCommentPromoteRebaseIO,
            m_comboMinCommentDuplicateChangesIO,
            m_comboMinCommentLabelIO,
            m_comboMinCommentBranchActionsIO,
            m_comboMinCommentCodeReviewNotesIO,
            m_comboMinCommentCodeReviewCommentsIO,
            m_comboMinCommentStateChangeIO,
            m_comboUnicodeOptionsIO,
            m_comboThumbnailsIO,
            m_comboLargeFilesIO,
            m_comboChangelistsIO,
            m_comboRetainHistoricChangelistsIO,
            m_comboSetFileExtensionsIO,
            m_comboIgnoreFilesByExtensionIO,
            m_comboIgnoreFilesByNameIO,
            m_comboESigRetryLimitIO,
            m_comboESigUsernameRequiredIO,
            m_comboESigMeaningRequiredIO,
            m_comboESigCertAndTestimonyIO};
}

// Builds the form from top to bottom: the button row, then the six tabs, then buddies, focus order
// and texts. Tabs are added with empty titles that retranslateUi fills in. Nothing is connected
// and, apart from a few starting values, no data is set, so it can run before anything is loaded.
void Ui_PropertiesBranch::setupUi(QDialog* dialog) {
    // A name the caller has already given to the dialog is kept, so code that looks the dialog up
    // by that name still finds it.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("PropertiesBranch"));
    dialog->resize(860, 689);
    dialog->setSizeGripEnabled(true);
    // Passing the dialog installs this grid as its top layout. The later addLayout and addWidget
    // calls on it place the button row in row 1 and the tabs in row 0.
    gridLayout_2 = Layout<QGridLayout>("gridLayout_2", dialog);

    hboxLayout = Layout<QHBoxLayout>("hboxLayout", nullptr, false);
    m_labelFrozen = Make<QLabel>(dialog, "m_labelFrozen");
    // Fixed in width, so the label takes just the room its text needs and the stretch after it
    // gets the rest.
    m_labelFrozen->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    hboxLayout->addWidget(m_labelFrozen);
    hboxLayout->addItem(HStretch());
    m_buttonOK = Make<QPushButton>(dialog, "m_buttonOK");
    m_buttonOK->setFocusPolicy(Qt::StrongFocus);
    // Both buttons are auto-default: Enter presses the one that has the focus. setDefault at the
    // end of this method makes OK the answer to Enter when no such button is focused.
    m_buttonOK->setAutoDefault(true);
    hboxLayout->addWidget(m_buttonOK);
    m_buttonCancel = Make<QPushButton>(dialog, "m_buttonCancel");
    m_buttonCancel->setFocusPolicy(Qt::StrongFocus);
    m_buttonCancel->setAutoDefault(true);
    hboxLayout->addWidget(m_buttonCancel);
    gridLayout_2->addLayout(hboxLayout, 1, 0);

    // Already a child of the dialog here, but placed in the grid only after all tabs have been
    // added.
    m_ptab = Make<QTabWidget>(dialog, "m_ptab");

    // ---- General
    m_tabpageGeneral = new QWidget();
    m_tabpageGeneral->setObjectName(QStringLiteral("m_tabpageGeneral"));
    gridLayout = Layout<QGridLayout>("gridLayout", m_tabpageGeneral);
    // Counts the rows of the General grid. The seven facts take rows 0 to 6, the attribute group
    // 7, the case-sensitive box 8, the comments caption 9 and the comments 10, so inserting a row
    // moves the later ones without renumbering.
    int row = 0;
    // Adds one caption and field pair. The pointers come in by reference because the lambda
    // creates the widgets and stores them straight into the form's members. The flag wide decides
    // two things at once: how the caption is aligned and whether the field gets a minimum width of
    // 270.
    auto fact = [&](QLabel*& caption, const char* captionName, QLineEdit*& edit, const char* editName, bool wide) {
        caption = Make<QLabel>(m_tabpageGeneral, captionName);
        caption->setAlignment(wide ? Qt::Alignment(0x1FF) : Qt::AlignRight | Qt::AlignVCenter);
        edit = Make<QLineEdit>(m_tabpageGeneral, editName);
        if (wide) edit->setMinimumWidth(270);
        gridLayout->addWidget(caption, row, 0);
        gridLayout->addWidget(edit, row, 1);
        ++row;
    };
    // The order of these calls is the order on screen. The last two facts pass false and so have
    // right-aligned captions and fields without a minimum width of their own; as they share a grid
    // column with the others they still line up with them.
    fact(m_labelBranch, "m_labelBranch", m_peditBranch, "m_peditBranch", true);
    fact(m_labelBranchType, "m_labelBranchType", m_peditBranchType, "m_peditBranchType", true);
    fact(m_labelCreatedFrom, "m_labelCreatedFrom", m_peditCreatedFrom, "m_peditCreatedFrom", true);
    fact(m_labelCreatedTime, "m_labelCreatedTime", m_peditCreatedTime, "m_peditCreatedTime", true);
    fact(m_labelLastModified, "m_labelLastModified", m_peditLastModified, "m_peditLastModified", true);
    fact(m_labelCreateBy, "m_labelCreateBy", m_peditCreateBy, "m_peditCreateBy", false);
    fact(m_labelCreationCriteria, "m_labelCreationCriteria", m_peditCreationCriateria, "m_peditCreationCriateria",
         false);
    groupBox = Make<QGroupBox>(m_tabpageGeneral, "groupBox");
    gridLayout1 = Layout<QGridLayout>("gridLayout1", groupBox);
    m_pcheckBoxActive = Make<QCheckBox>(groupBox, "m_pcheckBoxActive");
    m_pcheckBoxFrozen = Make<QCheckBox>(groupBox, "m_pcheckBoxFrozen");
    m_pcheckBoxHidden = Make<QCheckBox>(groupBox, "m_pcheckBoxHidden");
    m_pcheckBoxCacheOnDemand = Make<QCheckBox>(groupBox, "m_pcheckBoxCacheOnDemand");
    // Placed in two rows of two: Active and Frozen above, Hidden and Cache On Demand below. The
    // focus chain goes down the columns instead, from Active to Hidden and then to Frozen.
    gridLayout1->addWidget(m_pcheckBoxActive, 0, 0);
    gridLayout1->addWidget(m_pcheckBoxFrozen, 0, 1);
    gridLayout1->addWidget(m_pcheckBoxHidden, 1, 0);
    gridLayout1->addWidget(m_pcheckBoxCacheOnDemand, 1, 1);
    // Spans both columns, as do the rows after it, so the group is as wide as caption and field
    // together. The increment inside the call uses the current row and then moves on.
    gridLayout->addWidget(groupBox, row++, 0, 1, 2);
    m_pcheckboxCaseSensitive = Make<QCheckBox>(m_tabpageGeneral, "m_pcheckboxCaseSensitive");
    gridLayout->addWidget(m_pcheckboxCaseSensitive, row++, 0, 1, 2);
    m_labelComments = Make<QLabel>(m_tabpageGeneral, "m_labelComments");
    gridLayout->addWidget(m_labelComments, row++, 0, 1, 2);
    m_peditComments = Make<QTextEdit>(m_tabpageGeneral, "m_peditComments");
    // Makes Tab leave the comments for the next widget. By default a text edit inserts a tab
    // character, and keyboard users would be caught here in the middle of the focus chain.
    m_peditComments->setTabChangesFocus(true);
    gridLayout->addWidget(m_peditComments, row++, 0, 1, 2);
    // addTab makes the page a child of the tab widget, which is why pages are created without a
    // parent. Call order gives the indices: General 0, Security 1, Template 2, Options 3, History
    // 4, Index 5.
    m_ptab->addTab(m_tabpageGeneral, QString());

    // ---- Security
    m_tabpageSecurity = new QWidget();
    m_tabpageSecurity->setObjectName(QStringLiteral("m_tabpageSecurity"));
    vboxLayout = Layout<QVBoxLayout>("vboxLayout", m_tabpageSecurity);
    groupBox_2 = Make<QGroupBox>(m_tabpageSecurity, "groupBox_2");
    gridLayout2 = Layout<QGridLayout>("gridLayout2", groupBox_2);
    // The three buttons must keep this common parent: Qt makes radio buttons exclusive among
    // siblings, so one moved to another parent could be checked along with the others.
    m_radioAllBranches = Make<QRadioButton>(groupBox_2, "m_radioAllBranches");
    gridLayout2->addWidget(m_radioAllBranches, 0, 0, 1, 2);
    m_radioOwnSecurity = Make<QRadioButton>(groupBox_2, "m_radioOwnSecurity");
    gridLayout2->addWidget(m_radioOwnSecurity, 1, 0);
    m_comboOwnSecurityInitial = Make<QComboBox>(groupBox_2, "m_comboOwnSecurityInitial");
    // Disabled from the start, and as the form connects nothing, checking m_radioOwnSecurity does
    // not enable it by itself; that takes code in the dialog. The box has no entries yet either.
    m_comboOwnSecurityInitial->setEnabled(false);
    m_comboOwnSecurityInitial->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout2->addWidget(m_comboOwnSecurityInitial, 1, 1);
    m_radioInherit = Make<QRadioButton>(groupBox_2, "m_radioInherit");
    gridLayout2->addWidget(m_radioInherit, 2, 0, 1, 2);
    vboxLayout->addWidget(groupBox_2);
    vboxLayout->addItem(VStretch());
    m_ptab->addTab(m_tabpageSecurity, QString());

    // ---- Template
    m_tabpageTemplate = new QWidget();
    m_tabpageTemplate->setObjectName(QStringLiteral("m_tabpageTemplate"));
    gridLayout_4 = Layout<QGridLayout>("gridLayout_4", m_tabpageTemplate);
    // Created directly, with the page as parent, and named by hand. The frame is the only thing on
    // this tab, and it does not appear in the focus chain set further down.
    m_branchTemplateFrame = new CMOXBranchTemplateFrame(m_tabpageTemplate);
    m_branchTemplateFrame->setObjectName(QStringLiteral("m_branchTemplateFrame"));
    gridLayout_4->addWidget(m_branchTemplateFrame, 0, 0);
    m_ptab->addTab(m_tabpageTemplate, QString());

    // ---- Options: the frame
    m_tabpageOptions = new QWidget();
    m_tabpageOptions->setObjectName(QStringLiteral("m_tabpageOptions"));
    // Two nested layouts: a bordered vertical one on the page and in it a row without margins that
    // holds the page list on the left and the tab widget on the right. The row is added only once
    // both are complete.
    auto* optionsLayout = Layout<QVBoxLayout>(nullptr, m_tabpageOptions);
    auto* optionsRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    m_pListViewForTabs = Make<QTreeWidget>(m_tabpageOptions, "m_pListViewForTabs");
    m_pListViewForTabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    optionsRow->addWidget(m_pListViewForTabs);
    m_tabwidgetServerOptions = Make<QTabWidget>(m_tabpageOptions, "m_tabwidgetServerOptions");

    // General options page
    m_pageGeneralMainlineOptions = new QWidget();
    m_pageGeneralMainlineOptions->setObjectName(QStringLiteral("m_pageGeneralMainlineOptions"));
    // A short name for the page, used as parent by the lambda below and by the group boxes of this
    // page. The lambda captures it by reference, so pointing it at another page would change where
    // later rows are created.
    QWidget* page = m_pageGeneralMainlineOptions;
    auto* pageLayout = Layout<QVBoxLayout>(nullptr, page);
    // Builds one option as a row: the check box, its selector and a stretch that keeps both at the
    // left. The row has no parent when created; pageLayout takes it over, and the widgets are
    // already children of the page.
    auto optionRow = [&](QCheckBox*& check, const char* checkName, QComboBox*& selector, const char* selectorName,
                         bool minimumWidth) {
        auto* line = Layout<QHBoxLayout>(nullptr, nullptr, false);
        check = Make<QCheckBox>(page, checkName);
        selector = Selector(page, selectorName, minimumWidth);
        line->addWidget(check);
        line->addWidget(selector);
        line->addItem(HStretch());
        pageLayout->addLayout(line);
    };
    optionRow(m_checkExpandKeywords, "m_checkExpandKeywords", m_comboExpandKeywordsIO, "m_comboExpandKeywordsIO", true);
    optionRow(m_checkMultiUserCheckout, "m_checkMultiUserCheckout", m_comboMultiUserCheckoutIO,
              "m_comboMultiUserCheckoutIO", true);
    optionRow(m_checkAllowCheckinWithoutCheckout, "m_checkAllowCheckinWithoutCheckout",
              m_comboAllowCheckinWithoutCheckoutIO, "m_comboAllowCheckinWithoutCheckoutIO", true);
    // The only row that passes false, so this selector has no minimum width of 70 and is as wide
    // as its entries ask for.
    optionRow(m_checkStateChangeCheckIn, "m_checkStateChangeCheckIn", m_comboStateChangeCheckInIO,
              "m_comboStateChangeCheckInIO", false);

    // A grid of three columns. The selector stands alone in row 0 because it speaks for the whole
    // group; the check boxes span all columns, and the two encodings sit in rows 5 and 6 with the
    // caption in column 0 and the box in column 1.
    m_groupUnicodeOptions = Make<QGroupBox>(page, "m_groupUnicodeOptions");
    auto* unicode = Layout<QGridLayout>(nullptr, m_groupUnicodeOptions);
    m_comboUnicodeOptionsIO = Selector(m_groupUnicodeOptions, "m_comboUnicodeOptionsIO");
    m_comboUnicodeOptionsIO->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    unicode->addWidget(m_comboUnicodeOptionsIO, 0, 0);
    m_checkAutodetectAsUTF8 = Make<QCheckBox>(m_groupUnicodeOptions, "m_checkAutodetectAsUTF8");
    unicode->addWidget(m_checkAutodetectAsUTF8, 1, 0, 1, 3);
    m_checkUseUTF8ForAllText = Make<QCheckBox>(m_groupUnicodeOptions, "m_checkUseUTF8ForAllText");
    unicode->addWidget(m_checkUseUTF8ForAllText, 2, 0, 1, 3);
    m_labelUTF8Encoding = Make<QLabel>(m_groupUnicodeOptions, "m_labelUTF8Encoding");
    m_labelUTF8Encoding->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unicode->addWidget(m_labelUTF8Encoding, 5, 0);
    m_comboUTF8Encoding = Make<QComboBox>(m_groupUnicodeOptions, "m_comboUTF8Encoding");
    // Editable, so an encoding name can be typed that is not among the entries. That matters
    // because the form itself adds no entries to either encoding box.
    m_comboUTF8Encoding->setEditable(true);
    m_comboUTF8Encoding->setMinimumWidth(180);
    unicode->addWidget(m_comboUTF8Encoding, 5, 1);
    m_labelUTF16Encoding = Make<QLabel>(m_groupUnicodeOptions, "m_labelUTF16Encoding");
    m_labelUTF16Encoding->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    unicode->addWidget(m_labelUTF16Encoding, 6, 0);
    m_comboUTF16Encoding = Make<QComboBox>(m_groupUnicodeOptions, "m_comboUTF16Encoding");
    m_comboUTF16Encoding->setEditable(true);
    m_comboUTF16Encoding->setMinimumWidth(180);
    unicode->addWidget(m_comboUTF16Encoding, 6, 1);
    // One stretch in column 2 across rows 5 and 6 takes the spare width for both encoding rows, so
    // the boxes stay beside their captions.
    unicode->addItem(HStretch(), 5, 2, 2, 1);
    pageLayout->addWidget(m_groupUnicodeOptions);

    // Row 2 of this grid reads as one phrase over five columns: caption, width, x, height, pixels.
    // The check box above spans all five, so its long text does not widen the first column alone.
    m_groupThumbnails = Make<QGroupBox>(page, "m_groupThumbnails");
    auto* thumbs = Layout<QGridLayout>(nullptr, m_groupThumbnails);
    m_comboThumbnailsIO = Selector(m_groupThumbnails, "m_comboThumbnailsIO");
    thumbs->addWidget(m_comboThumbnailsIO, 0, 0);
    m_checkUseThumbnails = Make<QCheckBox>(m_groupThumbnails, "m_checkUseThumbnails");
    thumbs->addWidget(m_checkUseThumbnails, 1, 0, 1, 5);
    m_labelThumbnailSize = Make<QLabel>(m_groupThumbnails, "m_labelThumbnailSize");
    thumbs->addWidget(m_labelThumbnailSize, 2, 0);
    m_editThumbnailWidth = Make<QLineEdit>(m_groupThumbnails, "m_editThumbnailWidth");
    m_editThumbnailWidth->setMaximumWidth(60);
    thumbs->addWidget(m_editThumbnailWidth, 2, 1);
    m_labelThumbnailX = Make<QLabel>(m_groupThumbnails, "m_labelThumbnailX");
    thumbs->addWidget(m_labelThumbnailX, 2, 2);
    m_editThumbnailHeight = Make<QLineEdit>(m_groupThumbnails, "m_editThumbnailHeight");
    m_editThumbnailHeight->setMaximumWidth(60);
    thumbs->addWidget(m_editThumbnailHeight, 2, 3);
    m_labelThumbPixels = Make<QLabel>(m_groupThumbnails, "m_labelThumbPixels");
    // Being the expanding one in the row, the last word takes the spare width, and the two size
    // fields, limited to 60, stay close together.
    m_labelThumbPixels->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    thumbs->addWidget(m_labelThumbPixels, 2, 4);
    pageLayout->addWidget(m_groupThumbnails);

    // A form layout whose three rows use the label side only. The selector takes row 0, and
    // sizeRow puts caption and spin box together into one nested row instead of splitting them
    // into label and field.
    groupBox_3 = Make<QGroupBox>(page, "groupBox_3");
    auto* large = Layout<QFormLayout>(nullptr, groupBox_3);
    m_comboLargeFilesIO = Selector(groupBox_3, "m_comboLargeFilesIO");
    large->setWidget(0, QFormLayout::LabelRole, m_comboLargeFilesIO);
    // Adds one size row at the given form row. The limits differ per row and so are passed in,
    // while the lower limit of 1 and the step of 10 are shared.
    auto sizeRow = [&](int at, QLabel*& caption, const char* captionName, QSpinBox*& spin, const char* spinName,
                       int maximum, int value) {
        auto* line = Layout<QHBoxLayout>(nullptr, nullptr, false);
        caption = Make<QLabel>(groupBox_3, captionName);
        spin = Make<QSpinBox>(groupBox_3, spinName);
        spin->setMinimum(1);
        // The range has to be set before the value. A new QSpinBox ends at 99 and cuts larger
        // values down, so setting 2000 first would leave 99 in the box.
        spin->setMaximum(maximum);
        // Steps are cut off at the limits: from the starting 15 one step up gives 25, one step
        // down gives 5 and the next one down stops at 1. Typed values need not be multiples of
        // ten.
        spin->setSingleStep(10);
        spin->setValue(value);
        line->addWidget(caption);
        line->addWidget(spin);
        line->addItem(HStretch());
        large->setLayout(at, QFormLayout::LabelRole, line);
    };
    // The first row allows 1 to 99999 and starts at 2000, the second 1 to 2000 and starts at 15.
    // The unit MB is only a suffix added in retranslateUi, so value() returns the bare number.
    sizeRow(1, m_labelMaxFileSize, "m_labelMaxFileSize", m_spinMaxFileSize, "m_spinMaxFileSize", 99999, 2000);
    sizeRow(2, m_labelDeltaMaxFileSize, "m_labelDeltaMaxFileSize", m_spinDeltaMaxFileSize, "m_spinDeltaMaxFileSize",
            2000, 15);
    pageLayout->addWidget(groupBox_3);
    pageLayout->addItem(VStretch());
    m_tabwidgetServerOptions->addTab(m_pageGeneralMainlineOptions, QString());

    // Comments page
    tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    auto* commentsLayout = Layout<QVBoxLayout>(nullptr, tab);
    groupBox_5 = Make<QGroupBox>(tab, "groupBox_5");
    auto* lengths = Layout<QGridLayout>(nullptr, groupBox_5);
    // Row counter of the length table, raised at the end of each call to length. Fourteen calls
    // fill rows 0 to 13, and the width rule inside the lambda depends on the numbers that result.
    int line = 0;
    // Builds one row: caption, edit, then a nested row with the selector and perhaps a note. The
    // note comes as a pointer to a pointer, not as a reference like the others, because a
    // reference cannot be left out and eight of the fourteen rows have no note.
    auto length = [&](QLabel*& caption, const char* captionName, QLineEdit*& edit, const char* editName,
                      QComboBox*& selector, const char* selectorName, QLabel** note, const char* noteName) {
        caption = Make<QLabel>(groupBox_5, captionName);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lengths->addWidget(caption, line, 0);
        edit = Make<QLineEdit>(groupBox_5, editName);
        edit->setMaximumWidth(60);
        // Rows 0 and 10, check in and state changes, get a width of exactly 60, as minimum and
        // maximum agree; the other edits can become narrower. The test goes by position, so a row
        // inserted above state changes would pass this treatment to another row unless the 10 is
        // changed too.
        if (line == 0 || line == 10) {
            edit->setMinimumWidth(60);
            edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        lengths->addWidget(edit, line, 1);
        auto* after = Layout<QHBoxLayout>(nullptr, nullptr, false);
        selector = Selector(groupBox_5, selectorName);
        after->addWidget(selector);
        // Without a note noteName is not read, so callers pass null for both. With one, the label
        // is stored in the caller's member and stands between the selector and the stretch.
        if (note) {
            *note = Make<QLabel>(groupBox_5, noteName);
            after->addWidget(*note);
        }
        after->addItem(HStretch());
        lengths->addLayout(after, line, 2);
        // Raised last, since caption, edit and nested row all have to land in the same grid row.
        ++line;
    };
    length(m_labelMinCommentCheckin, "m_labelMinCommentCheckin", m_editMinCommentCheckin, "m_editMinCommentCheckin",
           m_comboMinCommentCheckinIO, "m_comboMinCommentCheckinIO", nullptr, nullptr);
    // The address of the member is passed so the lambda can store the note label in it.
    // retranslateUi sets the texts of these labels later.
    length(m_labelMinCommentAdd, "m_labelMinCommentAdd", m_editMinCommentAdd, "m_editMinCommentAdd",
           m_comboMinCommentAddIO, "m_comboMinCommentAddIO", &m_labelMinCommentAdd2, "m_labelMinCommentAdd2");
    length(m_labelMinCommentRename, "m_labelMinCommentRename", m_editMinCommentRename, "m_editMinCommentRename",
           m_comboMinCommentRenameIO, "m_comboMinCommentRenameIO", &m_labelMinCommentRename2,
           "m_labelMinCommentRename2");
    length(m_labelMinCommentMove, "m_labelMinCommentMove", m_editMinCommentMove, "m_editMinCommentMove",
           m_comboMinCommentMoveIO, "m_comboMinCommentMoveIO", &m_labelMinCommentMove2, "m_labelMinCommentMove2");
    length(m_labelMinCommentShare, "m_labelMinCommentShare", m_editMinCommentShare, "m_editMinCommentShare",
           m_comboMinCommentShareIO, "m_comboMinCommentShareIO", nullptr, nullptr);
    length(m_labelMinCommentRemove, "m_labelMinCommentRemove", m_editMinCommentRemove, "m_editMinCommentRemove",
           m_comboMinCommentRemoveIO, "m_comboMinCommentRemoveIO", &m_labelMinCommentRemove2,
           "m_labelMinCommentRemove2");
    length(m_labelMinCommentRestore, "m_labelMinCommentRestore", m_editMinCommentRestore, "m_editMinCommentRestore",
           m_comboMinCommentRestoreIO, "m_comboMinCommentRestoreIO", &m_labelMinCommentRestore2,
           "m_labelMinCommentRestore2");
    length(m_labelMinCommentPromoteRebase, "m_labelMinCommentPromoteRebase", m_editMinCommentPromoteRebase,
           "m_editMinCommentPromoteRebase", m_comboMinCommentPromoteRebaseIO, "m_comboMinCommentPromoteRebaseIO",
           nullptr, nullptr);
    length(m_labelMinCommentDuplicateChanges, "m_labelMinCommentDuplicateChanges", m_editMinCommentDuplicateChanges,
           "m_editMinCommentDuplicateChanges", m_comboMinCommentDuplicateChangesIO,
           "m_comboMinCommentDuplicateChangesIO", nullptr, nullptr);
    length(m_labelMinCommentLabel, "m_labelMinCommentLabel", m_editMinCommentLabel, "m_editMinCommentLabel",
           m_comboMinCommentLabelIO, "m_comboMinCommentLabelIO", nullptr, nullptr);
    // This call is the eleventh and so gets row 10, the second of the two rows with a set width.
    // retranslateUi lists the rows in the same order as these calls.
    length(m_labelMinCommentStateChange, "m_labelMinCommentStateChange", m_editMinCommentStateChange,
           "m_editMinCommentStateChange", m_comboMinCommentStateChangeIO, "m_comboMinCommentStateChangeIO", nullptr,
           nullptr);
    length(m_labelMinCommentBranchActions, "m_labelMinCommentBranchActions", m_editMinCommentBranchActions,
           "m_editMinCommentBranchActions", m_comboMinCommentBranchActionsIO, "m_comboMinCommentBranchActionsIO",
           &m_labelMinCommentBranchActions2, "m_labelMinCommentBranchActions2");
    length(m_labelMinCommentCodeReviewNotes, "m_labelMinCommentCodeReviewNotes", m_editMinCommentCodeReviewNotes,
           "m_editMinCommentCodeReviewNotes", m_comboMinCommentCodeReviewNotesIO, "m_comboMinCommentCodeReviewNotesIO",
           nullptr, nullptr);
    length(m_labelMinCommentCodeReviewComments, "m_labelMinCommentCodeReviewComments",
           m_editMinCommentCodeReviewComments, "m_editMinCommentCodeReviewComments",
           m_comboMinCommentCodeReviewCommentsIO, "m_comboMinCommentCodeReviewCommentsIO", nullptr, nullptr);
    commentsLayout->addWidget(groupBox_5);
    commentsLayout->addItem(VStretch());
    // The second page of the options, index 1. Like the outer tabs it is added without a title and
    // becomes a child of the tab widget here.
    m_tabwidgetServerOptions->addTab(tab, QString());

    // Changelists page
    m_pageChangelists = new QWidget();
    m_pageChangelists->setObjectName(QStringLiteral("m_pageChangelists"));
    auto* changelists = Layout<QVBoxLayout>(nullptr, m_pageChangelists);
    // The selector and the three usage buttons share this group. The group is also what makes the
    // buttons exclude each other; the form checks none of them, so none is chosen until code sets
    // one.
    m_groupChangelists = Make<QGroupBox>(m_pageChangelists, "m_groupChangelists");
    auto* usage = Layout<QGridLayout>(nullptr, m_groupChangelists);
    auto* usageRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    m_comboChangelistsIO = Selector(m_groupChangelists, "m_comboChangelistsIO");
    usageRow->addWidget(m_comboChangelistsIO);
    usageRow->addItem(HStretch());
    usage->addLayout(usageRow, 0, 0);
    m_radioAllowChangelists = Make<QRadioButton>(m_groupChangelists, "m_radioAllowChangelists");
    usage->addWidget(m_radioAllowChangelists, 1, 0);
    m_radioRequireChangelists = Make<QRadioButton>(m_groupChangelists, "m_radioRequireChangelists");
    usage->addWidget(m_radioRequireChangelists, 2, 0);
    m_radioNeverChangelists = Make<QRadioButton>(m_groupChangelists, "m_radioNeverChangelists");
    usage->addWidget(m_radioNeverChangelists, 3, 0);
    changelists->addWidget(m_groupChangelists);
    auto* retainRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    // A child of the page and not of the usage group, since it is an option of its own with its
    // own selector beside it.
    m_checkRetainHistoricChangelists = Make<QCheckBox>(m_pageChangelists, "m_checkRetainHistoricChangelists");
    retainRow->addWidget(m_checkRetainHistoricChangelists);
    m_comboRetainHistoricChangelistsIO = Selector(m_pageChangelists, "m_comboRetainHistoricChangelistsIO");
    retainRow->addWidget(m_comboRetainHistoricChangelistsIO);
    retainRow->addItem(HStretch());
    changelists->addLayout(retainRow);
    changelists->addItem(VStretch());
    m_tabwidgetServerOptions->addTab(m_pageChangelists, QString());

    // File names and extensions page
    m_pageFileTypes = new QWidget();
    m_pageFileTypes->setObjectName(QStringLiteral("m_pageFileTypes"));
    auto* fileTypes = Layout<QVBoxLayout>(nullptr, m_pageFileTypes);
    m_labelFileTypes = Make<QLabel>(m_pageFileTypes, "m_labelFileTypes");
    fileTypes->addWidget(m_labelFileTypes);
    m_groupSetFileExtensions = Make<QGroupBox>(m_pageFileTypes, "m_groupSetFileExtensions");
    // Column 0 holds the list and column 1 the Edit button. The selector row keeps to column 0,
    // while the explanation above the list spans both columns.
    auto* setTypes = Layout<QGridLayout>(nullptr, m_groupSetFileExtensions);
    auto* setTypesRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    m_comboSetFileExtensionsIO = Selector(m_groupSetFileExtensions, "m_comboSetFileExtensionsIO");
    setTypesRow->addWidget(m_comboSetFileExtensionsIO);
    setTypesRow->addItem(HStretch());
    setTypes->addLayout(setTypesRow, 0, 0);
    m_labelEditExtensions = Make<QLabel>(m_groupSetFileExtensions, "m_labelEditExtensions");
    m_labelEditExtensions->setWordWrap(true);
    setTypes->addWidget(m_labelEditExtensions, 1, 0, 1, 2);
    // Created directly because its constructor takes a second argument that Make cannot pass; the
    // object name is therefore set in a separate line.
    m_treewidgetExtensionsToAutoMap = new CMOXTreeWidget(m_groupSetFileExtensions, false);
    m_treewidgetExtensionsToAutoMap->setObjectName(QStringLiteral("m_treewidgetExtensionsToAutoMap"));
    // Without indentation the rows begin at the left edge, which suits a tree widget used as a
    // flat list.
    m_treewidgetExtensionsToAutoMap->setIndentation(0);
    setTypes->addWidget(m_treewidgetExtensionsToAutoMap, 2, 0, 2, 1);
    m_buttonEditExtensions = Make<QPushButton>(m_groupSetFileExtensions, "m_buttonEditExtensions");
    // Keeps Enter from pressing this button just because it has the focus, unlike OK and Cancel.
    m_buttonEditExtensions->setAutoDefault(false);
    setTypes->addWidget(m_buttonEditExtensions, 2, 1);
    // The list spans rows 2 and 3, and the button takes row 2 only. The stretch below it in row 3
    // uses up the rest of the height, so the button stays level with the top of the list.
    setTypes->addItem(VStretch(), 3, 1);
    // The caption's text has its mnemonic on the first letter, and a label can only act on a
    // mnemonic through its buddy: Alt+S moves the focus to the list.
    m_labelEditExtensions->setBuddy(m_treewidgetExtensionsToAutoMap);
    fileTypes->addWidget(m_groupSetFileExtensions);
    // Italic font shared by the two example lines below the ignore lists, so they read as hints
    // and not as settings. QFont is a value class, so each label keeps its own copy and this local
    // may go out of scope.
    QFont example(QStringLiteral("MS Shell Dlg 2"), 8, 50, true);
    // Builds one ignore group from top to bottom: selector, explanation, edit, example. Group,
    // selector, explanation, edit and example are all stored in the caller's members by reference,
    // and the finished group is appended to the page, so call order is the order on screen.
    auto ignoreGroup = [&](QGroupBox*& group, const char* groupName, QComboBox*& selector, const char* selectorName,
                           QLabel*& explain, const char* explainName, QLineEdit*& edit, const char* editName,
                           QLabel*& sample, const char* sampleName) {
        group = Make<QGroupBox>(m_pageFileTypes, groupName);
        auto* column = Layout<QVBoxLayout>(nullptr, group);
        auto* top = Layout<QHBoxLayout>(nullptr, nullptr, false);
        selector = Selector(group, selectorName);
        top->addWidget(selector);
        top->addItem(HStretch());
        column->addLayout(top);
        explain = Make<QLabel>(group, explainName);
        // The explanations are long sentences; without wrapping each would force the page to the
        // width of its whole text.
        explain->setWordWrap(true);
        column->addWidget(explain);
        edit = Make<QLineEdit>(group, editName);
        column->addWidget(edit);
        sample = Make<QLabel>(group, sampleName);
        sample->setFont(example);
        column->addWidget(sample);
        fileTypes->addWidget(group);
    };
    ignoreGroup(m_groupIgnoreFilesByExtension, "m_groupIgnoreFilesByExtension", m_comboIgnoreFilesByExtensionIO,
                "m_comboIgnoreFilesByExtensionIO", m_labelIgnoreFilesByExtension, "m_labelIgnoreFilesByExtension",
                m_editIgnoreFilesByExtension, "m_editIgnoreFilesByExtension", m_labelIgnoreFilesByExtensionExample,
                "m_labelIgnoreFilesByExtensionExample");
    m_labelIgnoreFilesByExtension->setBuddy(m_editIgnoreFilesByExtension);
    ignoreGroup(m_groupIgnoreFilesByName, "m_groupIgnoreFilesByName", m_comboIgnoreFilesByNameIO,
                "m_comboIgnoreFilesByNameIO", m_labelIgnoreFilesByName, "m_labelIgnoreFilesByName",
                m_editIgnoreFilesByName, "m_editIgnoreFilesByName", m_labelIgnoreFilesByNameExample,
                "m_labelIgnoreFilesByNameExample");
    m_tabwidgetServerOptions->addTab(m_pageFileTypes, QString());

    // Compliance page: one group at a fixed place
    m_pageCompliance = new QWidget();
    m_pageCompliance->setObjectName(QStringLiteral("m_pageCompliance"));
    groupBox_6 = Make<QGroupBox>(m_pageCompliance, "groupBox_6");
    // The page itself has no layout, so the group stays at this place and size when the dialog is
    // resized, and the page asks for no room on its behalf. Only the contents of the group are
    // laid out, so something added to it has to fit into the 421 pixels of height.
    groupBox_6->setGeometry(QRect(0, 10, 402, 421));
    auto* signature = Layout<QVBoxLayout>(nullptr, groupBox_6);
    auto* retryRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    m_labelESigRetryLimit = Make<QLabel>(groupBox_6, "m_labelESigRetryLimit");
    retryRow->addWidget(m_labelESigRetryLimit);
    m_comboESigRetryLimit = Make<QComboBox>(groupBox_6, "m_comboESigRetryLimit");
    retryRow->addWidget(m_comboESigRetryLimit);
    m_comboESigRetryLimitIO = Selector(groupBox_6, "m_comboESigRetryLimitIO");
    retryRow->addWidget(m_comboESigRetryLimitIO);
    retryRow->addItem(HStretch());
    signature->addLayout(retryRow);
    // A group within the signature group. It gives the two component buttons a parent of their
    // own, so they exclude each other and no other button takes part.
    groupBox_7 = Make<QGroupBox>(groupBox_6, "groupBox_7");
    auto* components = Layout<QVBoxLayout>(nullptr, groupBox_7);
    auto* componentsRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    // One selector for both buttons below, since they are the two answers to a single option.
    m_comboESigUsernameRequiredIO = Selector(groupBox_7, "m_comboESigUsernameRequiredIO");
    componentsRow->addWidget(m_comboESigUsernameRequiredIO);
    componentsRow->addItem(HStretch());
    components->addLayout(componentsRow);
    m_radioESigPasswordRequired = Make<QRadioButton>(groupBox_7, "m_radioESigPasswordRequired");
    components->addWidget(m_radioESigPasswordRequired);
    m_radioESigUsernameRequired = Make<QRadioButton>(groupBox_7, "m_radioESigUsernameRequired");
    components->addWidget(m_radioESigUsernameRequired);
    signature->addWidget(groupBox_7);
    auto* meaningRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    m_checkESigMeaningRequired = Make<QCheckBox>(groupBox_6, "m_checkESigMeaningRequired");
    meaningRow->addWidget(m_checkESigMeaningRequired);
    m_comboESigMeaningRequiredIO = Selector(groupBox_6, "m_comboESigMeaningRequiredIO");
    meaningRow->addWidget(m_comboESigMeaningRequiredIO);
    meaningRow->addItem(HStretch());
    signature->addLayout(meaningRow);
    auto* certColumn = Layout<QVBoxLayout>(nullptr, nullptr, false);
    auto* certRow = Layout<QHBoxLayout>(nullptr, nullptr, false);
    m_labelESigCertAndTestimony = Make<QLabel>(groupBox_6, "m_labelESigCertAndTestimony");
    certRow->addWidget(m_labelESigCertAndTestimony);
    m_comboESigCertAndTestimonyIO = Selector(groupBox_6, "m_comboESigCertAndTestimonyIO");
    certRow->addWidget(m_comboESigCertAndTestimonyIO);
    certRow->addItem(HStretch());
    certColumn->addLayout(certRow);
    m_textESigCertAndTestimony = Make<QTextEdit>(groupBox_6, "m_textESigCertAndTestimony");
    // As with the comments on General, Tab moves on to the next widget here instead of being typed
    // into the message.
    m_textESigCertAndTestimony->setTabChangesFocus(true);
    certColumn->addWidget(m_textESigCertAndTestimony);
    signature->addLayout(certColumn);
    label = Make<QLabel>(groupBox_6, "label");
    signature->addWidget(label);
    m_tabwidgetServerOptions->addTab(m_pageCompliance, QString());

    // Added after all five pages, though the order of page creation does not matter to the row;
    // what counts is that the page list was added first and so stands on the left.
    optionsRow->addWidget(m_tabwidgetServerOptions);
    optionsLayout->addLayout(optionsRow);
    m_ptab->addTab(m_tabpageOptions, QString());

    // ---- History
    m_tabpageHistory = new QWidget();
    m_tabpageHistory->setObjectName(QStringLiteral("m_tabpageHistory"));
    gridLayout4 = Layout<QGridLayout>("gridLayout4", m_tabpageHistory);
    m_labelFilterUser = Make<QLabel>(m_tabpageHistory, "m_labelFilterUser");
    gridLayout4->addWidget(m_labelFilterUser, 0, 0);
    m_comboFilterUser = Make<QComboBox>(m_tabpageHistory, "m_comboFilterUser");
    m_comboFilterUser->setMinimumWidth(100);
    gridLayout4->addWidget(m_comboFilterUser, 0, 1);
    // The stretch in column 2 separates the two filters: the user filter stays at the left edge
    // and the action filter at the right. List and button row below span all five columns.
    gridLayout4->addItem(HStretch(), 0, 2);
    m_labelFilterAction = Make<QLabel>(m_tabpageHistory, "m_labelFilterAction");
    gridLayout4->addWidget(m_labelFilterAction, 0, 3);
    m_comboFilterAction = Make<QComboBox>(m_tabpageHistory, "m_comboFilterAction");
    gridLayout4->addWidget(m_comboFilterAction, 0, 4);
    // Created by hand for the same reason as the extension list. Columns and rows are not set
    // here; the form gives only a header text for column 0.
    m_treewidgetHistory = new CMOXTreeWidget(m_tabpageHistory, false);
    m_treewidgetHistory->setObjectName(QStringLiteral("m_treewidgetHistory"));
    gridLayout4->addWidget(m_treewidgetHistory, 1, 0, 1, 5);
    auto* hboxLayout1 = Layout<QHBoxLayout>("hboxLayout1", nullptr, false);
    // With the stretch in front, the Details button stands at the right edge under the list.
    hboxLayout1->addItem(HStretch());
    m_buttonDetails = Make<QPushButton>(m_tabpageHistory, "m_buttonDetails");
    m_buttonDetails->setMinimumSize(90, 25);
    hboxLayout1->addWidget(m_buttonDetails);
    gridLayout4->addLayout(hboxLayout1, 2, 0, 1, 5);
    m_ptab->addTab(m_tabpageHistory, QString());

    // ---- Index
    m_tabpageIndex = new QWidget();
    m_tabpageIndex->setObjectName(QStringLiteral("m_tabpageIndex"));
    // Three rows: the details group, the check box that stays visible for every index state, and a
    // stretch that keeps both at the top. These two grids are local variables, since nothing needs
    // them after setup; their widgets own them.
    auto* gridLayout_10 = Layout<QGridLayout>("gridLayout_10", m_tabpageIndex);
    groupBoxDetails = Make<QGroupBox>(m_tabpageIndex, "groupBoxDetails");
    auto* gridLayout41 = Layout<QGridLayout>("gridLayout41", groupBoxDetails);
    m_stackIndexDetails = Make<QStackedWidget>(groupBoxDetails, "m_stackIndexDetails");
    QFont banner(QStringLiteral("Verdana"), 14, 75);
    // Builds a stack page with a large centred title in row 0 and returns its grid so the caller
    // can add what belongs below. The title spans three columns because the progress page puts its
    // bar between two stretches; the page is not yet in the stack, which the caller does next.
    auto bannerPage = [&](QWidget*& stackPage, const char* pageName, const char* layoutName, QLabel*& title,
                          const char* titleName) {
        stackPage = new QWidget();
        stackPage->setObjectName(QString::fromUtf8(pageName));
        auto* grid = Layout<QGridLayout>(layoutName, stackPage, false);
        title = Make<QLabel>(stackPage, titleName);
        title->setFont(banner);
        title->setAlignment(Qt::AlignCenter);
        grid->addWidget(title, 0, 0, 1, 3);
        return grid;
    };
    // The stretch under the title takes the remaining height, so the title stays at the top of the
    // page. This page is added first and so is index 0 of the stack.
    bannerPage(pageIndexingOff, "pageIndexingOff", "gridLayout_7", labelIndexingOff, "labelIndexingOff")->addItem(VStretch(), 1, 0);
    m_stackIndexDetails->addWidget(pageIndexingOff);
    QGridLayout* progress =
        bannerPage(pageIndexingInProgress, "pageIndexingInProgress", "gridLayout_8", labelInProgress, "labelInProgress");
    // Row 1 is stretch, bar, stretch, which keeps the bar centred. The bar itself may grow too but
    // does not get narrower than 400.
    progress->addItem(HStretch(), 1, 0);
    progressBarInProgress = Make<QProgressBar>(pageIndexingInProgress, "progressBarInProgress");
    progressBarInProgress->setMinimumWidth(400);
    progressBarInProgress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    progressBarInProgress->setValue(53);
    progress->addWidget(progressBarInProgress, 1, 1);
    progress->addItem(HStretch(), 1, 2);
    // Placed in the middle column under the bar, so title and bar stay at the top as on the other
    // banner pages.
    progress->addItem(VStretch(), 2, 1);
    m_stackIndexDetails->addWidget(pageIndexingInProgress);

    pageIndexingComplete = new QWidget();
    pageIndexingComplete->setObjectName(QStringLiteral("pageIndexingComplete"));
    auto* complete = Layout<QGridLayout>("gridLayout_9", pageIndexingComplete);
    // Current row of the completed page, read by the two lambdas below. They do not advance it;
    // the code between the calls does, so that caption and value land in the same row.
    int at = 0;
    // Puts a right-aligned caption into column 0 of the current row. The last argument aligns it
    // to the top, for a row whose value is several lines high.
    auto caption = [&](QLabel*& l, const char* name, bool top = false) {
        l = Make<QLabel>(pageIndexingComplete, name);
        l->setAlignment(top ? Qt::AlignRight | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
        complete->addWidget(l, at, 0);
    };
    // Puts a value into the current row across columns 1 and 2. Only the status row uses column 2
    // separately, for label_20.
    auto value = [&](QLabel*& l, const char* name) {
        l = Make<QLabel>(pageIndexingComplete, name);
        complete->addWidget(l, at, 1, 1, 2);
    };
    caption(labelCompleteStatus, "labelCompleteStatus");
    auto* statusRow = Layout<QHBoxLayout>("horizontalLayout_15", nullptr, false);
    labelCompleteStatusPixmap = Make<QLabel>(pageIndexingComplete, "labelCompleteStatusPixmap");
    labelCompleteStatusPixmap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    labelCompleteStatusPixmap->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusRow->addWidget(labelCompleteStatusPixmap);
    labelCompleteStatusDetail = Make<QLabel>(pageIndexingComplete, "labelCompleteStatusDetail");
    statusRow->addWidget(labelCompleteStatusDetail);
    // Picture and text share column 1 as a nested row, so the picture does not need a grid column
    // that the other rows would have to span.
    complete->addLayout(statusRow, at, 1);
    label_20 = Make<QLabel>(pageIndexingComplete, "label_20");
    // Uses row 0 and then moves to row 1, which ends the status row. From there the rows are state
    // 1, size 2, initial indexing time 3, health 4, average search time 5, last update 6 and
    // location 7.
    complete->addWidget(label_20, at++, 2);
    caption(labelCompleteState, "labelCompleteState");
    value(labelCompleteStateDetail, "labelCompleteStateDetail");
    ++at;
    caption(labelCompleteSize, "labelCompleteSize");
    value(labelCompleteSizeDetail, "labelCompleteSizeDetail");
    ++at;
    caption(labelCompleteIndexingTime, "labelCompleteIndexingTime");
    value(labelCompleteIndexingTimeDetail, "labelCompleteIndexingTimeDetail");
    ++at;
    caption(labelCompleteHealth, "labelCompleteHealth");
    auto* healthRow = Layout<QHBoxLayout>("horizontalLayout_14", nullptr, false);
    labelCompleteHealthPixmap = Make<QLabel>(pageIndexingComplete, "labelCompleteHealthPixmap");
    labelCompleteHealthPixmap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    healthRow->addWidget(labelCompleteHealthPixmap);
    labelCompleteHealthDetail = Make<QLabel>(pageIndexingComplete, "labelCompleteHealthDetail");
    healthRow->addWidget(labelCompleteHealthDetail);
    // The health row has a picture like the status row but spans both value columns. The increment
    // happens here in the call, so no separate line advances the row.
    complete->addLayout(healthRow, at++, 1, 1, 2);
    caption(labelCompleteAverageSearchTime, "labelCompleteAverageSearchTime");
    value(labelCompleteAverageSearchTimeDetail, "labelCompleteAverageSearchTimeDetail");
    ++at;
    caption(labelCompleteLastUpdate, "labelCompleteLastUpdate");
    value(labelCompleteLastUpdateDetail, "labelCompleteLastUpdateDetail");
    ++at;
    // Aligned to the top, as the text box beside it is much taller than one line and a centred
    // caption would float halfway down.
    caption(labelCompleteLocation, "labelCompleteLocation", true);
    textEditCompleteLocationDetail = Make<QTextEdit>(pageIndexingComplete, "textEditCompleteLocationDetail");
    // Plain text only, which fits a path: pasted formatting would be dropped. As the box is also
    // disabled it can neither be edited nor take the focus, and although it is named in the focus
    // chain Qt passes over it while it is disabled.
    textEditCompleteLocationDetail->setAcceptRichText(false);
    textEditCompleteLocationDetail->setEnabled(false);
    complete->addWidget(textEditCompleteLocationDetail, at, 1, 1, 2);
    m_stackIndexDetails->addWidget(pageIndexingComplete);
    // The last stack page, index 3, built like the page for indexing off: a title and a stretch
    // below it.
    bannerPage(pageNotIndexed, "pageNotIndexed", "gridLayout_11", labelNotIndexed, "labelNotIndexed")->addItem(VStretch(), 1, 0);
    m_stackIndexDetails->addWidget(pageNotIndexed);
    gridLayout41->addWidget(m_stackIndexDetails, 0, 0);
    gridLayout_10->addWidget(groupBoxDetails, 0, 0);
    // A child of the tab page and not of the details group, so switching the stack page does not
    // hide it.
    m_checkBoxIndexingOn = Make<QCheckBox>(m_tabpageIndex, "m_checkBoxIndexingOn");
    gridLayout_10->addWidget(m_checkBoxIndexingOn, 1, 0);
    gridLayout_10->addItem(VStretch(), 2, 0);
    m_ptab->addTab(m_tabpageIndex, QString());

    // Only now do the tabs enter the dialog's grid, above the button row. All pages have been
    // added by this point, so every widget below belongs to the dialog's window, which the focus
    // order relies on.
    gridLayout_2->addWidget(m_ptab, 0, 0);

    // Buddies
    m_labelBranch->setBuddy(m_peditBranch);
    // A buddy gives a label's mnemonic a target. The captions for branch type, source path, times
    // and last change have no ampersand in their texts, so for them no Alt key results; those for
    // comments, filters, encodings and thumbnail size have one.
    m_labelBranchType->setBuddy(m_peditBranchType);
    m_labelCreatedFrom->setBuddy(m_peditCreatedFrom);
    m_labelCreatedTime->setBuddy(m_peditCreatedTime);
    m_labelLastModified->setBuddy(m_peditLastModified);
    m_labelComments->setBuddy(m_peditComments);
    m_labelFilterUser->setBuddy(m_comboFilterUser);
    m_labelFilterAction->setBuddy(m_comboFilterAction);
    m_labelUTF8Encoding->setBuddy(m_comboUTF8Encoding);
    m_labelUTF16Encoding->setBuddy(m_comboUTF16Encoding);
    // The size caption leads to the first of the two fields. Its mnemonic, Alt+Z, therefore starts
    // at the width, and Tab goes on past the check on the screen order to the height.
    m_labelThumbnailSize->setBuddy(m_editThumbnailWidth);
    // The word after the fields is tied to the height, so each of the two fields has a label of
    // its own. Its text has no mnemonic, so no key comes with it.
    m_labelThumbPixels->setBuddy(m_editThumbnailHeight);

    // One focus chain through every tab
    const QList<QWidget*> chain = {
        m_ptab, m_peditBranch, m_peditBranchType, m_peditCreatedFrom, m_peditCreatedTime, m_peditLastModified,
        m_peditCreateBy, m_peditCreationCriateria, m_pcheckBoxActive, m_pcheckBoxHidden, m_pcheckBoxFrozen,
        m_pcheckBoxCacheOnDemand, m_pcheckboxCaseSensitive, m_peditComments, m_radioAllBranches, m_radioOwnSecurity,
        m_comboOwnSecurityInitial, m_radioInherit, m_pListViewForTabs, m_tabwidgetServerOptions, m_checkExpandKeywords,
        m_comboExpandKeywordsIO, m_checkMultiUserCheckout, m_comboMultiUserCheckoutIO,
        m_checkAllowCheckinWithoutCheckout, m_comboAllowCheckinWithoutCheckoutIO, m_checkStateChangeCheckIn,
        m_comboStateChangeCheckInIO, m_comboUnicodeOptionsIO, m_checkAutodetectAsUTF8, m_checkUseUTF8ForAllText,
        m_comboUTF8Encoding, m_comboUTF16Encoding, m_comboThumbnailsIO, m_checkUseThumbnails, m_editThumbnailWidth,
        m_editThumbnailHeight, m_comboLargeFilesIO, m_spinMaxFileSize, m_spinDeltaMaxFileSize,
        m_editMinCommentCheckin, m_comboMinCommentCheckinIO, m_editMinCommentAdd, m_comboMinCommentAddIO,
        m_editMinCommentRename, m_comboMinCommentRenameIO, m_editMinCommentMove, m_comboMinCommentMoveIO,
        m_editMinCommentShare, m_comboMinCommentShareIO, m_editMinCommentRemove, m_comboMinCommentRemoveIO,
        m_editMinCommentRestore, m_comboMinCommentRestoreIO, m_editMinCommentPromoteRebase,
        m_comboMinCommentPromoteRebaseIO, m_editMinCommentDuplicateChanges, m_comboMinCommentDuplicateChangesIO,
        m_editMinCommentLabel, m_comboMinCommentLabelIO, m_editMinCommentStateChange, m_comboMinCommentStateChangeIO,
        m_editMinCommentBranchActions, m_comboMinCommentBranchActionsIO, m_editMinCommentCodeReviewNotes,
        m_comboMinCommentCodeReviewNotesIO, m_editMinCommentCodeReviewComments, m_comboMinCommentCodeReviewCommentsIO,
        m_comboChangelistsIO, m_radioAllowChangelists, m_radioRequireChangelists, m_radioNeverChangelists,
        m_checkRetainHistoricChangelists, m_comboRetainHistoricChangelistsIO, m_comboSetFileExtensionsIO,
        m_treewidgetExtensionsToAutoMap, m_buttonEditExtensions, m_comboIgnoreFilesByExtensionIO,
        m_editIgnoreFilesByExtension, m_comboIgnoreFilesByNameIO, m_editIgnoreFilesByName, m_comboESigRetryLimit,
        m_comboESigRetryLimitIO, m_comboESigUsernameRequiredIO, m_radioESigPasswordRequired,
        m_radioESigUsernameRequired, m_checkESigMeaningRequired, m_comboESigMeaningRequiredIO,
        m_comboESigCertAndTestimonyIO, m_textESigCertAndTestimony, m_comboFilterUser, m_comboFilterAction,
        m_treewidgetHistory, m_buttonDetails, textEditCompleteLocationDetail, m_checkBoxIndexingOn, m_buttonOK,
        m_buttonCancel};
    // Links each widget to the one before it, starting with m_ptab to m_peditBranch, so the list
    // reads as the Tab order. Qt ignores a pair whose widgets are in different windows, which is
    // why this runs after all pages are added. A new input widget has to be entered in the list,
    // or it keeps the place its creation gave it.
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);

    // Has to come after everything is built: it dereferences all the widgets and finds tab titles
    // by page, and a page not yet added would be left without a title.
    retranslateUi(dialog);
    m_buttonOK->setDefault(true);
    m_ptab->setCurrentIndex(0);
    // The starting page of each container is set explicitly, so the form opens on General, on the
    // general options page and on the stack page for indexing off.
    m_tabwidgetServerOptions->setCurrentIndex(0);
    m_stackIndexDetails->setCurrentIndex(0);
}

// Sets every text of the form from the current translation, so it can serve a language change as
// well as the first setup. Besides captions it resets some contents: five facts on General, the
// selectors, the index details, the location and m_labelFrozen. Whoever calls it with data on
// display has to put that data back afterwards.
void Ui_PropertiesBranch::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(Tr("Branch Properties"));
    dialog->setAccessibleName(Tr("Branch properties dialog"));
    dialog->setAccessibleDescription(Tr("Use this dialog to view branch properties"));
    // Finds the tab by its page instead of a number. Numbers shift when tabs are removed, as the
    // dialog does with RemoveTab, and for a page no longer in the widget indexOf returns -1, so
    // the title is skipped.
    auto title = [this](QTabWidget* tabs, QWidget* page, const char* text) {
        const int at = tabs->indexOf(page);
        if (at >= 0) tabs->setTabText(at, Tr(text));
    };

    // General
    m_labelBranch->setText(Tr("Branch:"));
    // Emptied here together with the branch type, the source path, the creation time and the last
    // change. The fields for creator and creation basis are not touched, so they keep what they
    // hold when the texts are set again.
    m_peditBranch->setText(QString());
    Accessible(m_peditBranch, "Branch  text", "display branch");
    m_labelBranchType->setText(Tr("Branch type:"));
    m_peditBranchType->setText(QString());
    Accessible(m_peditBranchType, "Branch type text", "display branch type");
    m_labelCreatedFrom->setText(Tr("Created from path:"));
    m_peditCreatedFrom->setText(QString());
    Accessible(m_peditCreatedFrom, "Created from path  text", "display created from path ");
    m_labelCreatedTime->setText(Tr("Created:"));
    m_peditCreatedTime->setText(QString());
    Accessible(m_peditCreatedTime, "Created time text", "display created time");
    m_labelLastModified->setText(Tr("Last modified:"));
    m_peditLastModified->setText(QString());
    Accessible(m_peditLastModified, "Last modified text", "display last modified");
    m_labelCreateBy->setText(Tr("Created by:"));
    Accessible(m_peditCreateBy, "Created by text", "display created by");
    m_labelCreationCriteria->setText(Tr("Creation based on:"));
    Accessible(m_peditCreationCriateria, "Creation based on text", "display creation based on");
    groupBox->setTitle(Tr("Attributes"));
    // The ampersand marks the Alt key, here Alt+A. The letters on this page are A, F, H, D, S and
    // C for the comments; a new caption should avoid them, since a letter used twice on a visible
    // page no longer triggers its widget at once.
    m_pcheckBoxActive->setText(Tr("&Active"));
    Accessible(m_pcheckBoxActive, "active check box", "active");
    m_pcheckBoxFrozen->setText(Tr("&Frozen"));
    Accessible(m_pcheckBoxFrozen, "frozen check box", "frozen");
    m_pcheckBoxHidden->setText(Tr("&Hidden"));
    Accessible(m_pcheckBoxHidden, "hidden check box", "hidden");
    m_pcheckBoxCacheOnDemand->setText(Tr("Cache On &Demand"));
    Accessible(m_pcheckBoxCacheOnDemand, "cache on demand check box", "cache on demand");
    m_pcheckboxCaseSensitive->setText(Tr("Allow case-&sensitive file and repository names"));
    Accessible(m_pcheckboxCaseSensitive, "allow case sensitive file and repository names check box",
               "all case sensitive file and repository names");
    m_labelComments->setText(Tr("&Comments:"));
    Accessible(m_peditComments, "Comments editable text", "Enter comments");
    title(m_ptab, m_tabpageGeneral, "General");

    // Security
    groupBox_2->setTitle(Tr("Branch Security"));
    m_radioAllBranches->setText(Tr("Use security that applies to &all branches"));
    Accessible(m_radioAllBranches, "use security that applies to all branches radio button",
               "use security that applies to all brances radiobutton");
    m_radioOwnSecurity->setText(Tr("Use &own security"));
    Accessible(m_radioOwnSecurity, "Use own security radio button", "Use own security");
    Accessible(m_comboOwnSecurityInitial, "Use own security combo box", "Select use own security");
    m_radioInherit->setText(Tr("&Inherit parent's security"));
    Accessible(m_radioInherit, "Inherit parents security radio button", "Inherit parents security");
    title(m_ptab, m_tabpageSecurity, "Security");
    title(m_ptab, m_tabpageTemplate, "Template");

    // Options: frame, general page
    m_pListViewForTabs->headerItem()->setText(0, Tr("Column1"));
    Accessible(m_pListViewForTabs, "server options list", "server options");
    // A second call keeps every selector's choice (FillSelector).
    for (QComboBox* selector : Selectors()) FillSelector(selector);
    m_checkExpandKeywords->setText(Tr("E&xpand keywords"));
    Accessible(m_checkExpandKeywords, "expand keywords check box", "expand keywords");
    // Describe returns a finished QString, so this goes to the overload that does not translate
    // the description again. The names of the selectors say which option they belong to, as on
    // screen they show only Inherit or Override.
    Accessible(m_comboExpandKeywordsIO, "Expand keywords inherit override combobox", Describe("Expand keywords"));
    m_checkMultiUserCheckout->setText(Tr("Allow &multiple users to check out a file"));
    Accessible(m_checkMultiUserCheckout, "allow multiple users to check out a file check box",
               "Allow multiple users to check out a file");
    Accessible(m_comboMultiUserCheckoutIO, "Allow multiple users to check out a file inherit override combobox",
               Describe("Allow multiple users to check out a file"));
    m_checkAllowCheckinWithoutCheckout->setText(Tr("Allow &check in of files without check out"));
    Accessible(m_checkAllowCheckinWithoutCheckout, "allow check in of files without check out check box",
               "Allow check in of files without check out");
    Accessible(m_comboAllowCheckinWithoutCheckoutIO,
               "Allow check in of files without check out inherit override combobox",
               Describe("Allow check in of files without check out"));
    m_checkStateChangeCheckIn->setText(Tr("Allow &workflow state changes during check in"));
    Accessible(m_checkStateChangeCheckIn, "allow workflow state changes during check in check box",
               "Allow workflow state changes during check in");
    Accessible(m_comboStateChangeCheckInIO, "Allow workflow state changes during check in inherit override combobox",
               Describe("Allow workflow state changes during check in"));
    m_groupUnicodeOptions->setTitle(Tr("Unicode File Options"));
    Accessible(m_comboUnicodeOptionsIO, "Unicode file options inherit override combobox",
               Describe("Unicode file options"));
    m_checkAutodetectAsUTF8->setText(Tr("Auto-detect Text files as type &UTF-8 Text"));
    Accessible(m_checkAutodetectAsUTF8, "auto detect text files as type U T F 8 text checkbox",
               "Auto-detect Text files as type UTF-8 Text");
    m_checkUseUTF8ForAllText->setText(Tr("Use UTF-8 encoding for all Text file aut&o-merges"));
    Accessible(m_checkUseUTF8ForAllText, "use U T F  encoding for all text file auto merges check box",
               "Use UTF-8 encoding for all Text file auto-merges");
    m_labelUTF8Encoding->setText(Tr("UTF-&8 character encoding:"));
    Accessible(m_comboUTF8Encoding, "UTF-8 character encoding combo box", "Select UTF-8 character encoding");
    m_labelUTF16Encoding->setText(Tr("UTF-1&6 character encoding:"));
    Accessible(m_comboUTF16Encoding, "UTF-16 character encoding combo box", "Select UTF-16 character encoding");
    m_groupThumbnails->setTitle(Tr("Thumbnails"));
    Accessible(m_comboThumbnailsIO, "Thumbnails inherit override combobox", Describe("Thumbnails"));
    m_checkUseThumbnails->setText(Tr("Enable use of &thumbnails for image files"));
    Accessible(m_checkUseThumbnails, "enable use of thumbnails for image files check box",
               "Enable use of thumbnails for image files");
    m_labelThumbnailSize->setText(Tr("Thumbnail si&ze:"));
    Accessible(m_editThumbnailWidth, "width in pixels editable text", "Enter width in pixels");
    m_labelThumbnailX->setText(Tr("x"));
    Accessible(m_editThumbnailHeight, "height in pixels editable text", "Enter height in pixels");
    m_labelThumbPixels->setText(Tr("pixels"));
    groupBox_3->setTitle(Tr("Large Files"));
    Accessible(m_comboLargeFilesIO, "Large files override combobox", Describe("Large files"));
    m_labelMaxFileSize->setText(Tr("Maximum file size:"));
    // The suffix is display only and does not change value(), which stays the number of megabytes.
    // Since it passes through Tr, code should not parse the text of the box.
    m_spinMaxFileSize->setSuffix(Tr("MB"));
    Accessible(m_spinMaxFileSize, "Maximum file size spin box", "Select maximum file size");
    m_labelDeltaMaxFileSize->setText(Tr("Delta maximum file size:"));
    m_spinDeltaMaxFileSize->setSuffix(Tr("MB"));
    Accessible(m_spinDeltaMaxFileSize, "Delta maximum file size spin box", "Select delta maximum file size");
    title(m_tabwidgetServerOptions, m_pageGeneralMainlineOptions, "General ");

    // Comments page
    groupBox_5->setTitle(Tr("Minimum Comment Lengths"));
    // One row of the length table as raw source texts. The strings are translated in the loop
    // below and not here, so the table can be a plain array of pointers.
    struct LengthTexts {
        QLabel* caption;
        const char* text;
        QLineEdit* edit;
        const char* editName;
        const char* editDescription;
        QComboBox* selector;
        const char* selectorName;
        const char* option;
    };
    // Built from the members on each call, so the widgets must exist. The fourteen entries follow
    // the rows of the form, but nothing depends on the order: each entry names its own widgets. A
    // row added in setupUi needs an entry here, or it shows an empty caption.
    const LengthTexts lengths[] = {
        {m_labelMinCommentCheckin, "Check in:", m_editMinCommentCheckin, "Minimum check in comment length editable text",
         "Enter minimum check in comment length", m_comboMinCommentCheckinIO,
         "Minumum check in comment inherit override combobox", "Minimum check in comment"},
        {m_labelMinCommentAdd, "Add:", m_editMinCommentAdd, "Minimum add comment length editable text",
         "Enter minimum add comment length", m_comboMinCommentAddIO, "Minumum add comment inherit override combobox",
         "Minimum add comment"},
        {m_labelMinCommentRename, "Rename:", m_editMinCommentRename, "Minimum rename comment length editable text",
         "Enter minimum rename comment length", m_comboMinCommentRenameIO,
         "Minumum rename comment inherit override combobox", "Minimum rename comment"},
        {m_labelMinCommentMove, "Move:", m_editMinCommentMove, "Minimum move comment length editable text",
         "Enter minimum move comment length", m_comboMinCommentMoveIO, "Minumum move comment inherit override combobox",
         "Minimum move comment"},
        {m_labelMinCommentShare, "Share:", m_editMinCommentShare, "Minimum share comment length editable text",
         "Enter minimum share comment length", m_comboMinCommentShareIO,
         "Minumum share comment inherit override combobox", "Minimum share comment"},
        {m_labelMinCommentRemove, "Remove/Destroy:", m_editMinCommentRemove,
         "Minimum remove comment length editable text", "Enter minimum remove comment length",
         m_comboMinCommentRemoveIO, "Minumum remove comment inherit override combobox", "Minimum remove comment"},
        {m_labelMinCommentRestore, "Restore:", m_editMinCommentRestore, "Minimum restore comment length editable text",
         "Enter minimum restore comment length", m_comboMinCommentRestoreIO,
         "Minumum restore comment inherit override combobox", "Minimum restore comment"},
        {m_labelMinCommentPromoteRebase, "Promote/Rebase:", m_editMinCommentPromoteRebase,
         "Minimum promote/rebase comment length editable text", "Enter minimum promote/rebase comment length",
         m_comboMinCommentPromoteRebaseIO, "Minumum promote/rebase comment inherit override combobox",
         "Minimum promote/rebase comment"},
        {m_labelMinCommentDuplicateChanges, "Duplicate changes:", m_editMinCommentDuplicateChanges,
         "Minimum duplicate changes comment length editable text", "Enter minimum duplicate changes comment length",
         m_comboMinCommentDuplicateChangesIO, "Minumum duplicate changes comment inherit override combobox",
         "Minimum duplicate changes comment"},
        {m_labelMinCommentLabel, "Label:", m_editMinCommentLabel, "Minimum label comment length editable text",
         "Enter minimum label comment length", m_comboMinCommentLabelIO,
         "Minumum label comment inherit override combobox", "Minimum label comment"},
        {m_labelMinCommentStateChange, "State changes:", m_editMinCommentStateChange,
         "Minimum Comment length for state changes editable text", "Enter minimum comment length for state changes ",
         m_comboMinCommentStateChangeIO, "Minumum state change comment inherit override combobox",
         "Minimum state change comment"},
        {m_labelMinCommentBranchActions, "Branch actions:", m_editMinCommentBranchActions,
         "Minimum branch actions comment length editable text", "Enter minimum branch actions comment length",
         m_comboMinCommentBranchActionsIO, "Minumum branch actions comment inherit override combobox",
         "Minimum branch actions comment"},
        {m_labelMinCommentCodeReviewNotes, "Code review notes:", m_editMinCommentCodeReviewNotes,
         "Minimum code review notes length editable text", "Enter minimum code review notes length",
         m_comboMinCommentCodeReviewNotesIO, "Minumum code review notes inherit override combobox",
         "Minimum code review notes"},
        {m_labelMinCommentCodeReviewComments, "Code review comments:", m_editMinCommentCodeReviewComments,
         "Minimum code review comment length editable text", "Enter minimum code review comment length",
         m_comboMinCommentCodeReviewCommentsIO, "Minumum code review comment inherit override combobox",
         "Minimum code review comment"},
    };
    for (const LengthTexts& l : lengths) {
        // Caption and accessible texts for one row are set together, so a row cannot end up with a
        // caption and no screen reader text.
        l.caption->setText(Tr(l.text));
        Accessible(l.edit, l.editName, l.editDescription);
        // The option name goes through Describe, which translates it and puts it into the common
        // sentence; the selector's own name is translated by Accessible.
        Accessible(l.selector, l.selectorName, Describe(l.option));
    }
    // Five of the six notes share one text. The sixth, for branch actions, has its own wording and
    // is set after the loop.
    for (QLabel* note : {m_labelMinCommentAdd2, m_labelMinCommentRename2, m_labelMinCommentMove2,
                         m_labelMinCommentRemove2, m_labelMinCommentRestore2})
        note->setText(Tr("(files, repositories)"));
    m_labelMinCommentBranchActions2->setText(Tr("(create, rename, remove, etc.)"));
    title(m_tabwidgetServerOptions, tab, "Comments");

    // Changelists page
    m_groupChangelists->setTitle(Tr("Changelist Usage"));
    Accessible(m_comboChangelistsIO, "Changelist usage inherit override combobox", Describe("Changelist usage"));
    m_radioAllowChangelists->setText(Tr("Users &can use changelists"));
    Accessible(m_radioAllowChangelists, "users can use changelists radio button", "Users can use changelists");
    m_radioRequireChangelists->setText(Tr("Users &must use changelists"));
    Accessible(m_radioRequireChangelists, "users must use changelists radio button", "Users must use changelists");
    m_radioNeverChangelists->setText(Tr("Users can&not use changelists"));
    Accessible(m_radioNeverChangelists, "users cannot use changelists radio button", "Users cannot use changelists");
    m_checkRetainHistoricChangelists->setText(Tr("&Retain historical changelist information"));
    Accessible(m_checkRetainHistoricChangelists, "retain historical changelist information check box",
               "Retain historical changelist information");
    Accessible(m_comboRetainHistoricChangelistsIO,
               "Retain historical changelist information inherit override combobox",
               Describe("Retain historical changelist information"));
    title(m_tabwidgetServerOptions, m_pageChangelists, "Changelists");

    // File names and extensions page
    m_labelFileTypes->setText(Tr("Tavrin MOX can auto-detect or ignore files based on file name or extension."));
    m_groupSetFileExtensions->setTitle(Tr("Set file type"));
    Accessible(m_comboSetFileExtensionsIO, "Set file type inherit override combobox", Describe("Set file type"));
    // The leading ampersand works with the buddy set in setupUi: Alt+S goes to the list of file
    // types. The two adjacent literals are joined by the compiler into one source text, and it is
    // that joined text a translation has to match.
    m_labelEditExtensions->setText(Tr("&Select a file type, click Edit, and enter the file extension that you want "
                                      "Tavrin MOX to auto-detect when adding files."));
    m_treewidgetExtensionsToAutoMap->headerItem()->setText(0, Tr("1"));
    // The list repeats its caption as accessible name, since its header text says nothing about
    // what it is for.
    Accessible(m_treewidgetExtensionsToAutoMap,
               "Select a file type, click Edit, and enter the file extension that you want Tavrin MOX to auto-detect "
               "when adding files list",
               "Select a file type, click Edit, and enter the file extension that you want Tavrin MOX to auto-detect "
               "when adding files");
    m_buttonEditExtensions->setText(Tr("&Edit..."));
    Accessible(m_buttonEditExtensions, "edit extensions pushbutton", "edit extensions");
    m_groupIgnoreFilesByExtension->setTitle(Tr("Ignore file extension"));
    Accessible(m_comboIgnoreFilesByExtensionIO, "Ignore file extension inherit override combobox",
               Describe("Ignore file extension"));
    // Set on a label with word wrap, so the sentence is broken to the width of the page. The same
    // sentence is repeated in the accessible name of the edit below.
    m_labelIgnoreFilesByExtension->setText(Tr("Files with the following extensions will be ignored unless a file is "
                                              "specifically selected when adding files."));
    Accessible(m_editIgnoreFilesByExtension,
               "Files with the following extensions will be ignored unless a file is specifically selected when "
               "adding files editable text",
               "Enter Files with the following extensions will be ignored unless a file is specifically selected "
               "when adding files");
    m_labelIgnoreFilesByExtensionExample->setText(Tr("Example: *.dll; *.exe; *.obj"));
    m_groupIgnoreFilesByName->setTitle(Tr("Ignore file or directory name"));
    Accessible(m_comboIgnoreFilesByNameIO, "Ignore file or directory name inherit override combobox",
               Describe("Ignore file or directory name"));
    m_labelIgnoreFilesByName->setText(Tr("Files or directories with the following names will be ignored unless a "
                                         "file or directory is specifically selected when adding files."));
    Accessible(m_editIgnoreFilesByName,
               "Files or directories with the following names will be ignored unless a file or directory is "
               "specifically selected when adding files editable text",
               "Files or directories with the following names will be ignored unless a file or directory is "
               "specifically selected when adding files");
    m_labelIgnoreFilesByNameExample->setText(Tr("Example: _notes;$NIUninstall*$;.DS_Store"));
    title(m_tabwidgetServerOptions, m_pageFileTypes, "File Names/Extensions");

    // Compliance page
    groupBox_6->setTitle(Tr("Electronic Signature"));
    m_labelESigRetryLimit->setText(Tr("Maximum attempts before logging out a user:"));
    Accessible(m_comboESigRetryLimit, "Maximum electronic signature retry combo", "Maximum electronic signture retries");
    Accessible(m_comboESigRetryLimitIO, "Maximum electronic signature retries override combobox",
               Describe("Maximum electronic signature retries"));
    groupBox_7->setTitle(Tr("Signature Components"));
    Accessible(m_comboESigUsernameRequiredIO, "Electronic signature components override combobox",
               Describe("Electronic signature components"));
    m_radioESigPasswordRequired->setText(Tr("One component required (password)"));
    Accessible(m_radioESigPasswordRequired, "One signature component required radiobutton",
               "One signature component required");
    // These two captions describe one option: with the first the password alone signs, with the
    // second the user name is asked for too. That is why one selector with one description covers
    // both buttons.
    m_radioESigUsernameRequired->setText(Tr("Two components required (username and password)"));
    Accessible(m_radioESigUsernameRequired, "Two signature components required radiobutton",
               "Two signature components required");
    m_checkESigMeaningRequired->setText(Tr("Signature meaning required (Reason field)"));
    Accessible(m_checkESigMeaningRequired, "Signature meaning required checkbox", "Signature meaning required");
    Accessible(m_comboESigMeaningRequiredIO, "Signature meaning required inherit override combobox",
               Describe("Signature meaning required"));
    m_labelESigCertAndTestimony->setText(Tr("Certification and testimony message:"));
    Accessible(m_comboESigCertAndTestimonyIO, "Certification and testimony message inherit override combobox",
               Describe("Certification and testimony message"));
    Accessible(m_textESigCertAndTestimony, "Certification and testimony message editbox",
               "Certification and testimony message");
    label->setText(Tr("This message is displayed in the electronic signature dialog box."));
    title(m_tabwidgetServerOptions, m_pageCompliance, "Compliance");
    // Set after the titles of the inner pages, but independent of them. If the Options tab has
    // been taken out of m_ptab this line does nothing, while the inner titles are still set, as
    // their tab widget is another one.
    title(m_ptab, m_tabpageOptions, "Options");

    // History
    m_labelFilterUser->setText(Tr("Filter by &user:"));
    Accessible(m_comboFilterUser, "Filter by user combo box", "Select filter by user");
    m_labelFilterAction->setText(Tr("Filter by &action:"));
    Accessible(m_comboFilterAction, "Filter by action combo box", "Select filter by action");
    m_treewidgetHistory->headerItem()->setText(0, Tr("1"));
    Accessible(m_treewidgetHistory, "History list", "History");
    m_buttonDetails->setText(Tr("De&tails"));
    Accessible(m_buttonDetails, "details push button", "details");
    title(m_ptab, m_tabpageHistory, "History");

    // Index
    groupBoxDetails->setTitle(Tr("Index Details"));
    labelIndexingOff->setText(Tr("Indexing off"));
    labelInProgress->setText(Tr("Indexing in progress"));
    labelCompleteStatus->setText(Tr("Status:"));
    // An empty text also clears a picture: a QLabel shows either a text or a pixmap, and setting
    // one drops the other. A picture for the status or the health has to be set after this method
    // has run.
    labelCompleteStatusPixmap->setText(QString());
    labelCompleteStatusDetail->setText(Tr("Complete (100 %)"));
    label_20->setText(QString());
    labelCompleteState->setText(Tr("State:"));
    // Like the other detail labels, this one is given a text on each call, so index data written
    // to it earlier is replaced and has to be filled in again.
    labelCompleteStateDetail->setText(Tr("Indexing on"));
    labelCompleteSize->setText(Tr("Size:"));
    labelCompleteSizeDetail->setText(Tr("523 MB"));
    labelCompleteIndexingTime->setText(Tr("Initial indexing time:"));
    labelCompleteIndexingTimeDetail->setText(Tr("9 min"));
    labelCompleteHealth->setText(Tr("Health:"));
    labelCompleteHealthPixmap->setText(QString());
    labelCompleteHealthDetail->setText(Tr("Healthy"));
    labelCompleteAverageSearchTime->setText(Tr("Average search time:"));
    labelCompleteAverageSearchTimeDetail->setText(Tr("788 ms"));
    labelCompleteLastUpdate->setText(Tr("Last update:"));
    labelCompleteLastUpdateDetail->setText(Tr("09/18/2013 10:37:11"));
    labelCompleteLocation->setText(Tr("Location:"));
    // Set as plain text so that a path containing characters such as < is shown as it stands and
    // not read as markup.
    textEditCompleteLocationDetail->setPlainText(QString());
    labelNotIndexed->setText(Tr("Not indexed"));
    m_checkBoxIndexingOn->setText(Tr("Indexing on"));
    title(m_ptab, m_tabpageIndex, "Index");

    // Left empty here; with its fixed width policy an empty label takes next to no room in the
    // button row.
    m_labelFrozen->setText(QString());
    m_buttonOK->setText(Tr("OK"));
    Accessible(m_buttonOK, "ok push button", "Save changes to branch properties");
    // The order matters: setText replaces the shortcut by the mnemonic in the text, or clears it
    // if there is none. Setting the empty shortcut last makes sure OK has no key of its own even
    // if a translation contains an ampersand; Enter still works through the default button.
    m_buttonOK->setShortcut(QKeySequence());
    m_buttonCancel->setText(Tr("Cancel"));
    Accessible(m_buttonCancel, "cancel push button", "cancel changes to Branch properties");
    // Cancel gets no key either. Escape does not depend on it, as QDialog handles that key itself.
    m_buttonCancel->setShortcut(QKeySequence());
}
