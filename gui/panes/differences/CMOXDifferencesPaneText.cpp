/*
 * Shows a file's text or the differences of two versions on three stacked pages (split, combined,
 * simple), with pickers, options, find and comment markers around them. The difference loaders
 * fill just the page in view; SetSelectedVersions then marks the other pages stale, and
 * FillCurrentPageIfNeeded fills one when the user switches to it. Picker and option changes load
 * nothing here: they leave as signalVersionsChanged, and loading again is up to the receiver. Find
 * and change navigation work on m_currentView, the view last focused or set by the view mode. The
 * Options menu exists once InitDifferenceOptions has run.
 */
#include "gui/panes/differences/CMOXDifferencesPaneText.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/CVRQTabWidget.h"
#include "gui/panes/differences/CMOXClientDifferencesUtils.h"
#include "gui/panes/differences/CMOXCodeReviewFileVersionList.h"
#include "gui/panes/differences/CMOXCodeReviewTextEdit.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXContentDifference.h"
#include "records/CMOXFileListObj.h"

namespace {

// Shared by both messages of Find: it opens the question about searching again and is the whole
// text of the final message.
const char kNotFound[] = "The selected text was not found.";

// The global icon pointers may be null, for instance before the icon set is loaded; the button
// then simply has no icon.
QIcon IconOrNone(QPixmap* pixmap) { return pixmap ? QIcon(*pixmap) : QIcon(); }

// A click toggles a checkable button by itself, and nothing here makes the four view buttons
// exclusive. ApplyViewMode sets the checked state of all four after a click, which is what keeps
// exactly one down, even when the button already down is clicked again.
QPushButton* ViewButton(QWidget* parent, const char* name, QPixmap* icon, const char* tip, const char* accessible) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(IconOrNone(icon));
    button->setToolTip(QString::fromUtf8(tip));
    button->setAccessibleName(QString::fromUtf8(accessible) + QStringLiteral(" push button"));
    button->setAccessibleDescription(QString::fromUtf8(accessible));
    button->setCheckable(true);
    SetQtMacSizeFix(button);
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The width is fitted to the contents when the box is first shown and not again for items that
// arrive later.
QComboBox* Picker(QWidget* parent, const char* name, const char* accessible) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(QString::fromUtf8(accessible));
    combo->setMinimumHeight(22);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    return combo;
}

// The result has the base type, but ReviewView casts it back without a check. A view of the pane
// made in another way would break that cast.
CMOXDifferencesTextView* View(QWidget* parent, const char* name) {
    // The review text view: comment margin, markers and Add Comment.
    auto* view = new CMOXCodeReviewTextEdit(parent);
    view->setObjectName(QString::fromLatin1(name));
    return view;
}

// The whole trimmed text must be a decimal number: " 12 " gives 12, while "12a" or an empty box
// gives 0. Callers therefore treat 0 as no version picked.
unsigned PickedNumber(const QComboBox* combo) {
    bool ok = false;
    const uint value = combo->currentText().trimmed().toUInt(&ok);
    return ok ? value : 0;
}

// Selects the item whose text is exactly the text; false when none is.
int FindExact(const QComboBox* combo, const QString& text) {
    // The result is an index, or -1 when nothing matches. Index 0 is a match, so callers compare
    // with 0 and do not test for truth. With equal texts the first item wins.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) return i;
    return -1;
}

// A combo box does not show the tool-tip of its current item on its closed face, so the item's tip
// is copied to the box. It has to be called again after each change of the pick; with no pick the
// old tip is cleared.
void SetPickerTip(QComboBox* combo) {
    combo->setToolTip(combo->currentIndex() >= 0 ? combo->itemData(combo->currentIndex(), Qt::ToolTipRole).toString()
                                                 : QString());
}

// Sets a scroll bar without its own handler answering.
void SetSilently(QScrollBar* bar, int value) {
    // The bars of the two split views are connected both ways. Without the block, writing one bar
    // would run its handler, which writes the first bar again. The former blocking state is
    // restored, not just switched off, so a caller that had already blocked the bar keeps its
    // block.
    const bool blocked = bar->blockSignals(true);
    bar->setValue(value);
    bar->blockSignals(blocked);
}

}  // namespace

// BuildForm has to come first, because Connect and the lines after it use the widgets it creates.
CMOXDifferencesPaneText::CMOXDifferencesPaneText(QWidget* parent) : QWidget(parent) {
    BuildForm();
    Connect();
    // The Next Change button has "n" as its mnemonic (Alt+N), so the previous change gets the same
    // key with Shift. The window context lets it work while the focus is elsewhere in the same
    // window.
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_N), this);
    previous->setContext(Qt::WindowShortcut);
    connect(previous, &QShortcut::activated, this, &CMOXDifferencesPaneText::slotPreviousChange);
    // Brings the Find button in line with the still empty field, so it starts disabled.
    slotFindTextChanged();
    // The filter sees the views' FocusIn events, from which eventFilter keeps m_currentView, and
    // the old view's resizes, after which the split page's path is shortened anew.
    for (CMOXDifferencesTextView* view : {m_editOldVersion, m_editNewVersion, m_editCombinedDiff, m_editSimpleView})
        view->installEventFilter(this);
    // A page shown for the first time gives its path label its width then.
    for (QLabel* label : {m_labelFilePathCombined, m_labelFilePathSimple}) label->installEventFilter(this);
}

// The list is a plain owning pointer, unlike the widgets, which Qt deletes with their parent. Code
// that replaces m_list must free the former one itself or hand it on.
CMOXDifferencesPaneText::~CMOXDifferencesPaneText() { delete m_list; }

// Creates all the widgets, each page complete with its own path label and pickers, so that
// switching modes moves nothing between pages. It runs once, from the constructor.
void CMOXDifferencesPaneText::BuildForm() {
    setObjectName(QStringLiteral("DifferencesPaneText"));
    resize(712, 399);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* tools = new QHBoxLayout();
    tools->setSpacing(3);
    tools->setContentsMargins(0, 0, 0, 0);
    m_buttonPrevChange = new QPushButton(tr("Previous Change"), this);
    m_buttonPrevChange->setObjectName(QStringLiteral("m_buttonPrevChange"));
    m_buttonPrevChange->setToolTip(tr("Navigate to the previous change"));
    m_buttonPrevChange->setAccessibleName(QStringLiteral("previous change push button"));
    m_buttonPrevChange->setAccessibleDescription(QStringLiteral("previous change"));
    m_buttonNextChange = new QPushButton(tr("Next Cha&nge"), this);
    m_buttonNextChange->setObjectName(QStringLiteral("m_buttonNextChange"));
    m_buttonNextChange->setToolTip(tr("Navigate to the next change"));
    m_buttonNextChange->setAccessibleName(QStringLiteral("next change push button"));
    m_buttonNextChange->setAccessibleDescription(QStringLiteral("next change"));
    m_buttonShowSideBySide = ViewButton(this, "m_buttonShowSideBySide", g_ppixmapTextDiffSideBySide,
                                        "Show differences side by side", "show side by side differences");
    // Matches the split page that is made current at the end of this method, until the first
    // ApplyViewMode sets page and buttons together.
    m_buttonShowSideBySide->setChecked(true);
    m_buttonShowTopOverBottom = ViewButton(this, "m_buttonShowTopOverBottom", g_ppixmapTextDiffTopOverBottom,
                                           "Show differences top over bottom", "show top over bottom differences");
    m_buttonShowCombined = ViewButton(this, "m_buttonShowCombined", g_ppixmapTextDiffCombined,
                                      "Show combined differences", "show combined differences");
    m_line1 = new QFrame(this);
    m_line1->setFrameShape(QFrame::VLine);
    m_line1->setFrameShadow(QFrame::Sunken);
    m_buttonShowSimple = ViewButton(this, "m_buttonShowSimple", g_ppixmapFile_Normal,
                                    "Show file version without highlighted differences", "show simple view");
    // The button has no menu attached. Connect opens m_optionsMenu below it on a click, since the
    // menu is created later, in InitDifferenceOptions.
    m_pOptionsButton = new QPushButton(QString(), this);
    m_pOptionsButton->setObjectName(QStringLiteral("m_pOptionsButton"));
    m_pOptionsButton->setIcon(IconOrNone(g_ppixmapOptions));
    m_pOptionsButton->setToolTip(tr("Options"));
    m_editFind = new CVRQSearchLineEdit(this, QString());
    m_editFind->setObjectName(QStringLiteral("m_editFind"));
    m_editFind->setAccessibleName(QStringLiteral("find text line editor"));
    m_editFind->setAccessibleDescription(QStringLiteral("find text"));
    m_buttonFind = new QPushButton(tr("Find"), this);
    m_buttonFind->setObjectName(QStringLiteral("m_buttonFind"));
    m_buttonFind->setToolTip(tr("Perform a text search"));
    m_buttonFind->setAccessibleName(QStringLiteral("find text push button"));
    m_buttonFind->setAccessibleDescription(QStringLiteral("find text"));
    tools->addWidget(m_buttonPrevChange);
    tools->addWidget(m_buttonNextChange);
    tools->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed));
    tools->addWidget(m_buttonShowSideBySide);
    tools->addWidget(m_buttonShowTopOverBottom);
    tools->addWidget(m_buttonShowCombined);
    tools->addWidget(m_line1);
    tools->addWidget(m_buttonShowSimple);
    tools->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed));
    tools->addWidget(m_pOptionsButton);
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    tools->addWidget(m_editFind);
    tools->addWidget(m_buttonFind);
    outer->addLayout(tools);

    m_stackViewMode = new QStackedWidget(this);
    m_stackViewMode->setObjectName(QStringLiteral("m_stackViewMode"));
    outer->addWidget(m_stackViewMode);

    // The split page.
    m_pageSplitDiff = new QWidget();
    // The page is created without a parent; m_stackViewMode->addWidget takes it over below. The
    // same goes for the other two pages.
    m_pageSplitDiff->setObjectName(QStringLiteral("m_pageSplitDiff"));
    auto* splitLayout = new QVBoxLayout(m_pageSplitDiff);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    // One splitter serves two view modes: ApplyViewMode just turns its orientation, so side by
    // side and top over bottom share the same two text views and their contents.
    m_splitterText = new CVRQSplitter(Qt::Horizontal, m_pageSplitDiff);
    m_splitterText->setObjectName(QStringLiteral("m_splitterText"));
    // Neither text can be dragged to nothing, so both versions stay in sight.
    m_splitterText->setChildrenCollapsible(false);
    splitLayout->addWidget(m_splitterText);
    // A widget created with a splitter as its parent becomes one of its panes, in order of
    // creation. The old version must therefore be created first to stand on the left, or on top.
    auto* left = new QWidget(m_splitterText);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setSpacing(3);
    leftLayout->setContentsMargins(0, 3, 0, 0);
    auto* leftRow = new QHBoxLayout();
    m_labelFilePath = new QLabel(left);
    m_labelFilePath->setObjectName(QStringLiteral("m_labelFilePath"));
    // An expanding label takes the free width of the row, which is the room the shortened path is
    // fitted into.
    m_labelFilePath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    leftRow->addWidget(m_labelFilePath);
    leftRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_labelLeftVersion = Label(left, "m_labelLeftVersion", tr("Version:"));
    leftRow->addWidget(m_labelLeftVersion);
    m_comboLeftVersion = Picker(left, "m_comboLeftVersion", "left version selection combobox");
    leftRow->addWidget(m_comboLeftVersion);
    leftLayout->addLayout(leftRow);
    m_editOldVersion = View(left, "m_editOldVersion");
    leftLayout->addWidget(m_editOldVersion);
    auto* right = new QWidget(m_splitterText);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setSpacing(3);
    rightLayout->setContentsMargins(0, 3, 0, 0);
    auto* rightRow = new QHBoxLayout();
    rightRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_labelRightVersion = Label(right, "m_labelRightVersion", tr("Version:"));
    rightRow->addWidget(m_labelRightVersion);
    m_comboRightVersion = Picker(right, "m_comboRightVersion", "right version selection combobox");
    rightRow->addWidget(m_comboRightVersion);
    rightLayout->addLayout(rightRow);
    m_editNewVersion = View(right, "m_editNewVersion");
    rightLayout->addWidget(m_editNewVersion);
    m_stackViewMode->addWidget(m_pageSplitDiff);

    // The combined page.
    m_pageCombinedDiff = new QWidget();
    m_pageCombinedDiff->setObjectName(QStringLiteral("m_pageCombinedDiff"));
    auto* grid = new QGridLayout(m_pageCombinedDiff);
    grid->setContentsMargins(0, 3, 0, 0);
    m_labelFilePathCombined = new QLabel(m_pageCombinedDiff);
    m_labelFilePathCombined->setObjectName(QStringLiteral("m_labelFilePathCombined"));
    grid->addWidget(m_labelFilePathCombined, 0, 0);
    auto* combinedRow = new QHBoxLayout();
    m_labelCombinedFromVersion =
        Label(m_pageCombinedDiff, "m_labelCombinedFromVersion", tr("Comparing version"));
    combinedRow->addWidget(m_labelCombinedFromVersion);
    m_comboCombinedFromVersion =
        Picker(m_pageCombinedDiff, "m_comboCombinedFromVersion", "combined from version selection combobox");
    combinedRow->addWidget(m_comboCombinedFromVersion);
    m_labelCombinedToVersion = Label(m_pageCombinedDiff, "m_labelCombinedToVersion", tr("to version"));
    combinedRow->addWidget(m_labelCombinedToVersion);
    m_comboCombinedToVersion =
        Picker(m_pageCombinedDiff, "m_comboCombinedToVersion", "combined to version selection combobox");
    combinedRow->addWidget(m_comboCombinedToVersion);
    grid->addLayout(combinedRow, 0, 1);
    m_editCombinedDiff = View(m_pageCombinedDiff, "m_editCombinedDiff");
    grid->addWidget(m_editCombinedDiff, 1, 0, 1, 2);
    // Gives spare width to the path column, so the pickers in the second column stay compact.
    grid->setColumnStretch(0, 1);
    m_stackViewMode->addWidget(m_pageCombinedDiff);

    // The simple page.
    m_pageSimpleView = new QWidget();
    m_pageSimpleView->setObjectName(QStringLiteral("m_pageSimpleView"));
    auto* simpleLayout = new QVBoxLayout(m_pageSimpleView);
    simpleLayout->setSpacing(3);
    simpleLayout->setContentsMargins(0, 3, 0, 0);
    auto* simpleRow = new QHBoxLayout();
    m_labelFilePathSimple = new QLabel(m_pageSimpleView);
    m_labelFilePathSimple->setObjectName(QStringLiteral("m_labelFilePathSimple"));
    m_labelFilePathSimple->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    simpleRow->addWidget(m_labelFilePathSimple);
    m_labelSimpleVersion = Label(m_pageSimpleView, "m_labelSimpleVersion", tr("Version:"));
    simpleRow->addWidget(m_labelSimpleVersion);
    m_comboSimpleVersion = Picker(m_pageSimpleView, "m_comboSimpleVersion", "simple version selection combobox");
    simpleRow->addWidget(m_comboSimpleVersion);
    simpleLayout->addLayout(simpleRow);
    m_editSimpleView = View(m_pageSimpleView, "m_editSimpleView");
    simpleLayout->addWidget(m_editSimpleView);
    m_stackViewMode->addWidget(m_pageSimpleView);
    m_stackViewMode->setCurrentIndex(0);

    // The toolbar comes first, then the pickers, then the texts. Widgets of hidden pages can stay
    // in the chain, since Qt passes over hidden ones when the user tabs.
    QWidget* order[] = {m_buttonPrevChange,     m_buttonNextChange,         m_buttonShowSideBySide,
                        m_buttonShowTopOverBottom, m_buttonShowCombined,    m_buttonShowSimple,
                        m_pOptionsButton,       m_editFind,                 m_buttonFind,
                        m_comboLeftVersion,     m_comboRightVersion,        m_comboCombinedFromVersion,
                        m_comboCombinedToVersion, m_comboSimpleVersion,     m_editOldVersion,
                        m_editNewVersion,       m_editCombinedDiff,         m_editSimpleView};
    // Links neighbours pairwise: 18 widgets give 17 calls. Tab order needs both widgets in the
    // same window, so this must follow the addWidget calls that put the pages into the stack.
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i) setTabOrder(order[i - 1], order[i]);
}

void CMOXDifferencesPaneText::Connect() {
    connect(m_buttonShowSideBySide, &QPushButton::clicked, this, &CMOXDifferencesPaneText::slotShowSideBySideClicked);
    connect(m_buttonShowTopOverBottom, &QPushButton::clicked, this,
            &CMOXDifferencesPaneText::slotShowTopOverBottomClicked);
    connect(m_buttonShowCombined, &QPushButton::clicked, this, &CMOXDifferencesPaneText::slotShowCombinedClicked);
    connect(m_buttonShowSimple, &QPushButton::clicked, this, &CMOXDifferencesPaneText::slotShowSimpleClicked);
    connect(m_buttonFind, &QPushButton::clicked, this, &CMOXDifferencesPaneText::slotFind);
    connect(m_buttonPrevChange, &QPushButton::clicked, this, &CMOXDifferencesPaneText::slotPreviousChange);
    connect(m_buttonNextChange, &QPushButton::clicked, this, &CMOXDifferencesPaneText::slotNextChange);
    // The four scroll handlers copy a bar's value to the same bar of the opposite split view,
    // through SetSilently so that they do not answer each other.
    connect(m_editOldVersion->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneText::slotScrolledVerticalOld);
    connect(m_editOldVersion->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneText::slotScrolledHorizontalOld);
    connect(m_editNewVersion->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneText::slotScrolledVerticalNew);
    connect(m_editNewVersion->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &CMOXDifferencesPaneText::slotScrolledHorizontalNew);
    connect(m_editOldVersion, &QPlainTextEdit::cursorPositionChanged, this,
            &CMOXDifferencesPaneText::slotCursorPositionChangedOld);
    connect(m_editNewVersion, &QPlainTextEdit::cursorPositionChanged, this,
            &CMOXDifferencesPaneText::slotCursorPositionChangedNew);
    // A moved cursor changes which changes lie before and after it, so the navigation buttons are
    // worked out again. The simple view is left out, having no change navigation.
    for (CMOXDifferencesTextView* view : {m_editOldVersion, m_editNewVersion, m_editCombinedDiff})
        connect(view, &QPlainTextEdit::cursorPositionChanged, this,
                &CMOXDifferencesPaneText::slotUpdateNextButtonEnabling);
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this,
            &CMOXDifferencesPaneText::slotFindTextChanged);
    // The review views' comment signals: Add Comment relayed view by view,
    // marker clicks with the version of the view's side.
    using Signal = void (CMOXDifferencesPaneText::*)();
    // The flag "old" decides which version goes out with a click on an icon: the left one for the
    // old view, the right one for the other three, as the combined and simple pages also stand for
    // the newer version.
    const struct {
        CMOXDifferencesTextView* view;
        Signal addComment;
        bool old;
    } reviewViews[] = {{m_editOldVersion, &CMOXDifferencesPaneText::signalAddCommentOld, true},
                       {m_editNewVersion, &CMOXDifferencesPaneText::signalAddCommentNew, false},
                       {m_editCombinedDiff, &CMOXDifferencesPaneText::signalAddCommentCombined, false},
                       {m_editSimpleView, &CMOXDifferencesPaneText::signalAddCommentSimple, false}};
    for (const auto& each : reviewViews) {
        CMOXCodeReviewTextEdit* view = ReviewView(each.view);
        connect(view, &CMOXCodeReviewTextEdit::signalAddComment, this, each.addComment);
        connect(view, &CMOXCodeReviewTextEdit::signalCommentIconClicked, this,
                each.old ? &CMOXDifferencesPaneText::slotFromCommentIconClicked
                         : &CMOXDifferencesPaneText::slotToCommentIconClicked);
        connect(view, &CMOXCodeReviewTextEdit::signalCommentIconRightClicked, this,
                each.old ? &CMOXDifferencesPaneText::slotFromCommentIconRightClicked
                         : &CMOXDifferencesPaneText::slotToCommentIconRightClicked);
        connect(view, &CMOXCodeReviewTextEdit::signalCommentIconDoubleClicked, this,
                &CMOXDifferencesPaneText::slotCommentIconDoubleClicked);
    }
    // Until InitDifferenceOptions has created the menu a click does nothing. The point is the
    // button's lower left corner in screen coordinates.
    connect(m_pOptionsButton, &QPushButton::clicked, this, [this]() {
        if (m_optionsMenu) m_optionsMenu->popup(m_pOptionsButton->mapToGlobal(QPoint(0, m_pOptionsButton->height())));
    });
    ConnectPickers(true);
}

// Switches the pickers' change signals on or off, so that code can set picks without them counting
// as the user's. Callers keep the former m_pickersConnected and restore that, which makes nested
// use work: an inner caller that found the pickers disconnected leaves them so.
void CMOXDifferencesPaneText::ConnectPickers(bool on) {
    // Connecting twice would run the slots twice for one change, so a repeated call must do
    // nothing.
    if (on == m_pickersConnected) return;
    m_pickersConnected = on;
    using Signal = void (QComboBox::*)(int);
    // The typed pointer selects the overload with the int index, for Qt versions in which the
    // signal also has a string form.
    const Signal changed = &QComboBox::currentIndexChanged;
    if (on) {
        connect(m_comboLeftVersion, changed, this, &CMOXDifferencesPaneText::slotSplitVersionsChanged);
        connect(m_comboRightVersion, changed, this, &CMOXDifferencesPaneText::slotSplitVersionsChanged);
        connect(m_comboCombinedFromVersion, changed, this, &CMOXDifferencesPaneText::slotCombinedVersionsChanged);
        connect(m_comboCombinedToVersion, changed, this, &CMOXDifferencesPaneText::slotCombinedVersionsChanged);
        connect(m_comboSimpleVersion, changed, this, &CMOXDifferencesPaneText::slotSimpleVersionChanged);
    } else {
        // A null slot removes every connection of this signal from the box to the pane.
        // Connections to other objects stay.
        for (QComboBox* combo : {m_comboLeftVersion, m_comboRightVersion, m_comboCombinedFromVersion,
                                 m_comboCombinedToVersion, m_comboSimpleVersion})
            disconnect(combo, changed, this, nullptr);
    }
}

// ---------------------------------------------------------------- set-up

void CMOXDifferencesPaneText::SetClientDoc(CMOXClientDoc* doc) {
    // Must precede InitDifferenceOptions if the syntax highlighting entry is to show the user's
    // option. The stored mode is applied through SetViewMode, so it is neither written back nor
    // followed by a fill. With a null document the mode stays as it is.
    m_doc = doc;
    if (m_doc) SetViewMode(m_doc->GetSettings().defaultViewModeDifferencesText);
}

namespace {

// The Options menu's handlers: the receiver's, when it is one.
CMOXActions::Handlers OptionHandlers(QObject* receiver) {
    // The cast goes from QObject across to the options interface. A null receiver, or one without
    // the interface, gives an empty handler list.
    CMOXActions::Handlers handlers;
    auto* target = dynamic_cast<CMOXDifferenceOptionsReceiver*>(receiver);
    if (!target) return handlers;
    using Toggle = void (CMOXDifferenceOptionsReceiver::*)(bool);
    // Pairs a menu entry with the receiver's slot and that slot's name. A further option of this
    // kind needs just one more row; the algorithm choice is a group of entries and is handled
    // after the loop.
    const struct {
        QAction* CMOXActions::*entry;
        Toggle member;
        const char* name;
    } rows[] = {
        {&CMOXActions::actionDiffShowNotInReview, &CMOXDifferenceOptionsReceiver::slotShowDifferencesNotInReviewToggled,
         "slotShowDifferencesNotInReviewToggled"},
        {&CMOXActions::actionDiffIgnoreCase, &CMOXDifferenceOptionsReceiver::slotIgnoreCaseToggled,
         "slotIgnoreCaseToggled"},
        {&CMOXActions::actionDiffIgnoreWS, &CMOXDifferenceOptionsReceiver::slotIgnoreWSToggled, "slotIgnoreWSToggled"},
        {&CMOXActions::actionDiffIgnoreWSAmount, &CMOXDifferenceOptionsReceiver::slotIgnoreWSAmountToggled,
         "slotIgnoreWSAmountToggled"},
        {&CMOXActions::actionDiffSyntaxHighlighting, &CMOXDifferenceOptionsReceiver::slotSyntaxHighlightToggled,
         "slotSyntaxHighlightToggled"},
        {&CMOXActions::actionDiffSelectFont, &CMOXDifferenceOptionsReceiver::slotSelectFont, "slotSelectFont"},
        {&CMOXActions::actionDiffSetTabWidth, &CMOXDifferenceOptionsReceiver::slotSetTabWidth, "slotSetTabWidth"},
    };
    for (const auto& row : rows) {
        CMOXActions::Handler handler;
        handler.entry = row.entry;
        handler.window = receiver;
        handler.name = row.name;
        const Toggle member = row.member;
        // Captures the pointers by value, because the row table is gone when the entry is used.
        // The receiver is held as a plain pointer, so it has to live as long as the menu can call
        // it.
        handler.run = [target, member](bool on) { (target->*member)(on); };
        handlers.push_back(std::move(handler));
    }
    CMOXActions::Handler algorithm;
    algorithm.group = &CMOXActions::actionGroupDiffAlgorithm;
    algorithm.window = receiver;
    algorithm.name = "slotDiffAlgorithmChanged";
    // The group reports which of its actions was chosen, so one handler covers all the algorithms.
    algorithm.choose = [target](QAction* chosen) { target->slotDiffAlgorithmChanged(chosen); };
    handlers.push_back(std::move(algorithm));
    return handlers;
}

}  // namespace

// Sets the options and the menu's ticks without emitting signalVersionsChanged, unlike the single
// setters further down. It is meant to run before a file is loaded, as the loaders read m_options.
void CMOXDifferencesPaneText::InitDifferenceOptions(int algorithm, bool ignoreCase, bool ignoreWhiteSpace,
                                                    bool ignoreWhiteSpaceAmount, QObject* receiver) {
    m_showNotInReview = false;
    m_forceShowNotInReview = false;
    // Highlighting follows the client's setting until SetSyntaxHighlighting is called, which
    // replaces this by a fixed on or off.
    m_highlight = CMOXClientDifferencesUtils::kHighlightFollowClient;
    m_options.m_algorithm = algorithm;
    m_options.m_ignoreCase = ignoreCase;
    m_options.m_ignoreAllWhiteSpace = ignoreWhiteSpace;
    m_options.m_ignoreWhiteSpaceAmount = ignoreWhiteSpaceAmount;
    m_options.m_ignoreBlankLines = false;
    // The actions and the menu are made on the first call only. A later call resets options and
    // ticks but keeps the handlers of the first receiver, whatever receiver it passes.
    if (!m_actions) {
        m_actions = std::make_unique<CMOXActions>(this);
        m_actions->InitializeActionGroup(CMOXActions::CodeReviewDiffOptions, OptionHandlers(receiver));
        m_optionsMenu = new CMOXPopupMenu(this, nullptr);
        m_optionsMenu->CreateMenu(CMOXPopupMenu::MenuCodeReviewDiffOptions, m_actions.get());
    }
    CMOXActions& a = *m_actions;
    // Sets a tick without signals, so that showing the present state does not run the receiver's
    // handler as though the user had chosen the entry. A missing action is passed over.
    const auto setChecked = [](QAction* action, bool on) {
        if (!action) return;
        const bool blocked = action->blockSignals(true);
        action->setChecked(on);
        action->blockSignals(blocked);
    };
    // Stays hidden until slotUpdateNextButtonEnabling finds blocks that the list left out.
    if (a.actionDiffShowNotInReview) a.actionDiffShowNotInReview->setVisible(false);
    setChecked(a.actionDiffShowNotInReview, m_showNotInReview);
    setChecked(a.actionDiffIgnoreCase, ignoreCase);
    setChecked(a.actionDiffIgnoreWS, ignoreWhiteSpace);
    setChecked(a.actionDiffIgnoreWSAmount, ignoreWhiteSpaceAmount);
    // 2 ticks Fast, 1 ticks Minimal, and any other value, such as 0, ticks Normal.
    setChecked(algorithm == 2 ? a.actionDiffAlgorithmFast
                              : algorithm == 1 ? a.actionDiffAlgorithmMinimal : a.actionDiffAlgorithmNormal,
               true);
    setChecked(a.actionDiffSyntaxHighlighting, m_doc && m_doc->GetUserOptions().GetViewerEditorUseSyntaxHighlighting());
    // There is no comparison yet for these entries to act on. SetSelectedVersions and
    // slotUpdateNextButtonEnabling enable them later.
    SetOptionEntriesEnabled(false);
}

// Covers the entries that change how two versions are compared. Highlighting, font and tab width
// are left alone, since they also apply to the simple view.
void CMOXDifferencesPaneText::SetOptionEntriesEnabled(bool enabled) {
    if (!m_actions) return;
    CMOXActions& a = *m_actions;
    for (QAction* action : {a.actionDiffIgnoreCase, a.actionDiffIgnoreWS, a.actionDiffIgnoreWSAmount,
                            a.actionDiffAlgorithmNormal, a.actionDiffAlgorithmMinimal, a.actionDiffAlgorithmFast})
        if (action) action->setEnabled(enabled);
}

void CMOXDifferencesPaneText::SetTabWidth(int width) {
    if (width == m_tabWidth || width <= 0) return;
    m_tabWidth = width;
    // The simple view stands for all four here, because SetFont gives them the same font.
    const qreal stop = m_tabWidth * QFontMetricsF(m_editSimpleView->font()).horizontalAdvance(QLatin1Char(' '));
    for (CMOXDifferencesTextView* view : {m_editSimpleView, m_editOldVersion, m_editNewVersion, m_editCombinedDiff})
        view->setTabStopDistance(static_cast<int>(stop));
}

// Compares with the simple view's font only, so the four fonts must be changed together, through
// this method.
void CMOXDifferencesPaneText::SetFont(const QFont& font) {
    if (font == m_editSimpleView->font()) return;
    for (CMOXDifferencesTextView* view : {m_editSimpleView, m_editOldVersion, m_editNewVersion, m_editCombinedDiff})
        view->setFont(font);
    // Tab stops are kept in pixels, so the same m_tabWidth needs new stops once a space has
    // another width.
    const qreal stop = m_tabWidth * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
    for (CMOXDifferencesTextView* view : {m_editSimpleView, m_editOldVersion, m_editNewVersion, m_editCombinedDiff})
        view->setTabStopDistance(static_cast<int>(stop));
}

// The highlighter is requested once per view, not shared, because a Qt syntax highlighter works on
// a single document. Turning highlighting off passes null. The choice is also kept in m_highlight
// for later fills.
void CMOXDifferencesPaneText::SetSyntaxHighlighting(bool on) {
    m_highlight = on ? CMOXClientDifferencesUtils::kHighlightOn : CMOXClientDifferencesUtils::kHighlightOff;
    for (CMOXDifferencesTextView* view : {m_editSimpleView, m_editOldVersion, m_editNewVersion, m_editCombinedDiff})
        view->SetHighlighter(on ? CMOXClientDifferencesUtils::HighlighterFor(m_doc, m_fullPath, 1, m_highlight)
                                : nullptr);
}

// Passing true also switches to the simple page. Passing false just enables the buttons again and
// leaves the page as it is.
void CMOXDifferencesPaneText::SetSimpleViewOnly(bool simpleOnly) {
    for (QPushButton* button : {m_buttonShowSideBySide, m_buttonShowTopOverBottom, m_buttonShowCombined})
        button->setEnabled(!simpleOnly);
    if (simpleOnly) SetViewMode(kSimple);
}

// m_fullPath is also what the loaders and the highlighter lookup use, so this has to run before
// them.
void CMOXDifferencesPaneText::SetFullPath(const CZQString& folder, const CZQString& name) {
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, m_fullPath);
    ElideLabels(0, 0);
}

// The labels hold a shortened path, so they are always built again from m_fullPath and never from
// their own text. The extra widths let a caller allow for a size change; the split label has its
// own value, as it shares its row with a splitter pane.
void CMOXDifferencesPaneText::ElideLabels(double splitExtra, double otherExtra) {
    const QString path = ToShownQString(m_fullPath);
    PopulateTruncatedLabelText(path, m_labelFilePath, splitExtra);
    PopulateTruncatedLabelText(path, m_labelFilePathCombined, otherExtra);
    PopulateTruncatedLabelText(path, m_labelFilePathSimple, otherExtra);
}

// ---------------------------------------------------------------- view modes

void CMOXDifferencesPaneText::ApplyViewMode(int mode) {
    // A mode outside the known range, such as a bad stored setting, falls back to side by side.
    // The test needs kSideBySide to be the lowest mode and kSimple the highest.
    const int shown = mode >= kSideBySide && mode <= kSimple ? mode : kSideBySide;
    switch (shown) {
        case kSideBySide:
        case kTopOverBottom:
            m_stackViewMode->setCurrentWidget(m_pageSplitDiff);
            m_splitterText->setOrientation(shown == kSideBySide ? Qt::Horizontal : Qt::Vertical);
            // The new version's view becomes the target of find and navigation; it changes to the
            // old view when that one gets the focus.
            m_currentView = m_editNewVersion;
            break;
        case kCombined:
            m_stackViewMode->setCurrentWidget(m_pageCombinedDiff);
            m_currentView = m_editCombinedDiff;
            break;
        default:
            m_stackViewMode->setCurrentWidget(m_pageSimpleView);
            m_currentView = m_editSimpleView;
            break;
    }
    // All four are set each time, because a click has already toggled the clicked button on its
    // own.
    m_buttonShowSideBySide->setChecked(shown == kSideBySide);
    m_buttonShowTopOverBottom->setChecked(shown == kTopOverBottom);
    m_buttonShowCombined->setChecked(shown == kCombined);
    m_buttonShowSimple->setChecked(shown == kSimple);
    m_viewMode = shown;
    // A single version has no changes to step through and nothing to compare, so navigation and
    // comparison options go off. In the other modes they depend on the list and the cursor.
    if (shown == kSimple) {
        m_buttonPrevChange->setEnabled(false);
        m_buttonNextChange->setEnabled(false);
        if (m_actions && m_actions->actionDiffShowNotInReview) m_actions->actionDiffShowNotInReview->setVisible(false);
        SetOptionEntriesEnabled(false);
    } else {
        slotUpdateNextButtonEnabling();
    }
}

// The switch used by code: it neither fills the page nor stores the mode as the user's default.
// ShowModeByUser adds both.
void CMOXDifferencesPaneText::SetViewMode(int mode) {
    ApplyViewMode(mode);
    emit signalViewModeChanged(static_cast<short>(mode));
}

// Returns a reference, so callers can set the flag as well as read it. Both split modes share one
// flag because they share their text views: going from side by side to top over bottom needs no
// new fill.
bool& CMOXDifferencesPaneText::FilledFlagOf(int mode) {
    if (mode == kCombined) return m_combinedFilled;
    if (mode == kSimple) return m_simpleFilled;
    return m_splitFilled;
}

// Stores m_viewMode, which ApplyViewMode has already brought into range. Without a document there
// is neither a place to store it nor a way to fill the page.
void CMOXDifferencesPaneText::ShowModeByUser(int mode) {
    SetViewMode(mode);
    if (!m_doc) return;
    m_doc->GetSettings().defaultViewModeDifferencesText = m_viewMode;
    FillCurrentPageIfNeeded();
}

// Fills a page the first time it is shown after a load, so that a load does not have to pay for
// pages nobody looks at. Nothing happens without a difference list or when the page is already
// filled.
void CMOXDifferencesPaneText::FillCurrentPageIfNeeded() {
    bool& filled = FilledFlagOf(m_viewMode);
    if (!m_list || filled) return;
    // The utilities take one pointer per view, and null stands for a view that is not wanted.
    // Modes up to kTopOverBottom are the split ones, so the old and new views always go together.
    CMOXDifferencesTextView* combined = m_viewMode == kCombined ? m_editCombinedDiff : nullptr;
    CMOXDifferencesTextView* oldView = m_viewMode <= kTopOverBottom ? m_editOldVersion : nullptr;
    CMOXDifferencesTextView* newView = m_viewMode <= kTopOverBottom ? m_editNewVersion : nullptr;
    CMOXDifferencesTextView* simple = m_viewMode == kSimple ? m_editSimpleView : nullptr;
    // A review file is filled from the list already held. A branch file is compared again, with
    // the two versions taken from the list's scope and not from the pickers. 0xFFFFFFFF marks that
    // no branch file is loaded.
    if (m_reviewFile) {
        CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdits(
            this, m_doc, *m_reviewFile, m_list, combined, oldView, newView, simple, m_highlight);
    } else if (m_branchId != 0xFFFFFFFFu && m_list->GetScopeDifference()) {
        const CMOXContentDifference* scope = m_list->GetScopeDifference();
        CZQString from = CZQString::fromInt64(scope->m_firstVersion);
        CZQString to = CZQString::fromInt64(scope->m_secondVersion);
        // The refill replaces the list; the pane keeps the new one.
        CMOXContentDifferenceList* list = m_list;
        // The list is handed over as an in-out pointer. While the call runs m_list is null, so
        // code of the pane that gets called meanwhile finds no list instead of one that may be
        // about to go.
        m_list = nullptr;
        // Read before the call, because the list it comes from may be replaced there. The new list
        // then keeps the same choice about differences outside the review.
        const bool shown = list->m_showOutsideReview;
        CMOXClientDifferencesUtils::GetContentDifferencesAndPopulateEdits(
            this, m_doc, m_branchId, m_fullPath, m_fileType, from, to, list, combined, oldView, newView, simple,
            shown, m_options, m_highlight);
        m_list = list;
    }
    // New text has no search highlights yet, so the current search text is applied to the views
    // just filled.
    for (CMOXDifferencesTextView* view : {combined, oldView, newView, simple})
        if (view) PrepareCurrentFindTextHighlighting(view);
    // Set without looking at the results of the calls, so a fill that failed is not tried again at
    // each switch, but after the next load.
    filled = true;
    if (m_viewMode != kSimple) slotUpdateNextButtonEnabling();
}

void CMOXDifferencesPaneText::slotShowSideBySideClicked() { ShowModeByUser(kSideBySide); }
void CMOXDifferencesPaneText::slotShowTopOverBottomClicked() { ShowModeByUser(kTopOverBottom); }
void CMOXDifferencesPaneText::slotShowCombinedClicked() { ShowModeByUser(kCombined); }
void CMOXDifferencesPaneText::slotShowSimpleClicked() { ShowModeByUser(kSimple); }

// ---------------------------------------------------------------- loading

bool CMOXDifferencesPaneText::SetBranchFileToPane(QWidget* parent, unsigned int branchId, const CMOXFileListObj& file,
                                                  bool viewUnaddressedComments, CZQString& version) {
    // One version is loaded here without a difference list, so the modes that need two versions
    // are disabled and the simple page is shown.
    for (QPushButton* button : {m_buttonShowSideBySide, m_buttonShowTopOverBottom, m_buttonShowCombined})
        button->setEnabled(false);
    SetViewMode(kSimple);
    SetIsViewUnaddressedComments(viewUnaddressedComments);
    // The version can be picked here only in the listing of unaddressed comments; the two
    // difference loaders enable the picker again.
    m_comboSimpleVersion->setEnabled(viewUnaddressedComments);
    bool result = true;
    if (m_doc && m_doc->Comms() && m_editSimpleView) {
        SetFullPath(file.m_repositoryPath, file.m_name);
        MOXFetchedVersion fetched;
        // The version is both input and output: it names the wanted version and is replaced below
        // by the one actually fetched, when that is known. The pickers are set from it at the end.
        result = CMOXClientDifferencesUtils::GetFileFromServer(parent, m_doc, branchId, m_fullPath, version, fetched);
        if (result) {
            const CZQString local = fetched.path;
            QString text;
            if (CMOXClientDifferencesUtils::GetWholeContent(parent, local, text)) {
                // Old difference marks and the old highlighter go before the new text is set, so
                // that neither is applied to text it was not made for.
                m_editSimpleView->ClearDifferences();
                m_editSimpleView->SetHighlighter(CMOXClientDifferencesUtils::HighlighterFor(
                    m_doc, m_fullPath, QFileInfo(ToQString(local)).size(), m_highlight));
                m_editSimpleView->setPlainText(text);
            }
            if (!fetched.version.IsEmpty()) version = fetched.version;
            // The fetched file is a temporary copy. It can go only now, after its text has been
            // read and its size used for the highlighter.
            CZQFile(local).Remove();
            // Only unaddressed comments are listed: none is added here.
            if (viewUnaddressedComments) SetAddCommentEnabled(false);
        }
        // A failed fetch leaves the flag false, so the simple page is not taken for filled.
        m_simpleFilled = result;
    }
    // The same version on both sides also keeps the comparison options disabled.
    SetSelectedVersions(version, version);
    return result;
}

// Loads the differences of two versions of a branch file and fills the page in view. The versions
// are in-out: the pickers are set from the values the comparison leaves in them, so
// SetSelectedVersions has to follow it.
bool CMOXDifferencesPaneText::SetBranchFileDifferencesToPane(QWidget* parent, unsigned int branchId,
                                                             const CMOXFileListObj& file, CZQString& fromVersion,
                                                             CZQString& toVersion) {
    for (QPushButton* button : {m_buttonShowSideBySide, m_buttonShowTopOverBottom, m_buttonShowCombined})
        button->setEnabled(true);
    SetIsViewUnaddressedComments(false);
    m_comboSimpleVersion->setEnabled(true);
    delete m_list;
    // The comparison receives m_list by reference and stores its result there, so the freed
    // pointer must not stay in it, above all if the call fails.
    m_list = nullptr;
    // FillCurrentPageIfNeeded prefers a review file when there is one. Without this reset, another
    // page would later be filled from the previous review file.
    m_reviewFile.reset();
    SetFullPath(file.m_repositoryPath, file.m_name);
    // Just the views of the current mode are passed; the rest are null and get filled when their
    // page is shown.
    CMOXDifferencesTextView* combined = m_viewMode == kCombined ? m_editCombinedDiff : nullptr;
    CMOXDifferencesTextView* oldView = m_viewMode <= kTopOverBottom ? m_editOldVersion : nullptr;
    CMOXDifferencesTextView* newView = m_viewMode <= kTopOverBottom ? m_editNewVersion : nullptr;
    CMOXDifferencesTextView* simple = m_viewMode == kSimple ? m_editSimpleView : nullptr;
    const bool ok = CMOXClientDifferencesUtils::GetContentDifferencesAndPopulateEdits(
        parent, m_doc, branchId, m_fullPath, file.m_fileType, fromVersion, toVersion, m_list, combined, oldView,
        newView, simple, ShowFlag(), m_options, m_highlight);
    FilledFlagOf(m_viewMode) = true;
    if (!ok) {
        // Marks that no branch file is loaded, so FillCurrentPageIfNeeded will not compare the
        // previous branch again.
        m_branchId = 0xFFFFFFFFu;
        return false;
    }
    SetAddCommentEnabled(true);
    // Also marks the other pages stale; the page just filled keeps its flag.
    SetSelectedVersions(fromVersion, toVersion);
    m_branchId = branchId;
    m_fileType = file.m_fileType;
    if (m_viewMode != kSimple) slotUpdateNextButtonEnabling();
    return true;
}

// Works in two steps, first the difference list and then the views. If the list cannot be made,
// the pane falls back to the plain text of the "to" version on the simple page, and the result
// tells whether that worked.
bool CMOXDifferencesPaneText::SetCodeReviewFileToPane(QWidget* parent, const CMOXCodeReviewFile& file,
                                                      CZQString& fromVersion, CZQString& toVersion) {
    SetIsViewUnaddressedComments(false);
    m_comboSimpleVersion->setEnabled(true);
    delete m_list;
    m_list = nullptr;
    SetFullPath(file.m_repository, file.m_fileName);
    bool result = CMOXClientDifferencesUtils::GetContentDifferencesForReview(parent, m_doc, file, m_list, fromVersion,
                                                                              toVersion, ShowFlag(), m_options);
    if (result) {
        for (QPushButton* button : {m_buttonShowSideBySide, m_buttonShowTopOverBottom, m_buttonShowCombined})
            button->setEnabled(true);
        CMOXDifferencesTextView* combined = m_viewMode == kCombined ? m_editCombinedDiff : nullptr;
        CMOXDifferencesTextView* oldView = m_viewMode <= kTopOverBottom ? m_editOldVersion : nullptr;
        CMOXDifferencesTextView* newView = m_viewMode <= kTopOverBottom ? m_editNewVersion : nullptr;
        CMOXDifferencesTextView* simple = m_viewMode == kSimple ? m_editSimpleView : nullptr;
        result = CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdits(
            parent, m_doc, file, m_list, combined, oldView, newView, simple, m_highlight);
        for (CMOXDifferencesTextView* view : {combined, oldView, newView, simple})
            if (view) PrepareCurrentFindTextHighlighting(view);
        FilledFlagOf(m_viewMode) = true;
        // The pane keeps its own copy, as FillCurrentPageIfNeeded needs the file long after the
        // caller's object may be gone.
        m_reviewFile.reset(file.Clone());
    } else {
        for (QPushButton* button : {m_buttonShowSideBySide, m_buttonShowTopOverBottom, m_buttonShowCombined})
            button->setEnabled(false);
        // Without the copy and without a list, the pages that need differences cannot be filled,
        // which matches the disabled buttons.
        m_reviewFile.reset();
        SetViewMode(kSimple);
        result = CMOXClientDifferencesUtils::PopulateFileReviewSimpleTextToTextEdit(parent, m_doc, file,
                                                                                   m_editSimpleView, toVersion);
        m_simpleFilled = true;
    }
    SetSelectedVersions(fromVersion, toVersion);
    return result;
}

// All five pickers are registered with one controller. A null controller is ignored.
void CMOXDifferencesPaneText::SetVersionController(CMOXCodeReviewFileVersionListController* controller) {
    if (!controller) return;
    for (QComboBox* combo : {m_comboLeftVersion, m_comboRightVersion, m_comboCombinedFromVersion,
                             m_comboCombinedToVersion, m_comboSimpleVersion})
        controller->RegisterComboBox(combo);
}

// The simple picker's model is looked up at each call; if it is not the filtering proxy, the call
// has no effect. The flag is a plain field, so the proxy must be told to drop its row mappings
// after the change.
void CMOXDifferencesPaneText::SetIsViewUnaddressedComments(bool on) {
    if (auto* proxy = dynamic_cast<CMOXCodeReviewFileVersionListSortFilterProxyModel*>(m_comboSimpleVersion->model())) {
        proxy->m_viewUnaddressedComments = on;
        proxy->InvalidateModelMappings();
    }
}

// Shows a pair of versions in all the pickers, also those of hidden pages, and marks the pages not
// in view as stale. It uses m_viewMode, so the loaders must have switched the mode before calling
// it.
void CMOXDifferencesPaneText::SetSelectedVersions(const CZQString& from, const CZQString& to) {
    if (m_viewMode == kCombined) {
        m_splitFilled = m_simpleFilled = false;
    } else if (m_viewMode == kSimple) {
        m_splitFilled = m_combinedFilled = false;
    } else {
        m_combinedFilled = m_simpleFilled = false;
    }
    const bool wasConnected = m_pickersConnected;
    // Setting the indexes below would otherwise emit signalVersionsChanged and look like picks by
    // the user, in the middle of a load.
    ConnectPickers(false);
    for (QComboBox* combo : {m_comboLeftVersion, m_comboRightVersion, m_comboCombinedFromVersion,
                             m_comboCombinedToVersion, m_comboSimpleVersion})
        emit signalVersionViewNeedsRefresh(combo->view());
    const QString fromText = ToQString(from), toText = ToQString(to);
    // Both versions are selected or neither. If the list has "7" but not "3", the pair 3 and 7
    // puts both boxes on their first item, not one on a right and one on a wrong version. An empty
    // box gets -1.
    const auto selectPair = [&](QComboBox* first, QComboBox* second) {
        const int a = FindExact(first, fromText), b = FindExact(second, toText);
        first->setCurrentIndex(a < 0 || b < 0 ? (first->count() ? 0 : -1) : a);
        second->setCurrentIndex(a < 0 || b < 0 ? (second->count() ? 0 : -1) : b);
    };
    selectPair(m_comboLeftVersion, m_comboRightVersion);
    selectPair(m_comboCombinedFromVersion, m_comboCombinedToVersion);
    const int simple = FindExact(m_comboSimpleVersion, toText);
    m_comboSimpleVersion->setCurrentIndex(simple >= 0 ? simple : (m_comboSimpleVersion->count() ? 0 : -1));
    for (QComboBox* combo : {m_comboLeftVersion, m_comboRightVersion, m_comboCombinedFromVersion,
                             m_comboCombinedToVersion, m_comboSimpleVersion})
        SetPickerTip(combo);
    // Comparison options make sense only with two different versions on a page that shows
    // differences.
    SetOptionEntriesEnabled(m_viewMode != kSimple && from != to);
    if (wasConnected) ConnectPickers(true);
}

// A box without a number is sent as 0.
void CMOXDifferencesPaneText::slotSplitVersionsChanged() {
    emit signalVersionsChanged(PickedNumber(m_comboLeftVersion), PickedNumber(m_comboRightVersion));
}

void CMOXDifferencesPaneText::slotCombinedVersionsChanged() {
    emit signalVersionsChanged(PickedNumber(m_comboCombinedFromVersion), PickedNumber(m_comboCombinedToVersion));
}

void CMOXDifferencesPaneText::slotSimpleVersionChanged() {
    const unsigned simple = PickedNumber(m_comboSimpleVersion);
    // Keeps "from" no later than "to". With 3 on the left, picking 5 sends 3 and 5; with 7 on the
    // left, it sends 5 and 5.
    emit signalVersionsChanged(std::min(PickedNumber(m_comboLeftVersion), simple), simple);
}

// ---------------------------------------------------------------- options

void CMOXDifferencesPaneText::EmitVersionsChanged() {
    // Reports the picks of the split and the combined page, hidden or not, so a listener hears two
    // signals for one changed option. The simple page is left out, as the comparison options do
    // not alter its text.
    slotSplitVersionsChanged();
    slotCombinedVersionsChanged();
}

// Updates the present list as well, because FillCurrentPageIfNeeded reads the choice from the list
// when it compares a branch file again.
void CMOXDifferencesPaneText::SetShowDifferencesNotInReview(bool show) {
    if (show == m_showNotInReview) return;
    m_showNotInReview = show;
    if (m_list) m_list->m_showOutsideReview = ShowFlag();
    EmitVersionsChanged();
}

void CMOXDifferencesPaneText::SetForceShowDifferencesNotInReview(bool force) {
    // Emits nothing and leaves the present list alone: the loaders read ShowFlag() when they run
    // next. Call it before loading.
    if (force == m_forceShowNotInReview) return;
    m_forceShowNotInReview = force;
    if (m_actions && m_actions->actionDiffShowNotInReview) {
        QAction* entry = m_actions->actionDiffShowNotInReview;
        const bool blocked = entry->blockSignals(true);
        entry->setChecked(ShowFlag());
        // While the display is forced the user cannot change the entry, though its tick still
        // shows the state in effect.
        entry->setEnabled(!force);
        entry->blockSignals(blocked);
    }
}

void CMOXDifferencesPaneText::SetDiffAlgorithm(int algorithm) {
    // An unchanged value must not be reported, since signalVersionsChanged may lead to a whole new
    // comparison. The three setters below follow the same pattern: test, store, then emit, so that
    // listeners already find the new option.
    if (algorithm == m_options.m_algorithm) return;
    m_options.m_algorithm = algorithm;
    EmitVersionsChanged();
}

void CMOXDifferencesPaneText::SetIgnoreCaseDifferences(bool ignore) {
    if (ignore == m_options.m_ignoreCase) return;
    m_options.m_ignoreCase = ignore;
    EmitVersionsChanged();
}

void CMOXDifferencesPaneText::SetIgnoreWhitespaceDifferences(bool ignore) {
    if (ignore == m_options.m_ignoreAllWhiteSpace) return;
    m_options.m_ignoreAllWhiteSpace = ignore;
    EmitVersionsChanged();
}

void CMOXDifferencesPaneText::SetIgnoreWhitespaceAmountDifferences(bool ignore) {
    if (ignore == m_options.m_ignoreWhiteSpaceAmount) return;
    m_options.m_ignoreWhiteSpaceAmount = ignore;
    EmitVersionsChanged();
}


// ---------------------------------------------------------------- scrolling

void CMOXDifferencesPaneText::slotScrolledVerticalOld(int value) {
    SetSilently(m_editNewVersion->verticalScrollBar(), value);
}
void CMOXDifferencesPaneText::slotScrolledHorizontalOld(int value) {
    SetSilently(m_editNewVersion->horizontalScrollBar(), value);
}
void CMOXDifferencesPaneText::slotScrolledVerticalNew(int value) {
    SetSilently(m_editOldVersion->verticalScrollBar(), value);
}
void CMOXDifferencesPaneText::slotScrolledHorizontalNew(int value) {
    SetSilently(m_editOldVersion->horizontalScrollBar(), value);
}
// The cursor can move without the bar's handler having run, so the vertical value is copied here
// too.
void CMOXDifferencesPaneText::slotCursorPositionChangedOld() {
    SetSilently(m_editNewVersion->verticalScrollBar(), m_editOldVersion->verticalScrollBar()->value());
}
void CMOXDifferencesPaneText::slotCursorPositionChangedNew() {
    SetSilently(m_editOldVersion->verticalScrollBar(), m_editNewVersion->verticalScrollBar()->value());
}

// Does nothing for the combined and simple views, which have no partner, so callers can pass
// whichever view they worked on.
void CMOXDifferencesPaneText::SyncOtherSplitView(CMOXDifferencesTextView* from) {
    CMOXDifferencesTextView* other =
        from == m_editOldVersion ? m_editNewVersion : from == m_editNewVersion ? m_editOldVersion : nullptr;
    if (!other) return;
    SetSilently(other->verticalScrollBar(), from->verticalScrollBar()->value());
    SetSilently(other->horizontalScrollBar(), from->horizontalScrollBar()->value());
}

// ---------------------------------------------------------------- navigation

void CMOXDifferencesPaneText::GoToChange(bool next) {
    // Shared by both directions. The search starts from the current view's cursor, and the finder
    // returns a 1-based content line through "line".
    if (!m_currentView || m_viewMode == kSimple) return;
    const bool inOld = m_currentView == m_editOldVersion;
    unsigned line = 0;
    const bool found =
        next ? CMOXClientDifferencesUtils::FindNextChange(m_currentView, inOld, m_list, line, false, false)
             : CMOXClientDifferencesUtils::FindPreviousChange(m_currentView, inOld, m_list, line, false, false);
    if (!found) return;
    // The change is shown in the new version's view.
    if (inOld) {
        // The current view is also set directly, because the FocusIn event that would set it may
        // not arrive, for instance while the window is inactive.
        m_editNewVersion->setFocus();
        m_currentView = m_editNewVersion;
    }
    // Version 0 never selects the old view, so the cursor goes to the new or the combined one. The
    // last argument asks for mapping to display lines, as alignment lines may stand above the
    // change.
    SetCursorSelection(line, 1, line, 1, 0, true);
    emit signalChangeSelectionChanged(line);
    // The cursor now stands on another change, so there may be nothing further in this direction.
    slotUpdateNextButtonEnabling();
}

void CMOXDifferencesPaneText::slotPreviousChange() { GoToChange(false); }

void CMOXDifferencesPaneText::slotNextChange() { GoToChange(true); }

// Runs the same searches as GoToChange with the same arguments, so a button is enabled just when
// pressing it would find a change. The line found is not used.
void CMOXDifferencesPaneText::slotUpdateNextButtonEnabling() {
    if (!m_currentView || m_viewMode == kSimple) return;
    const bool inOld = m_currentView == m_editOldVersion;
    unsigned line = 0;
    const bool next = CMOXClientDifferencesUtils::FindNextChange(m_currentView, inOld, m_list, line, false, false);
    const bool previous =
        CMOXClientDifferencesUtils::FindPreviousChange(m_currentView, inOld, m_list, line, false, false);
    m_buttonNextChange->setEnabled(next);
    m_buttonPrevChange->setEnabled(previous);
    // The entry for differences outside the review is offered only when the list has ignored some
    // blocks.
    if (m_actions && m_actions->actionDiffShowNotInReview)
        m_actions->actionDiffShowNotInReview->setVisible(m_list && m_list->GetIgnoredBlockCount() != 0);
    // The pickers' visibility tells which page is on screen, so a hidden page's picks do not
    // count.
    const bool combinedDiffer = m_comboCombinedFromVersion->isVisible() &&
                                m_comboCombinedFromVersion->currentText() != m_comboCombinedToVersion->currentText();
    const bool splitDiffer =
        m_comboLeftVersion->isVisible() && m_comboLeftVersion->currentText() != m_comboRightVersion->currentText();
    // This only ever enables the entries. Disabling is left to ApplyViewMode and
    // SetSelectedVersions.
    if (next || previous || combinedDiffer || splitDiffer) SetOptionEntriesEnabled(true);
}

// ---------------------------------------------------------------- code review comments

CMOXCodeReviewTextEdit* CMOXDifferencesPaneText::ReviewView(CMOXDifferencesTextView* view) const {
    // Every view of the pane is made as a review view (View, above).
    return static_cast<CMOXCodeReviewTextEdit*>(view);
}

// The split pickers stand for the pane's versions in every mode, also when their page is hidden,
// because SetSelectedVersions sets them along with the others.
unsigned CMOXDifferencesPaneText::LeftVersion() const { return PickedNumber(m_comboLeftVersion); }
unsigned CMOXDifferencesPaneText::RightVersion() const { return PickedNumber(m_comboRightVersion); }

void CMOXDifferencesPaneText::SetShowAddCommentAction(bool show) {
    // The simple view is not in this list, so its menu entry keeps its default and is governed by
    // SetAddCommentEnabled alone.
    for (CMOXDifferencesTextView* view : {m_editOldVersion, m_editNewVersion, m_editCombinedDiff})
        ReviewView(view)->m_showAddCommentAction = show;
}

void CMOXDifferencesPaneText::SetAddCommentEnabled(bool enabled) {
    for (CMOXDifferencesTextView* view : {m_editOldVersion, m_editNewVersion, m_editCombinedDiff, m_editSimpleView})
        if (QAction* add = ReviewView(view)->GetAddCommentAction()) add->setEnabled(enabled);
}

// Marks one comment in the views where it belongs. Nothing is repainted until
// RefreshCommentIndicators, so a caller can add many comments and refresh once.
void CMOXDifferencesPaneText::AddCommentInfo(const CMOXCodeReviewComment& comment, const QString& tooltip) {
    const unsigned left = LeftVersion(), right = RightVersion(), version = comment.m_version;
    // An end line of 0 means that the comment covers just its start line.
    const unsigned start = comment.m_startLine, end = comment.m_endLine ? comment.m_endLine : comment.m_startLine;
    // A comment on the whole file is marked on line 1, without a range.
    const unsigned line = start ? start : 1;
    auto mark = [&](CMOXDifferencesTextView* view, bool onShown) {
        CMOXCodeReviewTextEdit* review = ReviewView(view);
        // Lines and columns refer to the version the comment was made on. In the text of another
        // version they could point at unrelated words, so there the line gets an icon but no
        // range.
        if (start != 0 && onShown)
            review->SetCommentLineRange(start, end, comment.m_startColumn, comment.m_endColumn);
        review->SetCommentedLine(line, tooltip, comment.m_addressed, onShown);
    };
    // The combined and simple views show the right version, so a comment's range appears there
    // only if it was made on that version.
    if (m_editCombinedDiff && m_editSimpleView) {
        mark(m_editCombinedDiff, version == right);
        mark(m_editSimpleView, version == right);
    }
    // Comments made up to the left version in the old text, later ones in the new.
    if (m_editOldVersion && version <= left) mark(m_editOldVersion, version == left);
    if (m_editNewVersion && version > left) mark(m_editNewVersion, version == right);
}

// Must run before the comments are added again, because SetCommentedLine joins texts for the same
// line and the tool-tips would otherwise repeat them. Like AddCommentInfo, it leaves the repaint
// to RefreshCommentIndicators.
void CMOXDifferencesPaneText::ClearCommentInfo() {
    for (CMOXDifferencesTextView* view : {m_editCombinedDiff, m_editNewVersion, m_editOldVersion, m_editSimpleView}) {
        CMOXCodeReviewTextEdit* review = ReviewView(view);
        review->SetSelectedCommentLineRange(0, 0);
        review->SetCommentLineRange(0, 0, 0, 0);
        review->SetCommentedLine(0, QString(), false, false);
    }
}

void CMOXDifferencesPaneText::RefreshCommentIndicators() {
    for (CMOXDifferencesTextView* view : {m_editCombinedDiff, m_editNewVersion, m_editOldVersion, m_editSimpleView})
        ReviewView(view)->UpdateCommentMarkerFrame();
    // The boxes' lists redrawn for their comment icons: their picks stay,
    // and no refresh reads as the user's pick.
    const bool wasConnected = m_pickersConnected;
    ConnectPickers(false);
    for (QComboBox* picker : {m_comboLeftVersion, m_comboRightVersion, m_comboCombinedFromVersion,
                              m_comboCombinedToVersion, m_comboSimpleVersion}) {
        // The pick is remembered by its text and not its index, since a refresh may move the rows.
        // If the text is no longer listed, the box stays where the refresh left it.
        const QString picked = picker->currentText();
        emit signalVersionViewNeedsRefresh(picker->view());
        const int again = FindExact(picker, picked);
        if (again >= 0 && again != picker->currentIndex()) picker->setCurrentIndex(again);
    }
    ConnectPickers(wasConnected);
    update();
}

// Drops the bands of the selected comment. The text cursors stay where they are, and no repaint is
// asked for.
void CMOXDifferencesPaneText::ClearCursorSelection() {
    for (CMOXDifferencesTextView* view : {m_editCombinedDiff, m_editNewVersion, m_editOldVersion, m_editSimpleView})
        ReviewView(view)->SetSelectedCommentLineRange(0, 0);
}

// The version sent is the one shown on that side, not the one the comment was made on. With 3 on
// the left, a click on the icon of a comment made on version 2 sends 3.
void CMOXDifferencesPaneText::slotFromCommentIconClicked(unsigned int line) {
    emit signalCommentIconClicked(line, LeftVersion());
}

void CMOXDifferencesPaneText::slotToCommentIconClicked(unsigned int line) {
    emit signalCommentIconClicked(line, RightVersion());
}

// Serves both sides, as this signal carries no version.
void CMOXDifferencesPaneText::slotCommentIconDoubleClicked(unsigned int line) {
    emit signalCommentIconDoubleClicked(line);
}

void CMOXDifferencesPaneText::slotFromCommentIconRightClicked(unsigned int line, const QPoint& globalPoint) {
    emit signalCommentIconRightClicked(line, LeftVersion(), globalPoint);
}

void CMOXDifferencesPaneText::slotToCommentIconRightClicked(unsigned int line, const QPoint& globalPoint) {
    emit signalCommentIconRightClicked(line, RightVersion(), globalPoint);
}

// The old view is the target only for the list's "from" version. Version 0 means that none was
// named, and without a list "from" stays 0, so in both cases the new view is used.
bool CMOXDifferencesPaneText::IsOldViewTarget(unsigned version, bool wholeFile) const {
    uint32_t from = 0, to = 0;
    if (m_list) m_list->GetScopeVersions(from, to);
    return !wholeFile && version != 0 && version == from && m_editOldVersion;
}

// Marks the lines in the margins, then selects the text in the view of the current mode and
// scrolls to it. Lines and columns are 1-based. With mapFromContentLines they count lines of the
// version's text, otherwise display lines.
void CMOXDifferencesPaneText::SetCursorSelection(unsigned startLine, unsigned startColumn, unsigned endLine,
                                                 unsigned endColumn, unsigned version, bool mapFromContentLines) {
    const bool wholeFile = startLine == 0 && endLine == 0 && startColumn == 1 && endColumn == 1;
    // The selected range in the margins: the combined view, and the side
    // that shows the version (the old view only for the from version).
    const unsigned markFirst = wholeFile || startLine == 0 ? 1 : startLine;
    const unsigned markLast = wholeFile ? 1 : std::max(markFirst, endLine);
    ReviewView(m_editCombinedDiff)->SetSelectedCommentLineRange(markFirst, markLast);
    const bool onOld = IsOldViewTarget(version, wholeFile);
    ReviewView(onOld ? m_editOldVersion : m_editNewVersion)->SetSelectedCommentLineRange(markFirst, markLast);
    // The opposite side may still have the band of an earlier selection. It is cleared and
    // repainted here, because the loop at the end does not include this view.
    CMOXCodeReviewTextEdit* cleared = ReviewView(onOld ? m_editNewVersion : m_editOldVersion);
    cleared->SetSelectedCommentLineRange(0, 0);
    cleared->UpdateCommentMarkerFrame();
    CMOXDifferencesTextView* target = m_editNewVersion;
    if (m_viewMode == kCombined) {
        target = m_editCombinedDiff;
    } else if (m_viewMode == kSimple) {
        target = m_editSimpleView;
    } else if (IsOldViewTarget(version, wholeFile)) {
        target = m_editOldVersion;
    }
    QTextCursor cursor(target->document());
    if (wholeFile) {
        cursor.setPosition(0);
    } else {
        quint32 first = startLine > 0 ? startLine - 1 : 0;
        quint32 last = endLine > 0 ? endLine - 1 : 0;
        if (mapFromContentLines) {
            // Difference views hold alignment lines that are not in the version's text, so a
            // content line can lie further down in the document.
            first = target->MapFromContentLine(first);
            last = target->MapFromContentLine(last);
        }
        const QTextBlock a = target->document()->findBlockByNumber(static_cast<int>(first));
        const QTextBlock b = target->document()->findBlockByNumber(static_cast<int>(last));
        if (a.isValid()) {
            // A block's length includes its separator, so length minus 1 is the end of the line.
            // For "abc" the length is 4, and column 10 becomes min(9, 3) = 3, just after the "c".
            // Without the limit the position would run into the following lines.
            cursor.setPosition(a.position() + std::min<int>(startColumn > 0 ? int(startColumn) - 1 : 0,
                                                            std::max(0, a.length() - 1)));
            // If the end line does not exist, the cursor stays at the start without a selection.
            // If the start line does not exist either, it stays at the top of the document.
            if (b.isValid())
                cursor.setPosition(b.position() + std::min<int>(endColumn > 0 ? int(endColumn) - 1 : 0,
                                                                std::max(0, b.length() - 1)),
                                   QTextCursor::KeepAnchor);
        }
    }
    // Set before the cursor, so that scrolling to it puts the line in the middle of the view where
    // possible and some text around it can be seen.
    target->setCenterOnScroll(true);
    target->setTextCursor(cursor);
    target->ensureCursorVisible();
    // The opposite split view is not in this list, as it was repainted when its band was cleared.
    for (CMOXDifferencesTextView* view :
         {m_editCombinedDiff, m_editSimpleView, onOld ? m_editOldVersion : m_editNewVersion})
        ReviewView(view)->UpdateCommentMarkerFrame();
    SyncOtherSplitView(target);
}

// ---------------------------------------------------------------- find

void CMOXDifferencesPaneText::slotFindTextChanged() {
    QString text = m_editFind->text();
    m_buttonFind->setEnabled(!text.isEmpty());
    // One or two characters would match nearly everywhere, so they clear the highlights. The Find
    // button stays enabled for them, since Find reads the field itself.
    if (text.size() <= 2) text.clear();
    // The flag holds for one change of the text only: it is read and reset at once, so the next
    // change may move the cursor again.
    const bool move = !m_keepCursor;
    m_keepCursor = false;
    for (CMOXDifferencesTextView* view : {m_editNewVersion, m_editCombinedDiff, m_editOldVersion, m_editSimpleView})
        view->SetFindInFileText(text, move);
}

void CMOXDifferencesPaneText::PrepareCurrentFindTextHighlighting(CMOXDifferencesTextView* view) {
    if (!view) return;
    const QString text = m_editFind->text();
    // The same limit as in slotFindTextChanged, here as at least 3. Passing false leaves the
    // cursor of a view just filled where it is.
    if (text.size() >= 3) view->SetFindInFileText(text, false);
}

bool CMOXDifferencesPaneText::FindInView(CMOXDifferencesTextView* view, bool forward, bool fromEdge) {
    QTextDocument* document = view->document();
    const QTextCursor selection = view->textCursor();
    // Starts beyond the present selection, so that a repeated search does not stop at the same
    // match. With 10 to 13 selected, it goes on from 13 forwards and from 10 backwards.
    int from = forward ? selection.selectionEnd() : selection.selectionStart();
    // The last cursor position is one less than the character count, because the count includes
    // the final block separator.
    if (fromEdge) from = forward ? 0 : document->characterCount() - 1;
    // No flag for case is passed, so the search ignores case.
    const QTextCursor found = document->find(m_editFind->text(), from,
                                             forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward);
    // A failed search leaves the cursor and the scroll position untouched, so Find can still ask
    // whether to start over.
    if (found.isNull()) return false;
    view->setTextCursor(found);
    view->ensureCursorVisible();
    SyncOtherSplitView(view);
    return true;
}

// Searches from the cursor and, if nothing is found, once more from the opposite end. While the
// user is in the find field it starts over without asking; otherwise a question comes first.
void CMOXDifferencesPaneText::Find(bool forward) {
    const QString text = m_editFind->text();
    if (text.isEmpty() || !m_currentView) return;
    if (m_doc) {
        m_doc->SetLastFindText(text);
        m_doc->SetFindHistory(m_editFind->GetRecentSearches());
    }
    const bool fieldFocused = m_editFind->hasFocus();
    CMOXDifferencesTextView* view = m_currentView;
    const QTextCursor selection = view->textCursor();
    const int start = forward ? selection.selectionEnd() : selection.selectionStart();
    // A search that began at the very edge has already covered the whole text. Starting over could
    // find nothing new, so the final message follows directly.
    const bool atEdge = forward ? start == 0 : start >= view->document()->characterCount() - 1;
    bool found = FindInView(view, forward, false);
    if (!found && !atEdge) {
        bool again = fieldFocused;
        if (!again) {
            CZQString question(kNotFound);
            question.Append("\n");
            question.Append(forward ? "Would you like to search again from the beginning?"
                                    : "Would you like to search again from the end?");
            again = VRMessageBoxYesNo(question, this, true, CZQString(kMOXProductName), QMessageBox::Warning);
            // After a "no" the user has already read that the text was not found, so the second
            // message is skipped.
            if (!again) return;
        }
        found = FindInView(view, forward, true);
    }
    if (!found) VRMessageBox(CZQString(kNotFound), this, QMessageBox::NoIcon);
    // Moves the focus from the find controls to the text, whether or not something was found. The
    // FocusIn event also confirms this view as the current one.
    if (m_editFind->hasFocus() || m_buttonFind->hasFocus()) view->setFocus();
}

void CMOXDifferencesPaneText::slotFind() { Find(true); }

// ---------------------------------------------------------------- events

void CMOXDifferencesPaneText::keyPressEvent(QKeyEvent* event) {
    // The keypad flag only tells where a key sits, and it would spoil the exact comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F3) {
        const bool shift = modifiers & Qt::ShiftModifier;
        // F3 searches forwards and Shift+F3 backwards. With Ctrl added, the selected text is first
        // taken over as the search text; if nothing is selected the field becomes empty and Find
        // returns at once. Other modifiers, such as Alt, are not handled here.
        const Qt::KeyboardModifiers rest = modifiers & ~Qt::ShiftModifier;
        if (rest == Qt::NoModifier || rest == Qt::ControlModifier) {
            event->accept();
            if (rest == Qt::ControlModifier && m_currentView)
                m_editFind->setText(m_currentView->textCursor().selectedText());
            Find(!shift);
        }
    } else if (event->key() == Qt::Key_F && modifiers == Qt::ControlModifier) {
        event->accept();
        m_editFind->setFocus();
        m_editFind->selectAll();
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
               (m_editFind->hasFocus() || m_buttonFind->hasFocus())) {
        event->accept();
        // Enter searches only while the find field or its button has the focus, so it keeps its
        // usual meaning elsewhere.
        Find(true);
    }
    QWidget::keyPressEvent(event);
}

bool CMOXDifferencesPaneText::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The current view changes only when one of the four gets the focus. It therefore stays
        // the same while the user types in the find field, and Find knows which text to search.
        for (CMOXDifferencesTextView* view : {m_editOldVersion, m_editNewVersion, m_editCombinedDiff, m_editSimpleView})
            if (watched == view) m_currentView = view;
    } else if (event->type() == QEvent::Resize &&
               (watched == m_labelFilePathCombined || watched == m_labelFilePathSimple)) {
        auto* label = static_cast<QLabel*>(watched);
        const QSize old = static_cast<QResizeEvent*>(event)->oldSize();
        // A new text can make the layout resize the label again, so changes of height alone are
        // ignored.
        if (old.width() != label->width()) PopulateTruncatedLabelText(ToShownQString(m_fullPath), label, 0);
    } else if (event->type() == QEvent::Resize && watched == m_editOldVersion) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // The old view also changes its width when the splitter is dragged, which resizeEvent of
        // the pane does not see. The value passed is never above -1: growing by 100 gives 80 and
        // is held at -1, shrinking by 50 gives -40.
        const double grown = 0.8 * (resize->size().width() - resize->oldSize().width());
        PopulateTruncatedLabelText(ToShownQString(m_fullPath), m_labelFilePath, std::min(-1.0, grown));
    }
    // The filter only observes; the base class decides, so the views and labels still get their
    // events.
    return QWidget::eventFilter(watched, event);
}

void CMOXDifferencesPaneText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // From 700 to 800 pixels the two labels are given 80 more. The split page's label is not
    // updated here, but in eventFilter, when the old view is resized.
    const double grown = 0.8 * (event->size().width() - event->oldSize().width());
    PopulateTruncatedLabelText(ToShownQString(m_fullPath), m_labelFilePathCombined, grown);
    PopulateTruncatedLabelText(ToShownQString(m_fullPath), m_labelFilePathSimple, grown);
}

bool CMOXDifferencesPaneText::event(QEvent* event) {
    // A path set before the pane is polished may have been shortened for another font or width, so
    // the labels are built again.
    if (event->type() == QEvent::PolishRequest) ElideLabels(0, 0);
    return QWidget::event(event);
}
