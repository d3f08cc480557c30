// The saved servers dialog: its button enabling by the current row, moves
// (the stored order follows), deletes (answered yes and no), adds and edits
// through the server editor, and the login dialog's Setup round trip.
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gui/admin/login/CMOXConfigureConnectionDlg.h"
#include "gui/admin/login/CMOXEditServerDlg.h"
#include "gui/admin/login/CMOXSetupServerDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "LoginDialogsTest.h"

using logintest::SaveConnections;
using logintest::StoredConnections;

namespace {

// Enabled buttons as letters: T top, U up, D down, B bottom, E edit, X delete.
QString Enabled(const CMOXSetupServerDlg& d) {
    // The letters come out in the order of the array below, whatever the order in which buttons
    // were enabled, so expected strings must follow T, U, D, B, E, X. A middle row gives "TUDBEX",
    // the first of several "DBEX". Add and Close are left out and are checked separately.
    QString out;
    const std::pair<QPushButton*, char> buttons[] = {{d.m_buttonTop, 'T'},  {d.m_buttonUp, 'U'},
                                                     {d.m_buttonDown, 'D'}, {d.m_buttonBottom, 'B'},
                                                     {d.m_buttonEdit, 'E'}, {d.m_buttonDelete, 'X'}};
    for (const auto& [button, letter] : buttons)
        if (button->isEnabled()) out += QChar(letter);
    return out;
}

QStringList Rows(const CMOXSetupServerDlg& d) {
    QStringList out;
    for (int i = 0; i < d.m_listwidgetServers->count(); ++i) out << d.m_listwidgetServers->item(i)->text();
    return out;
}

// Name, address and port differ in each entry, so a stored "B@b:2" shows that all three fields
// moved together when rows are reordered or deleted.
const std::vector<logintest::Saved> kThree = {{"A", "a", 1, ""}, {"B", "b", 2, ""}, {"C", "c", 3, ""}};

// Answers the question box run asks with Yes or No.
void AnsweringTheQuestion(bool yes, const std::function<void()>& run) {
    // The question may come as a QMessageBox or as another QDialog. The first is answered through
    // its standard button, the second by looking for a button with the wanted caption.
    tmoxqtest::Driver({[yes](QWidget* box) {
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            message->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            return true;
        }
        // Returning false tells the driver that this step did not handle the widget.
        if (!qobject_cast<QDialog*>(box)) return false;
        // The caption is compared without its mnemonic mark, so "&Yes" matches "Yes".
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text().remove('&') == (yes ? "Yes" : "No")) button->click();
        return true;
    }}).Run(run);
}

}  // namespace

// Each test writes the settings with SaveConnections before it builds the document and the dialog,
// so that they start from known connections. Results are checked twice where it matters: Rows
// reads what the dialog shows, while StoredConnections loads a new list from the settings and so
// proves that the change was really stored.
class CMOXSetupServerDlgTest : public QObject {
    Q_OBJECT

private slots:
    void buttonsFollowTheCurrentRow_data() {
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("enabled");
        // A row of -1 means there is nothing to select; the test then leaves the current row
        // alone.
        QTest::newRow("empty list") << 0 << -1 << "";
        QTest::newRow("one connection") << 1 << 0 << "EX";
        QTest::newRow("first of three") << 3 << 0 << "DBEX";
        QTest::newRow("middle of three") << 3 << 1 << "TUDBEX";
        QTest::newRow("last of three") << 3 << 2 << "TUEX";
    }
    void buttonsFollowTheCurrentRow() {
        QFETCH(int, saved);
        QFETCH(int, row);
        QFETCH(QString, enabled);
        // Takes the first entries of kThree, so the saved column has to stay between 0 and 3.
        SaveConnections(std::vector<logintest::Saved>(kThree.begin(), kThree.begin() + saved));
        CMOXClientDoc doc;
        CMOXSetupServerDlg dialog(&doc, nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Setup Server Connections"));
        // The dialog opens on its first row, or on none when the list is empty. Where the data
        // asks for row 0, the selection below changes nothing, so those cases check the button
        // states set while the dialog was being built.
        QCOMPARE(dialog.m_listwidgetServers->currentRow(), saved ? 0 : -1);
        if (row >= 0) dialog.m_listwidgetServers->setCurrentRow(row);
        QCOMPARE(Enabled(dialog), enabled);
        QVERIFY(dialog.m_buttonAdd->isEnabled() && dialog.m_buttonClose->isEnabled());
        // Edit is the default button even with an empty list, where it is disabled.
        QVERIFY(dialog.m_buttonEdit->isDefault());
    }

    void movesAreStoredAtOnce_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        QTest::newRow("second up") << 1 << "up" << QStringList{"B", "A", "C"} << 0;
        QTest::newRow("second down") << 1 << "down" << QStringList{"A", "C", "B"} << 2;
        // Moving C from row 2 to the top shifts A and B down by one, and the current row follows C
        // to 0.
        QTest::newRow("last to top") << 2 << "top" << QStringList{"C", "A", "B"} << 0;
        QTest::newRow("first to bottom") << 0 << "bottom" << QStringList{"B", "C", "A"} << 2;
    }
    void movesAreStoredAtOnce() {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QStringList, rows);
        QFETCH(int, current);
        SaveConnections(kThree);
        CMOXClientDoc doc;
        CMOXSetupServerDlg dialog(&doc, nullptr, nullptr);
        dialog.m_listwidgetServers->setCurrentRow(row);
        // The data rows name their button by text because they are created before any dialog
        // exists; the name is looked up here.
        const QMap<QString, QPushButton*> buttons = {{"up", dialog.m_buttonUp},
                                                     {"down", dialog.m_buttonDown},
                                                     {"top", dialog.m_buttonTop},
                                                     {"bottom", dialog.m_buttonBottom}};
        buttons[button]->click();
        QCOMPARE(Rows(dialog), rows);
        QCOMPARE(dialog.m_listwidgetServers->currentRow(), current);
        // The settings hold the new order.
        QStringList stored;
        // Keeps only the part before the '@', so "B@b:2" becomes "B" and can be compared with the
        // shown names.
        for (const QString& s : StoredConnections()) stored << s.section('@', 0, 0);
        QCOMPARE(stored, rows);
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        QTest::newRow("no") << false << 2 << QStringList{"A", "B", "C"} << 2;
        QTest::newRow("yes, third row") << true << 2 << QStringList{"A", "B"} << 1;
        // Deleting the third row makes the row above it current, but deleting the first leaves no
        // current row at all, although B and C remain.
        QTest::newRow("yes, first row") << true << 0 << QStringList{"B", "C"} << -1;
    }
    void deleteAsksFirst() {
        QFETCH(bool, yes);
        QFETCH(int, row);
        QFETCH(QStringList, rows);
        QFETCH(int, current);
        SaveConnections(kThree);
        CMOXClientDoc doc;
        CMOXSetupServerDlg dialog(&doc, nullptr, nullptr);
        dialog.m_listwidgetServers->setCurrentRow(row);
        AnsweringTheQuestion(yes, [&] { dialog.m_buttonDelete->click(); });
        QCOMPARE(Rows(dialog), rows);
        QCOMPARE(dialog.m_listwidgetServers->currentRow(), current);
        QCOMPARE(StoredConnections().size(), rows.size());
        // Without a current row none of the six buttons may be enabled, even though the list still
        // holds two connections.
        if (current < 0) QCOMPARE(Enabled(dialog), QString());
    }

    // A delete or move the settings file does not take (a folder stands in
    // its place) is told, and the rows show what the file holds; the file
    // keeps all three connections under their slots, so the same delete,
    // once the file is back, leaves exactly the other two.
    void aChangeTheSettingsDoNotTakeIsTold_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");  // rows once the file is back and the button clicked again
        const QString order = "The new order of the server connections could not be saved in the settings.";
        QTest::newRow("delete the second") << 1 << "delete"
                                           << "The server connection could not be deleted from the settings."
                                           << QStringList{"A", "C"};
        QTest::newRow("second up") << 1 << "up" << order << QStringList{"B", "A", "C"};
        QTest::newRow("second down") << 1 << "down" << order << QStringList{"A", "C", "B"};
        QTest::newRow("last to top") << 2 << "top" << order << QStringList{"C", "A", "B"};
        QTest::newRow("first to bottom") << 0 << "bottom" << order << QStringList{"B", "C", "A"};
    }
    void aChangeTheSettingsDoNotTakeIsTold() {
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        SaveConnections(kThree);
        CMOXClientDoc doc;
        CMOXSetupServerDlg dialog(&doc, nullptr, nullptr);
        const QMap<QString, QPushButton*> buttons = {{"delete", dialog.m_buttonDelete}, {"up", dialog.m_buttonUp},
                                                     {"down", dialog.m_buttonDown},     {"top", dialog.m_buttonTop},
                                                     {"bottom", dialog.m_buttonBottom}};
        // Used twice, once while the settings cannot be written and once after they are back. It
        // selects the row again each time, so both attempts start from the same selection, and
        // returns the texts of the boxes that appeared.
        const auto click = [&] {
            dialog.m_listwidgetServers->setCurrentRow(row);
            return tmoxqtest::Driver({tmoxqtest::Answer("&Yes")}).Run([&] { buttons[button]->click(); });
        };
        const std::string path = logintest::SettingsPath();
        // The file is moved aside rather than deleted, so the same three connections can be put
        // back. A folder at its path makes writing fail even for root, whom permission bits would
        // not stop.
        QVERIFY(std::rename(path.c_str(), (path + ".saved").c_str()) == 0);
        QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        const QStringList shown = click();
        ::rmdir(path.c_str());
        // The folder has to be gone first, since a file cannot be renamed over a folder. Both
        // steps come before the checks on the click, because a failing QCOMPARE returns from the
        // test at once and would leave the folder in the way of later tests.
        std::rename((path + ".saved").c_str(), path.c_str());
        // A delete brings up its question and then the error, hence two texts; a move asks nothing
        // and shows only the error.
        QCOMPARE(shown.size(), button == "delete" ? 2 : 1);
        QCOMPARE(shown.last(), message);
        QCOMPARE(Rows(dialog), (QStringList{"A", "B", "C"}));
        QCOMPARE(dialog.m_listwidgetServers->currentRow(), row);
        QCOMPARE(StoredConnections(), (QStringList{"A@a:1", "B@b:2", "C@c:3"}));
        // With the file back no error is expected: the delete still asks its one question and a
        // move shows nothing.
        QCOMPARE(click().size(), button == "delete" ? 1 : 0);
        QCOMPARE(Rows(dialog), after);
        QStringList stored;
        for (const QString& s : StoredConnections()) stored << s.section('@', 0, 0);
        QCOMPARE(stored, after);
    }

    void addAndEditGoThroughTheEditor() {
        SaveConnections(kThree);
        CMOXClientDoc doc;
        CMOXSetupServerDlg dialog(&doc, nullptr, nullptr);
        // The click opens the editor, so the step that fills it in must be handed to the driver
        // beforehand.
        tmoxqtest::Driver({tmoxqtest::On<CMOXEditServerDlg>([](CMOXEditServerDlg& editor) {
            editor.m_lineeditName->setText("D");
            editor.m_lineeditAddress->setText("d");
            editor.m_buttonOk->click();
        })}).Run([&] { dialog.m_buttonAdd->click(); });
        QCOMPARE(Rows(dialog), (QStringList{"A", "B", "C", "D"}));
        // The new connection goes to the end of the list and becomes the current row.
        QCOMPARE(dialog.m_listwidgetServers->currentRow(), 3);
        dialog.m_listwidgetServers->setCurrentRow(1);
        // The editor's values are copied out and compared after the run, because a failing
        // QCOMPARE inside the lambda would return only from the lambda and the test would go on.
        QString named;
        tmoxqtest::Driver({tmoxqtest::On<CMOXEditServerDlg>([&](CMOXEditServerDlg& editor) {
            named = editor.m_lineeditName->text();
            editor.m_lineeditName->setText("Beta");
            editor.m_buttonOk->click();
        })}).Run([&] { dialog.m_buttonEdit->click(); });
        QCOMPARE(named, QString("B"));
        QCOMPARE(Rows(dialog), (QStringList{"A", "Beta", "C", "D"}));
        QCOMPARE(dialog.m_listwidgetServers->currentRow(), 1);
    }

    // A saved name holding a right-to-left override shows escaped in the list and in the editor's name field; left as it shows,
    // the stored name keeps its own bytes while the address changes; a name
    // typed over it is taken as typed.
    void namesShowAsTheyAreAndKeepTheirBytes() {
        // The literal is split because a hex escape takes in every hex digit after it: unsplit,
        // the "e" of "exe" would become part of the last escape. The three bytes are U+202E in
        // UTF-8.
        const char raw[] = "Lab\xE2\x80\xAE" "exe.txt";
        const QString shown = QStringLiteral("Lab\\u{202E}exe.txt");
        const struct Row {
            const char* what;
            QString typed;  // null: the name left as it shows
            // The exact bytes expected in the settings. In the second row these are the visible
            // escape and the "2" as typed: an escape typed by the user is not turned back into the
            // character it names.
            QByteArray stored;
        } rows[] = {
            {"left as it shows", QString(), QByteArray(raw)},
            {"the shown form typed over, changed", shown + "2", shown.toUtf8() + "2"},
        };
        // Each pass saves the connections again, as the pass before it changed the second one.
        for (const Row& row : rows) {
            SaveConnections({{"A", "a", 1, ""}, {raw, "lab", 2, ""}});
            CMOXClientDoc doc;
            CMOXSetupServerDlg dialog(&doc, nullptr, nullptr);
            QCOMPARE(Rows(dialog), (QStringList{"A", shown}));
            dialog.m_listwidgetServers->setCurrentRow(1);
            QString inField;
            tmoxqtest::Driver({tmoxqtest::On<CMOXEditServerDlg>([&](CMOXEditServerDlg& editor) {
                inField = editor.m_lineeditName->text();
                if (!row.typed.isNull()) editor.m_lineeditName->setText(row.typed);
                // The address changes in both rows, so the edit has something to store even when
                // the name is left alone.
                editor.m_lineeditAddress->setText("lab2");
                editor.m_buttonOk->click();
            })}).Run([&] { dialog.m_buttonEdit->click(); });
            QVERIFY2(inField == shown, row.what);
            CVRConnectionInfoList stored(false);
            QCOMPARE(stored.GetCount(), 2u);
            // GetAt counts from 1, so 2 is the second connection, shown in list row 1.
            const CZQString& name = stored.GetAt(2)->m_name;
            // Compares bytes over the full length instead of decoded text, so a name stored in its
            // escaped form cannot pass for the original.
            QVERIFY2(QByteArray(name.GetSafeStringPtr(), name.GetLength()) == row.stored, row.what);
            QCOMPARE(QString(stored.GetAt(2)->m_address.GetSafeStringPtr()), QString("lab2"));
        }
    }

    // The setup dialog must open on the connection chosen in the login dialog, here B at index 1.
    // Moving B down gives A, C, B, and the login dialog must then show B at index 2. Had it kept
    // the index instead of the connection, it would show C.
    void theLoginDialogsSetupKeepsTheChosenRow() {
        SaveConnections(kThree);
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg login(&doc, nullptr, false);
        login.m_comboServer->setCurrentIndex(1);
        int current = -1;
        tmoxqtest::Driver({tmoxqtest::On<CMOXSetupServerDlg>([&](CMOXSetupServerDlg& setup) {
            current = setup.m_listwidgetServers->currentRow();
            setup.m_buttonDown->click();
            setup.m_buttonClose->click();
        })}).Run([&] { login.m_buttonSetup->click(); });
        QCOMPARE(current, 1);
        QCOMPARE(login.m_comboServer->currentText(), QString("B"));
        QCOMPARE(login.m_comboServer->currentIndex(), 2);
        QCOMPARE(QString(login.GetServerAddress().GetSafeStringPtr()), QString("b"));
    }
};

TMOX_QTEST_CLASS(CMOXSetupServerDlgTest)
#include "CMOXSetupServerDlg_test.moc"
