// The simple model: the ready-made, table-like use of the tree model. A
// dialog fills a CVRQSimpleTreeView row by row (texts, dates, check states,
// colours, its own record pointers) and may let a search field filter the
// rows as the user types.
//
// The view embeds a CVRQSimpleController, which embeds the CVRQSimpleModel
// and puts the simple proxy between model and view. Rows are
// CVRQSimpleModelItem nodes holding any number of values per role and
// column. Only changes made through the model (setData, the row-adding and
// taking operations) reach the view; storeData and SetItemFlag are silent.
#pragma once

#include <QHash>
#include <QStringList>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"

class CVRQSearchLineEdit;
class CVRQSimpleController;
class CVRQSimpleModel;
class CVRQSimpleTreeView;

class CVRQSimpleModelItem : public CVRQAbstractModelItem {
public:
    // With a view: appended as its last top-level row.
    explicit CVRQSimpleModelItem(CVRQSimpleTreeView* view);
    // With a parent in a model: appended as its last child through the
    // model; a detached parent leaves the row detached (the caller owns it).
    explicit CVRQSimpleModelItem(CVRQSimpleModelItem* parent);
    ~CVRQSimpleModelItem() override = default;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    // Null before any value; differing types compare as texts ignoring case.
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    void storeData(int role, int column, const QVariant& value);
    // Through the row's simple model (stores and notifies), else storeData.
    void setData(int role, int column, const QVariant& value);

    void setText(int column, const CZQString& text);
    void setDate(int column, const CVRDate& date);
    void setDateTime(int column, const CVRDateTime& value);
    // Also makes the row user-checkable.
    void setCheckState(int column, Qt::CheckState state);
    void setGray(bool gray);
    // A null pointer stores nothing.
    void SetPrimaryItemData_VoidPtr(void* p);
    void SetPrimaryItemData_VoidPtr_SetToNull();
    void SetSecondaryItemData_VoidPtr(void* p);
    void SetTertiaryItemData_VoidPtr(void* p);
    void* GetPrimaryItemData_VoidPtr() const;
    void* GetSecondaryItemData_VoidPtr() const;
    void* GetTertiaryItemData_VoidPtr() const;

    Qt::ItemFlags SetItemFlag(Qt::ItemFlag flag, bool on);
    Qt::ItemFlags GetItemFlags() const { return m_flags; }
    bool GetFilterMatch() const { return m_filterMatch; }
    void setExpanded(bool expanded);
    void setSelected(bool selected);
    CVRQSimpleModel* GetSimpleModel() const;
    CVRQSimpleController* GetController() const;
    CVRQSimpleModelItem* ChildItem(int row) const;

    // Whether the row stays visible: it matches, a descendant matches, or
    // (filterSelected false) it is selected.
    bool ApplySearchFilter(const QString& text, int column, bool matchAnyRow, bool filterSelected);

private:
    void SetPointer(int role, void* p);
    void* GetPointer(int role) const;
    bool TextMatches(const QVariant& value, const QString& text) const;

    bool m_filterMatch = true;
    Qt::ItemFlags m_flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    QHash<int, QHash<int, QVariant>> m_values;
};

class CVRQSimpleModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    explicit CVRQSimpleModel(CVRQSimpleController* controller);
    ~CVRQSimpleModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool setData(CVRQSimpleModelItem* item, int column, const QVariant& value, int role);

    CVRQSimpleModelItem* GetItemForIndex(const QModelIndex& index) const;
    int AddColumn(const char* title);
    int AddColumn(const QString& title);
    int AddColumn(const CZQString& title);
    // No notification: a caller changing the column count of a shown model
    // resets the view itself.
    void SetColumnText(const QStringList& titles);
    void SetColumnText(const CZQStringList& titles);

    CVRQSimpleModelItem* topLevelItem(int row) const;
    void addTopLevelItem(CVRQSimpleModelItem* item);
    void insertTopLevelItem(int position, CVRQSimpleModelItem* item);
    void addChildItem(CVRQSimpleModelItem* item, CVRQSimpleModelItem* parent);
    QModelIndex GetIndexForItem(const CVRQSimpleModelItem* item) const { return GetIndexForModelItem(item); }
    // The caller owns the taken row.
    CVRQSimpleModelItem* takeTopLevelItem(int row);
    bool takeItem(CVRQSimpleModelItem* item);
    void ApplySearchFilter(const QString& text, int column, bool matchAnyRow, bool filterSelected);

    CVRQSimpleController* GetController() const { return m_controller; }

private:
    QStringList m_columnTitles;
    CVRQSimpleController* m_controller;
};

class CVRQSimpleController : public CVRQAbstractController {
    Q_OBJECT

public:
    // With a view: builds the simple proxy (a child of the view) and installs
    // it as the view's model. The view is not registered here.
    explicit CVRQSimpleController(CVRQSimpleTreeView* view);
    ~CVRQSimpleController() override;

    // Changes no data; the view index of the first top-level row.
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;

    void SetItemExpanded(CVRQSimpleModelItem* item, bool expanded);
    void SetItemSelected(CVRQSimpleModelItem* item, bool selected);
    bool IsItemSelected(CVRQSimpleModelItem* item);
    CVRQSimpleModelItem* GetItemForIndex(const QModelIndex& index) const;
    // The field's text filters column `column` (-1: every column).
    void RegisterSearchControl(CVRQSearchLineEdit* field, int column);
    // Searches again with the text in force (after a refill).
    void RefreshSearch();

    CVRQSimpleModel& GetModel() { return m_model; }
    CVRQSearchLineEdit* GetSearchControl() const { return m_searchField; }

    bool m_filterSelectedRows = true;

public slots:
    void slotSearchTextChanged(const QString& text);

private:
    CVRQSimpleTreeView* m_view;
    CVRQSimpleModel m_model;
    CVRQSearchLineEdit* m_searchField = nullptr;
};
