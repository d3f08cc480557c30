// CVRQListWidgetItem: the list widget item of the dialogs' sortable lists.
// It sorts by a typed sort value (user role + 1: signed or unsigned
// number, date or date-time) when both items hold one of the same type,
// otherwise by text ignoring case first ("Apple" before "apple").
#pragma once

#include <QListWidgetItem>

class CVRQListWidgetItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    ~CVRQListWidgetItem() override = default;

    bool operator<(const QListWidgetItem& other) const override;
};
