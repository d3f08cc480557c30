// The changelists pane's Edit File through the devserver: the local file of
// the user's own pending add or check-in goes to the editor; another user's
// changelist or a local file that is gone is refused with the warning; other
// kinds of action do nothing.
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXChangelistsPane.h"
#include "gui/panes/text/CMOXEditFileDlg.h"
#include "records/CMOXChangelist.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;

const char* const kRefusal = "Unable to edit pending file check in.";

}  // namespace

// Each data row seeds a fresh session with one pending changelist holding a single action, selects
// that action's row in the pane and triggers Edit File. The outcome is read from two things:
// whether the editor dialog opened, and which message texts appeared.
class CMOXChangelistsPaneFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs editFile once per row added here, matching the two by the _data suffix; column
    // names and types must agree with the QFETCH lines.
    void editFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("editorShown");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("own add") << "add" << "ann" << true << true << QStringList();
        // "ANN" against the changelist's "ann" still opens the editor, so ownership is compared
        // without regard to case.
        QTest::newRow("own check-in, owner in other letters") << "checkin" << "ANN" << true << true << QStringList();
        QTest::newRow("own add, local file gone") << "add" << "ann" << false << false << QStringList{kRefusal};
        QTest::newRow("another user's check-in") << "checkin" << "bob" << true << false << QStringList{kRefusal};
        // The file exists and the owner matches, so only the kind of action can be what stops the
        // editor; the empty list also demands silence.
        QTest::newRow("remove: nothing") << "remove" << "ann" << true << false << QStringList();
    }
    void editFile() {
        QFETCH(QString, kind);
        QFETCH(QString, owner);
        QFETCH(bool, fileThere);
        QFETCH(bool, editorShown);
        QFETCH(QStringList, messages);
        tmoxtest::TempDir dir;
        // When fileThere is false, the action still names a path, but nothing is written there.
        const std::string local = fileThere ? dir.write("new.txt", "my edits\n") : dir.file("new.txt");
        Session s({"changelist Main Main ann pending 1600000000 Work",
                   "changelistaction " + kind.toStdString() + " Main/new.txt local=" + local});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        CMOXTreeWidget* tree = pane.GetTreeWidget();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* row = tree->topLevelItem(0);
        // The server always lists ann as owner; the row's owner is put into the pane's loaded
        // changelist instead, so it must be set before the action runs.
        Pane::ChangelistOfRow(row)->m_user = CZQString::fromUTF8(owner.toUtf8().constData());
        tree->clearSelection();
        // The action is the child row; its parent is the changelist.
        row->child(0)->setSelected(true);
        bool shown = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXEditFileDlg>([&](CMOXEditFileDlg& d) {
            shown = true;
            // Closing the editor unaccepted ends its modal loop, so Run can return.
            d.reject();
        })});
        const QStringList seen = driver.Run([&]() { pane.slotactionCLEditFile(); });
        QCOMPARE(seen, messages);
        QCOMPARE(shown, editorShown);
        if (fileThere) QCOMPARE(tmoxtest::TempDir::read(local), std::string("my edits\n"));
    }
};

TMOX_QTEST_CLASS(CMOXChangelistsPaneFilesTest)
#include "CMOXChangelistsPaneFiles_test.moc"
