// Names and comments from the server in the file history, opened on a file
// whose name holds a right-to-left override and a line feed: the rows, the
// user filter and the details show them escaped, so that none passes for
// another (two users whose names differ only in an invalid byte stay two),
// while what goes back to the server keeps the bytes: a comment edited in the
// details reaches the file the name's own bytes name, and the attachment's
// words cut from a comment are the comment's own bytes.
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDetailsDlg.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "HistoryServer.h"

namespace {

using Model = CMOXHistoryEventsModel;

// The file's name, as the seeds write it and as the desktop shows it.
const char kName[] = "ev\xE2\x80\xAEil\x0A.txt";
const char kSeedName[] = "ev\\xE2\\x80\\xAEil\\x0A.txt";
const char kShownPath[] = "Main/ev\\u{202E}il\\x0A.txt";
// A user of the same tricks, and two that differ only in an invalid byte.
const char kShownRootUser[] = "r\\u{202E}oot\\x0Aann";
// A comment of two lines with an override and an escape sequence: a box of
// lines shows it with its line, a row folds it into one.
const char kCommentShown[] = "merged \\u{202E}txt.exe\n\\x1B[2Jdone";
const char kCommentRow[] = "merged \\u{202E}txt.exe \\x1B[2Jdone";

class Server : public HistoryServer {
public:
    Server() : HistoryServer(History(), Files(), CZQString(kName)) {}

private:
    static std::string History() {
        const std::string path = std::string("Main/") + kSeedName;
        return "author " + path + " 1 ann merged \\xE2\\x80\\xAEtxt.exe\\n\\x1B[2Jdone\n"
               "author " + path + " 2 a\\xFF two\n"
               "author " + path + " 3 a\\xFE three\n"
               "event Main " + path + " 9 3 r\\xE2\\x80\\xAEoot\\x0Aann 300000 - - fixed \\xE2\\x80\\xAEit\\nnow "
               "Type: 1;Type Name: Bug;Number: 12;Defect Summary: crash\\x0Ahere;\n";
    }
    static std::vector<std::string> Files() {
        const std::string file = std::string("rawfile Main ") + kSeedName + " text ";
        return {file + "1 86400 one", file + "2 172800 two", file + "3 259200 three"};
    }
};

QString Cell(CMOXFileHistoryPane& pane, int row, int column) {
    return pane.m_treeviewDetails->model()->index(row, column).data().toString();
}

QStringList Column(CMOXFileHistoryPane& pane, int column) {
    QStringList out;
    for (int row = 0; row < pane.m_treeviewDetails->model()->rowCount(); ++row) out << Cell(pane, row, column);
    return out;
}

// Selects the row of the user (as shown); false when there is none.
bool SelectUser(CMOXFileHistoryPane& pane, const QString& user) {
    const int row = Column(pane, Model::kColumnUser).indexOf(user);
    if (row < 0) return false;
    pane.m_treeviewDetails->selectionModel()->select(pane.m_treeviewDetails->model()->index(row, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

QStringList Entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }

}  // namespace

class ShownNamesInHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // The rows and the user list show the names escaped; choosing a user
    // keeps the rows of that very name.
    void rowsAndUserFilter() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QCOMPARE(pane.m_editFile->text(), QString::fromUtf8(kShownPath));
        QStringList users = Column(pane, Model::kColumnUser);
        users.sort();
        QCOMPARE(users, (QStringList{"a\\xFE", "a\\xFF", "ann", QString::fromUtf8(kShownRootUser)}));
        QCOMPARE(Cell(pane, Column(pane, Model::kColumnUser).indexOf("ann"), Model::kColumnComments),
                 QString::fromUtf8(kCommentRow));
        QCOMPARE(Entries(pane.m_comboFilterUser),
                 (QStringList{"All Users", "a\\xFE", "a\\xFF", "ann", QString::fromUtf8(kShownRootUser)}));
        const struct Row {
            const char* user;
            QStringList versions;
        } rows[] = {
            {"a\\xFF", {"2"}},
            {"a\\xFE", {"3"}},
            {kShownRootUser, {"3"}},
            {"ann", {"1"}},
            {"All Users", {"3", "3", "2", "1"}},
        };
        for (const Row& row : rows) {
            const int at = pane.m_comboFilterUser->findText(QString::fromUtf8(row.user));
            QVERIFY2(at >= 0, row.user);
            pane.m_comboFilterUser->setCurrentIndex(at);
            QVERIFY2(Column(pane, Model::kColumnVersion) == row.versions, row.user);
        }
        // The list is built again with the chosen name still chosen.
        pane.m_comboFilterUser->setCurrentIndex(pane.m_comboFilterUser->findText("a\\xFF"));
        pane.UpdateFilterList();
        QCOMPARE(pane.m_comboFilterUser->currentText(), QStringLiteral("a\\xFF"));
        QCOMPARE(Column(pane, Model::kColumnVersion), QStringList{"2"});
    }

    // The details of a check-in show the name and comment escaped; a comment
    // edited there reaches the file of the name's own bytes.
    void detailsEditTheFileTheNameNames() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QVERIFY(SelectUser(pane, "ann"));
        QStringList seen;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXHistoryDetailsDlg>([&](CMOXHistoryDetailsDlg& dialog) {
            seen << dialog.m_peditFile->text() << dialog.m_peditUser->text()
                 << dialog.m_peditComments->toPlainText();
            if (!dialog.m_buttonEditOK->isEnabled()) {
                dialog.reject();
                return;
            }
            dialog.m_buttonEditOK->click();
            dialog.m_peditComments->setPlainText(QStringLiteral("reviewed"));
            dialog.m_buttonEditOK->click();
        })});
        QCOMPARE(driver.Run([&] { pane.slotDetails(); }), QStringList());
        QCOMPARE(seen, (QStringList{kShownPath, "ann", QString::fromUtf8(kCommentShown)}));
        QVERIFY(pane.WereChangesMade());
        QCOMPARE(Cell(pane, Column(pane, Model::kColumnUser).indexOf("ann"), Model::kColumnComments),
                 QStringLiteral("reviewed"));
    }

    // An attachment's details: its own words (the comment before the item's
    // data) shown with their line and given back as their bytes, the item's
    // summary on one line.
    void attachmentWordsKeepTheirBytes() {
        Server server;
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        QVERIFY(SelectUser(pane, QString::fromUtf8(kShownRootUser)));
        QStringList seen;
        QByteArray words;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXHistoryDetailsDlg>([&](CMOXHistoryDetailsDlg& dialog) {
            seen << dialog.m_peditUser->text() << dialog.m_peditComments->toPlainText()
                 << dialog.m_peditDefects->text();
            words = Bytes(ShownFieldValue(dialog.m_peditComments));
            dialog.reject();
        })});
        QCOMPARE(driver.Run([&] { pane.slotDetails(); }), QStringList());
        QCOMPARE(seen, (QStringList{kShownRootUser, "fixed \\u{202E}it\nnow ", "Bug #12 - crash\\x0Ahere"}));
        QCOMPARE(words, QByteArray("fixed \xE2\x80\xAEit\nnow "));
    }
};

TMOX_QTEST_CLASS(ShownNamesInHistoryTest)
#include "ShownNamesInHistory_test.moc"
