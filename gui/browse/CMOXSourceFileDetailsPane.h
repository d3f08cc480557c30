// CMOXSourceFileDetailsPane: the tabbed details of the one file selected in
// a source view's file list: Info, History, Check Out, Sharing, Custom
// Fields and Local Preview. A selection change marks every tab stale; a
// stale tab is filled when it is shown, once per selection: Info from the
// file list's data, History from a background query (only the newest kept),
// Check Out and Sharing together from one synchronous property request,
// Local Preview through the image pane. With no file or several files
// selected every tab says so and only the current one stays enabled.
//
// Each tab is a stack: 0 no file, 1 several files, 2 stale (waiting), 3
// content, 4 (Custom Fields, Local Preview) the tab's message. The History
// tab hosts the file history pane, given the history the query fetched;
// the Custom Fields tab the file's values, read only, from one property
// request.
#pragma once

#include <QStackedWidget>
#include <memory>

#include "foundation/text/CZQString.h"

class CMOXAbstractAsyncCommsQuery;
class CMOXClientDoc;
class CMOXEvent;
class CMOXEventList;
class CMOXFileHistoryPane;
class CMOXFileListObj;
class CMOXSetCustomFieldValuesPane;
class CMOXSingleQueryAsyncCommsWorker;
class CMOXSourceView;
class CMOXTreeWidget;
class CMOXViewGraphicPane;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTabWidget;
class WaitingSpinnerWidget;

// The Info tab's form.
class Ui_FileDetailPropertiesPane {
public:
    void setupUi(QWidget* form);

    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFile = nullptr;
    QLineEdit* m_editFile = nullptr;
    QLabel* m_labelSize = nullptr;
    QLineEdit* m_editSize = nullptr;
    QLabel* m_labelVersion = nullptr;
    QLineEdit* m_editVersion = nullptr;
    QLabel* m_labelState = nullptr;
    QLineEdit* m_editState = nullptr;
    QLabel* m_labelModified = nullptr;
    QLineEdit* m_editModified = nullptr;
    QLabel* m_labelCheckedIn = nullptr;
    QLineEdit* m_editCheckedIn = nullptr;
    QLabel* m_labelFileType = nullptr;
    QLineEdit* m_editFileType = nullptr;
    QLabel* m_labelStatus = nullptr;
    QLineEdit* m_editStatus = nullptr;
    QLabel* m_labelLockedBy = nullptr;
    QLineEdit* m_editLockedBy = nullptr;
    QLabel* m_labelCheckOutLocation = nullptr;
    QLineEdit* m_editCheckOutLocation = nullptr;
    QLabel* m_labelCheckOutComputer = nullptr;
    QLineEdit* m_editCheckOutComputer = nullptr;
    QLabel* m_labelShareStatus = nullptr;
    QLineEdit* m_editShareStatus = nullptr;
};

class CMOXSourceFileDetailsPane : public QStackedWidget {
    Q_OBJECT

public:
    enum Tab { kTabInfo = 0, kTabHistory, kTabCheckOut, kTabSharing, kTabCustomFields, kTabLocalPreview, kTabCount };
    enum Page { kPageNoFiles = 0, kPageMultipleFiles, kPageStale, kPageContent, kPageMessage };
    // The permission the History tab needs.
    static constexpr uint32_t kViewFileHistoryCommand = 33;

    CMOXSourceFileDetailsPane(QWidget* parent, CMOXSourceView* view, CMOXClientDoc* document);
    ~CMOXSourceFileDetailsPane() override;

    // Keeps each pointer given; builds the pane once both are set.
    void InitializeCtrls(CMOXSourceView* view, CMOXClientDoc* document);
    void ShowErrorView(const CZQString& text);
    void ShowLastViewAndHideError();
    static void setupWaitingSpinner(WaitingSpinnerWidget* spinner);

    // Kept for the source view's layout string.
    int m_rememberedTabIndex = 0;

    QTabWidget* GetTabWidget() const { return m_tabWidget; }
    QStackedWidget* GetTabStack(Tab tab) const { return m_stacks[tab]; }
    QLabel* GetErrorLabel() const { return m_errorLabel; }
    const Ui_FileDetailPropertiesPane* GetInfoForm() const { return m_infoForm.get(); }
    CMOXFileHistoryPane* GetFileHistoryPane() const { return m_fileHistoryPane; }
    WaitingSpinnerWidget* GetHistorySpinner() const { return m_historySpinner; }
    CMOXTreeWidget* GetCheckOutTree() const { return m_checkOutTree; }
    CMOXTreeWidget* GetShareTree() const { return m_shareTree; }
    QLabel* GetSharedBaseLabel() const { return m_sharedBaseLabel; }
    QLineEdit* GetSharedBaseEdit() const { return m_sharedBaseEdit; }
    QLabel* GetPreviewMessageLabel() const { return m_previewMessage; }
    CMOXSetCustomFieldValuesPane* GetCustomFieldsPane() const { return m_customFieldsPane; }
    CMOXViewGraphicPane* GetImagePane() const { return m_imagePane; }
    QLabel* GetPreviewWarningLabel() const { return m_previewWarning; }

signals:
    void signalGainedFocus();
    void signalLostFocus();

public slots:
    virtual void slotFileListSelectionChanged();
    void slotCommsThreadResult(CMOXAbstractAsyncCommsQuery* query);
    virtual void slotFileDetailTabChanged();
    virtual void slotHistoryMadeChanges();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void BuildPane();
    void BuildStack(Tab tab, const QString& waitingText);
    QScrollArea* MakeScrollArea(QWidget* content);
    void EnableTabsForFile(const CMOXFileListObj& file, int current);
    void FillInfo(const CMOXFileListObj& file);
    void FillHistory();
    void FillCheckOutAndSharing(const CMOXFileListObj& file);
    void FillCustomFields(const CMOXFileListObj& file);
    void SetCustomFieldsMargin();
    void FillLocalPreview(const CMOXFileListObj& file);
    void SetAllStacks(int page);
    CZQString FileStatusText() const;

    CMOXSourceView* m_sourceView = nullptr;
    CMOXClientDoc* m_document = nullptr;
    std::unique_ptr<CMOXSingleQueryAsyncCommsWorker> m_historyWorker;
    QTabWidget* m_tabWidget = nullptr;
    QStackedWidget* m_stacks[kTabCount] = {};
    QLabel* m_errorLabel = nullptr;
    std::unique_ptr<Ui_FileDetailPropertiesPane> m_infoForm;
    QScrollArea* m_infoScroll = nullptr;
    QScrollArea* m_historyScroll = nullptr;
    CMOXFileHistoryPane* m_fileHistoryPane = nullptr;
    WaitingSpinnerWidget* m_historySpinner = nullptr;
    CMOXTreeWidget* m_checkOutTree = nullptr;
    CMOXTreeWidget* m_shareTree = nullptr;
    QLabel* m_sharedBaseLabel = nullptr;
    QLineEdit* m_sharedBaseEdit = nullptr;
    QWidget* m_sharedBaseRow = nullptr;
    QLabel* m_previewMessage = nullptr;
    CMOXViewGraphicPane* m_imagePane = nullptr;
    QLabel* m_previewWarning = nullptr;
    CMOXSetCustomFieldValuesPane* m_customFieldsPane = nullptr;
    // The history's selected and expanded events and its current event,
    // kept across the refresh that follows a change made from the history.
    std::unique_ptr<CMOXEventList> m_savedHistorySelected;
    std::unique_ptr<CMOXEventList> m_savedHistoryExpanded;
    CMOXEvent* m_savedHistoryCurrent = nullptr;
};
