// The host remove dialog: the confirmation and the stored destruction follow
// whether destruction is allowed (a stored "destroy" is kept only where it
// was asked about), a declined confirmation ends as cancelled with the set
// unchanged, the mainline's comment minimum keeps it open, Recursive by
// remove type, hosts that choose the changelist later, the mainline that
// requires changelists, OK without a document, and the file list read again
// at every resize.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using D = CVRRemoveFilesReposDlg;

// Gives the whole set as its stored string, so that one comparison covers all the fields written
// there, including those a test did not mean to touch.
QString Written(const CZazoActionOptions& options) {
    CZQString text;
    options.ToString(text);
    return QString::fromUtf8(text.GetSafeStringPtr());
}

// The way back from Written: both go through UTF-8, so text outside ASCII survives the trip.
CZQString Z(const QString& text) { return CZQString(text.toUtf8().constData()); }

// Fills the document's cache with server options and with options for the mainline Main, which
// lets the dialogs here run without a server being started. The optional edit changes the
// mainline's options as they are cached. It is tested first because calling an empty std::function
// throws.
void CacheMain(CMOXClientDoc& doc, const std::function<void(CMOXMainlineOptions&)>& edit = {}) {
    tmoxqtest::CacheServerOptions(doc);
    tmoxqtest::CacheMainMainlineOptions(doc, [&](CMOXMainlineOptions& o) {
        if (edit) edit(o);
    });
}

// A list of count numbered paths, beginning at 1: ManyFiles(2) holds file1.txt and file2.txt in
// the same long folder. resizeRefillsFiles spells these names out, so a change of the pattern has
// to be made there too.
struct ManyFiles : CZQStringList {
    explicit ManyFiles(int count) {
        for (int i = 1; i <= count; ++i)
            AddStringToList(Z(QString("Main/src/some/longer/folder/file%1.txt").arg(i)));
    }
};

}  // namespace

// Two ways to the dialog are used. RunRemove goes through PromptForOptions with a driver that
// presses OK and answers the boxes, for what happens on accept and cancel; the other tests
// construct the dialog themselves and read its controls.
class CZazoRemoveFilesReposDlgTest : public QObject {
    Q_OBJECT

    // Runs the host remove on the set: act acts on the dialog (and presses
    // OK), then the steps answer the boxes. The boxes shown.
    QStringList RunRemove(CMOXClientDoc& doc, int host, D::eRemoveType type, bool destroyAllowed,
                          CZazoRemoveOptions& options, const std::function<void(CZazoRemoveFilesReposDlg&)>& act,
                          std::deque<tmoxqtest::Step> answers, bool& accepted, int& result) {
        const ManyFiles files(2);
        // The act goes in front of the answers because the dialog has to be up, and its OK
        // pressed, before there is a box to answer.
        answers.push_front(tmoxqtest::On<CZazoRemoveFilesReposDlg>(act));
        tmoxqtest::Driver driver(answers);
        const QStringList shown = driver.Run([&] {
            accepted = CZazoRemoveFilesReposDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"),
                                                                  CZQString("Main"), files, type, destroyAllowed,
                                                                  result, &options);
        });
        // A step left over only warns here. The callers find the difference through accepted,
        // result, the boxes shown and the options.
        if (!driver.Done()) qWarning("not every step was taken");
        return shown;
    }

private slots:
    // In the stored string the fifth field is the destroy choice and the sixth the recursive one.
    // The first row goes in with destroy 1 where destruction is not allowed: the question is about
    // removing, and the string comes back with that field 0. The two allowed rows come back as
    // they went in.
    void destructionOnlyWhereAllowed_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("out");
        const QString remove = "Are you sure you want to remove the selected files?";
        const QString destroy = "Are you sure you want to destroy the selected files?";
        QTest::newRow("not allowed, destroy stored") << false << "2;4294967295;0;0;1;0;gone;0;" << remove
                                                     << "&Remove" << "2;4294967295;0;0;0;0;gone;0;";
        QTest::newRow("allowed, destroy stored") << true << "2;4294967295;0;0;1;0;gone;0;" << destroy << "&Destroy"
                                                 << "2;4294967295;0;0;1;0;gone;0;";
        QTest::newRow("allowed, remove stored") << true << "2;4294967295;0;0;0;1;gone;0;" << remove << "&Remove"
                                                << "2;4294967295;0;0;0;1;gone;0;";
    }
    void destructionOnlyWhereAllowed() {
        QFETCH(bool, allowed);
        QFETCH(QString, in);
        QFETCH(QString, button);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoRemoveOptions options{Z(in)};
        // recursiveShown starts as true, the value the test does not want, so it fails as well if
        // the act never ran.
        bool accepted = false, destroyShown = false, recursiveShown = true;
        int result = -1;
        const QStringList shown = RunRemove(doc, 0, D::kRemoveFiles, allowed, options, [&](CZazoRemoveFilesReposDlg& d) {
            destroyShown = d.m_checkDestroy->isChecked();
            // Unlike in the tests that only construct the dialog, isVisible is meaningful here:
            // the act runs while the dialog is on screen.
            recursiveShown = d.m_checkRecursive->isVisible();
            d.m_buttonOK->click();
        }, {tmoxqtest::Answer(button)}, accepted, result);
        QVERIFY(accepted);
        QCOMPARE(result, 1);
        // The destroy box follows the stored value even where destruction is not allowed: in the
        // first row it is checked, and only the question and the string written back leave
        // destroying out.
        QCOMPARE(destroyShown, in.startsWith("2;4294967295;0;0;1;"));
        QVERIFY(!recursiveShown);  // files: the stored value comes back unchanged
        // value(0) gives an empty string when no box was shown, so a missing confirmation fails
        // this comparison instead of reading past the end of the list.
        QTEST(shown.value(0), "question");
        QTEST(Written(options), "out");
    }

    // Both outputs start at values that are not expected, true and -1, so PromptForOptions has to
    // write them. The comment "new" is typed before OK; finding "old" in the set afterwards shows
    // that a declined confirmation copies nothing out.
    void declinedConfirmationCancels() {
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoRemoveOptions options{CZQString("2;4294967295;0;0;0;0;old;0;")};
        bool accepted = true;
        int result = -1;
        RunRemove(doc, 0, D::kRemoveFiles, true, options, [](CZazoRemoveFilesReposDlg& d) {
            d.m_editComments->setPlainText("new");
            d.m_buttonOK->click();
        }, {tmoxqtest::Answer("&Cancel")}, accepted, result);
        QVERIFY(!accepted);
        QCOMPARE(result, 0);
        QCOMPARE(Written(options), QString("2;4294967295;0;0;0;0;old;0;"));
    }

    // The mainline's minimum for a remove keeps the dialog open after its box.
    void commentMinimumKeepsOpen() {
        CMOXClientDoc doc;
        // The minimum is inclusive: "abc" with 3 characters is refused, "abcde" with exactly 5
        // passes.
        CacheMain(doc, [](CMOXMainlineOptions& o) { o.m_minCommentLengthForRemove = 5; });
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        bool accepted = false, openAfterShort = false;
        int result = -1;
        const QStringList shown = RunRemove(doc, 0, D::kRemoveFiles, true, options, [&](CZazoRemoveFilesReposDlg& d) {
            d.m_editComments->setPlainText("abc");
            d.m_buttonOK->click();
            // Read once the click has returned, which is after the box about the short comment was
            // answered. The answers are therefore in order: OK for that box, then Remove for the
            // confirmation the second click brings up.
            openAfterShort = d.isVisible();
            d.m_editComments->setPlainText("abcde");
            d.m_buttonOK->click();
        }, {tmoxqtest::Answer("OK"), tmoxqtest::Answer("&Remove")}, accepted, result);
        QVERIFY(openAfterShort);
        QVERIFY(accepted);
        QCOMPARE(shown.value(0), QString("Comments must be at least 5 characters long."));
        QCOMPARE(QString::fromUtf8(options.GetRemoveOptions()->GetComment().GetSafeStringPtr()), QString("abcde"));
    }

    // Recursive: shown for repositories, changeable for one repository only.
    void recursiveByType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("files") << int(D::kRemoveFiles) << false << false;
        QTest::newRow("repository") << int(D::kRemoveRepository) << true << true;
        QTest::newRow("files and repositories") << int(D::kRemoveFilesAndRepos) << true << false;
    }
    // The stored set has Recursive on. The box has to stay checked, and has to be copied out as
    // on, for all three types, including the one that hides it and the one that disables it.
    void recursiveByType() {
        QFETCH(int, type);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoRemoveOptions options{CZQString("2;4294967295;0;0;0;1;;0;")};
        const ManyFiles files(1);
        CZazoRemoveFilesReposDlg dialog(nullptr, &doc, 0, &options, CZQString("Main"), CZQString("Main"), &files,
                                        static_cast<D::eRemoveType>(type), true);
        QTEST(!dialog.m_checkRecursive->isHidden(), "shown");
        // For plain files the box is hidden, so its enabled state is left unchecked there and the
        // "enabled" value of that row is not used.
        if (type != D::kRemoveFiles) QTEST(dialog.m_checkRecursive->isEnabled(), "enabled");
        QVERIFY(dialog.m_checkRecursive->isChecked());
        // A separate set receives the copy, so the flag read below has come through CopyTo and not
        // from the set the dialog was opened with.
        CZazoRemoveOptions out{CMOXDialogDefaults()};
        QVERIFY(dialog.CopyTo(&out));
        QVERIFY(out.GetRemoveOptions()->m_forceRecursive);
    }

    // Hosts 2 and 3 ask nothing: a checked changelist box gives id 0.
    void changelistChosenLater_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<uint>("id");
        QTest::newRow("host 3, checked") << 3 << true << 0u;
        QTest::newRow("host 2, checked") << 2 << true << 0u;
        QTest::newRow("host 2, unchecked") << 2 << false << uint(CZazoActionOptions::kNoChangelist);
    }
    void changelistChosenLater() {
        QFETCH(int, host);
        QFETCH(bool, checked);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        bool accepted = false;
        int result = -1;
        const QStringList shown = RunRemove(doc, host, D::kRemoveFiles, true, options, [&](CZazoRemoveFilesReposDlg& d) {
            // Set in every row, on or off, so the outcome does not depend on how the dialog first
            // shows the box.
            d.m_checkCheckInChangelist->setChecked(checked);
            d.m_buttonOK->click();
        }, {}, accepted, result);
        QVERIFY(accepted);
        // No answers are given to the driver, and none may be needed: for these hosts OK closes
        // the dialog without the confirmation that host 0 asks for.
        QVERIFY(shown.isEmpty());
        QTEST(uint(options.GetChangelistID()), "id");
    }

    // Rule 1 checks the box but leaves it changeable, and rule 2 disables it. A stored id decides
    // the check mark on its own: with id 9 the box is checked even under rule 2, where the user
    // cannot turn it off.
    void changelistBoxByRule_data() {
        QTest::addColumn<int>("use");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        const uint none = CZazoActionOptions::kNoChangelist;
        QTest::newRow("free") << 0 << none << false << true;
        QTest::newRow("must") << 1 << none << true << true;
        QTest::newRow("cannot") << 2 << none << false << false;
        QTest::newRow("stored") << 0 << 9u << true << true;
        QTest::newRow("stored, cannot") << 2 << 9u << true << false;
    }
    void changelistBoxByRule() {
        QFETCH(int, use);
        QFETCH(uint, stored);
        CMOXClientDoc doc;
        CacheMain(doc, [use](CMOXMainlineOptions& o) { o.m_changelistUseOption = static_cast<int16_t>(use); });
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        // Has to come before the dialog is constructed, as the box takes its state from the set at
        // that point.
        options.SetChangelistID(stored);
        const ManyFiles files(1);
        CZazoRemoveFilesReposDlg dialog(nullptr, &doc, 0, &options, CZQString("Main"), CZQString("Main"), &files,
                                        D::kRemoveFiles, true);
        QTEST(dialog.m_checkCheckInChangelist->isChecked(), "checked");
        // WA_ForceDisabled says that the box itself was disabled. isEnabled would also be false
        // when merely a parent is disabled, and would then not tell the rule apart from the state
        // of the section around it.
        QTEST(!dialog.m_checkCheckInChangelist->testAttribute(Qt::WA_ForceDisabled), "enabled");
    }

    // Without a document OK does nothing: the dialog stays open.
    void okWithoutDocumentStaysOpen() {
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        const ManyFiles files(1);
        CZazoRemoveFilesReposDlg dialog(nullptr, nullptr, 0, &options, CZQString("Main"), CZQString("Main"), &files,
                                        D::kRemoveFiles, true);
        // Shown with show() and not exec(), so control comes back here and the button can be
        // clicked without a driver.
        dialog.show();
        dialog.m_buttonOK->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

    // Every resize fills the files field again from the caller's list.
    void resizeRefillsFiles() {
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        // Not const, as elsewhere, because it grows later in the test. The dialog is given its
        // address and reads it again on resize, so the list has to live at least as long as the
        // dialog.
        ManyFiles files(3);
        CZazoRemoveFilesReposDlg dialog(nullptr, &doc, 0, &options, CZQString("Main"), CZQString("Main"), &files,
                                        D::kRemoveFiles, true);
        dialog.show();
        const QString joined = "Main/src/some/longer/folder/file1.txt, Main/src/some/longer/folder/file2.txt, "
                               "Main/src/some/longer/folder/file3.txt";
        QCOMPARE(dialog.m_editFiles->text(), joined);
        files.AddStringToList(CZQString("Main/later.txt"));
        // The list has gained an entry and the field is now empty, so the text expected after the
        // resize can only come from reading the list anew, not from text the dialog kept.
        dialog.m_editFiles->clear();
        dialog.resize(dialog.width() + 20, dialog.height());  // a shown widget hears its resize at once
        QCOMPARE(dialog.m_editFiles->text(), joined + ", Main/later.txt");
        if (!dialog.grab().save(tmoxqtest::TestOutputPath("integration-host-remove.png"))) qWarning("no picture");
    }
};

TMOX_QTEST_CLASS(CZazoRemoveFilesReposDlgTest)
#include "CZazoRemoveFilesReposDlg_test.moc"
