// CVRQMFComboBoxStringDataHelper attaches one string to each entry of a
// multi-function combo box, for callers whose entries are named by a string
// rather than a record id. It hands out the data ids itself (1, 2, 3, ...;
// again from 1 after Reset) and keeps the strings by id. Id kNoSelection
// (0, also the "<not set>" entry) never carries a string. The combo box is
// not owned; once it is destroyed the helper acts as having none.
#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <cstdint>

class CVRQMultiFunctionComboBox;

class CVRQMFComboBoxStringDataHelper {
public:
    static const uint32_t kNoSelection;

    explicit CVRQMFComboBoxStringDataHelper(CVRQMultiFunctionComboBox& comboBox);
    virtual ~CVRQMFComboBoxStringDataHelper();

    // Clears the combo box and the strings; ids start at 1 again.
    void Reset();
    // Adds the entry (at its sorted place in a sorted box) and returns its
    // id; kNoSelection without a combo box.
    uint32_t AppendEntryToComboBox(const QString& text, const QString& stringData);
    QString GetStrDataForFirstSelectedItem(bool* found) const;
    QString GetStrDataFromDataMap(unsigned dataId, bool& found) const;
    // The strings of the selected entries, in row order.
    QList<QString> GetStrDataListForSelectedItems() const;

private:
    QPointer<CVRQMultiFunctionComboBox> m_comboBox;
    uint32_t m_nextId;
    QMap<uint32_t, QString> m_strings;
};
