/*
 * Builds the form shared by the history panes and turns the user's clicks, filter changes and menu
 * commands into calls of virtual slots. The constructor creates the widgets and the failure line;
 * InitializeCtrls then gives the controls their starting state and, as its last step, connects
 * them through WireControls. Buttons and the handlers from HistoryHandlers lead to the same slots,
 * so a derived pane overrides a command once for both. GetFilterState and RestoreFilterState carry
 * the user and action filters as a text and a number, which stay valid when the combo boxes are
 * filled anew.
 */
#include "gui/panes/history/CMOXAbstractHistoryPane.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "records/CMOXEvent.h"

// Besides being shown, this text is the key by which RestoreFilterState finds the entry of value
// 0, so an entry added under any other wording would not be found there.
const QString& CMOXAbstractHistoryPane::FileContentsChangedText() {
    static const QString text = QStringLiteral("File contents changed");
    return text;
}

CMOXAbstractHistoryPane::CMOXAbstractHistoryPane(QWidget* parent, CMOXClientDoc* clientDoc)
    : QWidget(parent), m_pClientDoc(clientDoc) {
    // Has to come first: the layout and the stack used below exist only after it.
    setupUi(this);
    m_labelFailure = MOXMakeFailureLine(this);
    // Inserting at the stack's own index pushes the stack down one place, so the line sits
    // directly above the lists.
    verticalLayout->insertWidget(verticalLayout->indexOf(m_stackLists), m_labelFailure);
}

void CMOXAbstractHistoryPane::TellLoadResult(const CZQString& prefix, const CMOXResult& result) {
    MOXTellStatusFailureInLine(m_labelFailure, prefix, result);
}

CMOXAbstractHistoryPane::~CMOXAbstractHistoryPane() = default;

void CMOXAbstractHistoryPane::InitializeCtrls() {
    const QColor window = palette().color(QPalette::Window);
    SetQtWidgetReadOnly(m_editFile, window, true);
    SetQtWidgetReadOnly(m_editBranch, window, true);
    SetQtMacSizeFix(m_buttonSelectVersion);
    SetQtMacSizeFix(m_buttonClose);

    m_treeviewDetails->m_allowSecondarySort = true;
    m_treeviewDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_treeviewDetails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeviewDetails->setItemsExpandable(true);
    m_treeviewDetails->setRootIsDecorated(true);
    // With this policy Qt shows no menu itself but emits customContextMenuRequested. WireControls
    // does not connect that signal, for the tree or for its header below.
    m_treeviewDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_treeviewDetails->header();
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->setSortIndicator(0, Qt::DescendingOrder);

    m_comboFilterByDate->setCurrentIndex(0);
    // Sets the enabled state by hand, because toggled reports only later changes of the check box,
    // not the state it starts in.
    m_comboFilterByDate->setEnabled(m_checkFilterByDate->isChecked());
    // The insert policy governs only entries a user types into an editable combo box. Items added
    // in code go where insertItem puts them, so RestoreFilterState still appends at the end.
    m_comboFilterUser->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_comboFilterAction->setInsertPolicy(QComboBox::InsertAlphabetically);

    m_comboAdditionalEvents->init(CVRQMultiFunctionComboBox::mode_Checkbox, true, true);
    m_comboAdditionalEvents->setReadOnly(true);
    m_comboAdditionalEvents->AddEntry(0, CZQString("Workflow"), -1, QIcon());
    m_comboAdditionalEvents->AddEntry(1, CZQString("Custom Field"), -1, QIcon());
    m_comboAdditionalEvents->AddEntry(2, CZQString("Label"), -1, QIcon());
    // As wide as its text with every kind of event chosen.
    m_comboAdditionalEvents->setWidthForEveryEntrySelected(true);

    // Kept last so that the index and entry changes above do not reach the slots of a pane that is
    // still being set up.
    WireControls();
}

// Must run once per pane: Qt does not merge repeated connections, so a second run would make each
// click call its slot twice.
void CMOXAbstractHistoryPane::WireControls() {
    using Pane = CMOXAbstractHistoryPane;
    connect(m_checkFilterByDate, &QCheckBox::toggled, this, &Pane::slotFilterByDateToggled);
    connect(m_checkIncludeFileHistory, &QCheckBox::toggled, this, &Pane::slotIncludeFileHistoryToggled);
    connect(m_checkListRecursively, &QCheckBox::toggled, this, &Pane::slotListRecursivelyToggled);
    connect(m_buttonThumbnails, &QPushButton::clicked, this, &Pane::slotThumbnailsClicked);
    // Holds the buttons whose slots take no argument; the check boxes pass their new state and are
    // connected separately above.
    const struct {
        QPushButton* button;
        void (Pane::*slot)();
    } clicks[] = {
        {m_buttonAddToCodeReview, &Pane::slotAddToCodeReview},
        {m_buttonAttachToDefect, &Pane::slotAttachToDefect},
        {m_buttonCheckOut, &Pane::slotCheckOut},
        {m_buttonCreateLabel, &Pane::slotCreateLabel},
        {m_buttonDetails, &Pane::slotDetails},
        {m_buttonDiff, &Pane::slotDifferences},
        {m_buttonDifferenceReport, &Pane::slotDifferencesReport},
        {m_buttonEdit, &Pane::slotEditFile},
        {m_buttonGet, &Pane::slotGet},
        {m_buttonReviewChanges, &Pane::slotReviewChanges},
        {m_buttonRollback, &Pane::slotRollbackFile},
        {m_buttonSetState, &Pane::slotSetState},
        {m_buttonShowLabel, &Pane::slotShowLabel},
        {m_buttonTrackChanges, &Pane::slotTrackChanges},
        {m_buttonViewChangelist, &Pane::slotViewChangelist},
        {m_buttonViewCodeReviews, &Pane::slotViewCodeReviews},
        {m_buttonViewDefect, &Pane::slotViewDefect},
        {m_buttonView, &Pane::slotViewFile},
        {m_buttonFileHistory, &Pane::slotFileHistory},
        {m_buttonSelectVersion, &Pane::slotSelectVersionClicked},
        {m_buttonClose, &Pane::slotCloseClicked},
    };
    // Through a lambda, so that a derived pane's override is the one called.
    for (const auto& click : clicks) {
        // Copied out of the table because the lambda outlives both the loop and this local array.
        const auto slot = click.slot;
        connect(click.button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    }
    // Details opens without the index that was activated, so an override has to find the item from
    // the view itself.
    connect(m_treeviewDetails, &QAbstractItemView::activated, this, [this] { slotDetails(); });
    connect(m_listviewThumbnails, &QAbstractItemView::doubleClicked, this, [this] { slotDetails(); });
    // This signal also fires when code changes the index, so filling or restoring the combo boxes
    // runs the filter slots too.
    connect(m_comboFilterByDate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { slotFilterByDtChanged(); });
    connect(m_comboFilterUser, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { slotFilterByUserChanged(); });
    connect(m_comboFilterAction, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { slotFilterByActionChanged(); });
    connect(m_comboAdditionalEvents, QOverload<>::of(&CVRQMultiFunctionComboBox::selectionChanged), this,
            [this] { slotAdditionalEventsChanged(); });
}

void CMOXAbstractHistoryPane::GetFilterState(CZQString& userText, int& actionValue) {
    userText = CZQStringFromQString(m_comboFilterUser->currentText());
    // With no current item the data is an invalid QVariant and toInt gives 0, the same number as
    // the file contents entry.
    actionValue = m_comboFilterAction->currentData(Qt::UserRole).toInt();
}

void CMOXAbstractHistoryPane::RestoreFilterState(const CZQString& userText, int actionValue) {
    const QString user = ToQString(userText);
    int userIndex = m_comboFilterUser->findText(user, Qt::MatchExactly | Qt::MatchCaseSensitive);
    int actionIndex = m_comboFilterAction->findData(actionValue, Qt::UserRole, Qt::MatchExactly);
    if (userIndex < 0 && !user.isEmpty()) {
        // Adding to an empty combo box makes the new item current at once, so the change signal
        // can fire here already.
        m_comboFilterUser->insertItem(m_comboFilterUser->count(), user);
        userIndex = m_comboFilterUser->findText(user, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    // The user slot runs before the action filter is restored, so an override that reads both sees
    // the new user with the old action.
    if (userIndex >= 0) m_comboFilterUser->setCurrentIndex(userIndex);

    if (actionValue > 0 && actionIndex < 0) {
        // The description is Latin-1; the names put in for its codes keep
        // their own letters.
        QString description = QString::fromLatin1(CMOXEvent::GetFilterDescription(
            static_cast<MOXEventType>(actionValue > kMOXEventTypeLast ? 0 : actionValue)));
        // Works on the description in place; without a document the codes stay in the text.
        if (m_pClientDoc) m_pClientDoc->ReplaceRenamableFieldCodesInQString(description);
        // The item keeps the original number even when it lies above kMOXEventTypeLast and is
        // described as type 0, so GetFilterState later returns the value that was restored.
        m_comboFilterAction->insertItem(m_comboFilterAction->count(), description, actionValue);
        actionIndex = m_comboFilterAction->findData(actionValue, Qt::UserRole, Qt::MatchExactly);
    } else if (actionValue == 0) {
        // Replaces whatever findData returned for 0. If the text is absent the index becomes -1
        // and the current selection stays.
        actionIndex = m_comboFilterAction->findText(FileContentsChangedText(),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    if (actionIndex >= 0) m_comboFilterAction->setCurrentIndex(actionIndex);
}

void CMOXAbstractHistoryPane::SelectInitialEvent() { m_treeviewDetails->SelectFirstRow(); }

CMOXActions::Handlers CMOXAbstractHistoryPane::HistoryHandlers() {
    // Covers the same slots as the button table in WireControls except Select Version and Close. A
    // new command with both a button and an action needs an entry in each list.
    return {
        MOX_HANDLER(actionHistoryAddToCodeReview, slotAddToCodeReview),
        MOX_HANDLER(actionHistoryAttachToDefect, slotAttachToDefect),
        MOX_HANDLER(actionHistoryCheckOut, slotCheckOut),
        MOX_HANDLER(actionHistoryCreateLabel, slotCreateLabel),
        MOX_HANDLER(actionHistoryDetails, slotDetails),
        MOX_HANDLER(actionHistoryDifferences, slotDifferences),
        MOX_HANDLER(actionHistoryDifferencesReport, slotDifferencesReport),
        MOX_HANDLER(actionHistoryEditFile, slotEditFile),
        MOX_HANDLER(actionHistoryGet, slotGet),
        MOX_HANDLER(actionHistoryReviewChanges, slotReviewChanges),
        MOX_HANDLER(actionHistoryRollbackFile, slotRollbackFile),
        MOX_HANDLER(actionHistorySetState, slotSetState),
        MOX_HANDLER(actionHistoryShowLabel, slotShowLabel),
        MOX_HANDLER(actionHistoryTrackChanges, slotTrackChanges),
        MOX_HANDLER(actionHistoryViewChangelist, slotViewChangelist),
        MOX_HANDLER(actionHistoryViewCodeReviews, slotViewCodeReviews),
        MOX_HANDLER(actionHistoryViewDefect, slotViewDefect),
        MOX_HANDLER(actionHistoryViewFile, slotViewFile),
        MOX_HANDLER(actionHistoryFileHistory, slotFileHistory),
    };
}
