// A small concrete tree model for the model, proxy and controller tests:
// nodes with one value per column, a visibility flag, and a count of live
// nodes so tests see what was deleted.
#pragma once

#include <QVariantList>

#include "gui/framework/widgets/models/CVRQAbstractModel.h"

class TestNode : public CVRQAbstractModelItem {
public:
    explicit TestNode(CVRQAbstractModelItem* parent, QVariantList values = {}, bool visible = true)
        : CVRQAbstractModelItem(parent), m_values(std::move(values)), m_visible(visible) {
        ++s_live;
    }
    ~TestNode() override { --s_live; }

    QVariant Data(int column, int role) const override {
        if (role != Qt::DisplayRole || column < 0 || column >= m_values.size()) return QVariant();
        return m_values.at(column);
    }
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel*) override { return m_visible; }
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override {
        const QVariant a = Data(column, Qt::DisplayRole), b = other->Data(column, Qt::DisplayRole);
        switch (a.userType()) {
        case QMetaType::Int:
            return CompareByInteger(a.toInt(), b.toInt());
        case QMetaType::Double:
            return CompareByDouble(a.toDouble(), b.toDouble());
        default:
            return CompareByQString(a.toString(), b.toString(), Qt::CaseInsensitive);
        }
    }

    QVariantList m_values;
    bool m_visible;
    static inline int s_live = 0;
};

class TestModel : public CVRQAbstractModel {
public:
    using CVRQAbstractModel::CVRQAbstractModel;

    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
    QVariant headerData(int section, Qt::Orientation, int role) const override {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Column %1").arg(section)) : QVariant();
    }

    // A top-level row, with notifications.
    TestNode* AddTop(QVariantList values, bool visible = true) {
        const int n = GetRootItem()->ChildCount();
        beginInsertRows(QModelIndex(), n, n);
        auto* node = new TestNode(GetRootItem(), std::move(values), visible);
        endInsertRows();
        return node;
    }
    // A child row through InsertItemAtIndex.
    TestNode* AddChild(CVRQAbstractModelItem* parent, QVariantList values, bool visible = true) {
        auto* node = new TestNode(nullptr, std::move(values), visible);
        QModelIndex parentIndex = GetIndexForModelItem(parent);
        if (!InsertItemAtIndex(node, parentIndex)) {
            delete node;
            return nullptr;
        }
        return node;
    }
    // Moves a node to the end of another parent's children (AppendChild
    // takes it out of its old list), with move notifications.
    bool MoveNode(CVRQAbstractModelItem* node, CVRQAbstractModelItem* newParent) {
        const QModelIndex from = GetIndexForModelItem(node->GetParent());
        const QModelIndex to = GetIndexForModelItem(newParent);
        const int row = node->Row();
        if (!beginMoveRows(from, row, row, to, newParent->ChildCount())) return false;
        newParent->AppendChild(node);
        endMoveRows();
        return true;
    }
};
