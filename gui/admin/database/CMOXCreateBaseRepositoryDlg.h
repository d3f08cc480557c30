// CMOXCreateBaseRepositoryDlg: what a new mainline needs (its name, a
// comment, the RDBMS location that will hold it, whether its names are
// case-sensitive), checked at OK. The main window reads the choices and
// asks the server to create it.
#pragma once

#include <memory>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXTreeWidget;
class CVRLineEditValidator;
class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CMOXCreateBaseRepositoryDlg : public CMOXDialog {
    Q_OBJECT

public:
    // mainlineExists: the server has a mainline already (OK then asks first).
    CMOXCreateBaseRepositoryDlg(CMOXClientDoc* doc, QWidget* parent, bool mainlineExists);
    ~CMOXCreateBaseRepositoryDlg() override;

    void accept() override;
    // The size and the connection list's columns.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    void RebuildRDBMSConnectionList();
    CZQDbRDBMSConnection* GetSelectedRDBMSConnection() const;
    // The name, trimmed at both ends.
    CZQString GetBaseRepo() const;
    // The selected row's Connection text; empty without a selection.
    void GetRDBMSConnName(CZQString& out) const;
    // 0xFFFFFFFF without a selection.
    uint32_t GetRDBMSConnectionRecordID() const;
    // The comment without trailing blanks.
    CZQString GetComments() const;
    bool GetCaseSensitive() const;

    QLineEdit* m_editMainlineName = nullptr;
    QPlainTextEdit* m_editComments = nullptr;
    QGroupBox* m_groupLocation = nullptr;
    CMOXTreeWidget* m_treewidgetRDBMSConnections = nullptr;
    QCheckBox* m_checkCaseSensitive = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotCaseSensitiveChanged();

private:
    void BuildForm();
    void InitializeCtrls();

    bool m_mainlineExists;
    std::unique_ptr<CZQDbRDBMSConnectionList> m_connections;
    CVRLineEditValidator* m_nameValidator = nullptr;
};
