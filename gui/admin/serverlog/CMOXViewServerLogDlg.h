// The server log window: one page of at most 500 entries, filtered by level,
// with the selected entry's details; Delete All and Delete by Date; Save As
// and Print of a chosen range (all, this page, pages, dates) as HTML or
// text (CDeleteLogByDateDlg asks for the cut-off); and the indexing server
// log window, which shows the indexing service's log text.
#pragma once

#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"

class CMOXBrowsePathMgr;
class CServerLogPrintSaveOptionsDlg;
class CZQLogMessage;
class CZQLogMessageFilteredList;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

// A row of the entry list; it owns the entry it shows.
class CMOXServerLogTreeWidgetItem : public CMOXTreeWidgetItem {
public:
    CMOXServerLogTreeWidgetItem(QTreeWidget* tree, CZQLogMessage* entry);
    ~CMOXServerLogTreeWidgetItem() override;
    static CZQLogMessage* EntryOf(const QTreeWidgetItem* item);
};

class CMOXViewServerLogDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int32_t kPageSize = 500;
    static constexpr int32_t kGatherSize = 2500;

    CMOXViewServerLogDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXViewServerLogDlg() override;

    // The size, the list's columns, the level and modifier combos.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    int16_t RetrieveFilterLevelFromCombo() const;
    int32_t RetrieveFilterTypeFromCombo() const;
    int32_t RetrieveSortTypeFromListView() const;
    bool RetrieveSortAscendingFromListView() const;
    void SetFilteredLogOptionsBasedOnCurrentView(CZQLogMessageFilteredList& list) const;
    bool GetAllReportData(CZQLogMessageFilteredList& list);
    bool GetCurrentPageReportData(CZQLogMessageFilteredList& list);
    bool GetReportDataByPageRange(CZQLogMessageFilteredList& list, uint32_t from, uint32_t through);
    bool GetReportDataByDateRange(CZQLogMessageFilteredList& list, const CVRDateTime& from, const CVRDateTime& through);

    QComboBox* m_comboPage = nullptr;
    QLabel* m_labelFilter = nullptr;
    QComboBox* m_comboFilter = nullptr;
    QComboBox* m_comboFilterModifier = nullptr;
    CMOXTreeWidget* m_treewidgetEvents = nullptr;
    QLineEdit* m_editLogDate = nullptr;
    QLineEdit* m_editLogLevel = nullptr;
    QLineEdit* m_editErrorNum = nullptr;
    QTextEdit* m_editLogMessage = nullptr;
    QLineEdit* m_editDatabase = nullptr;
    QLineEdit* m_editUser = nullptr;
    QPushButton* m_buttonSaveAs = nullptr;
    QPushButton* m_buttonPrint = nullptr;
    QPushButton* m_buttonDeleteAll = nullptr;
    QPushButton* m_buttonDeleteByDate = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotRefreshViewWithFilters();
    void slotListSelectionChanged();
    void slotDeleteAll();
    void slotDeleteByDate();
    void slotSaveAs();
    void slotPrint();

protected:
    bool HandleF5Refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void InitializeCtrls();
    // Gathers into list the entries the options name; false when none
    // could be had (the reason told).
    bool GatherBy(const CServerLogPrintSaveOptionsDlg& options, CZQLogMessageFilteredList& list);
    bool FetchPages(CZQLogMessageFilteredList& list, int32_t firstPage, int32_t lastPage, int32_t pageSize);

    CMOXBrowsePathMgr* m_browsePaths = nullptr;
};

class CMOXViewIndexingServerLogDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXViewIndexingServerLogDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& text);
    void InitializeCtrls(const CZQString& text);

    QPlainTextEdit* m_textIndexServerLog = nullptr;
    QPushButton* m_buttonClose = nullptr;
};
