// The changelists pane's enabling of its commands from the selection, the
// context menus, the file-focus signals and the view state that survives a
// rebuild of the tree (expansion against the default, selection, current row).
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXOptions.h"

namespace {

// Every row of the tree in order, children of collapsed rows included.
template <class Visit>
void ForEachRow(QTreeWidget* tree, Visit visit) {
    // Goes exactly two levels deep: changelist rows at the top, action rows below them. A visitor
    // that returns false ends the whole walk, not just the current changelist, so one that wants
    // every row has to return true on each path.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        if (!visit(top)) return;
        for (int j = 0; j < top->childCount(); ++j)
            if (!visit(top->child(j))) return;
    }
}

// A copy through the wire form, for every kind.
CMOXChangelistEvent* CopyEvent(const CMOXChangelistEvent& event) { return event.Clone(); }

bool ListHasEqualEvent(const CMOXChangelistEventList* list, const CMOXChangelistEvent* event) {
    // Positions in the list run from 1 to GetCount() inclusive. A null list counts as holding
    // nothing. The event Compare is true on a match, the reverse of the string Compare in this
    // code, where 0 means equal.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXChangelistEvent* saved = list->FetchEventAt(i);
        if (saved && saved->Compare(event)) return true;
    }
    return false;
}

bool ArrayHas(const CAdvDynamicArray* array, uint32_t value) {
    // FetchIndexOf answers 0 for a value that is absent, which cannot clash with a real position
    // because those start at 1. A null or empty array contains nothing.
    return array && array->GetCount() > 0 && array->FetchIndexOf(&value) != 0;
}

void Append(CAdvDynamicArray* array, uint32_t value) { array->InsertItemsAt(1, 0x7FFFFFFF, &value); }

// The repository a rename or create-repository action names: its name
// below the action's repository path, one separator between them.
CZQString RepositoryOfEvent(const CMOXChangelistEvent& event) {
    CZQString path;
    // With m_repository "Main/src" and m_name "lib" the result is "Main/src/lib", the path on
    // which the history right is then asked, instead of its parent "Main/src".
    GetFullFilePathnameFromDirectoryAndFilename(event.m_repository, event.m_name, path, '/');
    return path;
}

bool IsRepositoryRename(const CMOXChangelistEvent& event) {
    // The cast gives null for any other kind of event, so callers may pass whatever they have and
    // get false for a non-rename.
    const auto* rename = dynamic_cast<const CMOXChangelistRenameEvent*>(&event);
    return rename && rename->m_isRepository;
}

}  // namespace

// Works from a clean slate: everything is switched off, then one of three cases switches commands
// on again: a single changelist, a single action, or several rows. With no selection nothing comes
// back on except the commands that depend on rows alone. Later steps read isEnabled() back from
// buttons set earlier, so the reset has to come first and the copying of button states to the menu
// actions last.
void CMOXChangelistsPane::slotUpdateButtonEnables() {
    for (const auto& command : m_commands) command.first->setEnabled(false);
    m_buttonSelect->setEnabled(false);
    // Each update also puts the scope choice back to all changelists, so a choice of the selected
    // ones does not outlive a change of selection.
    m_radioSelectedChangelists->setEnabled(false);
    m_radioSelectedChangelists->setChecked(false);
    m_radioAllChangelists->setChecked(true);
    m_selectionHasCheckIn = false;

    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    bool mayLabel = false, trackerOn = false, pluginOn = false;
    // Without a cache the label right and the tracker flag stay false, and the lambda below
    // refuses every path, so the commands that hang on them stay off.
    if (cache) {
        const std::shared_ptr<CMOXNewSecurity> security = cache->GetSecurity(nullptr, false);
        mayLabel = security && security->CanUserDo(kLabelFilesCommand);
        const std::shared_ptr<CMOXOptions> options = cache->GetServerOptions(nullptr);
        trackerOn = options && options->GetEnableVUDurIntegration();
    }
    if (m_doc) pluginOn = m_doc->IsExternalIssuePluginActive();
    const bool usable = m_changelistsUsable;
    const bool pending = m_showingPending;
    CZQString me;
    if (m_doc && m_doc->Comms()) me = m_doc->Comms()->GetUserName();
    auto right = [cache](const CZQString& path, const CZQString& branch, uint32_t command) {
        return cache && cache->CanUserDo(path, branch, command);
    };

    const QList<QTreeWidgetItem*> selected = m_listChangelists->selectedItems();
    if (selected.size() == 1) {
        m_buttonDetails->setEnabled(true);
        QTreeWidgetItem* row = selected.first();
        if (!row->parent()) {
            // Only the filter for another user's pending changelists can make this false: commit
            // is then offered just when the listed user is the logged-in one. Under the other
            // filters the list counts as the user's own.
            bool ownList = true;
            if (CurrentFilterText() == QString::fromUtf8(kFilterPendingForUser))
                ownList = m_userPendingListUser.Compare(me, true) == 0;
            // A changelist without actions can still be renamed or removed, but there is nothing
            // in it to commit or to comment on.
            const bool hasActions = row->childCount() > 0;
            m_buttonCommit->setEnabled(usable && ownList && hasActions);
            m_buttonRenameChangelist->setEnabled(usable);
            m_buttonRemoveChangelist->setEnabled(usable);
            m_buttonSetComment->setEnabled(usable && hasActions);
            m_buttonSelect->setEnabled(true);
            m_buttonDuplicateChanges->setEnabled(!pending);
            m_buttonRollbackChanges->setEnabled(!pending);
            // A pending changelist gets this command at once, even when empty. One that is not
            // pending gets it in the loop below, as soon as an add or check-in turns up among its
            // actions.
            m_buttonAddToCodeReview->setEnabled(pending);
            const CMOXChangelist* changelist = ChangelistOfRow(row);
            if (changelist && hasActions) {
                for (int i = 0; i < row->childCount(); ++i) {
                    const CMOXChangelistEvent* event = EventOfRow(row->child(i));
                    if (!event) continue;
                    const int32_t type = event->GetType();
                    if (type == kEventOptionsAdd || type == kEventOptionsCheckIn) {
                        m_buttonAttachToDefect->setEnabled(usable && (trackerOn || pluginOn));
                        m_buttonAddToCodeReview->setEnabled(true);
                        m_buttonLabel->setEnabled(mayLabel && !pending);
                        // One file the user may get is enough for the whole changelist. Once the
                        // button is on, the right is not asked for later files, so a refusal
                        // further down cannot switch it off again.
                        if (!m_buttonGet->isEnabled())
                            m_buttonGet->setEnabled(right(event->m_repository, changelist->m_branch,
                                                          kGetFileCommand));
                        if (m_selectionHasCheckIn || pluginOn) break;
                    } else if (type == kEventOptionsRemove || type == kEventOptionsRename) {
                        // For a remove or rename the external issue plug-in does not count; only
                        // the tracker integration allows attaching.
                        m_buttonAttachToDefect->setEnabled(usable && trackerOn);
                    }
                    if (type == kEventOptionsCheckIn) m_selectionHasCheckIn = true;
                }
            }
            m_radioSelectedChangelists->setEnabled(true);
        } else {
            // These four need no knowledge of the action's kind. A remove or a move ends in the
            // default case of the switch and so gets nothing beyond them and the details button.
            m_buttonSetComment->setEnabled(usable);
            m_buttonEditActionDetails->setEnabled(usable);
            m_buttonMoveAction->setEnabled(usable);
            m_buttonRemoveAction->setEnabled(usable);
            const CMOXChangelist* changelist = ChangelistOfRow(row->parent());
            const CMOXChangelistEvent* event = EventOfRow(row);
            if (changelist && event) {
                // True only for the logged-in user's own pending changelist. It opens differences
                // and merge on pending check-ins and is required for editing the file.
                const bool ownPending = changelist->m_pending && changelist->m_user.Compare(me, true) == 0;
                const CZQString& branch = changelist->m_branch;
                switch (event->GetType()) {
                    case kEventOptionsAdd:
                    case kEventOptionsCheckIn: {
                        const bool checkIn = event->GetType() == kEventOptionsCheckIn;
                        m_buttonAttachToDefect->setEnabled(usable && (trackerOn || pluginOn));
                        m_buttonGet->setEnabled(right(event->m_repository, branch, kGetFileCommand));
                        m_buttonHistory->setEnabled(right(event->m_repository, branch, kViewHistoryCommand));
                        // The get right, read back from the button just set, also gates viewing,
                        // editing, differences and merge, so a user who may not get the file is
                        // offered none of them.
                        const bool get = m_buttonGet->isEnabled();
                        if (checkIn) {
                            // Example: a check-in in somebody else's pending changelist has
                            // pending true and ownPending false, so differences and merge stay off
                            // even with the get right. In a committed changelist the get right
                            // alone decides.
                            m_buttonDifferences->setEnabled((!pending || ownPending) && get);
                            m_buttonMerge->setEnabled((!pending || ownPending) && get);
                            m_selectionHasCheckIn = true;
                        } else {
                            // For an added file differences wait until the changelist is no longer
                            // pending, whoever owns it, and merge is not offered at all.
                            m_buttonDifferences->setEnabled(!pending && get);
                        }
                        m_buttonViewFile->setEnabled(get);
                        m_buttonEditFile->setEnabled(get && ownPending);
                        m_buttonLabel->setEnabled(mayLabel && !pending);
                        m_buttonAddToCodeReview->setEnabled(true);
                        break;
                    }
                    case kEventOptionsRename:
                        if (IsRepositoryRename(*event)) {
                            // A renamed repository has no single file to get, view or compare, so
                            // history is the one file command here, and its right is asked on the
                            // repository itself.
                            const CZQString path = RepositoryOfEvent(*event);
                            m_buttonHistory->setEnabled(right(path, branch, kViewHistoryCommand));
                        } else {
                            m_buttonGet->setEnabled(right(event->m_repository, branch, kGetFileCommand));
                            m_buttonHistory->setEnabled(right(event->m_repository, branch, kViewHistoryCommand));
                            const bool get = m_buttonGet->isEnabled();
                            m_buttonDifferences->setEnabled((!pending || ownPending) && get);
                            m_buttonViewFile->setEnabled(get);
                            m_buttonMerge->setEnabled((!pending || ownPending) && get);
                        }
                        break;
                    case kEventOptionsCreateRepository: {
                        const CZQString path = RepositoryOfEvent(*event);
                        m_buttonHistory->setEnabled(right(path, branch, kViewHistoryCommand));
                        break;
                    }
                    default:
                        break;
                }
            }
        }
    } else if (selected.size() > 1) {
        // Collects the selected actions and notes whether a changelist row is among them. Together
        // these tell three cases apart: changelists alone, a mixture, and actions alone.
        std::vector<const CMOXChangelistEvent*> gathered;
        bool anyChangelist = false;
        bool sameChangelist = true;
        const QTreeWidgetItem* owner = nullptr;
        for (QTreeWidgetItem* row : selected) {
            // A changelist row counts as its own owner. Selecting a changelist together with two
            // of its own actions therefore keeps sameChangelist true, while an action from a
            // second changelist makes it false for good.
            const QTreeWidgetItem* rowOwner = row->parent() ? row->parent() : row;
            if (!owner)
                owner = rowOwner;
            else if (owner != rowOwner)
                sameChangelist = false;
            if (row->parent()) {
                if (const CMOXChangelistEvent* event = EventOfRow(row)) gathered.push_back(event);
            } else {
                anyChangelist = true;
            }
        }
        // The owner is set by the first selected row, and more than one row is selected here, so
        // it is not null. Only this one changelist's pending state is looked at, which is why
        // attaching below also demands sameChangelist.
        const CMOXChangelist* first = ChangelistOfRow(owner);
        const bool firstPending = first && first->m_pending;

        if (gathered.empty()) {
            m_buttonGet->setEnabled(true);
            m_radioSelectedChangelists->setEnabled(true);
        } else if (anyChangelist) {
            m_buttonRemoveChangelist->setEnabled(usable && sameChangelist);
            m_buttonAttachToDefect->setEnabled(firstPending && sameChangelist);
            m_radioSelectedChangelists->setEnabled(true);
            for (QTreeWidgetItem* row : selected) {
                if (row->parent()) {
                    const CMOXChangelistEvent* event = EventOfRow(row);
                    if (event && event->GetType() == kEventOptionsCheckIn) m_selectionHasCheckIn = true;
                } else if (const CMOXChangelist* changelist = ChangelistOfRow(row)) {
                    // A selected changelist row stands for all its actions, so its record is
                    // searched even though the action rows beneath it are not selected themselves.
                    // The search ends with the first check-in found.
                    for (uint32_t e = 1; e <= changelist->GetEventCount() && !m_selectionHasCheckIn; ++e) {
                        const CMOXChangelistEvent* event = changelist->GetEventAt(e);
                        if (event && event->GetType() == kEventOptionsCheckIn) m_selectionHasCheckIn = true;
                    }
                }
                if (m_selectionHasCheckIn) break;
            }
        } else {
            // From here on the buttons start out as permissive as the general conditions allow,
            // and the loop over the actions only ever switches them off. Comment, remove and move
            // are final at once, since they do not depend on the kinds selected.
            m_buttonSetComment->setEnabled(usable);
            m_buttonRemoveAction->setEnabled(usable && sameChangelist);
            m_buttonMoveAction->setEnabled(usable && sameChangelist);
            m_buttonAttachToDefect->setEnabled(usable && sameChangelist && trackerOn);
            m_buttonEditActionDetails->setEnabled(usable && sameChangelist);
            m_buttonGet->setEnabled(true);
            m_buttonLabel->setEnabled(mayLabel && !pending);
            m_buttonAddToCodeReview->setEnabled(sameChangelist && !pending);
            // The yardstick for editing several actions in one go. It is also compared with itself
            // in the first round, so a kind that sets sameOptions to false unconditionally blocks
            // editing even when the whole selection is of that kind.
            const CMOXChangelistEvent* reference = gathered.front();
            for (const CMOXChangelistEvent* event : gathered) {
                if (!m_buttonAttachToDefect->isEnabled() && !m_buttonEditActionDetails->isEnabled() &&
                    !m_buttonGet->isEnabled() && !m_buttonLabel->isEnabled() && !m_buttonAddToCodeReview->isEnabled())
                    break;
                // Shared editing needs the same kind, branch, computer and comment. Two check-ins
                // that differ just in their comments, say "a" and "b", already switch it off. A
                // nonzero string Compare means different.
                if (event->GetType() != reference->GetType() || event->m_branch.Compare(reference->m_branch, true) ||
                    event->m_computer.Compare(reference->m_computer, true) ||
                    event->GetComment().Compare(reference->GetComment(), false))
                    m_buttonEditActionDetails->setEnabled(false);
                // The flag tells whether get goes too. Attach, label and code review are switched
                // off in either case.
                auto disableFileCommands = [this](bool get) {
                    m_buttonAttachToDefect->setEnabled(false);
                    if (get) m_buttonGet->setEnabled(false);
                    m_buttonLabel->setEnabled(false);
                    m_buttonAddToCodeReview->setEnabled(false);
                };
                bool sameOptions = true;
                switch (event->GetType()) {
                    case kEventOptionsAdd: {
                        // If the reference is of another kind its cast gives null and sameOptions
                        // becomes false, so members are never read through a failed cast. The
                        // other kinds below rely on the same pattern.
                        const auto* a = dynamic_cast<const CMOXChangelistAddEvent*>(event);
                        const auto* r = dynamic_cast<const CMOXChangelistAddEvent*>(reference);
                        sameOptions = a && r && a->m_checkOutAfterAdd == r->m_checkOutAfterAdd &&
                                      a->m_exclusiveCheckOut == r->m_exclusiveCheckOut &&
                                      a->m_doNotGetAfterAdd == r->m_doNotGetAfterAdd &&
                                      a->m_eolFormat == r->m_eolFormat && a->m_fileType == r->m_fileType &&
                                      a->m_overwriteIfFoundRemoved == r->m_overwriteIfFoundRemoved &&
                                      a->m_makeWritable == r->m_makeWritable;
                        break;
                    }
                    case kEventOptionsRemove: {
                        disableFileCommands(true);
                        const auto* a = dynamic_cast<const CMOXChangelistRemoveEvent*>(event);
                        const auto* r = dynamic_cast<const CMOXChangelistRemoveEvent*>(reference);
                        sameOptions = a && r && a->m_destroy == r->m_destroy &&
                                      a->m_forceRecursive == r->m_forceRecursive &&
                                      a->m_isRepository == r->m_isRepository;
                        break;
                    }
                    case kEventOptionsRename:
                        // A renamed file can still be fetched, so get is spared here and switched
                        // off separately when the rename is of a repository. Several renames are
                        // never edited together.
                        disableFileCommands(false);
                        sameOptions = false;
                        if (IsRepositoryRename(*event)) m_buttonGet->setEnabled(false);
                        break;
                    case kEventOptionsCheckIn: {
                        // Recorded for the selection as a whole and not reset by later actions of
                        // other kinds.
                        m_selectionHasCheckIn = true;
                        const auto* a = dynamic_cast<const CMOXChangelistCheckInEvent*>(event);
                        const auto* r = dynamic_cast<const CMOXChangelistCheckInEvent*>(reference);
                        sameOptions = a && r && a->m_keepCheckedOut == r->m_keepCheckedOut &&
                                      a->m_doNotGet == r->m_doNotGet && a->m_eolFormat == r->m_eolFormat &&
                                      a->m_skipServerAutoMerge == r->m_skipServerAutoMerge &&
                                      a->m_updateVersionEvenIfUnchanged == r->m_updateVersionEvenIfUnchanged &&
                                      a->m_updateLabelWithVersion == r->m_updateLabelWithVersion &&
                                      a->m_makeWritable == r->m_makeWritable &&
                                      a->m_removeLocalCopy == r->m_removeLocalCopy &&
                                      a->m_label.Compare(r->m_label, true) == 0;
                        break;
                    }
                    case kEventOptionsMove: {
                        disableFileCommands(true);
                        const auto* a = dynamic_cast<const CMOXChangelistMoveEvent*>(event);
                        const auto* r = dynamic_cast<const CMOXChangelistMoveEvent*>(reference);
                        sameOptions = a && r && a->m_text.Compare(r->m_text, false) == 0;
                        break;
                    }
                    default:  // create repository and the rest
                        disableFileCommands(true);
                        sameOptions = false;
                        break;
                }
                if (!sameOptions) m_buttonEditActionDetails->setEnabled(false);
            }
        }
    }

    // Copies have no dialog to be edited in.
    CMOXChangelist* editedChangelist = nullptr;
    CMOXChangelistEvent* edited = nullptr;
    // Looking at the first action is enough. With several selected, the edit button is still on at
    // this point only if all of them are of the first one's kind.
    if (m_buttonEditActionDetails->isEnabled() && FirstSelectedAction(editedChangelist, edited) &&
        !IsEditableActionKind(edited->GetType()))
        m_buttonEditActionDetails->setEnabled(false);

    // The toolbar and menu actions take over the final state of their buttons. Some buttons have
    // no action, hence the null test. A button in this table that is changed after the loop would
    // leave its action out of step.
    for (const auto& command : m_commands)
        if (command.second) command.second->setEnabled(command.first->isEnabled());
    // Saving and printing work on the whole list, so they depend on there being rows and not on
    // what is selected.
    const bool hasRows = m_listChangelists->topLevelItemCount() > 0;
    m_buttonSaveAs->setEnabled(hasRows);
    m_buttonPrint->setEnabled(hasRows);
}

void CMOXChangelistsPane::slotContextMenu(const QPoint& position) {
    if (QTreeWidgetItem* row = m_listChangelists->itemAt(position)) {
        // A click on an unselected row makes it the sole selection, so the menu acts on what was
        // clicked. A click on a row already selected keeps a multiple selection intact, and a
        // click on empty space changes nothing.
        if (!row->isSelected()) {
            m_listChangelists->clearSelection();
            row->setSelected(true);
            m_listChangelists->setCurrentItem(row);
        }
    }
    CMOXPopupMenu* menu = m_showingPending ? m_pendingMenu : m_committedMenu;
    // The position is relative to the viewport, as itemAt expects, so it is the viewport that has
    // to map it to the screen. Mapping through the tree itself would be off by the header's
    // height.
    if (menu) menu->exec(m_listChangelists->viewport()->mapToGlobal(position));
}

void CMOXChangelistsPane::slotUpdateFileFocus() {
    const QList<QTreeWidgetItem*> selected = m_listChangelists->selectedItems();
    // Only a single selected action row counts as a file. A changelist row, several rows or no
    // selection at all report the focus as lost.
    if (selected.size() == 1 && selected.first()->parent())
        emit signalFileGainedFocus();
    else
        emit signalFileLostFocus();
}

// Opens and selects the changelist with this record id and collapses the others. If no row carries
// the id, every changelist ends up collapsed and the selection is left alone.
void CMOXChangelistsPane::updateSelectionView(uint32_t changelistID) {
    for (int i = 0; i < m_listChangelists->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listChangelists->topLevelItem(i);
        const CMOXChangelist* changelist = ChangelistOfRow(row);
        if (!changelist) continue;
        if (changelist->GetDBRecordID() == changelistID) {
            row->setExpanded(true);
            row->setSelected(true);
            // NoUpdate moves just the current row. The selection was set by the line above and is
            // not to be altered by this call.
            m_listChangelists->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        } else {
            row->setExpanded(false);
        }
    }
    slotUpdateButtonEnables();
}

void CMOXChangelistsPane::EnableDetailsAction(bool enable) {
    if (m_actions && m_actions->actionCLDetails) m_actions->actionCLDetails->setEnabled(enable);
}

void CMOXChangelistsPane::SaveState() {
    // A clean view has not been changed since it was last restored, so what was saved before still
    // describes it. The flag is not cleared here; RestoreState does that once the rebuilt tree
    // matches the saved state.
    if (!m_stateDirty) return;
    DeleteCachedState(false);
    if (m_listChangelists->topLevelItemCount() == 0) return;
    QTreeWidgetItem* current = m_listChangelists->currentItem();
    ForEachRow(m_listChangelists, [&](QTreeWidgetItem* row) {
        if (!row->parent()) {
            const CMOXChangelist* changelist = ChangelistOfRow(row);
            if (!changelist) return true;
            const uint32_t id = changelist->GetDBRecordID();
            // Only departures from the default are stored. With m_expandByDefault true, a
            // collapsed changelist 12 puts 12 in the array and an expanded one leaves no trace.
            // The ids mean something only against the same default, so a change of it between
            // saving and restoring turns their sense around.
            if (row->isExpanded() != m_expandByDefault) Append(m_savedExpansion, id);
            if (row->isSelected()) Append(m_savedSelectedChangelists, id);
            if (row == current) m_savedCurrentChangelist = id;
        } else {
            // Action rows are remembered by a copy of their event and found again by comparing
            // contents, whereas changelists are remembered by record id. A copy that could not be
            // made is left out.
            const CMOXChangelistEvent* event = EventOfRow(row);
            if (!event) return true;
            if (row->isSelected())
                if (CMOXChangelistEvent* copy = CopyEvent(*event)) m_savedSelectedEvents->AddEvent(copy);
            if (row == current)
                if (CMOXChangelistEvent* copy = CopyEvent(*event)) m_savedCurrentEvent->AddEvent(copy);
        }
        return true;
    });
}

void CMOXChangelistsPane::RestoreState() {
    // The expanding and collapsing below is not the user's doing and must not mark the state as
    // changed. Both connections are made again right after the loop, so no early return may be put
    // in between.
    disconnect(m_listChangelists, &QTreeWidget::itemExpanded, this, &CMOXChangelistsPane::slotStateIsDirty);
    disconnect(m_listChangelists, &QTreeWidget::itemCollapsed, this, &CMOXChangelistsPane::slotStateIsDirty);
    if (!m_savedExpansion) m_savedExpansion = new CAdvDynamicArray(4);
    for (int i = 0; i < m_listChangelists->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listChangelists->topLevelItem(i);
        bool expand = m_expandByDefault;
        const CMOXChangelist* changelist = ChangelistOfRow(row);
        // A saved id flips the default: with the default expanded, a saved 12 is collapsed again.
        // A changelist that is new since the save is not in the array and simply follows the
        // default.
        if (changelist && ArrayHas(m_savedExpansion, changelist->GetDBRecordID())) expand = !expand;
        row->setExpanded(expand);
    }
    connect(m_listChangelists, &QTreeWidget::itemExpanded, this, &CMOXChangelistsPane::slotStateIsDirty);
    connect(m_listChangelists, &QTreeWidget::itemCollapsed, this, &CMOXChangelistsPane::slotStateIsDirty);

    const bool rows = m_listChangelists->topLevelItemCount() > 0;
    const bool savedEvents = m_savedSelectedEvents && m_savedSelectedEvents->GetCount() > 0;
    const bool savedChangelists = m_savedSelectedChangelists && m_savedSelectedChangelists->GetCount() > 0;
    if (rows && (savedEvents || savedChangelists)) {
        ForEachRow(m_listChangelists, [&](QTreeWidgetItem* row) {
            if (row->parent()) {
                // Matching is by content, so if two action rows hold equal events, both are
                // selected. This pass adds to the selection and clears nothing.
                if (savedEvents && ListHasEqualEvent(m_savedSelectedEvents, EventOfRow(row))) row->setSelected(true);
            } else if (const CMOXChangelist* changelist = ChangelistOfRow(row)) {
                if (savedChangelists && ArrayHas(m_savedSelectedChangelists, changelist->GetDBRecordID()))
                    row->setSelected(true);
            }
            return true;
        });
    }
    const bool savedCurrentEvent = m_savedCurrentEvent && m_savedCurrentEvent->GetCount() > 0;
    if (rows && (m_savedCurrentChangelist != 0 || savedCurrentEvent)) {
        ForEachRow(m_listChangelists, [&](QTreeWidgetItem* row) {
            bool match = false;
            // A saved changelist id takes precedence, with 0 standing for none. Only then is the
            // saved current action looked for.
            if (m_savedCurrentChangelist != 0) {
                const CMOXChangelist* changelist = ChangelistOfRow(row);
                match = changelist && changelist->GetDBRecordID() == m_savedCurrentChangelist;
            } else if (const CMOXChangelistEvent* event = EventOfRow(row)) {
                match = ListHasEqualEvent(m_savedCurrentEvent, event);
            }
            // Keeps the selection restored above; a plain setCurrentItem would replace it with
            // this one row. The walk ends with the first match.
            if (match) m_listChangelists->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            return !match;
        });
    }
    if (CVRQCustSortHeaderView* header = m_listChangelists->GetSortHeader()) {
        // A negative column means no primary sort has been chosen. The first column, ascending, is
        // then put in place before Sort runs.
        if (header->m_primarySortCol < 0) {
            header->SetPrimarySortCol(0);
            header->m_primarySortOrder = Qt::AscendingOrder;
        }
    }
    m_listChangelists->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Cleared last, so that a change signalled by the selecting, current-row or sorting steps
    // above does not count as the user's.
    m_stateDirty = false;
}
