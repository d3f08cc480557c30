/*
 * Lets combo box entries carry a string although the box stores only a numeric id. Each appended
 * entry gets the next id, which goes to the box and serves as key in m_strings; the getters turn
 * selected ids back into strings.
 */
#include "gui/framework/widgets/CVRQMFComboBoxStringDataHelper.h"

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"

const uint32_t CVRQMFComboBoxStringDataHelper::kNoSelection = 0;

CVRQMFComboBoxStringDataHelper::CVRQMFComboBoxStringDataHelper(CVRQMultiFunctionComboBox& comboBox)
    : m_comboBox(&comboBox), m_nextId(kNoSelection + 1) {}

CVRQMFComboBoxStringDataHelper::~CVRQMFComboBoxStringDataHelper() = default;

void CVRQMFComboBoxStringDataHelper::Reset() {
    if (!m_comboBox) return;
    // Numbering restarts at 1, so an id kept from before a reset may name a new entry afterwards.
    m_nextId = kNoSelection + 1;
    m_comboBox->Clear();
    m_strings.clear();
}

uint32_t CVRQMFComboBoxStringDataHelper::AppendEntryToComboBox(const QString& text, const QString& stringData) {
    if (!m_comboBox) return kNoSelection;
    const uint32_t id = m_nextId++;
    m_comboBox->AddEntry(id, CZQStringFromQString(text), -1, QIcon());
    m_strings.insert(id, stringData);
    return id;
}

QString CVRQMFComboBoxStringDataHelper::GetStrDataForFirstSelectedItem(bool* found) const {
    bool have = false;
    QString result;
    if (m_comboBox) result = GetStrDataFromDataMap(m_comboBox->GetSelItemData(kNoSelection), have);
    if (found) *found = have;
    return result;
}

QString CVRQMFComboBoxStringDataHelper::GetStrDataFromDataMap(unsigned dataId, bool& found) const {
    const auto it = m_strings.constFind(dataId);
    // found tells a stored empty string from an unknown id; kNoSelection is never found.
    found = dataId != kNoSelection && it != m_strings.constEnd();
    return found ? *it : QString();
}

QList<QString> CVRQMFComboBoxStringDataHelper::GetStrDataListForSelectedItems() const {
    QList<QString> strings;
    if (!m_comboBox) return strings;
    CAdvDynamicArray ids(4);
    m_comboBox->GetArrayOfSelectedItems(ids, true);
    // This array is read with indexes from 1 up to and including the count.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        bool found = false;
        const QString text = GetStrDataFromDataMap(ids.GetUInt32At(i), found);
        // Selected ids that this helper did not hand out are skipped, so the result can be shorter
        // than the selection.
        if (found) strings << text;
    }
    return strings;
}
