// CMOXEditZQFieldLabelDlg: the label the client shows for one renamable
// issue-tracker term. OK stores the trimmed text into the caller's record
// (not owned) and closes; an empty label, or one with '<', '>', '%', '&' or
// ':', is refused with its message and the dialog stays. Cancel leaves the
// record as it was. Its saved layout keeps the size only.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXFieldDisplayName;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXEditZQFieldLabelDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXEditZQFieldLabelDlg(QWidget* parent, CMOXClientDoc* doc, CMOXFieldDisplayName* record);
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    QLabel* m_plabelDescription = nullptr;
    QLabel* m_plabelFieldLabel = nullptr;
    QLineEdit* m_peditFieldLabel = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    void BuildForm();

    CMOXFieldDisplayName* m_record;
};
