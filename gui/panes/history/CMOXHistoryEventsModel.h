// The history of one file or repository in one branch as a tree model
// (CMOXHistoryEventsModel): one top-level row per event in the server's
// order; a row whose event brought changes from another branch (added from
// branch, rebase, promote from) expands into the file's history on that
// branch, fetched when first expanded, to any depth. Rows carry the
// thumbnail slot of their version (fetched on demand in batches the pane
// chooses) and one column per custom field definition after the thirteen
// fixed ones. CMOXHistorySortFilterModel is the pane's sort and filter
// proxy: user (former names match their user's present name), action, the
// additional event kinds and thumbnail mode.
//
// Roles: 256 the row's item, 257 its event, 258 the history response that
// holds the row (each a pointer); 272 the thumbnail, 273 true when the
// placeholder is drawn instead, 274 the caption.
#pragma once

#include <QAbstractItemModel>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CMOXClientDoc;
class CMOXComms;
class CMOXCustomFieldList;
class CMOXEvent;
class CMOXFileListObj;
class CMOXFileHistory;
class CMOXUserDetail;

enum : int {
    kHistoryRoleItem = Qt::UserRole,
    kHistoryRoleEvent = Qt::UserRole + 1,
    kHistoryRoleResponse = Qt::UserRole + 2,
    kHistoryRoleThumbnail = Qt::UserRole + 16,
    kHistoryRoleNoImage = Qt::UserRole + 17,
    kHistoryRoleCaption = Qt::UserRole + 18,
};

class CMOXHistoryEventsModel;

class CMOXHistoryEventsModelItem {
public:
    CMOXHistoryEventsModelItem(CMOXHistoryEventsModelItem* parent, const CMOXEvent* event, CMOXClientDoc* doc);
    virtual ~CMOXHistoryEventsModelItem();
    CMOXHistoryEventsModelItem(const CMOXHistoryEventsModelItem&) = delete;
    CMOXHistoryEventsModelItem& operator=(const CMOXHistoryEventsModelItem&) = delete;

    QVariant data(const CMOXHistoryEventsModel* model, int column, int role) const;
    CMOXHistoryEventsModelItem* child(int row) const;
    int row() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    void appendChild(CMOXHistoryEventsModelItem* item) { m_children.emplace_back(item); }
    void RemoveChildren() { m_children.clear(); }
    CMOXHistoryEventsModelItem* parent() const { return m_parent; }
    // The response of the history that holds this row (the parent's).
    CMOXFileHistory* GetMyHistoryResponseData() const;
    CMOXFileHistory* GetHistoryResponse() const { return m_response.get(); }
    void SetHistoryResponse(CMOXFileHistory* response);
    const CMOXEvent* GetEvent() const { return m_event; }
    // Whether the row can be expanded into another branch's history.
    bool hasChildren() const;
    void SetThumbnailData(const QImage& image, bool hasThumbnail, bool needsDownload, bool noImage);
    bool HasThumbnail() const { return m_hasThumbnail; }
    bool NeedsDownload() const { return m_needsDownload; }
    bool NoImage() const { return m_noImage; }
    void CacheProcessedDisplayStrings();
    CZQString GetAttachEventNameString() const;
    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }
    void SetStateText(const QString& text) { m_stateText = text; }
    const QString& GetCommentText() const { return m_commentText; }
    const QString& GetActionText() const { return m_actionText; }
    CMOXClientDoc* GetDocument() const;
    // The tool tip and caption text.
    QString ToolTip() const;
    QString DisplayText(const CMOXHistoryEventsModel* model, int column) const;

private:
    void CacheCommentString();
    void CacheEventNameString();

    CMOXHistoryEventsModelItem* m_parent;
    std::vector<std::unique_ptr<CMOXHistoryEventsModelItem>> m_children;
    std::unique_ptr<CMOXFileHistory> m_response;
    const CMOXEvent* m_event;
    QString m_text;
    QImage m_thumbnail;
    bool m_hasThumbnail = false;
    bool m_needsDownload = false;
    bool m_noImage = true;
    QString m_commentText;
    QString m_actionText;
    QString m_stateText;
    CMOXClientDoc* m_doc;
};

class CMOXHistoryEventsModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column {
        kColumnVersion = 0,
        kColumnUser,
        kColumnTimestamp,
        kColumnAction,
        kColumnChangelist,
        kColumnLabel,
        kColumnComments,
        kColumnBranch,
        kColumnFileName,
        kColumnSourceBranch,
        kColumnDestinationBranch,
        kColumnBranchVersion,
        kColumnState,
        kPremadeColumnCount
    };
    static constexpr int kThumbnailBatch = 50;

    CMOXHistoryEventsModel(CMOXClientDoc* doc, QObject* parent);
    ~CMOXHistoryEventsModel() override;

    // Takes both records (either may be null).
    void SetItemToModel(const CZQString& mainline, const CZQString& branch, CMOXFileListObj* repository,
                        CMOXFileListObj* item);
    // With response (taken): no request is sent.
    CMOXResult RequestItemHistory(CMOXComms* comms, CMOXFileHistory* response);
    uint8_t ExpandChildItemHistory(const QModelIndex& index, CMOXComms* comms);
    void InitializeItemWithNewResponse(const QModelIndex& index, CMOXHistoryEventsModelItem* item,
                                       CMOXFileHistory* response, CMOXComms* comms);
    void EmptyModel();
    void EmptyHistoryResponse();
    CMOXFileHistory* GetRootHistoryResponseData() const;
    bool IsRepositoryObj() const;
    uint32_t GetAuthorIDForVersion(const CZQString& version) const;
    // users: the cache manager's user summaries (may be null).
    QStringList GetListOfUsersForFilter(const std::vector<CMOXUserDetail*>* users) const;
    QList<int> GetListOfActionsForFilter() const;
    uint8_t FetchMoreThumbnails(const QList<CMOXHistoryEventsModelItem*>& items, CMOXComms* comms);
    QImage GetThumbnailImageForVersion(int version) const;
    void EmitSignalNeedToDownloadThumbnails(const CMOXHistoryEventsModelItem* item) {
        emit signalNeedToDownloadThumbnails(item);
    }

    const CZQString& GetMainline() const { return m_mainline; }
    const CZQString& GetBranch() const { return m_branch; }
    const CMOXFileListObj* GetRepository() const { return m_repository.get(); }
    const CMOXFileListObj* GetItem() const { return m_item.get(); }
    const CMOXCustomFieldList* GetCustomFields() const { return m_customFields.get(); }
    CMOXHistoryEventsModelItem* GetRootItem() const { return m_root.get(); }
    CMOXHistoryEventsModelItem* ItemOf(const QModelIndex& index) const;
    // The row item of the tree at that address, null when the tree holds
    // none there (the address is only compared, never read): a queued
    // thumbnail request can outlive a reload or a clear of the model.
    CMOXHistoryEventsModelItem* FindItem(const CMOXHistoryEventsModelItem* item) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The history is that of a file: custom field columns are offered.
    bool m_bIsFile = true;

signals:
    void signalNeedToDownloadThumbnails(const CMOXHistoryEventsModelItem* item);

public slots:
    void slotCustomFieldDefinitionsChanged(const CMOXCustomFieldList* definitions);

private:
    void DropTree();

    CMOXClientDoc* m_doc;
    std::unique_ptr<CMOXHistoryEventsModelItem> m_root;
    CZQString m_mainline;
    CZQString m_branch;
    std::unique_ptr<CMOXFileListObj> m_repository;
    std::unique_ptr<CMOXFileListObj> m_item;
    std::unique_ptr<CMOXCustomFieldList> m_customFields;
};

class CMOXHistorySortFilterModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXHistorySortFilterModel(QObject* parent, CMOXHistoryEventsModel* model, CMOXTreeView* view);

    void SetIsShowingThumbnails(bool on) { m_thumbnails = on; }
    void SetFilterByUser(const QString& user) { m_user = user; }
    void SetFilterByAction(const QString& text, int type) {
        m_action = text;
        m_actionType = type;
    }
    void SetShowCustomFieldEvents(bool on) { m_showCustomField = on; }
    void SetShowWorkflowEvents(bool on) { m_showWorkflow = on; }
    void SetShowLabelEvents(bool on) { m_showLabel = on; }
    bool IsShowingThumbnails() const { return m_thumbnails; }
    const QString& GetFilterByUser() const { return m_user; }
    const QString& GetFilterByAction() const { return m_action; }
    int GetFilterByActionType() const { return m_actionType; }
    bool GetShowCustomFieldEvents() const { return m_showCustomField; }
    bool GetShowWorkflowEvents() const { return m_showWorkflow; }
    bool GetShowLabelEvents() const { return m_showLabel; }

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    const CMOXEvent* GetEventForIndexNonStatic(const QModelIndex& index) const;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
    int BreakTie(int column, bool primary, const QModelIndex& left, const QModelIndex& right) const override;

private:
    int CompareColumn(int column, const QModelIndex& left, const QModelIndex& right, const CMOXEvent& a,
                      const CMOXEvent& b) const;

    CMOXHistoryEventsModel* m_model;
    bool m_thumbnails = false;
    QString m_user;
    QString m_action;
    int m_actionType = 0;
    bool m_showCustomField = false;
    bool m_showWorkflow = false;
    bool m_showLabel = false;
};
