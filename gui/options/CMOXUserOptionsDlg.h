// CMOXUserOptionsDlg: the modal "User Options" dialog. A category list on the
// left chooses one page of the tab widget (CVRTabViewByListView); each page
// shows fields of a copy of the user's options record. The caller loads the
// record (SetUserOptions), presets the login fields, runs the dialog, and on
// Accepted reads everything back (GetUserOptions and the login getters).
//
// Only the pages built so far are in the form: General, Application Settings,
// Source Tree and Display File. Every field of a page that is not in the form
// passes through GetUserOptions unchanged (its setter is never called), and
// a stored value a control cannot show (an interval beyond the spin box's
// range, a choice no radio button stands for) is written back as stored
// until the user changes that control.
//
// Groups the server made required are disabled once at loading and no
// enabling slot enables them again; the record's own setters keep the
// server's values besides.
#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "records/CMOXUserOptions.h"

class CMOXDocWindow;
class CVRTabViewByListView;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QWidget;

// The form: every control under its object name; a page not in the form
// leaves its controls null.
struct Ui_UserOptions {
    void setupUi(QDialog* dialog);

    QTreeWidget* m_pListViewForTabs = nullptr;
    QTabWidget* m_tabwidgetUserOptions = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

    // General
    QWidget* m_tabGeneral = nullptr;
    QGroupBox* m_groupServerConnection = nullptr;
    QFrame* m_frameServerConnectDefault = nullptr;
    QComboBox* m_comboServerConnectDefault = nullptr;
    QCheckBox* m_checkAlwaysUser = nullptr;
    QLineEdit* m_editUsername = nullptr;
    QLabel* m_labelPassword = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QCheckBox* m_checkUseSSO = nullptr;
    QCheckBox* m_checkUseExAuth = nullptr;
    QCheckBox* m_checkCompressTransactions = nullptr;
    QGroupBox* m_groupHelp = nullptr;
    QFrame* m_frameHelpSettingsDefault = nullptr;
    QComboBox* m_comboHelpSettingsDefault = nullptr;
    QLabel* m_labelBrowser = nullptr;
    QLineEdit* m_editBrowser = nullptr;
    QPushButton* m_buttonBrowseForBrowser = nullptr;
    QGroupBox* m_groupTextFileFormat = nullptr;
    QFrame* m_frameTextFileFormatDefault = nullptr;
    QComboBox* m_comboTextFileFormatDefault = nullptr;
    QRadioButton* m_radioWindowsFmt = nullptr;
    QRadioButton* m_radioUnixFmt = nullptr;
    QRadioButton* m_radioMacFmt = nullptr;
    QCheckBox* m_checkAppendEOL = nullptr;
    QLabel* m_labelComparison = nullptr;
    QComboBox* m_comboComparison = nullptr;
    QComboBox* m_comboFileCompareDefault = nullptr;
    QCheckBox* m_checkViewHtmlReportsInBrowser = nullptr;
    QComboBox* m_comboViewHtmlReportsInBrowserDefault = nullptr;
    QCheckBox* m_checkOverrideHostname = nullptr;
    QLineEdit* m_editOverrideHostname = nullptr;

    // Application Settings
    QWidget* m_tabApplicationSettings = nullptr;
    QGroupBox* m_groupGuiffyConfig = nullptr;
    QFrame* m_frameGuiffyConfigDefault = nullptr;
    QComboBox* m_comboGuiffyConfigDefault = nullptr;
    QLabel* m_labelChangesNeedRestart = nullptr;
    QLabel* m_labelJavaRuntimePath = nullptr;
    QLineEdit* m_editJavaRuntimePath = nullptr;
    QPushButton* m_buttonBrowseJavaRuntimePath = nullptr;
    QLabel* m_labelGuiffyPath = nullptr;
    QLineEdit* m_editGuiffyPath = nullptr;
    QPushButton* m_buttonBrowseGuiffyPath = nullptr;
    QLabel* m_labelAllowGuiffy = nullptr;
    QSpinBox* m_spinGuiffyHeap = nullptr;
    QLabel* m_labelGuiffyMB = nullptr;
    QLabel* m_labelGuiffyLanguage = nullptr;
    QComboBox* m_comboGuiffyLanguage = nullptr;
    QCheckBox* m_checkResetGuiffyToolbars = nullptr;
    QGroupBox* m_groupWordConfig = nullptr;
    QFrame* m_frameMSWordConfigDefault = nullptr;
    QComboBox* m_comboMSWordConfigDefault = nullptr;
    QLabel* m_labelWordConfig = nullptr;
    QRadioButton* m_radioCompareAndMerge = nullptr;
    QRadioButton* m_radioSideBySide = nullptr;
    QGroupBox* m_groupCodeReviewer = nullptr;
    QFrame* m_frameCodeReviewerConfigDefault = nullptr;
    QComboBox* m_comboCodeReviewerConfigDefault = nullptr;
    QLabel* m_labelCodeReviewerIgnore = nullptr;
    QCheckBox* m_checkCodeReviewerIgnoreCase = nullptr;
    QCheckBox* m_checkCodeReviewerIgnoreWS = nullptr;
    QCheckBox* m_checkCodeReviewerIgnoreWSAmount = nullptr;
    QLabel* m_labelCodeReviewerAlgorithm = nullptr;
    QRadioButton* m_radioCodeReviewerDiffAlgorithmNormal = nullptr;
    QRadioButton* m_radioCodeReviewerDiffAlgorithmMin = nullptr;
    QRadioButton* m_radioCodeReviewerDiffAlgorithmSpeed = nullptr;

    // Source Tree
    QWidget* m_tabSourceTree = nullptr;
    QGroupBox* m_groupSourceGeneral = nullptr;
    QFrame* m_frameSourceTreeGeneralDefault = nullptr;
    QComboBox* m_comboSourceTreeGeneralDefault = nullptr;
    QCheckBox* m_checkAutoRefresh = nullptr;
    QSpinBox* m_spinAutoRefreshMin = nullptr;
    QCheckBox* m_checkHideSnapshotBranches = nullptr;
    QCheckBox* m_checkShowHiddenBranches = nullptr;
    QCheckBox* m_checkUndoListRecursively = nullptr;
    QCheckBox* m_checkUndoListRecursivelyRepo = nullptr;
    QGroupBox* m_groupDoubleClick = nullptr;
    QFrame* m_frameDefaultDoubleClickActionDefault = nullptr;
    QComboBox* m_comboDefaultDoubleClickActionDefault = nullptr;
    QRadioButton* m_radioDoubleClickView = nullptr;
    QRadioButton* m_radioDoubleClickEditIfCheckedOut = nullptr;
    QRadioButton* m_radioDoubleClickEdit = nullptr;
    QGroupBox* m_groupDragAndDropSourceView = nullptr;
    QFrame* m_frameDefaultDragDropAction = nullptr;
    QComboBox* m_comboDefaultDragDropAction = nullptr;
    QRadioButton* m_radioDnDSourceShare = nullptr;
    QRadioButton* m_radioDnDSourceMove = nullptr;
    QRadioButton* m_radioDnDSourcePrompt = nullptr;

    // Display File
    QWidget* m_tabDisplayFile = nullptr;
    QGroupBox* m_groupTextBeneathThumbnail = nullptr;
    QFrame* m_frameThumbnailFileDetailsDefault = nullptr;
    QComboBox* m_comboThumbnailFileDetailsDefault = nullptr;
    QLabel* m_labelThumbnailTextDescription = nullptr;
    QCheckBox* m_checkThumbText[12] = {};  // in the flag order of CMOXThumbnailTextShowOptions
    QPushButton* m_buttonThumbnailSelectAll = nullptr;
    QPushButton* m_buttonThumbnailUnselectAll = nullptr;
    QCheckBox* m_checkShowTooltips = nullptr;
    QComboBox* m_comboShowPopUpFileInfoDefault = nullptr;
    QGroupBox* m_groupTooltipText = nullptr;
    QFrame* m_framePopUpFileDetailsDefault = nullptr;
    QComboBox* m_comboPopUpFileDetailsDefault = nullptr;
    QLabel* m_labelTooltipTextDescription = nullptr;
    QCheckBox* m_checkTooltip[11] = {};  // [0] unused: m_checkShowTooltips is flag 0
    QPushButton* m_buttonPopupSelectAll = nullptr;
    QPushButton* m_buttonPopupUnselectAll = nullptr;

private:
    void SetupGeneral(QDialog* dialog);
    void SetupApplicationSettings(QDialog* dialog);
    void SetupSourceTree(QDialog* dialog);
    void SetupDisplayFile(QDialog* dialog);
};

class CMOXUserOptionsDlg : public CMOXDialog, public Ui_UserOptions {
    Q_OBJECT

public:
    CMOXUserOptionsDlg(CMOXDocWindow* window, QWidget* parent);
    ~CMOXUserOptionsDlg() override;

    // The size, as the saved layout "UserOptionsDlg" holds it.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Loads every option shown by the form (defaults mode: the server's
    // defaults record, whose menus the caller fills).
    void SetUserOptions(const CMOXBaseUserOptions& options, bool defaultsMode);
    // The same, then the record's required groups are locked.
    void SetUserOptions(const CMOXUserOptions& options, bool defaultsMode);
    // Writes the form's fields back through the record's setters; fields of
    // pages not in the form are left alone.
    void GetUserOptions(CMOXBaseUserOptions& options) const;
    // Disables the controls of every required group; enables nothing.
    void DisableRequiredControls();
    const CMOXRequiredOptionsBools& GetRequiredOptions() const { return m_required; }

    // General page.
    void SetAlwaysUser(bool on);
    void SetUseSSO(bool on);
    void SetUseExAuth(bool on);
    bool GetAlwaysUser() const;
    bool GetUseSSO() const;
    bool GetUseExAuth() const;
    void SetUsername(const CZQString& name);
    void SetPassword(const CZQString& password);
    CZQString GetUsername() const;
    CZQString GetPassword() const;
    void SetOverrideHostname(const CZQString& name, bool use);
    CZQString GetOverrideHostname() const;
    void SetBrowser(const CZQString& path);
    CZQString GetBrowser() const;
    void SetEOLFormat(eEOLFormat format);
    eEOLFormat GetEOLFormat() const;
    void SetFileComparison(MOXComparisonMethod method);
    MOXComparisonMethod GetFileComparison() const;

    // Application Settings page.
    void SetIntegratedJavaRuntimePath(const CZQString& path);
    void SetIntegratedGuiffyPath(const CZQString& path);
    void SetGuiffyLanguage(const CZQString& language);
    CZQString GetGuiffyLanguage() const;
    void SetMSWordSideBySide(bool sideBySide);
    void SetCodeReviewerDiffAlgorithmOption(eCodeReviewerDiffAlgorithm algorithm);
    eCodeReviewerDiffAlgorithm GetCodeReviewerDiffAlgorithmOption() const;

    // Source Tree and Display File pages.
    void SetUndoListRecursively(bool on);
    void SetDoubleClickFileView(eDoubleClickUserOption option);
    eDoubleClickUserOption GetDoubleClickOption() const;
    void SetDragAndDropSourceViewOption(eDragAndDropSourceOption option);
    eDragAndDropSourceOption GetDragAndDropSourceViewOption() const;
    void SetThumbnailTextSettings(const CMOXThumbnailTextShowOptions& settings);
    void GetThumbnailTextSettings(CMOXThumbnailTextShowOptions& settings) const;
    void SetToolTipSettings(const CMOXToolTipShowOptions& settings);
    void GetToolTipSettings(CMOXToolTipShowOptions& settings) const;
    void setThumbnailFileDetailSelectAll(bool on);
    void setPopupFileDetailSelectAll(bool on);

    CVRTabViewByListView* GetPageSwitcher() const { return m_pages; }
    // Selects the category of that title.
    void ShowCategory(const char* title);

public slots:
    void accept() override;
    void slotSetEnables();
    void slotOverrideHostnameToggled(bool on);
    virtual void slotBrowseBrowser();
    virtual void slotBrowseJavaRuntimePath();
    virtual void slotBrowseGuiffyPath();
    virtual void slotUpdateThumbnailSelectButtons();
    virtual void slotUpdatePopupSelectButtons();
    virtual void slotUpdateShowTooltipEnables();
    virtual void slotUpdateSourceTreeGeneralEnables();
    virtual void slotThumbnailFileDetailSelectAll();
    virtual void slotThumbnailFileDetailUnselectAll();
    virtual void slotPopupFileDetailSelectAll();
    virtual void slotPopupFileDetailUnselectAll();

protected:
    CZQString GetF1HelpAlias() override;
    CZQString GetF1HelpTabName() override;

private:
    // A stored value and what its control showed right after loading: while
    // the control still shows that, the stored value is written back.
    struct Kept {
        QVariant shown;
        int64_t stored = 0;
        CZQString storedText;
        bool loaded = false;
    };
    static QVariant ShownState(const QWidget* control);
    static QVariant ShownState(const std::vector<QAbstractButton*>& radios);
    void Keep(Kept& kept, QVariant shown, int64_t stored, const CZQString& text = CZQString());
    static bool Unchanged(const Kept& kept, const QVariant& now) { return kept.loaded && kept.shown == now; }

    void InitializeControls();
    std::vector<QAbstractButton*> DoubleClickRadios() const;
    std::vector<QAbstractButton*> DragDropRadios() const;
    std::vector<QAbstractButton*> EOLControls() const;
    std::vector<QAbstractButton*> ReviewAlgorithmRadios() const;
    bool AskFolderAnyway(const char* question);

    CMOXDocWindow* m_window;
    CVRTabViewByListView* m_pages = nullptr;
    CMOXRequiredOptionsBools m_required;
    Kept m_keptAutoRefreshMin, m_keptGuiffyHeap, m_keptEOL, m_keptComparison, m_keptGuiffyLanguage,
        m_keptDoubleClick, m_keptDragDrop, m_keptReviewAlgorithm;
};
