/*
 * Lists the files of a pending rollback and carries it out for the selected rows or for all of
 * them. exec fills the list from m_results, each row holding a raw pointer to its record.
 * RollbackRows and slotForceRemove send files to the server and pass the answers to ApplyReply,
 * which retires the row through RolledBack, reports a failure, or stores the new status and
 * rewrites the row. slotSelectionChanged then works out the buttons from the rows. The remaining
 * slots read the rows for differences, history, properties and reports.
 */
#include "foundation/text/ZQShownName.h"
#include "gui/operations/CRollbackPromoteRebaseResultsDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "comms/MOXPromoteRebaseRollback.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/framework/widgets/models/MOXSortKeys.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXUserDetail.h"
#include "records/CRollbackFileResult.h"
#include "records/MOXCmdStatus.h"
#include "gui/framework/coreqt/ShownNameQt.h"

// The properties dialog over one file or repository; a file's dialog that
// ended the session sets logoff (CRollbackPromoteRebaseResultsInfo.cpp).
bool MOXOpenRollbackFileProperties(CMOXClientDoc* doc, const CMOXFileListObj& file, const CZQString& branch,
                                   QWidget* parent, bool* logoff);

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RollbackPromoteRebaseResults", text); }

constexpr int kRecordRole = Qt::UserRole;
constexpr int kIconKeyRole = Qt::UserRole + 1;

// Decides whether a row can switch on the two rollback buttons. GetItems sorts the rows by its own
// tests when a run starts, so a new status has to be considered in both places.
bool IsRollbackable(int32_t status) {
    return status == kRollbackRestore || status == kRollbackRemove || status == kRollbackChanges ||
           status == kRollbackResetFlag;
}

// The warning icon marks files that an ordinary rollback leaves out but that have a button of
// their own. The default case gives the error icon to denied and unrecoverable files and to a
// status unknown here.
QPixmap* PixmapFor(int32_t status) {
    switch (status) {
        case kRollbackDone:
        case kRollbackNotChanged:
        case kRollbackRestore:
        case kRollbackRemove:
        case kRollbackChanges:
        case kRollbackResetFlag: return g_ppixmapListOk;
        case kRollbackForceRemove:
        case kRollbackManualMerge: return g_ppixmapListWarning;
        default: return g_ppixmapListError;
    }
}

CZQString FullPathOf(const CRollbackFileResult& record) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(record.m_repositoryPath, record.m_name, path);
    return path;
}

// Format 0 gives CR/LF; another format, or no document at all, gives a bare LF.
QString LineEnd(const CMOXClientDoc* doc) { return doc && doc->GetEOLFormat() == 0 ? "\r\n" : "\n"; }

}  // namespace

// ---------------------------------------------------------------- rows

CRollbackFileResult* CRollbackPromotRebaseResultsListItem::Record() const {
    // Null before SetRecord and again after RolledBack has released the record, so callers have to
    // test the result.
    return static_cast<CRollbackFileResult*>(data(0, kRecordRole).value<void*>());
}

// The row only borrows the record: deleting the row, or clearing the list, leaves the record
// alone.
void CRollbackPromotRebaseResultsListItem::SetRecord(CRollbackFileResult* record) {
    setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(record)));
}

// Both rows must be of this class, because other is cast without a check; exec creates no other
// kind of row in the list.
bool CRollbackPromotRebaseResultsListItem::operator<(const QTreeWidgetItem& other) const {
    const QTreeWidget* tree = treeWidget();
    int column = tree ? tree->sortColumn() : 0;
    // The header's own primary column wins over the tree's sort column when one is set, so that
    // the order follows the keys Resort passes on.
    if (tree)
        if (auto* header = qobject_cast<CVRQCustSortHeaderView*>(tree->header()))
            if (header->m_primarySortCol >= 0) column = header->m_primarySortCol;
    const auto& row = static_cast<const CRollbackPromotRebaseResultsListItem&>(other);
    const auto compare = [this, &other, &row](int on) {
        if (on == CRollbackPromoteRebaseResultsDlg::kColumnStatus) {
            const QVariant mine = data(0, kIconKeyRole), theirs = other.data(0, kIconKeyRole);
            if (mine.type() == theirs.type()) return MOXOrderOf(mine.toInt(), theirs.toInt());
        } else if (on == CRollbackPromoteRebaseResultsDlg::kColumnVersion) {
            // Compared as numbers, so version 10 comes after 9; as text it would come before.
            return MOXOrderOf(text(on).toInt(), other.text(on).toInt());
        } else if (on == CRollbackPromoteRebaseResultsDlg::kColumnDateTime && Record() && row.Record()) {
            // The shown date is a formatted local time that need not sort in time order, so the
            // timestamps are compared instead. A row that has lost its record falls through to its
            // text.
            return MOXOrderOf(Record()->m_timestamp, row.Record()->m_timestamp);
        }
        const QString a = text(on), b = other.text(on);
        // Case is ignored first and used only to break a tie, so "a.txt" and "A.txt" stand
        // together yet still have a fixed order.
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? (folded < 0 ? -1 : 1) : MOXOrderOf(a, b);
    };
    return MOXCompareOnColumn(column, compare) < 0;
}

// ---------------------------------------------------------------- dialog

CRollbackPromoteRebaseResultsDlg::CRollbackPromoteRebaseResultsDlg(QWidget* parent, CMOXClientDoc* doc,
                                                                   eRollbackType type, const CZQString& source,
                                                                   const CZQString& destination,
                                                                   CRollbackFileResultList* results,
                                                                   const CZQString& comment, uint32_t ownerId,
                                                                   const CMOXUserDetailList* users)
    : CMOXDialog(doc,
                 type == kRollbackPromote ? kMOXDialogType_RollbackPromoteResultsDlg
                                          : kMOXDialogType_RollbackRebaseResultsDlg,
                 parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_type(type),
      m_source(source),
      m_ownerId(ownerId),
      m_destination(destination),
      m_results(results),
      m_comment(comment),
      m_users(users) {
    setModal(true);
    m_requestedWidth = 600;
    m_requestedHeight = 400;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    // BuildForm must come first: InitializeControls connects the buttons and configures the list
    // that it creates.
    BuildForm();
    InitializeControls();
}

CRollbackPromoteRebaseResultsDlg::~CRollbackPromoteRebaseResultsDlg() = default;

void CRollbackPromoteRebaseResultsDlg::BuildForm() {
    setObjectName(QStringLiteral("RollbackPromoteRebaseResults"));
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Rollback promote or rebase results dialog"));
    setAccessibleDescription(Tr("Use this dialog to view rollback promote or rebase results"));
    auto* grid = new QGridLayout(this);
    m_listResults = new CMOXTreeWidget(this, false);
    m_listResults->setAccessibleName(Tr("Results list"));
    m_listResults->setAccessibleDescription(Tr("Results"));
    // Gives the buttons their common look and behaviour. The shortcut and the icon may be null, as
    // for Close, and are then left unset.
    auto button = [this](const char* text, const char* shortcut, QPixmap* icon, const char* name,
                         const char* description) {
        auto* b = new QPushButton(Tr(text), this);
        if (shortcut) b->setShortcut(QKeySequence(Tr(shortcut)));
        if (icon) b->setIcon(QIcon(*icon));
        b->setAccessibleName(Tr(name));
        b->setAccessibleDescription(Tr(description));
        b->setMinimumSize(100, 25);
        b->setFocusPolicy(Qt::WheelFocus);
        // Keeps Enter from pressing a button by accident, which matters here because some of them
        // change files on the server.
        b->setAutoDefault(false);
        SetQtMacSizeFix(b);
        return b;
    };
    m_buttonDifferences = button("&Differences...", "Alt+D", g_ppixmapDifferences, "differences push button", "differences");
    m_buttonHistory = button("&History...", "Alt+H", g_ppixmapHistory, "history push button", "history");
    m_buttonProperties = button("Info", nullptr, g_ppixmapProperties, "properties push button", "properties");
    m_buttonRollback = button("&Rollback", "Alt+R", g_ppixmapRollback, "rollback push button", "rollback");
    m_buttonMergeLocally =
        button("&Merge Locally...", "Alt+M", g_ppixmapMerge, "merge locally push button", "merge locally");
    m_buttonForceRemove =
        button("&Force Remove", "Alt+F", g_ppixmapRemoveFiles, "force remove push button", "force remove");
    m_buttonRollbackAll =
        button("Rollback &All", "Alt+A", g_ppixmapRollbackMulti, "rollback all push button", "rollback all");
    m_buttonClose = button("Close", nullptr, nullptr, "close push button", "close rollback promote or rebase results");
    m_buttonSaveAs = button("&Save As...", "Alt+S", g_ppixmapSave, "save as push button", "save as");
    m_buttonPrint = button("&Print...", "Alt+P", g_ppixmapPrint, "print push button", "print");
    auto* column = new QVBoxLayout();
    for (QPushButton* b : {m_buttonDifferences, m_buttonHistory, m_buttonProperties}) column->addWidget(b);
    // The fixed gaps divide the column into viewing, acting on the selection, and acting on the
    // whole list.
    column->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
    for (QPushButton* b : {m_buttonRollback, m_buttonMergeLocally, m_buttonForceRemove}) column->addWidget(b);
    column->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
    column->addWidget(m_buttonRollbackAll);
    // The stretch takes up the spare height, which pushes Close to the bottom of the column.
    column->addStretch(1);
    column->addWidget(m_buttonClose);
    auto* below = new QHBoxLayout();
    below->addWidget(m_buttonSaveAs);
    below->addWidget(m_buttonPrint);
    below->addStretch(1);
    grid->addWidget(m_listResults, 0, 0);
    grid->addLayout(column, 0, 1);
    grid->addLayout(below, 1, 0);
    // A wider window widens the list, not the buttons.
    grid->setColumnStretch(0, 1);
    for (QPushButton* b : {m_buttonDifferences, m_buttonHistory, m_buttonProperties, m_buttonRollback,
                           m_buttonMergeLocally, m_buttonForceRemove, m_buttonRollbackAll, m_buttonSaveAs,
                           m_buttonPrint})
        SetQtMinimumWidthToSizeHint(b, false);
    QWidget* order[] = {m_listResults, m_buttonDifferences, m_buttonHistory, m_buttonProperties, m_buttonRollback,
                        m_buttonMergeLocally, m_buttonForceRemove, m_buttonRollbackAll, m_buttonSaveAs,
                        m_buttonPrint, m_buttonClose};
    // Each widget is linked to its successor, so the 11 entries make 10 calls; the i + 1 in the
    // condition stops the loop before it reads past the end.
    for (size_t i = 0; i + 1 < sizeof(order) / sizeof(order[0]); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void CRollbackPromoteRebaseResultsDlg::InitializeControls() {
    const bool promote = m_type == kRollbackPromote;
    QString title;
    // Only a promote with an owner ID shows the owner after the source branch; an ID of 0 means
    // there is none to show.
    if (promote && m_ownerId != 0) {
        // The number is the fallback when m_users is null or has no such user: source "ws1", owner
        // 7 and destination "main" then give "Rollback Promote from ws1:7 to main".
        QString owner = QString::number(m_ownerId);
        for (uint32_t i = 1; m_users && i <= m_users->GetCount(); ++i)
            if (const CMOXUserDetail* user = m_users->FetchMOXUserDetailAt(i))
                if (user->GetDBRecordID() == m_ownerId) owner = ToShownQString(user->m_userName);
        // The names go into one arg call, which fills the places in a single pass; with chained
        // calls a name containing "%2" would be taken for a place itself.
        title = Tr("Rollback Promote from %1:%2 to %3").arg(ToShownQString(m_source), owner, ToShownQString(m_destination));
    } else {
        title = Tr("Rollback %1 from %2 to %3")
                    .arg(promote ? Tr("Promote") : Tr("Rebase"), ToShownQString(m_source), ToShownQString(m_destination));
    }
    setWindowTitle(title);
    if (QPixmap* icon = promote ? g_ppixmapRollbackPromote : g_ppixmapRollbackRebase) setWindowIcon(*icon);
    m_listResults->setRootIsDecorated(false);
    m_listResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listResults->setHeaderLabels({Tr("Status"), Tr("File"), Tr("Version"), Tr("Date/Time"), Tr("Reason")});
    // The list starts sorted by file, with -1 for no secondary column; exec's Resort then reads
    // the current keys from the header.
    m_listResults->Sort(kColumnFile, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    connect(m_listResults, &QTreeWidget::itemSelectionChanged, this,
            &CRollbackPromoteRebaseResultsDlg::slotSelectionChanged);
    connect(m_buttonDifferences, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotDifferences);
    connect(m_buttonHistory, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotHistory);
    connect(m_buttonProperties, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotProperties);
    connect(m_buttonRollback, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotRollback);
    connect(m_buttonRollbackAll, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotRollbackAll);
    connect(m_buttonForceRemove, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotForceRemove);
    connect(m_buttonMergeLocally, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotMergeLocally);
    connect(m_buttonSaveAs, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotSaveAs);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CRollbackPromoteRebaseResultsDlg::slotPrint);
    // Close ends in reject even after files were rolled back, so the dialog's result does not tell
    // whether something changed; m_changesMade does.
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Goes by the dialog type the constructor passed to the base class, so a promote and a rebase open
// different help topics.
CZQString CRollbackPromoteRebaseResultsDlg::GetF1HelpAlias() {
    return CZQString(GetDialogType() == kMOXDialogType_RollbackRebaseResultsDlg ? "Rollback Rebase"
                                                                                 : "Rollback Promote");
}

// Static, so the kind of rollback comes in as a parameter; it alters only the texts for a finished
// file and for a flag reset. An unknown status gives an empty text.
CZQString CRollbackPromoteRebaseResultsDlg::GetStatusDescription(const CRollbackFileResult& record, bool promote) {
    switch (record.m_status) {
        case kRollbackUnrecoverable: return CZQString("Unrecoverable error");
        case kRollbackDone:
            return CZQString(promote ? "File promote rolled back successfully" : "File rebase rolled back successfully");
        case kRollbackNotChanged: return CZQString("File not changed");
        case kRollbackRestore: return CZQString("File needs to be restored");
        case kRollbackRemove: return CZQString("File needs to be removed");
        case kRollbackForceRemove: return CZQString("File needs to be removed forcefully");
        case kRollbackChanges: return CZQString("Changes need to be rolled out");
        case kRollbackManualMerge: return CZQString("Manual merge required");
        case kRollbackResetFlag: return CZQString(promote ? "File needs promote flag reset" : "File needs rebase flag reset");
        case kRollbackTriggerDenied: {
            CZQString text("Denied by trigger: ");
            // For a denied file the trigger's explanation is read from the record's checkout
            // directory text; when that is null only the prefix is shown.
            if (const CZQString* why = record.GetCheckoutWorkDir()) text += *why;
            return text;
        }
        default: return CZQString();
    }
}

// Rewrites the cells from the record and is used both when exec fills the list and when ApplyReply
// changes a status, so the icon and the reason cannot drift apart.
void CRollbackPromoteRebaseResultsDlg::SetRowTexts(CRollbackPromotRebaseResultsListItem& row) const {
    const CRollbackFileResult* record = row.Record();
    // A retired row has no record; its cells are left as they are.
    if (!record) return;
    QPixmap* pixmap = PixmapFor(record->m_status);
    row.setIcon(kColumnStatus, pixmap ? QIcon(*pixmap) : QIcon());
    row.setData(kColumnStatus, kIconKeyRole, QVariant(qint64(pixmap ? pixmap->cacheKey() : 0)));
    // A repository row shows its own path alone, since there is no file name to append.
    row.setText(kColumnFile,
                ToShownQString(record->IsRepository() ? record->m_repositoryPath : FullPathOf(*record)));
    row.setText(kColumnVersion, ToShownQString(record->m_version));
    row.setTextAlignment(kColumnVersion, Qt::AlignCenter);
    CZQString when;
    record->m_timestamp.GetShortDateTimeLocal(when, false, false);
    row.setText(kColumnDateTime, ToQString(when));
    row.setText(kColumnReason, ToQString(GetStatusDescription(*record, m_type == kRollbackPromote)));
}

// Refuses to open without a document, both branch names and the results, which the loop below and
// the slots use without further tests. An empty result list is allowed and shows no rows.
int CRollbackPromoteRebaseResultsDlg::exec() {
    if (!GetClientDoc() || m_source.IsEmpty() || m_destination.IsEmpty() || !m_results) return QDialog::Rejected;
    m_listResults->clear();
    // Positions in m_results start at 1, and one without a record gets no row.
    for (uint32_t i = 1; i <= m_results->GetCount(); ++i) {
        CRollbackFileResult* record = m_results->FetchRollbackFileResultAt(i);
        if (!record) continue;
        auto* row = new CRollbackPromotRebaseResultsListItem(m_listResults);
        row->SetRecord(record);
        SetRowTexts(*row);
    }
    // Sorted only after the rows have their texts and records, since the comparison reads both.
    Resort();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listResults, -1);
    // Called directly because the buttons need their first state even if filling the list caused
    // no selection signal.
    slotSelectionChanged();
    return CMOXDialog::exec();
}

// Walks the rows from the top down, so with several selected the topmost one is returned; the
// order of selectedItems is not relied on.
CRollbackPromotRebaseResultsListItem* CRollbackPromoteRebaseResultsDlg::FirstSelected() const {
    for (int i = 0; i < m_listResults->topLevelItemCount(); ++i)
        if (m_listResults->topLevelItem(i)->isSelected())
            return static_cast<CRollbackPromotRebaseResultsListItem*>(m_listResults->topLevelItem(i));
    return nullptr;
}

// For commands that make sense for a single file only: two or more selected rows give null, just
// as none does.
CRollbackPromotRebaseResultsListItem* CRollbackPromoteRebaseResultsDlg::OnlySelected() const {
    return GetSelectedCount() == 1 ? FirstSelected() : nullptr;
}

int CRollbackPromoteRebaseResultsDlg::GetSelectedCount() const {
    return m_listResults->selectedItems().size();
}

// Despite the name, several selected rows do not give null: the topmost one's record is returned.
// OnlySelected is the strict test.
CRollbackFileResult* CRollbackPromoteRebaseResultsDlg::GetSingleSelectedItemData() const {
    CRollbackPromotRebaseResultsListItem* row = FirstSelected();
    return row ? row->Record() : nullptr;
}

// Sets both outputs or neither: a selected row without a record gives false and a null row as
// well, so callers can rely on the pair.
bool CRollbackPromoteRebaseResultsDlg::GetSingleSelectedItemLVItemAndData(
    CRollbackPromotRebaseResultsListItem*& row, CRollbackFileResult*& record) const {
    row = OnlySelected();
    record = row ? row->Record() : nullptr;
    if (!record) row = nullptr;
    return record != nullptr;
}

// Must run after each change of selection and after each change of a row's status, because the
// buttons depend on both. The rollback slots therefore call it themselves.
void CRollbackPromoteRebaseResultsDlg::slotSelectionChanged() {
    CRollbackPromotRebaseResultsListItem* one = OnlySelected();
    const CRollbackFileResult* record = one ? one->Record() : nullptr;
    // -1 is used when there is not exactly one selected row with a record, so the comparisons
    // below need no null test of their own.
    const int32_t status = record ? record->m_status : -1;
    // Files still to be restored or removed are left out, as the command compares two neighbouring
    // versions of a file.
    m_buttonDifferences->setEnabled(record && status != kRollbackRestore && status != kRollbackRemove &&
                                    status != kRollbackForceRemove);
    m_buttonHistory->setEnabled(one != nullptr);
    m_buttonProperties->setEnabled(one != nullptr);
    m_buttonMergeLocally->setEnabled(status == kRollbackManualMerge);
    m_buttonForceRemove->setEnabled(status == kRollbackForceRemove);
    // any covers the whole list and drives Rollback All; some also needs the row to be selected
    // and drives Rollback. One eligible row that is not selected enables only Rollback All.
    bool some = false, any = false;
    for (int i = 0; i < m_listResults->topLevelItemCount(); ++i) {
        auto* row = static_cast<CRollbackPromotRebaseResultsListItem*>(m_listResults->topLevelItem(i));
        if (row->isDisabled() || !row->Record() || !IsRollbackable(row->Record()->m_status)) continue;
        any = true;
        some = some || row->isSelected();
    }
    m_buttonRollback->setEnabled(some);
    m_buttonRollbackAll->setEnabled(any);
    m_buttonSaveAs->setEnabled(m_listResults->topLevelItemCount() > 0);
    m_buttonPrint->setEnabled(m_listResults->topLevelItemCount() > 0);
}

// Finds the encoding that the file's mainline sets for its file type. The mainline comes from the
// root of the repository path; without a cache or options the result stays empty.
CZQString CRollbackPromoteRebaseResultsDlg::EncodingFor(const CRollbackFileResult& record) const {
    CZQString encoding, mainline;
    GetRootFromRepoPath(FullPathOf(record), mainline);
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    // The shared pointer keeps the options alive while they are read. The cast is needed because
    // this method is const and the cache is given the dialog as a non-const widget.
    const std::shared_ptr<CMOXMainlineOptions> options =
        cache ? cache->GetMainlineOptions(mainline, false, const_cast<CRollbackPromoteRebaseResultsDlg*>(this))
              : nullptr;
    if (options) options->GetEncodingForFileType(record.m_fileType, encoding);
    return encoding;
}

void CRollbackPromoteRebaseResultsDlg::slotDifferences() {
    // The slots for differences, history and properties each take the topmost selected row and
    // test its record again, so they do not depend on the button state alone.
    CRollbackPromotRebaseResultsListItem* row = FirstSelected();
    const CRollbackFileResult* record = row ? row->Record() : nullptr;
    if (!record || record->IsRepository() || record->m_status == kRollbackRestore ||
        record->m_status == kRollbackRemove)
        return;
    // The change is shown as the step from the version before it: a record at version 5 compares 4
    // with 5. Version 1 has no predecessor, so nothing opens.
    const int version = record->m_version.AtoI();
    if (version < 2) return;
    const CZQString previous(QString::number(version - 1).toUtf8().constData());
    const CZQString path = FullPathOf(*record);
    // Branch and path are the same on both sides; only the version differs.
    GetClientDoc()->LaunchDiff(this, m_destination, m_destination, path, path, previous, record->m_version,
                               record->m_fileType, EncodingFor(*record), 1, CZQString());
}

void CRollbackPromoteRebaseResultsDlg::slotHistory() {
    CRollbackPromotRebaseResultsListItem* row = FirstSelected();
    const CRollbackFileResult* record = row ? row->Record() : nullptr;
    if (!record) return;
    // The history is read under the wait cursor; the dialog runs without it.
    CVRChangeCursor wait(Qt::WaitCursor);
    CMOXHistoryDlg history(GetClientDoc(), this, false, true, false, false);
    history.SetItemToHistory(m_destination, false, record, record);
    // Takes the user straight to the version this rollback is about.
    history.PreSelectForChangelistEvent(CZQString(), record->m_version);
    wait.UnsetOverrideCursor();
    history.exec();
}

void CRollbackPromoteRebaseResultsDlg::slotProperties() {
    CRollbackPromotRebaseResultsListItem* row = FirstSelected();
    const CRollbackFileResult* record = row ? row->Record() : nullptr;
    if (!record) return;
    MOXOpenRollbackFileProperties(GetClientDoc(), *record, m_destination, this, &m_logoffRequested);
    // When the properties dialog ended the session this dialog must close too, since its remaining
    // commands need the connection. The flag stays set for whoever opened the dialog.
    if (m_logoffRequested) reject();
}

// Splits the rows into those to send and four counts of those left out. The counts start again at
// zero, while rows is only appended to, so callers pass it empty. Retired rows are skipped and
// counted nowhere.
void CRollbackPromoteRebaseResultsDlg::GetItems(Rows& rows, int& errors, int& merges, int& forced, int& triggers,
                                                bool selectedOnly) const {
    errors = merges = forced = triggers = 0;
    for (int i = 0; i < m_listResults->topLevelItemCount(); ++i) {
        auto* row = static_cast<CRollbackPromotRebaseResultsListItem*>(m_listResults->topLevelItem(i));
        if (row->isDisabled() || (selectedOnly && !row->isSelected()) || !row->Record()) continue;
        const int32_t status = row->Record()->m_status;
        // Relies on the numeric order of the status values: whatever lies below kRollbackRestore
        // or above kRollbackTriggerDenied counts as an error. Between them, a value not named here
        // is sent to the server, so a new status needs care about where it is placed.
        if (status < kRollbackRestore || status > kRollbackTriggerDenied) ++errors;
        else if (status == kRollbackForceRemove) ++forced;
        else if (status == kRollbackManualMerge) ++merges;
        else if (status == kRollbackTriggerDenied) ++triggers;
        else rows.push_back(row);
    }
}

// Builds the warning about the files GetItems left out; empty when all four counts are zero. With
// selectedOnly, some eligible files, 2 errors and 1 forced removal it reads "Some of the selected
// files cannot be rolled back due to errors or need to be forcefully removed."
CZQString CRollbackPromoteRebaseResultsDlg::LeftOutText(bool selectedOnly, bool someRollbackable, int errors,
                                                        int merges, int forced, int triggers) {
    const bool e = errors > 0, m = merges > 0, f = forced > 0, t = triggers > 0;
    if (!e && !m && !f && !t) return CZQString();
    const char* prefix = selectedOnly ? (someRollbackable ? "Some of the selected files cannot be rolled back"
                                                          : "None of the selected files can be rolled back")
                                      : (someRollbackable ? "Some of the files cannot be rolled back"
                                                          : "The files cannot be rolled back");
    // Holds a whole sentence ending for each of the 15 combinations with at least one reason. The
    // flag columns run error, merge, trigger, forced, which is not the order of the method's
    // parameters.
    static const struct {
        bool e, m, t, f;
        const char* ending;
    } kEndings[] = {
        {true, true, true, true,
         " due to errors, require a manual merge, were denied by a trigger, or need to be forcefully removed."},
        {true, true, false, true, " due to errors, require a manual merge, or need to be forcefully removed."},
        {true, true, true, false, " due to errors, require a manual merge, or were denied by a trigger."},
        {true, false, true, true, " due to errors, were denied by a trigger, or need to be forcefully removed."},
        {false, true, true, true,
         " because they require a manual merge, were denied by a trigger, or need to be forcefully removed."},
        {true, true, false, false, " due to errors or require a manual merge."},
        {true, false, false, true, " due to errors or need to be forcefully removed."},
        {true, false, true, false, " due to errors or were denied by a trigger."},
        {false, true, false, true, " because they require a manual merge or need to be forcefully removed."},
        {false, true, true, false, " because require a manual merge, or were denied by a trigger."},
        {false, false, true, true, " because they need to be forcefully removed, or were denied by a trigger."},
        {true, false, false, false, " due to errors."},
        {false, true, false, false, " because they require a manual merge."},
        {false, false, false, true, " because they need to be forcefully removed."},
        {false, false, true, false, " because they were denied by a trigger."},
    };
    CZQString text(prefix);
    // All four flags must match and no combination occurs twice, so exactly one ending is added.
    for (const auto& row : kEndings)
        if (row.e == e && row.m == m && row.t == t && row.f == f) text += row.ending;
    return text;
}

CMOXPromoteRebaseRollback CRollbackPromoteRebaseResultsDlg::Rollback() const {
    CMOXPromoteRebaseRollback rollback;
    rollback.promote = m_type == kRollbackPromote;
    // Rolled back out of the destination (the branch promoted into, or the
    // rebased one); a promote names the branch it came from and its owner.
    rollback.branch = m_destination;
    if (rollback.promote) {
        rollback.promotedFrom = m_source;
        rollback.promotedFromOwnerId = m_ownerId;
    }
    return rollback;
}

// Appends one entry per row in the same order, which later lets outcomes be matched to rows by
// index. A row without a record stops it with false, and files may then be partly filled, so
// callers must not send it.
bool CRollbackPromoteRebaseResultsDlg::FilesOf(const Rows& rows, std::vector<CMOXRollbackFile>& files) const {
    for (CRollbackPromotRebaseResultsListItem* row : rows) {
        const CRollbackFileResult* record = row->Record();
        if (!record) return false;
        CMOXRollbackFile file;
        file.repository = record->m_repositoryPath;
        file.fileName = record->m_name;
        file.resultTime = record->m_timestamp;
        files.push_back(file);
    }
    return true;
}

// Sorts the list again by the header's keys.
void CRollbackPromoteRebaseResultsDlg::Resort() {
    if (CVRQCustSortHeaderView* header = m_listResults->GetSortHeader())
        m_listResults->Sort(header->m_primarySortCol, header->m_primarySortOrder, header->m_secondarySortCol,
                            header->m_secondarySortOrder);
}

// Retires a row after a successful rollback. It stays visible but disabled, so the user sees what
// was done, and it no longer takes part in later runs.
void CRollbackPromoteRebaseResultsDlg::RolledBack(CRollbackPromotRebaseResultsListItem& row) {
    CRollbackFileResult* record = row.Record();
    // Cleared before the record is deleted, so that nothing that looks at the row can reach freed
    // memory.
    row.SetRecord(nullptr);
    if (record) {
        // The record also leaves m_results before it is deleted, so the list keeps no pointer to
        // it. The search stops at the match because positions shift once an entry is removed.
        for (uint32_t i = 1; i <= m_results->GetCount(); ++i)
            if (m_results->FetchRollbackFileResultAt(i) == record) {
                m_results->RemoveItemsAt(1, i);
                break;
            }
        delete record;
    }
    // Deselected so that the row does not count towards the selection and block commands meant for
    // a single row.
    row.setSelected(false);
    row.setDisabled(true);
    row.setIcon(kColumnStatus, QIcon());
    row.setData(kColumnStatus, kIconKeyRole, QVariant());
    m_changesMade = true;
}

// Turns one answer into a change of its row. Both values matter: status tells how the command
// went, fileStatus what became of the file.
void CRollbackPromoteRebaseResultsDlg::ApplyReply(const CMOXRollbackFileOutcome& reply,
                                                  CRollbackPromotRebaseResultsListItem& row) {
    CRollbackFileResult* record = row.Record();
    if (!record) return;
    const uint8_t status = reply.status;
    const int32_t outcome = reply.fileStatus;
    // After this the record is gone; the early return keeps the code below from touching it.
    if (status == kCmdStatusOK && outcome == kRollbackDone) return RolledBack(row);
    // A failed command is reported and the row keeps its old status, with one exception: a failure
    // other than a validation error whose file outcome is kRollbackUnrecoverable goes on to be
    // shown in the row itself.
    if (status != kCmdStatusOK && (status == kCmdStatusDataValidationError || outcome != kRollbackUnrecoverable)) {
        CZQString prefix;
        prefix.SafeFormat("Error while rolling back %s/%s: ", ZQShownName(record->m_repositoryPath).GetSafeStringPtr(),
                          ZQShownName(record->m_name).GetSafeStringPtr());
        MOXShowFailure(this, prefix, CMOXResult::Of(status, reply.text));
        return;
    }
    // Also reached when the command succeeded but the file is not finished, for example when it
    // now needs a manual merge. The row then shows the new status, and the buttons follow once
    // slotSelectionChanged runs.
    record->m_status = static_cast<eRollbackResult>(outcome);
    SetRowTexts(row);
}

// Does the work of both rollback buttons; selectedOnly chooses the rows and the wording of the
// warning.
void CRollbackPromoteRebaseResultsDlg::RollbackRows(bool selectedOnly) {
    Rows rows;
    int errors = 0, merges = 0, forced = 0, triggers = 0;
    GetItems(rows, errors, merges, forced, triggers, selectedOnly);
    const CZQString warning = LeftOutText(selectedOnly, !rows.empty(), errors, merges, forced, triggers);
    // Only informs: once the message is closed the run goes on with the rows that are left.
    if (!warning.IsEmpty()) VRMessageBox(warning, this, QMessageBox::Warning);
    CMOXClientDoc* doc = GetClientDoc();
    std::vector<CMOXRollbackFile> files;
    // With no eligible row no connection is opened, but the buttons are still brought up to date
    // at the end.
    if (!rows.empty() && FilesOf(rows, files)) {
        CMOXConnectionScope connection(doc);
        if (connection.IsConnected()) {
            std::vector<CMOXRollbackFileOutcome> outcomes;
            const CMOXResult result =
                MOXRollbackPromoteRebaseFiles(*doc->Comms(), Rollback(), m_comment, false, files, outcomes);
            MOXShowFailure(this, CZQString("Error rolling back changes: "), result);
            if (!outcomes.empty()) {
                // outcomes[i] answers files[i], which was built from rows[i]. Both bounds are
                // tested because there may be fewer outcomes than rows; rows without an answer
                // stay as they were.
                for (size_t i = 0; i < outcomes.size() && i < rows.size(); ++i) ApplyReply(outcomes[i], *rows[i]);
                if (selectedOnly) Resort();
            }
            // The run of transactions ends once the replies are applied.
            if (result.status != kCmdStatusCommunicationError) doc->Comms()->DoneWithMultipleTransactions();
        }
    }
    slotSelectionChanged();
}

void CRollbackPromoteRebaseResultsDlg::slotRollback() { RollbackRows(true); }
void CRollbackPromoteRebaseResultsDlg::slotRollbackAll() { RollbackRows(false); }

// Works on a single row, so each forced removal is a separate decision by the user. The status is
// tested again here in addition to the button's state.
void CRollbackPromoteRebaseResultsDlg::slotForceRemove() {
    CMOXConnectionScope connection(GetClientDoc());
    if (!connection.IsConnected()) return;
    CMOXClientDoc* doc = GetClientDoc();
    CRollbackPromotRebaseResultsListItem* row = OnlySelected();
    if (row && row->Record() && row->Record()->m_status == kRollbackForceRemove) {
        std::vector<CMOXRollbackFile> files;
        if (FilesOf({row}, files) && files.size() == 1) {
            CMOXRollbackFileOutcome outcome;
            bool answered = false;
            // Sent with true where RollbackRows passes false, which is what sets the forced
            // removal apart from an ordinary rollback.
            MOXRollbackPromoteRebaseFile(*doc->Comms(), Rollback(), m_comment, true, files[0], outcome, answered);
            // outcome means something only if the server answered; otherwise the row is left
            // unchanged.
            if (answered) ApplyReply(outcome, *row);
            slotSelectionChanged();
        }
    }
}

// Appends a title, the window title and one tab-separated line per row, in the order shown on
// screen. Retired rows are included, since their texts are still there.
void CRollbackPromoteRebaseResultsDlg::GetListAsText(CZQGrowString& text) const {
    const QString end = LineEnd(GetClientDoc());
    QString out = QStringLiteral("Tavrin MOX Rollback %1 Report").arg(m_type == kRollbackPromote ? "Promote" : "Rebase");
    out += end + end + windowTitle() + end + end;
    for (int i = 0; i < m_listResults->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_listResults->topLevelItem(i);
        QStringList cells;
        // Starts at the file column because the status column holds only an icon; the reason
        // column gives the status in words.
        for (int c = kColumnFile; c <= kColumnReason; ++c) cells << ToQString(VRTabField(row->text(c)));
        out += cells.join(QLatin1Char('\t')) + end;
    }
    text += CZQStringFromQString(out);
}

// Serves both saving and printing, with the same columns as the text report and the version
// aligned to the right.
void CRollbackPromoteRebaseResultsDlg::GetListAsHTML(CZQGrowString& text) const {
    const QString end = LineEnd(GetClientDoc());
    // Each cell and title passes through this, so that a file name with "<" or "&" shows as text
    // and does not become markup.
    auto html = [](const QString& cell) { return ToQString(VRHtmlText(cell)); };
    QString out = QStringLiteral("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                 "charset=UTF-8\"><title>Tavrin MOX Rollback %1 Report</title></head>")
                      .arg(m_type == kRollbackPromote ? "Promote" : "Rebase");
    out += end + "<body>" + end + "<h3><center>" + html(windowTitle()) + "</center></h3>" + end + "<table border>" + end;
    const QTreeWidgetItem* header = m_listResults->headerItem();
    // Columns 1 to 4 of the header match the four cells written per row below; a new column has to
    // be added in both places.
    out += QStringLiteral("<tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th></tr>")
               .arg(html(header->text(1)), html(header->text(2)), html(header->text(3)), html(header->text(4))) +
           end;
    for (int i = 0; i < m_listResults->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_listResults->topLevelItem(i);
        out += "<tr><td>" + html(row->text(kColumnFile)) + "</td><td align=\"right\">" +
               html(row->text(kColumnVersion)) + "</td><td>" + html(row->text(kColumnDateTime)) + "</td><td>" +
               html(row->text(kColumnReason)) + "</td></tr>" + end;
    }
    out += "</table>" + end + "</body></html>";
    text += CZQStringFromQString(out);
}

void CRollbackPromoteRebaseResultsDlg::slotSaveAs() {
    if (m_listResults->topLevelItemCount() == 0) return;
    CZQString path;
    // Preset to tab-delimited and overwritten through the pointer with the user's choice; the
    // second argument lists the two formats on offer.
    int format = kOutputTabDelimited;
    // Leaves before the report is built when the user gives no file.
    if (!OnSaveAs(path, kOutputTabDelimited | kOutputHTML, &format)) return;
    CZQGrowString report;
    if (format == kOutputTabDelimited)
        GetListAsText(report);
    else
        GetListAsHTML(report);
    // Opening and writing fail with different messages, as only the first is likely to be a matter
    // of permissions. A successful save shows nothing.
    const VRSaveOutcome outcome = VRWriteReportFile(path, report);
    if (outcome == VRSaveOutcome::kNotOpened)
        VRMessageBox(CZQString("Unable to open the file for writing. Ensure that the file is writable and that you "
                               "have permission to access it."),
                     this, QMessageBox::Warning);
    else if (outcome == VRSaveOutcome::kNotWritten)
        VRMessageBox(CZQString("An error occurred while attempting to write to the file."), this,
                     QMessageBox::Warning);
}

// Prints the HTML report, so paper and saved file have the same content. An empty list prints
// nothing.
void CRollbackPromoteRebaseResultsDlg::slotPrint() {
    if (m_listResults->topLevelItemCount() == 0) return;
    CZQGrowString html;
    GetListAsHTML(html);
    GetClientDoc()->PrintStringAsHTML(this, html);
}

// ---------------------------------------------------------------- layout

void CRollbackPromoteRebaseResultsDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Declares the dialog's size and the results list's columns as its layout parts. It uses
    // m_listResults, so BuildForm must have run before.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listResults)};
}
