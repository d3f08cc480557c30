// CVRAddFilesDlg: the add-files form; the add itself is MOXDesktopAdd
// (gui/run/).
//
// The form: the branch and repository, where the files come from (a folder
// pane or an explicit list, the subclass decides), comments, the custom
// field tab and four sections (changelist, code review, local file options,
// advanced); it applies the add defaults, checks the repository's
// issue-tracker rules before an add and remembers its layout ("AddFiles",
// version 2, twelve segments). The accept sequence is the subclass's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include "comms/CMOXResult.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/run/MOXDesktopAdd.h"
#include "records/CMOXAttachAction.h"

class CMOXAddEventOptions;
class CMOXAttachOptionGroup;
class CMOXChangelistOptionGroup;
class CMOXCodeReviewOptionGroup;
class CMOXLabelOptionGroup;
class CMOXStateOptionGroup;
class CMOXClientDoc;
class CMOXCustomFieldValueList;
class CMOXExternalIssueAttachmentList;
class CMOXFileListObj;
class CMOXFixDefectActionList;
class CMOXProgressDlg;
class CMOXProgressiveDisclosureControl;
class CMOXSetCustomFieldValuesPane;
class CMOXTreeWidget;
class QCheckBox;
class QComboBox;
class CMOXDirectoryBrowser;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QWidget;

extern const char* const kMOXAddWrongConnectionText;  // %s: the connection the repository allows
extern const char* const kMOXAddAttachDisabledText;
extern const char* const kMOXAddFileTypeTexts[10];    // the file type combo's entries, in order
extern const int32_t kMOXAddFileTypeNumbers[10];      // their file type numbers

class CVRAddFilesDlg : public CMOXDialog {
    Q_OBJECT

public:
    CVRAddFilesDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch,
                   const CZQString& repository);
    ~CVRAddFilesDlg() override;
    // The size, the splitter, the explicit list's columns, the four sections and the folder browser, as the
    // saved layout holds them (version 2; versions 1 and 0 held the same segments in other orders).
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // The form set up: texts, file types, the defaults, the option groups,
    // connections. A subclass that overrides it calls this one first.
    virtual void InitializeCtrls();
    // The repository's issue-tracker rules against the chosen attach actions
    // (or, without any, the kinds it requires); false after telling the user.
    virtual bool ValidateRepositoryVUDurSettings();
    virtual bool ProcessChangeListSelection();
    // Presets of an edited pending add: the workflow state (0 and
    // 0xFFFFFFFF: none), the code review (likewise) and the label with its
    // replace flag.
    void SetStateControls(uint32_t stateId);
    void SetCodeReviewControls(uint32_t id);
    void SetLabelControls(const CZQString& label, unsigned char replace);

    // Whether the user may set custom field values in the repository.
    bool MaySetCustomFieldValues() const;
    // The Custom Fields tab read back (false: an entry refused, the tab
    // shown); its values into the add's options.
    bool SettleCustomFieldValues();
    void CopyCustomFieldValues(CMOXAddEventOptions& options) const;
    // An edited pending add's values into the Custom Fields tab.
    void SetCustomFieldValues(const CMOXCustomFieldValueList& values);

    const CZQString& GetMainline() const { return m_mainline; }
    void SetMainline(const CZQString& mainline) { m_mainline = mainline; }
    uint32_t GetChosenChangelistId() const;

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelRepo = nullptr;
    QLineEdit* m_editRepo = nullptr;
    QStackedWidget* m_stackFileSelectionGroup = nullptr;
    QWidget* m_pageFileSelection = nullptr;
    CMOXDirectoryBrowser* m_paneDirectoryBrowser = nullptr;
    QWidget* m_pageSpecificFiles = nullptr;
    CMOXTreeWidget* m_listSpecificFilesToAdd = nullptr;
    QTabWidget* m_tabwidgetAddOptions = nullptr;
    QWidget* m_tabComments = nullptr;
    QTextEdit* m_texteditComments = nullptr;
    QWidget* m_tabCustomFields = nullptr;
    // The Custom Fields tab's values, the definitions' defaults to begin with
    // (read only without the right to set custom field values).
    CMOXSetCustomFieldValuesPane* m_paneCustomFields = nullptr;
    CMOXProgressiveDisclosureControl* m_frameChangelist = nullptr;
    QCheckBox* m_checkCheckInChangelist = nullptr;
    QComboBox* m_comboChangelistName = nullptr;
    QCheckBox* m_checkShowPendingChangelistsAfter = nullptr;
    CMOXProgressiveDisclosureControl* m_frameCodeReview = nullptr;
    QCheckBox* m_checkAddToCodeReview = nullptr;
    QComboBox* m_comboCodeReview = nullptr;
    QPushButton* m_buttonSelectCodeReview = nullptr;
    CMOXProgressiveDisclosureControl* m_frameHandleLocalFiles = nullptr;
    QCheckBox* m_checkGetFiles = nullptr;
    QCheckBox* m_checkCheckOutFiles = nullptr;
    QCheckBox* m_checkMakeWritable = nullptr;
    QCheckBox* m_checkExclusive = nullptr;
    CMOXProgressiveDisclosureControl* m_frameAdvanced = nullptr;
    QWidget* m_widgetWorkflow = nullptr;
    QCheckBox* m_checkState = nullptr;
    QComboBox* m_comboState = nullptr;
    QCheckBox* m_checkLabel = nullptr;
    QComboBox* m_comboLabel = nullptr;
    QPushButton* m_buttonSelectLabel = nullptr;
    QCheckBox* m_checkReplaceLabel = nullptr;
    QCheckBox* m_checkRestoreIfDeleted = nullptr;
    QLabel* m_labelFileType = nullptr;
    QComboBox* m_comboFileType = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonAttachToDefect = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    virtual void slotCheckOutToggle();
    virtual void slotGetAfterAddToggle();
    // select: the changelist made current when the list is first fetched.
    virtual void slotAddChangelistToggled(uint32_t select);
    virtual void slotCheckSetState();
    virtual void slotAddLabelToggled();
    void slotSelectLabel();
    void slotAddToCodeReviewToggled();
    void slotSelectCodeReview();
    void slotAttachToDefect();

protected:
    bool event(QEvent* event) override;

    QSplitter* m_splitterVertical = nullptr;
    CZQString m_mainline;
    CZQString m_branch;
    CZQString m_repository;
    CMOXChangelistOptionGroup* m_changelist = nullptr;
    std::unique_ptr<CMOXLabelOptionGroup> m_label;
    std::unique_ptr<CMOXStateOptionGroup> m_state;
    std::unique_ptr<CMOXCodeReviewOptionGroup> m_codeReview;
    std::unique_ptr<CMOXAttachOptionGroup> m_attach;
    // The attach group's lists: the issue-tracker items to attach the added
    // files to, the fix actions and the external issue attachments.
    CMOXAttachActionList& AttachActions();
    CMOXFixDefectActionList& FixActions();
    CMOXExternalIssueAttachmentList& ExternalAttachments();
    bool m_rememberLastCodeReview = false;
    bool m_rememberLastChangelist = false;
    // The attach button is connected: the attach group offered it, or
    // (hosted) the integration was found enabled when a new changelist was
    // made.
    bool m_attachOffered = false;

private:
    // A version 1 or 0 layout from its segments after the size.
    void RestoreEarlierLayout(int version, const std::vector<const CZQString*>& segments);
    void BuildForm();
    void BuildSections(QWidget* parent);
    bool RequiredKindsMissing();

};
