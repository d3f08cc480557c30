#include "gui/operations/MOXChangeSubjects.h"

#include <QComboBox>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint32_t kDefectItemType = 0x64666374u;  // "dfct"

}  // namespace

void MOXListChangelistSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch) {
    CMOXChangelistList* raw = nullptr;
    const uint8_t status =
        comms.GetChangelists(raw, mainline, false, CZQString(), 0, nullptr, branch, -1, false, -1, false);
    std::unique_ptr<CMOXChangelistList> list(raw);
    if (status != kCmdStatusOK || !list) return;
    for (uint32_t i = list->GetCount(); i >= 1; --i)
        if (const CMOXChangelist* changelist = list->FetchChangelistAt(i))
            box.addItem(ToQString(changelist->m_name), changelist->GetDBRecordID());
}

void MOXListDefectSubjects(QComboBox& box, CMOXComms& comms, const CZQString& mainline, const CZQString& branch,
                           MOXDefectItemIds& itemIds) {
    itemIds.clear();
    CZQStringList* rawLines = nullptr;
    CAdvDynamicArray* rawIds = nullptr;
    const uint8_t status = comms.GetZQCoreItemListForBranch(mainline, branch, kDefectItemType, rawLines, rawIds, 0);
    std::unique_ptr<CZQStringList> lines(rawLines);
    std::unique_ptr<CAdvDynamicArray> ids(rawIds);
    if (status != kCmdStatusOK || !lines || !ids || lines->GetCount() != ids->GetCount()) return;
    for (uint32_t i = lines->GetCount(); i >= 1; --i) {
        const CZQString* line = lines->GetStringAt(i);
        if (!line) continue;
        const QString text = ToQString(*line);
        const int colon = text.indexOf(':');
        const QString key = colon < 0 ? text : text.left(colon);
        const unsigned number = colon < 0 ? 0u : text.mid(colon + 1).toUInt();
        box.addItem(text, number);
        uint32_t id = 0;
        if (ids->FetchItemAt(i, &id)) itemIds.emplace(key, id);
    }
}

std::unique_ptr<CMOXEnhancedLabelList> MOXListLabelSubjects(QComboBox& box, CMOXComms& comms,
                                                            const CZQString& mainline, const CZQString& branch,
                                                            bool includeHidden) {
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    const uint8_t status = comms.GetEnhancedLabelList(raw, pending, mainline, branch, CZQString());
    std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
    if (status != kCmdStatusOK) return nullptr;
    for (uint32_t i = 1; labels && i <= labels->GetCount(); ++i)
        if (const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i))
            if (includeHidden || !label->m_hidden) box.addItem(ToQString(label->m_name), label->GetDBRecordID());
    return labels;
}
