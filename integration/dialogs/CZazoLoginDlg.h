// CZazoLoginDlg: the login dialog a host's connection context opens when it
// has to log in. Without a project name it is the desktop login dialog; for
// a named host project it says which project is logging in and offers three
// ways of remembering the login instead of the one check box: always (the
// desktop's remembering), for this session only (the connection context
// keeps the login for the rest of the process), or not at all.
#pragma once

#include "gui/admin/login/CMOXConfigureConnectionDlg.h"

class QLabel;
class QRadioButton;

class CZazoLoginDlg : public CMOXConfigureConnectionDlg {
    Q_OBJECT

public:
    CZazoLoginDlg(CMOXClientDoc* doc, QWidget* parent, bool fixedServer, const CZQString& projectName);

    // Checks "this session only" when the three choices exist.
    void SetPersistSession(bool on);
    // After an accepted run: the user chose this session only.
    bool IsSessionOnly() const { return m_sessionOnly; }

    QLabel* m_labelProject = nullptr;
    QRadioButton* m_radioAlways = nullptr;
    QRadioButton* m_radioSessionOnly = nullptr;
    QRadioButton* m_radioDoNotRemember = nullptr;

public slots:
    int exec() override;
    void accept() override;

private:
    bool m_sessionOnly = false;
};
