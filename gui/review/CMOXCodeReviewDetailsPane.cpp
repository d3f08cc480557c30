#include "gui/review/CMOXCodeReviewDetailsPane.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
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
    auto* box = new CVRQMultiFunctionComboBox(parent, name, 0);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setFocusPolicy(Qt::WheelFocus);
    box->setAccessibleName(Tr(name));
    box->setAccessibleDescription(Tr(description));
    return box;
}

QTextEdit* NotesEditor(QWidget* parent) {
    auto* edit = new QTextEdit(parent);
    edit->setTabChangesFocus(true);
    edit->setAccessibleName(Tr("notes edit control"));
    edit->setAccessibleDescription(Tr("notes"));
    return edit;
}

}  // namespace

CMOXCodeReviewDetailsPane::CMOXCodeReviewDetailsPane(QWidget* parent) : QWidget(parent) {
    BuildForm();
    m_nameValidator = new CQtLengthValidator(kMaxNameLength, this);
}

CMOXCodeReviewDetailsPane::~CMOXCodeReviewDetailsPane() = default;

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
    m_pageNotesOnly = new QWidget();
    auto* notesColumn = new QVBoxLayout(m_pageNotesOnly);
    notesColumn->setContentsMargins(0, 0, 0, 0);
    auto* notesGrid = new QGridLayout();
    m_labelNotes = new QLabel(Tr("Notes:"), m_pageNotesOnly);
    m_editNotes = NotesEditor(m_pageNotesOnly);
    notesGrid->addWidget(m_labelNotes, 0, 0);
    notesGrid->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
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
    m_stackDetails->setCurrentWidget(m_pageFull);
    column->addWidget(m_stackDetails);

    setTabOrder(m_editName, m_comboAuthors);
    setTabOrder(m_comboAuthors, m_comboReviewers);
    setTabOrder(m_comboReviewers, m_tabwidgetDetails);
    setTabOrder(m_tabwidgetDetails, m_editNotes);
    setTabOrder(m_editNotes, m_editNotesFull);
    setTabOrder(m_editNotesFull, m_treeviewFiles);
    setTabOrder(m_treeviewFiles, m_treeviewHistory);
}

void CMOXCodeReviewDetailsPane::Init(CMOXClientDoc* doc, int32_t mode) {
    m_doc = doc;
    if (!doc) return;
    m_editName->setValidator(m_nameValidator);
    m_editNotes->setAcceptRichText(false);
    m_editNotesFull->setAcceptRichText(false);
    for (CVRQMultiFunctionComboBox* box : {m_comboAuthors, m_comboReviewers}) {
        box->setControlMode(CVRQMultiFunctionComboBox::mode_Checkbox);
        box->setMultiSelect(true);
    }
    FillUsers();
    SetViewMode(mode);
}

void CMOXCodeReviewDetailsPane::FillUsers() {
    const auto users = m_doc->ClientCache()->GetUserSummaryList(nullptr, false);
    if (!users) return;
    for (const CMOXUserDetail* user : *users) {
        if (!user || user->GetDBRecordID() == kPseudoUser || user->IsMarkedForDeletion()) continue;
        const uint32_t id = user->GetDBRecordID();
        m_comboAuthors->AddEntry(id, user->m_userName, -1, QIcon());
        m_comboReviewers->AddEntry(id, user->m_userName, -1, QIcon());
        if (!user->m_active) m_inactiveUsers.insert(id);
    }
}

uint32_t CMOXCodeReviewDetailsPane::CurrentUserId() const {
    const auto user = m_doc ? m_doc->ClientCache()->GetCurrentUserSummary(nullptr) : nullptr;
    return user ? user->GetDBRecordID() : kNoUser;
}

void CMOXCodeReviewDetailsPane::SetStatusRowVisible(bool visible) {
    for (QLabel* label : {m_labelStatus, m_labelStatusValue, m_labelDueDate, m_labelDueDateValue})
        label->setVisible(visible);
}

void CMOXCodeReviewDetailsPane::SetViewMode(int32_t mode) {
    m_viewMode = mode;
    if (mode != kCreate && mode != kCreateWithTabs && mode != kViewWithTabs) return;
    const bool editable = mode != kViewWithTabs;
    if (editable)
        SetQtWidgetEditable(m_editName, true);
    else
        SetQtWidgetReadOnly(m_editName, palette().color(QPalette::Window), true);
    SetStatusRowVisible(!editable);
    m_comboAuthors->setEnabled(editable);
    m_comboReviewers->setEnabled(editable);
    m_stackDetails->setCurrentWidget(mode == kCreate ? m_pageNotesOnly : m_pageFull);
    for (QTextEdit* notes : {m_editNotes, m_editNotesFull}) {
        if (editable)
            SetQtWidgetEditable(notes, true);
        else
            SetQtWidgetReadOnly(notes, palette().color(QPalette::Window), true);
    }
    if (!editable) return;
    m_comboAuthors->SetNoSelection(false);
    m_comboAuthors->SetSelByData(CurrentUserId(), false);
    HideInactiveUsers();
}

void CMOXCodeReviewDetailsPane::ShowInactiveUsers() {
    for (CVRQMultiFunctionComboBox* box : {m_comboAuthors, m_comboReviewers}) {
        box->SetNoSelection(false);
        for (uint32_t id : m_inactiveUsers) box->SetItemVisible(id, true);
    }
}

void CMOXCodeReviewDetailsPane::SetCodeReviewToPane(const CMOXCodeReview* review, const CZQString& mainline) {
    (void)mainline;
    if (!review) {
        m_editName->clear();
        m_labelStatusValue->clear();
        m_labelDueDateValue->clear();
        SetNotesToPane(QString());
        m_comboReviewers->SetNoSelection(false);
        m_comboAuthors->SetNoSelection(false);
        m_comboAuthors->SetSelByData(CurrentUserId(), false);
        HideInactiveUsers();
        return;
    }
    m_editName->setText(ToQString(review->m_name));
    m_editName->setCursorPosition(0);
    CZQString status, due;
    CMOXCodeReview::GetCodeReviewStatusText(review->m_status, status);
    if (review->m_dueDate.IsDateTimeSet()) review->m_dueDate.GetShortDateLocal(due);
    m_labelStatusValue->setText(ToQString(status));
    m_labelDueDateValue->setText(ToQString(due));
    SetNotesToPane(ToQString(review->m_notes));
    m_comboAuthors->SetNoSelection(false);
    m_comboReviewers->SetNoSelection(false);
    for (uint32_t i = 1; i <= review->m_authors.GetCount(); ++i)
        m_comboAuthors->SetSelByData(review->m_authors.GetUInt32At(i), false);
    for (uint32_t i = 1; i <= review->m_reviewers.GetCount(); ++i)
        m_comboReviewers->SetSelByData(review->m_reviewers.GetUInt32At(i), false);
    HideInactiveUsers();
}

void CMOXCodeReviewDetailsPane::SetAuthorsToPane(const CAdvDynamicArray& authors) {
    m_comboAuthors->SetNoSelection(false);
    for (uint32_t i = 1; i <= authors.GetCount(); ++i) m_comboAuthors->SetSelByData(authors.GetUInt32At(i), false);
    HideInactiveUsers();
}

void CMOXCodeReviewDetailsPane::SetNotesToPane(const QString& text) {
    m_editNotes->setPlainText(text);
    m_editNotesFull->setPlainText(text);
}

void CMOXCodeReviewDetailsPane::ForceCurrentUserAsAuthor() {
    if (!m_doc) return;
    const uint32_t id = CurrentUserId();
    m_comboAuthors->SetItemDisabled(id, true);
    m_comboReviewers->SetItemDisabled(id, true);
}

void CMOXCodeReviewDetailsPane::HideInactiveUsers() {
    for (CVRQMultiFunctionComboBox* box : {m_comboAuthors, m_comboReviewers}) {
        CAdvDynamicArray selected(4);
        box->GetArrayOfSelectedItems(selected, true);
        for (uint32_t id : m_inactiveUsers)
            if (selected.FetchIndexOf(&id) == 0) box->SetItemVisible(id, false);
    }
}

QTextEdit* CMOXCodeReviewDetailsPane::VisibleNotesEditor() const {
    return m_stackDetails->currentWidget() == m_pageFull ? m_editNotesFull : m_editNotes;
}
