// CMOXSelectLabelFileListDlg: the file versions that carry one label, fetched
// page by page, from which the user picks some; copies of the picked ones
// go into the caller's list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXEnhancedLabel;
class CMOXEnhancedLabelFileList;
class QLabel;
class QLineEdit;
class QPushButton;
class CMOXTreeWidget;

class CMOXSelectLabelFileListDlg : public CMOXDialog {
    Q_OBJECT

public:
    enum : int16_t { kPurposeAttach = 0, kPurposeCodeReview = 2 };

    // label may be null (nothing is fetched); result stays the caller's.
    CMOXSelectLabelFileListDlg(CMOXClientDoc* doc, QWidget* parent, const CMOXEnhancedLabel* label,
                               CMOXEnhancedLabelFileList& result, int16_t purpose);
    ~CMOXSelectLabelFileListDlg() override;

    const CMOXEnhancedLabelFileList* GetLabelledFiles() const { return m_files.get(); }

    QLabel* m_labelName = nullptr;
    QLineEdit* m_editName = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLineEdit* m_editDescription = nullptr;
    CMOXTreeWidget* m_treewidgetFiles = nullptr;
    QLabel* m_labelFileCounts = nullptr;
    QPushButton* m_buttonSelect = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;
    void slotFileSelectionChanged();

protected:
    // The size, then the file list's columns and sort.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

private:
    void BuildForm();
    void InitializeCtrls();

    const CMOXEnhancedLabel* m_label;
    std::unique_ptr<CMOXEnhancedLabelFileList> m_files;
    CMOXEnhancedLabelFileList& m_result;
    int16_t m_purpose;
};
