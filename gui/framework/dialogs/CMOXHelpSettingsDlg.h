// CMOXHelpSettingsDlg: asks for the web browser in which help pages open and
// accepts only a regular file the user may execute. As built it hides its
// browser-path controls, so it shows only its description, OK and Cancel,
// and OK closes it without a check.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXClientDoc;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class Ui_MOXHelpSettings {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* m_plabelDescription = nullptr;
    QFrame* m_frameBrowserSettings = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* m_plabelBrowserPath = nullptr;
    QLineEdit* m_peditBrowserPath = nullptr;
    QPushButton* m_ppushBrowserPath = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_ppushOk = nullptr;
    QPushButton* m_ppushCancel = nullptr;
};

namespace Ui {
class MOXHelpSettings : public Ui_MOXHelpSettings {};
}  // namespace Ui

class CMOXHelpSettingsDlg : public CMOXDialog, public Ui::MOXHelpSettings {
    Q_OBJECT

public:
    // The browser path is not used: the edit starts empty.
    CMOXHelpSettingsDlg(const CZQString& browserPath, CMOXClientDoc* doc, QWidget* parent);

    CZQString GetBrowserPath() const;
    // A regular file the user may execute.
    static bool IsBrowserPathValid(const CZQString& path);

public slots:
    void accept() override;
    void slotBrowserPath();
};
