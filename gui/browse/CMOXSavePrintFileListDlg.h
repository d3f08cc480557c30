// CMOXSavePrintFileListDlg: the Save File List and Print File List dialog of
// a source view. The user moves the file list's columns between the
// available and the chosen list and orders the chosen ones; the dialog then
// writes the list, through the view controller's rows, as HTML,
// comma-delimited or tab-delimited text to a file (save mode) or prints it
// as HTML (print mode).
//
// Column titles come from the file list's header, which holds the server's
// custom field names: in the header line a quote inside a comma-delimited
// title is doubled and an HTML title is escaped, as the controller does for
// the rows. The file is written through a temporary file beside it, renamed
// over it only when every byte went in, so a failed save leaves what was
// there; a file the user may not write is refused.
#pragma once

#include <QList>
#include <QObject>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBrowsePathMgr;
class CMOXClientDoc;
class CMOXCommonBranchRepoFileViewController;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The form "SavePrintFileList", built in code in the manner of a generated
// form.
class Ui_SavePrintFileList {
public:
    void setupUi(QDialog* SavePrintFileList);
    void retranslateUi(QDialog* SavePrintFileList);

    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelAvailableColumns = nullptr;
    QLabel* m_labelSelectedColumns = nullptr;
    QListWidget* m_listAvailableColumns = nullptr;
    QVBoxLayout* verticalLayoutAddRemove = nullptr;
    QPushButton* m_buttonAdd = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QListWidget* m_listSelectedColumns = nullptr;
    QVBoxLayout* verticalLayoutMove = nullptr;
    QPushButton* m_buttonTop = nullptr;
    QPushButton* m_buttonMoveUp = nullptr;
    QPushButton* m_buttonMoveDown = nullptr;
    QPushButton* m_buttonBottom = nullptr;
    QFrame* m_frameOutputFormat = nullptr;
    QHBoxLayout* horizontalLayoutFormat = nullptr;
    QLabel* m_labelOutputFormat = nullptr;
    QComboBox* m_comboOutputFormat = nullptr;
    QHBoxLayout* horizontalLayoutButtons = nullptr;
    QPushButton* m_buttonSavePrint = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class SavePrintFileList : public Ui_SavePrintFileList {};
}  // namespace Ui

// Return and Enter never reach a column list (nothing is activated, nothing
// moves); they go on to the dialog's default button.
class CMOXSavePrintFileListQListWidgetEventFilter : public QObject {
    Q_OBJECT

public:
    explicit CMOXSavePrintFileListQListWidgetEventFilter(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class CMOXSavePrintFileListDlg : public CMOXDialog, public Ui::SavePrintFileList {
    Q_OBJECT

public:
    enum OutputFormat { kFormatHTML = 0, kFormatCommaDelimited = 1, kFormatTabDelimited = 2 };

    CMOXSavePrintFileListDlg(CMOXClientDoc* doc, QWidget* parent, CMOXCommonBranchRepoFileViewController* controller,
                             bool saveMode);

    void GetListAsCSV(CZQString& out);
    void GetListAsText(CZQString& out);
    void GetListAsHTML(CZQString& out);

public slots:
    void slotUpdateButtonEnables();
    void slotAdd();
    void slotRemove();
    void slotTop();
    void slotMoveUp();
    void slotMoveDown();
    void slotBottom();
    void slotSave();
    void slotPrint();

private:
    // The chosen list's column numbers in order.
    QList<int> ChosenColumns() const;
    int CurrentFormat() const;
    // Moves the first selected item of the chosen list among rows first to
    // last (inclusive) to the row that where gives for its row.
    void MoveChosen(int first, int last, int (*where)(int row, int count), QPushButton* focus,
                    QPushButton* otherFocus);
    void ShowSaveFailure();

    CMOXCommonBranchRepoFileViewController* m_controller;
    bool m_saveMode;
    CMOXBrowsePathMgr* m_browsePaths = nullptr;
};
