// The repository history model's rows against a container list with empty
// places: the rows announced to the views are the rows inserted, the model
// staying within Qt's rules as a checking view sees it.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "gui/panes/history/CMOXRepositoryHistoryModel.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXEventKinds.h"
#include "support/qt/QtTestMain.h"

namespace {

// Feeds two container lists to one model, the second with some places set to null, and compares
// the rows announced before insertion with the rows the model then has. The helper builds a
// container with a checked-in event, and the single test loops over its cases. The model tester is
// attached while the model is still empty, so it watches both insertions.
CMOXEventContainer* Container(uint32_t id, const char* user) {
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(kMOXEventCheckedIn);
    event->SetUserName(user);
    event->SetVersion("1");
    auto* container = new CMOXEventContainer();
    container->SetEvent(event);
    container->SetRepository("Main/Src");
    container->SetFileName("a.c");
    container->SetFirstID(id);
    return container;
}

}  // namespace

class CMOXRepositoryHistoryModelRowsTest : public QObject {
    Q_OBJECT

private slots:
    void rowsAnnouncedAreRowsInserted() {
        const struct Row {
            const char* name;
            std::vector<uint32_t> empty;  // places left empty, 1-based
        } rows[] = {
            {"none empty", {}},
            {"one empty", {2}},
            {"all empty", {1, 2, 3}},
        };
        for (const Row& row : rows) {
            CMOXRepositoryHistoryModel model;
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            // One row already there.
            CMOXEventContainerList first;
            // With row 0 taken, the second list has to be inserted from row 1 on.
            first.AddEventContainer(Container(10, "zoe"));
            model.AddEventsToModel(first);
            CMOXEventContainerList list;
            for (uint32_t id = 1; id <= 3; ++id) list.AddEventContainer(Container(id, "ann"));
            for (uint32_t place : row.empty) {
                // The container is deleted before its place is overwritten with null; places count
                // from 1.
                delete list.FetchEventContainerAtNonConst(place);
                list.AtPut(place, nullptr);
            }
            // Created after the first list went in, so it records only the second insertion.
            QSignalSpy announced(&model, &QAbstractItemModel::rowsAboutToBeInserted);
            model.AddEventsToModel(list);
            // With place 2 empty, 3 - 1 = 2 rows are added and the model has 3; with all places
            // empty it stays at 1.
            const int added = 3 - int(row.empty.size());
            QVERIFY2(model.rowCount() == 1 + added, row.name);
            int announcedRows = 0;
            // The signal carries parent, first and last row, both ends included: rows 1 to 2 count
            // as 2 - 1 + 1 = 2. Summing accepts one signal for the whole list or several.
            for (const QList<QVariant>& args : announced)
                announcedRows += args.at(2).toInt() - args.at(1).toInt() + 1;
            QVERIFY2(
                announcedRows == added,
                qPrintable(
                    QStringLiteral("%1: %2 announced for %3").arg(row.name).arg(announcedRows).arg(added)));
            // Starts at row 0, so the earlier row must still give data after the second insertion.
            for (int r = 0; r < model.rowCount(); ++r)
                QVERIFY2(model.index(r, 0).isValid() && !model.index(r, 0).data().isNull(), row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXRepositoryHistoryModelRowsTest)
#include "CMOXRepositoryHistoryModelRows_test.moc"
