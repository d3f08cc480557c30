// The dialogs of external reports, which a report plug-in of the server
// produces: CMOXSelectExternalReportsDlg adds the chosen reports of one
// plug-in to the stored reports as new private definitions (Create opens the
// plug-in's own editor where the client has one), and
// CMOXSelectExternalReportOutputTypeDlg picks the output type of a run.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class MOXMainWindowHost;
class CMOXExternalReportInfoList;
class CMOXTreeWidget;
class CZQDropdownData;
class QLabel;
class QPushButton;

namespace Ui {
class SelectExternalReports {
public:
    QLabel* m_lblInstructions = nullptr;
    CMOXTreeWidget* m_lstReportList = nullptr;
    QPushButton* m_btnCreate = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnCancel = nullptr;
    void setupUi(QDialog* dialog);
};

class SelectExternalReportOutputType {
public:
    QLabel* m_lblInstructions = nullptr;
    CMOXTreeWidget* m_OutputTypeList = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui

class CMOXSelectExternalReportsDlg : public CMOXDialog, public Ui::SelectExternalReports {
    Q_OBJECT

public:
    CMOXSelectExternalReportsDlg(MOXMainWindowHost* main, QWidget* parent, const CZQString& guid);
    ~CMOXSelectExternalReportsDlg() override;

    void SetInstructionsText();
    void InitReportList();
    bool UpdateReportList();
    void UpdateCreateButton();
    // 1 when the plug-in has exactly one output type, else 0 (asked each run).
    uint32_t DetermineDefaultOutputType();
    // The size, then the tree's columns and sort.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

public slots:
    void OnAdd();
    void UpdateOKButton();
    void OnCreate();

private:
    MOXMainWindowHost* m_main;
    CZQString m_guid;
    std::unique_ptr<CMOXExternalReportInfoList> m_reports;
};

class CMOXSelectExternalReportOutputTypeDlg : public CMOXDialog, public Ui::SelectExternalReportOutputType {
    Q_OBJECT

public:
    CMOXSelectExternalReportOutputTypeDlg(MOXMainWindowHost* main, QWidget* parent, const CZQDropdownData& types,
                                          uint32_t preselected);

    void PopulateOutputList(const CZQDropdownData& types, uint32_t preselected);
    uint32_t GetSelectedOutputType() const { return m_selected; }
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

public slots:
    void OnOK();

private:
    uint32_t m_selected;
};
