// The host check-out and undo check-out dialogs: option strings in and
// out (the comment stored as typed), the comment limit counted in the bytes
// that are stored, the changelist box by the mainline's rule and the stored
// choice, hosts that choose the changelist later getting id 0 without a
// changelist dialog, the tracker's references, and an undo whose "Make
// files writable" is disabled storing false.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEventOptions.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Drives the check-out and undo check-out dialogs from option strings to the options they store. A
// test fills a CMOXClientDoc's cache with server and mainline options, builds an options object,
// and hands a Driver the step that will act on the dialog; the prompt call then opens the dialog,
// the step presses a button, and the test compares the options and any message boxes. The
// changelist box rules are read from a dialog that is built but not run. Written and Z convert
// between the library's strings and QString by way of UTF-8.
QString Written(const CZazoActionOptions& options) {
    CZQString text;
    options.ToString(text);
    return QString::fromUtf8(text.GetSafeStringPtr());
}

CZQString Z(const QString& text) { return CZQString(text.toUtf8().constData()); }

// Main's options in the cache, its changelist rule as given.
void CacheMain(CMOXClientDoc& doc, int16_t changelistUse = 0) {
    tmoxqtest::CacheServerOptions(doc);
    tmoxqtest::CacheMainMainlineOptions(
        doc, [changelistUse](CMOXMainlineOptions& o) { o.m_changelistUseOption = changelistUse; });
}

// Each reference, such as "Main::Main/a.c::/w", is parsed before it joins the list. A failed
// QVERIFY in a helper returns from the helper alone: the test is marked as failed, but its caller
// runs on with a shorter list.
void Fill(CZazoLocationDataList& list, const QStringList& references) {
    for (const QString& reference : references) {
        auto* data = new CZazoLocationData_Brindel(Z(reference));
        data->ParseLocationInfo();
        QVERIFY(list.AddZazoLocationDataToList(data));
    }
}

// Gives the widget's row in its parent's grid, or -1 when the parent's layout is no grid or does
// not hold the widget directly. The widget must have a parent, as that pointer is used unchecked.
// The tests use it to check that one control sits in the row right below another.
int RowOf(QWidget* widget) {
    auto* grid = qobject_cast<QGridLayout*>(widget->parentWidget()->layout());
    int row = -1, column = 0, rowSpan = 0, columnSpan = 0;
    if (grid && grid->indexOf(widget) >= 0)
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return row;
}

struct OneFile : CZQStringList {
    OneFile() { AddStringToList(CZQString("Main/a.txt")); }
};

}  // namespace

class CZazoCheckoutFilesDlgTest : public QObject {
    Q_OBJECT

    // Runs the host check-out on the set; act acts on the dialog and
    // presses a button itself. The message boxes shown.
    QStringList RunCheckout(CMOXClientDoc& doc, int host, CZazoCheckoutOptions& options,
                            const std::function<void(CZazoCheckoutFilesDlg&)>& act, bool& accepted, int& result) {
        const OneFile files;
        // The step is registered before the prompt is called, because the prompt does not return
        // until the dialog is closed. The step therefore has to close it, by OK or Cancel, in
        // every case.
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckoutFilesDlg>(act)});
        return driver.Run([&] {
            accepted = CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"), files, result,
                                                               &options, true, CZQString("Main"));
        });
    }

private slots:
    void checkoutOptionStringRoundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The two spaces before, inside and the one after the comment must come back unchanged,
        // which shows that the text is neither trimmed nor squeezed on its way through the dialog.
        QTest::newRow("flags, lists and a comment with white space around it")
            << "6;4294967295;0;0;1;1;0;2;1;  keep  it ;0;" << "6;4294967295;0;0;1;1;0;2;1;  keep  it ;0;";
        QTest::newRow("other values") << "6;4294967295;0;0;0;0;1;1;2;;0;" << "6;4294967295;0;0;0;0;1;1;2;;0;";
    }
    void checkoutOptionStringRoundTrip() {
        QFETCH(QString, in);
        CMOXClientDoc doc;
        CacheMain(doc);
        // The second row stores a check-out that is not exclusive, a 0 in the sixth field. On a
        // mainline without shared check-outs that field would be stored as 1 and the string would
        // not come back the same, so the mainline has to allow them.
        tmoxqtest::CacheMainMainlineOptions(doc, [](CMOXMainlineOptions& o) { o.m_allowMultiUserCheckout = true; });
        CZazoCheckoutOptions options{Z(in)};
        bool accepted = false;
        // Starts at a value the call is not expected to give, so the 1 checked below must have
        // been written by the prompt.
        int result = -1;
        RunCheckout(doc, 0, options, [](CZazoCheckoutFilesDlg& d) { d.m_buttonOK->click(); }, accepted, result);
        QVERIFY(accepted);
        QCOMPARE(result, 1);
        QTEST(Written(options), "out");
        QCOMPARE(options.GetWritableFilesAnswer(), options.GetCheckOutOptions()->m_writableFileOperation);
    }

    // A mainline that allows no shared check-outs: the stored "not
    // exclusive" does not unlock the box, and exclusive is stored.
    void exclusiveLockedByMainline() {
        CMOXClientDoc doc;
        tmoxqtest::CacheServerOptions(doc);
        tmoxqtest::CacheMainMainlineOptions(doc, [](CMOXMainlineOptions& o) { o.m_allowMultiUserCheckout = false; });
        CZazoCheckoutOptions options{CZQString("6;4294967295;0;0;0;0;0;0;0;;0;")};
        // Both flags start as the opposite of what is expected, so a step that never ran cannot
        // pass the test.
        bool accepted = false, shownChecked = false, shownEnabled = true;
        int result = -1;
        RunCheckout(doc, 0, options, [&](CZazoCheckoutFilesDlg& d) {
            shownChecked = d.m_checkExclusiveCheckout->isChecked();
            shownEnabled = d.m_checkExclusiveCheckout->isEnabled();
            d.m_buttonOK->click();
        }, accepted, result);
        QVERIFY(accepted);
        QVERIFY(shownChecked);
        QVERIFY(!shownEnabled);
        // Against the string put in, only the sixth field differs: the stored 0 has become 1.
        QCOMPARE(Written(options), QString("6;4294967295;0;0;0;1;0;0;0;;0;"));
    }

    // The comment in characters, white space at its ends not counted: 4096
    // pass (stored as typed), 4097 are refused with the box and the dialog
    // stays open; a hidden comment is not checked.
    void commentLimitInCharacters_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("refused");
        const QString e = QString::fromUtf8("\xC3\xA9");  // two bytes
        QTest::newRow("4096 characters") << 0 << QString(4096, 'x') << false;
        QTest::newRow("4097 characters") << 0 << QString(4097, 'x') << true;
        // These 4096 characters are 8192 bytes of UTF-8 and still pass, so this limit counts
        // characters and not bytes.
        QTest::newRow("4096 two-byte characters") << 0 << e.repeated(4096) << false;
        QTest::newRow("4097 two-byte characters") << 0 << e.repeated(4097) << true;
        QTest::newRow("4096 and white space around") << 0 << " " + QString(4096, 'x') + " " << false;
        QTest::newRow("4097 and white space around") << 0 << "\n" + QString(4097, 'x') + " " << true;
        // Host 2 hides the comment box. The 5000 characters set by the test are neither refused
        // nor cut: the last check of the test expects all of them in the options.
        QTest::newRow("hidden comments box") << 2 << QString(5000, 'x') << false;
    }
    void commentLimitInCharacters() {
        QFETCH(int, host);
        QFETCH(QString, comment);
        QFETCH(bool, refused);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        bool accepted = false, openAfterOK = false;
        int result = -1;
        const QStringList boxes = RunCheckout(doc, host, options, [&](CZazoCheckoutFilesDlg& d) {
            d.m_texteditComments->setPlainText(comment);
            d.m_buttonOK->click();
            // A click on OK is handled before click returns, so visibility tells at once whether
            // the comment was refused. A refused dialog is still open and must be cancelled, or
            // the prompt would never return.
            openAfterOK = d.isVisible();
            if (openAfterOK) d.m_buttonCancel->click();
        }, accepted, result);
        QCOMPARE(openAfterOK, refused);
        QCOMPARE(accepted, !refused);
        QCOMPARE(boxes, refused ? QStringList{"Comments must be less than 4097 characters long."} : QStringList());
        // The comparison is with the text as typed, including the white space that the limit
        // leaves out of its count.
        if (!refused) QCOMPARE(QString::fromUtf8(options.GetCheckOutOptions()->GetComment().GetSafeStringPtr()), comment);
    }

    // A comment the host stored that holds a right-to-left override and an
    // escape sequence shows escaped; left as it shows, the host gets its own
    // bytes back (the limit counts those, not the longer shown form); typed
    // over, the typed text.
    void aStoredCommentShowsEscapedAndComesBackRaw() {
        // The bytes E2 80 AE are the right-to-left override U+202E and 1B is the escape character.
        // The shown text spells out both, but the line break between them stays a real line break.
        const QByteArray hostile = "merged \xE2\x80\xAE" "txt.exe\n\x1B[2J";
        // 4094 letters and two escape characters make 4096 stored bytes. Each escape character
        // shows as four characters, so the box holds 4094 + 8 = 4102; a limit applied to the shown
        // text would refuse this comment although nobody edited it.
        QByteArray full(4096 - 2, 'x');
        full += "\x1B\x1B";  // 4096 stored bytes, more shown
        const struct Row {
            const char* what;
            QByteArray stored;
            QString shown;
            QString typed;  // empty: left as it shows
            QByteArray expected;
        } rows[] = {
            {"left as it shows", hostile, QString::fromUtf8("merged \\u{202E}txt.exe\n\\x1B[2J"), QString(), hostile},
            {"4096 stored bytes", full, QString(4094, 'x') + "\\x1B\\x1B", QString(), full},
            {"typed over", hostile, QString::fromUtf8("merged \\u{202E}txt.exe\n\\x1B[2J"), "mine", "mine"},
        };
        for (const Row& row : rows) {
            CMOXClientDoc doc;
            CacheMain(doc);
            CZazoCheckoutOptions options{CMOXDialogDefaults()};
            options.GetCheckOutOptions()->SetComment(CZQString(row.stored.constData()));
            bool accepted = false;
            int result = -1;
            QString shown;
            const QStringList boxes = RunCheckout(doc, 0, options, [&](CZazoCheckoutFilesDlg& d) {
                // The text is read before anything is typed over it, so the expected shown form is
                // checked in the typed row too.
                shown = d.m_texteditComments->toPlainText();
                if (!row.typed.isEmpty()) d.m_texteditComments->setPlainText(row.typed);
                d.m_buttonOK->click();
                // If the comment is refused, the dialog is cancelled and the checks below report
                // the row; without this the test would hang in the open dialog.
                if (d.isVisible()) d.m_buttonCancel->click();
            }, accepted, result);
            QVERIFY2(boxes.isEmpty(), row.what);
            QVERIFY2(accepted, row.what);
            QVERIFY2(shown == row.shown, row.what);
            QVERIFY2(QByteArray(options.GetCheckOutOptions()->GetComment().GetSafeStringPtr()) == row.expected, row.what);
        }
    }

    // Hosts that choose the changelist later: a checked box gives id 0 and
    // no changelist dialog; an unchecked one gives none.
    void changelistChosenLater_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<uint>("id");
        // Id 0 is not the same as no changelist: it is stored together with the use flag set,
        // while an unchecked box stores kNoChangelist with the flag off.
        QTest::newRow("host 2, checked") << 2 << true << 0u;
        QTest::newRow("host 3, checked") << 3 << true << 0u;
        QTest::newRow("host 3, unchecked") << 3 << false << uint(CZazoActionOptions::kNoChangelist);
        QTest::newRow("host 0, unchecked") << 0 << false << uint(CZazoActionOptions::kNoChangelist);
    }
    void changelistChosenLater() {
        QFETCH(int, host);
        QFETCH(bool, checked);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        bool accepted = false;
        int result = -1;
        const QStringList boxes = RunCheckout(doc, host, options, [&](CZazoCheckoutFilesDlg& d) {
            d.m_checkCheckInChangelist->setChecked(checked);
            d.m_buttonOK->click();
        }, accepted, result);
        QVERIFY(accepted);
        // No box may appear on the way: with a checked box and hosts 2 and 3 the dialog closes on
        // OK without asking for a changelist.
        QVERIFY(boxes.isEmpty());
        QTEST(uint(options.GetChangelistID()), "id");
        QCOMPARE(options.GetUseChangelist(), checked);
    }

    // The changelist box: a stored changelist, the mainline's rule (1 must,
    // 2 cannot) and the use flag; where changelists cannot be used the box
    // is only open while the flag is set.
    void changelistBoxByRule_data() {
        QTest::addColumn<int>("use");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<bool>("useFlag");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("viewPendingEnabled");
        const uint none = CZazoActionOptions::kNoChangelist;
        QTest::newRow("free, nothing stored") << 0 << none << false << false << true << false;
        QTest::newRow("free, flag") << 0 << none << true << true << true << true;
        // A stored id is enough to check the box: 7 does so although the use flag is false.
        QTest::newRow("free, stored id") << 0 << 7u << false << true << true << true;
        // Where a changelist is a must, the box starts checked but is still enabled, so its state
        // alone does not show the rule.
        QTest::newRow("must") << 1 << none << false << true << true << true;
        QTest::newRow("cannot") << 2 << none << false << false << false << false;
        // Checked, the box opens the view-pending box too.
        QTest::newRow("cannot, flag") << 2 << none << true << true << true << true;
    }
    void changelistBoxByRule() {
        QFETCH(int, use);
        QFETCH(uint, stored);
        QFETCH(bool, useFlag);
        CMOXClientDoc doc;
        CacheMain(doc, static_cast<int16_t>(use));
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        options.SetChangelistID(stored);
        options.SetUseChangelist(useFlag);
        options.SetShowPendingChangelists(true);
        const OneFile files;
        // The dialog is built but never run, since the test reads just the state its constructor
        // sets up from the options and the cached mainline rule.
        CZazoCheckoutFilesDlg dialog(nullptr, &doc, 0, &options, CZQString("Main"), CZQString("Main"), &files,
                                     CZQString());
        QTEST(dialog.m_checkCheckInChangelist->isChecked(), "checked");
        QTEST(dialog.m_checkCheckInChangelist->isEnabled(), "enabled");
        // Asks whether the box itself was disabled. isEnabled would also be false when merely a
        // parent widget is disabled, and that would hide the state this column is about.
        QTEST(!dialog.m_checkShowPendingChangelistsAfter->testAttribute(Qt::WA_ForceDisabled), "viewPendingEnabled");
    }

    // The tracker's references: the Shift-only box after the comments, no
    // Recursive, and the changelist section closed when the references
    // span branches.
    void checkoutTrackerReferences_data() {
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<bool>("sectionEnabled");
        QTest::newRow("one branch") << QStringList{"Main::Main/a.c::/w", "Main::Main/b.c::/w"} << true;
        // The first part of a reference names the branch: Main and Dev differ here, while both
        // references of the row above start with Main.
        QTest::newRow("two branches") << QStringList{"Main::Main/a.c::/w", "Dev::Main/b.c::/d"} << false;
    }
    void checkoutTrackerReferences() {
        QFETCH(QStringList, references);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoLocationDataList locations;
        Fill(locations, references);
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        bool shift = false, sectionEnabled = false, recursiveEnabled = true, afterComments = false;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckoutFilesDlg>([&](CZazoCheckoutFilesDlg& d) {
            sectionEnabled = d.m_frameChangelist->isEnabled();
            // Visibility is true only while the dialog is on screen, so this is read inside the
            // step. A box that is hidden or disabled counts as not usable.
            recursiveEnabled = d.m_checkRecursive->isVisible() && d.m_checkRecursive->isEnabled();
            afterComments = RowOf(d.m_checkShowOnlyOnShift) == RowOf(d.m_texteditComments) + 1;
            d.m_checkShowOnlyOnShift->setChecked(true);
            d.m_buttonOK->click();
        })});
        bool accepted = false;
        driver.Run([&] {
            // The Shift choice comes back through the pointer: it goes in as false, the step
            // checks the box, and it must be true after OK.
            accepted = CZazoCheckoutFilesDlg::ZQPromptForOptions(nullptr, &doc, locations, &shift, result, &options);
        });
        QVERIFY(accepted);
        QTEST(sectionEnabled, "sectionEnabled");
        QVERIFY(!recursiveEnabled);
        QVERIFY(afterComments);
        QVERIFY(shift);
    }

    void undoOptionStringRoundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("latest version, writable") << "7;4294967295;0;0;1;1;1;" << "7;4294967295;0;0;1;1;1;";
        QTest::newRow("original version") << "7;4294967295;0;0;0;0;0;" << "7;4294967295;0;0;0;0;0;";
        // Leaving the local file disables "Make files writable": false is stored.
        QTest::newRow("leave local file, writable shown") << "7;4294967295;0;0;1;2;1;" << "7;4294967295;0;0;1;2;0;";
    }
    void undoOptionStringRoundTrip() {
        QFETCH(QString, in);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoUndoCheckoutOptions options{Z(in)};
        const OneFile files;
        bool writableShownChecked = false, accepted = false;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoUndoCheckoutDlg>([&](CZazoUndoCheckoutDlg& d) {
            // Read before OK is pressed, because the check mark and the stored value can differ.
            // In the third row the box is shown checked, as the incoming 1 asks, yet 0 is stored.
            writableShownChecked = d.m_checkMakeWritable->isChecked();
            d.m_buttonOK->click();
        })});
        driver.Run([&] {
            accepted = CZazoUndoCheckoutDlg::PromptForOptions(nullptr, &doc, 4, CZQString("Main"), files, result,
                                                              &options, true);
        });
        QVERIFY(accepted);
        QCOMPARE(result, 1);
        // The last field of the incoming string is the writable flag, so a string that ends in
        // ";1;" must show a checked box in all three rows.
        QCOMPARE(writableShownChecked, in.endsWith(";1;"));
        QTEST(Written(options), "out");
    }

    void undoTrackerReferences() {
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoLocationDataList locations;
        Fill(locations, {"Main::Main/a.c::/w"});
        CZazoUndoCheckoutOptions options{CMOXDialogDefaults()};
        bool shiftShown = false, afterFiles = false, recursiveShown = true;
        QString files;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoUndoCheckoutDlg>([&](CZazoUndoCheckoutDlg& d) {
            shiftShown = d.m_checkShowOnlyOnShift->isVisible() && !d.m_checkShowOnlyOnShift->isChecked();
            afterFiles = RowOf(d.m_checkShowOnlyOnShift) == RowOf(d.m_editFiles) + 1;
            recursiveShown = d.m_checkRecursive->isVisible();
            // The text is copied out while the dialog exists. It is the middle part of the
            // reference: "Main::Main/a.c::/w" shows as "Main/a.c".
            files = d.m_editFiles->text();
            d.m_checkShowOnlyOnShift->setChecked(true);
            d.m_buttonOK->click();
        })});
        bool accepted = false;
        driver.Run([&] {
            // The Shift pointer is null this time: the box must still be shown, start unchecked,
            // and let itself be checked, and OK must go through with nowhere to store the choice.
            accepted = CZazoUndoCheckoutDlg::ZQPromptForOptions(nullptr, &doc, locations, nullptr, result, &options);
        });
        QVERIFY(accepted);
        QVERIFY(shiftShown);
        QVERIFY(afterFiles);
        QVERIFY(!recursiveShown);
        QCOMPARE(files, QString("Main/a.c"));
    }
};

TMOX_QTEST_CLASS(CZazoCheckoutFilesDlgTest)
#include "CZazoCheckoutFilesDlg_test.moc"
