// The comment dialog through the devserver: the 4096-character limit
// counted in characters (4096 accepted, 4097 refused with its message, the
// counter negative beyond), a new comment stored, read-only for a user who
// may not edit and in an approved review, an unchanged comment closing
// without a request, and the addressed box setting and clearing the
// addressed-by user.
#include "gui/review/CMOXCodeReviewCommentDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

constexpr const char* kMain = "Main";

// Each test builds its own Session, so no review or comment carries over from one test to the
// next. ok becomes true only when the server start, the login, the new review and its file have
// all succeeded; tests check it before they use anything else here.
struct Session {
    Session() {
        // The login is tried only after the server has started, because && stops at the first
        // failure.
        ok = server.Start({"--user", "ann:pw", "--user", "carl:pw", "--line", "mainline Main MID-1", "--line",
                           "file Main/a.txt text 1 0 one\\ntwo\\n"}) &&
             tmoxqtest::LogInToDevServer(doc, server);
        if (!ok) return;
        // The record goes in with 0xFFFFFFFF as its id. The id used from here on is the one
        // CreateCodeReview writes to reviewID, so the file can be added only after that call has
        // returned 0.
        std::unique_ptr<CMOXCodeReview> review(Review(0xFFFFFFFFu, "R", 1, {kAnn}));
        ok = Comms().CreateCodeReview(kMain, *review, reviewID) == 0 &&
             Comms().AddFileToCodeReview(kMain, reviewID, 0, 0xFFFFFFFFu, kMain, "a.txt", Ids({1})) == 0;
        // fileID stays 0 until this runs, and each dialog that is given a review file needs it.
        Refresh();
    }
    CMOXComms& Comms() { return *doc.Comms(); }
    CMOXCodeReviewListController& Controller() { return doc.ClientCache()->Part<CMOXCodeReviewListController>(); }
    // Brings the review from the server into the controller's model and then takes the file's id
    // from the model, not from the server's answer. List positions count from 1, so 1 is the first
    // file; an empty list gives fileID 0.
    void Refresh() {
        Controller().RefreshDataForCodeReview(kMain, reviewID, nullptr);
        CMOXCodeReviewFileListShared files;
        Controller().GetModel().GetCodeReviewFileListForCodeReview(kMain, reviewID, files);
        fileID = files.GetCount() ? files.FetchCodeReviewFileAtNonConst(1)->GetDBRecordID() : 0;
    }
    // The comments the server holds for the file.
    std::unique_ptr<CMOXCodeReviewFileList> Held() {
        // GetCodeReview hands back two objects that the caller has to free. The review is not
        // needed and is deleted; the file list goes to the caller. Both pointers start null, so if
        // the call sets neither, the delete does nothing and the result is an empty pointer.
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        Comms().GetCodeReview(kMain, reviewID, review, files);
        delete review;
        return std::unique_ptr<CMOXCodeReviewFileList>(files);
    }
    // Asks the server again on each call, so a test sees what was really stored and not what the
    // model believes. The reference points into held, which the next call replaces: clone a
    // comment that has to outlive it.
    const CMOXCodeReviewCommentList& HeldComments() {
        held = Held();
        return held->FetchCodeReviewFileByIDNonConst(fileID)->m_comments;
    }
    // Members are destroyed in reverse order, so the document goes while the server is still
    // running. Keep server declared before doc.
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    bool ok = false;
    uint32_t reviewID = 0, fileID = 0;
    std::unique_ptr<CMOXCodeReviewFileList> held;
};

CMOXCodeReviewComment NewComment() {
    CMOXCodeReviewComment comment;
    comment.SetDBRecordID(CMOXCodeReviewCommentDlg::kNewRecord);
    comment.m_author = kAnn;
    comment.m_version = 1;
    comment.m_startLine = 2;
    comment.m_startColumn = 1;
    comment.m_endLine = 2;
    comment.m_endColumn = 4;
    return comment;
}

// OK pressed on the shown dialog; the message boxes it shows, closed.
QStringList PressOK(CMOXCodeReviewCommentDlg& dialog, int& result) {
    // Runs the click while message boxes are collected and returns their texts. result is -1 when
    // the dialog stayed open, as for a refused text, and otherwise the dialog's own result code.
    return tmoxqtest::MessagesDuring([&]() {
        // Starting from Rejected means that an Accepted read below was set by this click.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        dialog.m_buttonOK->click();
        // Has to be read before hide(), after which isVisible() would be false whatever OK had
        // done.
        result = dialog.isVisible() ? -1 : dialog.result();
        dialog.hide();
    });
}

}  // namespace

class CMOXCodeReviewCommentDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void theLimitCountsCharacters() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        // A character outside the basic plane is one character, two UTF-16 units.
        const QString wide = QString::fromUcs4(U"\U0001F600");
        // The third row tells the two ways of counting apart: 4095 letters and one wide character
        // are 4096 characters but 4097 UTF-16 units, and it must be stored. The fourth is 4097
        // characters and must be refused.
        const struct {
            QString text;
            bool stored;
        } rows[] = {{QString(4096, QLatin1Char('a')), true},
                    {QString(4097, QLatin1Char('a')), false},
                    {QString(4095, QLatin1Char('a')) + wide, true},
                    {QString(4096, QLatin1Char('a')) + wide, false}};
        // How many comments the server should hold so far. The rows share one session, so the
        // expected counts are 1, 1, 2, 2: a refused text must leave the number as it was.
        int stored = 0;
        for (const auto& row : rows) {
            CMOXCodeReviewComment comment = NewComment();
            CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, s.fileID, false, &comment);
            dialog.m_editComment->setPlainText(row.text);
            int result = 0;
            const QStringList messages = PressOK(dialog, result);
            if (row.stored) {
                ++stored;
                QCOMPARE(result, int(QDialog::Accepted));
                QVERIFY(messages.isEmpty());
            } else {
                QCOMPARE(messages, QStringList{"Comment must be less than 4097 characters long."});
            }
            QCOMPARE(int(s.HeldComments().GetCount()), stored);
        }
        CMOXCodeReviewComment comment = NewComment();
        CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, s.fileID, false, &comment);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Comment"));
        // isHidden() is asked because this dialog is not shown: isVisible() would be false for
        // each child widget, hidden on purpose or not. Here the argument before the comment is
        // false and the box is hidden; aNewCommentIsStoredWithItsPlace passes true and expects it.
        QVERIFY(dialog.m_checkAddressed->isHidden());
        QCOMPARE(dialog.m_labelCharCount->text(), QStringLiteral("4096"));
        dialog.m_editComment->setPlainText(QString(4100, QLatin1Char('b')));
        // The counter shows what is left of the limit: 4096 - 4100 = -4. The text itself is not
        // cut.
        QCOMPARE(dialog.m_labelCharCount->text(), QStringLiteral("-4"));
    }

    void aNewCommentIsStoredWithItsPlace() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        CMOXCodeReviewComment comment = NewComment();
        CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, s.fileID, true, &comment);
        QVERIFY(!dialog.m_checkAddressed->isHidden());
        // Angle brackets and quotes must come back unchanged, so the text may be neither read as
        // markup nor left escaped on its way to the server and back.
        dialog.m_editComment->setPlainText(QStringLiteral("a <b> \"quoted\" note"));
        int result = 0;
        QVERIFY(PressOK(dialog, result).isEmpty());
        QCOMPARE(result, int(QDialog::Accepted));
        const CMOXCodeReviewCommentList& held = s.HeldComments();
        QCOMPARE(int(held.GetCount()), 1);
        const CMOXCodeReviewComment* stored = held.FetchCodeReviewCommentAtNonConst(1);
        QCOMPARE(ToQString(stored->m_text), QStringLiteral("a <b> \"quoted\" note"));
        QCOMPARE(stored->m_startLine, 2u);
        QCOMPARE(stored->m_endColumn, 4u);
        QVERIFY(!stored->m_addressed);
    }

    void existingComments() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        // Stored through the connection and not through the dialog, so that the steps below start
        // from a comment the server already knows.
        CMOXCodeReviewComment first = NewComment();
        first.m_text = "mine";
        QCOMPARE(s.Comms().AddEditCodeReviewComment(kMain, s.fileID, first), uint8_t(0));
        s.Refresh();
        // Read back to get the id the server gave it, and cloned because later HeldComments()
        // calls replace the list it sits in.
        std::unique_ptr<CMOXCodeReviewComment> mine(s.HeldComments().FetchCodeReviewCommentAtNonConst(1)->Clone());
        // Unchanged: closes without a request (the server's copy is untouched).
        {
            CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, s.fileID, true, mine.get());
            QVERIFY(dialog.windowTitle().startsWith(QStringLiteral("Comment - ann - ")));
            QVERIFY(!dialog.IsReadOnly());
            int result = 0;
            QVERIFY(PressOK(dialog, result).isEmpty());
            QCOMPARE(result, int(QDialog::Accepted));
        }
        // Ticking addressed sends ann as the addressed-by user; unticking clears it.
        for (bool addressed : {true, false}) {
            // Both passes open on the same record, so the second one succeeds only if unticking
            // counts as a change from the state the first pass left.
            CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, s.fileID, true, mine.get());
            dialog.m_checkAddressed->setChecked(addressed);
            int result = 0;
            QVERIFY(PressOK(dialog, result).isEmpty());
            const CMOXCodeReviewComment* stored = s.HeldComments().FetchCodeReviewCommentAtNonConst(1);
            QCOMPARE(stored->m_addressed, addressed);
            // 0xFFFFFFFF stands for no user, so clearing the box must also drop the name and not
            // just the flag.
            QCOMPARE(stored->m_addressedBy, addressed ? kAnn : 0xFFFFFFFFu);
        }
        // Given no review file (a comment listed with a branch file), my own
        // comment is as editable as anywhere: OK and the counter shown.
        {
            CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, 0xFFFFFFFFu, false, mine.get());
            QVERIFY(!dialog.IsReadOnly());
            QVERIFY(!dialog.m_editComment->isReadOnly());
            QVERIFY(!dialog.m_buttonOK->isHidden());
            QVERIFY(!dialog.m_labelCharCount->isHidden());
            QVERIFY(dialog.m_checkAddressed->isEnabled());
        }
        // Someone else's comment, for a user who is no author: read only.
        std::unique_ptr<CMOXCodeReviewComment> carls(mine->Clone());
        carls->m_author = kCarl;
        // The same review id, now with carl as author, while ann stays logged in. It is put into
        // the model only; the server's review is not changed.
        std::unique_ptr<CMOXCodeReview> notMine(Review(s.reviewID, "R", 2, {kCarl}));
        {
            // The files the model already holds are passed back in, so the update changes the
            // review and leaves its file in place.
            CMOXCodeReviewFileListShared files;
            s.Controller().GetModel().GetCodeReviewFileListForCodeReview(kMain, s.reviewID, files);
            std::unique_ptr<CMOXCodeReviewFileList> copy(files.Clone());
            s.Controller().GetModel().UpdateCodeReview(*Mainline(kMain), *notMine, *copy);
        }
        // Two separate reasons for read-only. With status 2, ann opens carl's comment in carl's
        // review; with status 4, approved, she opens her own.
        for (int status : {2, 4}) {
            notMine->m_status = status;
            CMOXCodeReviewFileListShared files;
            s.Controller().GetModel().GetCodeReviewFileListForCodeReview(kMain, s.reviewID, files);
            std::unique_ptr<CMOXCodeReviewFileList> copy(files.Clone());
            // The model has to hold the new status before the dialog is built on it.
            s.Controller().GetModel().UpdateCodeReview(*Mainline(kMain), *notMine, *copy);
            // An approved review is read-only even for the comment's author.
            CMOXCodeReviewComment* shown = status == 4 ? mine.get() : carls.get();
            CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, s.fileID, false, shown);
            QVERIFY(dialog.IsReadOnly());
            QVERIFY(dialog.m_buttonOK->isHidden());
            QVERIFY(dialog.m_labelCharCount->isHidden());
            QVERIFY(!dialog.m_checkAddressed->isEnabled());
        }
    }

    // A picture of a new comment when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        // Checked before the Session is built, so a normal run skips without starting a server.
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s;
        QVERIFY(s.ok);
        CMOXCodeReviewComment comment = NewComment();
        CMOXCodeReviewCommentDlg dialog(nullptr, &s.doc, kMain, s.reviewID, s.fileID, true, &comment);
        dialog.m_editComment->setPlainText("The bound is checked after the read: move the check before it.");
        dialog.show();
        // save() returns false when the picture can't be written, for example because the folder
        // does not exist, and the test then fails.
        QVERIFY(dialog.grab().save(QDir(QString::fromUtf8(folder)).filePath("code-review-comment.png")));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewCommentDlgTest)

#include "CMOXCodeReviewCommentDlg_test.moc"
