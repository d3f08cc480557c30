// CMOXAddEditProxyServerDlg: one caching proxy server's settings and its
// default users, entered for a new proxy or changed on an existing record.
// It checks the entries and writes them into the record; it sends nothing
// (the proxy maintenance dialog does). The stored password is shown as the
// placeholder and kept unless a new one is typed and confirmed.
#pragma once

#include <QMap>
#include <QString>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXNinjaSplitter;
class CMOXProxyServerItem;
class CMOXProxyServerItemList;
class CMOXTreeWidget;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimeEdit;

class CMOXAddEditProxyServerDlg : public CMOXDialog {
    Q_OBJECT

public:
    // record null: add (a new record is made at OK and handed to the caller
    // through GetRecord, who deletes it). proxies may be null.
    CMOXAddEditProxyServerDlg(QWidget* parent, CMOXClientDoc* doc, const CMOXProxyServerItemList* proxies,
                              CMOXProxyServerItem* record);
    ~CMOXAddEditProxyServerDlg() override;

    // The size alone, as the saved layout holds it.
    void DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) override;
    CMOXProxyServerItem* GetRecord() const { return m_record; }
    bool IsEditing() const { return m_editing; }
    // The first proxy of the list whose default users hold the exact name.
    CZQString GetDefaultProxyNameForUser(const CZQString& user) const;
    void PopulateUserLists();
    void PopulateControls();

    QLineEdit* m_editProxyName = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QLineEdit* m_editConfirm = nullptr;
    QLineEdit* m_editProxyAddress = nullptr;
    QLineEdit* m_editProxyPort = nullptr;
    QDoubleSpinBox* m_spinRefresh = nullptr;
    QDoubleSpinBox* m_spinMinFileSize = nullptr;
    QCheckBox* m_checkMaxCache = nullptr;
    QDoubleSpinBox* m_spinMaxCache = nullptr;
    QCheckBox* m_checkAgeLimit = nullptr;
    QSpinBox* m_spinAgeLimit = nullptr;
    QCheckBox* m_checkPreCache = nullptr;
    QComboBox* m_comboPreCache = nullptr;
    QLabel* m_labelAt = nullptr;
    QTimeEdit* m_timeeditPreCache = nullptr;
    QLabel* m_labelLocalTime = nullptr;
    QCheckBox* m_checkEncryptMaster = nullptr;
    QCheckBox* m_checkEncryptClients = nullptr;
    QCheckBox* m_checkCompressMaster = nullptr;
    QGroupBox* m_groupDefaultUsers = nullptr;
    CMOXNinjaSplitter* m_splitterHorizontal = nullptr;
    QFrame* m_frame2 = nullptr;
    CMOXTreeWidget* m_treeAvailableUsers = nullptr;
    QPushButton* m_buttonAddUsers = nullptr;
    QPushButton* m_buttonRemoveUsers = nullptr;
    QListWidget* m_listSelectedUsers = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    int exec() override;
    void accept() override;
    void slotPreCacheOptionChanged();
    void slotMaxCacheSpaceToggled(bool on);
    void slotAgeLimitToggled(bool on);
    void slotAutoPreCacheToggled(bool on);
    void slotAddDefaultProxyUsers();
    void slotRemoveDefaultProxyUsers();
    void slotUpdateUserControls();

private:
    void BuildForm();
    void Init();
    void SplitPanes();
    bool Refuse(const char* text, QWidget* focus, bool clearConfirm);

    const CMOXProxyServerItemList* m_proxies;
    CMOXProxyServerItem* m_record;
    const bool m_editing;
    QMap<QByteArray, bool> m_activeUsers;  // by the user names' own bytes
};
