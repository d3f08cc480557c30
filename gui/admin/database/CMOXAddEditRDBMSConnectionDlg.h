// CMOXAddEditRDBMSConnectionDlg: one server database connection. Add and
// edit send the entered connection to the server; server-database mode
// (the server's own database, record id 0) only has the server validate a
// new location, or a conversion into it, and on success copies the entered
// connection into the one passed in for the caller to apply. In in-use mode
// only the connection limits can change. Test sends the entered connection
// for a trial connect and shows the server's report. The password edit
// echoes as a password; the password goes only to the server.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

struct MOXServerDatabaseAnswer;
class CVRLineEditNumericRangeValidator;
class CVRLineEditValidator;
class CZQDbRDBMSConnection;
class CZQStringList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CMOXAddEditRDBMSConnectionDlg : public CMOXDialog {
    Q_OBJECT

public:
    // The validation codes of the change and convert server database reply.
    enum eChangeCode : uint32_t {
        kValidateForChangeToOK = 0,
        kValidateForChangeToFailed = 1,
        kValidateForChangeToNoTablesFound = 2,
        kValidateForChangeToServDBInUse = 3,
        kValidateForChangeToDBInvalid = 4,
        kValidateForChangeToConnectionInvalid = 5,
        kValidateForChangeToNoTablePlusNonRDBMSFound = 6,
        kValidateForChangeToOldServDBInUse = 7,
        kValidateForChangeToCreateTablesFailed = 8,
    };
    enum eConvertCode : uint32_t {
        kValidateForConvDestOK = 0,
        kValidateForConvDestFailed = 1,
        kValidateForConvDestNoTablesFound = 2,
        kValidateForConvDestDBInvalid = 3,
        kValidateForConvDestConnectionInvalid = 4,
        kValidateForConvDestCbDbExists = 5,
        kValidateForConvDestODBCTablesContainData = 6,
    };
    // The common database type codes the type list offers.
    static constexpr short kVRDBODBC = 2;
    static constexpr short kVRDBOracle = 3;
    static constexpr short kVRDBPostgreSQL = 5;
    // Fixed positions of the types in the full list.
    static constexpr int kEntryPostgreSQL = 0;
    static constexpr int kEntryOracle = 1;
    static constexpr int kEntryODBC = 2;

    // connection may be null (add); it is not owned.
    CMOXAddEditRDBMSConnectionDlg(QWidget* parent, CMOXClientDoc* doc, CZQDbRDBMSConnection* connection,
                                  bool serverDatabase, bool convert, bool inUse);
    ~CMOXAddEditRDBMSConnectionDlg() override;

    void SetDSNList(const CZQStringList& names);
    bool IsServerDatabaseMode() const { return m_serverDatabase; }

    QLabel* m_plabelIntro = nullptr;
    QLabel* m_plabelType = nullptr;
    QComboBox* m_pcomboType = nullptr;
    QGroupBox* m_pgroupInfo = nullptr;
    QLabel* m_plabelName = nullptr;
    QLineEdit* m_peditName = nullptr;
    QLabel* m_plabelDSN = nullptr;
    QComboBox* m_pcomboDSN = nullptr;
    QLabel* m_plabelHost = nullptr;
    QLineEdit* m_peditHost = nullptr;
    QLabel* m_plabelPort = nullptr;
    QLineEdit* m_peditPort = nullptr;
    QLabel* m_plabelUser = nullptr;
    QLineEdit* m_peditUser = nullptr;
    QLabel* m_plabelPassword = nullptr;
    QLineEdit* m_peditPassword = nullptr;
    QPushButton* m_pbuttonTest = nullptr;
    QLabel* m_plabelMinimum = nullptr;
    QLineEdit* m_peditMinimum = nullptr;
    QLabel* m_plabelMaximum = nullptr;
    QLineEdit* m_peditMaximum = nullptr;
    QPushButton* m_pbuttonOK = nullptr;
    QPushButton* m_pbuttonCancel = nullptr;

public slots:
    void accept() override;
    void slotConnectionTypeChanged(int index);
    void slotTestConnection();

protected:
    CZQString GetF1HelpAlias() override;

private:
    enum eOutcome { kStayOpen, kSuccess };

    void BuildForm();
    void InitializeCtrls();
    void PopulateControlsFromConnection();
    // Selects the data source of an ODBC connection passed in, inserting it
    // first when the list lacks it.
    void SelectConnectionDSN();
    // The caller owns the result.
    CZQDbRDBMSConnection* BuildNewConnectionFromDlg() const;
    short CurrentVRDBType() const;
    bool AcceptAddOrEdit(const CZQDbRDBMSConnection& entered);
    // Gives the entered connection record id 0.
    eOutcome ValidateServerDatabase(CZQDbRDBMSConnection& entered);
    eOutcome JudgeServerDatabaseReply(uint8_t status, const MOXServerDatabaseAnswer& reply,
                                      const CZQDbRDBMSConnection& entered);
    eOutcome SendCreatingTables(const CZQDbRDBMSConnection& entered);
    void ShowRequestFailure(uint8_t status, const MOXServerDatabaseAnswer& reply);
    void ShowValidationText(const MOXServerDatabaseAnswer& reply);

    bool m_serverDatabase;
    bool m_convert;
    bool m_inUse;
    CZQDbRDBMSConnection* m_connection;
    CVRLineEditValidator* m_textValidator = nullptr;
    CVRLineEditValidator* m_passwordValidator = nullptr;
    CVRLineEditNumericRangeValidator* m_limitValidator = nullptr;
    CVRLineEditNumericRangeValidator* m_portValidator = nullptr;
};
