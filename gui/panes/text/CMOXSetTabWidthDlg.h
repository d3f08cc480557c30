// CMOXSetTabWidthDlg: asks for a tab width of 1 to 99 spaces (the spin box
// reads "1 space", "2 spaces", ...). It stores nothing, not even its layout:
// the caller presets the width and reads the chosen one after an accepted
// run.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXClientDoc;
class QLabel;
class QPushButton;
class QSpinBox;

class CMOXSetTabWidthDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXSetTabWidthDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXSetTabWidthDlg() override;

    // A width outside 1 to 99 is taken as the nearer bound.
    void SetInitialTabWidth(int width);
    int GetTabWidth() const;
    QSpinBox* GetSpinBox() const { return m_spinTabWidth; }

    QLabel* m_labelTabWidth = nullptr;
    QSpinBox* m_spinTabWidth = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

private:
    void Init();
};
