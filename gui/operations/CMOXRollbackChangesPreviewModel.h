// The rollback preview of a committed changelist as a flat list: one row per
// changelist event with its status icon, file, repository, version, the
// event's action, the resolution a rollback would apply and the reasons in
// its way. Each row owns a copy of its preview record and knows which
// rollbacks apply to it (a change, the file to its earlier version, a local
// merge) and whether the user holds the right to make it (checked once,
// when the row is added). The proxy in front of a view disables the rows
// already rolled back; it hides none.
#pragma once

#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXClientDoc;
class CMOXRollbackChangePreview;
class CMOXRollbackChangePreviewList;

// Column headers.
extern const char* const RCEVENTCOL_STATUS;        // "Status"
extern const char* const RCEVENTCOL_FILE;          // "File"
extern const char* const RCEVENTCOL_REPO;          // "Repository"
extern const char* const RCEVENTCOL_VERSION;       // "Version"
extern const char* const RCEVENTCOL_CLACTION;      // "Changelist Action"
extern const char* const RCEVENTCOL_RBRESOLUTION;  // "Rollback Resolution"
extern const char* const RCEVENTCOL_REASON;        // "Reason"
// Statuses.
extern const char* const RCSTATUS_PREVIEWOK;  // "Preview OK"
extern const char* const RCSTATUS_WARNING;    // "Warning"
extern const char* const RCSTATUS_ERROR;      // "Error"
extern const char* const RCSTATUS_SUCCESS;    // "Success"
// Resolutions.
extern const char* const RCRESOLUTION_NOTNEEDED;       // "No resolution required"
extern const char* const RCRESOLUTION_UNAVAILABLE;     // "No resolution available"
extern const char* const RCRESOLUTION_MOVEFILE;        // "Move file"
extern const char* const RCRESOLUTION_MOVEREPO;        // "Move repository"
extern const char* const RCRESOLUTION_REMOVEFILE;      // "Remove file"
extern const char* const RCRESOLUTION_REMOVEREPO;      // "Remove repository"
extern const char* const RCRESOLUTION_RENAMEFILE;      // "Rename file"
extern const char* const RCRESOLUTION_RENAMEREPO;      // "Rename repository"
extern const char* const RCRESOLUTION_RESTOREFILE;     // "Restore file"
extern const char* const RCRESOLUTION_RESTOREREPO;     // "Restore repository"
extern const char* const RCRESOLUTION_MERGEFILE;       // "Merge locally"
extern const char* const RCRESOLUTION_ROLLBACKCHANGE;  // "Rollback change"
extern const char* const RCRESOLUTION_ROLLBACKFILE;    // "Rollback file"

class CMOXRollbackChangesPreviewModelItem : public CVRQAbstractModelItem {
public:
    enum Column {
        kColumnStatus = 0,
        kColumnFile,
        kColumnRepository,
        kColumnVersion,
        kColumnAction,
        kColumnResolution,
        kColumnReason,
        kColumnCount
    };
    // The role that gives the row's record (an untyped pointer; the row
    // keeps it).
    static constexpr int kRecordRole = Qt::UserRole + 1;
    // The event type of a row without record or event.
    static constexpr int32_t kNoEventType = 42;

    // Takes the record (the caller's pointer is cleared) and appends the
    // row to the parent.
    CMOXRollbackChangesPreviewModelItem(CVRQAbstractModelItem* parent, CMOXRollbackChangePreview*& preview);
    ~CMOXRollbackChangesPreviewModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return true; }
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;
    int LessThatByStatus(const CMOXRollbackChangesPreviewModelItem* other) const;

    const CMOXRollbackChangePreview* GetPreview() const { return m_preview.get(); }
    bool IsSecurityGranted() const { return m_securityGranted; }
    // Whether the user may run the resolution's command on the row's path
    // and branch (false without document or record).
    void CheckSecurity(CMOXClientDoc* doc);
    uint32_t GetCommandIDForResolution() const;

    bool IsFileEvent() const;
    bool IsCheckInEvent() const;
    bool IsDestroyEvent() const;
    bool IsNotFoundError() const;
    int32_t GetEventType() const;
    bool CanRollbackChange() const;
    bool CanRollbackFile() const;
    bool CanMergeLocally() const;
    bool CanMerge() const;

    QString GetStatusText() const;
    QIcon GetStatusIcon() const;
    QString GetResolutionText() const;
    QString GetReasonText() const;
    // The display text of a column (the status text for column 0).
    QString GetExportText(int column) const;

    // One line of an export over the columns given in display order:
    // comma-separated, tab-separated, or an HTML table row. Each cell is
    // written so that it stays one cell (VRCsvField, VRTabField,
    // VRHtmlText).
    void AppendOutputAsCSV(CZQString& out, const QList<int>& columns) const;
    void AppendOutputAsText(CZQString& out, const QList<int>& columns) const;
    void AppendOutputAsHTML(CZQString& out, const QList<int>& columns) const;

private:
    QString DisplayText(int column) const;

    std::unique_ptr<CMOXRollbackChangePreview> m_preview;
    bool m_securityGranted = false;
};

class CMOXRollbackChangesPreviewModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    explicit CMOXRollbackChangesPreviewModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void EmptyModel();
    // One row per record, each a copy (the list stays the caller's). A
    // change that needs a merge the client cannot make becomes a rollback
    // of the file to the version before it.
    void AddPreviewListToModel(const CMOXRollbackChangePreviewList* list, CMOXClientDoc* doc);
    void UpdatePreviewModelItems(const CMOXRollbackChangePreviewList* list, CMOXClientDoc* doc);
    // The rows of status 0 (and, with onlyRollbackable, that can be rolled
    // back as a change), in model order.
    void GetPreviewOKItems(QList<QModelIndex>& out, bool onlyRollbackable) const;
    bool ModelContainsPreviewOKItems(bool onlyRollbackable) const;
    CMOXRollbackChangesPreviewModelItem* RowAt(int row) const;
};

class CMOXRollbackChangesPreviewSortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXRollbackChangesPreviewSortFilterProxyModel(QObject* parent, CMOXRollbackChangesPreviewModel* source,
                                                   QTreeView* view);

    // A row already rolled back (status 3) is not enabled.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }
};
