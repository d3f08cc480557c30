// The file versions one label carries, as a flat list with the columns
// Branch, Repository, Filename and Version: the node class, the item model
// over a CMOXEnhancedLabelFileList, the sort-and-filter proxy and the view.
// The model never owns the file list or its records: every row points at a
// record of the list, which its owner keeps alive for the model's lifetime.
// A row marked removed is hidden by the proxy once the model is reset
// (AppendItemsToModel with no list); nothing brings it back but a new model.
#pragma once

#include <QAbstractItemModel>
#include <QList>

#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"
#include "gui/operations/CMOXLabelTreeView.h"

class CMOXEditLabelDlg;
class CMOXEnhancedLabelFile;
class CMOXEnhancedLabelFileList;

// One node: the invisible root (no file; its data are the header texts) or
// one labelled file. Children are owned; the file record is not.
class CMOXLabelFilesTreeModelItem {
public:
    enum Column { kColumnBranch, kColumnRepository, kColumnFilename, kColumnVersion, kColumnCount };

    CMOXLabelFilesTreeModelItem() = default;
    CMOXLabelFilesTreeModelItem(CMOXEnhancedLabelFile* file, CMOXLabelFilesTreeModelItem* parent);
    virtual ~CMOXLabelFilesTreeModelItem();
    CMOXLabelFilesTreeModelItem(const CMOXLabelFilesTreeModelItem&) = delete;
    CMOXLabelFilesTreeModelItem& operator=(const CMOXLabelFilesTreeModelItem&) = delete;

    // Takes ownership.
    void appendChild(CMOXLabelFilesTreeModelItem* child);
    // Null for a row out of range.
    CMOXLabelFilesTreeModelItem* child(int row) const;
    int childCount() const { return m_children.size(); }
    int columnCount() const { return kColumnCount; }
    // Display role only; any other role or column gives an invalid value.
    QVariant data(int column, int role) const;
    // 0 for the root; -1 when the parent does not hold this node.
    int row() const;
    CMOXLabelFilesTreeModelItem* parent() const { return m_parent; }

    CMOXEnhancedLabelFile* GetFile() const { return m_file; }
    bool IsRemoved() const { return m_removed; }
    void SetRemoved(bool removed) { m_removed = removed; }
    const CZQString& GetRemovalComment() const { return m_removalComment; }
    void SetRemovalComment(const CZQString& comment) { m_removalComment = comment; }

private:
    QList<CMOXLabelFilesTreeModelItem*> m_children;
    CMOXEnhancedLabelFile* m_file = nullptr;
    bool m_removed = false;
    CZQString m_removalComment;
    CMOXLabelFilesTreeModelItem* m_parent = nullptr;
};

class CMOXLabelFilesTreeModel : public QAbstractItemModel {
public:
    // text is kept and never shown. files may be null.
    CMOXLabelFilesTreeModel(const CZQString& text, CMOXEnhancedLabelFileList* files, QObject* parent);
    ~CMOXLabelFilesTreeModel() override;

    // One node under item per record of the file list, in list order.
    void SetupModel(CMOXLabelFilesTreeModelItem* item);
    // Moves the chunk's records to the end of the model's list (the chunk
    // keeps empty positions and no longer owns them) and adds their rows,
    // all under one reset. A null chunk only resets the model.
    void AppendItemsToModel(CMOXEnhancedLabelFileList* chunk);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // The node of an index of this model (the root for an invalid one).
    CMOXLabelFilesTreeModelItem* ItemAt(const QModelIndex& index) const;

private:
    CZQString m_text;
    CMOXLabelFilesTreeModelItem* m_root;
    CMOXEnhancedLabelFileList* m_files;
};

// Sorting by the view's header keys (branch, repository and file name
// ignoring case, the version as a number), the search over file name and
// repository path, and the hiding of removed rows.
class CMOXLabelFilesTreeProxyModel : public CVRQTreeViewSortFilterProxyModel {
public:
    // view: the view whose header gives the sort keys (not owned); without
    // one the proxy sorts by the column asked for.
    explicit CMOXLabelFilesTreeProxyModel(QObject* parent, QTreeView* view = nullptr);

protected:
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

// The view of the edit label dialog's files.
class CMOXLabelFilesTreeView : public CMOXLabelTreeView {
    Q_OBJECT

public:
    explicit CMOXLabelFilesTreeView(QWidget* parent) : CMOXLabelTreeView(parent) {}

    void SetLabelFilesWindow(CMOXEditLabelDlg* dialog) { m_labelFilesWindow = dialog; }
    CMOXEditLabelDlg* GetLabelFilesWindow() const { return m_labelFilesWindow; }

private:
    CMOXEditLabelDlg* m_labelFilesWindow = nullptr;
};
