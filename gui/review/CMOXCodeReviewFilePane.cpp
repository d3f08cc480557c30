/*
 * Shows one file of a review, or one file on a branch, together with its comments, and lets the
 * user add, edit, move, delete and address them. A load method records either m_reviewFile or
 * m_branchFile, the mainline and the version pair, then fills the text or image page; later
 * methods branch on that state. UpdateCommentsProxy is the hub: it copies the state into the
 * comment list's proxy and derives version icons, line markers and button states from the listed
 * rows. Comment changes go to the server, after which RefreshReview reloads the review and runs
 * the hub again.
 */
#include "gui/review/CMOXCodeReviewFilePane.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "comms/CMOXAsyncQueries.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXListingValues.h"
#include "comms/MOXFileVersionToTemp.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/panes/text/CMOXSetTabWidthDlg.h"
#include "gui/panes/differences/CMOXDifferencesPaneText.h"
#include "gui/panes/image/CMOXDifferencesPaneImage.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewCommentDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "gui/review/MOXCodeReviewFileType.h"
#include "gui/panes/differences/CMOXCodeReviewTextEdit.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXUserDetail.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewFilePane", text); }

// The file types shown as text: 2, 5, 6, 8, 9, 10 and 11.
bool IsTextFileType(uint32_t type) { return type < 32 && ((0xF64u >> type) & 1u) != 0; }

CZQString Number(unsigned value) {
    CZQString text;
    text.Format(16, "%u", value);
    return text;
}

// Empty or non-numeric text gives 0, which the pane treats as no version: "12" becomes 12 and an
// unset version becomes 0.
unsigned NumberOf(const CZQString& text) { return ToQString(text).trimmed().toUInt(); }

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The model item behind a row of the comment list, through its proxies.
CMOXCodeReviewCommentModelItem* CommentItemFor(const QModelIndex& index) {
    QModelIndex source = index;
    // Peels off one proxy per turn until a real model is reached. An invalid index has no model,
    // so the loop ends at once and the result is null, as it is for a row that is not a comment.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model()))
        source = proxy->mapToSource(source);
    const auto* model = dynamic_cast<const CMOXCodeReviewListModel*>(source.model());
    return model ? dynamic_cast<CMOXCodeReviewCommentModelItem*>(model->GetItemForIndex(source)) : nullptr;
}

// A comment on line n starts there; a comment on the whole file (line 0)
// is on line 1.
bool IsOnLine(const CMOXCodeReviewComment& comment, unsigned line) {
    return comment.m_startLine == line || (comment.m_startLine == 0 && line == 1);
}

// A drag or shift-click selection still under way.
bool SelectionUnderWay() {
    // Asks the application for the present state, because the cursor signal that leads here
    // carries no mouse or key event.
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) ||
           (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

}  // namespace

CMOXCodeReviewFilePane::CMOXCodeReviewFilePane(QWidget* parent, CMOXClientDoc* doc)
    : QWidget(parent), m_versions(doc) {
    BuildForm();
    // The file part cannot be dragged shut; the comment tabs below it can.
    m_splitterComments->setCollapsible(0, false);
    m_buttonPrevComment->setEnabled(false);
    m_buttonNextComment->setEnabled(false);
    // The text pane's comment hooks: the markers' clicks with the version
    // of the view clicked, and each view's Add Comment.
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalCommentIconClicked, this,
            &CMOXCodeReviewFilePane::slotCommentIconClicked);
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalCommentIconDoubleClicked, this,
            &CMOXCodeReviewFilePane::slotCommentIconDoubleClicked);
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalCommentIconRightClicked, this,
            &CMOXCodeReviewFilePane::slotCommentIconRightClicked);
    // Pairs each view's Add Comment signal with the member that holds the view, so one loop
    // connects all four.
    const struct {
        void (CMOXDifferencesPaneText::*signal)();
        CMOXDifferencesTextView* CMOXDifferencesPaneText::*view;
    } adds[] = {{&CMOXDifferencesPaneText::signalAddCommentOld, &CMOXDifferencesPaneText::m_editOldVersion},
                {&CMOXDifferencesPaneText::signalAddCommentNew, &CMOXDifferencesPaneText::m_editNewVersion},
                {&CMOXDifferencesPaneText::signalAddCommentCombined, &CMOXDifferencesPaneText::m_editCombinedDiff},
                {&CMOXDifferencesPaneText::signalAddCommentSimple, &CMOXDifferencesPaneText::m_editSimpleView}};
    for (const auto& add : adds) {
        // The cast relies on the text pane creating its four views as CMOXCodeReviewTextEdit; the
        // same assumption is made wherever a view is cast in this pane.
        auto* view = static_cast<CMOXCodeReviewTextEdit*>(m_paneDifferencesText->*add.view);
        // The version is worked out when the command is used and not when it is connected, since
        // the from and to versions change while the pane is open.
        connect(m_paneDifferencesText, add.signal, this, [this, view]() {
            if (m_stackDifferencesPane->currentIndex() == kPageText) AddComment_Private(VersionOfView(view), view);
        });
    }
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalChangeSelectionChanged, this,
            &CMOXCodeReviewFilePane::slotChangeSelectionChanged);
    connect(m_buttonAddComment, &QPushButton::clicked, this, &CMOXCodeReviewFilePane::slotAddComment);
    connect(m_listviewComments, &QAbstractItemView::activated, this,
            qOverload<const QModelIndex&>(&CMOXCodeReviewFilePane::slotEditComment));
    connect(m_listviewComments, &QWidget::customContextMenuRequested, this,
            &CMOXCodeReviewFilePane::slotContextMenuComments);
    auto* edit = new QShortcut(QKeySequence(Qt::ALT + Qt::Key_D), this);
    // Works from anywhere in the window, so a comment can be opened while the focus is in the
    // text.
    edit->setContext(Qt::WindowShortcut);
    connect(edit, &QShortcut::activated, this, qOverload<>(&CMOXCodeReviewFilePane::slotEditComment));
    // The actions must exist before the menu is built from them and before anything runs
    // UpdateCommentButtonEnabling, which uses them without a null check.
    m_actions.reset(new CMOXActions(this));
    m_actions->InitializeActionGroup(CMOXActions::CodeReviewComments, {
        MOX_HANDLER(actionCommentAdd, slotAddComment),
        MOX_HANDLER(actionCommentEdit, slotEditComment),
        MOX_HANDLER(actionCommentMove, slotMoveComment),
        MOX_HANDLER(actionCommentDelete, slotDeleteComment),
        MOX_HANDLER(actionCommentAddress, slotAddressComment),
        MOX_HANDLER(actionCommentAddressAll, slotAddressAllComments),
        MOX_HANDLER(actionCommentFromVersion, slotSetVersionAsFrom),
        MOX_HANDLER(actionCommentToVersion, slotSetVersionAsTo),
    });
    m_commentMenu = new CMOXPopupMenu(this, doc);
    m_commentMenu->CreateMenu(CMOXPopupMenu::MenuCodeReviewComments, m_actions.get());
    // A submenu entry carries its version as the action's data.
    if (auto* fromEntry = qobject_cast<QAction*>(m_commentMenu->FindAction(QStringLiteral("FromVersionSubmenu"))))
        if (QMenu* submenu = fromEntry->menu())
            connect(submenu, &QMenu::triggered, this, qOverload<QAction*>(&CMOXCodeReviewFilePane::slotSetVersionAsFrom));
    // The submenus are found by name. If an entry or its submenu is absent, nothing is connected
    // and the rest of the menu still works.
    if (auto* toEntry = qobject_cast<QAction*>(m_commentMenu->FindAction(QStringLiteral("ToVersionSubmenu"))))
        if (QMenu* submenu = toEntry->menu())
            connect(submenu, &QMenu::triggered, this, qOverload<QAction*>(&CMOXCodeReviewFilePane::slotSetVersionAsTo));
    connect(m_buttonPrevComment, &QPushButton::clicked, this, &CMOXCodeReviewFilePane::slotPreviousComment);
    connect(m_buttonNextComment, &QPushButton::clicked, this, &CMOXCodeReviewFilePane::slotNextComment);
    connect(m_buttonMarkAddressed, &QPushButton::clicked, this, &CMOXCodeReviewFilePane::slotAddressComment);
    connect(m_buttonAddressAll, &QPushButton::clicked, this, &CMOXCodeReviewFilePane::slotAddressAllComments);
    connect(m_checkShowAddressed, &QCheckBox::toggled, this, &CMOXCodeReviewFilePane::slotShowAddressedComments);
    auto* previous = new QShortcut(QKeySequence(Qt::ALT + Qt::SHIFT + Qt::Key_O), this);
    previous->setContext(Qt::WindowShortcut);
    connect(previous, &QShortcut::activated, this, &CMOXCodeReviewFilePane::slotPreviousComment);
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalVersionViewNeedsRefresh, this,
            &CMOXCodeReviewFilePane::slotRefreshVersionView);
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalVersionsChanged, this,
            &CMOXCodeReviewFilePane::slotVersionsChanged);
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalViewModeChanged, this,
            &CMOXCodeReviewFilePane::slotViewModeChanged);
    m_paneDifferencesText->SetVersionController(&m_versions);
    // Any text can be searched for in a review, "*" and "?" included.
    m_paneDifferencesText->m_editFind->SetCharsToRestrict(CZQString());
    // Comes last because it connects the list's selection to slots that use the buttons and
    // actions made above. With a null document it does nothing, and the host can call it again
    // later.
    SetClientDoc(doc);
}

CMOXCodeReviewFilePane::~CMOXCodeReviewFilePane() {
    // Ends a move that is still waiting, so that no cursor signal and no application event reaches
    // a pane that is being taken apart.
    StopWatchingMove();
    ClearHistoryParts();
    if (m_doc && m_doc->ClientCache())
        m_doc->ClientCache()->Part<CMOXCodeReviewListController>().UnregisterView(m_listviewComments);
    // The version boxes' views go before the controller they are registered with.
    for (QAbstractItemView* view : m_paneDifferencesText->findChildren<QAbstractItemView*>())
        m_versions.UnregisterView(view);
}

void CMOXCodeReviewFilePane::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewFilePane"));
    resize(743, 566);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_splitterComments = new QSplitter(Qt::Vertical, this);
    m_splitterComments->setObjectName(QStringLiteral("m_splitterComments"));
    outer->addWidget(m_splitterComments);

    m_stackDifferencesPane = new QStackedWidget(m_splitterComments);
    m_stackDifferencesPane->setObjectName(QStringLiteral("m_stackDifferencesPane"));
    m_stackDifferencesPane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* textPage = new QWidget(m_stackDifferencesPane);
    textPage->setObjectName(QStringLiteral("m_pageDifferencesText"));
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_paneDifferencesText = new CMOXDifferencesPaneText(textPage);
    m_paneDifferencesText->setObjectName(QStringLiteral("m_paneDifferencesText"));
    textLayout->addWidget(m_paneDifferencesText);
    // The order in which the three pages are added matters: they are selected by index through
    // kPageText, kPageImage and kPageUnsupported.
    m_stackDifferencesPane->addWidget(textPage);
    auto* imagePage = new QWidget(m_stackDifferencesPane);
    imagePage->setObjectName(QStringLiteral("m_pageDifferencesImage"));
    auto* imageLayout = new QVBoxLayout(imagePage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    m_paneDifferencesImage = new CMOXDifferencesPaneImage(imagePage);
    m_paneDifferencesImage->setObjectName(QStringLiteral("m_paneDifferencesImage"));
    // The pane is part of this one: nothing of its own to close.
    m_paneDifferencesImage->m_buttonClose->hide();
    imageLayout->addWidget(m_paneDifferencesImage);
    m_stackDifferencesPane->addWidget(imagePage);
    auto* unsupportedPage = new QWidget(m_stackDifferencesPane);
    unsupportedPage->setObjectName(QStringLiteral("m_pageUnsupported"));
    auto* unsupportedLayout = new QVBoxLayout(unsupportedPage);
    m_labelUnsupported =
        new QLabel(Tr("The file cannot be displayed because the file type is not supported."), unsupportedPage);
    m_labelUnsupported->setObjectName(QStringLiteral("m_labelUnsupported"));
    m_labelUnsupported->setAlignment(Qt::AlignCenter);
    unsupportedLayout->addWidget(m_labelUnsupported);
    m_stackDifferencesPane->addWidget(unsupportedPage);
    m_splitterComments->addWidget(m_stackDifferencesPane);

    tabWidget = new QTabWidget(m_splitterComments);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setFocusPolicy(Qt::StrongFocus);
    m_tabComments = new QWidget(tabWidget);
    m_tabComments->setObjectName(QStringLiteral("m_tabComments"));
    auto* comments = new QVBoxLayout(m_tabComments);
    comments->setObjectName(QStringLiteral("verticalLayout_6"));
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_buttonAddComment = Button(m_tabComments, "m_buttonAddComment", "Add &Comment...");
    m_buttonPrevComment = Button(m_tabComments, "m_buttonPrevComment", "Previous Comment");
    m_buttonNextComment = Button(m_tabComments, "m_buttonNextComment", "Next C&omment");
    m_buttonMarkAddressed = Button(m_tabComments, "m_buttonMarkAddressed", "&Mark Addressed");
    m_buttonAddressAll = Button(m_tabComments, "m_buttonAddressAll", "Address All");
    m_checkShowAddressed = new QCheckBox(Tr("Show addressed comments"), m_tabComments);
    m_checkShowAddressed->setObjectName(QStringLiteral("m_checkShowAddressed"));
    m_checkShowAddressed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_checkShowAddressed->setAccessibleName(Tr("show addressed comments check box"));
    m_checkShowAddressed->setAccessibleDescription(Tr("show addressed comments"));
    row->addWidget(m_buttonAddComment);
    row->addStretch();
    row->addWidget(m_buttonPrevComment);
    row->addWidget(m_buttonNextComment);
    row->addStretch();
    row->addWidget(m_buttonMarkAddressed);
    row->addWidget(m_buttonAddressAll);
    row->addStretch();
    row->addWidget(m_checkShowAddressed);
    comments->addLayout(row);
    m_listviewComments = new CMOXListView(m_tabComments);
    m_listviewComments->setObjectName(QStringLiteral("m_listviewComments"));
    // With word wrap on, a comment's height depends on the list's width, so the items are laid out
    // again whenever the list is resized.
    m_listviewComments->setResizeMode(QListView::Adjust);
    m_listviewComments->setWordWrap(true);
    m_listviewComments->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listviewComments->setContextMenuPolicy(Qt::CustomContextMenu);
    comments->addWidget(m_listviewComments);
    tabWidget->addTab(m_tabComments, Tr("Comments"));
    BuildHistoryTab();
    m_splitterComments->addWidget(tabWidget);
    // When the window grows, the extra height is shared 3 to 1 in favour of the file over the
    // comment tabs.
    m_splitterComments->setStretchFactor(0, 3);
    m_splitterComments->setStretchFactor(1, 1);
    setTabOrder(tabWidget, m_buttonAddComment);
    setTabOrder(m_buttonAddComment, m_buttonPrevComment);
    setTabOrder(m_buttonPrevComment, m_buttonNextComment);
    setTabOrder(m_buttonNextComment, m_buttonMarkAddressed);
    setTabOrder(m_buttonMarkAddressed, m_buttonAddressAll);
    setTabOrder(m_buttonAddressAll, m_checkShowAddressed);
    setTabOrder(m_checkShowAddressed, m_listviewComments);
}

void CMOXCodeReviewFilePane::SetClientDoc(CMOXClientDoc* doc) {
    // The first non-null document stays for the life of the pane. Later calls are ignored, so the
    // views are registered and the selection signal is connected just once.
    if (!doc || m_doc) return;
    m_doc = doc;
    m_paneDifferencesText->SetClientDoc(doc);
    m_versions.SetClientDoc(doc);
    CreateHistoryParts();
    if (CMOXClientCacheManager* cache = doc->ClientCache()) {
        cache->Part<CMOXCodeReviewListController>().RegisterViewForCodeReviewComments(m_listviewComments);
        // A view gets its selection model together with its model, so the connection can only be
        // made after the registration above.
        if (m_listviewComments->selectionModel())
            connect(m_listviewComments->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    &CMOXCodeReviewFilePane::slotCommentSelectionChanged);
        if (CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy()) proxy->sort(0, Qt::AscendingOrder);
    }
    // The remembered setting is applied only where the box is usable. isHidden is asked rather
    // than isVisible, because nothing counts as visible before the window has been shown.
    if (!m_unaddressed && m_checkShowAddressed->isEnabled() && !m_checkShowAddressed->isHidden()) {
        // Without the blocker, setChecked would run slotShowAddressedComments, which refreshes the
        // list and writes the setting straight back.
        const QSignalBlocker block(m_checkShowAddressed);
        m_checkShowAddressed->setChecked(doc->GetSettings().defaultShowAddressedComments);
    }
    const CMOXUserOptions& options = doc->GetUserOptions();
    if (!options.GetViewerEditorQFont().IsEmpty()) {
        QFont font;
        // A stored font that cannot be parsed is passed over and the pane keeps the font it has.
        if (font.fromString(ToQString(options.GetViewerEditorQFont()))) m_paneDifferencesText->SetFont(font);
    }
    // The session's find texts: the recent ones offered, the last one
    // taken up as if typed (the cursors stay where they are for it).
    CVRQSearchLineEdit* find = m_paneDifferencesText->m_editFind;
    find->SetRecentSearches(doc->GetFindHistory());
    if (!doc->GetLastFindText().isEmpty()) {
        m_paneDifferencesText->SetKeepCursor(true);
        find->SetTextColor(Qt::black);
        find->setText(doc->GetLastFindText());
        // setText does not emit textEdited, so the slot is called directly to make the search
        // react as it does to typing.
        find->slotTextEdited(find->text());
    }
    // A width of 0 or less means no stored choice, and the text pane's own width stays.
    if (options.GetViewerEditorTabWidth() > 0) m_paneDifferencesText->SetTabWidth(options.GetViewerEditorTabWidth());
    // The difference options come to this pane and act on its difference
    // pane only.
    m_paneDifferencesText->InitDifferenceOptions(
        options.GetCodeReviewerDiffAlgorithmOption(), options.GetCodeReviewerDiffIgnoreCaseOption(),
        options.GetCodeReviewerDiffIgnoreWhitespaceOption(), options.GetCodeReviewerDiffIgnoreWhitespaceAmountOption(),
        this);
}

void CMOXCodeReviewFilePane::slotShowDifferencesNotInReviewToggled(bool on) {
    if (m_paneDifferencesText) m_paneDifferencesText->SetShowDifferencesNotInReview(on);
}

void CMOXCodeReviewFilePane::slotIgnoreCaseToggled(bool on) {
    if (m_paneDifferencesText) m_paneDifferencesText->SetIgnoreCaseDifferences(on);
}

void CMOXCodeReviewFilePane::slotIgnoreWSToggled(bool on) {
    if (m_paneDifferencesText) m_paneDifferencesText->SetIgnoreWhitespaceDifferences(on);
}

void CMOXCodeReviewFilePane::slotIgnoreWSAmountToggled(bool on) {
    if (m_paneDifferencesText) m_paneDifferencesText->SetIgnoreWhitespaceAmountDifferences(on);
}

void CMOXCodeReviewFilePane::slotDiffAlgorithmChanged(QAction* action) {
    // The chosen menu entry carries the algorithm's number as its data.
    if (action && m_paneDifferencesText) m_paneDifferencesText->SetDiffAlgorithm(action->data().toInt());
}

void CMOXCodeReviewFilePane::slotSyntaxHighlightToggled(bool on) {
    if (m_paneDifferencesText) m_paneDifferencesText->SetSyntaxHighlighting(on);
}

// Starts from the simple view's font and applies the choice to the whole text pane. Cancelling
// leaves ok false and changes nothing.
void CMOXCodeReviewFilePane::slotSelectFont(bool) {
    if (!m_paneDifferencesText) return;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_paneDifferencesText->m_editSimpleView->font(), this,
                                            QStringLiteral("Select Font"));
    if (ok) m_paneDifferencesText->SetFont(font);
}

void CMOXCodeReviewFilePane::slotSetTabWidth(bool) {
    if (!m_paneDifferencesText) return;
    CMOXSetTabWidthDlg dialog(this, m_doc);
    dialog.SetInitialTabWidth(m_paneDifferencesText->GetTabWidth());
    // An unchanged width is not set again.
    if (dialog.exec() == QDialog::Accepted && dialog.GetTabWidth() != m_paneDifferencesText->GetTabWidth())
        m_paneDifferencesText->SetTabWidth(dialog.GetTabWidth());
}

// Null until the list has been registered with the review controller, so callers have to check the
// result.
CMOXCodeReviewCommentSortFilterProxyModel* CMOXCodeReviewFilePane::GetCommentProxy() const {
    return dynamic_cast<CMOXCodeReviewCommentSortFilterProxyModel*>(m_listviewComments->model());
}

bool CMOXCodeReviewFilePane::IsTextType() const { return IsTextFileType(m_fileType); }

// ---------------------------------------------------------------- loading

bool CMOXCodeReviewFilePane::SetCodeReviewFileToPane(QWidget* parent, const CZQString& mainline, uint32_t reviewID,
                                                     const CMOXCodeReviewFile& file) {
    // From here the pane belongs to a review. Every trace of a branch file is cleared, because
    // later methods test m_branchFile first to tell the two cases apart.
    m_mainlineName = mainline;
    m_branchFile.reset();
    m_branchID = kNone;
    m_branchFileVersions = CAdvDynamicArray(4);
    m_reviewID = reviewID;
    uint32_t oldest = 0, newest = 0;
    file.GetOldestAndNewestVersions(oldest, newest);
    const unsigned completed = m_doc ? file.GetLastCompletedVersionForUser(CurrentUserID()) : 0;
    // The comparison starts at the version the user completed last, or else just before the review
    // began. With versions 4 to 7 under review, a user who completed 5 sees 5 to 7 and one who
    // completed none sees 3 to 7. When the oldest is 1 the start stays at 1, as there is no
    // version before it.
    m_fromVersion = Number(completed ? completed : (oldest >= 2 ? oldest - 1 : oldest));
    m_toVersion = Number(newest);
    // A copy, so the pane does not depend on how long the caller's record lives; the review model
    // may be refreshed while the file is on show.
    m_reviewFile.reset(file.Clone());
    m_unaddressed = false;
    SetupHistoryPane(*m_reviewFile);
    // The version controller has to know the file before UpdateCommentsProxy hands it the
    // comments' versions.
    m_versions.SetCodeReviewFile(mainline, reviewID, m_reviewFile->GetDBRecordID());
    // The history's record of the file on the review's branch, when it came
    // at once (held, or asked without a worker), has the type; otherwise
    // the type is looked up.
    m_fileType =
        static_cast<uint32_t>(m_historyFile ? m_historyFile->m_fileType : MOXCodeReviewFileType(m_doc, file));
    m_paneDifferencesText->SetIsViewUnaddressedComments(false);
    if (IsTextType()) {
        // When loading fails the method leaves before the comment list and the visible page are
        // changed.
        if (!m_paneDifferencesText->SetCodeReviewFileToPane(parent, *m_reviewFile, m_fromVersion, m_toVersion))
            return false;
        UpdateCommentsProxy();
        m_stackDifferencesPane->setCurrentIndex(kPageText);
        return true;
    }
    UpdateCommentsProxy();
    const uint32_t branch = m_reviewFile->m_branch;
    // The version before the review when there is one to compare with; what
    // came is what is shown.
    if (oldest != 0 && newest >= 2 && m_doc && m_doc->Comms()) {
        // Uses the step back to the version before the review, but not the user's completed
        // version: an oldest of 3 compares from 2, an oldest of 1 from 1.
        const CZQString before = Number(oldest > 1 ? oldest - 1 : 1);
        CZQString path, fetched;
        // A failure here is not reported. It drops through to the call below, which shows a single
        // version and reports its own failure.
        const CMOXResult result = FetchVersion(branch, before, path, fetched);
        if (result.Ok()) return ShowFetchedNonText(parent, branch, before, m_toVersion, result, path, fetched);
    }
    // No version is named for this request, so the number that comes back is what m_toVersion is
    // set to.
    CZQString latest;
    const bool shown = ShowNonTextVersions(parent, branch, CZQString(), latest);
    if (shown) m_toVersion = latest;
    return shown;
}

CZQString CMOXCodeReviewFilePane::FullPath() const {
    CZQString path;
    if (m_reviewFile)
        GetFullFilePathnameFromDirectoryAndFilename(m_reviewFile->m_repository, m_reviewFile->m_fileName, path, '/');
    else if (m_branchFile)
        GetFullFilePathnameFromDirectoryAndFilename(m_branchFile->m_repositoryPath, m_branchFile->m_name, path, '/');
    return path;
}

// On success path names a temporary file and fetched holds the version that was delivered; on
// failure both are left as passed in. The connection is used without a check, so callers must have
// tested it.
CMOXResult CMOXCodeReviewFilePane::FetchVersion(uint32_t branchID, const CZQString& version, CZQString& path,
                                                CZQString& fetched) {
    // The temporary file is the caller's: it removes it once read.
    MOXFetchedVersion got;
    const CMOXResult result =
        MOXFetchFileVersion(*m_doc->Comms(), branchID, FullPath(), m_doc->GetEOLFormat(), version, got);
    if (result.Ok()) {
        path = got.path;
        fetched = got.version;
    }
    return result;
}

bool CMOXCodeReviewFilePane::ShowNonTextVersions(QWidget* parent, uint32_t branchID, const CZQString& from,
                                                 CZQString& to) {
    // Without a document or connection nothing is shown, yet this does not count as a failure.
    if (!m_doc || !m_doc->Comms()) return true;
    CZQString first, firstVersion;
    // With no from version, the to version is the single one shown. Otherwise from is fetched
    // first and to follows in ShowFetchedNonText.
    const CMOXResult result = FetchVersion(branchID, from.IsEmpty() ? to : from, first, firstVersion);
    return ShowFetchedNonText(parent, branchID, from, to, result, first, firstVersion);
}

// Takes over the outcome of the first fetch, so that both callers share the check for images, the
// display and the removal of the temporary files.
bool CMOXCodeReviewFilePane::ShowFetchedNonText(QWidget* parent, uint32_t branchID, const CZQString& from,
                                                CZQString& to, CMOXResult result, const CZQString& first,
                                                const CZQString& firstVersion) {
    const CZQString fullPath = FullPath();
    auto caption = [&fullPath](const CZQString& version) {
        return CZQStringFromQString(ToQString(fullPath) + QStringLiteral(" (Version ") + ToQString(version) + QLatin1Char(')'));
    };
    CZQString second, secondVersion;
    if (result.Ok()) {
        // The first file decides for both versions. A file that is not an image leads to the page
        // with the explanation, and the method still returns true because the fetch itself worked.
        if (!CMOXClientDoc::IsFileAGraphicFile(first, false)) {
            m_stackDifferencesPane->setCurrentIndex(kPageUnsupported);
        } else if (from.IsEmpty()) {
            m_paneDifferencesImage->SetImageToPane(first);
            m_stackDifferencesPane->setCurrentIndex(kPageImage);
            // The caller's to version becomes the one that was delivered, which matters when none
            // was asked for by number.
            to = firstVersion;
        } else {
            // Fetched only once the first file is known to be an image. A failure replaces the
            // earlier result, so it is this one that is reported, and the page on show does not
            // change.
            result = FetchVersion(branchID, to, second, secondVersion);
            if (result.Ok()) {
                m_paneDifferencesImage->SetDifferencesToPane(m_doc, first, caption(firstVersion), second,
                                                             caption(secondVersion));
                m_stackDifferencesPane->setCurrentIndex(kPageImage);
            }
        }
    }
    // The images are read; their temporary files go.
    for (const CZQString* path : {&first, static_cast<const CZQString*>(&second)})
        if (!path->IsEmpty()) CZQFile(*path).Remove();
    MOXShowFailure(parent, CZQString("Error getting file: "), result);
    return result.Ok();
}

void CMOXCodeReviewFilePane::UpdateCodeReviewFile(QWidget* parent, const CZQString& mainline, uint32_t reviewID,
                                                  const CMOXCodeReviewFile& file) {
    // Recognises the file already on show. Its chosen versions should survive an update, whereas
    // SetCodeReviewFileToPane works them out afresh.
    const bool same = !m_branchFile && !m_unaddressed && m_reviewID == reviewID && m_reviewFile &&
                      m_reviewFile->GetDBRecordID() == file.GetDBRecordID() &&
                      m_mainlineName.Compare(mainline, false) == 0 && m_branchID == kNone;
    // A file that is not text takes the full load even when it is the same one.
    if (!same || !IsTextType()) {
        SetCodeReviewFileToPane(parent, mainline, reviewID, file);
        return;
    }
    // Putting the versions back below could emit this signal and load the text again, so it is
    // disconnected meanwhile. No path returns before the matching connect at the end; a return
    // added in between would leave the version boxes dead.
    disconnect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalVersionsChanged, this,
               &CMOXCodeReviewFilePane::slotVersionsChanged);
    m_reviewFile.reset(file.Clone());
    m_versions.SetCodeReviewFile(mainline, reviewID, m_reviewFile->GetDBRecordID());
    UpdateCommentsProxy();
    // The versions the user was looking at, set again after the version controller was given the
    // file anew.
    m_paneDifferencesText->SetSelectedVersions(m_fromVersion, m_toVersion);
    // The history already found for the file is asked again as it stands;
    // only a pane without it looks the file up afresh.
    if (m_historyPane) {
        if (m_historyBranch && m_historyFile)
            SetupHistoryPane();
        else if (m_branchFile && m_branchID != kNone)
            SetupHistoryPane(m_branchID, *m_branchFile);
        else
            SetupHistoryPane(*m_reviewFile);
    }
    connect(m_paneDifferencesText, &CMOXDifferencesPaneText::signalVersionsChanged, this,
            &CMOXCodeReviewFilePane::slotVersionsChanged);
}

bool CMOXCodeReviewFilePane::SetBranchFileToPane(QWidget* parent, uint32_t branchID, const CMOXFileListObj& file,
                                                 const CZQString& version, const CAdvDynamicArray& versions,
                                                 bool unaddressed) {
    // Branch files come without a mainline argument; its name is taken from the root of the
    // repository path.
    GetRootFromRepoPath(file.m_repositoryPath, m_mainlineName);
    m_versions.SetBranchFile(branchID, file);
    m_branchFile.reset(file.Clone());
    m_branchID = branchID;
    m_fromVersion = CZQString();
    // Without a requested version the file record's own one is shown.
    m_toVersion = version.IsEmpty() ? file.m_version : version;
    // Kept for later: AddBranchFileToReview hands the list to the dialog that puts the file into a
    // review.
    m_branchFileVersions = versions;
    m_reviewID = kNone;
    m_reviewFile.reset();
    m_unaddressed = unaddressed;
    m_paneDifferencesText->SetIsViewUnaddressedComments(unaddressed);
    // A file without unaddressed comments is refused before its history
    // is asked for.
    if (m_unaddressed && !UpdateCommentsProxy()) return false;
    m_checkShowAddressed->setEnabled(false);
    SetupHistoryPane(branchID, *m_branchFile);
    m_fileType = static_cast<uint32_t>(file.m_fileType);
    if (IsTextType()) {
        if (!m_paneDifferencesText->SetBranchFileToPane(parent, branchID, *m_branchFile, m_unaddressed, m_toVersion))
            return false;
        m_stackDifferencesPane->setCurrentIndex(kPageText);
        // A single version is shown, so both ends become equal: version 4 is held as 4 to 4. This
        // also tells AddBranchFileToReview that a definite version is on show.
        m_fromVersion = m_toVersion;
        // For the unaddressed listing the same call was already made above, where its result
        // decided whether to go on.
        if (!m_unaddressed) UpdateCommentsProxy();
        return true;
    }
    if (!m_unaddressed) UpdateCommentsProxy();
    // m_toVersion is passed by reference and ends up as the version that was delivered.
    return ShowNonTextVersions(parent, branchID, CZQString(), m_toVersion);
}

bool CMOXCodeReviewFilePane::SetBranchFileDifferencesToPane(QWidget* parent, uint32_t branchID,
                                                            const CMOXFileListObj& file, const CZQString& from,
                                                            const CZQString& to, const CAdvDynamicArray& versions) {
    m_versions.SetBranchFile(branchID, file);
    GetRootFromRepoPath(file.m_repositoryPath, m_mainlineName);
    m_branchFile.reset(file.Clone());
    m_branchID = branchID;
    SetupHistoryPane(branchID, *m_branchFile);
    m_fromVersion = from;
    m_toVersion = to;
    m_branchFileVersions = versions;
    m_reviewID = kNone;
    m_reviewFile.reset();
    // Set before loading, since this flag changes how versions, comments and commands are treated
    // everywhere else in the pane.
    m_unaddressed = false;
    m_paneDifferencesText->SetIsViewUnaddressedComments(false);
    m_checkShowAddressed->setEnabled(false);
    m_fileType = static_cast<uint32_t>(file.m_fileType);
    if (IsTextType()) {
        if (!m_paneDifferencesText->SetBranchFileDifferencesToPane(parent, branchID, *m_branchFile, m_fromVersion,
                                                                   m_toVersion))
            return false;
        m_stackDifferencesPane->setCurrentIndex(kPageText);
        return true;
    }
    return ShowNonTextVersions(parent, branchID, m_fromVersion, m_toVersion);
}

// ---------------------------------------------------------------- identity

bool CMOXCodeReviewFilePane::IsForCodeReviewFile(const CZQString& mainline, uint32_t reviewID,
                                                 uint32_t fileID) const {
    // True only if the pane holds this very review file and no branch file. A pane without a
    // review file compares as kNone.
    return !m_branchFile && !m_unaddressed && m_reviewID == reviewID &&
           (m_reviewFile ? m_reviewFile->GetDBRecordID() : kNone) == fileID && m_mainlineName == mainline &&
           m_branchID == kNone;
}

// Takes ownership of the pointer and deletes the branch file held before. It records the file
// without loading or showing anything.
void CMOXCodeReviewFilePane::SaveBranchFile(uint32_t branchID, CMOXFileListObj* file) {
    m_branchFile.reset(file);
    m_branchID = branchID;
}

bool CMOXCodeReviewFilePane::IsForBranchFile(const CZQString& mainline, uint32_t branchID,
                                             const CMOXFileListObj& file, const CZQString& from, const CZQString& to,
                                             bool unaddressed) const {
    // Once a branch file has been put into a review m_reviewID is set, and the pane no longer
    // answers to the plain branch file.
    if (!m_branchFile || m_branchFile->m_recordID != file.m_recordID || m_reviewID != kNone) return false;
    if (m_reviewFile && m_reviewFile->GetDBRecordID() != kNone) return false;
    if (m_unaddressed != unaddressed || m_branchID != branchID || !(m_mainlineName == mainline)) return false;
    // The unaddressed listing spans versions, so the version pair plays no part in the match.
    if (m_unaddressed) return true;
    // A caller who names no versions matches a pane that has no from version either. If the pane
    // has one, the line below compares the texts and finds them different.
    if (from.IsEmpty() && to.IsEmpty() && NumberOf(m_fromVersion) == 0) return true;
    return m_fromVersion == from && m_toVersion == to;
}

uint32_t CMOXCodeReviewFilePane::GetCodeReviewFileID() const {
    return m_reviewFile ? m_reviewFile->GetDBRecordID() : kNone;
}

QWidget* CMOXCodeReviewFilePane::GetParentWidgetForMessageBox() const {
    // Climbs from window to parent window until one is visible. A load that fails before its
    // dialog is shown therefore puts its message over the window that opened it. The result is
    // null if none is visible.
    QWidget* w = window();
    while (w && !w->isVisible()) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

// ---------------------------------------------------------------- versions

void CMOXCodeReviewFilePane::slotVersionsChanged(unsigned int a, unsigned int b) {
    // The two boxes may report their versions in either order: 7 and 4 are stored as from 4, to 7.
    m_fromVersion = Number(std::min(a, b));
    m_toVersion = Number(std::max(a, b));
    QWidget* parent = GetParentWidgetForMessageBox();
    if (m_reviewFile && IsTextType()) {
        // If the newer version is not under review, the differences outside the review are shown
        // regardless of the user's option; they could otherwise be filtered out.
        m_paneDifferencesText->SetForceShowDifferencesNotInReview(
            !m_versions.IsVersionUnderReview(NumberOf(m_toVersion)));
        m_paneDifferencesText->SetCodeReviewFileToPane(parent, *m_reviewFile, m_fromVersion, m_toVersion);
        m_stackDifferencesPane->setCurrentIndex(kPageText);
    } else if (m_branchFile && IsTextType()) {
        // The unaddressed listing shows one version, the newer of the two, instead of a
        // comparison.
        if (m_unaddressed)
            m_paneDifferencesText->SetBranchFileToPane(parent, m_branchID, *m_branchFile, true, m_toVersion);
        else
            m_paneDifferencesText->SetBranchFileDifferencesToPane(parent, m_branchID, *m_branchFile, m_fromVersion,
                                                                  m_toVersion);
        m_stackDifferencesPane->setCurrentIndex(kPageText);
    } else if (m_branchFile) {
        ShowNonTextVersions(parent, m_branchID, m_fromVersion, m_toVersion);
    }
    // Comes after the text has been loaded, so that the markers and the selected comment's lines
    // are placed in the new text.
    UpdateCommentsProxy();
}

void CMOXCodeReviewFilePane::slotRefreshVersionView(QAbstractItemView* view) {
    if (view) m_versions.RefreshDataForView(view, true);
}

void CMOXCodeReviewFilePane::slotViewModeChanged(short mode) {
    m_viewMode = mode;
    // The markers belong to the views of a layout, so they have to be placed again after a switch.
    RefreshCommentIndicators();
}

unsigned CMOXCodeReviewFilePane::VersionOfView(const CMOXCodeReviewTextEdit* view) const {
    // Only the old version's view stands for the from version. The new, combined and simple views
    // all count as the to version, so a comment made in the combined view is recorded on the newer
    // one.
    return view == m_paneDifferencesText->m_editOldVersion ? NumberOf(m_fromVersion) : NumberOf(m_toVersion);
}

// ---------------------------------------------------------------- comments

uint32_t CMOXCodeReviewFilePane::CurrentUserID() const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    const std::shared_ptr<CMOXUserDetail> me = cache ? cache->GetCurrentUserSummary(nullptr) : nullptr;
    return me ? me->GetDBRecordID() : kNone;
}

// The record belongs to the shared model, which a refresh may change. Callers therefore look it up
// each time instead of keeping the pointer. It is null without a document or when the model does
// not hold the review.
const CMOXCodeReview* CMOXCodeReviewFilePane::LookUpReview() const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    return cache ? cache->Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewInModel(m_mainlineName,
                                                                                                m_reviewID)
                 : nullptr;
}

bool CMOXCodeReviewFilePane::IsAuthor(const CMOXCodeReview& review, uint32_t user) const {
    for (uint32_t i = 1; i <= review.m_authors.GetCount(); ++i)
        if (review.m_authors.GetUInt32At(i) == user) return true;
    return false;
}

QString CMOXCodeReviewFilePane::MarkerTextFor(const CMOXCodeReviewComment& comment) const {
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    const std::shared_ptr<const CMOXClientCacheManager::UserRow> users =
        cache ? cache->GetUserSummaryList(nullptr, false) : nullptr;
    // Searches the user list for each name. Both outcomes are ready for use in markup: a found
    // name is escaped and the fallback is written with entities.
    auto nameOf = [&users](uint32_t id) {
        if (users)
            for (const CMOXUserDetail* user : *users)
                if (user && user->GetDBRecordID() == id) return ToShownQString(user->m_userName).toHtmlEscaped();
        return QStringLiteral("&lt;Unknown user&gt;");
    };
    CZQString date;
    comment.m_date.GetShortDateTimeLocal(date);
    QString text = QStringLiteral("<nobr>") + nameOf(comment.m_author) + QStringLiteral(" - ") +
                   ToQString(date).toHtmlEscaped() + QStringLiteral("</nobr>");
    if (comment.m_addressed)
        text += QStringLiteral("<br><i>(Addressed by ") + nameOf(comment.m_addressedBy) + QStringLiteral(")</i>");
    QString body = ToShownQText(comment.m_text, true);
    // Cut before it is escaped, so the limit counts typed characters and no entity is split. A
    // text of 300 characters shows its first 255 followed by three dots.
    if (body.size() > 255) body = body.left(255) + QStringLiteral("...");
    // Quotes, apostrophes and angle brackets show as typed and carry no markup.
    body = body.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return text + QStringLiteral("<br>") + body;
}

// Brings the comment list and everything derived from it in line with the pane's state; it runs
// after each load, version change and comment change that goes through RefreshReview. The result
// is false in one case: the unaddressed listing turned out empty and the user has been told so.
bool CMOXCodeReviewFilePane::UpdateCommentsProxy() {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    if (!m_doc || !proxy) return true;
    proxy->m_mainlineName = m_mainlineName;
    // Comments go to a review file of a review not yet approved, or to a
    // branch file, which is first added to a review (not while only its
    // unaddressed comments are listed).
    const CMOXCodeReview* review = m_branchFile ? nullptr : LookUpReview();
    // A review that is not in the model does not block adding; only one known to be approved does.
    const bool mayAdd = m_branchFile ? !m_unaddressed : !(review && review->m_status == CMOXCodeReview::kApproved);
    m_buttonAddComment->setEnabled(mayAdd);
    UpdateCommentsAddEdit();
    m_paneDifferencesText->SetShowAddCommentAction(mayAdd);
    if (!m_branchFile) {
        // An earlier unaddressed listing may have hidden the box, so it is shown again for a
        // review file.
        m_checkShowAddressed->show();
        m_checkShowAddressed->setEnabled(true);
        proxy->m_reviewID = m_reviewID;
        proxy->m_fileID = m_reviewFile ? m_reviewFile->GetDBRecordID() : kNone;
        proxy->m_showAddressed = m_checkShowAddressed->isChecked();
        // The branch fields are emptied because the proxy is shared by both cases and tells them
        // apart by its own fields.
        proxy->m_branchName = CZQString();
        proxy->m_repositoryPath = CZQString();
        proxy->m_fileName = CZQString();
    } else {
        // A branch file's comments come from every review that holds it,
        // read only outside a review; without this context the list would
        // stay on the shared model's top level and show its rows as blank
        // cards.
        if (m_unaddressed) m_checkShowAddressed->hide();
        else m_checkShowAddressed->setEnabled(false);
        proxy->m_reviewID = kNone;
        proxy->m_fileID = kNone;
        proxy->m_showAddressed = !m_unaddressed && m_checkShowAddressed->isChecked();
        // May ask the server when the branch is not in the local tree. If it cannot be found, the
        // three name fields keep what they held.
        const std::unique_ptr<CMOXBranch> branch = CopyOfPaneBranch();
        if (branch) {
            proxy->m_branchName = branch->m_name;
            proxy->m_repositoryPath = m_branchFile->m_repositoryPath;
            proxy->m_fileName = m_branchFile->m_name;
        }
    }
    CMOXCodeReviewListController& controller = m_doc->ClientCache()->Part<CMOXCodeReviewListController>();
    // The refresh is forced for a branch file, whose comments are gathered from several reviews.
    // If no refresh took place, the proxy still has to apply the new filter, so its mappings are
    // rebuilt by hand.
    if (!controller.RefreshDataForView(m_listviewComments, proxy->IsBranchFileMode())) proxy->InvalidateModelMappings();
    // Refreshing or rebuilding can make the former root index stale, so the view is rooted again
    // in both cases.
    m_listviewComments->setRootIndex(proxy->mapFromSource(proxy->GetSourceRootIndex()));
    proxy->sort(0, Qt::AscendingOrder);
    // Rows may have moved, so the current comment is scrolled back into view.
    if (m_listviewComments->currentIndex().isValid()) m_listviewComments->scrollTo(m_listviewComments->currentIndex());

    // The listed comments count for the version boxes' icons: with addressed
    // comments hidden, a version whose comments are all addressed shows none.
    m_versions.ClearCommentData();
    const QModelIndex listed = m_listviewComments->rootIndex();
    for (int row = 0; row < proxy->rowCount(listed); ++row)
        if (const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(proxy->index(row, 0, listed)))
            m_versions.CacheCommentData(comment->m_version, comment->m_addressed);
    m_versions.ApplyCommentData();
    RefreshCommentIndicators();
    // Called directly because the selection may be unchanged, in which case no signal comes,
    // although the buttons and the marked lines depend on the new data.
    slotCommentSelectionChanged();
    // Counted after the refresh and the filter, so a file whose comments are all addressed is
    // refused as well. SetBranchFileToPane stops on this result.
    if (m_unaddressed && proxy->rowCount(m_listviewComments->rootIndex()) == 0) {
        VRMessageBox(CZQString("The selected file has no unaddressed code review comments."),
                     GetParentWidgetForMessageBox(), QMessageBox::Warning, g_ppixmapViewUnaddressedComments);
        return false;
    }
    UpdateCommentButtonEnabling();
    return true;
}

void CMOXCodeReviewFilePane::RefreshCommentIndicators() {
    // The listed comments' markers, through the text pane.
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    const QModelIndex root = m_listviewComments->rootIndex();
    // The markers are rebuilt from nothing each time; without a proxy the loop is skipped and the
    // text is left without any.
    m_paneDifferencesText->ClearCommentInfo();
    for (int row = 0; proxy && row < proxy->rowCount(root); ++row)
        if (const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(proxy->index(row, 0, root)))
            m_paneDifferencesText->AddCommentInfo(*comment, MarkerTextFor(*comment));
    m_paneDifferencesText->RefreshCommentIndicators();
}

const CMOXCodeReviewComment* CMOXCodeReviewFilePane::GetSelectedComment() const {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    // Reads the list's current row, which Qt keeps separately from the highlighted selection.
    return proxy ? proxy->GetCodeReviewCommentForIndex(m_listviewComments->currentIndex()) : nullptr;
}

void CMOXCodeReviewFilePane::UpdateCommentButtonEnabling() {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    const QModelIndex current = m_listviewComments->currentIndex();
    const int rows = proxy ? proxy->rowCount(m_listviewComments->rootIndex()) : 0;
    // Stepping needs a row to start from and at least one other row to go to.
    m_buttonPrevComment->setEnabled(current.isValid() && rows >= 2);
    m_buttonNextComment->setEnabled(current.isValid() && rows >= 2);
    const CMOXCodeReview* review = LookUpReview();
    // A review that is not in the model counts as closed here, unlike in UpdateCommentsProxy,
    // because addressing, moving and deleting act on an existing review file.
    const bool open = review && review->m_status != CMOXCodeReview::kApproved && m_doc && proxy;
    const uint32_t me = CurrentUserID();
    const bool author = review && IsAuthor(*review, me);
    // A comment can be addressed once, by its writer or by an author of the review.
    auto mayAddress = [&](const QModelIndex& index) {
        const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(index);
        return comment && !comment->m_addressed && (comment->m_author == me || author);
    };
    const bool addressCurrent = open && mayAddress(current);
    // The other rows are searched only if the current one does not qualify, and the search ends at
    // the first that does. Address All can thus be enabled while Mark Addressed is not.
    bool addressAny = addressCurrent;
    for (int row = 0; open && !addressAny && row < rows; ++row)
        addressAny = mayAddress(proxy->index(row, 0, m_listviewComments->rootIndex()));
    m_buttonMarkAddressed->setEnabled(addressCurrent);
    m_buttonAddressAll->setEnabled(addressAny);
    m_actions->actionCommentAddress->setEnabled(addressCurrent);
    m_actions->actionCommentAddressAll->setEnabled(addressAny);
    const CMOXCodeReviewComment* selected = proxy ? proxy->GetCodeReviewCommentForIndex(current) : nullptr;
    const CMOXCodeReviewCommentModelItem* item = selected ? CommentItemFor(current) : nullptr;
    // Being an author of the review is not enough here, unlike for addressing and editing.
    const bool mine = open && item && item->WasCommentLeftByUser(me) && item->IsParentReviewFileAssignedToUser(me);
    // Moved or deleted only by its writer while the file is still assigned to them.
    m_actions->actionCommentDelete->setEnabled(mine);
    // The new place of a comment is picked in a text view, so moving also needs a file shown as
    // text.
    m_actions->actionCommentMove->setEnabled(mine && IsTextFileType(m_fileType));
}

// The writer may edit their comment, and so may any author of the review. Whether the review is
// approved is not looked at here; the menu checks that itself.
bool CMOXCodeReviewFilePane::MayEdit(const CMOXCodeReviewComment& comment) const {
    const CMOXCodeReview* review = LookUpReview();
    const uint32_t me = CurrentUserID();
    return comment.m_author == me || (review && IsAuthor(*review, me));
}

void CMOXCodeReviewFilePane::slotAddComment() {
    if (m_stackDifferencesPane->currentIndex() != kPageText) {
        // An image has no lines to point at. The null view leaves the range at zero, which makes
        // this a comment on the whole file.
        AddComment_Private(NumberOf(m_toVersion), nullptr);
        return;
    }
    auto* view = static_cast<CMOXCodeReviewTextEdit*>(m_paneDifferencesText->GetCurrentView());
    // When the text pane reports no current view, the new version's view supplies the position,
    // and with it the to version.
    if (!view) view = static_cast<CMOXCodeReviewTextEdit*>(m_paneDifferencesText->m_editNewVersion);
    AddComment_Private(VersionOfView(view), view);
}

std::unique_ptr<CMOXBranch> CMOXCodeReviewFilePane::CopyOfPaneBranch() const {
    if (!m_doc) return nullptr;
    CMOXBranchTreeModel* branches = m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // What the tree model returns is owned here and goes to the caller, who gets null if the
    // branch cannot be found in either place.
    std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByID(m_branchID, m_mainlineName) : nullptr);
    if (branch) return branch;
    // The mainline's branches with the workspace branches of every user: the
    // file may lie on another user's workspace branch.
    CMOXComms* comms = m_doc->Comms();
    if (!comms) return nullptr;
    // Covers the query below; if no connection can be made, the branch counts as not found.
    CMOXConnectionScope connection(*comms);
    if (!connection.IsConnected()) return nullptr;
    CMOXBranchListQuery query;
    query.repository = m_mainlineName;
    query.includeWorkspaces = true;
    CMOXCommsChannel channel(*comms);
    CMOXBranchListing listing;
    if (!MOXGetBranchListing(channel, query, listing).Ok()) return nullptr;
    const CMOXBranchList* list = listing.branches.get();
    const CMOXBranch* found = list ? list->FindBranch(m_branchID, m_mainlineName) : nullptr;
    // The listing is destroyed on return, so its branch has to be copied.
    if (found) branch.reset(found->Clone());
    return branch;
}

// Asks for a review, adds the branch file to it and returns the file's id there, or kNone. The
// chosen review is stored in m_reviewID, which the rest of AddComment_Private relies on.
uint32_t CMOXCodeReviewFilePane::AddBranchFileToReview() {
    const std::unique_ptr<CMOXBranch> branch = CopyOfPaneBranch();
    if (!branch || !m_branchFile) return kNone;
    bool accepted = false;
    uint32_t chosen = kNone;
    // A definite version is on show if both ends are set, or if it is version 1, which has none
    // before it. From 4 to 4 sends version 4 and an unset from with to 1 sends version 1; an unset
    // from with to 4 leaves the choice to the dialog for whole files.
    if (!m_toVersion.IsEmpty() && (!m_fromVersion.IsEmpty() || NumberOf(m_toVersion) == 1)) {
        // The version shown (the newer of two) goes into the review.
        CAdvDynamicArray versions(4);
        versions.AddUInt32(NumberOf(m_toVersion));
        CMOXCodeReviewAddItemDlg dialog(this, m_doc, branch.get(), m_branchFile.get(), versions,
                                        m_branchFileVersions);
        dialog.m_bAllowExistingFile = true;
        accepted = dialog.exec() == QDialog::Accepted;
        chosen = dialog.GetTargetReviewID();
    } else {
        CMOXFileList files;
        // The list gets a copy of its own, so m_branchFile stays with the pane.
        files.AddMOXFileListObjToList(m_branchFile->Clone(), false, false);
        CMOXCodeReviewAddItemDlg dialog(this, m_doc, branch.get(), &files, true);
        dialog.m_bAllowExistingFile = true;
        accepted = dialog.exec() == QDialog::Accepted;
        chosen = dialog.GetTargetReviewID();
    }
    if (accepted) m_reviewID = chosen;
    if (m_reviewID == kNone) return kNone;
    CMOXCodeReviewListController& controller = m_doc->ClientCache()->Part<CMOXCodeReviewListController>();
    // The file has just been added on the server; the model must be refreshed before the lookup
    // below can find it.
    controller.RefreshDataForCodeReview(m_mainlineName, m_reviewID, nullptr);
    const CMOXCodeReviewFile* added =
        controller.GetModel().FindCodeReviewFileInModelForFile(m_mainlineName, m_reviewID, m_branchFile->m_recordID,
                                                                true);
    return added ? added->GetDBRecordID() : kNone;
}

void CMOXCodeReviewFilePane::AddComment_Private(unsigned version, CMOXCodeReviewTextEdit* view) {
    // The button's state carries the permission worked out by UpdateCommentsProxy, so commands
    // from the text views and the menu follow the same rule.
    if (!m_doc || !m_buttonAddComment->isEnabled() || (!m_reviewFile && !m_branchFile)) return;
    unsigned startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    if (view) {
        QTextDocument* document = view->document();
        if (!document) return;
        const QTextCursor cursor = view->textCursor();
        int a = cursor.anchor(), p = cursor.position();
        // A selection of whole lines does not reach into the next line.
        if (p > a && cursor.atBlockStart()) --p;
        const int start = std::min(a, p), end = std::max(a, p);
        const QTextBlock first = document->findBlock(start), last = document->findBlock(end);
        if (!first.isValid() || !last.isValid()) return;
        // Block numbers start at 0 and comment lines at 1. The view maps the block first, because
        // a layout can display lines in other places than the file's own numbering.
        startLine = view->MapToContentLine(static_cast<quint32>(first.blockNumber())) + 1;
        endLine = view->MapToContentLine(static_cast<quint32>(last.blockNumber())) + 1;
        // Columns start at 1 as well: with a block beginning at position 120, a selection starting
        // at 125 gives column 6.
        startColumn = static_cast<unsigned>(start - first.position() + 1);
        endColumn = static_cast<unsigned>(end - last.position() + 1);
    }
    uint32_t fileID = m_reviewFile ? m_reviewFile->GetDBRecordID() : kNone;
    // Comments belong to a review file, so a branch file has to enter a review first. This happens
    // before the comment is written; cancelling the comment dialog afterwards leaves the file in
    // the review.
    if (fileID == kNone && m_branchFile) fileID = AddBranchFileToReview();
    if (fileID == kNone) return;
    const CMOXCodeReviewFile* target =
        m_reviewFile ? m_reviewFile.get()
                     : m_doc->ClientCache()->Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewFileInModel(
                           m_mainlineName, m_reviewID, fileID);
    // Looked up after the step above, which may have set m_reviewID.
    const CMOXCodeReview* review = LookUpReview();
    const bool mayAddress = review && IsAuthor(*review, CurrentUserID());
    CMOXCodeReviewComment comment;
    // A new comment has no id yet; this value marks it as one to be created.
    comment.SetDBRecordID(CMOXCodeReviewCommentDlg::kNewRecord);
    comment.m_author = CurrentUserID();
    comment.m_addressedBy = kNone;
    // Starts out addressed only for an author of the review who is working in the review window.
    comment.m_addressed = mayAddress && m_inReviewWindow;
    comment.m_version = version;
    comment.m_startLine = startLine;
    comment.m_startColumn = startColumn;
    comment.m_endLine = endLine;
    comment.m_endColumn = endColumn;
    if (target) comment.m_branch = target->m_branch;
    CMOXCodeReviewCommentDlg dialog(this, m_doc, m_mainlineName, m_reviewID, fileID, mayAddress, &comment);
    if (dialog.exec() != QDialog::Accepted) return;
    m_listviewComments->selectionModel()->clearSelection();
    if (!m_branchFile) return RefreshReview();
    // From now on the pane shows the review file the branch file became.
    CMOXCodeReviewListController& controller = m_doc->ClientCache()->Part<CMOXCodeReviewListController>();
    controller.RefreshDataForCodeReview(m_mainlineName, m_reviewID, nullptr);
    // Searched by the branch file's record id, since the pane has not yet taken over the id the
    // file has within the review.
    const CMOXCodeReviewFile* added = controller.GetModel().FindCodeReviewFileInModelForFile(
        m_mainlineName, m_reviewID, m_branchFile->m_recordID, true);
    if (added) {
        // Loading the file can refresh the model that owns this record, so a copy is passed
        // instead.
        const std::unique_ptr<CMOXCodeReviewFile> copy(added->Clone());
        SetCodeReviewFileToPane(GetParentWidgetForMessageBox(), m_mainlineName, m_reviewID, *copy);
    } else {
        UpdateCommentsProxy();
    }
}

void CMOXCodeReviewFilePane::slotEditComment() {
    const QModelIndex current = m_listviewComments->currentIndex();
    // The shortcut and the menu carry no index; they act on the current row and do nothing when
    // there is none.
    if (current.isValid()) slotEditComment(current);
}

void CMOXCodeReviewFilePane::slotEditComment(const QModelIndex& index) {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    if (!m_doc || m_unaddressed || !proxy) return;
    const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(index);
    if (!comment) return;
    if (!MayEdit(*comment)) return;
    // The dialog works on a copy, so the model's record stays as it is until the refresh brings
    // the accepted change back.
    std::unique_ptr<CMOXCodeReviewComment> copy(comment->Clone());
    const CMOXCodeReview* review = LookUpReview();
    // A comment listed with a branch file comes without the review file it
    // belongs to: the dialog, given none, sends a change all the same, and
    // shows the server's refusal with the dialog left open.
    const uint32_t fileID = m_reviewFile ? m_reviewFile->GetDBRecordID() : kNone;
    CMOXCodeReviewCommentDlg dialog(this, m_doc, m_mainlineName, m_reviewID, fileID,
                                    review && IsAuthor(*review, CurrentUserID()), copy.get());
    if (dialog.exec() == QDialog::Accepted) RefreshReview();
}

void CMOXCodeReviewFilePane::slotDeleteComment() {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    // The action's state holds the rule from UpdateCommentButtonEnabling: the writer alone, with
    // the file still assigned to them and the review open.
    if (!m_doc || !proxy || !m_actions->actionCommentDelete->isEnabled()) return;
    const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(m_listviewComments->currentIndex());
    CMOXComms* comms = m_doc->Comms();
    if (comment && comms &&
        VRMessageBoxYesNo(CZQString("Are you sure you want to delete the selected comment?\nThere is no undo available."),
                          this, false, CZQString(kMOXProductName), QMessageBox::Warning)) {
        const uint8_t status = comms->DeleteCodeReviewComment(m_mainlineName, GetCodeReviewFileID(), comment->GetDBRecordID());
        MOXShowFailure(GetParentWidgetForMessageBox(), CZQString("Error deleting comment: "),
                       comms->ResultOf(status));
    }
    // Runs after a No or a failed request too, so the list ends up showing what the server holds.
    RefreshReview();
}

// Starts the first of two stages. The comment is marked as being moved and all four views are
// watched; the next cursor change in one of them names the new place and leads to
// FinishMoveComment_Private.
void CMOXCodeReviewFilePane::slotMoveComment() {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    if (!proxy || !m_actions->actionCommentMove->isEnabled()) return;
    const QModelIndex current = m_listviewComments->currentIndex();
    const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(current);
    if (!comment) return;
    // Move again before the place is chosen: the comment chosen last is
    // moved, once; the views are watched afresh.
    StopWatchingMove();
    // The id is kept rather than the record, since the model may be refreshed before the user
    // picks a place.
    m_movingCommentID = comment->GetDBRecordID();
    for (CMOXDifferencesTextView* base : {m_paneDifferencesText->m_editOldVersion, m_paneDifferencesText->m_editNewVersion,
                                          m_paneDifferencesText->m_editCombinedDiff,
                                          m_paneDifferencesText->m_editSimpleView}) {
        auto* view = static_cast<CMOXCodeReviewTextEdit*>(base);
        const bool old = base == m_paneDifferencesText->m_editOldVersion;
        // The version is read when the cursor moves, so switching versions between the two stages
        // is taken into account.
        m_moveConnections << connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this, view, old]() {
            slotFinishMoveComment(old ? NumberOf(m_fromVersion) : NumberOf(m_toVersion), view);
        });
    }
    if (CMOXCodeReviewCommentModelItem* item = CommentItemFor(current)) {
        item->SetMoveInProgress(true);
        m_listviewComments->viewport()->update();
    }
}

// Can be called at any time, also when nothing is being watched. It leaves m_movingCommentID
// alone, so a move that is waiting for the mouse release goes on.
void CMOXCodeReviewFilePane::StopWatchingMove() {
    for (const QMetaObject::Connection& connection : m_moveConnections) disconnect(connection);
    m_moveConnections.clear();
    if (m_moveAwaitingRelease) qApp->removeEventFilter(this);
    m_moveAwaitingRelease = false;
}

void CMOXCodeReviewFilePane::slotFinishMoveComment(unsigned version, CMOXCodeReviewTextEdit* view) {
    // The first cursor change is enough. The watch ends here so that a growing selection does not
    // start the move again at each step.
    StopWatchingMove();
    m_moveView = view;
    m_moveVersion = version;
    // A drag or a shift-click selection is read once the button and Shift
    // are let go, not while it still grows.
    if (SelectionUnderWay()) {
        // A click moves the cursor while the button is still down, so mouse moves normally pass
        // through this wait; a step with the arrow keys finishes at once.
        m_moveAwaitingRelease = true;
        // Installed on the application because the release can arrive at a widget other than the
        // view.
        qApp->installEventFilter(this);
        return;
    }
    FinishMoveComment_Private(version, view);
}

bool CMOXCodeReviewFilePane::eventFilter(QObject* watched, QEvent* event) {
    if (m_moveAwaitingRelease && watched && watched->isWidgetType()) {
        bool released = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // For a release event Qt leaves the released button out of buttons(), so this is true
            // once the left button is up. Holding Shift keeps the selection open for another
            // click.
            released = !(mouse->buttons() & Qt::LeftButton) &&
                       !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
        } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
            // Letting go of Shift ends the selection unless a drag is still going on.
            released = !(QGuiApplication::mouseButtons() & Qt::LeftButton);
        }
        if (released) {
            // Removed before the timer is set, so a second release cannot finish the same move
            // twice.
            qApp->removeEventFilter(this);
            m_moveAwaitingRelease = false;
            // The release reaches the view first, which completes its selection.
            QTimer::singleShot(0, this, [this]() {
                // The move may have ended between the release and this call, so the id is tested
                // again. A view that has gone by now is passed as null, which the finishing step
                // accepts.
                if (m_movingCommentID != kNone) FinishMoveComment_Private(m_moveVersion, m_moveView.data());
            });
        }
    }
    // Events are watched and not consumed; the views receive the release as usual.
    return QWidget::eventFilter(watched, event);
}

void CMOXCodeReviewFilePane::FinishMoveComment_Private(unsigned version, CMOXCodeReviewTextEdit* view) {
    StopWatchingMove();
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    QTextDocument* document = view ? view->document() : nullptr;
    if (m_doc && comms && document) {
        const QTextCursor cursor = view->textCursor();
        // Anchor and position are put in order, so a selection made backwards gives the same range
        // as one made forwards.
        const int start = std::min(cursor.anchor(), cursor.position());
        const int end = std::max(cursor.anchor(), cursor.position());
        const QTextBlock first = document->findBlock(start), last = document->findBlock(end);
        if (first.isValid() && last.isValid()) {
            // Carries what a move changes, namely the version and the range, and the id that says
            // which comment is meant.
            CMOXCodeReviewComment moved;
            moved.SetDBRecordID(m_movingCommentID);
            moved.m_version = version;
            moved.m_startLine = view->MapToContentLine(static_cast<quint32>(first.blockNumber())) + 1;
            moved.m_endLine = view->MapToContentLine(static_cast<quint32>(last.blockNumber())) + 1;
            moved.m_startColumn = static_cast<unsigned>(start - first.position() + 1);
            moved.m_endColumn = static_cast<unsigned>(end - last.position() + 1);
            CZQString question;
            question.Format(256,
                            "Are you sure you want to move the comment?\nYou selected version %u, line %u, column %u "
                            "as the new location.",
                            moved.m_version, moved.m_startLine, moved.m_startColumn);
            // After a No nothing is sent, but the clean-up below still runs and ends the move.
            if (VRMessageBoxYesNo(question, this, false, CZQString(kMOXProductName), QMessageBox::Warning)) {
                const uint8_t status = comms->MoveCodeReviewComment(m_mainlineName, GetCodeReviewFileID(), moved);
                MOXShowFailure(GetParentWidgetForMessageBox(), CZQString("Error moving comment: "),
                               comms->ResultOf(status));
            }
        }
    }
    // kNone marks that no move is under way, whether this one was sent, declined, refused or had
    // no view to read from.
    m_movingCommentID = kNone;
    m_moveView = nullptr;
    // The refreshed model no longer shows the move mark.
    if (m_doc) RefreshReview();
}

void CMOXCodeReviewFilePane::slotContextMenuComments(const QPoint& point) {
    CVRChangeCursor arrow(Qt::ArrowCursor);
    // Sets all commands for the current row first; Add and Edit are then adjusted below for the
    // spot that was clicked.
    UpdateCommentButtonEnabling();
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    m_actions->actionCommentAdd->setEnabled(!m_unaddressed && m_buttonAddComment->isEnabled());
    const CMOXCodeReview* review = m_unaddressed ? nullptr : LookUpReview();
    unsigned chosen = 0;
    const QModelIndex at = m_listviewComments->indexAt(point);
    bool edit = false;
    // Edit and the version entries are offered only for a click on the current comment. Anywhere
    // else chosen stays 0 and both version lists stay empty.
    if (at.isValid() && proxy && at == m_listviewComments->currentIndex()) {
        if (const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(at)) {
            edit = review && review->m_status != CMOXCodeReview::kApproved && MayEdit(*comment);
            chosen = comment->m_version;
        }
    }
    m_actions->actionCommentEdit->setEnabled(edit);
    // A version already in use at one end is not offered for that end. With 3 to 5 on show, a
    // comment on 3 offers itself as to alone, while a comment on 4 offers itself for both.
    ShowCommentMenu(chosen, chosen && chosen != NumberOf(m_fromVersion) ? QList<quint32>{chosen} : QList<quint32>{},
                    chosen && chosen != NumberOf(m_toVersion) ? QList<quint32>{chosen} : QList<quint32>{},
                    m_listviewComments->viewport()->mapToGlobal(point));
}

void CMOXCodeReviewFilePane::ShowCommentMenu(unsigned chosen, const QList<quint32>& from, const QList<quint32>& to,
                                             const QPoint& globalPoint) {
    // The From and To actions have no argument, so the version travels to their slots through this
    // member.
    m_chosenVersion = chosen;
    m_commentMenu->UpdateCodeReviewCommentVersionItems(m_viewMode, from, to);
    // Blocks until the menu is closed, so a chosen command has run by the time the states are
    // restored below.
    m_commentMenu->exec(globalPoint);
    // The next selection sets the commands again.
    UpdateCommentButtonEnabling();
    UpdateCommentsAddEdit();
}

void CMOXCodeReviewFilePane::UpdateCommentsAddEdit() {
    // As in UpdateCommentsProxy, a review that is not in the model counts as open.
    const CMOXCodeReview* review = m_branchFile ? nullptr : LookUpReview();
    // An approved review takes no new comments and no edits.
    const bool open = m_branchFile ? !m_unaddressed : !(review && review->m_status == CMOXCodeReview::kApproved);
    m_actions->actionCommentAdd->setEnabled(open);
    // A branch file's comments are listed without their review files, so
    // Edit stays off for them here.
    m_actions->actionCommentEdit->setEnabled(open && !m_branchFile);
}

void CMOXCodeReviewFilePane::slotSetVersionAsFrom() {
    const unsigned chosen = m_chosenVersion;
    // Used up once: a later call without a new choice finds 0 and does nothing.
    m_chosenVersion = 0;
    if (chosen == 0) return;
    // In view mode 3 with to at 4, choosing 6 shows 6 to 6. In the other modes the pair 6 and 4 is
    // passed, and slotVersionsChanged orders it to 4 to 6.
    const unsigned to = NumberOf(m_toVersion);
    // The simple layout shows one version: a newer one is shown alone.
    slotVersionsChanged(chosen, m_viewMode == 3 && chosen > to ? chosen : to);
}

void CMOXCodeReviewFilePane::slotSetVersionAsFrom(QAction* action) {
    // The entry's data replaces whatever the menu had stored; a null action gives 0, which ends
    // the request.
    m_chosenVersion = action ? action->data().toUInt() : 0;
    slotSetVersionAsFrom();
}

void CMOXCodeReviewFilePane::slotSetVersionAsTo() {
    const unsigned chosen = m_chosenVersion;
    m_chosenVersion = 0;
    if (chosen == 0) return;
    // Mirrors the choice of a from version: in view mode 3 with from at 4, choosing 2 shows
    // version 2 alone.
    const unsigned from = NumberOf(m_fromVersion);
    slotVersionsChanged(m_viewMode == 3 && chosen < from ? chosen : from, chosen);
}

void CMOXCodeReviewFilePane::slotSetVersionAsTo(QAction* action) {
    m_chosenVersion = action ? action->data().toUInt() : 0;
    slotSetVersionAsTo();
}

void CMOXCodeReviewFilePane::slotShowAddressedComments() {
    UpdateCommentsProxy();
    // The setting is kept only when the box was open to the user, so listings that disable or hide
    // it do not change the default.
    if (m_doc && !m_unaddressed && m_checkShowAddressed->isEnabled() && !m_checkShowAddressed->isHidden())
        m_doc->GetSettings().defaultShowAddressedComments = m_checkShowAddressed->isChecked();
}

void CMOXCodeReviewFilePane::slotCommentSelectionChanged() {
    // Goes first because the allowed commands depend on which comment is current.
    UpdateCommentButtonEnabling();
    // The selected comment's lines marked where its text is shown.
    m_paneDifferencesText->ClearCursorSelection();
    const CMOXCodeReviewComment* comment = GetSelectedComment();
    // The text pane gets the comment's version with its range, so that it can tell which view the
    // lines belong to. A comment on an image has no lines to mark.
    if (comment && m_stackDifferencesPane->currentIndex() == kPageText)
        m_paneDifferencesText->SetCursorSelection(comment->m_startLine, comment->m_startColumn, comment->m_endLine,
                                                  comment->m_endColumn, comment->m_version, true);
    m_paneDifferencesText->RefreshCommentIndicators();
}

void CMOXCodeReviewFilePane::SelectCommentRow(int row) {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    if (!proxy) return;
    const QModelIndex index = proxy->index(row, 0, m_listviewComments->rootIndex());
    // A row outside the list gives an invalid index and leaves the current comment as it is.
    if (index.isValid()) m_listviewComments->setCurrentIndex(index);
}

void CMOXCodeReviewFilePane::slotPreviousComment() {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    const QModelIndex current = m_listviewComments->currentIndex();
    if (!proxy || !current.isValid()) return;
    const int rows = proxy->rowCount(m_listviewComments->rootIndex());
    // Wraps around: from row 0 of 5 the step goes to row 4.
    SelectCommentRow(current.row() == 0 ? rows - 1 : current.row() - 1);
}

void CMOXCodeReviewFilePane::slotNextComment() {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    const QModelIndex current = m_listviewComments->currentIndex();
    if (!proxy || !current.isValid()) return;
    const int rows = proxy->rowCount(m_listviewComments->rootIndex());
    // Wraps the other way: from row 4 of 5 the step goes to row 0.
    SelectCommentRow(current.row() + 1 >= rows ? 0 : current.row() + 1);
}

void CMOXCodeReviewFilePane::RefreshReview() {
    if (!m_doc) return;
    // The order counts: the model is refreshed first, the pane's copy of the file is renewed from
    // it, and the list is rebuilt last from both.
    m_doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(m_mainlineName, m_reviewID,
                                                                                        nullptr);
    if (m_reviewFile) {
        const CMOXCodeReviewFile* fresh =
            m_doc->ClientCache()->Part<CMOXCodeReviewListController>().GetModel().FindCodeReviewFileInModel(
                m_mainlineName, m_reviewID, m_reviewFile->GetDBRecordID());
        // If the file is no longer in the review, the pane goes on with the copy it has.
        if (fresh) m_reviewFile.reset(fresh->Clone());
    }
    UpdateCommentsProxy();
}

void CMOXCodeReviewFilePane::slotAddressComment() {
    // The same test guards both the button and the menu command, since both end in this slot.
    if (!m_doc || !m_buttonMarkAddressed->isEnabled()) return;
    m_doc->ClientCache()->Part<CMOXCodeReviewListController>().MarkReviewCommentAddressed(
        m_mainlineName, GetCodeReviewFileID(), m_listviewComments->currentIndex(), this);
    RefreshReview();
}

void CMOXCodeReviewFilePane::slotAddressAllComments() {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    const QModelIndex root = m_listviewComments->rootIndex();
    if (!m_doc || !proxy || !m_buttonAddressAll->isEnabled()) return;
    QModelIndexList rows;
    // Takes the listed rows, so comments the proxy filters out are not passed on.
    for (int row = 0; row < proxy->rowCount(root); ++row) rows << proxy->index(row, 0, root);
    m_doc->ClientCache()->Part<CMOXCodeReviewListController>().MarkAllCommentsAddressed(
        m_mainlineName, GetCodeReviewFileID(), rows, this);
    RefreshReview();
}

void CMOXCodeReviewFilePane::slotChangeSelectionChanged(unsigned int) {
    // Choosing a change in the text drops the highlighted comment. The current row remains, so
    // Previous and Next go on from the same place.
    m_listviewComments->selectionModel()->clearSelection();
}

void CMOXCodeReviewFilePane::slotCommentIconClicked(unsigned int line, unsigned int version) {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    if (!proxy) return;
    const QModelIndex root = m_listviewComments->rootIndex();
    const CMOXCodeReviewComment* current = GetSelectedComment();
    // A click on the marker of the current comment keeps it, even if another comment on that line
    // would rank higher.
    if (current && current->m_startLine == line && current->m_version == version) return;
    const unsigned f = NumberOf(m_fromVersion), t = NumberOf(m_toVersion);
    int candidate = -1;
    unsigned highest = 0;
    for (int row = 0; row < proxy->rowCount(root); ++row) {
        const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(proxy->index(row, 0, root));
        if (!comment || !IsOnLine(*comment, line)) continue;
        if (f < version) {
            // A view of the newer version: the newest comment, an
            // unaddressed one on the to version or later first.
            if (comment->m_version >= highest) {
                // Equal versions replace each other, so the later row wins until the break. With 2
                // to 5 on show and comments on 3, on 5 addressed and on 5 unaddressed, the
                // candidate goes from row 0 to row 1 to row 2 and the search stops there.
                candidate = row;
                highest = comment->m_version;
                if (highest >= t && !comment->m_addressed) break;
            }
        } else if (comment->m_version == f) {
            // Reached for the old version's view and also when both ends are the same version.
            // Comments on the from version alone count: the first unaddressed one, or else the
            // last addressed one.
            candidate = row;
            if (!comment->m_addressed) break;
        }
    }
    // With no match the current comment stays selected.
    if (candidate >= 0) SelectCommentRow(candidate);
}

void CMOXCodeReviewFilePane::slotCommentIconDoubleClicked(unsigned int line) {
    const CMOXCodeReviewComment* current = GetSelectedComment();
    // Opens the current comment only if it starts on the line clicked, so a double click on
    // another marker cannot open an unrelated one.
    if (current && IsOnLine(*current, line)) slotEditComment(m_listviewComments->currentIndex());
}

void CMOXCodeReviewFilePane::slotCommentIconRightClicked(unsigned int line, unsigned int version,
                                                         const QPoint& globalPoint) {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = GetCommentProxy();
    if (!proxy) return;
    const QModelIndex root = m_listviewComments->rootIndex();
    const unsigned f = NumberOf(m_fromVersion), t = NumberOf(m_toVersion);
    unsigned chosen = 0;
    QList<quint32> from, to;
    QList<int> rows;
    for (int row = 0; row < proxy->rowCount(root); ++row) {
        const CMOXCodeReviewComment* comment = proxy->GetCodeReviewCommentForIndex(proxy->index(row, 0, root));
        if (!comment || !IsOnLine(*comment, line)) continue;
        const unsigned v = comment->m_version;
        if (m_viewMode == 3) {
            // This mode shows a single version, so entries are offered for the to end only.
            if (v != t) {
                to << v;
                chosen = v;
            }
            rows << row;
            continue;
        }
        // Side by side or one over the other: only the side clicked.
        if (m_viewMode != 2 && (f < version) != (f < v)) continue;
        // With 3 to 6 on show and a click on the newer side, a comment on 5 is listed for both
        // ends. A comment on 3 was skipped above as belonging to the older side.
        if (v != f) from << v;
        if (v != t) to << v;
        rows << row;
        // With several matches the last one listed becomes the chosen version.
        chosen = v;
    }
    UpdateCommentButtonEnabling();
    if (rows.size() == 1) {
        // Selecting the row sets the commands again through the selection signal, so Add and Edit
        // are adjusted after it.
        SelectCommentRow(rows.front());
        m_actions->actionCommentAdd->setEnabled(!m_unaddressed && m_buttonAddComment->isEnabled());
        const CMOXCodeReviewComment* comment = GetSelectedComment();
        m_actions->actionCommentEdit->setEnabled(!m_unaddressed && comment && MayEdit(*comment));
    } else {
        // With no match or several, it is unclear which comment is meant, so the commands for a
        // single one are turned off, and Add with them. The version entries and Address All keep
        // their state.
        for (QAction* command : {m_actions->actionCommentAdd, m_actions->actionCommentEdit, m_actions->actionCommentMove,
                                 m_actions->actionCommentDelete, m_actions->actionCommentAddress})
            command->setEnabled(false);
    }
    ShowCommentMenu(chosen, from, to, globalPoint);
}
