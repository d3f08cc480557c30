// CGenerateLabeledFilesReportDlg: picks a branch, a repository and one of
// the branch's labels, asks the server for the labelled files report and
// formats it as plain text into a new exclusive temporary file. OK closes
// the dialog only when the file was written; the caller then takes the file
// from the output slot (setting it to null). A dialog destroyed while it
// still holds a file removes it; a failed request or formatting leaves no
// file behind.
//
// MOXGenerateLabeledFilesReport is the opener the reports dialog calls.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CZQFile;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class GenerateLabeledFilesReport {
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* mlblBranch = nullptr;
    QLineEdit* meditBranch = nullptr;
    QPushButton* mbtnSet = nullptr;
    QLabel* mlblRepository = nullptr;
    QLineEdit* meditRepository = nullptr;
    QLabel* mlblLabel = nullptr;
    QComboBox* mcboLabel = nullptr;
    QCheckBox* mcheckRecursive = nullptr;
    QCheckBox* mcheckHideReposWithoutFiles = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;
    void setupUi(QDialog* dialog);
};
}  // namespace Ui

class CGenerateLabeledFilesReportDlg : public CMOXDialog, public Ui::GenerateLabeledFilesReport {
    Q_OBJECT

public:
    CGenerateLabeledFilesReportDlg(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                   const CZQString& repository);
    ~CGenerateLabeledFilesReportDlg() override;

    // Reloads the labels; messages go to parent, or to the dialog without one.
    void UpdateLabels(QWidget* parent);
    // The written report, null until OK; the caller that takes it sets the
    // slot to null.
    CZQFile*& OutputFile() { return m_outputFile; }

public slots:
    void accept() override;
    void SetButtonClicked();
    void slotRecursiveChecked(bool checked);

private:
    CZQFile* m_outputFile = nullptr;
};

// Runs the dialog; on OK the written report file (the caller owns it, and
// removes it when done), else null.
CZQFile* MOXGenerateLabeledFilesReport(QWidget* parent, CMOXClientDoc* doc, const CZQString& branch,
                                       const CZQString& repository);
