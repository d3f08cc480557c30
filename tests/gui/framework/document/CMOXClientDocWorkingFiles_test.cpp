// Files checked out by the connection's user: by the user's name or one of
// the user's former names, ignoring case. A working folder whose metadata
// file belongs to another branch or repository: the question by answer and
// number of files, cut to its 1024 bytes, and the header switched only when
// the user goes on.
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Clicks the button with this text of the client's own box and keeps the
// texts of all its buttons, in the order they were given (the box fills its
// slots from the last).
tmoxqtest::Step AnswerNoting(const QString& button, QStringList& offered) {
    return [button, &offered](QWidget* modal) {
        auto* box = qobject_cast<CVRMessageBox*>(modal);
        if (!box) return false;
        for (int slot = CVRMessageBox::kSlots; slot >= 1; --slot)
            if (box->ButtonAt(slot)) offered << box->ButtonAt(slot)->text();
        return tmoxqtest::Answer(button)(modal);
    };
}

CZQString Z(const std::string& text) { return CZQString(text.c_str()); }

}  // namespace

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
    void branchRepoMismatch_data() {
        QTest::addColumn<bool>("several");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("answer");  // empty: the box is closed
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("askAfter");
        QTest::addColumn<QStringList>("buttons");
        const QStringList one{"&Yes", "&No"}, several{"&Yes", "Ye&s All", "&No"};
        QTest::newRow("one file, Yes") << false << true << "&Yes" << 0 << true << one;
        QTest::newRow("one file, No") << false << true << "&No" << 76 << true << one;
        QTest::newRow("one file, closed") << false << true << "" << 76 << true << one;
        QTest::newRow("several, Yes") << true << true << "&Yes" << 0 << true << several;
        QTest::newRow("several, Yes All") << true << true << "Ye&s All" << 0 << false << several;
        QTest::newRow("several, No") << true << true << "&No" << 76 << true << several;
        QTest::newRow("not asked again") << true << false << "" << 0 << false << QStringList();
    }
    void branchRepoMismatch() {
        QFETCH(bool, several);
        QFETCH(bool, ask);
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(bool, askAfter);
        QFETCH(QStringList, buttons);
        tmoxtest::TempDir dir;
        const CZQString folder = Z(dir.path());
        QVERIFY(CMOXClientHiddenFile(folder).CreateHiddenFile("Main", "Main/old", "uuid-1", 7));
        auto* metadata = new CMOXCachedClientHiddenFile(folder, false, 0);
        std::unique_ptr<CMOXCachedClientHiddenFile> owner(metadata);
        QVERIFY(!metadata->IsForBranchAndRepo(CZQString("Dev"), CZQString("Main/new")));
        CMOXClientDoc doc;
        QStringList offered;
        std::deque<tmoxqtest::Step> steps;
        if (!answer.isEmpty()) steps.push_back(AnswerNoting(answer, offered));
        tmoxqtest::Driver driver(steps);
        uint8_t result = 0;
        QStringList shown = driver.Run([&] {
            result = doc.HandleBranchRepoMismatchInHiddenFile(ask, "Dev", "Main/new", folder, nullptr, nullptr,
                                                              metadata, "uuid-2", 9, several);
        });
        QCOMPARE(int(result), status);
        QCOMPARE(ask, askAfter);
        if (!answer.isEmpty()) QCOMPARE(offered, buttons);
        const QString question = QString("A different branch or repository is already associated with the "
                                         "directory:\n\t%1\nGetting files to this location will reset the branch "
                                         "and repository associated with this directory.\nDo you want to "
                                         "continue?")
                                     .arg(QString::fromStdString(dir.path()));
        // The box wraps long lines after a blank.
        shown.replaceInStrings(" \n", " ");
        QCOMPARE(shown, buttons.isEmpty() ? QStringList() : QStringList{question});
        // The header on disk: switched with its ids, or left as it was.
        CZQString branch, repository, mainlineId;
        uint32_t id = 0;
        QVERIFY(CMOXClientHiddenFile(folder).GetMOXBranchAndRepositoryAndIDs(branch, repository, mainlineId, id));
        const bool switched = status == 0;
        QCOMPARE(QString(branch.GetSafeStringPtr()), QString(switched ? "Dev" : "Main"));
        QCOMPARE(QString(repository.GetSafeStringPtr()), QString(switched ? "Main/new" : "Main/old"));
        QCOMPARE(QString(mainlineId.GetSafeStringPtr()), QString(switched ? "uuid-2" : "uuid-1"));
        QCOMPARE(id, switched ? 9u : 7u);
    }
    // The question is formatted into 1024 bytes, the last for the end of
    // the text: 1023 bytes are shown whole, a longer question is cut there,
    // back to a whole character.
    void branchRepoMismatchQuestionLimit() {
        const QString head = "A different branch or repository is already associated with the directory:\n\t";
        const QString tail = "\nGetting files to this location will reset the branch and repository associated with "
                             "this directory.\nDo you want to continue?";
        const int fixed = (head + tail).toUtf8().size();
        const struct {
            const char* what;
            QString directory;
            int shownBytes;
        } cases[] = {
            {"at the limit", "/" + QString(1022 - fixed, 'd'), 1023},
            {"one past it", "/" + QString(1023 - fixed, 'd'), 1023},
            {"a long path", "/" + QString(1100, 'd'), 1023},
            // Two-byte letters from byte 77: the 473rd ends at byte 1023; one
            // byte later, the 473rd would end past it and is left out.
            {"a letter ending at the limit", "/" + QString(600, QChar(0x00E9)), 1023},
            {"a letter across the limit", "/d" + QString(600, QChar(0x00E9)), 1022},
        };
        for (const auto& c : cases) {
            CMOXClientDoc doc;
            bool ask = true;
            CMOXCachedClientHiddenFile* none = nullptr;
            tmoxqtest::Driver driver({tmoxqtest::Answer("&No")});
            uint8_t result = 0;
            QStringList shown = driver.Run([&] {
                result = doc.HandleBranchRepoMismatchInHiddenFile(ask, "Dev", "Main", Z(c.directory.toStdString()),
                                                                  nullptr, nullptr, none, "uuid", 1, false);
            });
            QVERIFY2(driver.Done(), c.what);
            QCOMPARE(int(result), 76);
            QCOMPARE(shown.size(), 1);
            // The box wraps long lines after a blank or a tab.
            shown.replaceInStrings(" \n", " ").replaceInStrings("\t\n", "\t");
            const QByteArray whole = (head + c.directory + tail).toUtf8();
            const QByteArray expected = whole.left(c.shownBytes);
            QVERIFY2(shown[0].toUtf8() == expected, c.what);
        }
    }
    // A switch that cannot be made is a failure, not a success.
    void branchRepoMismatchSwitchFails() {
        CMOXClientDoc doc;
        bool ask = false;
        CMOXCachedClientHiddenFile* none = nullptr;
        QCOMPARE(int(doc.HandleBranchRepoMismatchInHiddenFile(ask, "Dev", "Main", "/nowhere", nullptr, nullptr, none,
                                                              "uuid", 1, true)),
                 255);
        tmoxtest::TempDir dir;
        const std::string gone = dir.file("gone");
        CMOXCachedClientHiddenFile missing(Z(gone), false, 0);
        CMOXCachedClientHiddenFile* metadata = &missing;
        QCOMPARE(int(doc.HandleBranchRepoMismatchInHiddenFile(ask, "Dev", "Main", Z(gone), nullptr, nullptr,
                                                              metadata, "uuid", 1, true)),
                 255);
    }
};

TMOX_QTEST_CLASS(CMOXClientDocWorkingFilesTest)
#include "CMOXClientDocWorkingFiles_test.moc"
