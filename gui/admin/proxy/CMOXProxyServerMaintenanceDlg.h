// CMOXProxyServerMaintenanceDlg: the caching proxy servers registered with
// the server (state, cached files, disk space used) with a read-only summary
// of the one selected, and Add, Edit and Delete through the server. The list
// is read from the server at every fill; rows are reselected by record id.
#pragma once

#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"

class CMOXComms;
class CMOXProxyServerItem;
class CMOXProxyServerItemList;
class CMOXTreeWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimeEdit;
class QTreeWidgetItem;

class CMOXProxyServerMaintenanceDlg : public CMOXDialog {
    Q_OBJECT

public:
    CMOXProxyServerMaintenanceDlg(CMOXClientDoc* doc, QWidget* parent);
    ~CMOXProxyServerMaintenanceDlg() override;

    // The size and the list's columns and sort keys.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;

    // Reads the list again; an empty name keeps the selected record ids,
    // another selects the proxy of exactly that name.
    void PopulateProxyList(const CZQString& name);
    void PopulateSummary();
    const CMOXProxyServerItemList* GetList() const { return m_list.get(); }
    static CMOXProxyServerItem* RecordOf(const QTreeWidgetItem* row);

    // The list's texts: the last-connected column and the disk space used
    // (kilobytes) in K, M or G.
    static QString LastConnectedText(const CMOXProxyServerItem& proxy);
    static QString DiskSpaceText(double kilobytes);

    CMOXTreeWidget* m_treeProxy = nullptr;
    QPushButton* m_buttonAddProxy = nullptr;
    QPushButton* m_buttonEditProxy = nullptr;
    QPushButton* m_buttonDeleteProxy = nullptr;
    QGroupBox* m_groupSummary = nullptr;
    QLineEdit* m_editProxyAddress = nullptr;
    QLineEdit* m_editProxyPort = nullptr;
    QLineEdit* m_editMinFileSize = nullptr;
    QLineEdit* m_editRefresh = nullptr;
    QCheckBox* m_checkMaxCacheSpace = nullptr;
    QLineEdit* m_editMaxCacheSpace = nullptr;
    QCheckBox* m_checkAgeLimit = nullptr;
    QLineEdit* m_editAgeLimit = nullptr;
    QCheckBox* m_checkPreCache = nullptr;
    QComboBox* m_comboPreCache = nullptr;
    QLabel* m_labelAt = nullptr;
    QTimeEdit* m_timeeditPreCache = nullptr;
    QCheckBox* m_checkEncryptMaster = nullptr;
    QCheckBox* m_checkEncryptClients = nullptr;
    QCheckBox* m_checkCompressMaster = nullptr;
    QTextEdit* m_texteditDefaultUsers = nullptr;
    QPushButton* m_buttonClose = nullptr;

public slots:
    void slotAddProxy();
    void slotEditProxy();
    void slotRemoveProxy();
    void slotProxySelectionChanged();
    void slotRefresh();

protected:
    bool HandleDeleteKeyPressed() override;
    bool HandleF5Refresh() override;

private:
    void BuildForm();
    CMOXComms* Comms() const;

    std::unique_ptr<CMOXProxyServerItemList> m_list;
};
