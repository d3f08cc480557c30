// CMOXChangelistTreeWidgetItem: a row of a changelists tree. Changelist rows
// (depth 0) compare by the typed values of their records, action rows
// (depth 1) by the texts that describe them, each on the header's primary
// column with its secondary column deciding ties (or always, for the columns
// a row kind has no value of its own in). The rows point at records they do
// not own (column 0, user role).
#pragma once

#include "gui/framework/widgets/CMOXTreeWidget.h"

class CMOXChangelistTreeWidgetItem : public CMOXTreeWidgetItem {
public:
    using CMOXTreeWidgetItem::CMOXTreeWidgetItem;
    ~CMOXChangelistTreeWidgetItem() override = default;

    // Sorts by the header's primary column whatever column Qt asks for.
    bool operator<(const QTreeWidgetItem& other) const override;
    // True when this row stands before other sorting ascending by column.
    bool lessThanByColumn(int column, const QTreeWidgetItem& other, const CMOXTreeWidget* tree) const;
};
