// CMOXReportStateActionFilterDlg: "Filter Signature Required States", the
// restriction of a report to the adds and state changes into states that
// require an electronic signature, by users and by date. The report editor
// loads a state history rule into it and, after OK, writes it back; OK
// refuses a user or state choice that no event could pass.
#pragma once

#include "gui/admin/reporteditor/CMOXReportEventFilterDlg.h"

class CMOXStateHistoryMatchRule;

class CMOXReportStateActionFilterDlg : public CMOXReportEventFilterDlg {
    Q_OBJECT

public:
    static constexpr int kDialogType = 228;

    CMOXReportStateActionFilterDlg(CMOXClientDoc* doc, QWidget* parent);

    // A null rule changes nothing.
    void SetDataFromRule(const CMOXStateHistoryMatchRule* rule);
    void GetDataIntoRule(CMOXStateHistoryMatchRule* rule);
    void accept() override;

    QLabel* m_labelStateIsIsNot = nullptr;
    QComboBox* m_comboStateIsIsNot = nullptr;
    QRadioButton* m_radioAllESigStates = nullptr;
    QRadioButton* m_radioSelectedStates = nullptr;
    QListWidget* m_listStates = nullptr;
    QPushButton* m_buttonSelectAllStates = nullptr;
    QPushButton* m_buttonSelectNoneStates = nullptr;

public slots:
    void slotAllESigStatesToggled(bool checked);
    void slotSelectedStatesToggled(bool checked);
    void slotMirrorStateSelectionToList();
    void slotSelectAllStates();
    void slotSelectNoneStates();

private:
    void BuildStatesGroup();
    void SetStateListEnabled(bool enabled);
};
