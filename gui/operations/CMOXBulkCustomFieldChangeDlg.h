// CMOXBulkCustomFieldChangeDlg: custom field values of many files, or of one
// repository (and, optionally, everything below it), set, cleared or edited
// at once. One row per custom field (the values pane); OK collects one bulk
// value per changed field and sends them all in one request with a progress
// dialog.
//
//   OK -> the pane's values (a refused row keeps the dialog open)
//      -> nothing changed: Rejected, nothing sent
//      -> one set-custom-field-values request: the repository alone, or the
//         full paths of the list's files
//      -> failure: "Error setting custom fields: ", the dialog stays open;
//         success or cancel: Accepted
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXBulkCustomFieldValuesPane;
class CMOXClientDoc;
class CMOXFileList;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class CMOXBulkCustomFieldChangeDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The file list is borrowed for the dialog's life.
    CMOXBulkCustomFieldChangeDlg(CMOXClientDoc* doc, const CZQString& branch, const CMOXFileList* files,
                                 QWidget* parent);
    ~CMOXBulkCustomFieldChangeDlg() override;

    // Whether a press of OK collected a value (false without a values pane).
    virtual bool WereChangesMade() const;
    bool IsSingleRepository() const { return m_singleRepository; }
    CMOXBulkCustomFieldValuesPane* GetValuesPane() const { return m_pane; }

    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_editBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_editFiles = nullptr;
    QGroupBox* m_groupCustomFields = nullptr;
    QScrollArea* m_scrollCustomFields = nullptr;
    QCheckBox* m_checkRecursive = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    void BuildForm();

    CZQString m_branch;
    const CMOXFileList* m_files;
    bool m_singleRepository = false;
    CMOXBulkCustomFieldValuesPane* m_pane = nullptr;
};
