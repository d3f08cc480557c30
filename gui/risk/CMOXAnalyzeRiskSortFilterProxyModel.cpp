/*
 * Sorts, filters and drags the rows of the risk model for one view. A named filter held here
 * drives the row filtering: SetMOXFilter replaces it and filters again, while SetRecursive changes
 * just the flag that goes along with the next list request. Item lookups go through
 * GetItemForIndex, which gives null unless the source is a risk model. A drag writes the records
 * of the selected rows and then the model's branch name into one buffer, whose body becomes the
 * mime data.
 */
#include "gui/risk/CMOXAnalyzeRiskSortFilterProxyModel.h"

#include <QMimeData>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/risk/CMOXAnalyzeRiskModel.h"
#include "gui/workdirs/CMOXFileListShared.h"
#include "records/CMOXAnalyzeRiskFileList.h"

const char* const CMOXAnalyzeRiskSortFilterProxyModel::kMimeType =
    "application/tavrinmoxfilelist_arCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI";

CMOXAnalyzeRiskSortFilterProxyModel::CMOXAnalyzeRiskSortFilterProxyModel(QObject* parent, CMOXAnalyzeRiskModel* model,
                                                                         QTreeView* view)
    : CVRQTreeViewSortFilterProxyModel(parent, model, view), m_filter(std::make_unique<CMOXNamedFilter>()) {
    m_fallbackSortCol = ANALYZERISKCOL_FILENAME;
}

CMOXAnalyzeRiskSortFilterProxyModel::~CMOXAnalyzeRiskSortFilterProxyModel() = default;

void CMOXAnalyzeRiskSortFilterProxyModel::SetMOXFilter(const CMOXNamedFilter& filter) {
    const bool recursive = m_filter->m_recursive;
    // GetMOXFilter hands out the held filter by reference, so a caller may pass it straight back;
    // the copy onto itself is skipped.
    if (&filter != m_filter.get()) m_filter->CopyFrom(filter);
    m_filter->m_recursive = recursive;
    invalidateFilter();
}

void CMOXAnalyzeRiskSortFilterProxyModel::SetRecursive(bool recursive) { m_filter->m_recursive = recursive; }

CMOXAnalyzeRiskModelItem* CMOXAnalyzeRiskSortFilterProxyModel::GetItemForIndex(const QModelIndex& index) const {
    if (!qobject_cast<CMOXAnalyzeRiskModel*>(sourceModel()) || !index.isValid()) return nullptr;
    return dynamic_cast<CMOXAnalyzeRiskModelItem*>(CVRQTreeViewSortFilterProxyModel::GetItemForIndex(index));
}

bool CMOXAnalyzeRiskSortFilterProxyModel::ItemPassesLocalMOXFilter(CMOXAnalyzeRiskModelItem* item) const {
    return item && item->NeedToShowItem(this);
}

QStringList CMOXAnalyzeRiskSortFilterProxyModel::mimeTypes() const { return {QString::fromLatin1(kMimeType)}; }

QMimeData* CMOXAnalyzeRiskSortFilterProxyModel::mimeData(const QModelIndexList& indexes) const {
    auto* model = qobject_cast<CMOXAnalyzeRiskModel*>(sourceModel());
    if (!model) return nullptr;
    CMOXFileListShared files;
    for (const QModelIndex& index : indexes) {
        // A selected row arrives as one index per column; column 0 alone is taken so that its
        // record is added once.
        if (!index.isValid() || index.column() != 0) continue;
        const CMOXAnalyzeRiskModelItem* item = GetItemForIndex(index);
        if (item && item->GetRecord()) files.AddMOXFileListObjToList(item->GetRecord(), false, false);
    }
    CZQReqBuffer buffer(CZQReqBuffer::kDefaultSize, 4096);
    // The plain file list writer: count, flag, each record's base fields.
    files.CMOXFileList::WriteToReqBuffer(buffer);
    // The branch name follows the list, so a reader has to take the two in this order.
    buffer.AddDetail(model->GetBranch().m_name);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType),
                  QByteArray(reinterpret_cast<const char*>(buffer.GetData()) + CZQReqBuffer::kHeaderSize,
                             int(buffer.GetLength() - CZQReqBuffer::kHeaderSize)));
    return data;
}

Qt::ItemFlags CMOXAnalyzeRiskSortFilterProxyModel::flags(const QModelIndex& index) const {
    return CVRQTreeViewSortFilterProxyModel::flags(index) | Qt::ItemIsDragEnabled;
}
