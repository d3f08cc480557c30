// CMOXSetTabWidthDlg: asks for a tab width of 1 to 99 spaces (the spin box
// reads "1 space", "2 spaces", ...). It stores nothing: the caller presets
// the width and reads the chosen one after an accepted run.
#pragma once

#include <QDialog>

class CMOXClientDoc;
class QSpinBox;

class CMOXSetTabWidthDlg : public QDialog {
    Q_OBJECT

public:
    CMOXSetTabWidthDlg(QWidget* parent, CMOXClientDoc* doc);

    void SetInitialTabWidth(int width);
    int GetTabWidth() const;
    QSpinBox* GetSpinBox() const { return m_spinTabWidth; }

private:
    void UpdateSuffix(int width);

    CMOXClientDoc* m_doc;
    QSpinBox* m_spinTabWidth;
};
