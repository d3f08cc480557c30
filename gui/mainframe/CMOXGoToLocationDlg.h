// CMOXGoToLocationDlg: one address edit, prefilled with the link of the
// connected server so the user only adds the branch and path. OK accepts
// only an address that, trimmed, is non-empty and differs (with case) from
// that prefill; otherwise the dialog is rejected with an empty location.
// What the address names is the caller's to decide.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CMOXGoToLocationDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXGoToLocationDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXGoToLocationDlg() override;

    // The location and the edit's text.
    void SetLocation(const CZQString& location);
    // Valid once the dialog returned Accepted.
    const CZQString& GetLocation() const { return m_location; }
    const CZQString& GetServerLink() const { return m_serverLink; }

    QLabel* m_plabelAddress = nullptr;
    QLineEdit* m_peditAddress = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void accept() override;

private:
    CZQString m_serverLink;
    CZQString m_location;
};
