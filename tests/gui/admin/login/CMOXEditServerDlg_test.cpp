// The server connection editor: its opening states, the checks of OK (blank
// and duplicate names, exact and case-only duplicates, ports), a key that does not load (kept as the trusted key), a failed
// settings write, Remove, and imports of server settings files (with and
// without a key, a wrong root, not XML, contents taken as the file holds
// them).
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "gui/admin/login/CMOXEditServerDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/TestSupport.h"
#include "LoginDialogsTest.h"

using logintest::RunWith;
using logintest::SaveConnections;
using logintest::StoredConnections;

namespace {

// Key texts of 2048-bit moduli, in their canonical form.
const std::string kKeyText = "1700000000,11,C" + std::string(510, 'A') + "B";
// One digit, 510 digits and one digit make 512 hex digits, or 2048 bits. The leading D has its top
// bit set, so the modulus has its full length, and the closing 5 makes it odd.
const std::string kOtherKeyText = "1700000000,13,D" + std::string(510, '7') + "5";
// Points into the string above, which must be defined first and must not change. Objects of one
// source file are initialized in the order of their definitions, so the text is ready here.
const char* const kKey = kKeyText.c_str();
const char* const kOtherKey = kOtherKeyText.c_str();

// Hashes the key's text rather than its numbers, so it agrees with the dialog only for a text in
// canonical form: another spelling of the same key would give another hash.
QString Fingerprint(const char* canonical) {
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray(canonical), QCryptographicHash::Sha256).toBase64());
}

// A click goes through the button as a user's would, so the dialog's own checks run; calling
// accept directly could pass them by.
void ClickOk(CMOXEditServerDlg& dialog) { QTest::mouseClick(dialog.m_buttonOk, Qt::LeftButton); }

}  // namespace

// The editor is opened in two ways: on a document with a position in its list, or without a
// document on a row of the available servers and a list. Positions count from 1, and 0 means a new
// server. Changes stay in the fields until OK, so the tests compare the fields with what
// StoredConnections and StoredKey read back from the settings.
class CMOXEditServerDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensInAddAndEditMode() {
        SaveConnections({{"Main", "main.example", 4911, kKey}});
        CMOXClientDoc doc;
        CMOXEditServerDlg add(&doc, nullptr, 0, nullptr, nullptr);
        QCOMPARE(add.windowTitle(), QString("Add Tavrin MOX Server"));
        QCOMPARE(add.m_lineeditPort->text(), QString("4900"));
        QVERIFY(add.m_lineeditName->text().isEmpty() && add.m_lineeditAddress->text().isEmpty());
        // The key field is for display. Its content changes through Import and Remove, not by
        // typing.
        QVERIFY(add.m_lineeditRSAKey->text().isEmpty() && add.m_lineeditRSAKey->isReadOnly());
        QCOMPARE(add.GetDialogType(), kMOXDialogType_EditServerDlg);
        QVERIFY(add.IsFixedHeight() && add.m_buttonOk->isDefault());

        CMOXEditServerDlg edit(&doc, nullptr, 1, nullptr, nullptr);
        QCOMPARE(edit.windowTitle(), QString("Edit Tavrin MOX Server"));
        QCOMPARE(edit.m_lineeditName->text(), QString("Main"));
        QCOMPARE(edit.m_lineeditAddress->text(), QString("main.example"));
        QCOMPARE(edit.m_lineeditPort->text(), QString("4911"));
        // The field shows the key's fingerprint, while the settings keep the whole key text.
        QCOMPARE(edit.m_lineeditRSAKey->text(), Fingerprint(kKey));
        // A SHA-256 hash has 32 bytes, and Base64 turns each started group of 3 into 4 characters:
        // 11 groups give 44.
        QCOMPARE(edit.m_lineeditRSAKey->text().size(), 44);
        // OK with nothing changed must write the same entry back. The key compared below is the
        // full text, so the fingerprint on display has not been stored in its place.
        QCOMPARE(RunWith(edit, [&]() { ClickOk(edit); }), int(QDialog::Accepted));
        QCOMPARE(StoredConnections(), QStringList{"Main@main.example:4911"});
        QCOMPARE(QString(logintest::StoredKey(1).GetSafeStringPtr()), QString(kKey));

        // Without a document or list nothing is stored and the port is the default.
        CMOXEditServerDlg bare(nullptr, nullptr, 1, nullptr, nullptr);
        QCOMPARE(bare.m_lineeditPort->text(), QString("4900"));
    }

    void okChecksTheFields_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("stored");
        // The list as it was saved. Rows that OK refuses expect exactly this, as nothing may be
        // written when a check fails.
        const QStringList before{"Main@main.example:4900", "Backup@backup.example:4901"};
        // Blanks are trimmed before the check, so three of them count as no name.
        QTest::newRow("blank name") << 0 << "   " << "a.example" << "4900" << "Server name cannot be blank." << before;
        QTest::newRow("exact duplicate")
            << 0 << "Main" << "a.example" << "4900" << "A server name Main already exists. You must use a unique name."
            << before;
        // Position 2 is Backup, so Main belongs to another entry and is refused.
        QTest::newRow("another's name when editing")
            << 2 << "Main" << "b.example" << "4900" << "A server name Main already exists. You must use a unique name."
            << before;
        // Names are compared with letter case, so main can stand beside Main and is added as a
        // third entry.
        QTest::newRow("case-only duplicate is allowed")
            << 0 << "main" << "a.example" << "4902" << ""
            << QStringList{"Main@main.example:4900", "Backup@backup.example:4901", "main@a.example:4902"};
        // The entry being edited is left out of the duplicate check. Otherwise a server's address
        // could not be changed without renaming it.
        QTest::newRow("own name") << 1 << "Main" << "m2.example" << "4903" << ""
                                  << QStringList{"Main@m2.example:4903", "Backup@backup.example:4901"};
        // Changing only the case of the entry's own name renames it in its place; no second entry
        // appears.
        QTest::newRow("own name in other case") << 1 << "MAIN" << "main.example" << "4900" << ""
                                                << QStringList{"MAIN@main.example:4900", "Backup@backup.example:4901"};
        // Name and address are both stored without their outer blanks, and 65535 is the highest
        // port that passes.
        QTest::newRow("trimmed name") << 0 << "  New  " << " n.example " << "65535" << ""
                                      << QStringList{"Main@main.example:4900", "Backup@backup.example:4901",
                                                     "New@n.example:65535"};
        QTest::newRow("blank address") << 0 << "New" << "  " << "4900" << "Server address cannot be blank." << before;
        QTest::newRow("port 0") << 0 << "New" << "n.example" << "0" << "Server port must be a positive number."
                                << before;
        QTest::newRow("no port") << 0 << "New" << "n.example" << "" << "Server port must be a positive number."
                                 << before;
        // An imported port is not held to the field's range.
        QTest::newRow("port abc") << 0 << "New" << "n.example" << "abc" << "Server port must be a positive number."
                                  << before;
    }
    void okChecksTheFields() {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, message);
        QFETCH(QStringList, stored);
        SaveConnections({{"Main", "main.example", 4900, ""}, {"Backup", "backup.example", 4901, ""}});
        CMOXClientDoc doc;
        CMOXEditServerDlg dialog(&doc, nullptr, position, nullptr, nullptr);
        dialog.m_lineeditName->setText(name);
        dialog.m_lineeditAddress->setText(address);
        // QLineEdit does not hold setText to a validator, so a text such as abc gets as far as the
        // check made by OK.
        dialog.m_lineeditPort->setText(port);
        QStringList messages;
        QWidget* focused = nullptr;
        const int result = RunWith(dialog, [&]() {
            ClickOk(dialog);
            // Read inside the step, right after the click, while the dialog is still open and its
            // focus still means something.
            focused = dialog.focusWidget();
        }, &messages);
        // An empty message in the table stands for success: the dialog is then accepted and shows
        // no message.
        QCOMPARE(result, int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(StoredConnections(), stored);
        // The document's list holds what the settings hold.
        QCOMPARE(doc.GetConnectionInfoList()->GetCount(), uint32_t(stored.size()));
        // After a port error the cursor must be in the port field, so that the user can correct it
        // at once. The other checks are not tested for focus.
        if (message.startsWith("Server port")) QCOMPARE(focused, static_cast<QWidget*>(dialog.m_lineeditPort));
    }

    // A key that does not load stays the trusted key: shown as such, and
    // stored on OK, whether it was stored before or imported.
    void aKeyThatDoesNotLoadIsKept() {
        // The letters zz are not hex digits, so this key cannot be read as one.
        SaveConnections({{"Main", "main.example", 4900, "1700000000,zz,zz"}});
        CMOXClientDoc doc;
        CMOXEditServerDlg dialog(&doc, nullptr, 1, nullptr, nullptr);
        QCOMPARE(dialog.m_lineeditRSAKey->text(), QString("Invalid public key"));
        QStringList messages;
        QCOMPARE(RunWith(dialog, [&]() { ClickOk(dialog); }, &messages), int(QDialog::Accepted));
        QCOMPARE(messages, QStringList());
        // The stored text is unchanged. Had OK dropped a key it could not load, the server would
        // have lost its trusted key without a word to the user.
        QCOMPARE(QString(logintest::StoredKey(1).GetSafeStringPtr()), QString("1700000000,zz,zz"));

        tmoxtest::TempDir dir;
        // The file has no name element, so the entry keeps the name Main, while its address, port
        // and key are replaced.
        const QString path = QString::fromStdString(dir.write(
            "server.xml", "<tmoxserver><address>s.example</address><port>4960</port><publicKey>1,x,y</publicKey>"
                          "</tmoxserver>"));
        CMOXEditServerDlg imported(&doc, nullptr, 1, nullptr, nullptr);
        // The path in the last argument answers the file chooser that Import opens.
        QCOMPARE(RunWith(imported, [&]() {
                     QTest::mouseClick(imported.m_buttonImport, Qt::LeftButton);
                     // A failed check here leaves only the lambda, so OK would not be clicked and
                     // the result compared outside would not be Accepted.
                     QCOMPARE(imported.m_lineeditRSAKey->text(), QString("Invalid public key"));
                     ClickOk(imported);
                 }, &messages, {path}),
                 int(QDialog::Accepted));
        QCOMPARE(messages, QStringList());
        QCOMPARE(StoredConnections(), QStringList{"Main@s.example:4960"});
        QCOMPARE(QString(logintest::StoredKey(1).GetSafeStringPtr()), QString("1,x,y"));
    }

    void removeChangesTheKeyOnlyOnOk_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("remove then OK") << true;
        QTest::newRow("remove then Cancel") << false;
    }
    void removeChangesTheKeyOnlyOnOk() {
        QFETCH(bool, ok);
        SaveConnections({{"Main", "main.example", 4900, kKey}});
        CMOXClientDoc doc;
        CMOXEditServerDlg dialog(&doc, nullptr, 1, nullptr, nullptr);
        RunWith(dialog, [&]() {
            QTest::mouseClick(dialog.m_buttonRemove, Qt::LeftButton);
            // The field is emptied at once, but the settings still have the key until OK. Cancel
            // therefore leaves it in place.
            QVERIFY(dialog.m_lineeditRSAKey->text().isEmpty());
            QTest::mouseClick(ok ? dialog.m_buttonOk : dialog.m_buttonCancel, Qt::LeftButton);
        });
        // After OK the stored key is empty; after Cancel it is the full old text.
        QCOMPARE(QString(logintest::StoredKey(1).GetSafeStringPtr()), ok ? QString() : QString(kKey));
    }

    // A failed write is told and the dialog stays; an available-servers
    // row it was opened from keeps what the settings hold.
    void aFailedSettingsWriteIsReported_data() {
        QTest::addColumn<int>("row");  // -1: no row; else the row's position
        QTest::newRow("a new server") << -1;
        QTest::newRow("a row of a server not saved") << 0;
        QTest::newRow("a row of a saved server") << 1;
    }
    void aFailedSettingsWriteIsReported() {
        QFETCH(int, row);
        SaveConnections({{"Main", "main.example", 4900, ""}});
        CMOXClientDoc doc;
        CVRConnectionInfoList list(false);
        // The columns are address, host name, port and the name of the saved server, which is
        // empty when the server is not saved.
        QTreeWidgetItem item(QStringList{"10.0.0.7", "buildhost", "4910", row > 0 ? "Main" : ""});
        // Row -1 opens the editor on the document for a new server and passes neither item nor
        // list. Rows 0 and 1 pass no document but the item and the list, and the row number is
        // also the position: 0 for a new server, 1 for Main.
        CMOXEditServerDlg dialog(row < 0 ? &doc : nullptr, nullptr, row < 0 ? 0 : row, row < 0 ? nullptr : &item,
                                 row < 0 ? nullptr : &list);
        dialog.m_lineeditName->setText("New");
        dialog.m_lineeditAddress->setText("n.example");
        dialog.m_lineeditPort->setText("4999");
        // The settings file cannot be replaced: a folder stands in its place.
        const std::string path = logintest::SettingsPath();
        // The real file is moved aside first, so it can be put back unchanged. A file cannot be
        // renamed onto a folder, so replacing the settings fails.
        QVERIFY(std::rename(path.c_str(), (path + ".saved").c_str()) == 0);
        QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        QStringList messages;
        const int result = RunWith(dialog, [&]() { ClickOk(dialog); }, &messages);
        ::rmdir(path.c_str());
        // The folder has to be removed first, or this rename would fail in the same way. Both come
        // before the comparisons, since a failed one returns at once and would leave the settings
        // out of place for later tests.
        std::rename((path + ".saved").c_str(), path.c_str());
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(messages, QStringList{"The server connection could not be saved in the settings."});
        // New, n.example and 4999 were typed in, but nothing of them is in the settings.
        QCOMPARE(StoredConnections(), QStringList{"Main@main.example:4900"});
        // The row may change only after a successful write. Otherwise it would show the typed name
        // and address as though they were saved.
        QCOMPARE(item.text(3), QString(row > 0 ? "Main" : ""));
        QCOMPARE(item.text(0), QString("10.0.0.7"));
        QCOMPARE(item.text(2), QString("4910"));
    }

    void fromAnAvailableServersRow_data() {
        QTest::addColumn<int>("position");
        QTest::newRow("a server not saved") << 0;
        QTest::newRow("a saved server") << 1;
    }
    void fromAnAvailableServersRow() {
        QFETCH(int, position);
        // Saved with another address and port than the row reports, so the test can tell which of
        // the two the editor takes.
        SaveConnections({{"Main", "10.0.0.5", 4900, kKey}});
        CVRConnectionInfoList list(false);
        QTreeWidgetItem row(QStringList{"10.0.0.7", "buildhost", "4910", position ? "Main" : ""});
        CMOXEditServerDlg dialog(nullptr, nullptr, position, &row, &list);
        // A new server gets its host name as a first suggestion; a saved one keeps the name it
        // has.
        QCOMPARE(dialog.m_lineeditName->text(), QString(position ? "Main" : "buildhost"));
        // For a new server the address comes from the row and cannot be changed; for a saved
        // server it can.
        QCOMPARE(dialog.m_lineeditAddress->isReadOnly(), position == 0);
        QCOMPARE(dialog.m_lineeditRSAKey->text(), position ? Fingerprint(kKey) : QString());
        QCOMPARE(RunWith(dialog, [&]() { ClickOk(dialog); }), int(QDialog::Accepted));
        // After OK the row shows the saved name, so a server that was not saved before now has one
        // in its last column.
        QCOMPARE(row.text(3), QString(position ? "Main" : "buildhost"));
        const QStringList stored = position ? QStringList{"Main@10.0.0.7:4910"}
                                            : QStringList{"Main@10.0.0.5:4900", "buildhost@10.0.0.7:4910"};
        QCOMPARE(StoredConnections(), stored);
    }

    void importReadsServerSettingsFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("fingerprint");
        // Address, port and fingerprint of the entry as it was, for the rows where the import must
        // change nothing. The test splits it at the bars, a character that neither Base64 nor
        // these addresses contain.
        const QString keep = "old.example|4900|" + Fingerprint(kOtherKey);
        const QString longName(255, 'a');
        // The entry had a key and the file has none, so the key field is emptied: the old key
        // belongs to the old server.
        QTest::newRow("address and port, no key")
            << "<tmoxserver><address>s.example</address><port>4950</port></tmoxserver>" << "" << "s.example"
            << "4950" << "";
        // The order of the elements does not matter, and of two address elements the first one
        // counts.
        QTest::newRow("with a key") << QString("<tmoxserver><port>5000</port><publicKey>%1</publicKey>"
                                               "<address>k.example</address><address>second</address></tmoxserver>")
                                           .arg(kKey)
                                    << "" << "k.example" << "5000" << Fingerprint(kKey);
        // A file with the right root and nothing in it is still a valid import, and it empties all
        // three fields.
        QTest::newRow("nothing in it") << "<tmoxserver/>" << "" << "" << "" << "";
        // This root is recognized and gets a message of its own, so the user learns that the file
        // belongs to another kind of server.
        QTest::newRow("issue-tracker server")
            << "<zqserver><address>z</address></zqserver>"
            << "The specified file contains settings for a Pelcor ALM server." << keep << "" << "";
        // Element names in XML are case-sensitive, so TMOXServer is not tmoxserver.
        QTest::newRow("wrong root") << "<TMOXServer><address>z</address></TMOXServer>"
                                    << "The settings file could not be parsed." << keep << "" << "";
        QTest::newRow("not XML") << "address=z\n" << "The settings file could not be parsed." << keep << "" << "";
        // The address is to come from an outside file through an entity. The whole file is
        // refused, so neither the entity's content nor an empty address reaches the field.
        QTest::newRow("an entity") << "<!DOCTYPE t [<!ENTITY x SYSTEM \"/etc/passwd\">]><tmoxserver>"
                                      "<address>&x;</address></tmoxserver>"
                                   << "The settings file could not be parsed." << keep << "" << "";
        // The texts as the file holds them; OK checks the address and port.
        QTest::newRow("a key that does not load")
            << "<tmoxserver><address>s</address><publicKey>1,x,y</publicKey></tmoxserver>" << "" << "s" << ""
            << "Invalid public key";
        // 255 letters and one more make 256 characters. The import does not shorten them.
        QTest::newRow("address of 256") << "<tmoxserver><address>" + longName + "b</address></tmoxserver>" << ""
                                        << longName + "b" << "" << "";
        // The address keeps its blanks until OK trims them, while the port field drops the one in
        // front of 4950.
        QTest::newRow("blanks kept") << "<tmoxserver><address> s.example </address><port> 4950</port></tmoxserver>"
                                     << "" << " s.example " << "4950" << "";
        // The port field holds its range: a larger port shows as the largest.
        QTest::newRow("port 65535") << "<tmoxserver><port>65535</port></tmoxserver>" << "" << "" << "65535" << "";
        QTest::newRow("port 65536") << "<tmoxserver><port>65536</port></tmoxserver>" << "" << "" << "65535" << "";
        // The text is shown as it is, and OK refuses it later, as okChecksTheFields tests.
        QTest::newRow("port abc") << "<tmoxserver><port>abc</port></tmoxserver>" << "" << "" << "abc" << "";
        // An empty file text makes the test answer the chooser with an empty path, which stands
        // for Cancel.
        QTest::newRow("chooser cancelled") << "" << "" << keep << "" << "";
    }
    void importReadsServerSettingsFiles() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, fingerprint);
        // These rows carry the three old values in the address column and leave port and
        // fingerprint empty, so they are unpacked before the comparison.
        if (address.contains('|')) {  // nothing changes
            const QStringList parts = address.split('|');
            address = parts[0];
            port = parts[1];
            fingerprint = parts[2];
        }
        SaveConnections({{"Old", "old.example", 4900, kOtherKey}});
        tmoxtest::TempDir dir;
        const QString path =
            file.isEmpty() ? QString() : QString::fromStdString(dir.write("server.xml", file.toStdString()));
        CMOXClientDoc doc;
        CMOXEditServerDlg dialog(&doc, nullptr, 1, nullptr, nullptr);
        QStringList messages;
        // Only Import is clicked, not OK, so the result of the dialog does not matter here. The
        // fields are read after it has closed.
        RunWith(dialog, [&]() { QTest::mouseClick(dialog.m_buttonImport, Qt::LeftButton); }, &messages, {path});
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        // Import leaves the name alone in all rows, since a settings file describes the server and
        // not what the user calls it.
        QCOMPARE(dialog.m_lineeditName->text(), QString("Old"));
        QCOMPARE(dialog.m_lineeditAddress->text(), address);
        QCOMPARE(dialog.m_lineeditPort->text(), port);
        QCOMPARE(dialog.m_lineeditRSAKey->text(), fingerprint);
        // Nothing is stored until OK.
        QCOMPARE(StoredConnections(), QStringList{"Old@old.example:4900"});
    }
};

TMOX_QTEST_CLASS(CMOXEditServerDlgTest)
#include "CMOXEditServerDlg_test.moc"
