// CMOXSelectFileManagerDlg: "File Manager Settings", the command line of a
// program that opens a working directory ("%1" standing for its path). The
// caller hands in the current command and, after OK, takes the edited one
// exactly as typed; Browse puts a chosen program's path in its place. The
// dialog's height is fixed; its width is remembered. Nothing in the client
// opens it yet: the user options edit their file-manager command on their
// own page.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CMOXSelectFileManagerDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXSelectFileManagerDlg(const CZQString& command, CMOXClientDoc* doc, QWidget* parent);
    ~CMOXSelectFileManagerDlg() override;

    CZQString GetFileManagerCommand() const;
    void accept() override;

    QLabel* m_labelFileManagerInstructions = nullptr;
    QLabel* m_labelFileManagerCommand = nullptr;
    QLineEdit* m_peditFileManagerCommand = nullptr;
    QPushButton* m_buttonBrowseFileManager = nullptr;
    QLabel* m_labelFileManagerExample = nullptr;
    QPushButton* m_ppushOk = nullptr;
    QPushButton* m_ppushCancel = nullptr;

public slots:
    void slotBrowseForFileManager();

private:
    void BuildForm();
    void InitializeCtrls(const CZQString& command);
};
