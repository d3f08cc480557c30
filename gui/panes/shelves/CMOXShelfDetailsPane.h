// CMOXShelfDetailsPane: one shelf shown and edited: name, owner,
// description, its files (with Shelve, Unshelve, View and Differences on
// them) and the users it is shared with. Hosts call Init once, then
// SetShelfToDialog or ClearDetails, and read the edited shelf back with
// GetShelfFromDialog.
//
// The owner combo and the shared-users list keep each user's id, login name
// and active flag in the entry itself, so they stay right when the cache
// replaces its user list while the pane is open.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"

class CMOXClientDoc;
class CMOXShelf;
class CMOXShelfFile;
class CMOXTreeWidget;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;

class CMOXShelfDetailsPane : public QWidget {
    Q_OBJECT

public:
    enum ViewMode {
        ViewModeEditShelf = 0,
        ViewModeCreateShelf = 1,
        ViewModeViewShelf = 2,
        ViewModeShelveToNewShelf = 3,
        ViewModeShelveToExistingShelf = 4
    };
    // The entries' data roles: the user's id, and whether the user is active.
    static constexpr int kUserIdRole = Qt::UserRole;
    static constexpr int kActiveRole = Qt::UserRole + 1;
    // The file rows: the shelf file in the pane's copy.
    static constexpr int kFileRole = Qt::UserRole;

    explicit CMOXShelfDetailsPane(QWidget* parent);
    ~CMOXShelfDetailsPane() override;

    void Init(CMOXClientDoc* doc, ViewMode mode);
    void SetViewMode(int mode);
    // The pane keeps a copy of the shelf.
    void SetShelfToDialog(const CZQString& mainline, const CMOXShelf& shelf);
    void ClearDetails();
    // A new record from the fields; the caller owns it.
    CMOXShelf* GetShelfFromDialog() const;
    void RefreshShelfDetails();
    void setFocusOnNameControl();
    const CMOXShelf* GetShownShelf() const { return m_shelf.get(); }

    // Set once a shelving or unshelving from this pane changed the shelf.
    bool m_bFilesChanged = false;

    QLabel* m_labelName = nullptr;
    QLineEdit* m_editName = nullptr;
    QLabel* m_labelOwner = nullptr;
    QComboBox* m_comboOwner = nullptr;
    QLabel* m_labelDescription = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QTabWidget* m_tabwidgetOptions = nullptr;
    QWidget* m_tabFiles = nullptr;
    CMOXTreeWidget* m_treewidgetFileContents = nullptr;
    QFrame* m_frameFileButtons = nullptr;
    QPushButton* m_buttonShelveFiles = nullptr;
    QPushButton* m_buttonUnshelveFiles = nullptr;
    QPushButton* m_buttonViewFile = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QWidget* m_tabSharing = nullptr;
    QGroupBox* m_groupSharedUsers = nullptr;
    QRadioButton* m_radioAllUsers = nullptr;
    QRadioButton* m_radioSelectedUsers = nullptr;
    QListWidget* m_listwidgetAvailableUsers = nullptr;
    QPushButton* m_buttonSelectAll = nullptr;
    QPushButton* m_buttonSelectNone = nullptr;

signals:
    void signalCloseParentDialog();

public slots:
    void slotOwnerComboChanged(int index);
    void slotFileSelectionChanged();
    void slotShelveFiles();
    void slotUnshelveFiles();
    void slotViewFile();
    void slotDifferences();
    void slotSharingOptionChanged(bool checked);
    void slotSelectAll();
    void slotSelectNone();

private:
    void BuildForm();
    uint32_t CurrentUserID() const;
    // Shows every shared-users entry, then hides the owner's and inactive ones.
    void HideOwnerAndInactive(uint32_t owner);
    const CMOXShelfFile* FileOfRow(int selectedPosition) const;

    CMOXClientDoc* m_doc = nullptr;
    CZQString m_mainline;
    std::unique_ptr<CMOXShelf> m_shelf;
};
