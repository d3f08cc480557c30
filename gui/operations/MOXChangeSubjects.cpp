/*
 * Fills a value box with the changelists, defects or labels of a branch and lets the user pick one
 * through a browse dialog. The free functions each request one kind of subject through CMOXComms
 * and append entries whose item data is a number. The chooser calls them with the box's signals
 * blocked, so filling the box is not mistaken for a choice. A pick from a browse dialog is turned
 * into a row and given to MakeCurrent, which reaches the owner's handler through the box's index
 * change or by a direct call. The chooser keeps the defect ids and labels of the last listing for
 * the browse dialogs.
 */
#include "gui/operations/MOXChangeSubjects.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/CMOXSelectBranchDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/MOXCmdStatus.h"

namespace {

// Used for the listing, the tracker browser and the branch lookup alike, so that all three deal
// with the same item type.
constexpr uint32_t kDefectItemType = 0x64666374u;  // "dfct"

}  // namespace

void MOXListChangelistSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch) {
    CMOXChangelistList* raw = nullptr;
    const uint8_t status =
        comms.GetChangelists(raw, mainline, false, CZQString(), 0, nullptr, branch, -1, false, -1, false);
    // Takes ownership before the status is looked at, so a list handed back along with a failure
    // is freed too.
    std::unique_ptr<CMOXChangelistList> list(raw);
    if (status != kCmdStatusOK || !list) return;
    // Lists are indexed from 1, so the walk runs from GetCount() down to 1: three changelists are
    // added as 3, 2, 1. i is unsigned, and the test i >= 1 stops it at 0 before it could wrap; an
    // empty list skips the loop.
    for (uint32_t i = list->GetCount(); i >= 1; --i)
        if (const CMOXChangelist* changelist = list->FetchChangelistAt(i))
            AddShownName(box, changelist->m_name, changelist->GetDBRecordID());
}

void MOXListDefectSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch,
                           MOXDefectItemIds& itemIds) {
    // Cleared before the request, so a failure leaves no ids of the branch listed earlier.
    itemIds.clear();
    CZQStringList* rawLines = nullptr;
    CAdvDynamicArray* rawIds = nullptr;
    const uint8_t status = comms.GetZQCoreItemListForBranch(mainline, branch, kDefectItemType, rawLines, rawIds, 0);
    std::unique_ptr<CZQStringList> lines(rawLines);
    std::unique_ptr<CAdvDynamicArray> ids(rawIds);
    // The two lists are parallel: line i and id i describe the same defect. With differing counts
    // the pairing would be meaningless, so nothing is listed.
    if (status != kCmdStatusOK || !lines || !ids || lines->GetCount() != ids->GetCount()) return;
    for (uint32_t i = lines->GetCount(); i >= 1; --i) {
        const CZQString* line = lines->GetStringAt(i);
        if (!line) continue;
        const QString text = ToQString(*line);
        // The text is split at the first colon: "ABC:42" gives key "ABC" and number 42. Without a
        // colon the whole text is the key and the number is 0, and toUInt() also gives 0 when the
        // rest is not a number.
        const int colon = text.indexOf(':');
        const QString key = colon < 0 ? text : text.left(colon);
        const unsigned number = colon < 0 ? 0u : text.mid(colon + 1).toUInt();
        AddShownName(box, *line, number);
        uint32_t id = 0;
        // The record id is a different value from the item number in the box. It goes under the
        // database name, and as the map is a multimap, several defects of one database keep an id
        // each.
        if (ids->FetchItemAt(i, &id)) itemIds.emplace(key, id);
    }
}

std::unique_ptr<CMOXEnhancedLabelList> MOXListLabelSubjects(QComboBox& box, CMOXComms& comms,
                                                            const CZQString& mainline, const CZQString& branch,
                                                            bool includeHidden) {
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    const uint8_t status = comms.GetEnhancedLabelList(raw, pending, mainline, branch, CZQString());
    std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
    if (status != kCmdStatusOK) return nullptr;
    // Hidden labels are skipped in the box but stay in the returned list. The test of labels
    // covers a successful reply without a list, which then returns null just as a failure does.
    for (uint32_t i = 1; labels && i <= labels->GetCount(); ++i)
        if (const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i))
            if (includeHidden || !label->m_hidden) AddShownName(box, label->m_name, label->GetDBRecordID());
    return labels;
}

// ---------------------------------------------------------------- the chooser

const QString MOXChangeSubjectChooser::kSelect = QStringLiteral("<Select>");

// The dialog and the box are held by reference, so both must outlive the chooser.
MOXChangeSubjectChooser::MOXChangeSubjectChooser(QWidget& dialog, QComboBox& values, std::function<void(int)> chosen,
                                                 std::function<void()> relist, UnlistedLabel unlisted)
    : m_dialog(dialog),
      m_values(values),
      m_chosen(std::move(chosen)),
      m_relist(std::move(relist)),
      m_unlisted(unlisted) {}

void MOXChangeSubjectChooser::Reset() {
    // Clearing the box and adding a first item both change the current index, which would
    // otherwise reach the owner as a choice.
    const QSignalBlocker block(m_values);
    m_values.clear();
    m_values.addItem(kSelect);
}

// Appends only; a caller that wants a fresh list clears the box first, as Reset and the relisting
// in SelectLabel do.
void MOXChangeSubjectChooser::List(int32_t kind, CMOXComms* comms, const CZQString& mainline,
                                   const CZQString& branch, bool includeHidden) {
    const QSignalBlocker block(m_values);
    switch (kind) {
        case kChangelist:
            if (comms) MOXListChangelistSubjects(m_values, *comms, mainline, branch);
            break;
        case kDefect:
            // Emptied even without a connection, so the browser is not given the ids of an earlier
            // branch.
            m_itemIds.clear();
            if (comms) MOXListDefectSubjects(m_values, *comms, mainline, branch, m_itemIds);
            break;
        case kLabel:
            m_labels.reset();
            if (comms) m_labels = MOXListLabelSubjects(m_values, *comms, mainline, branch, includeHidden);
            break;
        default:
            break;
    }
}

uint32_t MOXChangeSubjectChooser::Take(int index) {
    // The data is read before "<Select>" is removed, because the removal shifts the rows: with
    // "<Select>" at 0 and the choice at 3, the chosen entry is at 2 afterwards and index no longer
    // points to it.
    const QVariant data = m_values.itemData(index);
    const int select = m_values.findText(kSelect, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (select >= 0 && select != index) {
        // Removing a row above the current one changes the current index; blocked, this does not
        // run the choice a second time.
        const QSignalBlocker block(m_values);
        m_values.removeItem(select);
    }
    return data.isValid() ? data.toUInt() : 0;
}

// setCurrentIndex signals only a real change, so an entry that is already current needs the direct
// call. index may be -1 for a label that was not found: the box then loses its current entry, or,
// if it had none, m_chosen runs with -1.
void MOXChangeSubjectChooser::MakeCurrent(int index, bool wasCurrent) {
    if (wasCurrent) return;
    // An entry added to an empty box became current without a change.
    if (index == m_values.currentIndex())
        m_chosen(index);
    else
        m_values.setCurrentIndex(index);
}

int MOXChangeSubjectChooser::AddChangelist(CMOXComms* comms, const CZQString& mainline, uint32_t id) {
    if (!comms) return -1;
    CMOXChangelistList* raw = nullptr;
    comms->GetSingleChangelist(raw, mainline, false, id, 0);
    std::unique_ptr<CMOXChangelistList> one(raw);
    // Goes by the list alone: a missing or an empty one both end in -1, and the box is left as it
    // was.
    const CMOXChangelist* changelist = one && one->GetCount() > 0 ? one->FetchChangelistAt(1) : nullptr;
    if (!changelist) return -1;
    const QSignalBlocker block(m_values);
    AddShownName(m_values, changelist->m_name, changelist->GetDBRecordID());
    // The new entry is the last row. It is not chosen here; the caller does that with the returned
    // row.
    return m_values.count() - 1;
}

// Only a defect uses branches and subjectId, since only its path may move the branch box to
// another branch. labelNoAdd matters to labels alone.
void MOXChangeSubjectChooser::Browse(int32_t kind, CMOXClientDoc* doc, const CZQString& mainline,
                                     const CZQString& branch, CMOXBranchComboBox& branches, uint32_t& subjectId,
                                     bool labelNoAdd) {
    switch (kind) {
        case kChangelist: SelectChangelist(doc, mainline, branch); break;
        case kDefect: SelectDefect(doc, mainline, branches, subjectId); break;
        case kLabel: SelectLabel(doc, mainline, branch, labelNoAdd); break;
        default: break;
    }
}

void MOXChangeSubjectChooser::SelectChangelist(CMOXClientDoc* doc, const CZQString& mainline,
                                               const CZQString& branch) {
    const auto offer = [this](const CMOXChangelist& chosen) {
        int at = m_values.findData(chosen.GetDBRecordID());
        // Read before an entry is added: in an empty box the added entry becomes current at once,
        // and a later reading would take it for the old choice and skip the handler.
        const bool wasCurrent = at >= 0 && at == m_values.currentIndex();
        if (at < 0) {
            const QSignalBlocker block(m_values);
            AddShownName(m_values, chosen.m_name, chosen.GetDBRecordID());
            at = m_values.count() - 1;
        }
        MakeCurrent(at, wasCurrent);
    };
    MOXOpeners::Ask<CMOXCommittedChangelistChooser>(doc, &m_dialog, mainline, branch, offer);
}

void MOXChangeSubjectChooser::SelectLabel(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                                          bool noAdd) {
    CMOXLabelsDlg dialog(doc, &m_dialog, true, mainline, branch, false, noAdd);
    // The dialog gets a clone, because relabel replaces m_labels while the dialog object still
    // exists.
    if (m_labels) dialog.SetLabelList(m_labels->Clone());
    // Listed again without a subject change: "<Select>" stays while shown,
    // and the label shown stays current while listed, so that the box
    // names the subject whose changes the dialog shows.
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    const auto relabel = [&](bool hidden) {
        const QSignalBlocker block(m_values);
        const bool select = m_values.findText(kSelect) >= 0;
        const QVariant shown = m_values.currentData();
        m_values.clear();
        if (select) m_values.addItem(kSelect);
        List(kLabel, comms, mainline, branch, hidden);
        // "<Select>" carries no data, so when it was current the lookup is skipped and the box
        // rests on its first row, which is "<Select>" again.
        const int at = shown.isValid() ? m_values.findData(shown) : -1;
        if (at >= 0) m_values.setCurrentIndex(at);
    };
    if (dialog.exec() != QDialog::Accepted) {
        // A cancelled dialog chooses nothing, but labels may have been changed in it, so the box
        // is brought up to date with the handler kept quiet.
        if (dialog.GetLabelsChanged()) relabel(false);
        return;
    }
    const CZQString name = dialog.GetSelectedLabelName();
    int at = FindShownName(m_values, name);
    const bool wasCurrent = at >= 0 && at == m_values.currentIndex();
    if (at < 0) {
        // A hidden label: the list with the hidden ones.
        relabel(true);
        // Relisting has renumbered the rows, so the label is looked up again. wasCurrent stays
        // false, as the box did not hold the label before.
        at = FindShownName(m_values, name);
    }
    // Not found: the box stays as listed and nothing is asked, or no entry
    // is current and the changes shown go with it.
    if (at < 0 && m_unlisted == kUnlistedLabelIgnored) return;
    MakeCurrent(at, wasCurrent);
}

void MOXChangeSubjectChooser::ChooseDefect(const CZQString& line, unsigned number, bool fetched) {
    int at = FindShownName(m_values, line);
    const bool wasCurrent = at >= 0 && at == m_values.currentIndex();
    if (at < 0) {
        const QSignalBlocker block(m_values);
        AddShownName(m_values, line, number);
        at = m_values.count() - 1;
    }
    // After a branch move the relisting may already have made this defect current and fetched its
    // changes; fetched keeps the handler from running again for the same entry.
    MakeCurrent(at, wasCurrent || (fetched && at == m_values.currentIndex()));
}

void MOXChangeSubjectChooser::SelectDefect(CMOXClientDoc* doc, const CZQString& mainline,
                                           CMOXBranchComboBox& branches, uint32_t& subjectId) {
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return;
    CMOXBrindelBrowser browser(doc, &m_dialog, CMOXBrindelBrowser::eModeSelect);
    browser.SetSelectModeData(kDefectItemType, &m_itemIds, CZQString("<Attached to Branch>"));
    if (browser.exec() != QDialog::Accepted || browser.m_strSelectedItem.IsEmpty()) return;
    const CZQString& line = browser.m_strSelectedItem;
    const QString text = ToQString(line);
    const int colon = text.indexOf(':');
    const unsigned number = colon < 0 ? 0u : text.mid(colon + 1).toUInt();
    // A defect already in the box belongs to the branch shown, so no branch has to be looked up
    // and subjectId is left alone.
    if (FindShownName(m_values, line) >= 0) return ChooseDefect(line, number, false);
    // Set before the branch moves, because the relisting caused by the move looks for this
    // subject.
    subjectId = number;
    const CMOXZQDatabaseConfiguration* connection = browser.GetCurrentConnection();
    if (!connection) {
        VRMessageBox(CZQString("Error: Unable to determine Brindel Connection information."), &m_dialog,
                     QMessageBox::NoIcon);
        return;
    }
    CAdvDynamicArray* rawIds = nullptr;
    CAdvDynamicArray* rawCounts = nullptr;
    const uint8_t status =
        comms->GetBranchListForZQCoreItem(mainline, *connection, kDefectItemType, number, rawIds, rawCounts);
    std::unique_ptr<CAdvDynamicArray> ids(rawIds);
    std::unique_ptr<CAdvDynamicArray> counts(rawCounts);
    if (status != kCmdStatusOK) {
        MOXShowStatusFailure(&m_dialog, CZQString(), CMOXResult::Of(status));
        return;
    }
    std::unique_ptr<CMOXBranch> selected(branches.GetSelectedBranch());
    CMOXClientCacheManager* cache = doc->ClientCache();
    CMOXBranchTreeModel* tree = cache ? cache->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    CZQStringList names;
    CAdvDynamicArray namedCounts;
    for (uint32_t i = 1; ids && i <= ids->GetCount(); ++i) {
        uint32_t id = 0;
        if (!ids->FetchItemAt(i, &id)) continue;
        // The selected branch already holds files of the defect, so it stays selected and the
        // branches collected so far are dropped.
        if (selected && id == selected->GetDBRecordID()) return ChooseDefect(line, number, false);
        std::unique_ptr<CMOXBranch> branch(tree ? tree->FindMOXBranchByID(id, mainline) : nullptr);
        // An unknown branch is skipped together with its count, which keeps names and namedCounts
        // in step: for ids 5, 8 and 9 with 8 unknown, both lists hold two entries, for 5 and 9.
        if (!branch) continue;
        uint32_t count = 0;
        if (counts) counts->FetchItemAt(i, &count);
        names.AddStringToList(branch->m_name);
        namedCounts.AddUInt32(count);
    }
    // Reached when no ids came back and also when the tree knows none of them.
    if (names.GetCount() == 0) {
        CZQString text("There are no branches with files attached to the selected %DFLS_L%.");
        QtReplaceRenamableFieldCodesInCZQString(text, doc);
        VRMessageBox(text, &m_dialog, QMessageBox::NoIcon);
        m_relist();
        return;
    }
    // Moving the branch lists its subjects again and chooses this one when
    // the new list holds it.
    const CZQString before = selected ? selected->m_name : CZQString();
    // A single branch is selected without asking. Several branches, or a single one the box does
    // not accept, lead to the picker.
    if (names.GetCount() != 1 || !branches.SetSelectedBranch(*names.GetStringAt(1), mainline, true, true)) {
        CMOXSelectBranchDlg pick(doc, &m_dialog, names, namedCounts);
        pick.SetDefectInfo(browser.m_strSelectedItem, browser.m_strSelectedItemSummary);
        if (pick.exec() == QDialog::Accepted)
            branches.SetSelectedBranch(pick.GetSelectedBranch(), mainline, true, true);
    }
    std::unique_ptr<CMOXBranch> after(branches.GetSelectedBranch());
    // The names tell whether the branch really moved. After a cancelled picker they are equal, and
    // the defect is chosen as an ordinary new entry.
    ChooseDefect(line, number, after && after->m_name != before);
}
