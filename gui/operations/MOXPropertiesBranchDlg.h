// CMOXPropertiesBranchDlg: the Branch Info dialog of one branch of a
// mainline. General shows the branch's facts, its comments and five
// attribute flags; Security its security mode; History its events, filtered
// by user and action; Index its search index; Template, for a branch other
// than the mainline, its repository template (CMOXBranchTemplateFrame);
// Options, for the mainline itself only, every server option the mainline
// inherits or overrides. Everything is loaded once, in the constructor; OK
// sends only what changed (the security and options request, then the
// attribute request, then the template) and closes only when every request
// sent succeeded.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "records/CFileExtensionToFileTypeList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXOptions.h"

// Only pointers to these types appear below, so their names are enough here. CMOXBranch,
// CMOXEventList and CMOXEnhancedLabelList are held in std::unique_ptr members of the dialog.
// Deleting them needs the full types, so the dialog's destructor is declared here and has to be
// defined where those types are complete.
class CMOXBranchTemplateFrame;
class CMOXBranch;
class CMOXEnhancedLabelList;
class CMOXEventList;
class CMOXTreeWidget;
class CVRTabViewByListView;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QVBoxLayout;

// The form's widgets and layouts as plain pointers. They are null until setupUi has run; after it
// Qt's parent chain under the dialog owns the objects, so nothing is deleted through these
// members. setupUi repeats the member names as Qt object names in string literals, so renaming a
// member means changing its literal as well.
class Ui_PropertiesBranch {
public:
    // Builds the whole form and ends by calling retranslateUi, so a caller does not have to. It is
    // meant for one call per object: a second call would point the members at new widgets while
    // the first set still hung under the dialog.
    void setupUi(QDialog* dialog);
    // Dereferences the members without a null check, so the widgets must exist first. It writes
    // contents as well as captions: five read-out fields on General are emptied, the Index details
    // get their starting texts and the selectors are refilled. Data for those has to be set after
    // it has run.
    void retranslateUi(QDialog* dialog);

    // Outermost grid of the dialog: m_ptab in row 0, the button row hboxLayout in row 1.
    QGridLayout* gridLayout_2 = nullptr;
    QTabWidget* m_ptab = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    // Stands left of the stretch in the button row, so OK and Cancel keep to the right edge
    // whatever text it shows. The form leaves its text empty.
    QLabel* m_labelFrozen = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    // General
    QWidget* m_tabpageGeneral = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_labelBranchType = nullptr;
    QLineEdit* m_peditBranchType = nullptr;
    QLabel* m_labelCreatedFrom = nullptr;
    QLineEdit* m_peditCreatedFrom = nullptr;
    QLabel* m_labelCreatedTime = nullptr;
    QLineEdit* m_peditCreatedTime = nullptr;
    QLabel* m_labelLastModified = nullptr;
    QLineEdit* m_peditLastModified = nullptr;
    QLabel* m_labelCreateBy = nullptr;
    QLineEdit* m_peditCreateBy = nullptr;
    QLabel* m_labelCreationCriteria = nullptr;
    // The same spelling is used for the Qt object name, so a lookup by name has to use it too.
    QLineEdit* m_peditCreationCriateria = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    // The first four flags are children of groupBox; m_pcheckboxCaseSensitive is a child of the
    // page and has a row of its own under that group.
    QCheckBox* m_pcheckBoxActive = nullptr;
    QCheckBox* m_pcheckBoxFrozen = nullptr;
    QCheckBox* m_pcheckBoxHidden = nullptr;
    QCheckBox* m_pcheckBoxCacheOnDemand = nullptr;
    QCheckBox* m_pcheckboxCaseSensitive = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_peditComments = nullptr;
    // Security
    QWidget* m_tabpageSecurity = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout2 = nullptr;
    // The three security buttons are children of one group box, so Qt lets only one of them be
    // checked at a time without a QButtonGroup. setupUi checks none.
    QRadioButton* m_radioAllBranches = nullptr;
    QRadioButton* m_radioOwnSecurity = nullptr;
    QComboBox* m_comboOwnSecurityInitial = nullptr;
    QRadioButton* m_radioInherit = nullptr;
    // Template
    QWidget* m_tabpageTemplate = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    CMOXBranchTemplateFrame* m_branchTemplateFrame = nullptr;
    // Options: the page list beside the five pages
    QWidget* m_tabpageOptions = nullptr;
    // Stands to the left of m_tabwidgetServerOptions in the same row. setupUi gives it a header
    // text but no entries.
    QTreeWidget* m_pListViewForTabs = nullptr;
    // Pages by index: 0 general, 1 comments, 2 changelists, 3 file names and extensions, 4
    // compliance. The numbers follow from the order of the addTab calls in setupUi.
    QTabWidget* m_tabwidgetServerOptions = nullptr;
    QWidget* m_pageGeneralMainlineOptions = nullptr;
    // From here on a value widget goes with a box whose name ends in IO, which offers Inherit and
    // Override for it. One such box may stand for several values: m_comboUnicodeOptionsIO is the
    // only one in its group, above two check boxes and two encodings.
    QCheckBox* m_checkExpandKeywords = nullptr;
    QComboBox* m_comboExpandKeywordsIO = nullptr;
    QCheckBox* m_checkMultiUserCheckout = nullptr;
    QComboBox* m_comboMultiUserCheckoutIO = nullptr;
    QCheckBox* m_checkAllowCheckinWithoutCheckout = nullptr;
    QComboBox* m_comboAllowCheckinWithoutCheckoutIO = nullptr;
    QCheckBox* m_checkStateChangeCheckIn = nullptr;
    QComboBox* m_comboStateChangeCheckInIO = nullptr;
    QGroupBox* m_groupUnicodeOptions = nullptr;
    QComboBox* m_comboUnicodeOptionsIO = nullptr;
    QCheckBox* m_checkAutodetectAsUTF8 = nullptr;
    QCheckBox* m_checkUseUTF8ForAllText = nullptr;
    QLabel* m_labelUTF8Encoding = nullptr;
    QComboBox* m_comboUTF8Encoding = nullptr;
    QLabel* m_labelUTF16Encoding = nullptr;
    QComboBox* m_comboUTF16Encoding = nullptr;
    QGroupBox* m_groupThumbnails = nullptr;
    QComboBox* m_comboThumbnailsIO = nullptr;
    QCheckBox* m_checkUseThumbnails = nullptr;
    QLabel* m_labelThumbnailSize = nullptr;
    QLineEdit* m_editThumbnailWidth = nullptr;
    QLabel* m_labelThumbnailX = nullptr;
    QLineEdit* m_editThumbnailHeight = nullptr;
    QLabel* m_labelThumbPixels = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QComboBox* m_comboLargeFilesIO = nullptr;
    QLabel* m_labelMaxFileSize = nullptr;
    QSpinBox* m_spinMaxFileSize = nullptr;
    QLabel* m_labelDeltaMaxFileSize = nullptr;
    QSpinBox* m_spinDeltaMaxFileSize = nullptr;
    // Page with the minimum comment lengths. Each row has a caption, an edit and an IO box; the
    // labels ending in 2 exist for the six rows that also carry a short note.
    QWidget* tab = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QLabel* m_labelMinCommentCheckin = nullptr;
    QLineEdit* m_editMinCommentCheckin = nullptr;
    QComboBox* m_comboMinCommentCheckinIO = nullptr;
    QLabel* m_labelMinCommentAdd = nullptr;
    QLineEdit* m_editMinCommentAdd = nullptr;
    QComboBox* m_comboMinCommentAddIO = nullptr;
    QLabel* m_labelMinCommentAdd2 = nullptr;
    QLabel* m_labelMinCommentRename = nullptr;
    QLineEdit* m_editMinCommentRename = nullptr;
    QComboBox* m_comboMinCommentRenameIO = nullptr;
    QLabel* m_labelMinCommentRename2 = nullptr;
    QLabel* m_labelMinCommentMove = nullptr;
    QLineEdit* m_editMinCommentMove = nullptr;
    QComboBox* m_comboMinCommentMoveIO = nullptr;
    QLabel* m_labelMinCommentMove2 = nullptr;
    QLabel* m_labelMinCommentShare = nullptr;
    QLineEdit* m_editMinCommentShare = nullptr;
    QComboBox* m_comboMinCommentShareIO = nullptr;
    QLabel* m_labelMinCommentRemove = nullptr;
    QLineEdit* m_editMinCommentRemove = nullptr;
    QComboBox* m_comboMinCommentRemoveIO = nullptr;
    QLabel* m_labelMinCommentRemove2 = nullptr;
    QLabel* m_labelMinCommentRestore = nullptr;
    QLineEdit* m_editMinCommentRestore = nullptr;
    QComboBox* m_comboMinCommentRestoreIO = nullptr;
    QLabel* m_labelMinCommentRestore2 = nullptr;
    QLabel* m_labelMinCommentPromoteRebase = nullptr;
    QLineEdit* m_editMinCommentPromoteRebase = nullptr;
    QComboBox* m_comboMinCommentPromoteRebaseIO = nullptr;
    QLabel* m_labelMinCommentDuplicateChanges = nullptr;
    QLineEdit* m_editMinCommentDuplicateChanges = nullptr;
    QComboBox* m_comboMinCommentDuplicateChangesIO = nullptr;
    QLabel* m_labelMinCommentLabel = nullptr;
    QLineEdit* m_editMinCommentLabel = nullptr;
    QComboBox* m_comboMinCommentLabelIO = nullptr;
    QLabel* m_labelMinCommentStateChange = nullptr;
    QLineEdit* m_editMinCommentStateChange = nullptr;
    QComboBox* m_comboMinCommentStateChangeIO = nullptr;
    QLabel* m_labelMinCommentBranchActions = nullptr;
    QLineEdit* m_editMinCommentBranchActions = nullptr;
    QComboBox* m_comboMinCommentBranchActionsIO = nullptr;
    QLabel* m_labelMinCommentBranchActions2 = nullptr;
    QLabel* m_labelMinCommentCodeReviewNotes = nullptr;
    QLineEdit* m_editMinCommentCodeReviewNotes = nullptr;
    QComboBox* m_comboMinCommentCodeReviewNotesIO = nullptr;
    QLabel* m_labelMinCommentCodeReviewComments = nullptr;
    QLineEdit* m_editMinCommentCodeReviewComments = nullptr;
    QComboBox* m_comboMinCommentCodeReviewCommentsIO = nullptr;
    QWidget* m_pageChangelists = nullptr;
    QGroupBox* m_groupChangelists = nullptr;
    QComboBox* m_comboChangelistsIO = nullptr;
    // The three usage buttons share one parent and so exclude each other. Having none checked is a
    // real state, the one m_loadedChangelistUsage exists for.
    QRadioButton* m_radioAllowChangelists = nullptr;
    QRadioButton* m_radioRequireChangelists = nullptr;
    QRadioButton* m_radioNeverChangelists = nullptr;
    QCheckBox* m_checkRetainHistoricChangelists = nullptr;
    QComboBox* m_comboRetainHistoricChangelistsIO = nullptr;
    QWidget* m_pageFileTypes = nullptr;
    QLabel* m_labelFileTypes = nullptr;
    QGroupBox* m_groupSetFileExtensions = nullptr;
    QComboBox* m_comboSetFileExtensionsIO = nullptr;
    QLabel* m_labelEditExtensions = nullptr;
    CMOXTreeWidget* m_treewidgetExtensionsToAutoMap = nullptr;
    QPushButton* m_buttonEditExtensions = nullptr;
    QGroupBox* m_groupIgnoreFilesByExtension = nullptr;
    QComboBox* m_comboIgnoreFilesByExtensionIO = nullptr;
    QLabel* m_labelIgnoreFilesByExtension = nullptr;
    QLineEdit* m_editIgnoreFilesByExtension = nullptr;
    QLabel* m_labelIgnoreFilesByExtensionExample = nullptr;
    QGroupBox* m_groupIgnoreFilesByName = nullptr;
    QComboBox* m_comboIgnoreFilesByNameIO = nullptr;
    QLabel* m_labelIgnoreFilesByName = nullptr;
    QLineEdit* m_editIgnoreFilesByName = nullptr;
    QLabel* m_labelIgnoreFilesByNameExample = nullptr;
    QWidget* m_pageCompliance = nullptr;
    QGroupBox* groupBox_6 = nullptr;
    QLabel* m_labelESigRetryLimit = nullptr;
    // The limit itself, whereas the IO box beside it offers Inherit and Override. Selectors()
    // lists the IO box and not this one, so the form leaves this one without entries.
    QComboBox* m_comboESigRetryLimit = nullptr;
    QComboBox* m_comboESigRetryLimitIO = nullptr;
    QGroupBox* groupBox_7 = nullptr;
    QComboBox* m_comboESigUsernameRequiredIO = nullptr;
    QRadioButton* m_radioESigPasswordRequired = nullptr;
    QRadioButton* m_radioESigUsernameRequired = nullptr;
    QCheckBox* m_checkESigMeaningRequired = nullptr;
    QComboBox* m_comboESigMeaningRequiredIO = nullptr;
    QLabel* m_labelESigCertAndTestimony = nullptr;
    QComboBox* m_comboESigCertAndTestimonyIO = nullptr;
    QTextEdit* m_textESigCertAndTestimony = nullptr;
    QLabel* label = nullptr;
    // History
    QWidget* m_tabpageHistory = nullptr;
    QGridLayout* gridLayout4 = nullptr;
    QLabel* m_labelFilterUser = nullptr;
    QComboBox* m_comboFilterUser = nullptr;
    QLabel* m_labelFilterAction = nullptr;
    QComboBox* m_comboFilterAction = nullptr;
    CMOXTreeWidget* m_treewidgetHistory = nullptr;
    QPushButton* m_buttonDetails = nullptr;
    // Index
    QWidget* m_tabpageIndex = nullptr;
    QGroupBox* groupBoxDetails = nullptr;
    // Pages by index: 0 indexing off, 1 in progress, 2 complete, 3 not indexed. Code that switches
    // by number depends on the order of the addWidget calls in setupUi.
    QStackedWidget* m_stackIndexDetails = nullptr;
    QWidget* pageIndexingOff = nullptr;
    QLabel* labelIndexingOff = nullptr;
    QWidget* pageIndexingInProgress = nullptr;
    QLabel* labelInProgress = nullptr;
    QProgressBar* progressBarInProgress = nullptr;
    QWidget* pageIndexingComplete = nullptr;
    QLabel* labelCompleteStatus = nullptr;
    QLabel* labelCompleteStatusPixmap = nullptr;
    QLabel* labelCompleteStatusDetail = nullptr;
    QLabel* label_20 = nullptr;
    QLabel* labelCompleteState = nullptr;
    QLabel* labelCompleteStateDetail = nullptr;
    QLabel* labelCompleteSize = nullptr;
    QLabel* labelCompleteSizeDetail = nullptr;
    QLabel* labelCompleteIndexingTime = nullptr;
    QLabel* labelCompleteIndexingTimeDetail = nullptr;
    QLabel* labelCompleteHealth = nullptr;
    QLabel* labelCompleteHealthPixmap = nullptr;
    QLabel* labelCompleteHealthDetail = nullptr;
    QLabel* labelCompleteAverageSearchTime = nullptr;
    QLabel* labelCompleteAverageSearchTimeDetail = nullptr;
    QLabel* labelCompleteLastUpdate = nullptr;
    QLabel* labelCompleteLastUpdateDetail = nullptr;
    QLabel* labelCompleteLocation = nullptr;
    QTextEdit* textEditCompleteLocationDetail = nullptr;
    QWidget* pageNotIndexed = nullptr;
    QLabel* labelNotIndexed = nullptr;
    // Sits below the details group and outside the stack, so it stays visible whichever stack page
    // is shown.
    QCheckBox* m_checkBoxIndexingOn = nullptr;

    // Every inherit/override selector of the Options tab, in loading order.
    QList<QComboBox*> Selectors() const;
};

namespace Ui {
// Adds nothing to the form; it supplies the name Ui::PropertiesBranch that the dialog derives
// from.
class PropertiesBranch : public Ui_PropertiesBranch {};
}  // namespace Ui

// Inherits the form, so the widgets are the dialog's own members and are used without a prefix.
// CMOXDialog has to stay the first base, because Qt's meta-object compiler expects the QObject
// side first under multiple inheritance.
class CMOXPropertiesBranchDlg : public CMOXDialog, public Ui::PropertiesBranch {
    Q_OBJECT

public:
    // mainlineMode: the branch shown is the mainline branch itself. The
    // constructor loads everything (one connection use).
    CMOXPropertiesBranchDlg(CMOXClientDoc* doc, const CZQString& mainline, const CZQString& branch, QWidget* parent,
                            bool mainlineMode);
    // Has to be defined where the types behind the unique_ptr members and the struct Group are
    // complete. Defaulting it here in the class would not compile for code that knows only the
    // forward declarations.
    ~CMOXPropertiesBranchDlg() override;
    // The size and the history list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Selects "Override" (true) or "Inherit"; with neither the selector ends
    // with no current item.
    static void SetIOCombo(bool overridden, QComboBox* selector);
    static bool IsIOComboSetToOverride(const QComboBox* selector);

    void SetMainlineOptionsToDlg(const CMOXMainlineOptions& options);
    void GetMainlineOptionsFromDlg(CMOXMainlineOptions& options);
    // A constructor has no return value, so this is how a caller can ask about the outcome of
    // loading. The flag starts as false and thus reads "not loaded" until loading sets it.
    bool PropertiesLoaded() const { return m_bPropertiesLoaded; }

public slots:
    int exec() override;
    void accept() override;

    void slotToggleFrozen();
    void slotToggleActive();
    void slotToggleCacheOnDemand();
    void slotToggleHidden();
    void slotToggleCaseSensitive();
    void slotCurrentTabChanged(int index);
    void slotUpdateHistoryListBasedOnCombos();
    void slotUpdateDetailsButton();
    // Details (or a double-click): the history details dialog over the rows as
    // shown, from the selected one.
    void slotShowHistoryDetails();
    void slotCheckUseThumbnailsChanged();
    void slotESigCertAndTestimonyTextChanged();
    // Edit...: the selected file type's extensions in the working map.
    void slotEditExtensionsForFileType();
    // The selectors' slots: each group follows its selector.
    void slotExpandKeywordsIOComboChanged();
    // This run of slots, with the one above it, has one slot for each of the thirty selectors in
    // Selectors(). A new selector therefore needs an entry there and a slot here. The order
    // differs at the end: the slot for the file extension map comes last, while its selector
    // stands before the two ignore lists.
    void slotMultiUserCheckoutIOComboChanged();
    void slotAllowCheckinWithoutCheckoutIOComboChanged();
    void slotStateChangeCheckInIOComboChanged();
    void slotMinCommentCheckinIOComboChanged();
    void slotMinCommentAddIOComboChanged();
    void slotMinCommentRenameIOComboChanged();
    void slotMinCommentMoveIOComboChanged();
    void slotMinCommentShareIOComboChanged();
    void slotMinCommentRemoveIOComboChanged();
    void slotMinCommentRestoreIOComboChanged();
    void slotMinCommentPromoteRebaseIOComboChanged();
    void slotMinCommentDuplicateChangesIOComboChanged();
    void slotMinCommentLabelIOComboChanged();
    void slotMinCommentBranchActionsIOComboChanged();
    void slotMinCommentCodeReviewNotesIOComboChanged();
    void slotMinCommentCodeReviewCommentsIOComboChanged();
    void slotMinCommentStateChangeIOComboChanged();
    void slotUnicodeOptionsIOComboChanged();
    void slotThumbnailsIOComboChanged();
    void slotLargeFilesIOComboChanged();
    void slotChangelistsIOComboChanged();
    void slotRetainHistoricChangelistsIOComboChanged();
    void slotIgnoreFilesByExtensionIOComboChanged();
    void slotIgnoreFilesByNameIOComboChanged();
    void slotESigRetryLimitIOComboChanged();
    void slotESigUsernameRequiredIOComboChanged();
    void slotESigMeaningRequiredIOComboChanged();
    void slotESigCertAndTestimonyIOComboChanged();
    void slotSetFileExtensionsIOComboChanged();

protected:
    // Virtual, but a call made while the constructor runs reaches this class's version and not
    // that of a derived class, as C++ dispatches by the type built so far.
    virtual void InitializeCtrls();
    CZQString GetF1HelpAlias() override;

private:
    // Only declared here. References and pointers to it need no more, but m_groups is a vector of
    // it, so code that builds, grows or destroys that vector, the constructor and destructor
    // included, has to see the full definition first.
    struct Group;
    bool GetPropertiesToDlg();
    uint8_t LoadProperties();
    void SetDataOnGeneralTab();
    void SetDataOnSecurityTab();
    void SetDataOnTemplateTab();
    void SetDataOnHistoryTab();
    void SetDataOnIndexTab();
    // Takes the page and not a number, since removing one tab shifts the index of those after it.
    // With General 0, Security 1, Template 2 and Options 3, taking out Template makes Options 2.
    void RemoveTab(QWidget* page);
    void ApplySelector(const Group& group);
    void FillExtensionList(const CMOXOptions& from);
    const Group* GroupOf(const QComboBox* selector) const;
    bool Ask(const char* text);
    CZQString EventUserName(const CZQString& recorded) const;

    CZQString m_strMainline;
    CZQString m_strBranch;
    CZQString m_strMainlineGUID;
    uint32_t m_securityMode = 0;
    bool m_bPropertiesLoaded = false;
    // The right flags all start as false, so until they are set the dialog holds the user to have
    // none of these rights.
    bool m_bHistoryRight = false;
    bool m_bViewSecurityRight = false;
    bool m_bEditSecurityRight = false;
    bool m_bAddFileRight = false;
    bool m_bChangeAttributesRight = false;
    bool m_bFreezeRight = false;
    bool m_bServerOptionsRight = false;
    bool m_bIndexRight = false;
    // The three owned objects are empty pointers until something is assigned, so code that may run
    // before or without a complete load has to test them.
    std::unique_ptr<CMOXBranch> m_pBranch;
    std::unique_ptr<CMOXEventList> m_pHistoryEvents;
    std::unique_ptr<CMOXEnhancedLabelList> m_pLabels;
    CVRTabViewByListView* m_pOptionsPages = nullptr;
    CVRLineEditNumericRangeValidator m_commentLengthValidator;
    CVRLineEditNumericRangeValidator m_stateChangeCommentValidator;
    CVRLineEditValidator m_excludedNameValidator;
    CVRLineEditValidator m_encodingNameValidator;
    CVRLineEditNumericRangeValidator m_thumbnailSizeValidator;
    CMOXOptions m_globalOptions;
    CFileExtensionToFileTypeList m_workingExtensionMap;
    CMOXMainlineOptions m_loadedOptions;
    // The changelist usage as loaded: read back when no button is checked
    // (a usage the buttons cannot show is kept, not turned into 0).
    int16_t m_loadedChangelistUsage = 0;
    // The one flag here without a default value: the constructor has to set it from its
    // mainlineMode argument, and reading it before that would be undefined.
    bool m_bMainlineMode;
    bool m_bOptionsLoaded = false;
    std::vector<Group> m_groups;
};
