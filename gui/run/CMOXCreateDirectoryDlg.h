// CMOXCreateDirectoryDlg: the question about a local folder that does not
// exist: create it, create it and every further missing folder of the run,
// skip its repository, or skip and cloak it. The answer is the checked
// radio button's code (CMOXCreateDirAnswer).
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CMOXCreateDirectoryDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXCreateDirectoryDlg(CMOXClientDoc* doc, QWidget* parent);

    virtual void InitializeCtrls();
    // The folder in native separators; null shows an empty field.
    void SetEditText(const CZQString* directory);
    // 0x4000, 0x8000, 0x10000, or 0xFFFFFFFF for skip and cloak.
    uint32_t GetSelectedRadio() const;

    QLabel* m_plabelText = nullptr;
    QLineEdit* m_peditDirectory = nullptr;
    QGroupBox* buttonGroup = nullptr;
    QRadioButton* m_pradioCreate = nullptr;
    QRadioButton* m_pradioCreateAll = nullptr;
    QRadioButton* m_pradioNo = nullptr;
    QRadioButton* m_pradioNoCloak = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;
};
