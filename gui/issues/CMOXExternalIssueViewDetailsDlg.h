// CMOXExternalIssueViewDetailsDlg: one issue of an external issue tracker,
// read-only: its id, type, summary, status and description, and below them
// its custom fields. LoadIssueDetails asks the server by connection name and
// issue id; a failure shows "Error: " and leaves the form empty, and the
// caller runs the dialog either way. Layout "0|W,H|".
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXExternalIssueCustomFieldWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTextEdit;

class CMOXExternalIssueViewDetailsDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXExternalIssueViewDetailsDlg(CMOXClientDoc* doc, QWidget* parent);

    CZQString GetF1HelpAlias() override { return CZQString("ViewIssueDetails"); }
    void LoadIssueDetails(const CZQString& issueID, const CZQString& connection);

    QLineEdit* m_IdLineEdit = nullptr;
    QLineEdit* m_TypeLineEdit = nullptr;
    QLineEdit* m_SummaryLineEdit = nullptr;
    QLineEdit* m_StatusLineEdit = nullptr;
    QTextEdit* m_DescriptionTextEdit = nullptr;
    QSplitter* m_splitter = nullptr;
    CMOXExternalIssueCustomFieldWidget* m_CustomFieldsWidget = nullptr;
    QPushButton* m_buttonClose = nullptr;

private:
    void BuildForm();
    void InitializeCtrls();
};
