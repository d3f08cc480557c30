// The void check-out dialog through the devserver: bob's check-outs listed
// for "<all users>" and for bob, and voided in bundles of 30 (30 give one
// bundle, 31 a bundle of 30 and one of 1), the changes-made mark set and the
// list refilled empty; a declined question sends nothing.
#include "gui/operations/CMOXVoidCheckoutDlg.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "gui/framework/widgets/CMOXTreeWidget.h"
#include <QtTest>
#include <string>
#include <utility>
#include <vector>

#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

class Dialog : public CMOXVoidCheckoutDlg {
public:
    Dialog(CMOXClientDoc* doc, bool yes) : CMOXVoidCheckoutDlg(doc, "Main", "Main", nullptr), m_yes(yes) {}
    bool ConfirmVoid() override { return m_yes; }
    bool m_yes;
};

// bob holds count check-outs.
std::vector<std::string> Seed(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string path = "Main/f" + std::to_string(100 + i) + ".txt";
        lines.push_back("file " + path + " text 1 0 x");
        lines.push_back("checkout bob Main " + path + " shared /home/bob/work");
    }
    return lines;
}

// The void requests of each recorded bundle, in order.
std::vector<int> VoidBundles(const Session& s) {
    std::vector<int> bundles;
    const std::string all = tmoxtest::TempDir::read(s.record.Path());
    const std::string bundle = std::to_string(CMOXRequestBundledRequests::kType) + " ";
    const std::string member = std::to_string(CMOXRequestVoidcheckoutFile::kType) + " ";
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        if (all.compare(start, bundle.size(), bundle) == 0) bundles.push_back(0);
        if (all.compare(start, member.size(), member) == 0 && !bundles.empty()) ++bundles.back();
        start = end + 1;
    }
    while (!bundles.empty() && bundles.front() == 0) bundles.erase(bundles.begin());
    return bundles;
}

void SelectUser(CMOXVoidCheckoutDlg& dialog, const QString& user) {
    const QList<QListWidgetItem*> found = dialog.m_listwidgetUsers->findItems(user, Qt::MatchExactly);
    if (!found.isEmpty()) found.front()->setSelected(true);
}

}  // namespace

class CMOXVoidCheckoutDlgTest : public QObject {
    Q_OBJECT

private slots:
    void bundles() {
        const struct Row {
            const char* name;
            int count;
            const char* user;
            bool yes;
            std::vector<int> sent;
        } rows[] = {
            {"30, all users", 30, "<all users>", true, {30}},
            {"31, all users", 31, "<all users>", true, {30, 1}},
            {"31, bob", 31, "bob", true, {30, 1}},
            {"declined", 2, "bob", false, {}},
        };
        for (const Row& row : rows) {
            Session s(Seed(row.count));
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            Dialog dialog(&s.doc, row.yes);
            QVERIFY2(dialog.m_listwidgetUsers->count() >= 3, row.name);
            QCOMPARE(dialog.m_listwidgetUsers->item(0)->text(), QString("<all users>"));
            QVERIFY(!dialog.m_buttonVoidCheckOut->isEnabled());
            SelectUser(dialog, row.user);
            QVERIFY2(dialog.m_treewidgetFiles->topLevelItemCount() == row.count, row.name);
            const QTreeWidgetItem* first = dialog.m_treewidgetFiles->topLevelItem(0);
            QCOMPARE(first->text(0), QString("Main/f100.txt"));
            // The holder with all users; the devserver's listing gives no
            // working-directory text for the one-user column.
            if (row.user[0] == '<') QCOMPARE(first->text(2), QString("bob"));
            dialog.m_treewidgetFiles->selectAll();
            QVERIFY(dialog.m_buttonVoidCheckOut->isEnabled());
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.slotDoVoidCheckout(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(VoidBundles(s) == row.sent, row.name);
            QVERIFY2(dialog.WereChangesMade() == row.yes, row.name);
            QVERIFY2(dialog.m_treewidgetFiles->topLevelItemCount() == (row.yes ? 0 : row.count), row.name);
        }
    }

    // A file two users have checked out (shared): "<all users>" lists one
    // row per check-out, from the file's properties, each voided alone
    // with its own user's name; the other stays.
    void eachCheckOutOfAFileIsARowOfItsOwn() {
        Session s({"file Main/both.txt text 1 0 x", "checkout bob Main Main/both.txt shared /home/bob/work",
                   "checkout carol Main Main/both.txt shared /home/carol/work"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        Dialog dialog(&s.doc, true);
        SelectUser(dialog, "<all users>");
        QCOMPARE(dialog.m_treewidgetFiles->topLevelItemCount(), 2);
        QStringList holders;
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(dialog.m_treewidgetFiles->topLevelItem(i)->text(0), QString("Main/both.txt"));
            holders << dialog.m_treewidgetFiles->topLevelItem(i)->text(2);
        }
        holders.sort();
        QCOMPARE(holders, (QStringList{"bob", "carol"}));
        for (const QString& user : {QString("bob"), QString("carol")}) {
            for (int i = 0; i < dialog.m_treewidgetFiles->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = dialog.m_treewidgetFiles->topLevelItem(i);
                row->setSelected(row->text(2) == user);
            }
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.slotDoVoidCheckout(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            const bool last = user == "carol";
            QCOMPARE(dialog.m_treewidgetFiles->topLevelItemCount(), last ? 0 : 1);
            if (!last) QCOMPARE(dialog.m_treewidgetFiles->topLevelItem(0)->text(2), QString("carol"));
        }
        QCOMPARE(VoidBundles(s), (std::vector<int>{1, 1}));
    }

    // Each failure is told by its status's own text, whatever the server
    // said, the check-outs left listed again: a refused member, a session
    // the server ended, a reply that leaves members unanswered (they were
    // done here, but the client cannot know), and a void with no user
    // chosen.
    void failuresAreTold() {
        const std::string voidType = std::to_string(CMOXRequestVoidcheckoutFile::kType);
        const struct Row {
            const char* name;
            std::vector<std::string> faults;
            bool user;
            QString shown;
            int left;
        } rows[] = {
            {"a refused member", {"--fault", "member-error-at=" + voidType + ":2"}, true,
             "Error with void check out: General error.", 1},
            {"every member refused", {"--fault", "member-error-type=" + voidType}, true,
             "Error with void check out: General error.", 3},
            {"the session ended", {"--fault", "member-error-at=" + voidType + ":2", "--fault", "error-status=17"},
             true, "Error with void check out: Not logged in.", 1},
            {"a member left unanswered", {"--fault", "short-bundle"}, true,
             "Error with void check out: General error.", 0},
            {"no user chosen", {}, false, "Error with void check out: Unknown error: cmdStat=255.", 3},
        };
        for (const Row& row : rows) {
            Session s(Seed(3), false, row.faults);
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            Dialog dialog(&s.doc, true);
            SelectUser(dialog, "bob");
            QVERIFY2(dialog.m_treewidgetFiles->topLevelItemCount() == 3, row.name);
            dialog.m_treewidgetFiles->selectAll();
            if (!row.user) dialog.m_listwidgetUsers->clearSelection();
            // The button (with no user chosen it is not offered: the slot).
            const QStringList shown = tmoxqtest::MessagesDuring([&] {
                if (row.user)
                    dialog.m_buttonVoidCheckOut->click();
                else
                    dialog.slotDoVoidCheckout();
            });
            QVERIFY2(shown == QStringList{row.shown}, qPrintable(QString(row.name) + ": " + shown.join("|")));
            if (row.user) QVERIFY2(dialog.m_treewidgetFiles->topLevelItemCount() == row.left, row.name);
        }
    }

    // Every control tells a screen reader what it is, the labels too.
    void controlsAreNamedAndDescribed() {
        Dialog dialog(nullptr, true);
        const std::vector<std::pair<const char*, QWidget*>> controls = {
            {"m_labelBranch", dialog.m_labelBranch},         {"m_peditBranch", dialog.m_peditBranch},
            {"m_labelUsers", dialog.m_labelUsers},           {"m_listwidgetUsers", dialog.m_listwidgetUsers},
            {"m_labelFiles", dialog.m_labelFiles},           {"m_treewidgetFiles", dialog.m_treewidgetFiles},
            {"m_buttonVoidCheckOut", dialog.m_buttonVoidCheckOut}, {"m_buttonClose", dialog.m_buttonClose}};
        for (const auto& control : controls) {
            QVERIFY2(control.second, control.first);
            QVERIFY2(!control.second->accessibleName().isEmpty(), control.first);
            QVERIFY2(!control.second->accessibleDescription().isEmpty(), control.first);
        }
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s(Seed(3));
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        Dialog dialog(&s.doc, false);
        SelectUser(dialog, "<all users>");
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(folder).filePath("void-check-out.png")));
    }
};

TMOX_QTEST_CLASS(CMOXVoidCheckoutDlgTest)
#include "CMOXVoidCheckoutDlg_test.moc"
