// The option groups that the file-operation dialogs share beside their own
// controls, each bound to its dialog's controls and its document:
//
//   changelist: do the operation inside a pending changelist
//     set-up from the dialog defaults and the mainline's changelist option
//     -> the pending changelists fetched once into the combo
//     -> the box's enabling (a required changelist may refuse unchecking)
//     -> at accept: none, a new changelist (its dialog), or an existing one
//        checked against the repositories' issue-tracker settings
//     -> the last one used remembered when the dialog hides.
//
// Each dialog states its differences in the rules it passes. Dialogs that
// belong to other parts of the client (the new-changelist dialog, the
// changelists window) are reached through openers they register; without
// one, the new-changelist step is not accepted and nothing is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFixDefectActionList.h"

class CMOXChangelist;
class CMOXChangelistList;
class CMOXClientDoc;
class CMOXFileList;
class CMOXProgressiveDisclosureControl;
class QCheckBox;
class QComboBox;
class QWidget;

constexpr uint32_t kMOXNoChangelist = 0xFFFFFFFFu;

extern const char* const kMOXChangelistsRequiredText;
extern const char* const kMOXChangelistIntegrationConflictText;

// What the new-changelist dialog is opened with, and what it leaves.
struct CMOXNewChangelistRequest {
    CMOXClientDoc* doc = nullptr;
    CZQString mainline;
    QWidget* parent = nullptr;
    CZQString branch;
    bool offerAttach = false;  // the new changelist may carry issue-tracker actions
    const CMOXFileList* files = nullptr;
    CZQString attachRepository;  // set when attaching is offered and the dialog has one
};
struct CMOXNewChangelistResult {
    bool accepted = false;
    uint32_t id = kMOXNoChangelist;
    std::unique_ptr<CMOXAttachActionList> attachActions;  // either may stay null
    std::unique_ptr<CMOXFixDefectActionList> fixActions;
};
using CMOXNewChangelistOpener = std::function<CMOXNewChangelistResult(const CMOXNewChangelistRequest&)>;
// The changelists window for a mainline with one changelist selected.
using CMOXChangelistsViewer =
    std::function<void(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, uint32_t selected)>;

class CMOXOperationDialogs {
public:
    static void SetNewChangelistOpener(CMOXNewChangelistOpener opener);
    static CMOXNewChangelistResult OpenNewChangelist(const CMOXNewChangelistRequest& request);
    static void SetChangelistsViewer(CMOXChangelistsViewer viewer);
    static void ShowChangelists(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, uint32_t selected);
};

// How a dialog settles its changelist choice at accept.
struct CMOXChangelistSettleRules {
    CZQString mainline;
    CZQString branch;
    QWidget* parent = nullptr;
    bool offerAttach = false;
    // The check-out dialog: "<New changelist>" without a local directory
    // is accepted as it stands, no changelist made.
    bool newNeedsLocalDirectory = false;
    bool hasLocalDirectory = true;
    const CMOXFileList* files = nullptr;
    CZQString attachRepository;
    // The repositories whose issue-tracker settings an existing changelist's
    // attach actions are checked against.
    CZQStringList integrationRepositories;
    // True: every returned record is checked; false: only the first.
    bool checkEveryRecord = false;
    CZQString conflictTitle;  // of the conflict's message box
};

class CMOXChangelistOptionGroup {
public:
    CMOXChangelistOptionGroup(CMOXClientDoc* doc, QCheckBox* box, QComboBox* combo, QCheckBox* viewPending,
                              CMOXProgressiveDisclosureControl* section);
    ~CMOXChangelistOptionGroup();
    CMOXChangelistOptionGroup(const CMOXChangelistOptionGroup&) = delete;
    CMOXChangelistOptionGroup& operator=(const CMOXChangelistOptionGroup&) = delete;

    // The box from ChangelistDefault_Use, else from the mainline's option
    // (1 checks it, 2 disables the section's content); the combo's first
    // entry "<New changelist>"; the remember-last flag.
    void SetUp(const CZQString& mainline);
    // The id the first load selects: the document's last-used changelist
    // when remembered, else none.
    uint32_t FirstSelection() const;
    // The pending changelists of branch in mainline, fetched the first time
    // only (an empty list kept when nothing came), sorted by name, appended
    // with their record ids; select's entry made current.
    void Load(const CZQString& branch, const CZQString& mainline, uint32_t select);
    // The controls by the box. Unchecked while refuseUncheck and the
    // mainline requires changelists: kMOXChangelistsRequiredText and the box
    // checked again.
    void Toggled(bool refuseUncheck, const CZQString& mainline, QWidget* parent);
    // The choice at accept; false refuses the accept.
    bool Settle(const CMOXChangelistSettleRules& rules);
    // Presets: the box checked and locked on changelist id (SetEditChangelistEvent).
    void LockTo(uint32_t id, const CZQString& branch, const CZQString& mainline);
    // The document's last-used changelist: the chosen one, else the current entry's.
    void Remember() const;

    bool RemembersLast() const { return m_rememberLast; }
    bool IsChecked() const;
    const CMOXChangelistList* GetList() const { return m_list; }
    CMOXAttachActionList* GetNewAttachActions() const { return m_newAttachActions.get(); }
    CMOXFixDefectActionList* GetNewFixActions() const { return m_newFixActions.get(); }

    uint32_t m_chosenId = kMOXNoChangelist;

private:
    int16_t ChangelistUse(const CZQString& mainline) const;
    bool AttachActionsAllowed(const CMOXChangelist& changelist, const CMOXChangelistSettleRules& rules) const;

    CMOXClientDoc* m_doc;
    QCheckBox* m_box;
    QComboBox* m_combo;
    QCheckBox* m_viewPending;
    CMOXProgressiveDisclosureControl* m_section;
    bool m_rememberLast = false;
    CMOXChangelistList* m_list = nullptr;
    std::unique_ptr<CMOXAttachActionList> m_newAttachActions;
    std::unique_ptr<CMOXFixDefectActionList> m_newFixActions;
};
