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

#include <QString>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/document/MOXOpeners.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CRepositoryObj.h"

class CAdvDynamicArray;
class CMOXChangelist;
class CMOXChangelistEvent;
class CMOXChangelistEventList;
class CMOXChangelistList;
class CMOXClientDoc;
class CMOXCodeReviewList;
class CMOXEnhancedLabelFileList;
class CMOXEnhancedLabelList;
class CMOXExternalIssueAttachmentList;
class CMOXFileList;
class CMOXFileListObj;
class CMOXNamedFilter;
class CMOXProgressiveDisclosureControl;
class CMOXRuleList;
class CMOXStateList;
class CMOXZQProRepositoryIntegrationList;
class CZQDropdownData;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialog;
class QTextEdit;
class QWidget;

constexpr uint32_t kMOXNoChangelist = 0xFFFFFFFFu;
// The security command "Add/Remove Files from Labels".
constexpr uint32_t kMOXLabelFilesCommand = 9;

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
struct CMOXNewChangelistOpener : MOXOpenerKind<CMOXNewChangelistResult(const CMOXNewChangelistRequest&)> {};
// The changelists window for a mainline with one changelist selected.
struct CMOXChangelistsViewer
    : MOXOpenerKind<void(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, uint32_t selected)> {};
// The changelists dialog listing the mainline's changelists with one
// selected, shown only when that changelist is listed: whether it was shown.
struct CMOXChangelistShower
    : MOXOpenerKind<bool(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, uint32_t changelist)> {};
// The changelists dialog as a chooser of one of a mainline's committed
// changelists (of branch, when given): chosen sees the record while the
// dialog still holds it. True when one was chosen.
using CMOXChangelistChosen = std::function<void(const CMOXChangelist& changelist)>;
struct CMOXCommittedChangelistChooser
    : MOXOpenerKind<bool(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, const CZQString& branch,
                         const CMOXChangelistChosen& chosen)> {};
// The changelist details dialog on a changelist, or on one of its events
// when event is given; last disables its Next.
struct CMOXChangelistDetailsViewer
    : MOXOpenerKind<void(CMOXClientDoc* doc, QWidget* parent, const CMOXChangelist& changelist,
                         const CMOXChangelistEvent* event, bool last)> {};

// The filter editor in advanced find mode, starting from a copy of start:
// the filter made (null when not accepted) and whether it is applied as an
// advanced find (false: the user saved it as a named filter instead).
struct CMOXFilterEditResult {
    std::unique_ptr<CMOXNamedFilter> filter;
    bool advancedFind = false;
};
struct CMOXAdvancedFilterEditor
    : MOXOpenerKind<CMOXFilterEditResult(CMOXClientDoc* doc, QWidget* parent, const CMOXNamedFilter* start)> {};

// The labels dialog in select mode: whether it was accepted, whether labels
// were changed in it, and the label chosen. It takes the copy of the list
// (freed when no selector is installed).
struct CMOXLabelChoice {
    bool accepted = false;
    bool changed = false;
    CZQString name;
    // The labels dialog's own list when it changed the labels (null when
    // it holds none).
    std::shared_ptr<const CMOXEnhancedLabelList> labels;
};
struct CMOXLabelSelector
    : MOXOpenerKind<CMOXLabelChoice(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                    const CZQString& branch, CMOXEnhancedLabelList* copy)> {
    static CMOXLabelChoice NotDone(CMOXClientDoc*, QWidget*, const CZQString&, const CZQString&,
                                   CMOXEnhancedLabelList* copy);
};
// The same without the dialog's command to add a label (a pick among the
// labels that exist).
struct CMOXLabelSelectorWithoutAdd
    : MOXOpenerKind<CMOXLabelChoice(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                    const CZQString& branch, CMOXEnhancedLabelList* copy)> {
    static CMOXLabelChoice NotDone(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                   const CZQString& branch, CMOXEnhancedLabelList* copy) {
        return CMOXLabelSelector::NotDone(doc, parent, mainline, branch, copy);
    }
};
// The create-label dialog for labelling files: accepted, with the new
// label's record id and name.
struct CMOXLabelCreator : MOXOpenerKind<bool(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                             const CZQString& branch, uint32_t& id, CZQString& name)> {};
// The changelist search dialog (starting from a copy of start, when given;
// own: the user's own committed changelists): the accepted rules, which the
// caller owns, or null when the search was not accepted.
struct CMOXChangelistSearchOpener
    : MOXOpenerKind<CMOXRuleList*(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, bool own,
                                  const CMOXRuleList* start)> {};
// The code review list dialog (starting on built-in filter filterID, preset
// to selected): true with the mainline and id chosen.
struct CMOXCodeReviewSelector
    : MOXOpenerKind<bool(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline, uint32_t selected,
                         CZQString& chosenMainline, uint32_t& id, uint32_t filterID)> {
    // Built-in filter 1, "Unapproved reviews I am an author for".
    static constexpr uint32_t kFilterMine = 1;
};
// The code review create dialog (the comment as its notes, the current user
// the only author): true with the new review's id.
struct CMOXCodeReviewCreator : MOXOpenerKind<bool(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline,
                                                  const CZQString& notes, uint32_t& id)> {};
// The attach dialog, which edits the three lists in place and is kept for
// the life of its dialog: accepted, or the operation cancelled through its
// cancel-operation button.
struct CMOXAttachRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CZQString branch;
    // The files subject's list: the dialog may take files out of it while it
    // is open (they are appended back when it goes).
    CMOXFileList* files = nullptr;
    CMOXAttachActionList* attachActions = nullptr;
    CMOXFixDefectActionList* fixActions = nullptr;
    CMOXExternalIssueAttachmentList* externalAttachments = nullptr;
    CZQString cancelText;  // "Cancel Add", "Cancel Check In"
    // Set: the attach dialog of an earlier use when it holds one, run again
    // as the user left it; else the dialog made now is kept there, owned by
    // the caller, for the next use.
    std::unique_ptr<QDialog>* keptDialog = nullptr;
    // Other subjects than files: a changelist (with the text its attach
    // actions carry), changelist events, or labelled file versions.
    const CMOXChangelist* changelist = nullptr;
    CZQString changelistText;
    const CMOXChangelistEventList* events = nullptr;
    const CMOXEnhancedLabelFileList* labelledFiles = nullptr;
};
enum class CMOXAttachOutcome { kAccepted, kRejected, kCancelOperation };
// Without an opener: rejected.
struct CMOXAttachOpener : MOXOpenerKind<CMOXAttachOutcome(const CMOXAttachRequest&)> {
    static CMOXAttachOutcome NotDone(const CMOXAttachRequest&) { return CMOXAttachOutcome::kRejected; }
};

// The dialogs of other parts of the client that the working directory
// comparison opens on its rows. Each runs modally; without an opener
// nothing is shown and nothing counts as done.
//
// Remove on the server: files, or one repository (removeKind 1), of branch;
// mayDestroy offers destroying them. The items stay the caller's.
struct CMOXRemoveOnServerRequest {
    CMOXClientDoc* doc = nullptr;
    CZQString branch;
    CZQString mainline;  // of the branch's root repository path
    QWidget* parent = nullptr;
    uint32_t removeKind = 0;
    bool mayDestroy = false;
    const CMOXFileList* items = nullptr;
};
// Rename on the server of the item at path (a repository's own path, a
// file's repository path and name), newName preset.
struct CMOXRenameOnServerRequest {
    QWidget* parent = nullptr;
    CMOXClientDoc* doc = nullptr;
    CZQString branch;
    CZQString path;
    bool isRepository = false;
    CZQString newName;
};
// The comparison (merge false) or merge (true) of a file's server version
// at path with the copy in localFolder.
struct CMOXAdvancedDiffRequest {
    CMOXClientDoc* doc = nullptr;
    CZQString branch;
    CZQString path;
    CZQString version;
    CZQString localFolder;
    bool merge = false;
    int16_t fileType = 0;
    CZQString encoding;
    QWidget* parent = nullptr;
};
// The history of item (a file of repository, or the repository itself).
struct CMOXHistoryRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    CZQString branch;
    bool snapshot = false;
    const CMOXFileListObj* repository = nullptr;
    const CMOXFileListObj* item = nullptr;
    CZQString preselectVersion;  // the event of that version selected; empty: none
    bool changesAllowed = true;          // check-out, edit, rollback and state changes offered
    bool hideDifferencesReport = false;  // no Differences Report button or action
    bool waitWhileBuilding = false;      // the wait cursor shows until the dialog is built and given its item
};
// The properties of the one-item list's item: a repository's (object the
// repository) or a file's (object the file's repository).
struct CMOXPropertiesRequest {
    CMOXClientDoc* doc = nullptr;
    const CMOXFileListObj* object = nullptr;
    CZQString branch;
    QWidget* parent = nullptr;
    bool repository = false;
    const CMOXFileList* items = nullptr;
    // Set when the file dialog ended the session (a state change refused
    // until the server logged the user off); null when the caller does not
    // ask.
    bool* forceLogoff = nullptr;
};
// Accepted (the item removed, renamed); changes made in the history; a
// repository's removed items restored.
struct CMOXRemoveOnServerOpener : MOXOpenerKind<bool(const CMOXRemoveOnServerRequest&)> {};
struct CMOXRenameOnServerOpener : MOXOpenerKind<bool(const CMOXRenameOnServerRequest&)> {};
struct CMOXAdvancedDiffOpener : MOXOpenerKind<void(const CMOXAdvancedDiffRequest&)> {};
struct CMOXHistoryOpener : MOXOpenerKind<bool(const CMOXHistoryRequest&)> {};
struct CMOXPropertiesOpener : MOXOpenerKind<bool(const CMOXPropertiesRequest&)> {};
// The branch picker of the dialogs that start from an issue-tracker item:
// the branches holding files attached to the item, with their file counts
// (both lists stay the caller's). True with the chosen branch.
struct CMOXBranchPickRequest {
    CMOXClientDoc* doc = nullptr;
    QWidget* parent = nullptr;
    const CZQStringList* branches = nullptr;
    const CAdvDynamicArray* counts = nullptr;
    CZQString itemNumber;
    CZQString itemSummary;
};
struct CMOXBranchPicker : MOXOpenerKind<bool(const CMOXBranchPickRequest&, CZQString& chosen)> {};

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
    // False: an existing changelist is taken without a look at its attach
    // actions.
    bool checkAttachActions = true;
    // Set: the repositories' issue-tracker settings the dialog read itself
    // (null: none came), which an existing changelist is checked against
    // instead of asking the server again.
    bool settingsRead = false;
    const CMOXZQProRepositoryIntegrationList* settings = nullptr;
    CZQString conflictTitle;  // of the conflict's message box
    bool repositoryConflict = false;  // the conflict names the selected repository, not files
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
    // only (an empty list kept when nothing came), sorted by name unless
    // byName is false (then in the server's order), appended with their
    // record ids; select's entry made current.
    void Load(const CZQString& branch, const CZQString& mainline, uint32_t select, bool byName = true);
    // The list fetched again, so that a changelist made since is listed
    // too, and select's entry made current.
    void Reload(const CZQString& branch, const CZQString& mainline, uint32_t select);
    // The controls by the box. Unchecked while refuseUncheck and the
    // mainline requires changelists: kMOXChangelistsRequiredText and the box
    // checked again.
    void Toggled(bool refuseUncheck, const CZQString& mainline, QWidget* parent);
    // The choice at accept; false refuses the accept.
    bool Settle(const CMOXChangelistSettleRules& rules);
    // Presets: the box checked and locked on changelist id (SetEditChangelistEvent).
    void LockTo(uint32_t id, const CZQString& branch, const CZQString& mainline);
    // The document's last-used changelist: the chosen one, else the current
    // entry's; with chosenFirst false, the current entry's alone (none for
    // "<New changelist>", whatever the accept made).
    void Remember(bool chosenFirst = true) const;

    bool RemembersLast() const { return m_rememberLast; }
    bool IsChecked() const;
    const CMOXChangelistList* GetList() const { return m_list; }
    CMOXAttachActionList* GetNewAttachActions() const { return m_newAttachActions.get(); }
    CMOXFixDefectActionList* GetNewFixActions() const { return m_newFixActions.get(); }
    // A new changelist's tracker items, when both lists came, sent at once
    // under its id (the answer is not looked at); both lists are then gone.
    void SendNewActionsAtOnce();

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

// The label group: label the new versions, optionally moving the label.
class CMOXLabelOptionGroup {
public:
    CMOXLabelOptionGroup(CMOXClientDoc* doc, QCheckBox* box, QComboBox* combo, QAbstractButton* select,
                         QCheckBox* replace, const CZQString& mainline, const CZQString& branch);
    ~CMOXLabelOptionGroup();
    CMOXLabelOptionGroup(const CMOXLabelOptionGroup&) = delete;
    CMOXLabelOptionGroup& operator=(const CMOXLabelOptionGroup&) = delete;

    // "<New label>" in the combo, the controls by the box, and without
    // right 9 (or without rights) the box unchecked and everything
    // disabled; "Update label with selected version" checked in any case.
    void SetUp(QWidget* parent);
    // Loaded once the box is checked (unless loaded), the controls enabled.
    void Toggled();
    // The labels of the mainline and branch, hidden ones too when asked,
    // "<New label>" first with id 0; true when the fetch succeeded.
    bool PopulateLabelCombo(bool includeHidden);
    // A hidden label of the list appended; its 1-based dropdown index, or 0.
    uint32_t AddHiddenLabelToCombo(const CZQString& name);
    // The labels dialog: the combo refilled when labels changed there; the
    // label chosen made current (appended when hidden).
    void SelectLabel(QWidget* parent);
    // At accept: "<New label>" creates one (false refuses the accept); the
    // label and replace flag of the operation.
    bool Settle(QWidget* parent, CZQString& label, bool& replace);
    // SetLabelControls.
    void Preset(const CZQString& label, unsigned char replace);

    const CMOXEnhancedLabelList* GetLabels() const { return m_labels; }
    const CZQDropdownData* GetDropdown() const { return m_dropdown; }

private:
    CMOXClientDoc* m_doc;
    QCheckBox* m_box;
    QComboBox* m_combo;
    QAbstractButton* m_select;
    QCheckBox* m_replace;
    CZQString m_mainline;
    CZQString m_branch;
    CMOXEnhancedLabelList* m_labels = nullptr;
    CZQDropdownData* m_dropdown = nullptr;
};

// A hidden label of labels appended to dropdown (made when missing) and the
// combo; its 1-based dropdown index, or 0 (no name, not listed, not hidden).
uint32_t AddHiddenLabelEntry(const CMOXEnhancedLabelList* labels, CZQDropdownData*& dropdown, QComboBox* combo,
                             const CZQString& name);

// A label combo's entries: the labels shown as AddShownNames shows them, the
// box's own "<New label>" entry (first, when newLabel) kept as no name, so a
// label of that very name is never taken for it.
void AddLabelNames(QComboBox* combo, const CZQDropdownData& entries, bool newLabel);
// The current entry is the box's own "<New label>" entry.
bool IsNewLabelEntry(const QComboBox& combo, const QString& newLabel);
// The entry of the label: its own bytes, else (as a stored choice is
// matched) its shown form without regard to case; or -1.
int FindLabelName(const QComboBox& combo, const CZQString& name);

// The workflow state group: set a state on the files.
class CMOXStateOptionGroup {
public:
    CMOXStateOptionGroup(QWidget* row, QCheckBox* box, QComboBox* combo);
    // The states in workflow order (taken over; null for none) and the
    // 0-based position of the default state: each state not marked for
    // deletion listed with the state as its data, the default current, the
    // combo disabled; without states "<No State>" and the row disabled.
    void SetUp(CMOXStateList* states, int defaultPosition);
    void Toggled();
    // The state id of the operation: 0, or the current entry's state.
    uint32_t StateId() const;
    // SetStateControls.
    void Preset(uint32_t stateId);

private:
    QWidget* m_row;
    QCheckBox* m_box;
    QComboBox* m_combo;
    std::unique_ptr<CMOXStateList> m_states;
};

// The code review group: add the new versions to a code review.
class CMOXCodeReviewOptionGroup {
public:
    CMOXCodeReviewOptionGroup(CMOXClientDoc* doc, QCheckBox* box, QComboBox* combo, QAbstractButton* select,
                              const CZQString& mainline);
    // The repository's policy (2 unavailable, 3 required; none: -1): the
    // reviews loaded and the remembered one selected, a required review
    // checked and locked; unavailable, the group unchecked and disabled.
    void SetUp(int32_t policy);
    void PopulateCodeReviewComboBox(uint32_t select);
    void Toggled();
    void SelectCodeReview(QWidget* parent);
    // At accept: "<New code review>" creates one (false refuses the
    // accept); the id of the operation (0xFFFFFFFF for none).
    bool Settle(QWidget* parent, const CZQString& comment, uint32_t& id);
    // SetCodeReviewControls.
    void Preset(uint32_t id);
    // The document's last-used code review: the current entry's.
    void Remember() const;
    bool RemembersLast() const { return m_rememberLast; }

private:
    CMOXClientDoc* m_doc;
    QCheckBox* m_box;
    QComboBox* m_combo;
    QAbstractButton* m_select;
    CZQString m_mainline;
    bool m_rememberLast = false;
};

// The attach group: link the files to issue-tracker items.
class CMOXAttachOptionGroup {
public:
    // keepDialog: the attach dialog made at the first use is kept and run
    // again at every later one, so the user's choices survive reopening; it
    // goes with the group.
    CMOXAttachOptionGroup(CMOXClientDoc* doc, QAbstractButton* button, bool keepDialog = false);
    ~CMOXAttachOptionGroup();
    CMOXAttachOptionGroup(const CMOXAttachOptionGroup&) = delete;
    CMOXAttachOptionGroup& operator=(const CMOXAttachOptionGroup&) = delete;

    // Offered (the caller connects the button) when the integration record
    // exists, the integration is enabled and not all three attach policies
    // are 2, or an external issue plug-in is active; else hidden and
    // disabled. Without a document nothing changes. The record is copied.
    bool SetUp(const CMOXZQProRepositoryIntegration* record);
    // The attach dialog (kept between uses, an empty file list given a
    // placeholder for the whole repository; files the dialog takes out of
    // the list while it is open come back after the others); accepted: an
    // empty comment receives the fix actions; false when the operation was
    // cancelled there (the caller rejects its dialog).
    bool Attach(QWidget* parent, const CZQString& branch, const CZQString& repository, CMOXFileList* files,
                QTextEdit* comment, const CZQString& cancelText);
    // The paragraphs an accepted attach writes into an empty comment.
    static QString FixActionParagraphs(const CMOXFixDefectActionList& actions, CMOXClientDoc* doc);

    bool IsOffered() const { return m_offered; }
    CMOXAttachActionList& AttachActions() { return *m_attach; }
    CMOXFixDefectActionList& FixActions() { return *m_fix; }
    CMOXExternalIssueAttachmentList& ExternalAttachments() { return *m_external; }

private:
    CMOXClientDoc* m_doc;
    QAbstractButton* m_button;
    bool m_offered = false;
    std::unique_ptr<CMOXZQProRepositoryIntegration> m_record;
    std::unique_ptr<CMOXAttachActionList> m_attach;
    std::unique_ptr<CMOXFixDefectActionList> m_fix;
    std::unique_ptr<CMOXExternalIssueAttachmentList> m_external;
    std::unique_ptr<CMOXFileList> m_placeholder;
    bool m_keepDialog = false;
    std::unique_ptr<QDialog> m_dialog;  // the kept attach dialog
};
