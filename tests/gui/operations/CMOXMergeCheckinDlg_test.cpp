// The merge check-in question through the devserver: Yes checks the merged
// file in, No sends nothing and leaves it checked out with the merged
// content, Cancel ends the check-out and puts the checked-out version back;
// Yes sends one check-in request.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/operations/CMOXMergeCheckinDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"


class CMOXMergeCheckinDlgTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("content");  // of the working file afterwards
        QTest::addColumn<QString>("checkedOutBy");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("checkins");
        QTest::newRow("Yes") << "yes" << int(QDialog::Accepted) << "merged\n" << "" << "2" << 1;
        QTest::newRow("No") << "no" << int(QDialog::Rejected) << "merged\n" << "ann" << "1" << 0;
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected) << "one\n" << "" << "1" << 0;
    }
    void answers() {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(QString, content);
        QFETCH(QString, checkedOutBy);
        QFETCH(QString, version);
        QFETCH(int, checkins);
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        // The merge's result, newer than the checked-out copy.
        const std::string path = s.work.write("a.txt", "merged\n");
        const struct timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
        // The merged file as the server lists it: checked out to ann.
        CMOXFileListObj item;
        item.m_repositoryPath = "Main";
        item.m_name = "a.txt";
        item.m_flags = CMOXFileListObj::kFlagCheckedOut;
        item.m_checkedOutBy = "ann";
        item.m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
        tmoxqtest::PromptScript script;
        CMOXMergeCheckinDlg dialog(&s.doc, "Main", &item, CZQString(), nullptr);
        QCOMPARE(dialog.mpeditFile->text(), QString("Main/a.txt"));
        QVERIFY(!dialog.mpeditBranch->isEnabled());
        dialog.mpeditComments->setPlainText("resolved   ");
        QPushButton* pressed = button == "yes" ? dialog.m_buttonYes
                               : button == "no" ? dialog.m_buttonNo
                                                : dialog.m_buttonCancel;
        const QStringList shown = tmoxqtest::MessagesDuring([&] { pressed->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        QCOMPARE(dialog.result(), result);
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(path)), content);
        std::string by, latest;
        s.ServerState("a.txt", by, latest);
        QCOMPARE(QString::fromStdString(by), checkedOutBy);
        QCOMPARE(QString::fromStdString(latest), version);
        QCOMPARE(static_cast<int>(s.record.Count(CMOXRequestCheckinFile::kType)), checkins);
    }

    // Yes sends one check-in request, no listing and no bundle. The file
    // checked in holds the merged text (the server sends it back), read-only
    // as the check-in leaves a file it does not keep checked out; the
    // activity log names it and its version; its metadata line goes, as the
    // server's reply does not keep it.
    void yesSendsOneCheckInRequest() {
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        const std::string path = s.work.write("a.txt", "merged\n");
        const struct timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
        CMOXFileListObj item;
        item.m_repositoryPath = "Main";
        item.m_name = "a.txt";
        item.m_version = "1";
        item.m_flags = CMOXFileListObj::kFlagCheckedOut;
        item.m_checkedOutBy = "ann";
        item.m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
        const std::vector<uint16_t> among = {CMOXRequestCheckinFile::kType, CMOXRequestBundledRequests::kType,
                                             CMOXRequestGetFileList::kType};
        const size_t before = s.record.Sequence(among).size();
        const std::string logBefore = tmoxtest::Text(s.doc.GetActivityLog());
        tmoxqtest::PromptScript script;
        CMOXMergeCheckinDlg dialog(&s.doc, "Main", &item, CZQString(), nullptr);
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.m_buttonYes->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("; ")));
        QVERIFY(script.asked.empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const std::vector<uint16_t> sent = s.record.Sequence(among);
        QCOMPARE(std::vector<uint16_t>(sent.begin() + static_cast<long>(before), sent.end()),
                 std::vector<uint16_t>{CMOXRequestCheckinFile::kType});
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(path)), QString("merged\n"));
        QVERIFY(tmoxtest::IsReadOnly(path));
        const std::string log = tmoxtest::Text(s.doc.GetActivityLog()).substr(logBefore.size());
        QVERIFY2(log.find("Checked in and retrieved file " + path + " (version 2)") != std::string::npos, log.c_str());
        uint64_t crc = 0;
        CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
        QVERIFY(metadata.DoesHiddenFileExist());
        QVERIFY(!metadata.GetMOXFileInfo("a.txt", crc));
        std::string by, latest;
        s.ServerState("a.txt", by, latest);
        QCOMPARE(QString::fromStdString(by), QString());
        QCOMPARE(QString::fromStdString(latest), QString("2"));
    }

    // Yes on a file the server takes with a message (90): the message, as
    // the server gave it, in an information box titled "Tavrin MOX"; the
    // file is checked in and the dialog closes accepted, with no failure
    // box.
    void aMessageWithTheCheckInIsShownForInformation() {
        ::setenv("TMOX_DEVSERVER_CHECKIN_MESSAGE", "Remember the release notes.", 1);
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n"});
        ::unsetenv("TMOX_DEVSERVER_CHECKIN_MESSAGE");
        QVERIFY(s.ok);
        QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
        const std::string path = s.work.write("a.txt", "merged\n");
        const struct timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
        CMOXFileListObj item;
        item.m_repositoryPath = "Main";
        item.m_name = "a.txt";
        item.m_version = "1";
        item.m_flags = CMOXFileListObj::kFlagCheckedOut;
        item.m_checkedOutBy = "ann";
        item.m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
        CMOXMergeCheckinDlg dialog(&s.doc, "Main", &item, CZQString(), nullptr);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        tmoxqtest::Driver driver({tmoxqtest::NoteInformation(icon, title)});
        const QStringList shown = driver.Run([&] { dialog.m_buttonYes->click(); });
        QCOMPARE(shown, QStringList{QStringLiteral("Remember the release notes.")});
        QCOMPARE(int(icon), int(QMessageBox::Information));
        QCOMPARE(title, QStringLiteral(" Tavrin MOX"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        std::string by, latest;
        s.ServerState("a.txt", by, latest);
        QCOMPARE(QString::fromStdString(by), QString());
        QCOMPARE(QString::fromStdString(latest), QString("2"));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(path)), QString("merged\n"));
    }

    // A metadata line that records a local merge against the server's
    // version asks first whether its conflicts are resolved (Yes and No
    // only): Yes sends the file without the server's merge, naming the
    // version merged against; No sends nothing and the failure box tells
    // the skipped file.
    void aRecordedLocalMergeAsksFirst() {
        struct Row {
            int answer;
            int result;
            size_t checkins;
            int boxes;
        };
        const Row rows[] = {{int(CVRMessageBox::MBYes), int(QDialog::Accepted), 1, 0},
                            {int(CVRMessageBox::MBNo), int(QDialog::Rejected), 0, 1}};
        for (const Row& row : rows) {
            tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
            const std::string path = s.work.write("a.txt", "merged\n");
            CMOXClientHiddenFile metadata(CZQString::fromUTF8(s.work.path().c_str()));
            uint64_t crc = 0;
            CVRDateTime when;
            CZQString version;
            QVERIFY(metadata.GetMOXFileInfo("a.txt", crc, &when, &version));
            const CZQString against("1");
            QVERIFY(metadata.UpdateServerFileInfo("a.txt", crc, when, &version, &against));
            CMOXFileListObj item;
            item.m_repositoryPath = "Main";
            item.m_name = "a.txt";
            item.m_version = "1";
            item.m_flags = CMOXFileListObj::kFlagCheckedOut;
            item.m_checkedOutBy = "ann";
            item.m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
            tmoxqtest::PromptScript script({row.answer});
            CMOXMergeCheckinDlg dialog(&s.doc, "Main", &item, CZQString(), nullptr);
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.m_buttonYes->click(); });
            QCOMPARE(script.asked, std::vector<std::string>{"Have all merge conflicts with \"Main/a.txt\" been resolved?"});
            QVERIFY(script.buttons[0] == (std::vector<CVRMessageBox::ButtonId>{CVRMessageBox::MBYes, CVRMessageBox::MBNo}));
            QCOMPARE(dialog.result(), row.result);
            QCOMPARE(s.record.Count(CMOXRequestCheckinFile::kType), row.checkins);
            QCOMPARE(shown.size(), row.boxes);
            if (row.boxes) QVERIFY2(shown[0].startsWith(kMOXMergeCheckinErrorPrefix), qPrintable(shown[0]));
            if (row.checkins) {
                CMOXRequestCheckinFile sent;
                QVERIFY(s.record.ReadLast(CMOXRequestCheckinFile::kType, sent));
                QVERIFY(sent.m_event.m_skipServerAutoMerge);
                QCOMPARE(QString::fromUtf8(sent.m_event.m_unnamedText1.GetSafeStringPtr()), QString("1"));
            }
            QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(path)), QString("merged\n"));
        }
    }
};

TMOX_QTEST_CLASS(CMOXMergeCheckinDlgTest)
#include "CMOXMergeCheckinDlg_test.moc"
