// The source view's filter bar: the filter combo (its filling, order and
// the entry chosen after a refill), the advanced-find entry, "List
// recursively" and the file name search.
#include <QCheckBox>

#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/browse/MOXNamedFilterOrder.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/document/MOXMainWindowHost.h"
#include "records/CMOXNamedFilter.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SourceView", text); }

const char kAllFiles[] = "All Files";
const char kFindFilesResults[] = "Find files results";
constexpr uint32_t kUnsavedFilterID = 0xFFFFFFFF;

// The entries carry bare pointers. All Files holds null, the named filters point into m_filters,
// and the advanced-find entry owns a clone, so only that last one may be deleted through this
// pointer.
CMOXNamedFilter* FilterAt(const QComboBox* combo, int index) {
    return static_cast<CMOXNamedFilter*>(combo->itemData(index).value<void*>());
}

int AdvancedFindIndex(const QComboBox* combo) { return combo->findText(Tr(kFindFilesResults), Qt::MatchExactly); }

bool IsShiftHeld() {
    auto* application = qobject_cast<CMOXApplication*>(QCoreApplication::instance());
    return application && application->IsShiftKeyHeld();
}

}  // namespace

void CMOXSourceView::InitializeFilterBar() {
    m_editFind->setPlaceholderText(Tr("Filename Search"));
    m_editFind->slotResetSearchText();
    m_editFind->setToolTip(Tr("Filename Search"));
    m_comboFilters->setToolTip(Tr("Restrict files shown in the file list by one of the pre-defined filters."));
    UpdateFilterCombo(nullptr, CZQString(), false);
    m_comboFilters->setMinimumWidth(140);
    m_comboFilters->m_resizeOnCommit = false;
    m_checkRecursive->setMinimumHeight(22);
    m_checkRecursive->setToolTip(Tr("View repository children recursively"));
    // toggled also fires when code changes the box, so the methods that set it block its signals.
    // activated comes only from the user, so after setCurrentIndex the code calls
    // slotFilterChanged itself where the choice has to be applied.
    connect(m_checkRecursive, &QCheckBox::toggled, this, &CMOXSourceView::slotRecursiveViewToggled);
    connect(m_comboFilters, QOverload<int>::of(&QComboBox::activated), this, &CMOXSourceView::slotFilterChanged);
    connect(m_editFind, &CVRQSearchLineEdit::signalSearchTextEntered, this, &CMOXSourceView::slotSearchTextEntered,
            Qt::DirectConnection);
}

void CMOXSourceView::ReadFilterOrder() {
    CZQString value;
    // When nothing can be read, the order from the last successful read stays in use.
    if (GetClientDoc() && GetClientDoc()->ReadFilterOrder(value)) m_filterOrder = MOXParseNamedFilterOrder(value);
}

// Refills the combo: "All Files", the saved order's filters, then the rest
// in list order; selects the named entry, else the applied filter's, and
// applies the choice unless it was found unchanged.
void CMOXSourceView::UpdateFilterCombo(const CMOXNamedFilterList* list, const CZQString& selectName,
                                       bool forceApply) {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    // Reading the list from the server announces it, which refills this
    // combo (and may apply a filter) before the read returns: read it before
    // anything of the combo or the applied filter is looked at.
    std::shared_ptr<CMOXNamedFilterList> cached;
    if ((!selectName.IsEmpty() || !list) && cache) cached = cache->GetNamedFilterList(this);
    const CMOXNamedFilter* applied = GetController() ? GetController()->GetCurrentNamedFilter() : nullptr;
    const bool wantByName = !selectName.IsEmpty();
    const bool wantByID = !wantByName && applied;
    // The advanced-find entry owns its filter, which clear() would lose without deleting, so it is
    // taken out first. The combo is emptied before m_filters is replaced, or its entries would
    // point at deleted filters.
    RemoveAdvancedFindFromComboBox();
    m_comboFilters->clear();
    ReadFilterOrder();
    m_comboFilters->addItem(Tr(kAllFiles), QVariant::fromValue<void*>(nullptr));
    if (list)
        m_filters.reset(list->Clone());
    else if (cached)
        m_filters.reset(cached->Clone());
    else
        m_filters.reset();
    int matched = -1;
    const auto add = [&](CMOXNamedFilter* filter) {
        m_comboFilters->addItem(ToShownQString(filter->m_name), QVariant::fromValue<void*>(filter));
        if (matched >= 0) return;
        // The first match wins. Index 0 is All Files, so after the first filter is added count()
        // is 2 and its index is 1.
        if ((wantByName && filter->m_name == selectName) ||
            (wantByID && filter->GetRecordID() == applied->GetRecordID()))
            matched = m_comboFilters->count() - 1;
    };
    if (m_filters)
        for (CMOXNamedFilter* filter : MOXOrderNamedFilters(*m_filters, m_filterOrder)) add(filter);
    const bool wanted = wantByName || wantByID;
    int index = 0;
    if (matched >= 0) {
        index = matched;
    } else if (applied && applied->GetRecordID() == kUnsavedFilterID) {
        // An unsaved filter from the advanced find is not in the list, so its entry is made again
        // here. The entry stores its own clone, and this copy is freed at the end of the block.
        std::unique_ptr<CMOXNamedFilter> copy(applied->Clone());
        AppendAdvancedFindToComboBox(copy.get());
        index = AdvancedFindIndex(m_comboFilters);
    }
    m_comboFilters->setCurrentIndex(index);
    // Example: the applied filter is no longer in the list. wantByID is true, matched stays -1 and
    // index is 0, so found is false and slotFilterChanged(0) clears the filter. Had it been found
    // by its id, without forceApply, it would simply stay applied.
    const bool found = !wanted || matched >= 0;
    if (!(selectName.IsEmpty() && found && !forceApply)) slotFilterChanged(index);
    if (m_mainWindow) m_mainWindow->AdjustMinimumSizesForMaximizedWindow(true);
}

void CMOXSourceView::slotUpdateFilterCombo(const CMOXNamedFilterList* list) {
    // Forced because a filter may have been edited under the same id; slotFilterChanged compares
    // the contents and returns early if nothing differs.
    UpdateFilterCombo(list, CZQString(), true);
}

void CMOXSourceView::AppendAdvancedFindToComboBox(CMOXNamedFilter* filter) {
    if (!filter || m_comboFilters->currentText() == Tr(kFindFilesResults)) return;
    m_comboFilters->addItem(Tr(kFindFilesResults));
    const int index = AdvancedFindIndex(m_comboFilters);
    m_comboFilters->setCurrentIndex(index);
    // The clone belongs to the entry until RemoveAdvancedFindFromComboBox deletes it, so the
    // caller keeps its own filter.
    m_comboFilters->setItemData(index, QVariant::fromValue<void*>(filter->Clone()));
}

void CMOXSourceView::RemoveAdvancedFindFromComboBox() {
    const int index = AdvancedFindIndex(m_comboFilters);
    if (index < 0) return;
    delete FilterAt(m_comboFilters, index);
    m_comboFilters->removeItem(index);
}

void CMOXSourceView::slotFilterChanged(int index) {
    ResizeTopBarControls();
    CVRChangeCursor wait(Qt::WaitCursor);
    const int advanced = AdvancedFindIndex(m_comboFilters);
    // The advanced-find entry goes as soon as another one is chosen. It is the last entry, so
    // removing it leaves the chosen index valid; the filter is read from the combo only
    // afterwards.
    if (advanced >= 0 && index != advanced) RemoveAdvancedFindFromComboBox();
    // Holding Shift flips the recursive box along with the choice, so the early returns for an
    // unchanged filter do not apply then.
    const bool shift = IsShiftHeld();
    const int current = m_comboFilters->currentIndex();
    CMOXNamedFilter* chosen = current >= 0 ? FilterAt(m_comboFilters, current) : nullptr;
    CMOXCommonBranchRepoFileViewController* controller = GetController();
    if (!controller) return;
    CMOXNamedFilter* applied = controller->GetCurrentNamedFilter();
    if (chosen) {
        if (!shift && chosen->CompareFilters(applied)) return;
        // The controller gets a clone of its own, since the original in m_filters is deleted at
        // the next refill.
        controller->SetCurrentNamedFilter(chosen->Clone());
    } else {
        if (!applied && !shift) return;
        controller->SetCurrentNamedFilter(nullptr);
    }
    if (shift) {
        const QSignalBlocker block(m_checkRecursive);
        m_checkRecursive->setChecked(!m_checkRecursive->isChecked());
    }
    ApplyAppliedFilter();
}

// The controller's applied filter (recursive as the check box) shown.
void CMOXSourceView::ApplyAppliedFilter() {
    // Callers have to test the controller first, and set the filter and the check box before the
    // call, as both are read here.
    CMOXCommonBranchRepoFileViewController* controller = GetController();
    CMOXNamedFilter* applied = controller->GetCurrentNamedFilter();
    if (applied) applied->m_recursive = m_checkRecursive->isChecked();
    controller->UpdateFileViewWithNewFilter(applied, m_checkRecursive->isChecked());
    m_pFileDetailTabs->slotFileListSelectionChanged();
    slotUpdateStatusBarSelectionText();
}

void CMOXSourceView::slotDoAdvancedFilter() {
    CMOXCommonBranchRepoFileViewController* controller = GetController();
    if (!controller) return;
    std::unique_ptr<CMOXNamedFilter> start;
    if (const CMOXNamedFilter* applied = controller->GetCurrentNamedFilter()) start.reset(applied->Clone());
    if (!start) start.reset(new CMOXNamedFilter());
    // The dialog's recursive box starts as the view's.
    start->m_recursive = m_checkRecursive->isChecked();
    CMOXFilterEditResult edited = MOXOpeners::Ask<CMOXAdvancedFilterEditor>(GetClientDoc(), this, start.get());
    std::unique_ptr<CMOXNamedFilter> result = std::move(edited.filter);
    if (!result) return;
    if (edited.advancedFind) {
        CVRChangeCursor wait(Qt::WaitCursor);
        AppendAdvancedFindToComboBox(result.get());
        {
            // Blocked because toggled would run slotRecursiveViewToggled while the previous filter
            // is still the applied one.
            const QSignalBlocker block(m_checkRecursive);
            m_checkRecursive->setChecked(result->m_recursive);
        }
        controller->SetRecursive(result->m_recursive);
        controller->SetCurrentNamedFilter(result.release());
        ApplyAppliedFilter();
        return;
    }
    // Saved as a named filter: that filter becomes the current one.
    controller->SetCurrentNamedFilter(nullptr);
    CMOXClientCacheManager* cache = GetClientDoc() ? GetClientDoc()->ClientCache() : nullptr;
    // Called for its effect, not its answer: a read from the server refills the combo, so that the
    // new filter's name can be found below. The applied filter was cleared first, or the refill
    // would look for it again by its id.
    if (cache) cache->GetNamedFilterList(this);
    const int index = m_comboFilters->findText(ToShownQString(result->m_name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    m_comboFilters->setCurrentIndex(index);
    slotFilterChanged(index);
}

void CMOXSourceView::slotRecursiveViewToggled(bool on) {
    if (!GetController()) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    GetController()->RecursiveViewToggled(on);
    slotUpdateStatusBarSelectionText();
}

QString CMOXSourceView::NormaliseSearchText(const QString& text) {
    QString result = text.trimmed();
    // Fewer than two quotes cannot enclose anything, so a stray one is removed: "abc gives abc. A
    // text quoted as a whole loses the outer pair, "a b" giving a b, while a "b c" d is kept as it
    // is.
    if (result.count(QLatin1Char('"')) < 2) {
        result.remove(QLatin1Char('"'));
    } else if (result.startsWith(QLatin1Char('"')) && result.endsWith(QLatin1Char('"'))) {
        result = result.mid(1, result.size() - 2);
    }
    return result;
}

void CMOXSourceView::slotSearchTextEntered(const QString& text) {
    if (!GetController()) return;
    GetController()->SearchTextEntered(NormaliseSearchText(text));
    slotUpdateStatusBarSelectionText();
}

void CMOXSourceView::UndoRecursiveSettingIfNeeded(bool branchChanged) {
    if (!m_checkRecursive || !m_checkRecursive->isChecked() || m_refreshing || !GetController() || !m_mainWindow ||
        m_mainWindow->IsKeepingRecursiveView())
        return;
    const CMOXUserOptions& options = m_mainWindow->GetUserOptions();
    // A change of branch and a change of repository each have their own user option, and either
    // may be set without the other.
    if (!(branchChanged ? options.GetUndoListRecursively() : options.GetUndoListRecursivelyRepo())) return;
    {
        // The box is changed with its signals blocked and the controller is told through
        // SetRecursive, so slotRecursiveViewToggled does not run for this change.
        const QSignalBlocker block(m_checkRecursive);
        m_checkRecursive->setChecked(false);
    }
    GetController()->SetRecursive(false);
}
