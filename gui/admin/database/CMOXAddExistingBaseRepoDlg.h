// CMOXAddExistingBaseRepoDlg: names an existing mainline for the server to
// add to its mainlines: an RDBMS mainline chosen among those a server
// database connection offers, or a non-RDBMS mainline by its location on
// the server. The dialog only collects the choice; its opener adds the
// mainline.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXTreeWidget;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class CMOXAddExistingBaseRepoDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXAddExistingBaseRepoDlg(QWidget* parent, CMOXClientDoc* doc);
    ~CMOXAddExistingBaseRepoDlg() override;

    CZQString GetF1HelpAlias() override;
    // The size and the connection list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void InitializeCtrls();
    // The server's connections into the list; a failure is told.
    void RebuildRDBMSConnectionList();
    // The connection of the first selected row, or null.
    CZQDbRDBMSConnection* GetSelectedRDBMSConnection() const;

    // The choice, read after OK. The RDBMS type is index 0 of the type box.
    bool GetIsRDBMSMainline() const;
    // The "Connection" text of the first selected row (an Oracle location
    // ends with "::" and the user); empty without a selection.
    void GetRDBMSConnName(CZQString& name) const;
    // The chosen mainline for an RDBMS mainline, else the location without
    // the white space around it.
    CZQString GetMainlineLocation() const;
    // 0xFFFFFFFF without a selection.
    uint32_t GetRDBMSConnectionRecordID() const;

    QComboBox* m_comboMainlineType = nullptr;
    QGroupBox* m_groupLocation = nullptr;
    QStackedWidget* m_stackedLocation = nullptr;
    CMOXTreeWidget* m_treewidgetRDBMSConnections = nullptr;
    QLabel* m_labelSelectMainline = nullptr;
    QComboBox* m_comboMainlineName = nullptr;
    QLineEdit* m_lineeditLocation = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotRDBMSConnectionSelectionChanged();
    void slotMainlineTypeSelectionChanged();
    // Refuses, with a warning, a choice that names no mainline.
    void accept() override;

private:
    void BuildForm();

    std::unique_ptr<CZQDbRDBMSConnectionList> m_connections;
};
