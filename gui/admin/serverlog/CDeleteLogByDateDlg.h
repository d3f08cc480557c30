// CDeleteLogByDateDlg: the date and time before which the server log
// window deletes the server's log entries.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;

class CDeleteLogByDateDlg : public CMOXDialog {
    Q_OBJECT

public:
    CDeleteLogByDateDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& title);

    QLabel* m_labelDeleteOlderThan = nullptr;
    QDateTimeEdit* m_datetimeDeleteOlderThan = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};
