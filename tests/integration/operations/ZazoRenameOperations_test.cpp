// Renaming a host's file on the server, end to end through tmox-devserver:
// in its folder by the name the host gives, by the name the user types in
// the rename dialog, refused as a move to another folder, a shared file's
// question declined, a file outside every working directory; the local
// file is never touched and the connection is given back each time.
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <string>

#include "gui/operations/CMOXRenameDlg.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "gui/run/MOXDesktopRename.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "records/MOX_Constants.h"
#include "ZazoServerSession.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using zazotest::Q;
using zazotest::ServerSession;
using zazotest::TextOutRecorder;
using zazotest::Z;

namespace {

const char* const kSeedB = "file Main/src/b.txt text 1 0 b\\n";
const char* const kSeedC = "file Main/src/c.txt text 1 0 c\\n";
const char* const kLocalText = "b, as the user left it\n";

QString DefaultText(uint8_t status) {
    CZQString text;
    MOXGetDefaultErrorTextForCmdStatus(status, text);
    return Q(text);
}

tmoxqtest::Step TypeInRenameDialog(const QString& name, bool* shown) {
    return tmoxqtest::On<CMOXRenameDlg>([name, shown](CMOXRenameDlg& dialog) {
        *shown = true;
        if (name.isEmpty()) return dialog.reject();
        dialog.m_editNewName->setText(name);
        dialog.m_buttonOK->click();
    });
}

}  // namespace

class ZazoRenameOperationsTest : public QObject {
    Q_OBJECT

private slots:
    // The host names the new local path.
    void renameByPath_data() {
        QTest::addColumn<QString>("newPath");  // below the session's folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("serverName");  // where the file is on the server afterwards
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("in its folder") << "work/b2.txt" << 0 << "b2.txt" << QStringList{};
        QTest::newRow("to another folder")
            << "other/b2.txt" << 15 << "b.txt"
            << QStringList{"Tavrin MOX does not support moving files between repositories."};
        QTest::newRow("to a folder of the same name elsewhere")
            << "work/work/b.txt" << 15 << "b.txt"
            << QStringList{"Tavrin MOX does not support moving files between repositories."};
        QTest::newRow("name taken") << "work/c.txt" << 151 << "b.txt"
                                    << QStringList{"Error renaming file: " + DefaultText(151),
                                                   "Error on Rename with file \"Main/src/b.txt\": " +
                                                       DefaultText(151),
                                                   DefaultText(151)};
    }
    void renameByPath() {
        QFETCH(QString, newPath);
        QFETCH(int, status);
        QFETCH(QString, serverName);
        QFETCH(QStringList, errors);
        ServerSession s;
        QVERIFY(s.Start({kSeedB, kSeedC}));
        const std::string local = s.dir.write("work/b.txt", kLocalText);
        CZQString wanted = Z(QString::fromStdString(s.dir.path()) + "/" + newPath);
        const CZQString asked = wanted;
        TextOutRecorder::Lines().clear();
        QCOMPARE(int(s.operations.RenameLocalFile(s.context.get(), nullptr, Z(QString::fromStdString(local)), wanted,
                                                  CZQString("tidy"))),
                 status);
        QCOMPARE(Q(wanted), Q(asked));
        QCOMPARE(TextOutRecorder::OfKind(3).join("\n"), errors.join("\n"));
        QCOMPARE(s.ServerWord(("Main/src/" + serverName.toStdString()).c_str()), int64_t(0x1));
        if (serverName != "b.txt") QCOMPARE(s.ServerWord("Main/src/b.txt"), int64_t(0));
        // The server's rename only: the local file stays as the user left it.
        QCOMPARE(tmoxtest::TempDir::read(local), std::string(kLocalText));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // A failure after an earlier one tells only its own text: a rename
    // refused by the server (the name is taken) leaves its text as the
    // connection's last, and the move to another folder that follows, or a
    // file outside every working directory, writes its own line alone.
    void aLaterFailureDoesNotRepeatTheEarlierText_data() {
        QTest::addColumn<QString>("secondPath");  // the local file of the second rename
        QTest::addColumn<QString>("secondWanted");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("a move") << "work/b.txt" << "other/b2.txt" << 15
                                << "Tavrin MOX does not support moving files between repositories.";
        QTest::newRow("no working directory")
            << "elsewhere/b.txt" << "" << int(kCmdStatusHiddenFileNotFound)
            << "Unable to determine a repository for %1 because of missing hidden file.";
    }
    void aLaterFailureDoesNotRepeatTheEarlierText() {
        QFETCH(QString, secondPath);
        QFETCH(QString, secondWanted);
        QFETCH(int, status);
        QFETCH(QString, line);
        ServerSession s;
        QVERIFY(s.Start({kSeedB, kSeedC}));
        const std::string local = s.dir.write("work/b.txt", kLocalText);
        const QString root = QString::fromStdString(s.dir.path()) + "/";
        CZQString taken = Z(root + "work/c.txt");
        QCOMPARE(int(s.operations.RenameLocalFile(s.context.get(), nullptr, Z(QString::fromStdString(local)), taken,
                                                  CZQString("tidy"))),
                 151);
        QVERIFY(!s.context->Comms()->GetLastErrorMessage().IsEmpty());
        const std::string second = s.dir.write(secondPath.toStdString(), kLocalText);
        CZQString wanted = secondWanted.isEmpty() ? CZQString() : Z(root + secondWanted);
        TextOutRecorder::Lines().clear();
        QCOMPARE(int(s.operations.RenameLocalFile(s.context.get(), nullptr, Z(QString::fromStdString(second)),
                                                  wanted, CZQString("tidy"))),
                 status);
        const QString own = line.contains("%1") ? line.arg(QString::fromStdString(second)) : line;
        QCOMPARE(TextOutRecorder::OfKind(3), QStringList{own});
        QCOMPARE(s.ServerWord("Main/src/b.txt"), int64_t(0x1));
        QCOMPARE(tmoxtest::TempDir::read(second), std::string(kLocalText));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // No new path: the user names the file in the rename dialog and the host
    // gets the name back; a cancelled dialog renames nothing and answers 0.
    void renameByDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("chosen") << "chosen.txt";
        QTest::newRow("cancelled") << "";
    }
    void renameByDialog() {
        QFETCH(QString, typed);
        ServerSession s;
        QVERIFY(s.Start({kSeedB}));
        const std::string local = s.dir.write("work/b.txt", kLocalText);
        CZQString newPath;
        bool shown = false;
        tmoxqtest::Driver driver({TypeInRenameDialog(typed, &shown)});
        uint8_t status = 99;
        driver.Run([&] {
            status = s.operations.RenameLocalFile(s.context.get(), nullptr, Z(QString::fromStdString(local)), newPath,
                                                  CZQString());
        });
        QVERIFY(shown);
        QCOMPARE(int(status), 0);
        QCOMPARE(Q(newPath), typed);
        QCOMPARE(s.ServerWord("Main/src/b.txt"), int64_t(typed.isEmpty() ? 0x1 : 0));
        if (!typed.isEmpty()) QCOMPARE(s.ServerWord(("Main/src/" + typed.toStdString()).c_str()), int64_t(0x1));
        QCOMPARE(TextOutRecorder::OfKind(3), QStringList{});
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // A shared file: the user is asked first. No renames nothing and answers
    // 138 without the "Error renaming file" line; Yes renames every share.
    void sharedFile_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("declined") << "No" << 138;
        QTest::newRow("agreed") << "Yes" << 0;
    }
    void sharedFile() {
        QFETCH(QString, answer);
        QFETCH(int, status);
        ServerSession s;
        QVERIFY(s.Start({kSeedB, "repo Main/other"}));
        CZQStringList names;
        names.AddStringToList("b.txt");
        QCOMPARE(int(s.context->Comms()->CreateShare(CZQString("Main"), CZQString("Main/src"),
                                                     CZQString("Main/other"), names, CZQString(), false)),
                 0);
        s.context->Comms()->ServerDisconnect(false);
        QCOMPARE(s.ServerWord("Main/other/b.txt"), int64_t(0x1));
        const std::string local = s.dir.write("work/b.txt", kLocalText);
        CZQString wanted = Z(QString::fromStdString(s.work) + "/b2.txt");
        tmoxqtest::Driver driver({tmoxqtest::Answer(answer)});
        uint8_t result = 99;
        const QStringList boxes = driver.Run([&] {
            result = s.operations.RenameLocalFile(s.context.get(), nullptr, Z(QString::fromStdString(local)), wanted,
                                                  CZQString());
        });
        QCOMPARE(int(result), status);
        QCOMPARE(boxes, QStringList{QString::fromUtf8(kMOXSharedFileRenameQuestion)});
        const QStringList errors = TextOutRecorder::OfKind(3);
        if (status == 138) {
            // The file's line and the server's text, no "Error renaming file: " line.
            QCOMPARE(errors, (QStringList{"Error on Rename with file \"Main/src/b.txt\": The file is shared: Main/src/b.txt",
                                          "The file is shared: Main/src/b.txt"}));
            QCOMPARE(s.ServerWord("Main/src/b.txt"), int64_t(0x1));
        } else {
            QCOMPARE(errors, QStringList{});
            QCOMPARE(s.ServerWord("Main/src/b2.txt"), int64_t(0x1));
            QCOMPARE(s.ServerWord("Main/other/b2.txt"), int64_t(0x1));
        }
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // A file outside every working directory: 80, and the line names it,
    // cut to the host's 1024-byte buffer.
    void outsideEveryWorkingDirectory_data() {
        QTest::addColumn<int>("lineBytes");  // of the line before any cut
        QTest::addColumn<int>("shownBytes");
        QTest::newRow("short") << 0 << 0;
        QTest::newRow("1023 bytes, whole") << 1023 << 1023;
        QTest::newRow("1024 bytes, cut") << 1024 << 1023;
    }
    void outsideEveryWorkingDirectory() {
        QFETCH(int, lineBytes);
        QFETCH(int, shownBytes);
        ServerSession s;
        QVERIFY(s.Start({kSeedB}));
        const QString fixed = "Unable to determine a repository for  because of missing hidden file.";
        QString path = QString::fromStdString(s.dir.path()) + "/loose/";
        if (lineBytes > 0) path += QString(lineBytes - fixed.size() - path.size(), QLatin1Char('x'));
        else path += "b.txt";
        CZQString wanted;
        QCOMPARE(int(s.operations.RenameLocalFile(s.context.get(), nullptr, Z(path), wanted, CZQString())), 80);
        const QString line = "Unable to determine a repository for " + path + " because of missing hidden file.";
        const QStringList errors = TextOutRecorder::OfKind(3);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0], shownBytes ? line.left(shownBytes) : line);
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // The mainline demands a rename comment: the one typed is the rename's;
    // a refused prompt answers 76 and renames nothing.
    void renameComment_data() {
        QTest::addColumn<QString>("typed");  // empty: cancelled
        QTest::addColumn<int>("status");
        QTest::newRow("typed") << "long enough" << 0;
        QTest::newRow("cancelled") << "" << 76;
    }
    void renameComment() {
        QFETCH(QString, typed);
        QFETCH(int, status);
        ServerSession s;
        QVERIFY(s.Start({kSeedB}));
        QVERIFY(s.RequireComments(0, 6));
        const std::string local = s.dir.write("work/b.txt", kLocalText);
        CZQString wanted = Z(QString::fromStdString(s.work) + "/b2.txt");
        tmoxqtest::Driver driver({tmoxqtest::On<CGenericFilesCommentsDlg>([typed](CGenericFilesCommentsDlg& dialog) {
            if (typed.isEmpty()) return dialog.reject();
            dialog.m_peditComments->setPlainText(typed);
            dialog.m_buttonOK->click();
        })});
        uint8_t result = 99;
        driver.Run([&] {
            result = s.operations.RenameLocalFile(s.context.get(), nullptr, Z(QString::fromStdString(local)), wanted,
                                                  CZQString("ab"));
        });
        QVERIFY(driver.Done());
        QCOMPARE(int(result), status);
        QCOMPARE(s.ServerWord("Main/src/b2.txt"), int64_t(status == 0 ? 0x1 : 0));
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    // The repository-path form: a path with trailing separators renamed
    // directly; a repository through the dialog, its new name handed back.
    void renameOnTheServer() {
        ServerSession s;
        QVERIFY(s.Start({kSeedB, "repo Main/src/sub"}));
        CZQString name("b3.txt");
        QCOMPARE(int(s.operations.RenameFileRepository(s.context.get(), nullptr, CZQString("Main"),
                                                       CZQString("Main/src/b.txt/\\"), name, CZQString(), false)),
                 0);
        QCOMPARE(s.ServerWord("Main/src/b3.txt"), int64_t(0x1));
        QCOMPARE(s.ServerWord("Main/src/b.txt"), int64_t(0));

        CZQString chosen;
        bool shown = false;
        QString title;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXRenameDlg>([&](CMOXRenameDlg& dialog) {
            shown = true;
            title = dialog.windowTitle();
            dialog.m_editNewName->setText("renamed");
            dialog.m_buttonOK->click();
        })});
        uint8_t status = 99;
        driver.Run([&] {
            status = s.operations.RenameFileRepository(s.context.get(), nullptr, CZQString("Main"),
                                                       CZQString("Main/src/sub"), chosen, CZQString(), true);
        });
        QVERIFY(shown);
        QCOMPARE(title, QString("Rename Repository"));
        QCOMPARE(int(status), 0);
        QCOMPARE(Q(chosen), QString("renamed"));
        QCOMPARE(TextOutRecorder::OfKind(3), QStringList{});
        QCOMPARE(s.UseCount(), s.restingUseCount);
    }

    void noContext() {
        zazotest::TestAdapter operations;
        CZQString name("x.txt");
        QCOMPARE(int(operations.RenameLocalFile(nullptr, nullptr, CZQString("/w/a.txt"), name, CZQString())), 71);
        QCOMPARE(int(operations.RenameFileRepository(nullptr, nullptr, CZQString("Main"), CZQString("Main/a.txt"),
                                                     name, CZQString(), false)),
                 71);
        QCOMPARE(Q(name), QString("x.txt"));
    }
};

TMOX_QTEST_CLASS(ZazoRenameOperationsTest)
#include "ZazoRenameOperations_test.moc"
