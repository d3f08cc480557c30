// Files checked out by the connection's user: by the user's name or one of
// the user's former names, ignoring case.
#include <QtTest>

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"

class CMOXClientDocWorkingFilesTest : public QObject {
    Q_OBJECT

private slots:
    void isFileCheckedOutByMe_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("checkedOutBy");
        QTest::addColumn<bool>("mine");
        QTest::newRow("same name") << "Ann" << "Ann" << true;
        QTest::newRow("same name, other case") << "Ann" << "aNN" << true;
        QTest::newRow("a former name") << "Ann" << "annie" << true;
        QTest::newRow("another former name, other case") << "Ann" << "A.SMITH" << true;
        QTest::newRow("another user") << "Ann" << "Carl" << false;
        QTest::newRow("a longer name") << "Ann" << "Anna" << false;
        QTest::newRow("nobody's check-out") << "Ann" << "" << false;
        QTest::newRow("no user, nobody's check-out") << "" << "" << false;
    }
    void isFileCheckedOutByMe() {
        QFETCH(QString, user);
        QFETCH(QString, checkedOutBy);
        QFETCH(bool, mine);
        CMOXClientDoc doc;
        doc.Comms()->SetUserName(CZQString(user.toUtf8().constData()));
        CZQStringList former;
        former.AddStringToList("Annie");
        former.AddStringToList("a.smith");
        doc.Comms()->SetOldUsernames(former);
        CMOXFileListObj file;
        file.m_checkedOutBy = CZQString(checkedOutBy.toUtf8().constData());
        QCOMPARE(doc.IsFileCheckedOutByMe(&file), mine);
        QVERIFY(!doc.IsFileCheckedOutByMe(nullptr));
    }
};

TMOX_QTEST_CLASS(CMOXClientDocWorkingFilesTest)
#include "CMOXClientDocWorkingFiles_test.moc"
