/*
 * Shows the filters from the client cache's edit copy as rows in the user's own order and runs the
 * changes made to them. The rows hold bare pointers into m_filters, and row n stands for
 * m_order[n]; a full redraw renews both ties. After a change, slotRefresh fetches a new copy, or
 * slotRedrawFiltersList reuses the current one, and slotUpdateButtonEnables then settles the
 * summary, the warning and the buttons. m_selectedRow carries the selection across a redraw, so it
 * has to be set before one. The order reaches the client settings only in accept.
 */
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/filters/CMOXFiltersDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

#include "comms/CMOXComms.h"
#include "gui/browse/MOXNamedFilterOrder.h"
#include "gui/filters/CMOXFilterEditDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXUserDetail.h"

namespace {

// Looks the text up in the translation context "Filters"; where no translation is found, Qt
// returns the source text.
QString Tr(const char* text) { return QCoreApplication::translate("Filters", text); }

constexpr uint32_t kCmdAddEditPrivateFilters = 76;
constexpr uint32_t kCmdManagePublicFilters = 77;
constexpr uint32_t kCmdEditOtherUsersPrivateFilters = 78;
// Stands for "no user record matched the login"; m_currentUserID starts with the same value.
constexpr uint32_t kNoUser = 0xFFFFFFFFu;

// Qt adds its default title bar buttons only when no such hint is given, so naming these hints
// leaves the others out.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The pointer is stored as void* in column 0 and is not owned by the row: it is good only until
// m_filters is replaced. Null for a null item.
CMOXNamedFilter* FilterOf(const QTreeWidgetItem* item) {
    return item ? static_cast<CMOXNamedFilter*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The object name stays untranslated, so it is the same in every language; the label and the
// accessible texts are translated.
QPushButton* Button(const char* text, const char* name, const char* accessible, const char* description,
                    QWidget* parent) {
    auto* button = new QPushButton(QCoreApplication::translate("Filters", text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(77, 26);
    button->setAccessibleName(QCoreApplication::translate("Filters", accessible));
    button->setAccessibleDescription(QCoreApplication::translate("Filters", description));
    return button;
}

}  // namespace

// The order of the calls matters: BuildForm creates the widgets that InitializeCtrls fills and
// connects, and the rights must be known before slotRefresh colours rows and enables buttons by
// them. The columns are sized last, as their width comes from the rows.
CMOXFiltersDlg::CMOXFiltersDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_FiltersDlg, parent, kWindowFlags) {
    setModal(true);
    BuildForm();
    InitializeCtrls();
    if (!InitializeSecurity()) {
        // This dialog is not on screen yet, so the box takes the caller's widget as its parent.
        VRMessageBox(CZQString("Error retrieving security: Unable to determine user permissions for filters."), parent,
                     QMessageBox::NoIcon);
        m_mayEditPrivate = m_mayManagePublic = m_mayEditOthersPrivate = false;
    }
    slotRefresh();
    for (int column = 0; column < m_treeFilters->columnCount(); ++column)
        m_treeFilters->resizeColumnToContents(column);
}

CMOXFiltersDlg::~CMOXFiltersDlg() = default;

void CMOXFiltersDlg::BuildForm() {
    setAccessibleName(Tr("Filters dialog"));
    setAccessibleDescription(Tr("Use this dialog to add edit filters"));
    setSizeGripEnabled(true);
    setMinimumSize(590, 400);
    resize(590, 400);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_treeFilters = new CMOXTreeWidget(this, false);
    m_treeFilters->setObjectName(QStringLiteral("m_treeFilters"));
    m_treeFilters->setAccessibleName(Tr("Filters list"));
    m_treeFilters->setAccessibleDescription(Tr("Filters"));
    QSizePolicy stretch(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Asks for twice the share of spare height that the summary below asks for with its stretch of
    // 1.
    stretch.setVerticalStretch(2);
    m_treeFilters->setSizePolicy(stretch);
    // Spans the five grid rows that column 5 fills with the four move buttons and a spacer.
    grid->addWidget(m_treeFilters, 0, 0, 5, 5);
    m_buttonTop = Button("&Top", "m_buttonTop", "top push button", "top", this);
    m_buttonUp = Button("Move &Up", "m_buttonUp", "move up push button", "move up", this);
    m_buttonDown = Button("&Move Down", "m_buttonDown", "move down push button", "move down", this);
    m_buttonBottom = Button("&Bottom", "m_buttonBottom", "bottom push button", "bottom", this);
    grid->addWidget(m_buttonTop, 0, 5);
    grid->addWidget(m_buttonUp, 1, 5);
    grid->addWidget(m_buttonDown, 2, 5);
    grid->addWidget(m_buttonBottom, 3, 5);
    // Takes up the spare height, so the move buttons stay together at the top.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 5);
    auto* labelSummary = new QLabel(Tr("Summary:"), this);
    m_editSummary = new QTextEdit(this);
    m_editSummary->setObjectName(QStringLiteral("m_editSummary"));
    m_editSummary->setTabChangesFocus(true);
    m_editSummary->setAccessibleName(Tr("Summary text"));
    m_editSummary->setAccessibleDescription(Tr("display summary"));
    QSizePolicy summary(QSizePolicy::Expanding, QSizePolicy::Expanding);
    summary.setVerticalStretch(1);
    m_editSummary->setSizePolicy(summary);
    labelSummary->setBuddy(m_editSummary);
    grid->addWidget(labelSummary, 5, 0, 1, 5);
    grid->addWidget(m_editSummary, 6, 0, 1, 5);
    m_labelWarning = new QLabel(this);
    m_labelWarning->setObjectName(QStringLiteral("m_labelWarning"));
    m_labelWarning->setWordWrap(true);
    grid->addWidget(m_labelWarning, 7, 0, 1, 5);
    m_buttonAdd = Button("&Add...", "m_buttonAdd", "add push button", "add", this);
    m_buttonEdit = Button("&Edit...", "m_buttonEdit", "edit push button", "edit", this);
    m_buttonDelete = Button("&Delete", "m_buttonDelete", "delete push button", "delete", this);
    m_buttonDuplicate = Button("D&uplicate...", "m_buttonDuplicate", "duplicate push button", "duplicate", this);
    m_buttonClose = Button("&Close", "m_buttonClose", "close push button", "close Filters dialog", this);
    for (QPushButton* button : {m_buttonAdd, m_buttonEdit, m_buttonDelete, m_buttonDuplicate})
        button->setAutoDefault(true);
    // Enter presses the focused button if it is an auto-default one, and Close otherwise.
    m_buttonClose->setDefault(true);
    grid->addWidget(m_buttonAdd, 8, 0);
    grid->addWidget(m_buttonEdit, 8, 1);
    grid->addWidget(m_buttonDelete, 8, 2);
    grid->addWidget(m_buttonDuplicate, 8, 3);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 8, 4);
    grid->addWidget(m_buttonClose, 8, 5);
    // setTabOrder links two widgets at a time, so each call has to start with the widget the call
    // before ended with.
    setTabOrder(m_treeFilters, m_editSummary);
    setTabOrder(m_editSummary, m_buttonAdd);
    setTabOrder(m_buttonAdd, m_buttonEdit);
    setTabOrder(m_buttonEdit, m_buttonDelete);
    setTabOrder(m_buttonDelete, m_buttonDuplicate);
    setTabOrder(m_buttonDuplicate, m_buttonTop);
    setTabOrder(m_buttonTop, m_buttonUp);
    setTabOrder(m_buttonUp, m_buttonDown);
    setTabOrder(m_buttonDown, m_buttonBottom);
    setTabOrder(m_buttonBottom, m_buttonClose);
}

void CMOXFiltersDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeFilters)};
}

// Virtual, but called from the constructor: there C++ runs this class's version, even when a
// derived class overrides it.
void CMOXFiltersDlg::InitializeCtrls() {
    CZQString order;
    // Without a document or a readable saved order m_order stays empty, and the first redraw fills
    // it in the list's own order.
    if (GetClientDoc() && GetClientDoc()->ReadFilterOrder(order)) m_order = MOXParseNamedFilterOrder(order);
    setWindowTitle(Tr("Filters"));
    if (g_ppixmapFilters) setWindowIcon(QIcon(*g_ppixmapFilters));
    // Rows must stay where the redraw puts them, since a row number is used as an index into
    // m_order. Sorting by a column would break that, so the header takes no clicks either.
    m_treeFilters->setSortingEnabled(false);
    m_treeFilters->setColumnCount(3);
    m_treeFilters->setHeaderLabels({Tr("Name"), Tr("Owner"), Tr("Access")});
    m_treeFilters->header()->setSectionsMovable(false);
    m_treeFilters->header()->setSectionsClickable(false);
    m_treeFilters->header()->setSortIndicatorShown(false);
    m_treeFilters->setRootIsDecorated(false);
    // Several rows can be selected for Delete; Edit, Duplicate and the move buttons need exactly
    // one.
    m_treeFilters->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_labelWarning->setText(
        Tr("The selected filter contains references to deleted custom fields that may affect the filter's results."));
    m_labelWarning->hide();
    // The colour is set for each palette group, so the warning stays red when the window loses the
    // focus or is disabled.
    QPalette red = m_labelWarning->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setColor(group, QPalette::WindowText, Qt::red);
    m_labelWarning->setPalette(red);
    // The shared pixmaps may be null; a button then keeps its text alone.
    if (g_ppixmapAdd) m_buttonAdd->setIcon(QIcon(*g_ppixmapAdd));
    if (g_ppixmapEdit) m_buttonEdit->setIcon(QIcon(*g_ppixmapEdit));
    if (g_ppixmapDelete) m_buttonDelete->setIcon(QIcon(*g_ppixmapDelete));
    if (g_ppixmapDuplicate) m_buttonDuplicate->setIcon(QIcon(*g_ppixmapDuplicate));
    SetQtWidgetReadOnly(m_editSummary, palette().color(QPalette::Disabled, QPalette::Base), false);
    // Only a click gives the summary the focus; Tab passes over it in spite of its place in the
    // tab order.
    m_editSummary->setFocusPolicy(Qt::ClickFocus);
    m_horizontalResizeMode = kResizeSizeHint;
    for (QPushButton* button : {m_buttonTop, m_buttonUp, m_buttonDown, m_buttonBottom, m_buttonAdd, m_buttonEdit,
                                m_buttonDelete, m_buttonDuplicate, m_buttonClose})
        SetQtMacSizeFix(button);
    connect(m_buttonClose, &QPushButton::clicked, this, &CMOXFiltersDlg::accept);
    connect(m_treeFilters, &QTreeWidget::itemSelectionChanged, this, &CMOXFiltersDlg::slotUpdateButtonEnables);
    connect(m_treeFilters, &QTreeWidget::itemDoubleClicked, this, [this]() { slotButtonEdit(); });
    connect(m_buttonEdit, &QPushButton::clicked, this, &CMOXFiltersDlg::slotButtonEdit);
    connect(m_buttonAdd, &QPushButton::clicked, this, &CMOXFiltersDlg::slotButtonAdd);
    connect(m_buttonDelete, &QPushButton::clicked, this, &CMOXFiltersDlg::slotButtonDelete);
    connect(m_buttonDuplicate, &QPushButton::clicked, this, &CMOXFiltersDlg::slotButtonDuplicate);
    connect(m_buttonTop, &QPushButton::clicked, this, &CMOXFiltersDlg::slotMoveTop);
    connect(m_buttonUp, &QPushButton::clicked, this, &CMOXFiltersDlg::slotMoveUp);
    connect(m_buttonDown, &QPushButton::clicked, this, &CMOXFiltersDlg::slotMoveDown);
    connect(m_buttonBottom, &QPushButton::clicked, this, &CMOXFiltersDlg::slotMoveBottom);
}

// False only when there is no document. Without a cache or a security object it returns true with
// all three rights off. The rights are read once per dialog, so a later change to them does not
// show here.
bool CMOXFiltersDlg::InitializeSecurity() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc) return false;
    CMOXClientCacheManager* cache = doc->ClientCache();
    const std::shared_ptr<CMOXNewSecurity> security = cache ? cache->GetSecurity(nullptr, false) : nullptr;
    m_mayEditPrivate = security && security->CanUserDo(kCmdAddEditPrivateFilters);
    m_mayManagePublic = security && security->CanUserDo(kCmdManagePublicFilters);
    m_mayEditOthersPrivate = security && security->CanUserDo(kCmdEditOtherUsersPrivateFilters);
    return true;
}

// The tests run from the strictest down: no owner, then public, then the user's own. When the
// current user is unknown, no private filter counts as the user's own, and the right to edit other
// users' filters decides.
bool CMOXFiltersDlg::FilterPassesUserPermissions(const CMOXNamedFilter* filter, uint32_t currentUserID) const {
    if (!filter || filter->m_ownerUserID == CMOXNamedFilter::kNoOwner) return false;
    if (filter->m_public) return m_mayManagePublic;
    if (currentUserID != kNoUser && filter->m_ownerUserID == currentUserID) return m_mayEditPrivate;
    return m_mayEditOthersPrivate;
}

// The order is written only after a change made in this dialog; ids that a redraw merely drops or
// appends do not set m_orderChanged.
void CMOXFiltersDlg::accept() {
    if (m_orderChanged && GetClientDoc()) GetClientDoc()->WriteFilterOrder(MOXFormatNamedFilterOrder(m_order));
    CMOXDialog::accept();
}

// With the focus in the list the key counts as handled even when nothing gets deleted, be it that
// Delete is disabled or the user says no.
bool CMOXFiltersDlg::HandleDeleteKeyPressed() {
    if (!m_treeFilters->hasFocus()) return false;
    slotButtonDelete();
    return true;
}

// ---------------------------------------------------------------- the list

void CMOXFiltersDlg::slotRefresh() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !doc->ClientCache()) return;
    // The rows go before the list they point into is replaced: clearing the selection can run
    // slotUpdateButtonEnables, which still reads the filters behind the rows.
    m_treeFilters->clearSelection();
    m_treeFilters->clear();
    // The dialog owns this copy; the one before is deleted here, and every filter pointer taken
    // from it ends with it.
    m_filters.reset(doc->ClientCache()->GetNamedFilterListCopyForEdit(nullptr));
    if (m_filters) {
        slotRedrawFiltersList();
    } else {
        // No list came: the server's reason as it stands, or the general
        // failure with its prefix.
        const CMOXResult result = doc->Comms()->ResultOf(kCmdStatusClientFailure);
        if (!result.text.IsEmpty())
            MOXTellFailureText(doc, this, result.text, result, QMessageBox::NoIcon);
        else
            MOXShowFailure(this, CZQString("Error getting list: "), result);
    }
    // Needed on both paths: the redraw blocks the tree's signals, and after a failure the empty
    // list must switch off all buttons that need a selection.
    slotUpdateButtonEnables();
}

void CMOXFiltersDlg::slotRedrawFiltersList() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!m_filters || !doc || !doc->ClientCache() || !doc->Comms()) return;
    // Otherwise selection changes would run slotUpdateButtonEnables on a half-filled list. The
    // price is that callers must call it themselves after the redraw.
    const QSignalBlocker blocker(m_treeFilters);
    m_treeFilters->clearSelection();
    m_treeFilters->clear();
    CMOXClientCacheManager* cache = doc->ClientCache();
    const std::shared_ptr<const CMOXClientCacheManager::UserRow> users = cache->GetUserSummaryList(nullptr, false);
    // Without the user list no rows are shown, and m_order is left untouched.
    if (!users) return;
    // Reset first, so a login found in no user record leaves kNoUser and not the user of an
    // earlier redraw.
    m_currentUserID = kNoUser;
    const CZQString& login = doc->Comms()->GetUserName();
    for (const CMOXUserDetail* user : *users)
        if (user->m_userName.Compare(login, true) == 0) m_currentUserID = user->GetDBRecordID();
    const std::shared_ptr<CMOXCustomFieldList> fields = cache->GetCustomFieldDefinitions(nullptr);
    auto addRow = [&](CMOXNamedFilter* filter) {
        auto* item = new CMOXTreeWidgetItem(m_treeFilters);
        item->setText(0, ToShownQString(filter->m_name));
        // The owner column stays empty when no user record has the owner's id.
        for (const CMOXUserDetail* user : *users)
            if (user->GetDBRecordID() == filter->m_ownerUserID) item->setText(1, ToShownQString(user->m_userName));
        item->setText(2, filter->m_public ? Tr("Public") : Tr("Private"));
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(filter));
        QColor colour;
        // Red goes before grey: a filter with deleted custom fields shows red even if the user may
        // not change it.
        if (filter->GetDoesFilterContainDeletedCustomFields(fields.get()))
            colour = Qt::red;
        else if (!FilterPassesUserPermissions(filter, m_currentUserID))
            colour = Qt::gray;
        // A default QColor is invalid, so ordinary rows keep the palette's colour.
        if (colour.isValid())
            for (int column = 0; column < 3; ++column) item->setForeground(column, colour);
    };
    // The saved order first (ids of filters gone are dropped), then the rest
    // in the list's order.
    int added = 0;
    // The index moves on only when a row was added, as removing an id shifts the next one into its
    // place. With m_order 7, 3, 9 and filters 3, 5, 9 in the list, 7 is dropped, rows 3 and 9 are
    // added, and the loop below appends 5: m_order ends as 3, 9, 5, matching the rows.
    for (int i = 0; i < m_order.size();) {
        CMOXNamedFilter* found = nullptr;
        for (uint32_t j = 1; j <= m_filters->GetCount() && !found; ++j) {
            CMOXNamedFilter* filter = m_filters->FetchMOXNamedFilterAt(j);
            if (filter && filter->GetDBRecordID() == m_order[i]) found = filter;
        }
        if (!found) {
            m_order.removeAt(i);
            continue;
        }
        addRow(found);
        ++added;
        ++i;
    }
    // List positions are 1-based. The loop ends early once as many rows were added as the list has
    // filters.
    for (uint32_t j = 1; added < static_cast<int>(m_filters->GetCount()) && j <= m_filters->GetCount(); ++j) {
        CMOXNamedFilter* filter = m_filters->FetchMOXNamedFilterAt(j);
        if (!filter || m_order.contains(filter->GetDBRecordID())) continue;
        addRow(filter);
        ++added;
        m_order.append(filter->GetDBRecordID());
    }
    // A remembered row of -1 or past the end leaves nothing selected.
    if (m_selectedRow >= 0 && m_selectedRow < m_treeFilters->topLevelItemCount()) {
        QTreeWidgetItem* item = m_treeFilters->topLevelItem(m_selectedRow);
        item->setSelected(true);
        m_treeFilters->setCurrentItem(item);
        m_treeFilters->scrollToItem(item);
    }
}

// Looks for the row anew and overwrites m_selectedRow, so calling it before a refresh is what
// keeps the selection; SelectedRow calls it for that effect alone.
CMOXNamedFilter* CMOXFiltersDlg::GetCurrentSelectedFilter() {
    m_selectedRow = -1;
    for (int row = 0; row < m_treeFilters->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_treeFilters->topLevelItem(row);
        if (!item->isSelected()) continue;
        m_selectedRow = row;
        return FilterOf(item);
    }
    return nullptr;
}

QList<uint32_t> CMOXFiltersDlg::GetSelectedFilterIDs() const {
    QList<uint32_t> ids;
    for (int row = 0; row < m_treeFilters->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_treeFilters->topLevelItem(row);
        if (item->isSelected() && FilterOf(item)) ids << FilterOf(item)->GetDBRecordID();
    }
    return ids;
}

// Works everything out anew from the selected rows. The summary and the warning are cleared first,
// so they stay empty for no selection or for several rows.
void CMOXFiltersDlg::slotUpdateButtonEnables() {
    m_editSummary->clear();
    m_labelWarning->hide();
    const int count = m_treeFilters->topLevelItemCount();
    int selected = 0, row = -1;
    // One protected filter is enough to disable Delete for the whole selection.
    bool protectedSelection = false;
    const CMOXNamedFilter* only = nullptr;
    for (int r = 0; r < count; ++r) {
        QTreeWidgetItem* item = m_treeFilters->topLevelItem(r);
        const CMOXNamedFilter* filter = item->isSelected() ? FilterOf(item) : nullptr;
        if (!filter) continue;
        ++selected;
        row = r;
        only = filter;
        if (filter->m_ownerUserID == CMOXNamedFilter::kNoOwner || (filter->m_public && !m_mayManagePublic) ||
            (!filter->m_public && !m_mayEditPrivate))
            protectedSelection = true;
    }
    CMOXClientDoc* doc = GetClientDoc();
    // Only with a single selected row do "only" and "row" describe the selection; with more they
    // hold just the last one.
    if (selected == 1) {
        m_editSummary->setPlainText(CMOXFilterEditDlg::GetSummaryTextForFilter(doc, only));
        const std::shared_ptr<CMOXCustomFieldList> fields =
            doc && doc->ClientCache() ? doc->ClientCache()->GetCustomFieldDefinitions(nullptr) : nullptr;
        if (only->GetDoesFilterContainDeletedCustomFields(fields.get())) m_labelWarning->show();
    }
    const bool one = selected == 1;
    m_buttonEdit->setEnabled(one && !protectedSelection);
    m_buttonDelete->setEnabled(selected > 0 && !protectedSelection);
    // Depends on the user's rights and not on the filter: one that may not be edited can still be
    // duplicated.
    m_buttonDuplicate->setEnabled(one && (m_mayEditPrivate || m_mayManagePublic));
    // With 5 rows, row 0 disables Top and Move Up, and row 4 disables Move Down and Bottom; a sole
    // row disables all four.
    m_buttonTop->setEnabled(one && row > 0);
    m_buttonUp->setEnabled(one && row > 0);
    m_buttonDown->setEnabled(one && row < count - 1);
    m_buttonBottom->setEnabled(one && row < count - 1);
    m_buttonAdd->setEnabled(true);
}

// ---------------------------------------------------------------- changes

bool CMOXFiltersDlg::RunEditor(const CMOXNamedFilter* filter) {
    // The editor gets a clone, so the filter in m_filters stays as it is; null starts a new
    // filter.
    const std::unique_ptr<CMOXNamedFilter> copy(filter ? filter->Clone() : nullptr);
    CMOXNamedFilter* chosen = copy.get();
    CMOXFilterEditDlg editor(GetClientDoc(), false, chosen, this);
    // After OK "chosen" points at the editor's own working filter, which dies with the editor on
    // return. It is therefore only tested for null, and callers fetch the stored filter through
    // slotRefresh.
    return editor.exec() == QDialog::Accepted && chosen;
}

void CMOXFiltersDlg::slotButtonAdd() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms() || !RunEditor(nullptr)) return;
    // The refresh appends the new filter's id to m_order, so the order has to be written on Close.
    m_orderChanged = true;
    // The old row count is the index of the row to be appended: with 4 rows (0 to 3) the new one
    // is row 4. Set before the refresh, which selects it.
    m_selectedRow = m_treeFilters->topLevelItemCount();
    slotRefresh();
    m_treeFilters->scrollToBottom();
}

void CMOXFiltersDlg::slotButtonEdit() {
    // A double click comes here without the button, so its enabled state has to be checked.
    if (!m_buttonEdit->isEnabled()) return;
    const CMOXNamedFilter* filter = GetCurrentSelectedFilter();
    if (!filter || !RunEditor(filter)) return;
    // The order is the same, but a changed name or access must also make the caller refill its
    // filter boxes, and this flag is what the caller asks.
    m_orderChanged = true;
    slotRefresh();
}

void CMOXFiltersDlg::slotButtonDuplicate() {
    const CMOXNamedFilter* filter = GetCurrentSelectedFilter();
    if (!filter) return;
    std::unique_ptr<CMOXNamedFilter> copy(filter->Clone());
    // The copy must not go into the editor with the record id and the name of the filter it was
    // made from.
    copy->SetDBRecordID(0xFFFFFFFFu);
    copy->m_name = CZQString();
    if (!RunEditor(copy.get())) return;
    m_orderChanged = true;
    m_selectedRow = m_treeFilters->topLevelItemCount();
    slotRefresh();
    m_treeFilters->scrollToBottom();
    m_buttonDuplicate->setFocus();
}

void CMOXFiltersDlg::slotButtonDelete() {
    // The Delete key calls this directly, so a disabled button has to stop it here.
    if (!m_buttonDelete->isEnabled()) return;
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->ClientCache() || !doc->Comms()) return;
    CVRMessageBox ask(CZQString("Are you sure you want to delete the selected filters?\nThere is no undo available."),
                      this, g_ppixmapMain, CVRMessageBox::MBNo, CVRMessageBox::MBYes);
    if (ask.exec() != CVRMessageBox::MBYes) return;
    // Plain ids, which stay usable after the refresh has deleted the filters; they are needed
    // again to clean m_order.
    const QList<uint32_t> ids = GetSelectedFilterIDs();
    CAdvDynamicArray array(4);
    for (uint32_t id : ids) array.AddUInt32(id);
    const uint8_t status = doc->ClientCache()->DeleteNamedFilters(array);
    const CMOXResult result = doc->Comms()->ResultOf(status);
    MOXShowFailure(this, CZQString("Error deleting filter: "), result);
    // The order changes only for filters the server did delete: a refused
    // delete leaves them where they were.
    if (result.Ok()) {
        for (uint32_t id : ids) m_order.removeAll(id);
        m_orderChanged = true;
    }
    // Runs after a failure too, so the rows follow the list the cache then returns.
    slotRefresh();
}

// A row of -1 (nothing selected) does nothing. The position is clamped to the list. Moving row 2
// to position 0 turns m_order 3, 9, 5 into 5, 3, 9; the redraw then builds the rows from it and
// selects row 0.
void CMOXFiltersDlg::MoveSelectedTo(int row, int position, QPushButton* focus, QPushButton* fallback) {
    if (row < 0 || row >= m_order.size()) return;
    position = std::max(0, std::min(position, static_cast<int>(m_order.size()) - 1));
    m_order.move(row, position);
    m_selectedRow = position;
    m_orderChanged = true;
    slotRedrawFiltersList();
    slotUpdateButtonEnables();
    // Tested only after the buttons were updated: Move Up from row 1 ends at row 0, where Move Up
    // is disabled, so the focus goes to Move Down.
    if (focus->isEnabled())
        focus->setFocus();
    else if (fallback)
        fallback->setFocus();
}

int CMOXFiltersDlg::SelectedRow() {
    GetCurrentSelectedFilter();
    return m_selectedRow;
}

void CMOXFiltersDlg::slotMoveTop() {
    // At row 0 Top and Move Up are disabled, so the focus goes to Move Down.
    MoveSelectedTo(SelectedRow(), 0, m_buttonDown, nullptr);
    m_treeFilters->scrollToTop();
}

void CMOXFiltersDlg::slotMoveUp() {
    const int row = SelectedRow();
    MoveSelectedTo(row, row - 1, m_buttonUp, m_buttonDown);
}

void CMOXFiltersDlg::slotMoveDown() {
    const int row = SelectedRow();
    MoveSelectedTo(row, row + 1, m_buttonDown, m_buttonUp);
}

void CMOXFiltersDlg::slotMoveBottom() {
    // Without a list the position is 0, but then no row is selected and nothing moves.
    MoveSelectedTo(SelectedRow(), m_filters ? static_cast<int>(m_filters->GetCount()) - 1 : 0, m_buttonUp, nullptr);
    m_treeFilters->scrollToBottom();
}
