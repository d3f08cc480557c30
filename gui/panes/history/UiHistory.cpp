/*
 * Builds the widget tree of the History form by hand and connects no signals. The small helpers
 * create, name and describe controls, and setupUi calls them section by section, storing the
 * results in the public members and stacking the sections in verticalLayout. Qt's parent links own
 * the widgets, so the members are plain pointers that can be used only after setupUi and while the
 * host widget lives. The tab order and retranslateUi come near the end because both need the
 * finished controls.
 */
#include "gui/panes/history/UiHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"

namespace {

// Gives a widget the name and description that screen readers announce. Both texts go through
// fromLatin1, so they must be plain Latin-1 strings.
void Describe(QWidget* widget, const char* name, const char* description) {
    widget->setAccessibleName(QString::fromLatin1(name));
    widget->setAccessibleDescription(QString::fromLatin1(description));
}

// A flat tool button of 24 x 24 without text.
QPushButton* ToolButton(QWidget* parent, const char* objectName) {
    // The parent owns the button, so callers keep the pointer without deleting it. The button has
    // no text to announce, which is why setupUi passes it to Describe where a name is given.
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(24, 24);
    button->setFlat(true);
    return button;
}

QFrame* Separator(QWidget* parent, const char* objectName) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The buddy gets the focus when the user presses the label's mnemonic, so it must exist before the
// label: "Filter by &user:" with m_comboFilterUser as buddy makes Alt+U jump to that combo. A null
// buddy leaves a plain caption, in which an ampersand would be shown as typed.
QLabel* Label(QWidget* parent, const char* objectName, const char* text, Qt::Alignment alignment,
              QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setText(QString::fromLatin1(text));
    label->setAlignment(alignment);
    if (buddy) label->setBuddy(buddy);
    return label;
}

QComboBox* FilterCombo(QWidget* parent, const char* objectName, const char* name, const char* description) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    // Keeps a combo readable while it is empty: setupUi adds items only to the date combo, not to
    // the user and action combos.
    combo->setMinimumWidth(130);
    Describe(combo, name, description);
    return combo;
}

QCheckBox* Check(QWidget* parent, const char* objectName, const char* text, const char* shortcut) {
    auto* check = new QCheckBox(parent);
    check->setObjectName(QString::fromLatin1(objectName));
    check->setText(QString::fromLatin1(text));
    // setText replaces the shortcut with the one from the ampersand mnemonic, so an explicit
    // shortcut has to be set after it. For "Filter by &date:" both come to Alt+D.
    check->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return check;
}

// Groups controls under one parent without drawing a border, so that hiding or disabling the frame
// does the same to everything in it.
QFrame* PlainFrame(QWidget* parent, const char* objectName) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(objectName));
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

// Installs a layout without margins on a stack page, so that the one view added to it fills the
// page. The constructor attaches the layout, so the page must not have one yet.
QVBoxLayout* Page(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

// Run this once for a form object, on a widget that has no layout yet: verticalLayout attaches
// itself to the host, and a second run would overwrite the member pointers. The sections appear
// from top to bottom in the order in which they are added to verticalLayout.
void Ui_History::setupUi(QWidget* History) {
    // A name the host has already set is kept, so lookups and style rules that use it go on
    // working.
    if (History->objectName().isEmpty()) History->setObjectName(QStringLiteral("History"));
    History->resize(955, 864);
    History->setMinimumSize(0, 0);
    verticalLayout = new QVBoxLayout(History);

    // The item: branch and path.
    m_frameFileInfo = PlainFrame(History, "m_frameFileInfo");
    gridLayout = new QGridLayout(m_frameFileInfo);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // Both edits are created before the labels, since Label needs them as buddies. The grid
    // positions, not the order of creation, decide where they appear.
    m_editBranch = new QLineEdit(m_frameFileInfo);
    m_editBranch->setObjectName(QStringLiteral("m_editBranch"));
    m_editBranch->setMinimumWidth(300);
    Describe(m_editBranch, "Branch text", "display branch");
    m_editFile = new QLineEdit(m_frameFileInfo);
    m_editFile->setObjectName(QStringLiteral("m_editFile"));
    m_editFile->setMinimumWidth(300);
    Describe(m_editFile, "File text", "display file");
    m_labelBranch =
        Label(m_frameFileInfo, "m_labelBranch", "Branch:", Qt::AlignRight | Qt::AlignVCenter, m_editBranch);
    m_labelFile =
        Label(m_frameFileInfo, "m_labelFile", "File:", Qt::AlignRight | Qt::AlignVCenter, m_editFile);
    gridLayout->addWidget(m_labelBranch, 0, 0);
    gridLayout->addWidget(m_editBranch, 0, 1);
    gridLayout->addWidget(m_labelFile, 1, 0);
    gridLayout->addWidget(m_editFile, 1, 1);
    verticalLayout->addWidget(m_frameFileInfo);

    // The filters.
    gridLayout1 = new QGridLayout();
    // This layout is made without a parent, because addLayout below hands it to verticalLayout.
    // The controls in it get History as their parent directly.
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    m_comboFilterUser =
        FilterCombo(History, "m_comboFilterUser", "Filter by user combo box", "Select filter by user");
    m_labelFilterUser = Label(History, "m_labelFilterUser",
                              "Filter by &user:", Qt::AlignRight | Qt::AlignVCenter, m_comboFilterUser);
    // The check box is itself the caption of the date filter, so m_comboFilterByDate has no
    // separate label.
    m_checkFilterByDate = Check(History, "m_checkFilterByDate", "Filter by &date:", "Alt+D");
    Describe(m_checkFilterByDate, "fileter by date check box", "filter by date");
    m_comboFilterByDate =
        FilterCombo(History, "m_comboFilterByDate", "Filter by date combo box", "Select filter by date");
    // The items carry no user data, so code that reads the choice has only the index or the text
    // to go by: index 0 is the last week, index 2 the last 3 months and index 4 the last year.
    // Adding or moving an entry shifts these indexes.
    for (const char* item : {"in the last week", "in the last month", "in the last 3 months",
                             "in the last 6 months", "in the last year"})
        m_comboFilterByDate->addItem(QString::fromLatin1(item));
    m_labelAdditionalEvents = Label(History, "m_labelAdditionalEvents",
                                    "Additional events:", Qt::AlignLeft | Qt::AlignVCenter, nullptr);
    m_comboAdditionalEvents = new CVRQMultiFunctionComboBox(History, "m_comboAdditionalEvents", -1);
    m_comboAdditionalEvents->setObjectName(QStringLiteral("m_comboAdditionalEvents"));
    m_comboAdditionalEvents->setFocusPolicy(Qt::WheelFocus);
    Describe(m_comboAdditionalEvents, "Additional events combo box", "Select additional events");
    m_comboFilterAction =
        FilterCombo(History, "m_comboFilterAction", "Filter by action combo box", "Select filter by action");
    m_labelFilterAction = Label(History, "m_labelFilterAction",
                                "Filter by actio&n:", Qt::AlignRight | Qt::AlignVCenter, m_comboFilterAction);
    m_checkIncludeFileHistory = Check(History, "m_checkIncludeFileHistory", "Include f&ile history", "Alt+I");
    Describe(m_checkIncludeFileHistory, "include file history check box", "include file history");
    m_checkListRecursively = Check(History, "m_checkListRecursively", "List &recursively", "Alt+R");
    Describe(m_checkListRecursively, "list recursively check box", "list recursively");
    gridLayout1->addWidget(m_labelFilterUser, 0, 0);
    gridLayout1->addWidget(m_comboFilterUser, 0, 1);
    // Column 2 holds only expanding spacers. They take up spare width between the user and action
    // filters on the left and the date filter and check boxes on the right.
    gridLayout1->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    gridLayout1->addWidget(m_checkFilterByDate, 0, 3);
    gridLayout1->addWidget(m_comboFilterByDate, 0, 4);
    gridLayout1->addWidget(m_labelAdditionalEvents, 0, 5);
    gridLayout1->addWidget(m_comboAdditionalEvents, 0, 6);
    gridLayout1->addWidget(m_labelFilterAction, 1, 0);
    gridLayout1->addWidget(m_comboFilterAction, 1, 1);
    gridLayout1->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    // Spans columns 3 and 4, which the date check box and its combo share in row 0, so that the
    // long text does not have to fit into column 3 alone. The check box in row 2 does the same.
    gridLayout1->addWidget(m_checkIncludeFileHistory, 1, 3, 1, 2);
    gridLayout1->addWidget(m_checkListRecursively, 2, 3, 1, 2);
    verticalLayout->addLayout(gridLayout1);

    // The tool buttons.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    // Each entry describes one control of the tool row, from left to right. Exactly one of button
    // and line is set, and it holds the address of a member, because the members themselves are
    // still null when the table is built. An object name is needed in every entry; name and
    // description go together and may both be null, as may shortcut.
    struct Tool {
        QPushButton** button;
        QFrame** line;  // a separator instead of a button
        const char* objectName;
        const char* name;
        const char* description;
        const char* shortcut;
    } const tools[] = {
        {&m_buttonDetails, nullptr, "m_buttonDetails", "details push button", "details", nullptr},
        {&m_buttonDiff, nullptr, "m_buttonDiff", "differences push button", "differences", nullptr},
        {&m_buttonDifferenceReport, nullptr, "m_buttonDifferenceReport", "differences report push button",
         "differences report", nullptr},
        {nullptr, &m_line1, "m_line1", nullptr, nullptr, nullptr},
        {&m_buttonGet, nullptr, "m_buttonGet", "get push button", "get", nullptr},
        {&m_buttonCheckOut, nullptr, "m_buttonCheckOut", "check out push button", "check out", nullptr},
        {&m_buttonView, nullptr, "m_buttonView", "view file push button", "view file", nullptr},
        {&m_buttonEdit, nullptr, "m_buttonEdit", "edit file push button", "edit file", nullptr},
        {&m_buttonRollback, nullptr, "m_buttonRollback", "rollback push button", "rollback", "Alt+R"},
        {&m_buttonTrackChanges, nullptr, "m_buttonTrackChanges", "Track Changes push button", "track changes",
         nullptr},
        {nullptr, &m_line2, "m_line2", nullptr, nullptr, nullptr},
        {&m_buttonReviewChanges, nullptr, "m_buttonReviewChanges", nullptr, nullptr, nullptr},
        {&m_buttonAddToCodeReview, nullptr, "m_buttonAddToCodeReview", nullptr, nullptr, nullptr},
        {&m_buttonViewCodeReviews, nullptr, "m_buttonViewCodeReviews", nullptr, nullptr, nullptr},
        {nullptr, &m_line3, "m_line3", nullptr, nullptr, nullptr},
        {&m_buttonAttachToDefect, nullptr, "m_buttonAttachToDefect", "attach to Pelcor ALM push button",
         "attach to Pelcor ALM", nullptr},
        {&m_buttonViewDefect, nullptr, "m_buttonViewDefect", "view attached push button", "view attached",
         nullptr},
        {&m_buttonViewChangelist, nullptr, "m_buttonViewChangelist", "view changelist push button",
         "view changelist", "Alt+C"},
        {&m_buttonSetState, nullptr, "m_buttonSetState", "set state push button", "set state", "Alt+S"},
        {&m_buttonCreateLabel, nullptr, "m_buttonCreateLabel", "add label push button", "add label", "Alt+L"},
        {&m_buttonShowLabel, nullptr, "m_buttonShowLabel", "show labels push button", "show labels", nullptr},
        {&m_buttonFileHistory, nullptr, "m_buttonFileHistory", "File history push button", "file history",
         nullptr},
    };
    for (const Tool& tool : tools) {
        // A separator ends its pass at continue, because its button pointer is null and must not
        // be dereferenced. For m_buttonSetState, line is null, so the code below creates the
        // button, describes it, gives it Alt+S and appends it to the row.
        if (tool.line) {
            *tool.line = Separator(History, tool.objectName);
            horizontalLayout_2->addWidget(*tool.line);
            continue;
        }
        *tool.button = ToolButton(History, tool.objectName);
        if (tool.name) Describe(*tool.button, tool.name, tool.description);
        // These buttons have no text here and so no mnemonic; a shortcut can come only from the
        // table.
        if (tool.shortcut) (*tool.button)->setShortcut(QKeySequence(QString::fromLatin1(tool.shortcut)));
        horizontalLayout_2->addWidget(*tool.button);
    }
    // The spacer takes the rest of the row and pushes the thumbnail separator and button to the
    // right edge, so these two are added after the table.
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_lineThumbnails = Separator(History, "m_lineThumbnails");
    horizontalLayout_2->addWidget(m_lineThumbnails);
    m_buttonThumbnails = ToolButton(History, "m_buttonThumbnails");
    // Undoes the flat look that ToolButton gives and, with the next line, makes this button a
    // toggle that stays down while checked.
    m_buttonThumbnails->setFlat(false);
    m_buttonThumbnails->setCheckable(true);
    Describe(m_buttonThumbnails, "Thumbnail push button", "View as thumbnail");
    horizontalLayout_2->addWidget(m_buttonThumbnails);
    verticalLayout->addLayout(horizontalLayout_2);

    // The details tree and the thumbnails on a stack.
    m_stackLists = new QStackedWidget(History);
    m_stackLists->setObjectName(QStringLiteral("m_stackLists"));
    // Both pages are created without a parent, and adding them to the stack makes it their owner.
    // The order of adding fixes the indexes: 0 for the details, 1 for the thumbnails.
    m_pageDetails = new QWidget();
    m_pageDetails->setObjectName(QStringLiteral("m_pageDetails"));
    verticalLayout_2 = Page(m_pageDetails);
    m_treeviewDetails = new CMOXTreeView(m_pageDetails, false);
    m_treeviewDetails->setObjectName(QStringLiteral("m_treeviewDetails"));
    Describe(m_treeviewDetails, "History list", "History");
    verticalLayout_2->addWidget(m_treeviewDetails);
    m_stackLists->addWidget(m_pageDetails);
    m_pageThumbnails = new QWidget();
    m_pageThumbnails->setObjectName(QStringLiteral("m_pageThumbnails"));
    verticalLayout_3 = Page(m_pageThumbnails);
    m_listviewThumbnails = new QListView(m_pageThumbnails);
    m_listviewThumbnails->setObjectName(QStringLiteral("m_listviewThumbnails"));
    Describe(m_listviewThumbnails, "History list", "History");
    verticalLayout_3->addWidget(m_listviewThumbnails);
    m_stackLists->addWidget(m_pageThumbnails);
    verticalLayout->addWidget(m_stackLists);

    // Select Versions and Close.
    m_frameSelectClose = PlainFrame(History, "m_frameSelectClose");
    horizontalLayout = new QHBoxLayout(m_frameSelectClose);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonSelectVersion = new QPushButton(m_frameSelectClose);
    m_buttonSelectVersion->setObjectName(QStringLiteral("m_buttonSelectVersion"));
    // In a dialog, an auto-default button becomes the default one while it has the focus, so Enter
    // presses it. When the focus is on no such button, Enter goes to m_buttonClose, made the
    // default at the end of setupUi.
    m_buttonSelectVersion->setAutoDefault(true);
    Describe(m_buttonSelectVersion, "Select version push button", "select versions");
    horizontalLayout->addWidget(m_buttonSelectVersion);
    m_buttonClose = new QPushButton(m_frameSelectClose);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    m_buttonClose->setAutoDefault(true);
    Describe(m_buttonClose, "close push button", "close History");
    horizontalLayout->addWidget(m_buttonClose);
    verticalLayout->addWidget(m_frameSelectClose);

    // The tab order starts at the lists and goes to Close before the fields and filters, so it
    // differs from the order on screen. A new control needs its place in this list as well.
    QWidget* const order[] = {m_treeviewDetails,
                              m_listviewThumbnails,
                              m_buttonClose,
                              m_editBranch,
                              m_editFile,
                              m_comboFilterUser,
                              m_comboFilterAction,
                              m_checkFilterByDate,
                              m_comboFilterByDate,
                              m_checkIncludeFileHistory,
                              m_checkListRecursively,
                              m_comboAdditionalEvents,
                              m_buttonDetails,
                              m_buttonDiff,
                              m_buttonDifferenceReport,
                              m_buttonGet,
                              m_buttonCheckOut,
                              m_buttonView,
                              m_buttonEdit,
                              m_buttonRollback,
                              m_buttonTrackChanges,
                              m_buttonReviewChanges,
                              m_buttonAddToCodeReview,
                              m_buttonViewCodeReviews,
                              m_buttonAttachToDefect,
                              m_buttonViewDefect,
                              m_buttonViewChangelist,
                              m_buttonSetState,
                              m_buttonCreateLabel,
                              m_buttonShowLabel,
                              m_buttonFileHistory,
                              m_buttonThumbnails,
                              m_buttonSelectVersion};
    // Links each widget to the one before it, so i starts at 1 and 33 entries give 32 calls.
    // setTabOrder needs both widgets in the same window, so this must run after the pages have
    // joined m_stackLists.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    retranslateUi(History);
    m_stackLists->setCurrentIndex(0);
    m_buttonClose->setDefault(true);
}

// Writes through the button members, so setupUi must have created them. It covers only the
// window's own texts and the captions of the two bottom buttons; the wording of labels, check
// boxes, date items and accessible names is set in setupUi and has to be changed there.
void Ui_History::retranslateUi(QWidget* History) {
    History->setWindowTitle(QStringLiteral("History"));
    History->setAccessibleName(QStringLiteral("History dialog"));
    History->setAccessibleDescription(QStringLiteral("Use this dialog to view history"));
    m_buttonSelectVersion->setText(QStringLiteral("Select Versions"));
    m_buttonClose->setText(QStringLiteral("Close"));
}
