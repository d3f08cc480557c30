// The files the check-in dialog is given, against the devserver: another
// user's file among the user's own is taken out alone, the repository entry
// and the other files staying as they were listed.
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

// Hands CMOXCheckInDlg hand-made file lists through SetFilesToCheckin and checks two results: the
// list it then holds, read back with GetFileList, and the text it shows in m_editFiles. The first
// test logs in to a devserver session because a file's holder is judged against the logged-in
// user; the second only names a user in the connection parameters. Both tests empty their own list
// straight after handing it over, so the dialog has to work from its own copies.
class CMOXCheckInDlgFileListTest : public QObject {
    Q_OBJECT
private slots:
    void anotherUsersFileGoesAlone() {
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                                       "file Main/c.txt text 1 1000 three\\n"},
                                      true);
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        std::unique_ptr<CMOXFileList> list(new CMOXFileList());
        list->AddMOXFileListObjToList(tmoxqtest::RepositoryItem("Main", "").release(), false, false);
        // Each entry is name:holder, split at the colon: "b.txt:bob" gives the name b.txt and the
        // holder bob. Bob's file sits between Ann's two, so a removal that also skipped or dropped
        // a neighbour would show in the result.
        for (const char* holder : {"a.txt:ann", "b.txt:bob", "c.txt:ann"}) {
            const std::string text(holder);
            CMOXFileListObj* item = tmoxqtest::FileItem(text.substr(0, text.find(':')), kMOXFileTypeText);
            item->m_checkedOutBy = CZQString::fromUTF8(text.substr(text.find(':') + 1).c_str());
            list->AddMOXFileListObjToList(item, false, false);
        }
        CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
        dialog.SetFilesToCheckin(list.get());
        list->EmptyListAndDeleteContents();
        QStringList kept;
        const CMOXFileList* files = dialog.GetFileList();
        // The file list counts from 1, so the loop runs up to and including GetCount(). A null
        // list leaves kept empty, which fails the comparison below instead of crashing.
        for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
            const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
            kept << (item->IsRepository() ? QStringLiteral("[") + QString::fromUtf8(item->m_repositoryPath.GetSafeStringPtr()) + "]"
                                          : QString::fromUtf8(item->m_name.GetSafeStringPtr()));
        }
        QCOMPARE(kept, (QStringList{"[Main]", "a.txt", "c.txt"}));
    }

    // The files field holds the paths one after the other, cut with "..."
    // where the field ends; a list that fits is shown whole.
    void theFilesFieldIsCutToItsWidth() {
        struct Row {
            int files;
            bool cut;
        };
        // Two short paths fit the field, while sixty, from Main/f1.txt to Main/f60.txt, run far
        // past a dialog 600 pixels wide and have to be cut.
        for (const Row& row : {Row{2, false}, Row{60, true}}) {
            CMOXClientDoc doc;
            // Ann's own files, with no server to reach.
            doc.Comms()->SetConnectionParameters("127.0.0.1", 1, CZQString(), "ann", "pw", "tests", false,
                                                 false, false);
            std::unique_ptr<CMOXFileList> list(new CMOXFileList());
            for (int i = 1; i <= row.files; ++i) {
                CMOXFileListObj* item =
                    tmoxqtest::FileItem("f" + std::to_string(i) + ".txt", kMOXFileTypeText);
                item->m_checkedOutBy = "ann";
                list->AddMOXFileListObjToList(item, false, false);
            }
            CMOXCheckInDlg dialog(nullptr, &doc, "Main", nullptr, false, "Main");
            dialog.SetFilesToCheckin(list.get());
            list->EmptyListAndDeleteContents();
            dialog.resize(600, 700);
            dialog.show();
            // The field gets its real width only when the window is laid out and shown, so the
            // text is read after the exposure.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const QString text = dialog.m_editFiles->text();
            QVERIFY2(text.startsWith(QStringLiteral("Main/f1.txt, Main/f2.txt")), qPrintable(text));
            QCOMPARE(text.endsWith(QStringLiteral("...")), row.cut);
            if (!row.cut) QCOMPARE(text, QStringLiteral("Main/f1.txt, Main/f2.txt"));
            // Measured in the field's own font: the text, dots included, may not be wider than the
            // field.
            QVERIFY2(dialog.m_editFiles->fontMetrics().boundingRect(text).width() <=
                         dialog.m_editFiles->frameGeometry().width(),
                     qPrintable(text));
        }
    }
};

TMOX_QTEST_CLASS(CMOXCheckInDlgFileListTest)
#include "CMOXCheckInDlgFileList_test.moc"
