// CMOXTestRDBMSConnectionResultsDlg: the server's report on a trial connect
// to a database connection, shown as plain text in a read-only box.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class QPlainTextEdit;
class QPushButton;

class CMOXTestRDBMSConnectionResultsDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXTestRDBMSConnectionResultsDlg(QWidget* parent, CMOXClientDoc* doc);
    CMOXTestRDBMSConnectionResultsDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& results);

    QPlainTextEdit* m_peditResults = nullptr;
    QPushButton* m_pbuttonClose = nullptr;

private:
    void BuildForm();
};
