// The host check-out and remove dialogs against the devserver: ann's
// pending changelists of the branch are listed once by name however often
// the changelist box is toggled, the one chosen (or made through "<New
// changelist>", then listed and current) comes back in the option set, and a
// changelist whose issue links clash with the repository's tracker settings
// is refused.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "comms/CMOXComms.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXDialogDefaults.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

// Returns the entry texts in row order, so a caller comparing the result checks the sorting as
// well as the content.
QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
}

// Toggles the box a few times, picks "Zeta" and presses OK; the entries
// seen and Zeta's id.
void PickZeta(QCheckBox* box, QComboBox* combo, QPushButton* ok, QStringList& seen, uint& zeta) {
    // Each pass really changes the state, so the dialog reacts four times. A list that was
    // refilled without being emptied would show its entries more than once in seen. Four is even,
    // so the box ends as it began, and the next line makes sure it is ticked whichever state that
    // was.
    for (int i = 0; i < 4; ++i) box->setChecked(!box->isChecked());
    box->setChecked(true);
    seen = Entries(combo);
    // findText gives -1 when there is no such entry. Then zeta becomes 0 and setCurrentIndex(-1)
    // leaves nothing selected, so callers have to check that Zeta was really listed before they
    // trust a matching id.
    const int row = combo->findText("Zeta");
    zeta = row >= 0 ? combo->itemData(row).toUInt() : 0;
    combo->setCurrentIndex(row);
    ok->click();
}

}  // namespace

// The tests that log in through m_server share its data, and Qt Test runs the slots in the order
// they are declared. What checkoutMakesANewChangelist creates is therefore still there for
// removeListsAndKeepsTheChoice, while checkoutListsAndKeepsTheChoice has to come before it because
// it expects an exact list. The conflict test runs on a session of its own and leaves this server
// alone.
class CZazoHostChangelistsTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;
    bool m_started = false;
    QtInitCapsule m_capsule;  // the library's Qt runtime, as a host's calls run

private slots:
    void initTestCase() {
        m_capsule.init();
        // Zeta is given ahead of Alpha so that a list reading Alpha, Zeta cannot just be the order
        // of entry. Done is committed, which gives the dialogs something they have to leave out.
        m_started = m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                    "file Main/a.txt text 1 0 a\\n", "--line",
                                    "changelist Main Main ann pending 1000 Zeta", "--line",
                                    "changelist Main Main ann pending 1001 Alpha", "--line",
                                    "changelist Main Main ann committed 1002 Done"});
        // A failure here makes Qt Test skip the test slots, so none of them has to ask again
        // whether the server is up.
        QVERIFY2(m_started, m_server.error().c_str());
    }

    void cleanupTestCase() { m_capsule.uninit(); }

    // The exact comparison holds only while the server has no pending changelists but the two
    // given at the start. A test that adds one belongs after this slot.
    void checkoutListsAndKeepsTheChoice() {
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, m_server));
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        CZQStringList files;
        files.AddStringToList(CZQString("Main/a.txt"));
        QStringList seen;
        uint zeta = 0;
        int result = -1;
        // PromptForOptions does not return until its dialog closes, so the clicks are made by a
        // step that the driver runs while the dialog is up.
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckoutFilesDlg>([&](CZazoCheckoutFilesDlg& d) {
            PickZeta(d.m_checkCheckInChangelist, d.m_comboChangelistName, d.m_buttonOK, seen, zeta);
        })});
        bool accepted = false;
        const QStringList boxes = driver.Run([&] {
            accepted = CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"), files, result,
                                                               &options, true, CZQString("Main"));
        });
        // Run hands back the texts of message boxes, as the refused row of the conflict test
        // shows. An empty list means the choice went through without a complaint.
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QVERIFY(accepted);
        QCOMPARE(seen, (QStringList{"<New changelist>", "Alpha", "Zeta"}));
        // PickZeta reports a missing entry as 0. Without this check, an id of 0 in the options
        // would pass the next comparison.
        QVERIFY(zeta != 0);
        QCOMPARE(uint(options.GetChangelistID()), zeta);
        QVERIFY(options.GetUseChangelist());
    }

    // "<New changelist>": the changelist dialog makes it on the server and
    // its id comes back; cancelling that dialog keeps the check-out open.
    // The tracker's add-in is offered no attaching there.
    void checkoutMakesANewChangelist_data() {
        QTest::addColumn<int>("host");
        QTest::addColumn<QString>("name");
        // The rows need different names because both run against the same server. With one shared
        // name, the search at the end of the second row could find the first row's changelist.
        QTest::newRow("host 0") << 0 << "Host work";
        QTest::newRow("host 1") << 1 << "Tracker work";
    }
    void checkoutMakesANewChangelist() {
        QFETCH(int, host);
        QFETCH(QString, name);
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, m_server));
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        CZQStringList files;
        files.AddStringToList(CZQString("Main/a.txt"));
        // Both flags start at the value that fails the test, so a step that never ran cannot look
        // like a success.
        bool openAfterCancel = false, attachOffered = true;
        int result = -1;
        // Points at a dialog that exists only during PromptForOptions, so it may be used inside
        // the steps but not after Run.
        CZazoCheckoutFilesDlg* checkout = nullptr;
        QString current;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CZazoCheckoutFilesDlg>([&](CZazoCheckoutFilesDlg& d) {
                 checkout = &d;
                 // What the list box shows once the choice is taken.
                 QObject::connect(&d, &QDialog::accepted,
                                  [&d, &current] { current = d.m_comboChangelistName->currentText(); });
                 d.m_checkCheckInChangelist->setChecked(true);
                 // Row 0 is "<New changelist>", the entry that makes OK open the changelist
                 // dialog.
                 d.m_comboChangelistName->setCurrentIndex(0);
                 d.m_buttonOK->click();
             }),
             tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) { d.reject(); }),
             [&](QWidget* modal) {
                 // On<> would accept another dialog of the same class. Comparing pointers proves
                 // that it is the first check-out dialog that is still open after the cancel.
                 if (modal != checkout) return false;
                 openAfterCancel = checkout->isVisible();
                 tmoxqtest::ActFromTheEventLoop(checkout, [checkout]() { checkout->m_buttonOK->click(); });
                 return true;
             },
             tmoxqtest::On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                 // A button that is absent, hidden or disabled counts as not offered. The null
                 // test has to come first, since the other two calls go through the pointer.
                 attachOffered = d.m_buttonAttach && d.m_buttonAttach->isVisible() && d.m_buttonAttach->isEnabled();
                 d.m_editName->setText(name);
                 d.m_buttonOk->click();
             })});
        bool accepted = false;
        driver.Run([&] {
            accepted = CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &doc, host, CZQString("Main"), files, result,
                                                               &options, true, CZQString("Main"));
        });
        QVERIFY(driver.Done());
        QVERIFY(openAfterCancel);
        QVERIFY(accepted);
        if (host == 1) QVERIFY(!attachOffered);
        // The call hands its list back through raw, and the unique_ptr then deletes it. If raw
        // stays null, the loop below is skipped and made remains 0, which fails the check after
        // it.
        CMOXChangelistList* raw = nullptr;
        doc.Comms()->GetChangelistsForDialogCombo(raw, CZQString("Main"), CZQString("Main"), nullptr);
        std::unique_ptr<CMOXChangelistList> pending(raw);
        uint made = 0;
        // The list counts from 1: with three entries, i runs 1, 2, 3, so the bound is <= and index
        // 0 is not asked for.
        for (uint32_t i = 1; pending && i <= pending->GetCount(); ++i)
            if (QString::fromUtf8(pending->FetchChangelistAt(i)->m_name.GetSafeStringPtr()) == name)
                made = pending->FetchChangelistAt(i)->GetDBRecordID();
        QVERIFY(made != 0);
        QCOMPARE(uint(options.GetChangelistID()), made);
        // current was copied on the accepted signal, because the combo box is gone once
        // PromptForOptions has returned.
        QCOMPARE(current, name);
    }

    // A pending changelist linked through the connection "Main Tracker":
    // with the integration on and Main fixed to another connection the
    // choice is refused with the conflict, the dialog stays open and the
    // choice is reset; fixed to that connection, it is taken.
    void checkoutRefusesAConflictingChangelist_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("refused");
        // The rows differ only in the connection at the end of the setting. The changelist is
        // linked through "Main Tracker", so "Other Tracker" clashes and "Main Tracker" agrees.
        QTest::newRow("fixed to another connection") << "integration Main fixed 1 1 1 Other Tracker" << true;
        QTest::newRow("fixed to the attached one") << "integration Main fixed 1 1 1 Main Tracker" << false;
    }
    void checkoutRefusesAConflictingChangelist() {
        QFETCH(QString, setting);
        QFETCH(bool, refused);
        // A separate server per row keeps the tracker setting and the linked changelist out of the
        // shared one.
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 1000 one\\n", setting.toStdString()});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        uint32_t linked = 0xFFFFFFFFu;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "linked", linked, "Main")), 0);
        CMOXAttachActionList attach;
        auto* action = new CMOXAttachAction(linked, 101, CZQString("Main"));
        action->m_trackerDatabase.SetConnectionName("Main Tracker");
        attach.AddAttachActionToList(action);
        uint8_t attachStatus = 0;
        CZQString attachError;
        QCOMPARE(int(s.doc.Comms()->AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0)),
                 0);
        s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
        // Switches the integration on in this client's cached options, so it has to follow the
        // login and precede the dialog.
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;

        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        CZQStringList files;
        files.AddStringToList(CZQString("Main/a.txt"));
        bool openAfterOK = false;
        uint chosenAfterOK = 0;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckoutFilesDlg>([&](CZazoCheckoutFilesDlg& d) {
            d.m_checkCheckInChangelist->setChecked(true);
            d.m_comboChangelistName->setCurrentIndex(d.m_comboChangelistName->findText("linked"));
            d.m_buttonOK->click();
            // click() returns after the dialog has dealt with OK, including a refusal message, so
            // visibility tells refused from taken. The chosen id is read here as well, while the
            // dialog still exists.
            openAfterOK = d.isVisible();
            chosenAfterOK = d.GetChosenChangelistId();
            // A refused dialog stays open, and PromptForOptions would not return unless something
            // closed it.
            if (openAfterOK) d.m_buttonCancel->click();
        })});
        bool accepted = false;
        const QStringList boxes = driver.Run([&] {
            accepted = CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &s.doc, 0, CZQString("Main"), files, result,
                                                               &options, true, CZQString("Main"));
        });
        QCOMPARE(openAfterOK, refused);
        QCOMPARE(accepted, !refused);
        if (refused) {
            QCOMPARE(boxes, QStringList{"You cannot attach the selected files because the Pelcor ALM integration "
                                        "settings conflict with issues that are currently attached to the "
                                        "changelist."});
            // The reset must show in both places: in the dialog straight after the refusal, and in
            // the option set after Cancel.
            QCOMPARE(chosenAfterOK, uint(CZazoActionOptions::kNoChangelist));
            QCOMPARE(uint(options.GetChangelistID()), uint(CZazoActionOptions::kNoChangelist));
        } else {
            QVERIFY(boxes.isEmpty());
            QCOMPARE(uint(options.GetChangelistID()), uint(linked));
        }
    }

    void removeListsAndKeepsTheChoice() {
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, m_server));
        CZazoRemoveOptions options{CMOXDialogDefaults()};
        CZQStringList files;
        files.AddStringToList(CZQString("Main/a.txt"));
        QStringList seen;
        uint zeta = 0;
        int result = -1;
        // Two steps are needed here: OK in the remove dialog brings up a question, which the
        // second step answers with "&Remove".
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoRemoveFilesReposDlg>([&](CZazoRemoveFilesReposDlg& d) {
                                      PickZeta(d.m_checkCheckInChangelist, d.m_comboChangelistName, d.m_buttonOK,
                                               seen, zeta);
                                  }),
                                  tmoxqtest::Answer("&Remove")});
        bool accepted = false;
        driver.Run([&] {
            accepted = CZazoRemoveFilesReposDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"),
                                                                  CZQString("Main"), files,
                                                                  CVRRemoveFilesReposDlg::kRemoveFiles, true, result,
                                                                  &options);
        });
        // Fails if the question never came up, as its step would then be left over.
        QVERIFY(driver.Done());
        QVERIFY(accepted);
        // The changelists made above are listed too: every one once, by name.
        QCOMPARE(seen.value(0), QString("<New changelist>"));
        // Row 0 is cut off because "<New changelist>" stands first whatever the sorting. With the
        // names made above, the rest should read Alpha, Host work, Tracker work, Zeta.
        QStringList names = seen.mid(1), sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        // removeDuplicates changes names in place and returns how many it took out, so it comes
        // after the order check. A result of 0 means that each name was listed once.
        QCOMPARE(names.removeDuplicates(), 0);
        QVERIFY(names.contains("Alpha") && names.contains("Zeta") && !names.contains("Done"));
        QCOMPARE(uint(options.GetChangelistID()), zeta);
    }
};

TMOX_QTEST_CLASS(CZazoHostChangelistsTest)
#include "CZazoHostChangelists_test.moc"
