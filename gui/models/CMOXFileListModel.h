// CMOXFileListModel: the flat item model behind every file list of the
// desktop client. It shows one file list container (one repository of one
// branch under one named filter or none, alone or with its sub-repositories)
// one row per file, and writes the file-list drag payload. One model per
// registered view controller; it only points at the container it shows, and
// every switch of container is a model reset. Main thread only.
//
// Roles: Qt::UserRole the row, Qt::UserRole + 1 its file record (both
// borrowed, not to be kept across a refresh), Qt::UserRole + 16 to + 19 the
// thumbnail, whether it is still missing, its caption and its icon.
#pragma once

#include <QAbstractItemModel>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"

class CMOXBranchRepoFileModelManager;
class CMOXCommonBranchRepoFileViewController;
class CMOXCustomField;
class CMOXCustomFieldList;
class CMOXFileListContainerModelItem;
class CMOXFileListModelItem;
class CMOXFileListObj;
class CMOXRepoTreeModelItem;
class QLocale;
class QMimeData;

// The drag format of file lists, one run-together name.
extern const char* const kMOXFileListMimeType;

class CMOXFileListModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Local file status, read as a bit set by the local status filter rule.
    enum enumFileListStatus : int32_t {
        kFileStatusCurrent = 1,
        kFileStatusMissing = 2,
        kFileStatusModified = 4,
        kFileStatusOld = 8,
        kFileStatusOldModified = 12,
        kFileStatusUnknown = 16,
        kFileStatusConflict = 32,
    };
    enum : int {
        kColumnIcon = 0,
        kColumnFilename,
        kColumnVersion,
        kColumnStatus,
        kColumnSize,
        kColumnType,
        kColumnLastCheckIn,
        kColumnCheckedOutBy,
        kColumnCheckOutLocation,
        kColumnLastModified,
        kColumnRepository,
        kColumnState,
        kColumnCheckOutComputer,
        kColumnCheckOutDate,
        kColumnCount
    };
    enum : int {
        kRoleItem = Qt::UserRole,
        kRoleRecord = Qt::UserRole + 1,
        kRoleThumbnail = Qt::UserRole + 16,
        kRoleThumbnailMissing = Qt::UserRole + 17,
        kRoleThumbnailText = Qt::UserRole + 18,
        kRoleThumbnailIcon = Qt::UserRole + 19,
    };

    explicit CMOXFileListModel(CMOXCommonBranchRepoFileViewController* controller, QObject* parent = nullptr);
    ~CMOXFileListModel() override;

    // A model reset when the container or the recursion differs.
    void DisplayFileListChanged(CMOXFileListContainerModelItem* container, bool recursive);
    void DisplayFileListChanged(CMOXFileListContainerModelItem* container);
    CMOXFileListContainerModelItem* GetCurrentContainer() const { return m_container; }
    bool IsRecursive() const { return m_recursive; }
    void SetKeyboardSearchActive(bool active) { m_keyboardSearch = active; }
    bool IsKeyboardSearchActive() const { return m_keyboardSearch; }
    CMOXCommonBranchRepoFileViewController* GetViewController() const { return m_controller; }

    // Unsets the current list's time so that it is fetched again (with the
    // node's other lists for a recursive view or a client-side filter).
    void InvalidateCurrentFileList();
    CMOXRepoTreeModelItem* GetCurrentRepoModelItem() const;
    // A copy of the controller's selected repository, or null.
    CMOXFileListObj* GetCurrentRepoFromViewController() const;
    const CMOXCustomFieldList* GetCustomFieldDefinitions() const { return m_customFields.get(); }
    // The node of the container that owns the row (in a recursive list the
    // file's own repository), else the current one.
    CMOXRepoTreeModelItem* GetRepoModelItemForRecursiveIndex(const QModelIndex& index) const;
    // Column 0 of the last row whose file has the name (letter case as the
    // container says); invalid when none.
    QModelIndex FindModelIndexForFileName(const CZQString& name) const;
    // The unfiltered container of the descendant of node whose repository
    // path is path, byte for byte; null when none.
    static CMOXFileListContainerModelItem* FindFileListContainerRecursively(const CMOXRepoTreeModelItem* node,
                                                                           const CZQString& path);
    bool IsResetNeededForNewContainer(const CMOXFileListContainerModelItem* oldList,
                                      const CMOXFileListContainerModelItem* newList) const;

    void EmitSignalNeedToDownloadThumbnails(const CMOXFileListModelItem* item);

    // The row's texts and icons.
    static QVariant ItemData(const CMOXFileListModelItem& item, const CMOXFileListModel* model, int column, int role);
    static QString GetFileTypeText(const CMOXFileListModelItem& item);
    static QPixmap GetFileIcon(const CMOXFileListModelItem& item);
    static QString GetFileThumbnailText(const CMOXFileListModelItem& item);
    // Index into the 64 file icons from a record's flags.
    static int FileIconIndex(uint32_t flags);
    // Bytes rounded up to whole KB with digit grouping, "K" after.
    static QString SizeInKB(int64_t bytes);
    // The text of a file's value for a custom field definition; no value
    // without one of the definition's type.
    static QVariant CustomFieldText(const CMOXFileListObj& record, const CMOXCustomField& definition,
                                    const QLocale& locale);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

public slots:
    // One column per definition after the fourteen; a list like the current
    // one (ids, types and names) changes nothing.
    void slotCustomFieldDefinitionsChanged(const CMOXCustomFieldList* pNewList);

signals:
    void signalNeedToDownloadThumbnails(const CMOXFileListModelItem* pStartingWithItem);
    void signalDroppedData(const QMimeData* data, const CMOXFileListObj* pFileListRepoTarget);

private:
    CMOXFileListContainerModelItem* m_container = nullptr;
    bool m_recursive = false;
    bool m_keyboardSearch = false;
    CMOXCommonBranchRepoFileViewController* m_controller;
    std::unique_ptr<CMOXCustomFieldList> m_customFields;
};
