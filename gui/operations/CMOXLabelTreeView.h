// CMOXLabelTreeView: the view the label trees share (a label's files, the
// differences of two labels): four columns 100, 200, 200 and 50 pixels wide,
// given again with each model; two-level header sorting (a Shift-click sets
// the secondary key) re-sorted through CMOXTreeView::Sort, under the wait
// cursor above 20000 top-level rows; and the sort keys of its columns.
#pragma once

#include "gui/framework/widgets/CMOXTreeView.h"

class CMOXLabelTreeView : public CMOXTreeView {
    Q_OBJECT

public:
    // Above this many top-level rows a re-sort shows the wait cursor.
    static constexpr int kWaitCursorRows = 20000;

    explicit CMOXLabelTreeView(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;
    // 0 without a header; else the key of the primary (secondary) column,
    // and in ascending whether its order is ascending.
    int GetPrimarySortColumn(bool* ascending) const;
    int GetSecondarySortColumn(bool* ascending) const;
    // Columns 0 to 3 give the keys 1 to 4; any other value (-1: none) 0.
    static int MapSortColumnToEnum(int column);

protected slots:
    // The order argument plays no part: the header's keys decide.
    void slotSortIndicatorChanged(int logicalIndex, Qt::SortOrder order) override;

private:
    void SetColumnWidths();
};
