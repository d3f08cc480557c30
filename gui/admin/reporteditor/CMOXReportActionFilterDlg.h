// CMOXReportActionFilterDlg: "Filter By Action", the restriction of a report
// to the history events that certain users performed, of certain kinds, on
// certain dates. The report editor loads a history match rule into it and,
// after OK, writes it back; OK refuses a user or action choice that no event
// could pass. The code review coverage form offers only the coverage event
// types and no "All actions" choice.
#pragma once

#include "gui/admin/reporteditor/CMOXReportEventFilterDlg.h"

class CMOXHistoryMatchRule;

class CMOXReportActionFilterDlg : public CMOXReportEventFilterDlg {
    Q_OBJECT

public:
    static constexpr int kDialogType = 131;

    CMOXReportActionFilterDlg(CMOXClientDoc* doc, QWidget* parent, bool codeReviewCoverage);

    // A null rule changes nothing.
    void SetDataFromRule(const CMOXHistoryMatchRule* rule);
    void GetDataIntoRule(CMOXHistoryMatchRule* rule);
    void accept() override;

    QLabel* m_labelActionIsIsNot = nullptr;
    QComboBox* m_comboActionIsIsNot = nullptr;
    QRadioButton* m_radioAllChangeActions = nullptr;
    QRadioButton* m_radioAllActions = nullptr;
    QRadioButton* m_radioSelectedActions = nullptr;
    QListWidget* m_listActions = nullptr;
    QPushButton* m_buttonSelectAllActions = nullptr;
    QPushButton* m_buttonSelectNoneActions = nullptr;

public slots:
    void slotAllChangeActionsToggled(bool checked);
    void slotAllActionsToggled(bool checked);
    void slotSelectedActionsToggled(bool checked);
    void slotMirrorActionSelectionToList();
    void slotSelectAllActions();
    void slotSelectNoneActions();

private:
    void BuildActionsGroup();
    void SetActionListEnabled(bool enabled);

    bool m_bCodeReviewCoverage = false;
};
