// The merge check-in question through the devserver: Yes checks the merged
// file in, No sends nothing and leaves it checked out with the merged
// content, Cancel ends the check-out and puts the checked-out version back.
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/operations/CMOXMergeCheckinDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/MessageBoxes.h"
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
};

TMOX_QTEST_CLASS(CMOXMergeCheckinDlgTest)
#include "CMOXMergeCheckinDlg_test.moc"
