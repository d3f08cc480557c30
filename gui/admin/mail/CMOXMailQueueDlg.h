// CMOXMailQueueDlg: the server's queue of e-mail not sent yet (send and last
// attempt dates, state, subject), the recipients and last error of the first
// selected message, and Delete and Reattempt of the selected messages by
// record id. The queue is read again after every change and on F5.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CZQMailMessage;
class CZQMailMessageList;
class QLabel;
class QPushButton;
class QTextEdit;
class QTreeWidgetItem;

class CMOXMailQueueDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXMailQueueDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXMailQueueDlg() override;

    // The size and both lists' columns and sort.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    virtual void InitializeCtrls();
    int GetNumberSelectedMessages() const;
    static const CZQMailMessage* MessageOf(const QTreeWidgetItem* row);

    QLabel* m_labelMessages = nullptr;
    CMOXTreeWidget* m_listMessages = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonReattempt = nullptr;
    QLabel* m_labelRecipients = nullptr;
    CMOXTreeWidget* m_listRecipients = nullptr;
    QTextEdit* m_editErrorText = nullptr;
    QPushButton* m_buttonRefresh = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotUpdateButtonEnables();
    void slotUpdateRecipients();
    void slotRefresh();
    void slotDelete();
    void slotReattempt();

protected:
    bool HandleDeleteKeyPressed() override;
    bool HandleF5Refresh() override;

private:
    void BuildForm();
    void Process(bool deleteThem);

    std::unique_ptr<CZQMailMessageList> m_messages;
};
