// CMOXExternalIssueFixDlg: the fix an external issue tracker asks for when
// changes are attached to some of its issues. The fields come from the
// server for one connection and the issue ids (the ids stay the caller's and
// must outlive the dialog); OK lets the server check the answers and stays
// open on a refusal; getCustomFieldsFromDialog hands the answers over. A
// failed field request shows "Error: " and exec returns rejected without
// showing anything. Both server calls are synchronous. Layout "0|W,H|".
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXExternalIssueCustomFieldList;
class CMOXExternalIssueCustomFieldWidget;
class CZQStringList;
class QPushButton;

class CMOXExternalIssueFixDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXExternalIssueFixDlg(const CZQString& connection, const CZQStringList* issueIDs, CMOXClientDoc* doc,
                            QWidget* parent);
    ~CMOXExternalIssueFixDlg() override;

    CZQString GetF1HelpAlias() override { return CZQString("FixIssue"); }
    // Fetches the fields; false (with its message) when the server gave none.
    bool LoadCustomFieldsFromServer();
    // True when the server accepts the current answers.
    bool ValidateCustomFields();
    // The current answers; the caller owns the list.
    CMOXExternalIssueCustomFieldList* getCustomFieldsFromDialog() const;
    // Earlier answers put into the fields after loading (a copy is kept;
    // null changes nothing).
    void RestoreCustomFieldValues(const CMOXExternalIssueCustomFieldList* answers);

    CMOXExternalIssueCustomFieldWidget* m_CustomFieldsWidget = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;

private:
    void BuildForm();
    void InitializeCtrls();
    void Credentials(CZQString& user, CZQString& password) const;

    CZQString m_connection;
    const CZQStringList* m_issueIDs;
    std::unique_ptr<CMOXExternalIssueCustomFieldList> m_keptAnswers;
};
