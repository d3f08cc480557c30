// Adds, edits or shows one issue-tracker connection: its name, the tracker
// server's address and port, that server's public key (shown as its
// fingerprint) and the tracker project, picked from the projects the
// version-control server lists for the entered address and port. Address,
// port and key can be imported from a tracker server settings file. Only
// the record given is changed, and only by a successful OK; storing it on
// the server is the caller's job. Existing connections, when given, refuse
// a second connection to the same project.
#pragma once

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXZQDatabaseConfiguration;
class CMOXZQDatabaseConfigurationList;
class CVRLineEditValidator;
class CZQDropdownData;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CZQDatabaseConfigureAddEditDlg : public CMOXDialog {
    Q_OBJECT

public:
    // record null: the dialog edits an empty record of its own.
    CZQDatabaseConfigureAddEditDlg(CMOXClientDoc* doc, bool editable, CMOXZQDatabaseConfiguration* record,
                                   const CMOXZQDatabaseConfigurationList* existing, QWidget* parent, bool syncMode);
    ~CZQDatabaseConfigureAddEditDlg() override;

    virtual bool HasChanged() const { return m_hasChanged; }

    // Reads address, port and key of a tracker server settings file (root
    // "zqserver"); a refusal is told to the user and gives false.
    static bool ReadSettingsFile(QWidget* parent, const QString& path, QString& address, QString& port,
                                 QString& publicKey);

    QLabel* m_labelSyncInstructions = nullptr;
    QLabel* m_labelZQDBName = nullptr;
    QLineEdit* m_peditZQDatabaseName = nullptr;
    QLabel* m_labelAddress = nullptr;
    QLineEdit* m_peditServerAddress = nullptr;
    QLabel* m_labelPort = nullptr;
    QLineEdit* m_peditServerPort = nullptr;
    QLabel* m_labelPublicKey = nullptr;
    QLineEdit* m_peditPublicKey = nullptr;
    QPushButton* m_buttonRemove = nullptr;
    QLabel* m_labelDatabase = nullptr;
    QComboBox* m_pcomboboxDatabase = nullptr;
    QPushButton* m_pbuttonFetch = nullptr;
    QPushButton* m_buttonImport = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    void accept() override;
    virtual void slotFetch();
    void slotAddressChanged(const QString& text);
    void slotRemovePK();
    void slotImport();

protected:
    CZQString GetF1HelpAlias() override;

private:
    void BuildForm();
    void Initialize();
    void PopulateControls();
    void UpdateKeyFingerprint();

    CMOXZQDatabaseConfiguration* m_record = nullptr;
    const CMOXZQDatabaseConfigurationList* m_existing = nullptr;
    CZQDropdownData* m_projects = nullptr;
    CZQDropdownData* m_projectUUIDs = nullptr;
    bool m_ownsRecord = false;
    bool m_editable = false;
    bool m_hasChanged = false;
    CZQString m_fetchedAddress;
    CVRLineEditValidator* m_nameValidator = nullptr;
    CVRLineEditValidator* m_addressValidator = nullptr;
    CVRLineEditValidator* m_portValidator = nullptr;
    bool m_syncMode = false;
    CZQString m_publicKey;
};
