// The texts of every row of a tree model, depth first in row order (column
// 0); text gives each row's text (its display text by default).
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

#include <functional>

namespace tmoxqtest {

inline QStringList TreeTexts(const QAbstractItemModel& model,
                             const std::function<QString(const QModelIndex&)>& text =
                                 [](const QModelIndex& index) { return index.data().toString(); }) {
    QStringList texts;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex index = model.index(r, 0, parent);
            texts << text(index);
            walk(index);
        }
    };
    walk(QModelIndex());
    return texts;
}

}  // namespace tmoxqtest
