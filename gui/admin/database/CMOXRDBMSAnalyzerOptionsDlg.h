// CMOXRDBMSAnalyzerOptionsDlg: the checks and repairs the database analyzer
// runs, ticked in three groups (analyze only, analyze and repair, repair
// only) built from the option tables, so a table entry shows up here by
// itself. The set handed in comes back unchanged unless OK is pressed; after
// OK it holds the ticked names in table order, in the tables' spelling.
#pragma once

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CMOXDialog.h"

struct RDBMSAnalyzerOptionEntry;
class QGroupBox;
class QListWidget;
class QPushButton;

class CMOXRDBMSAnalyzerOptionsDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXRDBMSAnalyzerOptionsDlg(CMOXClientDoc* doc, QWidget* parent, const CZQStringList& options);

    // Replaces the list's names with the dialog's set.
    void GetAnalyzerOptions(CZQStringList& options) const;
    CZQString GetF1HelpAlias() override { return CZQString("AnalyzeAndRepairOptions"); }

    QGroupBox* m_groupAnalyzeOnly = nullptr;
    QListWidget* m_listAnalyzeOnly = nullptr;
    QPushButton* m_buttonSelectAllAnalyzeOnly = nullptr;
    QPushButton* m_buttonSelectNoneAnalyzeOnly = nullptr;
    QGroupBox* m_groupAnalyzeAndRepair = nullptr;
    QListWidget* m_listAnalyzeAndRepair = nullptr;
    QPushButton* m_buttonSelectAllAnalyzeAndRepair = nullptr;
    QPushButton* m_buttonSelectNoneAnalyzeAndRepair = nullptr;
    QGroupBox* m_groupRepairOnly = nullptr;
    QListWidget* m_listRepairOnly = nullptr;
    QPushButton* m_buttonSelectAllRepairOnly = nullptr;
    QPushButton* m_buttonSelectNoneRepairOnly = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    virtual void slotOK();
    virtual void slotCancel();
    virtual void slotSelectAllAnalyzeOnly();
    virtual void slotSelectNoneAnalyzeOnly();
    virtual void slotSelectAllAnalyzeAndRepair();
    virtual void slotSelectNoneAnalyzeAndRepair();
    virtual void slotSelectAllRepairOnly();
    virtual void slotSelectNoneRepairOnly();

private:
    void BuildForm();
    // A group box with its check list and its Select All / Select None row.
    QGroupBox* BuildGroup(const QString& title, QListWidget*& list, QPushButton*& all, QPushButton*& none);
    // Hides the button row of a group with fewer than two entries; a single
    // entry also looks like a plain check box.
    void PresentGroup(QListWidget* list, QPushButton* all, QPushButton* none, int32_t count);
    void PopulateControlsFromOptions();
    void PopulateOptionsFromControls();
    void FillList(QListWidget* list, const RDBMSAnalyzerOptionEntry* table, int32_t count);

    CZQStringList m_options;
};
