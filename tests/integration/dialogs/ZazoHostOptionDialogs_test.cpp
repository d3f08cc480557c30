// The host option dialogs (get, check-out, undo check-out, remove) by host
// kind: which controls a host sees, that a hidden Cancel no longer cancels,
// the title bar without its close button, the Recursive box the caller
// enables, an option set of another class showing nothing, and Cancel
// leaving the set as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/dialogs/CZazoUndoCheckoutDlg.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/options/CZazoUndoCheckoutOptions.h"
#include "integration/paths/CZazoLocationData.h"
#include "records/CMOXDialogDefaults.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// Asks isHidden() and not isVisible(): the table tests build a dialog without showing it, and a
// child of an unshown window is never visible in Qt. isHidden() looks only at the widget's own
// state, so hiding a container around the control would go unnoticed here.
bool Shown(const QWidget* widget) { return !widget->isHidden(); }
// Reads the flags the dialog asked for, not what the desktop really paints, so it works on a
// dialog that was never shown.
bool HasCloseButton(const QWidget* dialog) { return dialog->windowFlags() & Qt::WindowCloseButtonHint; }

// The document with Main's options in its cache (no server needed).
void CacheMain(CMOXClientDoc& doc) {
    // Both caches are filled before a dialog is built on the document. The empty callback receives
    // Main's options by reference and changes nothing in them.
    tmoxqtest::CacheServerOptions(doc);
    tmoxqtest::CacheMainMainlineOptions(doc, [](CMOXMainlineOptions&) {});
}

// Two files of Main, as a host names them.
struct Files : CZQStringList {
    // Filling the list in the constructor lets a test declare it const in one line. The order
    // counts: the Get test expects the text "Main/a.txt, Main/b.txt".
    Files() {
        AddStringToList(CZQString("Main/a.txt"));
        AddStringToList(CZQString("Main/b.txt"));
    }
};

// Turns a whole option set into one string, so a single comparison covers everything the set
// writes out. The QString copies the text, since the buffer belongs to a local that is gone after
// the return.
QString Written(const CZazoActionOptions& options) {
    CZQString text;
    options.ToString(text);
    return QString::fromUtf8(text.GetSafeStringPtr());
}

// The kinds every table covers, and the row name of one.
const int kHosts[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 12};
// Returns the bytes by value. The callers take constData() inside the newRow() statement, where
// the temporary still lives; keeping that pointer in a variable for later would leave it dangling.
QByteArray HostRow(int host) { return QString("host %1").arg(host).toUtf8(); }

}  // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row of
// that table. Slots without such a partner run once. No slot relies on another: each builds its
// own document, options and dialogs.
class ZazoHostOptionDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Expected controls of the Get dialog. The rows are matched to kHosts by position, not by host
    // number: the ninth row, index 8, belongs to host 9 and the tenth to host 12.
    void getControlsByHost_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("recursiveShown");
        QTest::addColumn<bool>("recursiveEnabled");
        QTest::addColumn<bool>("filesShown");
        QTest::addColumn<bool>("locationShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("closeButton");
        // Columns in the order declared above. For host 6, {true, false, true, false, false,
        // false} reads: Recursive shown but disabled, files shown, no location, no Cancel, no
        // close button.
        const bool rows[][6] = {
            {true, true, true, false, true, true},    {false, true, true, true, true, true},
            {true, false, false, false, true, true},  {true, false, false, false, false, true},
            {true, false, true, false, true, true},   {true, true, true, false, true, true},
            {true, false, true, false, false, false}, {true, false, true, false, true, true},
            {true, true, true, false, true, true},    {true, true, true, false, true, true},
        };
        // The bound 10 is the length of both kHosts and rows. A new host needs an entry in kHosts,
        // a row at the same position in all four tables and a higher bound in each of their loops;
        // a missing row would be read past the end of the array.
        for (int i = 0; i < 10; ++i)
            QTest::newRow(HostRow(kHosts[i]).constData()) << kHosts[i] << rows[i][0] << rows[i][1] << rows[i][2] << rows[i][3]
                                              << rows[i][4] << rows[i][5];
    }
    // Checks the Get dialog as its constructor leaves it; the dialog is never run.
    void getControlsByHost() {
        QFETCH(int, host);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoGetOptions options{CMOXDialogDefaults()};
        // Set before the dialog is built, so that the box coming up unticked for host 1 must be
        // the dialog's doing and not the option's value.
        options.GetGetOptions()->m_recursive = true;
        const Files files;
        // The files go in as a pointer to a local list, which is declared before the dialog and so
        // outlives it.
        CZazoGetFilesDlg dialog(nullptr, &doc, host, &options, CZQString("Main"), CZQString("Main"), &files,
                                CZQString());
        // QTEST compares with the named column of the current row, which is why only the host is
        // fetched by hand above.
        QTEST(Shown(dialog.m_checkRecursive), "recursiveShown");
        QTEST(dialog.m_checkRecursive->isEnabled(), "recursiveEnabled");
        // Host 1 is the one kind that hides the box here, and it also unticks it, although the
        // options ask for recursive. Hosts that merely disable the box keep the tick.
        QCOMPARE(dialog.m_checkRecursive->isChecked(), host != 1);
        QTEST(Shown(dialog.m_editFiles), "filesShown");
        QTEST(Shown(dialog.m_labelFiles), "filesShown");
        // The edit and its Browse button share one column because they appear together, for host 1
        // alone.
        QTEST(Shown(dialog.m_editLocation), "locationShown");
        QTEST(Shown(dialog.m_buttonBrowse), "locationShown");
        QTEST(Shown(dialog.m_buttonCancel), "cancelShown");
        QTEST(HasCloseButton(&dialog), "closeButton");
        // Compared for every host, so the field is filled even where it is hidden, as for hosts 2
        // and 3.
        QCOMPARE(dialog.m_editFiles->text(), QString("Main/a.txt, Main/b.txt"));
    }

    // Expected controls of the check-out dialog. It differs from Get in more than the extra
    // columns: hosts 4 and 7 have Recursive enabled here but disabled there.
    void checkoutControlsByHost_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("recursiveShown");
        QTest::addColumn<bool>("recursiveEnabled");
        QTest::addColumn<bool>("filesAndCommentsShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<QString>("changelistBox");
        // text() returns a label with its ampersand, the mark of the shortcut letter, so the
        // expected strings must carry it too.
        const QString full = "Chec&k in as part of the following changelist:";
        const QString shortened = "Chec&k in as part of a changelist";
        // The last column is no control state: it picks the changelist label, true for the
        // shortened one. It is true for hosts 2 and 3, the same two whose files and comments are
        // hidden, and the label without "following" and the colon goes with the missing name box.
        const bool rows[][6] = {
            {true, true, true, true, true, false},    {false, true, true, true, true, false},
            {true, false, false, true, true, true},   {true, false, false, false, true, true},
            {true, true, true, true, true, false},    {true, true, true, true, true, false},
            {true, false, true, false, false, false}, {true, true, true, true, true, false},
            {true, true, true, true, true, false},    {true, true, true, true, true, false},
        };
        for (int i = 0; i < 10; ++i)
            QTest::newRow(HostRow(kHosts[i]).constData()) << kHosts[i] << rows[i][0] << rows[i][1] << rows[i][2] << rows[i][3]
                                              << rows[i][4] << (rows[i][5] ? shortened : full);
    }
    // Checks the check-out dialog straight after construction, like the Get test, with the
    // changelist label, dialog type and title added.
    void checkoutControlsByHost() {
        QFETCH(int, host);
        QFETCH(bool, filesAndCommentsShown);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        options.GetCheckOutOptions()->m_recursive = true;
        const Files files;
        CZazoCheckoutFilesDlg dialog(nullptr, &doc, host, &options, CZQString("Main"), CZQString("Main"), &files,
                                     CZQString());
        QTEST(Shown(dialog.m_checkRecursive), "recursiveShown");
        QTEST(dialog.m_checkRecursive->isEnabled(), "recursiveEnabled");
        QCOMPARE(dialog.m_checkRecursive->isChecked(), host != 1);
        // The casts give the braced list one element type; with edits, labels and a combo box
        // mixed, the loop could not deduce it.
        for (QWidget* row : {static_cast<QWidget*>(dialog.m_editFiles), static_cast<QWidget*>(dialog.m_labelFiles),
                             static_cast<QWidget*>(dialog.m_texteditComments),
                             static_cast<QWidget*>(dialog.m_labelComments),
                             static_cast<QWidget*>(dialog.m_comboChangelistName)})
            QCOMPARE(Shown(row), filesAndCommentsShown);
        QTEST(Shown(dialog.m_buttonCancel), "cancelShown");
        QTEST(HasCloseButton(&dialog), "closeButton");
        QTEST(dialog.m_checkCheckInChangelist->text(), "changelistBox");
        // The hosts with the reduced layout, 2 and 3, report a dialog type of their own.
        QCOMPARE(dialog.GetDialogType(), host == 2 || host == 3 ? kMOXDialogType_CheckOutZAZO : kMOXDialogType_CheckOut);
        QCOMPARE(dialog.windowTitle(), QString("Check Out Files"));
        // grab() renders the dialog without showing it. Because of the short circuit only host 3
        // is drawn, and a picture that can't be saved gives a warning, not a failed test.
        if (host == 3 && !dialog.grab().save(tmoxqtest::TestOutputPath("integration-host-checkout-msscci.png")))
            qWarning("no picture");
    }

    // Expected controls of the undo dialog. Recursive is shown for hosts 4, 5, 7 and 9 only, far
    // fewer than in Get and check-out, and there is no column for its enabled state.
    void undoControlsByHost_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("recursiveShown");
        QTest::addColumn<bool>("filesShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("closeButton");
        const bool rows[][4] = {
            {false, true, true, true}, {false, true, true, true},  {false, false, true, true},
            {false, false, false, true}, {true, true, true, true},  {true, true, true, true},
            {false, true, false, false}, {true, true, true, true},  {true, true, true, true},
            {false, true, true, true},
        };
        for (int i = 0; i < 10; ++i)
            QTest::newRow(HostRow(kHosts[i]).constData()) << kHosts[i] << rows[i][0] << rows[i][1] << rows[i][2] << rows[i][3];
    }
    void undoControlsByHost() {
        QFETCH(int, host);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoUndoCheckoutOptions options{CMOXDialogDefaults()};
        // Takes the place of m_recursive in the two tests above: set first, so that the tick
        // checked below has something to come from.
        options.GetUndoCheckOutOptions()->m_firstFlag = true;
        const Files files;
        CZazoUndoCheckoutDlg dialog(nullptr, &doc, host, &options, CZQString("Main"), &files, CZQString());
        dialog.InitializeCtrls();  // as the run starts
        QTEST(Shown(dialog.m_checkRecursive), "recursiveShown");
        // Hidden does not mean unticked: hosts 0, 2, 3, 6 and 12 hide the box and still keep the
        // tick, and host 1 alone clears it.
        QCOMPARE(dialog.m_checkRecursive->isChecked(), host != 1);
        QTEST(Shown(dialog.m_editFiles), "filesShown");
        QTEST(Shown(dialog.m_labelFiles), "filesShown");
        QTEST(Shown(dialog.m_buttonCancel), "cancelShown");
        QTEST(HasCloseButton(&dialog), "closeButton");
        // Compares two truth values, so it works both ways: host 6 must be at least 600 wide, and
        // every other host must have a smaller minimum.
        QCOMPARE(dialog.minimumWidth() >= 600, host == 6);
        QCOMPARE(dialog.m_editBranch->text(), QString("Main"));
    }

    // Expected controls of the remove dialog. Recursive has no column, since the test expects it
    // hidden for every host.
    void removeControlsByHost_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<bool>("filesAndCommentsShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<bool>("closeButton");
        const bool rows[][3] = {
            {true, true, true},  {true, true, true},   {false, true, true}, {false, false, true}, {true, true, true},
            {true, true, true},  {true, false, false}, {true, true, true},  {true, true, true},   {true, true, true},
        };
        for (int i = 0; i < 10; ++i)
            QTest::newRow(HostRow(kHosts[i]).constData()) << kHosts[i] << rows[i][0] << rows[i][1] << rows[i][2];
    }
    // One column, filesAndCommentsShown, drives three checks: the visible rows, the label text and
    // the dialog type. All three change together for hosts 2 and 3.
    void removeControlsByHost() {
        QFETCH(int, host);
        QFETCH(bool, filesAndCommentsShown);
        CMOXClientDoc doc;
        CacheMain(doc);
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        const Files files;
        CZazoRemoveFilesReposDlg dialog(nullptr, &doc, host, &options, CZQString("Main"), CZQString("Main"), &files,
                                        CVRRemoveFilesReposDlg::kRemoveFiles, true);
        for (QWidget* row : {static_cast<QWidget*>(dialog.m_editFiles), static_cast<QWidget*>(dialog.m_labelFiles),
                             static_cast<QWidget*>(dialog.m_editComments),
                             static_cast<QWidget*>(dialog.m_labelComments),
                             static_cast<QWidget*>(dialog.m_comboChangelistName)})
            QCOMPARE(Shown(row), filesAndCommentsShown);
        QCOMPARE(dialog.m_checkCheckInChangelist->text(),
                 filesAndCommentsShown ? QString("&Remove as part of the following changelist:")
                                       : QString("&Remove as part of a changelist"));
        QTEST(Shown(dialog.m_buttonCancel), "cancelShown");
        QTEST(HasCloseButton(&dialog), "closeButton");
        QCOMPARE(dialog.GetDialogType(), filesAndCommentsShown ? kMOXDialogType_RemoveFiles : kMOXDialogType_RemoveZAZO);
        QVERIFY(!Shown(dialog.m_checkRecursive));  // files have no recursive removal
    }

    // Hosts without Cancel: clicking the hidden button does not end the
    // dialog; OK still does, and the options come back.
    void hiddenCancelDoesNotCancel_data() {
        // Hosts 3 and 6 are the ones with cancelShown false in all four tables. They differ in the
        // close button, which host 3 keeps and host 6 lacks.
        QTest::addColumn<int>("host");
        QTest::newRow("host 3") << 3;
        QTest::newRow("host 6") << 6;
    }
    void hiddenCancelDoesNotCancel() {
        QFETCH(int, host);
        CMOXClientDoc doc;
        CacheMain(doc);
        const Files files;
        // click() also works on a hidden button, as Qt ignores it only on a disabled one. The
        // state must be read between the two clicks, because OK closes the dialog as well.
        // isVisible() fits here, since the dialog is running and ending it would hide it.
        auto clickBoth = [](QPushButton* cancel, QPushButton* ok, QDialog& dialog, bool& stillOpen) {
            cancel->click();
            stillOpen = dialog.isVisible();
            ok->click();
        };
        bool stillOpen = false;
        // Starts at -1, neither the 1 of OK nor the 0 of Cancel, so the comparison in the first
        // block shows that the call wrote it.
        int result = -1;
        {
            CZazoGetOptions options{CMOXDialogDefaults()};
            // The clicks are set up before the call, because PromptForOptions returns only after
            // its dialog has ended; code placed behind it would come too late. The handler takes
            // the concrete dialog type to reach its buttons.
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([&](CZazoGetFilesDlg& d) {
                clickBoth(d.m_buttonCancel, d.m_buttonOK, d, stillOpen);
            })});
            bool accepted = false;
            driver.Run([&] {
                accepted = CZazoGetFilesDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"),
                                                              CZQString("Main"), files, result, &options, true);
            });
            QVERIFY(stillOpen);
            QVERIFY(accepted);
            QCOMPARE(result, 1);
        }
        {
            CZazoCheckoutOptions options{CMOXDialogDefaults()};
            // Reset before each dialog, or the true left by the one before would hide a Cancel
            // that closes this one.
            stillOpen = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckoutFilesDlg>([&](CZazoCheckoutFilesDlg& d) {
                clickBoth(d.m_buttonCancel, d.m_buttonOK, d, stillOpen);
            })});
            bool accepted = false;
            driver.Run([&] {
                accepted = CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"), files,
                                                                   result, &options, true, CZQString("Main"));
            });
            QVERIFY(stillOpen);
            QVERIFY(accepted);
        }
        {
            CZazoUndoCheckoutOptions options{CMOXDialogDefaults()};
            stillOpen = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoUndoCheckoutDlg>([&](CZazoUndoCheckoutDlg& d) {
                clickBoth(d.m_buttonCancel, d.m_buttonOK, d, stillOpen);
            })});
            bool accepted = false;
            driver.Run([&] {
                accepted = CZazoUndoCheckoutDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"), files,
                                                                  result, &options, true);
            });
            QVERIFY(stillOpen);
            QVERIFY(accepted);
        }
        {
            CZazoRemoveOptions options{CMOXDialogDefaults()};
            stillOpen = false;
            // The steps are collected in a variable first because their number depends on the
            // host.
            std::deque<tmoxqtest::Step> steps{tmoxqtest::On<CZazoRemoveFilesReposDlg>(
                [&](CZazoRemoveFilesReposDlg& d) { clickBoth(d.m_buttonCancel, d.m_buttonOK, d, stillOpen); })};
            // For host 6 an answer to a further question is queued after OK, for host 3 none. So
            // the run has two steps for host 6 and one for host 3.
            if (host != 3) steps.push_back(tmoxqtest::Answer("&Remove"));
            tmoxqtest::Driver driver(steps);
            bool accepted = false;
            driver.Run([&] {
                accepted = CZazoRemoveFilesReposDlg::PromptForOptions(
                    nullptr, &doc, host, CZQString("Main"), CZQString("Main"), files,
                    CVRRemoveFilesReposDlg::kRemoveFiles, false, result, &options);
            });
            QVERIFY(stillOpen);
            QVERIFY(accepted);
            // The other blocks can do without this check, as their single step sets stillOpen.
            // Here the queued answer leaves no other trace of having been used.
            QVERIFY(driver.Done());
        }
    }

    // The caller's flag decides whether Recursive can be changed, unless
    // the host hides it.
    void recursiveFromCallerFlag() {
        CMOXClientDoc doc;
        CacheMain(doc);
        const Files files;
        // Host 0 hides Recursive in the undo dialog, 4 and 5 show it. Host 4 also has the Get box
        // disabled after plain construction, so finding it enabled with the flag true shows that
        // PromptForOptions applies the flag on top.
        for (int host : {0, 4, 5}) {
            for (bool flag : {false, true}) {
                // Starts as the opposite of what is expected, so a Get step that never ran fails
                // the test. With flag true it goes from false to true in the Get step, and stays
                // true only if the boxes of the next two dialogs are enabled as well.
                bool enabled = !flag, shown = false;
                CZazoGetOptions get{CMOXDialogDefaults()};
                CZazoCheckoutOptions checkout{CMOXDialogDefaults()};
                CZazoUndoCheckoutOptions undo{CMOXDialogDefaults()};
                int result = -1;
                tmoxqtest::Driver driver(
                    {tmoxqtest::On<CZazoGetFilesDlg>([&](CZazoGetFilesDlg& d) {
                         enabled = d.m_checkRecursive->isEnabled();
                         // Ends this dialog so that the next call in the same run can open its
                         // own. The options are of no interest here.
                         d.reject();
                     }),
                     tmoxqtest::On<CZazoCheckoutFilesDlg>([&](CZazoCheckoutFilesDlg& d) {
                         enabled = enabled && d.m_checkRecursive->isEnabled() == flag;
                         d.reject();
                     }),
                     tmoxqtest::On<CZazoUndoCheckoutDlg>([&](CZazoUndoCheckoutDlg& d) {
                         enabled = enabled && d.m_checkRecursive->isEnabled() == flag;
                         // isVisible() can be asked because the dialog is on screen at this
                         // moment.
                         shown = d.m_checkRecursive->isVisible();
                         d.reject();
                     })});
                // The three calls come in the order of the steps above: Get, check-out, undo.
                driver.Run([&] {
                    CZazoGetFilesDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"), CZQString("Main"),
                                                       files, result, &get, flag);
                    CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"), files, result,
                                                            &checkout, flag, CZQString("Main"));
                    CZazoUndoCheckoutDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"), files, result,
                                                           &undo, flag);
                });
                QVERIFY(driver.Done());
                QCOMPARE(enabled, flag);
                QCOMPARE(shown, host != 0);
            }
        }
    }

    // A set of another class: false, nothing shown, the result untouched.
    void foreignOptionSetShowsNothing() {
        // Covers all four dialogs, and for the first three also ZQPromptForOptions, each with a
        // set that belongs to another dialog or with none.
        CMOXClientDoc doc;
        CacheMain(doc);
        const Files files;
        CZazoUndoCheckoutOptions undo{CMOXDialogDefaults()};
        CZazoGetOptions get{CMOXDialogDefaults()};
        CZazoLocationDataList locations;
        // The start values 7, "/kept" and true are there to be recognised afterwards: a call that
        // wrote its outputs before looking at the set would most likely replace one of them.
        int result = 7;
        CZQString location("/kept");
        bool shift = true;
        // No steps are queued, as no dialog is expected.
        tmoxqtest::Driver driver({});
        int shownDialogs = 0;
        driver.Run([&] {
            // Each bool adds 0 or 1, so a sum of 0 means that every call returned false.
            shownDialogs += CZazoGetFilesDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"), CZQString("Main"),
                                                               files, result, &undo, true);
            // A null pointer stands in the place of the option set here, and is expected to be
            // turned down like a set of the wrong class.
            shownDialogs += CZazoGetFilesDlg::ZQPromptForOptions(nullptr, &doc, locations, &shift, location, result,
                                                                 nullptr);
            shownDialogs += CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"), files,
                                                                    result, &get, true, CZQString("Main"));
            shownDialogs +=
                CZazoCheckoutFilesDlg::ZQPromptForOptions(nullptr, &doc, locations, &shift, result, &undo);
            shownDialogs += CZazoUndoCheckoutDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"), files, result,
                                                                   &get, true);
            shownDialogs += CZazoUndoCheckoutDlg::ZQPromptForOptions(nullptr, &doc, locations, &shift, result, &get);
            shownDialogs += CZazoRemoveFilesReposDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"),
                                                                       CZQString("Main"), files,
                                                                       CVRRemoveFilesReposDlg::kRemoveFiles, true,
                                                                       result, &get);
        });
        QCOMPARE(shownDialogs, 0);
        QCOMPARE(result, 7);
        QCOMPARE(QString(location.GetSafeStringPtr()), QString("/kept"));
        QVERIFY(shift);
    }

    // Cancel (or the title bar's close) gives false, result 0 and the set
    // as it came, whatever the user changed first.
    void cancelKeepsTheSet() {
        CMOXClientDoc doc;
        CacheMain(doc);
        const Files files;
        const CZQString stored("4;4294967295;0;0;1;0;1;0;0;0;2;1;;;0;2;");
        // Built from stored text and not from defaults, so the set has contents of its own to
        // lose.
        CZazoGetOptions get(stored);
        // Taken from the set after it was read, not from the stored text, so the final comparison
        // does not depend on both being spelled the same.
        const QString before = Written(get);
        int result = -1;
        // Three controls are changed before Cancel. A dialog that wrote changes into the set as
        // they were made would show up in the comparison below. Host 0 shows its Cancel, so this
        // click does end the dialog, unlike the hidden one of hosts 3 and 6.
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([](CZazoGetFilesDlg& d) {
            d.m_checkRecursive->setChecked(false);
            d.m_checkForce->setChecked(true);
            d.m_comboWritableFiles->setCurrentIndex(1);
            d.m_buttonCancel->click();
        })});
        // Starts as true, the opposite of what is expected, so the check can't pass on the start
        // value.
        bool accepted = true;
        driver.Run([&] {
            accepted = CZazoGetFilesDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"), CZQString("Main"),
                                                          files, result, &get, true);
        });
        QVERIFY(!accepted);
        QCOMPARE(result, 0);
        QCOMPARE(Written(get), before);
    }
};

// The moc output included below is needed because a class with Q_OBJECT is defined in this .cpp;
// without it the meta-object code would be missing when linking.
TMOX_QTEST_CLASS(ZazoHostOptionDialogsTest)
#include "ZazoHostOptionDialogs_test.moc"
