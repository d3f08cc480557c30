// The Pelcor ALM people box: its entries per field type and selection mode
// (a grouped box's "<not set>" is the root's first entry; it once replaced
// the root's own text)
// ("<not set>" only in single selection, a group only with entries, the
// lists' own "<not set>" entries left out), a second fill replacing the
// first, and the chosen ids read back.
#include <QtTest>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"
#include "gui/issues/CMOXZQMultiUserComboBox.h"
#include "records/CMOXZQProEvent.h"
#include "support/qt/QtTestMain.h"

namespace {

// The entries as lines, two blanks per level below the root (the grouped
// model's single top row; an invalid parent counts the root's children).
void Dump(const QAbstractItemModel* model, const QModelIndex& parent, int depth, QStringList& out) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out << QString(depth * 2, QLatin1Char(' ')) + index.data(Qt::DisplayRole).toString();
        Dump(model, index, depth + 1, out);
    }
}

QStringList Entries(const CMOXZQMultiUserComboBox& box) {
    const QAbstractItemModel* model = box.itemModel();
    const QModelIndex root = model->index(0, 0);
    QStringList out;
    if (!root.isValid()) return out;
    out << root.data(Qt::DisplayRole).toString();
    Dump(model, root, 1, out);
    return out;
}

void Fill(CZQDropdownData& list, std::initializer_list<std::pair<uint32_t, const char*>> entries) {
    for (const auto& entry : entries) list.AddEntry(entry.first, CZQString(entry.second));
}

}  // namespace

class CMOXZQMultiUserComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void entriesPerFieldType() {
        CMOXZQProEventWithDisplayInfo event;
        Fill(event.m_firstUserList, {{0, "<not set>"}, {11, "Ann"}});
        Fill(event.m_secondUserList, {{12, "Bob"}, {0, "<not set>"}});
        Fill(event.m_firstCustomerList, {{21, "Acme"}});
        CMOXZQProEventWithDisplayInfo onlyNotSet;
        Fill(onlyNotSet.m_firstUserList, {{0, "<not set>"}});
        Fill(onlyNotSet.m_secondUserList, {{0, "<not set>"}});
        struct Row {
            const char* what;
            const CMOXZQProEventWithDisplayInfo* event;
            bool users, customers, multiple;
            QStringList entries;
        };
        const Row rows[] = {
            {"user field, single", &event, true, false, false,
             {"Everyone", "  <not set>", "  Users", "    Ann", "    Bob"}},
            {"user field, multiple", &event, true, false, true, {"Everyone", "  Users", "    Ann", "    Bob"}},
            {"customer field", &event, false, true, false, {"Everyone", "  <not set>", "  Customers", "    Acme"}},
            {"user or customer", &event, true, true, true,
             {"Everyone", "  Users", "    Ann", "    Bob", "  Customers", "    Acme"}},
            {"only <not set> users", &onlyNotSet, true, true, false, {"Everyone", "  <not set>"}},
        };
        for (const Row& row : rows) {
            CMOXZQMultiUserComboBox box(nullptr);
            box.SetUserDataFromVUDurEvent(row.event, row.users, row.customers, row.multiple);
            const QStringList entries = Entries(box);
            QVERIFY2(entries == row.entries, qPrintable(QString(row.what) + ": " + entries.join("|")));
            QCOMPARE(box.multiSelect(), row.multiple);
        }
    }

    // A second fill leaves only its own entries; a null record changes
    // nothing; the chosen ids come back.
    void refillAndSelection() {
        CMOXZQProEventWithDisplayInfo first;
        Fill(first.m_firstUserList, {{11, "Ann"}});
        CMOXZQProEventWithDisplayInfo second;
        Fill(second.m_firstCustomerList, {{21, "Acme"}});
        CMOXZQMultiUserComboBox box(nullptr);
        box.SetUserDataFromVUDurEvent(&first, true, true, true);
        box.SetUserDataFromVUDurEvent(&second, true, true, true);
        QCOMPARE(Entries(box), (QStringList{"Everyone", "  Customers", "    Acme"}));
        box.SetUserDataFromVUDurEvent(nullptr, true, true, false);
        QCOMPARE(Entries(box), (QStringList{"Everyone", "  Customers", "    Acme"}));
        QVERIFY(box.SetSelByData(21, true));
        CAdvDynamicArray ids(4);
        box.GetSelectedUsers(&ids);
        QCOMPARE(ids.GetCount(), 1u);
        QCOMPARE(ids.GetUInt32At(1), 21u);
    }
};

TMOX_QTEST_CLASS(CMOXZQMultiUserComboBoxTest)
#include "CMOXZQMultiUserComboBox_test.moc"
