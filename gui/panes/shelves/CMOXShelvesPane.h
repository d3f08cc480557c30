// CMOXShelvesPane: one mainline's shelves and their files, with a mainline
// chooser, an owner filter, a search field and the seven shelf commands
// (buttons and the tree's right-click menu). It holds no shelf data: its
// tree is a view of the connection's shelves controller, which fetches and
// merges; the records the pane hands out belong to the shelves model and
// live until the next refresh.
//
// Commands: Shelve Files (the add-to-shelf dialog on the user's own shelf),
// Unshelve Files (the unshelve dialog on copies of the selection), View File
// and Differences (one shelved file), Delete (shelves, or files of one of
// the user's shelves), and drops of local files or of the client's file
// lists on one of the user's shelves. Create Shelf and Edit Shelf wait for
// the edit shelf dialog and stay disabled.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"

class CMOXActions;
class CMOXBranch;
class CMOXBranchComboBox;
class CMOXClientDoc;
class CMOXCommonBranchRepoFileViewController;
class CMOXPopupMenu;
class CMOXShelf;
class CMOXShelfFileList;
class CMOXShelfList;
class CMOXShelvesSortFilterProxyModel;
class CMOXTreeView;
class CVRQSearchLineEdit;
class QAction;
class QComboBox;
class QGridLayout;
class QLabel;
class QMimeData;
class QModelIndex;
class QPushButton;
class QSpacerItem;

class CMOXShelvesPane : public QWidget {
    Q_OBJECT

public:
    // The rights the pane reads.
    enum : uint32_t { kRightModifyShelves = 90, kRightEditOtherUsersShelves = 91 };

    // Without a document the controls show, but nothing is fetched.
    CMOXShelvesPane(QWidget* parent, CMOXClientDoc* doc, const CZQString& mainline, int filter);
    ~CMOXShelvesPane() override;

    CZQString GetMainlineName() const;
    int GetFilterOption() const;
    // Both texts empty: the selected mainline fetched again; else that
    // mainline fetched and the shelf of that name selected.
    void RefreshView(const CZQString& mainline, const CZQString& shelfName);
    void ViewContextChanged();
    void GetSelectedShelves(CMOXShelfList& shelves) const;
    // The files the selection stands for (a selected shelf: all of its
    // files) and their shelf; null with the list empty when the selection
    // spans several shelves.
    const CMOXShelf* GetSelectedShelfFiles(CMOXShelfFileList& files) const;
    const CMOXShelf* GetSingleSelectedShelf() const;
    void PopulateSelectedData(CZQString& mainline, uint32_t& shelfId) const;
    CZQString GetSelectionName() const;
    void SelectFromHyperlink(const CZQString& mainline, uint32_t shelfId);
    void SetSelectedShelfByID(const CZQString& mainline, uint32_t shelfId);
    CZQString GetColumnSettingsInSaveFormat() const;
    void SetColumnSettingsFromSaveFormat(const CZQString& text);
    void ViewIsClosed();
    bool IsDetailsColumnVisible(int column) const;
    CMOXShelvesSortFilterProxyModel* GetProxy() const;

    // The form.
    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_labelMainline = nullptr;
    CMOXBranchComboBox* m_comboMainline = nullptr;
    QSpacerItem* m_spacerFilters = nullptr;
    QLabel* m_labelFilter = nullptr;
    QComboBox* m_comboFilter = nullptr;
    CVRQSearchLineEdit* m_editFind = nullptr;
    CMOXTreeView* m_treeviewShelves = nullptr;
    QPushButton* m_buttonShelveFiles = nullptr;
    QPushButton* m_buttonUnshelveFiles = nullptr;
    QPushButton* m_buttonViewFile = nullptr;
    QPushButton* m_buttonDifferences = nullptr;
    QPushButton* m_buttonCreateShelf = nullptr;
    QPushButton* m_buttonEditShelf = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    CMOXActions* GetShelfActions() const { return m_shelfActions.get(); }
    CMOXPopupMenu* GetShelfMenu() const { return m_shelfMenu; }

signals:
    void signalRefreshNeeded();
    void signalGainedFocus();
    void signalLostFocus();
    void signalShelvesTreeLostSelection();
    void signalShelvesTreeGainedSelection();

public slots:
    void slotMainlineChanged(bool force = false);
    void slotFilterChanged();
    void slotSelectionChanged();
    void slotShelveFiles();
    void slotUnshelveFiles();
    void slotViewFile();
    void slotDifferences();
    void slotCreateShelf();
    void slotEditShelf();
    void slotDelete();
    void slotItemDoubleClicked(const QModelIndex& index);
    void slotDroppedData(const QMimeData* data, const QModelIndex& target);
    void slotContextMenuView(const QPoint& position);
    void slotContextMenuHeader(const QPoint& position);
    void slotCustomColumnActionClicked(QAction* action);
    void slotSearchTextEntered(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void InitializeCtrls(const CZQString& mainline, int filter);
    void ResizeComboBoxControls();
    bool CanUserDo(uint32_t right) const;
    bool IsOwnShelf(const CMOXShelf& shelf) const;
    void SelectShelfRow(const QModelIndex& source);
    void DeleteShelves(const CMOXShelfList& shelves);
    void DeleteShelvedFiles();
    void DropLocalFiles(const QMimeData& data, const CMOXShelf& shelf);
    void DropClientItems(const QMimeData& data, const CMOXShelf& shelf);

    CMOXClientDoc* m_doc;
    // The window's command group: this window owns the table and its commands.
    std::unique_ptr<CMOXActions> m_shelfActions;
    std::unique_ptr<CMOXActions> m_headerActions;
    CMOXPopupMenu* m_shelfMenu = nullptr;
    CMOXPopupMenu* m_headerMenu = nullptr;
    CMOXCommonBranchRepoFileViewController* m_branchController = nullptr;
    bool m_resizing = false;
};
