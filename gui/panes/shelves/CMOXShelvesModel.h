// CMOXShelvesModel: the shelves of one connection as a tree, shared by every
// shelves view of it: one row per mainline fetched (never shown; a view is
// rooted at it), its shelves, and each shelf's files.
//
// Each mainline remembers the owner filter its shelves were fetched with; a
// view asking for more gets no root until they are fetched again. A fetch
// merges in place: items keep their identity by record id, so expansion and
// selection survive; shelves and files gone from the list lose their rows.
#pragma once

#include <QVariant>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"

class CMOXBranch;
class CMOXClientCacheManager;
class CMOXShelf;
class CMOXShelfFile;
class CMOXShelfList;

class CMOXShelvesModelItem : public CVRQAbstractModelItem {
public:
    enum enumShelfModelItemType { eMainlineRootItem = 0, eShelfItem = 1, eShelfFileItem = 2 };

    CMOXShelvesModelItem(CVRQAbstractModelItem* parent, enumShelfModelItemType type)
        : CVRQAbstractModelItem(parent), itemType(type) {}

    // Up to the first mainline item with a branch record: true when its
    // names are case-insensitive; false without one.
    bool IsCaseInsensitiveMainline() const;

    const enumShelfModelItemType itemType;
};

class CMOXMainlineRootModelItem : public CMOXShelvesModelItem {
public:
    // Keeps a copy of the branch record.
    CMOXMainlineRootModelItem(CVRQAbstractModelItem* parent, const CMOXBranch& branch, int filter);
    ~CMOXMainlineRootModelItem() override;

    QVariant Data(int, int) const override { return QVariant(); }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int, const CVRQAbstractModelItem*) const override { return 0; }

    // Merges what is left of the list (the taken shelves leave it); the
    // filter becomes the fetched one.
    void UpdateShelvesForMainline(CMOXShelfList& shelves, CMOXClientCacheManager* cache, int filter);
    class CMOXShelfModelItem* FindShelfModelItem(const CMOXShelf& shelf) const;
    CZQString MainlineName() const;

    std::unique_ptr<CMOXBranch> mainlineBranch;
    int populatedFilter;
};

class CMOXShelfModelItem : public CMOXShelvesModelItem {
public:
    // Takes the shelf over and makes one file item per file.
    CMOXShelfModelItem(CVRQAbstractModelItem* parent, CMOXShelf* shelf, CMOXClientCacheManager* cache);
    ~CMOXShelfModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    // Takes the newer record over, pointing the kept file items into it;
    // false for null.
    bool UpdateShelf(CMOXShelf* shelf, CMOXClientCacheManager* cache);
    void SetShelfObject(CMOXShelf* shelf, CMOXClientCacheManager* cache);
    class CMOXShelfFileModelItem* FindShelfFileModelItem(const CMOXShelfFile& file) const;

    CMOXShelf* shelf = nullptr;
    QString ownerText;
    QString branchText;
    QString sharedWithText;
};

class CMOXShelfFileModelItem : public CMOXShelvesModelItem {
public:
    // The file belongs to the parent's shelf.
    CMOXShelfFileModelItem(CVRQAbstractModelItem* parent, CMOXShelfFile* file);

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;
    void SetShelfFileObject(CMOXShelfFile* file);

    CMOXShelfFile* shelfFile = nullptr;
    QString pathText;
};

class CMOXShelvesModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    enum enumShelfFilterOptions { eMyShelves = 0, eMyAndSharedShelves = 1, eAllShelves = 2 };
    // The record roles: the shelf of a row (a file row: its shelf), the file.
    static constexpr int kShelfRole = Qt::UserRole;
    static constexpr int kShelfFileRole = Qt::UserRole + 1;

    explicit CMOXShelvesModel(CMOXClientCacheManager* cache, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The mainline's row when its shelves were fetched with a filter at
    // least as wide; invalid otherwise.
    QModelIndex GetRootIndexForMainline(const CZQString& mainline, int filter) const;
    CMOXMainlineRootModelItem* FindMainlineRootModelItem(const CMOXBranch& branch) const;
    int GetShelvesPopulatedForMainline(const CMOXBranch& branch) const;
    // Merges the fetched list; the shelves taken over leave it (the caller
    // deletes the rest). The mainline's row.
    QModelIndex UpdateShelvesForMainline(const CMOXBranch& branch, CMOXShelfList& shelves, int filter);
    void RemoveMissingModelItemsForMainline(CMOXMainlineRootModelItem* mainline, const CMOXShelfList& shelves);
    QModelIndex FindModelIndexForShelf(const CZQString& mainline, const CZQString& shelfName) const;
    QModelIndex FindModelIndexForShelfID(const CZQString& mainline, uint32_t shelfId) const;
    // Removes the mainline's row; the index it had (invalid when none).
    QModelIndex ClearShelvesForMainline(const CZQString& mainline);

private:
    CMOXMainlineRootModelItem* FindMainline(const CZQString& name) const;

    CMOXClientCacheManager* m_cache;
};
