// Names from the server in the dialogs' bodies: a name holding a
// right-to-left override and a line feed shows escaped in every read-only
// field (so "ev<RLO>il<LF>.txt" cannot pass for "evil" with a reversed tail
// and half a line), and where a row or an entry is read back for a request
// the request gets the name's own bytes: the void check-out of such a file
// voids it on the devserver, and a rename left as it shows is no rename.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/admin/users/CMOXEditZQFieldLabelDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXMergeCheckinDlg.h"
#include "gui/operations/CMOXRemoveBranchDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/operations/CMOXRollbackDlg.h"
#include "gui/operations/CMOXVoidCheckoutDlg.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXFileListObj.h"

namespace {

// The bytes of the name and, literally, how it shows.
const char kHostile[] = "ev\xE2\x80\xAEil\x0A.txt";
const char kShown[] = "ev\\u{202E}il\\x0A.txt";
// A comment of two lines holding an override and an escape sequence, and how
// a box of lines shows it.
const char kComment[] = "merged \xE2\x80\xAE" "txt.exe\n\x1B[2Jdone";
const char kCommentShown[] = "merged \\u{202E}txt.exe\n\\x1B[2Jdone";

class VoidDialog : public CMOXVoidCheckoutDlg {
public:
    explicit VoidDialog(CMOXClientDoc* doc) : CMOXVoidCheckoutDlg(doc, "Main", "Main", nullptr) {}
    bool ConfirmVoid() override { return true; }
};

}  // namespace

class ShownNamesInDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The read-only fields of a few dialogs, each given the hostile name.
    void readOnlyFields() {
        const CZQString name(kHostile);
        const struct Row {
            const char* dialog;
            std::function<QString()> shown;
            const char* before = "";  // the field's text before the name
        } rows[] = {
            {"Remove Branch: the branch",
             [&] { return CMOXRemoveBranchDlg(nullptr, name, "Main", nullptr, false).m_peditFiles->text(); }},
            {"Remove Branch: the mainline",
             [&] { return CMOXRemoveBranchDlg(nullptr, "Dev", name, nullptr, false).m_peditBranch->text(); }},
            {"Remove Mainline Branch",
             [&] { return CMOXRemoveBaseRepoDlg(nullptr, name, nullptr).m_peditBranch->text(); }},
            {"Rename Branch: the branch",
             [&] { return CMOXRenameDlg(nullptr, nullptr, false, "Main", name).m_editBranch->text(); }},
            {"Rename File: the current name",
             [&] {
                 CZQString path("Main/src/");
                 path.Append(name);
                 return CMOXRenameDlg(nullptr, nullptr, "Main", path, false).m_editCurrentName->text();
             }},
            {"Rename File: the repository",
             [&] {
                 CZQString path("Main/");
                 path.Append(name);
                 path.Append("/x.c");
                 return CMOXRenameDlg(nullptr, nullptr, "Main", path, false).m_editRepository->text();
             },
             "Main/"},
            {"Rollback File: the branch",
             [&] { return CMOXRollbackDlg(nullptr, name, "Main/x.c", "2", nullptr).m_editBranch->text(); }},
        };
        for (const Row& row : rows)
            QVERIFY2(row.shown() == QString::fromUtf8(row.before) + QString::fromUtf8(kShown), row.dialog);
    }

    // Fields the user may edit that start with a text from outside: the
    // merge check-in's comment keeps its lines, the field label shows as a
    // name; left as they show, they give back their own bytes.
    void editableFieldsStartAsTheyShow() {
        CMOXFileListObj item;
        item.m_repositoryPath = "Main/src";
        item.m_name = "a.c";
        CMOXMergeCheckinDlg merge(nullptr, "Main", &item, CZQString(kComment), nullptr);
        CMOXFieldDisplayName label(26038, CZQString(kHostile));
        CMOXEditZQFieldLabelDlg labelDialog(nullptr, nullptr, &label);
        const struct Row {
            const char* dialog;
            QString shown, expected;
            CZQString value;
            const char* raw;
        } rows[] = {
            {"Merge Check In: the comment", merge.mpeditComments->toPlainText(), QString::fromUtf8(kCommentShown),
             ShownFieldValue(merge.mpeditComments), kComment},
            {"Edit Field Label Value: the label", labelDialog.m_peditFieldLabel->text(), QString::fromUtf8(kShown),
             ShownFieldValue(labelDialog.m_peditFieldLabel), kHostile},
        };
        for (const Row& row : rows) {
            QVERIFY2(row.shown == row.expected, row.dialog);
            QVERIFY2(QByteArray(row.value.GetSafeStringPtr(), row.value.GetLength()) == QByteArray(row.raw), row.dialog);
        }
        labelDialog.m_buttonOK->click();
        QCOMPARE(QByteArray(label.GetDisplayName().GetSafeStringPtr()), QByteArray(kHostile));
    }

    // The new name starts as the current one shows: left so, OK stays off;
    // a name forced in is taken as it is, not as it shows.
    void renameKeepsTheName() {
        const CZQString name(kHostile);
        CMOXRenameDlg dialog(nullptr, nullptr, false, "Main", name);
        QCOMPARE(dialog.m_editNewName->text(), QString::fromUtf8(kShown));
        QVERIFY(!dialog.m_buttonOK->isEnabled());
        dialog.m_editNewName->setText(QStringLiteral("plain"));
        QVERIFY(dialog.m_buttonOK->isEnabled());
        dialog.ForceNewName(name);
        QCOMPARE(dialog.m_editNewName->text(), QString::fromUtf8(kShown));
        QVERIFY(dialog.m_buttonOK->isEnabled());
    }

    // The void check-out of a file of that name, chosen among all users'
    // check-outs: the row shows the name escaped, the holder's row keeps the
    // holder, and the devserver voids the file the name's own bytes name.
    void voidCheckoutSendsTheName() {
        tmoxqtest::OperationSession s({std::string("rawfile Main ev\\xE2\\x80\\xAEil\\x0A.txt text 1 0 x"),
                                       "checkout bob Main Main/ev\\xE2\\x80\\xAEil\\x0A.txt shared /home/bob/work"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        VoidDialog dialog(&s.doc);
        const QList<QListWidgetItem*> all = dialog.m_listwidgetUsers->findItems("<all users>", Qt::MatchExactly);
        QVERIFY(!all.isEmpty());
        all.front()->setSelected(true);
        QCOMPARE(dialog.m_treewidgetFiles->topLevelItemCount(), 1);
        QTreeWidgetItem* row = dialog.m_treewidgetFiles->topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("Main/") + QString::fromUtf8(kShown));
        QCOMPARE(row->text(2), QStringLiteral("bob"));
        row->setSelected(true);
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.slotDoVoidCheckout(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        // Voided on the server: the list, read again, holds no check-out.
        QCOMPARE(dialog.m_treewidgetFiles->topLevelItemCount(), 0);
        QVERIFY(dialog.WereChangesMade());
    }

    // Pictures of two of the dialogs when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        CMOXRemoveBranchDlg remove(nullptr, CZQString(kHostile), "Main", nullptr, false);
        remove.show();
        QVERIFY(remove.grab().save(QDir(folder).filePath("remove-branch-shown-name.png")));
        CMOXRenameDlg rename(nullptr, nullptr, false, "Main", CZQString(kHostile));
        rename.show();
        QVERIFY(rename.grab().save(QDir(folder).filePath("rename-branch-shown-name.png")));
        CMOXFileListObj item;
        item.m_repositoryPath = "Main/src";
        item.m_name = CZQString(kHostile);
        CMOXMergeCheckinDlg merge(nullptr, "Main", &item, CZQString(kComment), nullptr);
        merge.show();
        QVERIFY(merge.grab().save(QDir(folder).filePath("merge-checkin-shown-comment.png")));
    }
};

TMOX_QTEST_CLASS(ShownNamesInDialogsTest)
#include "ShownNamesInDialogs_test.moc"
