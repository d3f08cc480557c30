/*
 * Builds the form for one code review and switches its controls between editable and read-only by
 * a mode number. BuildForm stacks two pages, one with a notes editor alone and one with Notes,
 * Files and History tabs, so there are two notes editors and the page on show decides which one
 * counts. Init stores the document, fills both user boxes and registers the two tree views with
 * the cache's shared controllers; the destructor undoes that registration. A review reaches the
 * trees as an id and mainline set on their proxy models, followed by a refresh or a rebuilt
 * mapping. Users are selected before unselected inactive ones are hidden.
 */
#include "gui/review/CMOXCodeReviewDetailsPane.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXUserDetail.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CodeReviewDetails", text); }

QLabel* FixedLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(Tr(text), parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

CVRQMultiFunctionComboBox* UserBox(const char* name, const char* description, QWidget* parent) {
    auto* box = new CVRQMultiFunctionComboBox(parent, name, -1);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setFocusPolicy(Qt::WheelFocus);
    box->setAccessibleName(Tr(name));
    box->setAccessibleDescription(Tr(description));
    return box;
}

// Tab moves the focus on instead of typing a tab character, so the keyboard can leave the editor.
// The parent may be null when a tab widget takes the editor over afterwards.
QTextEdit* NotesEditor(QWidget* parent) {
    auto* edit = new QTextEdit(parent);
    edit->setTabChangesFocus(true);
    edit->setAccessibleName(Tr("notes edit control"));
    edit->setAccessibleDescription(Tr("notes"));
    return edit;
}

// Rebuilds the proxy's mappings and roots the view at the proxy's source
// root again: showing no review filtered that row out, and with it the
// view's root, while the controller still counts the view as rooted there.
void RebuildKeepingRoot(QAbstractItemView* view, CVRQAbstractSortFilterProxyModel* proxy) {
    // The old mappings still reflect the previous filter, so they go before the root is looked up
    // again.
    proxy->InvalidateModelMappings();
    // An invalid result means the root row is still filtered out. The view is then left alone,
    // because rooting it at an invalid index would make it show the model's top level.
    const QModelIndex root = proxy->mapFromSource(proxy->GetSourceRootIndex());
    if (root.isValid() && view->rootIndex() != root) view->setRootIndex(root);
}

}  // namespace

CMOXCodeReviewDetailsPane::CMOXCodeReviewDetailsPane(QWidget* parent) : QWidget(parent) {
    BuildForm();
    // The pane owns the validator as its Qt parent. It has no effect until Init attaches it to the
    // name edit.
    m_nameValidator = new CQtLengthValidator(kMaxNameLength, this);
}

CMOXCodeReviewDetailsPane::~CMOXCodeReviewDetailsPane() {
    // Init alone sets m_doc, so a pane that got no document registered nothing and has nothing to
    // undo. The views still exist at this point: QWidget's destructor deletes the children after
    // this body has run.
    if (!m_doc) return;
    m_doc->ClientCache()->Part<CMOXCodeReviewListController>().UnregisterView(m_treeviewFiles);
    m_doc->ClientCache()->Part<CMOXCodeReviewHistoryController>().UnregisterView(m_treeviewHistory);
}

void CMOXCodeReviewDetailsPane::BuildForm() {
    setObjectName(QStringLiteral("CodeReviewDetails"));
    resize(444, 353);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout();
    m_labelName = FixedLabel("Review name:", this);
    m_editName = new QLineEdit(this);
    m_editName->setAccessibleName(Tr("review name editable control"));
    m_editName->setAccessibleDescription(Tr("review name"));
    nameRow->addWidget(m_labelName);
    nameRow->addWidget(m_editName);
    column->addLayout(nameRow);

    auto* grid = new QGridLayout();
    m_labelStatus = FixedLabel("Status:", this);
    // Both value labels start empty; SetCodeReviewToPane fills them in the modes that show the
    // status row.
    m_labelStatusValue = FixedLabel("", this);
    m_labelDueDate = FixedLabel("Due Date:", this);
    m_labelDueDateValue = FixedLabel("", this);
    m_labelAuthors = FixedLabel("Authors:", this);
    m_comboAuthors = UserBox("authors combo box", "authors", this);
    m_labelReviewers = FixedLabel("Reviewers:", this);
    m_comboReviewers = UserBox("reviewers combo box", "reviewers", this);
    grid->addWidget(m_labelStatus, 0, 0);
    grid->addWidget(m_labelStatusValue, 0, 1);
    grid->addWidget(m_labelDueDate, 0, 3);
    grid->addWidget(m_labelDueDateValue, 0, 4);
    grid->addWidget(m_labelAuthors, 1, 0);
    grid->addWidget(m_comboAuthors, 1, 1);
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    grid->addWidget(m_labelReviewers, 1, 3);
    grid->addWidget(m_comboReviewers, 1, 4);
    column->addLayout(grid);

    m_stackDetails = new QStackedWidget(this);
    // Created without a parent because adding the page to the stack hands over its ownership. The
    // tabbed page below works the same way.
    m_pageNotesOnly = new QWidget();
    auto* notesColumn = new QVBoxLayout(m_pageNotesOnly);
    notesColumn->setContentsMargins(0, 0, 0, 0);
    auto* notesGrid = new QGridLayout();
    m_labelNotes = new QLabel(Tr("Notes:"), m_pageNotesOnly);
    m_editNotes = NotesEditor(m_pageNotesOnly);
    notesGrid->addWidget(m_labelNotes, 0, 0);
    notesGrid->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    // Spans both grid rows, so the label keeps its place at the top while the spacer under it
    // takes up the rest of the height.
    notesGrid->addWidget(m_editNotes, 0, 1, 2, 1);
    notesColumn->addLayout(notesGrid);
    m_stackDetails->addWidget(m_pageNotesOnly);

    m_pageFull = new QWidget();
    auto* fullColumn = new QVBoxLayout(m_pageFull);
    fullColumn->setContentsMargins(0, 0, 0, 0);
    m_tabwidgetDetails = new QTabWidget(m_pageFull);
    m_editNotesFull = NotesEditor(nullptr);
    m_tabwidgetDetails->addTab(m_editNotesFull, Tr("Notes"));
    m_treeviewFiles = new CMOXTreeView(nullptr, false);
    m_treeviewFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeviewFiles->setRootIsDecorated(false);
    m_treeviewFiles->setAccessibleName(Tr("code review files tree control"));
    m_treeviewFiles->setAccessibleDescription(Tr("code review files"));
    m_tabwidgetDetails->addTab(m_treeviewFiles, Tr("Files"));
    m_treeviewHistory = new CMOXTreeView(nullptr, false);
    m_treeviewHistory->setRootIsDecorated(false);
    m_tabwidgetDetails->addTab(m_treeviewHistory, Tr("History"));
    m_tabwidgetDetails->setCurrentIndex(0);
    fullColumn->addWidget(m_tabwidgetDetails);
    m_stackDetails->addWidget(m_pageFull);
    // The tabbed page is current until SetViewMode chooses one, so VisibleNotesEditor returns the
    // tabbed editor for a pane that has no mode yet.
    m_stackDetails->setCurrentWidget(m_pageFull);
    column->addWidget(m_stackDetails);

    // One chain covers both pages: Qt skips widgets that are not visible, so Tab passes over
    // whichever page is hidden.
    setTabOrder(m_editName, m_comboAuthors);
    setTabOrder(m_comboAuthors, m_comboReviewers);
    setTabOrder(m_comboReviewers, m_tabwidgetDetails);
    setTabOrder(m_tabwidgetDetails, m_editNotes);
    setTabOrder(m_editNotes, m_editNotesFull);
    setTabOrder(m_editNotesFull, m_treeviewFiles);
    setTabOrder(m_treeviewFiles, m_treeviewHistory);
}

// The mode is applied last because the create modes select the current user in the authors box,
// which needs the entries added by FillUsers.
void CMOXCodeReviewDetailsPane::Init(CMOXClientDoc* doc, int32_t mode) {
    m_doc = doc;
    if (!doc) return;
    m_editName->setValidator(m_nameValidator);
    // Pasted formatting is dropped in both editors, in keeping with notes being set and read as
    // plain text.
    m_editNotes->setAcceptRichText(false);
    m_editNotesFull->setAcceptRichText(false);
    for (CVRQMultiFunctionComboBox* box : {m_comboAuthors, m_comboReviewers}) {
        box->setControlMode(CVRQMultiFunctionComboBox::mode_Checkbox);
        box->setMultiSelect(true);
    }
    FillUsers();
    CMOXClientCacheManager* cache = doc->ClientCache();
    cache->Part<CMOXCodeReviewListController>().RegisterViewForCodeReviewFiles(m_treeviewFiles);
    // A header can hide just the sections it already has, so this has to follow the registration
    // above.
    for (int column : {kCodeReviewColID, kCodeReviewColAuthors, kCodeReviewColDueDate, kCodeReviewColNotes,
                       kCodeReviewColCompleted})
        m_treeviewFiles->header()->hideSection(column);
    cache->Part<CMOXCodeReviewHistoryController>().RegisterView(m_treeviewHistory);
    SetViewMode(mode);
}

void CMOXCodeReviewDetailsPane::FillUsers() {
    const auto users = m_doc->ClientCache()->GetUserSummaryList(nullptr, false);
    // Without a user list both boxes stay empty and no inactive ids are recorded.
    if (!users) return;
    for (const CMOXUserDetail* user : *users) {
        if (!user || user->GetDBRecordID() == kPseudoUser || user->IsMarkedForDeletion()) continue;
        const uint32_t id = user->GetDBRecordID();
        m_comboAuthors->AddEntry(id, user->m_userName, -1, QIcon());
        m_comboReviewers->AddEntry(id, user->m_userName, -1, QIcon());
        // Inactive users get entries like everyone else, so a review that already names one can
        // still show the name. The id is remembered for HideInactiveUsers to take out where it is
        // not selected.
        if (!user->m_active) m_inactiveUsers.insert(id);
    }
}

// Gives kNoUser both without a document and when the cache has no current user, so callers can
// pass the result on without a null check.
uint32_t CMOXCodeReviewDetailsPane::CurrentUserId() const {
    const auto user = m_doc ? m_doc->ClientCache()->GetCurrentUserSummary(nullptr) : nullptr;
    return user ? user->GetDBRecordID() : kNoUser;
}

void CMOXCodeReviewDetailsPane::SetStatusRowVisible(bool visible) {
    for (QLabel* label : {m_labelStatus, m_labelStatusValue, m_labelDueDate, m_labelDueDateValue})
        label->setVisible(visible);
}

void CMOXCodeReviewDetailsPane::SetViewMode(int32_t mode) {
    // Stored before the check, so GetViewMode returns even a number the pane does not know. 4 lies
    // inside the range but is no mode, hence its separate test.
    m_viewMode = mode;
    if (mode < kCreate || mode > kViewWithTabs || mode == 4) return;
    // The two flags decide nearly everything below. Mode 3 gives editable and tabs: the name and
    // the tabbed notes can be typed in and the trees are off. Mode 5 gives tabs alone: name and
    // notes are read-only and the trees are on.
    const bool editable = mode == kCreate || mode == kEdit || mode == kCreateWithTabs;
    const bool tabs = mode == kCreateWithTabs || mode == kViewWithTabs;
    const QColor background = palette().color(QPalette::Window);
    if (editable)
        SetQtWidgetEditable(m_editName, true);
    else
        SetQtWidgetReadOnly(m_editName, background, true);
    SetStatusRowVisible(mode == kEdit || mode == kView);
    m_comboAuthors->setEnabled(editable);
    m_comboReviewers->setEnabled(editable);
    m_stackDetails->setCurrentWidget(tabs ? m_pageFull : m_pageNotesOnly);
    // The editor on the chosen page is the one adjusted; the other keeps the state it had.
    QTextEdit* notes = tabs ? m_editNotesFull : m_editNotes;
    if (editable)
        SetQtWidgetEditable(notes, true);
    else
        SetQtWidgetReadOnly(notes, background, true);
    if (tabs) {
        // A review still being created has no files or history to list, so the trees respond in
        // mode 5 alone.
        m_treeviewFiles->setEnabled(mode == kViewWithTabs);
        m_treeviewHistory->setEnabled(mode == kViewWithTabs);
    }
    if (mode == kCreate || mode == kCreateWithTabs) {
        // Entering a create mode drops any author selection made earlier; the reviewers are left
        // as they are.
        m_comboAuthors->SetNoSelection(false);
        m_comboAuthors->SetSelByData(CurrentUserId(), false);
    }
    // Mode 3 keeps inactive users listed until SetCodeReviewToPane runs, which does the hiding
    // itself in every mode.
    if (mode == kCreate) HideInactiveUsers();
}

// HideInactiveUsers can hide entries but not bring them back; this is where the pane makes them
// visible again, at the price of both selections.
void CMOXCodeReviewDetailsPane::ShowInactiveUsers() {
    for (CVRQMultiFunctionComboBox* box : {m_comboAuthors, m_comboReviewers}) {
        box->SetNoSelection(false);
        for (uint32_t id : m_inactiveUsers) box->SetItemVisible(id, true);
    }
}

void CMOXCodeReviewDetailsPane::SetCodeReviewToPane(const CMOXCodeReview* review, const CZQString& mainline) {
    // Resets everything a previously shown review may have left behind. The notes are cleared in
    // both editors, so a later change of page does not bring old text back.
    if (!review) {
        m_editName->clear();
        m_labelStatusValue->clear();
        m_labelDueDate->hide();
        m_labelDueDateValue->hide();
        m_labelDueDateValue->clear();
        m_comboAuthors->SetNoSelection(false);
        m_comboAuthors->SetSelByData(CurrentUserId(), false);
        m_comboReviewers->SetNoSelection(false);
        SetNotesToPane(QString());
        ShowNoReviewInViews();
        HideInactiveUsers();
        return;
    }
    SetShownField(m_editName, review->m_name);
    // Setting text leaves the cursor at its end; moving it to the start keeps the beginning of a
    // long name in view.
    m_editName->setCursorPosition(0);
    if (m_viewMode == kEdit || m_viewMode == kView) {
        CZQString status;
        CMOXCodeReview::GetCodeReviewStatusText(review->m_status, status);
        m_labelStatusValue->setText(ToQString(status));
        // A due date counts only while the review awaits reviewing. Otherwise the two texts are
        // emptied rather than hidden, which leaves the row's visibility to SetViewMode.
        if (review->m_status == CMOXCodeReview::kAwaitingReview && review->m_dueDate.IsDateTimeSet()) {
            CZQString due;
            review->m_dueDate.GetShortDateLocal(due);
            m_labelDueDate->setText(Tr("Due Date:"));
            m_labelDueDateValue->setText(ToQString(due));
        } else {
            m_labelDueDate->clear();
            m_labelDueDateValue->clear();
        }
    }
    // Cleared first so that users of the review shown before do not stay selected.
    // CAdvDynamicArray counts from 1: two authors are read at 1 and 2.
    m_comboAuthors->SetNoSelection(false);
    for (uint32_t i = 1; i <= review->m_authors.GetCount(); ++i)
        m_comboAuthors->SetSelByData(review->m_authors.GetUInt32At(i), false);
    m_comboReviewers->SetNoSelection(false);
    for (uint32_t i = 1; i <= review->m_reviewers.GetCount(); ++i)
        m_comboReviewers->SetSelByData(review->m_reviewers.GetUInt32At(i), false);
    // Depends on the page SetViewMode has chosen: the visible editor alone gets the notes, and the
    // trees are refreshed only when their page is showing.
    if (m_stackDetails->currentWidget() == m_pageFull) {
        SetShownField(m_editNotesFull, review->m_notes);
        ShowReviewInViews(mainline, review->GetDBRecordID());
    } else {
        SetShownField(m_editNotes, review->m_notes);
    }
    // Must come after the selections above. An inactive author of this review is selected by now
    // and is therefore spared.
    HideInactiveUsers();
}

void CMOXCodeReviewDetailsPane::ShowReviewInViews(const CZQString& mainline, uint32_t reviewID) {
    if (!m_doc) return;
    CMOXClientCacheManager* cache = m_doc->ClientCache();
    if (auto* files = qobject_cast<CMOXCodeReviewFileListSortFilterProxyModel*>(m_treeviewFiles->model())) {
        // The filter values are set before the refresh, which would otherwise work with the review
        // shown before.
        files->m_mainlineName = mainline;
        files->m_reviewID = reviewID;
        CMOXCodeReviewListController& controller = cache->Part<CMOXCodeReviewListController>();
        if (!controller.RefreshDataForView(m_treeviewFiles, false)) {
            // A review listed without its files yet: fetch them.
            const auto* item = dynamic_cast<const CMOXCodeReviewModelItem*>(
                files->GetItemForIndex(m_treeviewFiles->rootIndex()));
            // The row claims to have children but holds none, so its files have not been loaded
            // and the refresh is forced. In the other case the data is there, and rebuilding the
            // mapping is enough to apply the new filter.
            if (item && item->HasChildren() && item->ChildCount() == 0)
                controller.RefreshDataForView(m_treeviewFiles, true);
            else
                RebuildKeepingRoot(m_treeviewFiles, files);
        }
    }
    if (auto* history = qobject_cast<CMOXCodeReviewHistorySortFilterProxyModel*>(m_treeviewHistory->model())) {
        history->m_mainlineName = mainline;
        history->m_reviewID = reviewID;
        if (!cache->Part<CMOXCodeReviewHistoryController>().RefreshDataForView(m_treeviewHistory, false))
            RebuildKeepingRoot(m_treeviewHistory, history);
    }
}

// Touches the proxies alone, so it works without a document. A view whose model is not the
// expected proxy is skipped by the cast.
void CMOXCodeReviewDetailsPane::ShowNoReviewInViews() {
    if (auto* files = qobject_cast<CMOXCodeReviewFileListSortFilterProxyModel*>(m_treeviewFiles->model())) {
        files->m_mainlineName = CZQString();
        files->m_reviewID = kNoReview;
        files->InvalidateFilter();
    }
    if (auto* history = qobject_cast<CMOXCodeReviewHistorySortFilterProxyModel*>(m_treeviewHistory->model())) {
        history->m_mainlineName = CZQString();
        history->m_reviewID = kNoReview;
        history->InvalidateFilter();
    }
}

void CMOXCodeReviewDetailsPane::SetAuthorsToPane(const CAdvDynamicArray& authors) {
    // Replaces the selection rather than adding to it.
    m_comboAuthors->SetNoSelection(false);
    m_comboAuthors->SetSelItemsFromList(authors, true);
}

// Writes to both editors, so the text is there whichever page is shown now or later.
void CMOXCodeReviewDetailsPane::SetNotesToPane(const QString& text) {
    m_editNotes->setPlainText(text);
    m_editNotesFull->setPlainText(text);
}

void CMOXCodeReviewDetailsPane::ForceCurrentUserAsAuthor() {
    if (!m_doc) return;
    const uint32_t id = CurrentUserId();
    // Locks the entry without selecting it. The user counts as an author only if a create mode or
    // SetCodeReviewToPane has selected them.
    m_comboAuthors->SetItemDisabled(id, true);
    m_comboReviewers->SetItemDisabled(id, true);
}

void CMOXCodeReviewDetailsPane::HideInactiveUsers() {
    for (CVRQMultiFunctionComboBox* box : {m_comboAuthors, m_comboReviewers}) {
        CAdvDynamicArray selected(4);
        box->GetArrayOfSelectedItems(selected, true);
        // Each box is judged by its own selection; FetchIndexOf gives 0 for an id that is not in
        // the list. Say inactive user 7 is an author but no reviewer: 7 stays in the authors box
        // and disappears from the reviewers box.
        for (uint32_t id : m_inactiveUsers)
            if (selected.FetchIndexOf(&id) == 0) box->SetItemVisible(id, false);
    }
}

QTextEdit* CMOXCodeReviewDetailsPane::VisibleNotesEditor() const {
    // Goes by the page on show and not by the mode number, so it also holds after an unknown mode
    // was stored.
    return m_stackDetails->currentWidget() == m_pageFull ? m_editNotesFull : m_editNotes;
}
