// CMOXConfigureConnectionDlg: the login dialog. The user picks a saved server
// connection, enters a user name and password or chooses single sign-on or
// external authentication, and whether to always log in with them. The
// dialog neither connects nor stores anything: its caller reads the chosen
// connection, the credentials and the flags after Accepted. The server is
// the connection of the selected row, so two names that differ only in
// letter case each reach their own server. A server that is no saved
// connection (a link's target) can be offered as the first row, shown as its
// address and port; it is never stored by the dialog.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXClientDoc;
class CMOXComms;
class CVRConnectionInfo;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class Ui_ConfigureConnection {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QLabel* m_labelConnectBanner = nullptr;
    QGridLayout* gridLayout = nullptr;
    QFrame* m_frameCaption = nullptr;
    QLabel* m_labelServer = nullptr;
    QComboBox* m_comboServer = nullptr;
    QPushButton* m_buttonSetup = nullptr;
    QLabel* m_labelUsername = nullptr;
    QLineEdit* m_editUsername = nullptr;
    QLabel* m_labelPassword = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QVBoxLayout* m_layoutPersistLogin = nullptr;
    QCheckBox* m_checkAlwaysLogin = nullptr;
    QStackedWidget* m_authMethodStack = nullptr;
    QCheckBox* m_checkUseSSO = nullptr;
    QCheckBox* m_checkUseExAuth = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonHelp = nullptr;
    QPushButton* m_buttonConnect = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class ConfigureConnection : public Ui_ConfigureConnection {};
}  // namespace Ui

class CMOXConfigureConnectionDlg : public CMOXDialog, public Ui::ConfigureConnection {
    Q_OBJECT

public:
    // fixedServer: the server cannot be changed in the dialog.
    CMOXConfigureConnectionDlg(CMOXClientDoc* doc, QWidget* parent, bool fixedServer);

    void PopulateServersToCombo();
    // Selects the saved connection with this address (or the address's text
    // before its first ".") and port; false when there is none.
    bool SetServerAddressAndPort(const CZQString& address, unsigned long port);
    // Offers a server that is no saved connection as the first row and
    // selects it; false (nothing changed) when it is saved, or the address is
    // empty or the port not 1-65535.
    bool OfferUnsavedServer(const CZQString& address, unsigned long port);
    void SetUsername(const CZQString& name);
    void SetPassword(const CZQString& password);
    void SetPerist(bool on);
    void SetUseSSO(bool on);
    void SetUseExAuth(bool on);

    // The connection of the selected row (owned by the list), or null (also
    // for the offered unsaved server).
    CVRConnectionInfo* GetCurrentServerConnection() const;
    CZQString GetServerAddress() const;
    uint16_t GetServerPort() const;
    CZQString GetServerPublicKey() const;
    CZQString GetUsername() const;
    CZQString GetPassword() const;

    bool m_alwaysLogIn = false;
    bool m_fixedServer;
    bool m_useSSO = false;
    bool m_useExAuth = false;

public slots:
    int exec() override;
    void accept() override;
    void slotContextSensitiveHelp();
    void slotServerSetup();
    void slotClickedUseSSO();
    void slotClickedUseExAuth();
    void slotAlwaysLogIn();

private:
    void SetMethod(bool on, bool& flag, QCheckBox* box);
    // The combo row of the first saved connection: 1 while a server is offered.
    int SavedRowOffset() const;
    bool IsUnsavedServerSelected() const;

    CZQString m_offeredAddress;
    uint16_t m_offeredPort = 0;  // 0: no server offered
};

// The connect step of the main window's connect command: points the
// document's communications object at the dialog's server with its
// credentials and flags, runs the first connect and logon of the session
// through the document's cache manager (force: a fresh connection) and
// hands the new parameters to the asynchronous query service. The status of
// the connect, 0 for success (one use of the connection); the dialog is to
// be run again when it is not 0.
uint8_t MOXConnectWithLoginDialog(const CMOXConfigureConnectionDlg& dialog, CMOXClientDoc& document,
                                  const CZQString& clientDescription, bool compress, bool force);
