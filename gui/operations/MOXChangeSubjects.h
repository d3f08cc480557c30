// The subjects whose changes the track and duplicate changes dialogs follow,
// listed into their value box from one branch: the branch's changelists
// (newest first), the tracker's defects attached to it, and its labels.
// A failed or short reply lists nothing.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "foundation/text/CZQString.h"

class CMOXBranchComboBox;
class CMOXClientDoc;
class CMOXComms;
class CMOXEnhancedLabelList;
class QComboBox;
class QWidget;

// Tracker database name -> item record ids of the defects listed.
using MOXDefectItemIds = std::multimap<QString, unsigned>;

void MOXListChangelistSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch);
// Each entry's text is the tracker's "NAME:NUMBER" and its data the number.
void MOXListDefectSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch,
                           MOXDefectItemIds& itemIds);
// Each entry's data is the label's record id; the list read is returned for
// the caller's lookups (null after a failure).
std::unique_ptr<CMOXEnhancedLabelList> MOXListLabelSubjects(QComboBox& box, CMOXComms& comms,
                                                            const CZQString& mainline, const CZQString& branch,
                                                            bool includeHidden);

// The subject chooser of the track and duplicate changes dialogs: the value
// box under the kind box, "<Select>" first until a subject is chosen, filled
// from one branch, and the Browse button's choosers (the changelists dialog,
// the labels dialog, the tracker's browser). The dialog keeps the branch
// and what a choice fetches: chosen is its handler of the box's current
// index, relist lists its current kind again.
class MOXChangeSubjectChooser {
public:
    enum Kind : int32_t { kChangelist = 0, kDefect = 1, kLabel = 2 };
    // A label chosen in the labels dialog that the box does not hold even
    // with the hidden labels: the box is left without a current entry, or
    // left as listed (nothing chosen, nothing asked).
    enum UnlistedLabel { kUnlistedLabelClears, kUnlistedLabelIgnored };
    static const QString kSelect;  // "<Select>"

    MOXChangeSubjectChooser(QWidget& dialog, QComboBox& values, std::function<void(int)> chosen,
                            std::function<void()> relist, UnlistedLabel unlisted = kUnlistedLabelClears);

    // "<Select>" alone.
    void Reset();
    // The kind's subjects of the branch after what the box holds (signals
    // blocked); other kinds list nothing.
    void List(int32_t kind, CMOXComms* comms, const CZQString& mainline, const CZQString& branch,
              bool includeHidden = false);
    // The entry's subject id (0 without one); "<Select>" goes once another
    // entry is chosen.
    uint32_t Take(int index);
    // Makes the entry current, which chooses it, unless it was current
    // before the choice (wasCurrent): then nothing changes.
    void MakeCurrent(int index, bool wasCurrent);
    // A changelist not among those listed, fetched on its own and added;
    // its row, or -1.
    int AddChangelist(CMOXComms* comms, const CZQString& mainline, uint32_t id);

    // The Browse button for the kind: its chooser on the branch (labelNoAdd:
    // the labels dialog without Add); a subject chosen becomes current.
    void Browse(int32_t kind, CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                CMOXBranchComboBox& branches, uint32_t& subjectId, bool labelNoAdd);

private:
    void SelectChangelist(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch);
    void SelectLabel(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch, bool noAdd);
    // The defect's changes are those of the branch in branches: when its
    // files lie on other branches, branches moves to the one that holds
    // them, or to the one the user picks. subjectId takes the item number
    // before the move.
    void SelectDefect(CMOXClientDoc* doc, const CZQString& mainline, CMOXBranchComboBox& branches,
                      uint32_t& subjectId);
    // The defect's entry (appended when missing) becomes current, unless it
    // was already, or the branch move already chose it.
    void ChooseDefect(const CZQString& line, unsigned number, bool fetched);

    QWidget& m_dialog;
    QComboBox& m_values;
    std::function<void(int)> m_chosen;
    std::function<void()> m_relist;
    UnlistedLabel m_unlisted;
    std::unique_ptr<CMOXEnhancedLabelList> m_labels;
    MOXDefectItemIds m_itemIds;
};
