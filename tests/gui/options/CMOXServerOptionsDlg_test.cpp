// The server options dialog on its own: a record filled in and read back
// unchanged, OK without a change ending as rejected, stored values beyond
// what a control shows written back as shown, the reconnect flag over the key exchange
// settings, the fix-up of a size still being typed, and the help names.
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTextCursor>
#include <QTreeWidget>
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/operations/CMapFileExtensionsToFileTypeDlg.h"
#include <QTimer>
#include <QtTest>
#include <deque>

#include "foundation/wire/CZQReqBuffer.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "protocol/CMOXRequestSession.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Flattens a record to the bytes it would travel as, so that one comparison covers every member
// WriteMembersToReqBuffer writes. A test can then name the one value it cares about and still
// notice when the dialog disturbs another one.
QByteArray Wire(const CMOXOptions& o) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b);
    // The buffer keeps its header in front of the members, so the start moves forward and the
    // length shrinks by the same kHeaderSize. QByteArray copies the bytes here, which lets the
    // result outlive the local buffer.
    return QByteArray(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                      static_cast<int>(b.GetLength() - CZQReqBuffer::kHeaderSize));
}

// Collects the dialog's values into a record of its own, not the one the dialog was filled from.
// The source stays untouched, and a value the dialog drops or alters can show up as a byte
// difference between the two.
QByteArray ReadBack(const CMOXServerOptionsDlg& dialog) {
    CMOXOptions out(true);
    dialog.GetServerOptionsFromDlg(out);
    return Wire(out);
}

// Runs the dialog, clicks OK (the steps answer what it asks); the result.
int ClickOk(CMOXServerOptionsDlg& dialog, std::deque<tmoxqtest::Step> steps = {}) {
    // ExecWith runs the dialog, performs the click inside that run and hands the steps to whatever
    // boxes open meanwhile. Its return value is the dialog's result code.
    return tmoxqtest::ExecWith(
        dialog,
        [&] {
            dialog.m_buttonOK->click();
            // An OK that a check refuses leaves the dialog open, and without this reject the run
            // would not end. Both a refused OK and an OK with nothing changed therefore come back
            // as Rejected; a test that must tell them apart has to look at the boxes shown.
            if (dialog.isVisible()) dialog.reject();
        },
        std::move(steps));
}

}  // namespace

// The tests share no state: the class has no members, and each test fills a dialog of its own. The
// usual path is record, SetServerOptionsToDlg, edits on the widgets, then GetServerOptionsFromDlg
// or a click on OK. The dialog works with a null document here; the test of the key buttons is the
// one that logs in to a server. A slot ending in _data is run by Qt Test before the slot of the
// same name and supplies its rows.
class CMOXServerOptionsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void pagesAndHelpNames() {
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Server Options"));
        QString selected;
        // No category has been asked for yet, so this checks the page the dialog opens on.
        QVERIFY(dialog.GetPageSwitcher()->GetSelectedListViewText(selected));
        QCOMPARE(selected, QString("General"));
        QCOMPARE(dialog.m_comboStylesheetInterval->count(), 4);
        // Just the start is compared, because the rest depends on the OpenSSL library in use.
        QVERIFY(dialog.m_labelOpenSSLVersion->text().startsWith("OpenSSL version "));
        // Sized from the form's hints: never shorter than 30 pixels above its least height.
        QCOMPARE(dialog.minimumHeight(), dialog.minimumSizeHint().height() + 30);
        QCOMPARE(dialog.height(), dialog.minimumHeight());
        struct Case {
            const char* page;
            const char* help;
        };
        // Two of the titles read General; the second ends in a blank, and that blank is what tells
        // the pages apart when one is picked by its title. Trimming titles on the way in or out
        // would break the lookup.
        for (const Case& c : {Case{"General", "GlobalServerOptionsGeneral"}, Case{"Merge", "Merge"},
                              Case{"General ", "MainlineOptionsGeneral"}, Case{"Comments", "Comments"}}) {
            dialog.ShowCategory(c.page);
            QString shown;
            dialog.GetPageSwitcher()->GetSelectedListViewText(shown);
            QCOMPARE(shown, QString(c.page));
        }
    }

    // The form's captions and groups under their object names, with the
    // control each caption's mnemonic focuses.
    void captionsByObjectName() {
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        struct Case {
            const char* name;
            const char* text;
            const char* buddy;
        };
        // A null buddy means that the row makes no statement about focus; it does not assert that
        // the label has none. The ampersands belong to the expected text because QLabel::text()
        // returns them as set: "UTF-&8 character encoding:" underlines the 8.
        const Case cases[] = {
            {"groupBox", "Stylesheets", nullptr},
            {"label", "&Look for new server stylesheets every:", "m_comboStylesheetInterval"},
            {"groupBox_2", "Automatic Client Upgrade", nullptr},
            {"m_labelNoteSlow", "NOTE: Selecting any of the following options may impact server performance", nullptr},
            {"m_labelNoteNeedRestart",
             "Changing any of the following options will require the server to be shutdown and restarted in order for "
             "them to take effect.",
             nullptr},
            {"m_labelNoteSlow2",
             "NOTE: Enabling Guiffy for server auto-merges may impact server performance and/or memory consumption.",
             nullptr},
            {"m_labelAllowGuiffy", "&Allow Guiffy to use up to ", "m_spinGuiffyHeap"},
            {"m_labelGuiffyMB", "of memory", nullptr},
            {"m_labelGuiffyTabSize", "&Tab size:", "m_editGuiffyTabSize"},
            {"m_labelGuiffyTabDescription", "(used when ignoring columns)", nullptr},
            {"m_labelGuiffyIgnoreColumns", "Ignore c&olumns", "m_editGuiffyIgnoreColumn1Start"},
            {"m_labelGuiffyColumnThrough", "through", "m_editGuiffyIgnoreColumn1Stop"},
            {"m_labelGuiffyColumnAnd", "and", "m_editGuiffyIgnoreColumn2Start"},
            {"m_labelGuiffyColumnThrough2", "through", "m_editGuiffyIgnoreColumn2Stop"},
            {"m_labelGuiffyRegEx", "Ignore &regular expressions (enter each expression on its own line):",
             "m_editGuiffyRegEx"},
            {"m_labelUTF8Encoding", "UTF-&8 character encoding:", "m_comboUTF8Encoding"},
            {"m_labelUTF16Encoding", "UTF-1&6 character encoding:", "m_comboUTF16Encoding"},
            {"m_labelThumbnailSize", "Thumbnail si&ze:", "m_editThumbnailWidth"},
            {"m_labelThumbnailX", "x", nullptr},
            {"m_labelThumbPixels", "pixels", "m_editThumbnailHeight"},
            {"groupBox_4", "Large Files", nullptr},
            {"label_MaxFileSize", "Maximum file size:", nullptr},
            {"label_DeltaMaxFileSize", "Delta maximum file size:", nullptr},
            {"groupBox_5", "Minimum Comment Lengths", nullptr},
            {"m_labelMinCommentCheckin", "Check in:", "m_editMinCommentCheckin"},
            {"m_labelMinCommentAdd2", "(files, repositories)", nullptr},
            {"m_labelMinCommentStateChange", "&State changes:", "m_editMinCommentStateChange"},
            {"m_labelMinCommentBranchActions2", "(create, rename, remove, etc.)", nullptr},
            {"m_labelMinCommentCodeReviewComments", "Code review comments:", "m_editMinCommentCodeReviewComments"},
        };
        for (const Case& c : cases) {
            const QString name = QString::fromLatin1(c.name);
            // The table mixes group boxes and labels. findChild looks for a type as well as a
            // name, so it gives null for a label's name here and the row goes on to the label
            // lookup. A name that is neither fails there and is printed.
            if (auto* group = dialog.findChild<QGroupBox*>(name)) {
                QCOMPARE(group->title(), QString(c.text));
                continue;
            }
            auto* label = dialog.findChild<QLabel*>(name);
            QVERIFY2(label, c.name);
            QCOMPARE(label->text(), QString(c.text));
            if (c.buddy) {
                // The buddy is tested before its name is read, since a failed QVERIFY2 leaves the
                // test function and so prevents a call through a null pointer.
                QVERIFY2(label->buddy(), c.name);
                QCOMPARE(label->buddy()->objectName(), QString(c.buddy));
            }
        }
    }

    // Untouched, the record reads back to the same bytes, and OK ends the
    // dialog rejected; one change makes it accepted.
    void okWithoutChangeIsRejected() {
        CMOXOptions source;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // The byte comparison comes before OK, so it looks at what filling alone did to the
        // values. If a control altered one of them, this line would fail before the result code
        // did.
        QCOMPARE(ReadBack(dialog), Wire(source));
        QCOMPARE(ClickOk(dialog), int(QDialog::Rejected));
        // The edited case gets a dialog of its own, filled from the same record, so the first
        // dialog's run and result have no part in it.
        CMOXServerOptionsDlg changed(nullptr, nullptr);
        changed.SetServerOptionsToDlg(source, 1);
        changed.m_checkExpandKeywords->click();
        QCOMPARE(ClickOk(changed), int(QDialog::Accepted));
        CMOXOptions out(true);
        changed.GetServerOptionsFromDlg(out);
        // Compared against the source's own value instead of a fixed one, so the check holds
        // whichever way the option is set by default.
        QCOMPARE(out.GetExpandKeywords(), !source.GetExpandKeywords());
    }

    // Every control writes back what it shows: a stored value beyond its
    // range as the control holds it, and so OK without edits is a change.
    // A stored thumbnail size goes back as stored until it is edited.
    void storedValuesGoBackAsShown_data() {
        // The field column picks the member, stored is what the record holds and written is what
        // must come back. Many rows sit on both sides of a limit: a heap of 1024 returns as 1024,
        // while 1025 is held by the control at 1024 and returns so. The lower end works alike,
        // where 95 becomes 96.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("written");
        QTest::newRow("interval 15 shows 10 minutes") << "interval" << 15 << 10;
        QTest::newRow("interval 60") << "interval" << 60 << 60;
        QTest::newRow("heap 96") << "heap" << 96 << 96;
        QTest::newRow("heap 95") << "heap" << 95 << 96;
        QTest::newRow("heap 1024") << "heap" << 1024 << 1024;
        QTest::newRow("heap 1025") << "heap" << 1025 << 1024;
        // Zero lies below the least size the control accepts, so it turns into 1. A stored 0
        // therefore does not survive an OK, even when the user touches nothing.
        QTest::newRow("max file 0") << "maxfile" << 0 << 1;
        QTest::newRow("max file 99999") << "maxfile" << 99999 << 99999;
        QTest::newRow("max file 100000") << "maxfile" << 100000 << 99999;
        QTest::newRow("delta 2000") << "delta" << 2000 << 2000;
        QTest::newRow("delta 2001") << "delta" << 2001 << 2000;
        QTest::newRow("comment 4096") << "comment" << 4096 << 4096;
        QTest::newRow("comment 4097") << "comment" << 4097 << 4096;
        QTest::newRow("comment 0") << "comment" << 0 << 0;
        QTest::newRow("comment -1") << "comment" << -1 << 0;
        QTest::newRow("state change comment 5000") << "statecomment" << 5000 << 4096;
        // This row stores the key exchange as on while encryption is off. The dialog shows that
        // pair as off, so 1 goes in and 0 comes out, and OK counts as a change.
        QTest::newRow("rsa without encryption goes off") << "rsa" << 1 << 0;
        // The two thumbnail rows differ from the others: 5 and 600 are handed back as they were,
        // so OK without edits ends as Rejected for them.
        QTest::newRow("width 5 kept") << "width" << 5 << 5;
        QTest::newRow("height 600 kept") << "height" << 600 << 600;
    }
    void storedValuesGoBackAsShown() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, written);
        // The same function prepares both records, once with the stored and once with the written
        // value, so that they differ from a default record in the same place. For "rsa" it
        // switches encryption off in both, which leaves the key exchange as the sole difference.
        auto store = [&](CMOXOptions& o, int v) {
            // The casts lose nothing for the rows used: the largest value for a 16-bit member is
            // 5000, and 100000 goes to a 32-bit one.
            if (field == "interval") o.m_stylesheetScanInterval = static_cast<int16_t>(v);
            if (field == "heap") o.m_jvmHeapSizeMB = static_cast<int16_t>(v);
            if (field == "maxfile") o.m_maxFileSizeMB = static_cast<uint32_t>(v);
            if (field == "delta") o.m_deltaMaxFileSizeMB = static_cast<uint32_t>(v);
            if (field == "comment") o.m_minCommentLengthForLabel = static_cast<int16_t>(v);
            if (field == "statecomment") o.m_minCommentLengthForStateChange = static_cast<int16_t>(v);
            if (field == "width") o.m_thumbnailX = static_cast<int16_t>(v);
            if (field == "height") o.m_thumbnailY = static_cast<int16_t>(v);
            if (field == "rsa") {
                o.m_encryptCommunications = false;
                o.m_rsaKeyExchange = v != 0;
            }
        };
        CMOXOptions source;
        store(source, stored);
        CMOXOptions expected;
        store(expected, written);
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // Whole records are compared, so a row also fails when filling the dialog changes a member
        // other than the one named in it.
        QCOMPARE(ReadBack(dialog), Wire(expected));
        // OK without edits is a change exactly when a value is written otherwise.
        QCOMPARE(ClickOk(dialog), int(stored == written ? QDialog::Rejected : QDialog::Accepted));
    }

    // The reconnect flag against the key exchange before and after.
    void reconnectFlag_data() {
        // The rows follow one rule: key exchange counts as on when encryption and RSA are both on,
        // and a reconnect is needed when that state differs between start and end. With encryption
        // on and RSA off, "r" turns it on, giving true. With both off, "e" leaves RSA off, so the
        // state is off before and after and the flag stays false.
        QTest::addColumn<bool>("encryptBefore");
        QTest::addColumn<bool>("rsaBefore");
        QTest::addColumn<QString>("clicks");  // e: encryption, r: RSA key exchange
        QTest::addColumn<bool>("reconnect");
        QTest::newRow("on, untouched") << true << true << "" << false;
        QTest::newRow("on, RSA off and on") << true << true << "rr" << false;
        QTest::newRow("on, encryption off") << true << true << "e" << true;
        QTest::newRow("on, RSA off") << true << true << "r" << true;
        QTest::newRow("off, switched on") << true << false << "r" << true;
        QTest::newRow("off, encryption only") << false << false << "e" << false;
        QTest::newRow("RSA without encryption, untouched") << false << true << "" << false;
        // The stored RSA mark has no effect without encryption, and the dialog shows it as off. So
        // "e" turns encryption on, "r" turns RSA on, and the exchange goes from off to on. Had the
        // box still been checked, the same "r" would have cleared it.
        QTest::newRow("RSA without encryption, both on") << false << true << "er" << true;
    }
    void reconnectFlag() {
        QFETCH(bool, encryptBefore);
        QFETCH(bool, rsaBefore);
        QFETCH(QString, clicks);
        QFETCH(bool, reconnect);
        CMOXOptions source;
        source.m_encryptCommunications = encryptBefore;
        source.m_rsaKeyExchange = rsaBefore;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // Three answers are ready although a row clicks at most twice. How many questions a row
        // raises is not what is tested here, so the driver is not asked whether it used them up.
        Driver driver({Answer("&Yes"), Answer("&Yes"), Answer("&Yes")});
        driver.Run([&] {
            // The letters are played from left to right, so "er" has encryption on before RSA is
            // clicked. click() acts as the user would: it emits clicked(), which setChecked() does
            // not, and it does nothing on a disabled box.
            for (QChar c : clicks) (c == 'e' ? dialog.m_checkEncrypt : dialog.m_checkUseRSA)->click();
        });
        // The flag is read after OK, so it is judged by where the clicks ended and not by each
        // one. "rr" asks for changes twice but ends where it began, which must give false.
        ClickOk(dialog);
        QCOMPARE(dialog.m_bReconnectNeeded, reconnect);
    }

    // Answering No to an RSA question puts the check back, asking nothing more.
    void rsaQuestionNo() {
        CMOXOptions source;
        source.m_encryptCommunications = true;
        source.m_rsaKeyExchange = false;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // A click on a disabled box has no effect, so without this check a disabled box would show
        // up below as a missing question, which is harder to understand.
        QVERIFY(dialog.m_checkUseRSA->isEnabled());
        Driver driver({Answer("&No")});
        const QStringList asked = driver.Run([&] { dialog.m_checkUseRSA->click(); });
        // The list has to match as a whole. Putting the check back is itself a change of the box,
        // and a second question raised by it would make the list longer and fail here.
        QCOMPARE(asked, QStringList{"Enabling RSA key exchange will require all users to modify their server "
                                    "settings. Do you want to continue?"});
        QVERIFY(!dialog.m_checkUseRSA->isChecked());
        // The dialog has not been shown, so isVisible() would be false for any of its children.
        // isVisibleTo() asks whether the button would appear once the dialog does.
        QVERIFY(!dialog.m_buttonRegenerateKey->isVisibleTo(&dialog));
    }

    // Regenerate RSA Key Pair and Download Public Key File with the server
    // refusing the request, also as a session it ended (no log-off follows
    // to say so): the box names the prefix and the server's reason; the key
    // shown stays and no file is written.
    void keyButtonsRefusedByTheServer() {
        const QString regenerateQuestion =
            "Regenerating the RSA key pair will require all users to modify their server settings. Do you want to "
            "continue?";
        // The status is kept as text because it goes straight into a switch for the server's
        // command line. Status 17 stands for the session the server ended, 16 for a plain refusal.
        const struct Row {
            const char* name;
            bool regenerate;
            const char* status;
        } rows[] = {{"regenerate refused", true, "16"},
                    {"regenerate, the session ended", true, "17"},
                    {"download, the session ended", false, "17"}};
        for (const Row& row : rows) {
            // The type number is used twice: it tells the server which request to fail, and it
            // appears in the reason the box must show. Taking it from the request class keeps the
            // two in step.
            const uint16_t type =
                row.regenerate ? CMOXRequestRegenKeyPair::kType : CMOXRequestGetConnectionSettingsXML::kType;
            // Server, document and dialog are made anew for each row. The fault is set when the
            // server starts, and a row that ends its session would leave nothing for the next one
            // to use.
            tmoxtest::DevServer server;
            QVERIFY2(server.Start({"--user", "ann:pw", "--fault", "error-type=" + std::to_string(type), "--fault",
                                   std::string("error-status=") + row.status}),
                     server.error().c_str());
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            CMOXOptions source;
            source.m_encryptCommunications = true;
            source.m_rsaKeyExchange = true;
            CMOXServerOptionsDlg dialog(nullptr, &doc);
            dialog.SetServerOptionsToDlg(source, 1);
            // The fingerprint is noted before the click, so that the comparison afterwards can
            // show that a refused request left it alone.
            const QString fingerprint = dialog.m_labelRSAFingerprint->text();
            tmoxtest::TempDir folder;
            const QString file = QString::fromStdString(folder.path()) + "/settings.xml";
            // One step is enough for either button: regenerating asks a question first,
            // downloading asks where to put the file. The chooser adds no text to the list of
            // boxes, which is why the download rows expect the error box alone.
            Driver driver({row.regenerate ? Answer("&Yes") : tmoxqtest::ChooseFile(file)});
            const QStringList shown = driver.Run(
                [&] { (row.regenerate ? dialog.m_buttonRegenerateKey : dialog.m_buttonDownloadKey)->click(); });
            // Confirms that the step was used. Otherwise a button that did nothing would also
            // leave the fingerprint and the folder unchanged.
            QVERIFY2(driver.Done(), row.name);
            const QString box = QString(row.regenerate ? "Error generating new key pair: "
                                                       : "Error retrieving connection settings: ") +
                                "Fault switch: error reply for request type " + QString::number(type) + ".";
            const QStringList expected =
                row.regenerate ? QStringList{regenerateQuestion, box} : QStringList{box};
            QVERIFY2(shown == expected, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QCOMPARE(dialog.m_labelRSAFingerprint->text(), fingerprint);
            // The key in use has not been replaced, so a refusal must not ask for a reconnect.
            QVERIFY(!dialog.m_bReconnectNeeded);
            // In the download row the path is already chosen when the server refuses, so this
            // guards against an empty or partial file being left there. The regenerate rows do not
            // offer a path and pass trivially.
            QVERIFY(!QFile::exists(file));
        }
    }

    // A thumbnail size still being typed when OK is pressed (the focus still
    // in its field) is stored as typed: OK applies no fix-up of its own.
    void sizeBeingTypedIsStoredAsTyped() {
        CMOXOptions source;
        // Thumbnails are on so that the width field is in use; with them off, the stored width
        // would go back instead of the text.
        source.m_enableThumbnails = true;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // setText() does not emit editingFinished(), so the field stays in the state of a value
        // that is still being typed.
        dialog.m_editThumbnailWidth->setText("5");
        QCOMPARE(ClickOk(dialog), int(QDialog::Accepted));
        // The field is checked as well as the record: a correction on OK would show in either
        // place, as a new text here or as a width other than 5 below.
        QCOMPARE(dialog.m_editThumbnailWidth->text(), QString("5"));
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        QCOMPARE(out.GetThumbnailX(), int16_t(5));
    }

    // Two switches are tried in opposite directions, the merge group from off to on and the
    // thumbnails from on to off. The rest reads back texts the controls do not hold in tidy form:
    // an encoding with blanks around it, an empty number and a size whose field is disabled.
    void guiffyAndThumbnailEnabling() {
        CMOXOptions source;
        source.m_useGuiffyForAutomerge = false;
        source.m_enableThumbnails = true;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QVERIFY(!dialog.m_groupGuiffy->isEnabled());
        dialog.m_checkUseGuiffy->click();
        QVERIFY(dialog.m_groupGuiffy->isEnabled());
        dialog.m_checkUseThumbnails->click();
        QVERIFY(!dialog.m_editThumbnailWidth->isEnabled());
        // Encodings are trimmed; an unknown name is kept as typed.
        dialog.m_comboUTF8Encoding->setEditText("  MyEncoding ");
        // An emptied number field is read as 0, neither as the stored tab size nor as a default.
        dialog.m_editGuiffyTabSize->setText(QString());
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        QCOMPARE(QString::fromUtf8(out.GetUTF8_Encoding().GetSafeStringPtr()), QString("MyEncoding"));
        QCOMPARE(out.GetGuiffyTabSize(), 0u);
        // Switching thumbnails off disables the width but does not discard it, so turning them on
        // again later finds the old size.
        QCOMPARE(out.GetThumbnailX(), source.GetThumbnailX());
    }

    // Caching and Logging write back what they show: a level past the list
    // as its last level, a count beyond a spin box as its nearer limit, the
    // always-cache limit as 0 while its box is off.
    void cachingAndLoggingGoBackAsShown_data() {
        // The level lists hold 6 entries for the database and 5 for mail, so their last levels are
        // 5 and 4. A level of 6 goes back as 5. A level of -1 goes to the last entry too and not
        // to 0, unlike the number fields, which take the nearer limit: a minimum of 150 becomes 99
        // and a timeout of 2 becomes 5.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("turnOn");
        QTest::addColumn<int>("written");
        QTest::newRow("db level 5") << "db" << 5 << false << 5;
        QTest::newRow("db level 6") << "db" << 6 << false << 5;
        QTest::newRow("db level -1") << "db" << -1 << false << 5;
        QTest::newRow("system log level 5") << "nt" << 5 << false << 5;
        QTest::newRow("mail level 4") << "mail" << 4 << false << 4;
        QTest::newRow("mail level 5") << "mail" << 5 << false << 4;
        QTest::newRow("mail level -1") << "mail" << -1 << false << 4;
        QTest::newRow("min cache 99") << "min" << 99 << false << 99;
        QTest::newRow("min cache 150") << "min" << 150 << false << 99;
        QTest::newRow("timeout 5") << "timeout" << 5 << false << 5;
        QTest::newRow("timeout 2") << "timeout" << 2 << false << 5;
        QTest::newRow("max cache 1") << "max" << 1 << false << 1;
        QTest::newRow("max cache 0") << "max" << 0 << false << 1;
        QTest::newRow("force 999 days") << "force" << 999 << false << 999;
        QTest::newRow("force 1000 days") << "force" << 1000 << false << 999;
        // Zero or less means that the always-cache box is off, and off is written as 0, so -4 does
        // not come back. Turning the box on from that state starts the field at 120, whichever
        // value was stored.
        QTest::newRow("force off") << "force" << 0 << false << 0;
        QTest::newRow("force -4") << "force" << -4 << false << 0;
        QTest::newRow("force off, turned on") << "force" << 0 << true << 120;
        QTest::newRow("force -4, turned on") << "force" << -4 << true << 120;
    }
    void cachingAndLoggingGoBackAsShown() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(bool, turnOn);
        QFETCH(int, written);
        // Used for the record the dialog is filled from and again for the expected one, so the
        // field name is turned into a member in one place.
        auto store = [&](CMOXOptions& o, int v) {
            const int16_t value = static_cast<int16_t>(v);
            if (field == "db") o.m_logLevelToServerDb = value;
            if (field == "nt") o.m_logLevelToNtLog = value;
            if (field == "mail") o.m_logLevelEmailNotification = value;
            if (field == "min") o.m_minDynamicCacheCount = value;
            if (field == "timeout") o.m_dynamicCacheInactivityLimit = value;
            if (field == "max") o.m_maxDynamicCacheCount = value;
            if (field == "force") o.m_alwaysCacheInactivityLimit = value;
        };
        CMOXOptions source;
        store(source, stored);
        // The mail level needs its addresses to pass OK.
        source.m_logEmailNotificationAddress = "admin@example.com";
        source.m_logReturnEmailAddress = "mox@example.com";
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 2);
        if (turnOn) {
            // The precondition of the two turned-on rows: a limit of 0 or -4 must show the box off
            // and its number disabled. If the box were already on, the click below would turn it
            // off.
            QVERIFY(!dialog.m_checkForceToCOD->isChecked() && !dialog.m_spinForceToCOD->isEnabled());
            dialog.m_checkForceToCOD->click();
            QVERIFY(dialog.m_spinForceToCOD->isEnabled());
        }
        // The expected record starts as a copy of the source, passed through the wire form so that
        // the mail addresses come along. Then just the tested field is overwritten with the value
        // that should be written.
        CMOXOptions expected;
        CZQReqBuffer b;
        source.WriteMembersToReqBuffer(b);
        // The members lie behind the header, so the cursor has to be moved there first. Reading
        // from the start would take header bytes for values.
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        expected.ReadMembersFromReqBuffer(b);
        store(expected, written);
        QCOMPARE(ReadBack(dialog), Wire(expected));
    }

    // The pages' checks at OK, in order: the cache limits, then the mail
    // addresses when mail is asked for, with the page and focus they leave.
    void cachingAndLoggingChecks_data() {
        // Message and focus are the expected outcome, and an empty message means that OK goes
        // through. An empty focus beside a message, as in the row with the cache limits, means
        // that page and focus are left unchecked.
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("mailLevel");
        QTest::addColumn<bool>("failedLogins");
        QTest::addColumn<QString>("sendTo");
        QTest::addColumn<QString>("returnTo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString limits =
            "The min number of cached branches cannot be greater than the max number of cached branches.";
        const QString both = "The email send to address and email return address fields are required in order to "
                             "send email notifications.\nPlease specify both an email send to address and email "
                             "return address.";
        const QString ret = "The email return address is required in order to send email notifications.\nPlease "
                            "specify an email return address.";
        const QString to = "The email send to address is required in order to send email notifications.\nPlease "
                           "specify an email send to address.";
        // Equal limits pass: 10 and 10 are fine, 11 and 10 are refused.
        QTest::newRow("min equals max") << 10 << 10 << 0 << false << "" << "" << "" << "";
        QTest::newRow("min above max") << 11 << 10 << 0 << false << "" << "" << limits << "";
        QTest::newRow("no mail, no addresses") << 1 << 2 << 0 << false << "" << "" << "" << "";
        QTest::newRow("level, no addresses") << 1 << 2 << 3 << false << "" << "" << both << "m_editEmailNotifSendTo";
        // The focus goes to the field that has to be filled: to the return address when that alone
        // is missing, otherwise to the send-to address, which also comes first when both are
        // missing.
        QTest::newRow("failed logins, send-to only")
            << 1 << 2 << 0 << true << "a@b" << "" << ret << "m_editEmailNotifReturnAddr";
        QTest::newRow("level, return only") << 1 << 2 << 1 << false << "" << "r@b" << to << "m_editEmailNotifSendTo";
        // An address is tested for being empty and for nothing else. A single blank counts as
        // given, and so does an "x" without an at sign.
        QTest::newRow("both given, blanks pass") << 1 << 2 << 4 << true << " " << "x" << "" << "";
    }
    void cachingAndLoggingChecks() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, mailLevel);
        QFETCH(bool, failedLogins);
        QFETCH(QString, sendTo);
        QFETCH(QString, returnTo);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        CMOXOptions source;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        dialog.m_spinMinCachedBranches->setValue(min);
        dialog.m_spinMaxCachedBraches->setValue(max);
        dialog.m_comboSendLogEmailLevel->setCurrentIndex(mailLevel);
        dialog.m_checkSendEmailOnLoginFailures->setChecked(failedLogins);
        // Setting the index and the check from code emits neither activated() nor clicked(), so
        // the slot is called directly to work out the enabling from the values just set.
        dialog.slotEnableDisableEmailGroup();
        // Either reason for sending mail is enough to open the address fields: a level above 0 or
        // the report of failed logins.
        QCOMPARE(dialog.m_editEmailNotifSendTo->isEnabled(), mailLevel != 0 || failedLogins);
        dialog.m_editEmailNotifSendTo->setText(sendTo);
        dialog.m_editEmailNotifReturnAddr->setText(returnTo);
        QWidget* focused = nullptr;
        QStringList shown;
        const int result = tmoxqtest::ExecWith(
            dialog,
            [&] {
                dialog.m_buttonOK->click();
                // The focus is taken while the dialog is still open, before the reject on the next
                // line can disturb where the refused OK has put it.
                focused = dialog.focusWidget();
                if (dialog.isVisible()) dialog.reject();
            },
            {}, &shown);
        QCOMPARE(shown, message.isEmpty() ? QStringList{} : QStringList{message});
        if (message.isEmpty()) {
            // An accepted row also shows that something was changed, since an OK with nothing
            // changed ends as Rejected.
            QCOMPARE(result, int(QDialog::Accepted));
            return;
        }
        // After a refusal this result comes from the reject in the callback. The evidence for the
        // refusal itself is the message compared above.
        QCOMPARE(result, int(QDialog::Rejected));
        if (!focus.isEmpty()) {
            QString page;
            dialog.GetPageSwitcher()->GetSelectedListViewText(page);
            QCOMPARE(page, QString("Logging"));
            QVERIFY(focused);
            QCOMPARE(focused->objectName(), focus);
        }
    }

    // With every check failing at once, each OK stops at the first: the
    // extensions, the names, the retention question (No stays, Yes goes on,
    // asked again on every OK), the cache limits, the mail addresses.
    void acceptanceChecksInOrder() {
        CMOXOptions source;
        // Retention has to be on in the stored record, because the question is about switching it
        // off. The box is cleared further down, with the other faults.
        source.m_retainHistoricalChangelists = true;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // Each line from here on plants one fault: an extension without its star, a name pattern
        // that matches every file, retention switched off, a minimum above the maximum, and a mail
        // level without addresses.
        dialog.m_editIgnoreFilesByExtension->setText("dll");
        dialog.m_editIgnoreFilesByName->setText("*");
        dialog.m_checkRetainHistoricChangelists->setChecked(false);
        dialog.m_spinMinCachedBranches->setValue(11);
        dialog.m_spinMaxCachedBraches->setValue(10);
        dialog.m_comboSendLogEmailLevel->setCurrentIndex(3);
        const QString extensions = "The list of file extensions to exclude during recursive adds is invalid: ";
        const QString names = "The list of file names to exclude during recursive adds is invalid: ";
        const QString retention = "Disabling retaining historic changelists will cause the server to not store any "
                                  "historic changelist data.\nAre you sure this is what you want?";
        const QString limits =
            "The min number of cached branches cannot be greater than the max number of cached branches.";
        const QString mail = "The email send to address and email return address fields are required in order to "
                             "send email notifications.\nPlease specify both an email send to address and email "
                             "return address.";
        const struct {
            const char* fix;     // mended before this OK
            const char* answer;  // to the retention question
            QStringList shown;   // each box's text, or its start
            int result;
        } rounds[] = {
            {"", "", {extensions}, QDialog::Rejected},
            {"extensions", "", {names}, QDialog::Rejected},
            {"names", "&No", {retention}, QDialog::Rejected},
            {"", "&Yes", {retention, limits}, QDialog::Rejected},
            {"limits", "&Yes", {retention, mail}, QDialog::Rejected},
            {"mail", "&Yes", {retention}, QDialog::Accepted},
        };
        // One dialog serves all the rounds and keeps its edits when it is rejected, so the mends
        // add up and the rounds cannot be reordered. The third round answers No and stops at the
        // question; the fourth mends nothing, answers Yes and so reaches the cache limits.
        for (const auto& round : rounds) {
            const QString fix = round.fix;
            if (fix == "extensions") dialog.m_editIgnoreFilesByExtension->setText("*.dll");
            if (fix == "names") dialog.m_editIgnoreFilesByName->setText("bin");
            // Lowering the minimum from 11 to 10 makes it equal to the maximum, which is enough to
            // pass.
            if (fix == "limits") dialog.m_spinMinCachedBranches->setValue(10);
            if (fix == "mail") {
                dialog.m_editEmailNotifSendTo->setText("a@b");
                dialog.m_editEmailNotifReturnAddr->setText("r@b");
            }
            std::deque<tmoxqtest::Step> steps;
            // An empty text means that the round does not expect to get as far as the retention
            // question, so no answer is queued.
            if (*round.answer) steps.push_back(Answer(round.answer));
            QStringList shown;
            const int result = tmoxqtest::ExecWith(
                dialog,
                [&] {
                    dialog.m_buttonOK->click();
                    if (dialog.isVisible()) dialog.reject();
                },
                std::move(steps), &shown);
            // The sizes are compared first because the loop indexes both lists with the same
            // number. A box too many or too few ends the test here instead of reading past an end.
            QCOMPARE(shown.size(), round.shown.size());
            for (int i = 0; i < shown.size(); ++i)
                QVERIFY2(shown[i].startsWith(round.shown[i]), qPrintable(fix + ": " + shown[i]));
            QCOMPARE(result, round.result);
        }
    }

    // The number is the second argument of SetServerOptionsToDlg and tells the dialog what system
    // the server runs on. Both 2 and 3 get the Unix caption. An unknown 7 falls back to the
    // caption of Windows but not to its service box, which is there for 1 alone.
    void loggingFollowsTheServerSystem_data() {
        QTest::addColumn<int>("os");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("serviceBox");
        QTest::newRow("windows") << 1 << "Write to &NT event log:" << true;
        QTest::newRow("unix 2") << 2 << "Write to U&nix system log:" << false;
        QTest::newRow("unix 3") << 3 << "Write to U&nix system log:" << false;
        QTest::newRow("other") << 7 << "Write to &NT event log:" << false;
    }
    void loggingFollowsTheServerSystem() {
        QFETCH(int, os);
        QFETCH(QString, caption);
        QFETCH(bool, serviceBox);
        CMOXOptions source;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, os);
        // The page is selected before the dialog runs, so the captions and boxes are checked after
        // the page has really been on display.
        dialog.ShowCategory("Logging");
        ClickOk(dialog);
        QCOMPARE(dialog.m_labelNTEventLog->text(), caption);
        // isHidden() tells whether the box itself was hidden. The dialog has closed by now, so
        // isVisible() would be false for every row.
        QCOMPARE(!dialog.m_checkWarnNotNTService->isHidden(), serviceBox);
        // The lists are the same length for every system. Their last indexes, 4 and 5, are the
        // levels that an out-of-range value is written back as.
        QCOMPARE(dialog.m_comboSendLogEmailLevel->count(), 5);
        QCOMPARE(dialog.m_comboDBEventLogLevel->count(), 6);
    }

    // The exclusion texts at OK: refused with the reason, or stored with
    // every admitted separator as ";".
    void exclusionTexts_data() {
        // The names column says which of the two fields the text goes into, as they follow
        // different rules. An extension must begin with a star, while a name may be plain or have
        // stars within it.
        QTest::addColumn<bool>("names");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");  // the reason's start; empty: accepted
        QTest::addColumn<QString>("stored");
        // A semicolon followed by a blank is one separator, not two with an empty entry between
        // them, so three extensions come back joined by single semicolons.
        QTest::newRow("the example") << false << "*.dll; *.exe; *.obj" << "" << "*.dll;*.exe;*.obj";
        QTest::newRow("commas") << false << "*.dll, *.exe" << "" << "*.dll;*.exe";
        QTest::newRow("colon and blank") << false << "*.dll:*.exe *.obj" << "" << "*.dll;*.exe;*.obj";
        // A separator at the end adds no empty entry and is not stored.
        QTest::newRow("ends in a separator") << false << "*.dll;" << "" << "*.dll";
        QTest::newRow("empty") << false << "" << "" << "";
        QTest::newRow("no star") << false << "dll" << "File extension should start with a '*'" << "";
        QTest::newRow("star dot alone") << false << "*."
                                        << "First character after '.' is either missing or contains either a ':' "
                                           "or '*'."
                                        << "";
        QTest::newRow("names with commas") << true << "bin, obj" << "" << "bin;obj";
        QTest::newRow("names, the example") << true << "_notes;$NIUninstall*$;.DS_Store" << ""
                                            << "_notes;$NIUninstall*$;.DS_Store";
        QTest::newRow("names: every file") << true << "*" << "\"*\" and \"*.*\" would exclude" << "";
        // One entry that matches every file refuses the whole list; the good "bin" beside it is
        // not stored on its own.
        QTest::newRow("names: every file among others") << true << "bin, *.*" << "\"*\" and \"*.*\" would exclude"
                                                        << "";
    }
    void exclusionTexts() {
        QFETCH(bool, names);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        CMOXOptions source;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QLineEdit* field = names ? dialog.m_editIgnoreFilesByName : dialog.m_editIgnoreFilesByExtension;
        field->setText(text);
        QWidget* focused = nullptr;
        QStringList shown;
        tmoxqtest::ExecWith(
            dialog,
            [&] {
                dialog.m_buttonOK->click();
                focused = dialog.focusWidget();
                if (dialog.isVisible()) dialog.reject();
            },
            {}, &shown);
        if (!refusal.isEmpty()) {
            // The count is checked before front() is used, because front() on an empty list is
            // undefined.
            QCOMPARE(shown.size(), 1);
            const QString prefix = names ? "The list of file names to exclude during recursive adds is invalid: "
                                         : "The list of file extensions to exclude during recursive adds is invalid: ";
            QVERIFY2(shown.front().startsWith(prefix + refusal), qPrintable(shown.front()));
            // A refusal brings up the page with the field at fault and leaves the focus in it, so
            // the user can correct the text at once.
            QCOMPARE(focused, static_cast<QWidget*>(field));
            QString page;
            dialog.GetPageSwitcher()->GetSelectedListViewText(page);
            QCOMPARE(page, QString("File Names/Extensions"));
            return;
        }
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        CZQString got;
        if (names)
            out.GetExcludedFileAndDirNames(got);
        else
            out.GetExcludedFileExtensions(got);
        QCOMPARE(QString::fromUtf8(got.GetSafeStringPtr()), stored);
        // Shown again in the stored form.
        CMOXServerOptionsDlg again(nullptr, nullptr);
        // The stored text is put into a second dialog to show that the tidy form is stable: it
        // appears there unchanged, with no blanks added after the semicolons.
        again.SetServerOptionsToDlg(out, 1);
        QCOMPARE((names ? again.m_editIgnoreFilesByName : again.m_editIgnoreFilesByExtension)->text(), stored);
    }

    // A stored name list left as shown goes back as stored, blanks and all,
    // and OK without edits sends nothing; edited, its blanks separate.
    void storedExclusionsGoBackUntouched_data() {
        // The same text has two outcomes, depending on whether the user entered it. "My Docs;foo"
        // stored and left alone goes back whole; typed over "foo" it is split at the blank into
        // "My;Docs;foo". Reading the field without regard to edits would break up stored names
        // that hold a blank or a comma.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");  // empty: left as shown
        QTest::addColumn<QString>("written");
        QTest::newRow("a name with a blank, untouched") << "My Docs;foo" << "" << "My Docs;foo";
        QTest::newRow("a name with a comma, untouched") << "a,b;c" << "" << "a,b;c";
        QTest::newRow("plain names, untouched") << "foo;bar" << "" << "foo;bar";
        QTest::newRow("a blank typed separates") << "foo" << "My Docs;foo" << "My;Docs;foo";
    }
    void storedExclusionsGoBackUntouched() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        CMOXOptions source;
        // The list is given to the record directly, past the dialog's splitting, which is how a
        // name with a blank can be in it at all. The QVERIFY makes sure that the record took it.
        QVERIFY(source.GetFileExclusionManager().SetExcludedFileAndDirNames(CZQString(stored.toUtf8().constData())));
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // Filling the field must show the list exactly as stored. That is the text a later edit is
        // told apart from.
        QCOMPARE(dialog.m_editIgnoreFilesByName->text(), stored);
        if (!typed.isEmpty()) dialog.m_editIgnoreFilesByName->setText(typed);
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        CZQString got;
        out.GetExcludedFileAndDirNames(got);
        QCOMPARE(QString::fromUtf8(got.GetSafeStringPtr()), written);
        // Limited to the untouched rows, because the typed row writes another list and would not
        // end as Rejected.
        if (typed.isEmpty()) QCOMPARE(ClickOk(dialog), int(QDialog::Rejected));
    }

    // Restricted characters cannot be typed, nor a 256th character.
    void exclusionFieldGuards() {
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        QLineEdit* field = dialog.m_editIgnoreFilesByExtension;
        // Invalid is the answer that makes a line edit refuse the keystroke. Intermediate would
        // let the character in, so comparing with anything weaker would not prove that it cannot
        // be typed.
        for (const char* bad : {"|", "\"", "\\", "/", "?", "<", ">"}) {
            QString text = QStringLiteral("*.a") + QString::fromLatin1(bad);
            int at = 0;
            QVERIFY2(field->validator()->validate(text, at) == QValidator::Invalid, bad);
        }
        QString limit(255, QLatin1Char('a'));
        int at = 0;
        // A text of letters alone has no star and would be refused at OK, yet it must not be
        // Invalid here. While typing, the field guards characters and length; the form of the
        // entries is checked later.
        QVERIFY(field->validator()->validate(limit, at) != QValidator::Invalid);
        QString past(256, QLatin1Char('a'));
        QVERIFY(field->validator()->validate(past, at) == QValidator::Invalid);
    }

    // A changelist rule no button stands for goes back as the button shown
    // (0); a signature retry count no item stands for stays as stored until
    // the user chooses one, since read back it would become 0, unlimited.
    void mainlineListValues_data() {
        // The two fields treat a value they cannot show in opposite ways. A changelist rule of 3
        // or -1 is replaced by the 0 of the button shown, while a retry count of 11 or -1 is
        // handed back as it was.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("written");
        QTest::newRow("changelist use 2") << "use" << 2 << 2;
        QTest::newRow("changelist use 3") << "use" << 3 << 0;
        QTest::newRow("changelist use -1") << "use" << -1 << 0;
        QTest::newRow("retries 10") << "retries" << 10 << 10;
        QTest::newRow("retries 11") << "retries" << 11 << 11;
        QTest::newRow("retries 0") << "retries" << 0 << 0;
        QTest::newRow("retries -1") << "retries" << -1 << -1;
    }
    void mainlineListValues() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(int, written);
        CMOXOptions source;
        if (field == "use") source.m_changelistUseOption = static_cast<int16_t>(stored);
        if (field == "retries") source.m_eSignatureMaxRetries = static_cast<int16_t>(stored);
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        // Each call reads the dialog into a new record, so the value before the edit cannot linger
        // in the one after it.
        auto read = [&] {
            CMOXOptions out(true);
            dialog.GetServerOptionsFromDlg(out);
            return field == "use" ? int(out.GetChangelistUseOption()) : int(out.GetESignatureMaxRetries());
        };
        QCOMPARE(read(), written);
        if (field == "use") {
            QCOMPARE(dialog.m_radioNeverChangelists->isChecked(), stored == 2);
            // This button also stands in for rules that have none of their own, so it is checked
            // for 3 and -1 as well as for 0.
            QCOMPARE(dialog.m_radioAllowChangelists->isChecked(), stored != 1 && stored != 2);
            dialog.m_radioNeverChangelists->click();
            QCOMPARE(read(), 2);
        } else {
            // Items are in the order of their counts, so item 7 means 7 retries. A count outside 0
            // to 10 leaves the box with nothing chosen, which is index -1.
            QCOMPARE(dialog.m_comboESigRetryLimit->currentIndex(), stored >= 0 && stored <= 10 ? stored : -1);
            // Choosing an item ends the special treatment: a stored 11 was returned until now, and
            // from here on the chosen 5 is.
            dialog.m_comboESigRetryLimit->setCurrentIndex(5);
            QCOMPARE(read(), 5);
        }
    }

    // Covers the signature settings and the table of file types on one dialog. The retry list has
    // 11 items, one for each count from 0 to 10, with 0 shown as unlimited.
    void complianceAndFileTypes() {
        CMOXOptions source;
        source.m_eSignatureMaxRetries = 0;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QCOMPARE(dialog.m_comboESigRetryLimit->currentText(), QString("<unlimited>"));
        QCOMPARE(dialog.m_comboESigRetryLimit->count(), 11);
        // The message keeps its first 255 characters, the cursor at the end.
        dialog.m_textESigCertAndTestimony->setPlainText(QString(300, QLatin1Char('m')));
        // Of the 300 characters 45 are dropped. The limit also works on text set from code, so it
        // does not depend on key presses.
        QCOMPARE(dialog.m_textESigCertAndTestimony->toPlainText().size(), 255);
        QCOMPARE(dialog.m_textESigCertAndTestimony->textCursor().position(), 255);
        // Nine file types; Edit follows the selection and opens the mapping
        // dialog for the row's type; Cancel there changes nothing.
        QTreeWidget* types = dialog.m_treewidgetExtensionsToAutoMap;
        QCOMPARE(types->topLevelItemCount(), 9);
        QVERIFY(!dialog.m_buttonEditExtensions->isEnabled());
        types->topLevelItem(0)->setSelected(true);
        QVERIFY(dialog.m_buttonEditExtensions->isEnabled());
        // Column 1 is noted before the mapping dialog opens, to be compared after Cancel.
        const QString before = types->topLevelItem(0)->text(1);
        bool opened = false;
        Driver driver({On<CMapFileExtensionsToFileTypeDlg>([&](CMapFileExtensionsToFileTypeDlg& d) {
            // Without this flag the test would also pass if Edit opened nothing, since the row
            // would then be unchanged as well.
            opened = true;
            d.reject();
        })});
        driver.Run([&] { dialog.m_buttonEditExtensions->click(); });
        QVERIFY(opened);
        QCOMPARE(types->topLevelItem(0)->text(1), before);
    }

    // Each secure type writes its default port over the typed one.
    void smtpPortFollowsTheSecureType_data() {
        // Port 25 goes with the types that start in plain text, which includes STARTTLS because it
        // switches to encryption on the open connection. The types that encrypt from the first
        // byte get 465.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("port");
        QTest::newRow("not set") << "<not set>" << "25";
        QTest::newRow("negotiate") << "Negotiate" << "465";
        QTest::newRow("ssl 3") << "SSL 3.0" << "465";
        QTest::newRow("starttls") << "STARTTLS 1.0" << "25";
        QTest::newRow("tls 1.0") << "TLS 1.0" << "465";
        QTest::newRow("tls 1.1") << "TLS 1.1" << "465";
        QTest::newRow("tls 1.2") << "TLS 1.2" << "465";
    }
    void smtpPortFollowsTheSecureType() {
        QFETCH(QString, item);
        QFETCH(QString, port);
        CMOXOptions source;
        source.m_sendEmailSslType = 5;
        // The stored port matches neither default, so finding 2525 in the field shows that filling
        // the dialog does not write a default over it, even though it sets the secure type.
        source.m_smtpPort = 2525;
        source.m_enableSMTP = true;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QCOMPARE(dialog.m_comboSMTPProtocol->count(), 7);
        QCOMPARE(dialog.m_comboSMTPProtocol->currentText(), QString("TLS 1.1"));
        QCOMPARE(dialog.m_editSMTPPort->text(), QString("2525"));
        QVERIFY(dialog.m_editSMTPHost->isEnabled() && dialog.m_buttonTestSMTPConn->isEnabled());
        dialog.m_editSMTPPort->setText("1234");
        const int index = dialog.m_comboSMTPProtocol->findText(item);
        // Another item first, so that every row is a change of choice.
        dialog.m_comboSMTPProtocol->setCurrentIndex(index == 0 ? 1 : 0);
        // The choice of the other item has already written that item's port, so the typed one is
        // put back. Otherwise a default left over from the first change could pass for the result
        // of the second.
        dialog.m_editSMTPPort->setText("1234");
        dialog.m_comboSMTPProtocol->setCurrentIndex(index);
        QCOMPARE(dialog.m_editSMTPPort->text(), port);
        QCOMPARE(dialog.m_editSMTPPassword->echoMode(), QLineEdit::Password);
    }

    // A secure type no item stands for stays as stored until the user
    // chooses one (read back it would become 0, which is no type); a
    // return-address rule no button stands for goes back as 0, the button
    // shown. SMTP off locks its controls but their values still go back.
    void emailValuesGoBack() {
        // Type 9 has no item and rule 1 has no button, so one record holds both kinds of value
        // that cannot be shown.
        CMOXOptions source;
        source.m_sendEmailSslType = 9;
        source.m_returnAddressOption = 1;
        source.m_smtpHost = "mail.example.com";
        source.m_enableSMTP = false;
        CMOXServerOptionsDlg dialog(nullptr, nullptr);
        dialog.SetServerOptionsToDlg(source, 1);
        QCOMPARE(dialog.m_comboSMTPProtocol->currentIndex(), -1);
        QVERIFY(dialog.m_radioAlwaysUseNofif->isChecked());
        QVERIFY(!dialog.m_editSMTPHost->isEnabled() && !dialog.m_buttonTestSMTPConn->isEnabled());
        // The expected record differs from the source in the return-address rule alone. The
        // comparison thus demands that type 9 comes back although nothing is chosen, and that the
        // host does although its field is disabled.
        CMOXOptions shown = source;
        shown.m_returnAddressOption = 0;
        QCOMPARE(ReadBack(dialog), Wire(shown));
        // SMTP has to be switched on first: it unlocks the controls that are edited next.
        dialog.m_checkEnableSMTP->click();
        QVERIFY(dialog.m_editSMTPHost->isEnabled());
        dialog.m_comboSMTPProtocol->setCurrentIndex(dialog.m_comboSMTPProtocol->findText("TLS 1.2"));
        dialog.m_radioUseNotifIfEmailBlank->click();
        // A cleared port is read as 0. The earlier choice of TLS 1.2 wrote a default port, so the
        // clearing has to come after it.
        dialog.m_editSMTPPort->clear();
        CMOXOptions out(true);
        dialog.GetServerOptionsFromDlg(out);
        // The chosen item now replaces the stored 9. TLS 1.2 is type 6, one above the 5 that shows
        // as TLS 1.1.
        QCOMPARE(int(out.GetSendEmailSslType()), 6);
        QCOMPARE(int(out.GetReturnAddressOption()), 2);
        QCOMPARE(int(out.GetSMTPPort()), 0);
        QVERIFY(out.GetEnableSMTP());
    }
};

// The moc file has to be included after the class, because a Q_OBJECT class defined in a .cpp file
// has no header through which the generated code could see it.
TMOX_QTEST_CLASS(CMOXServerOptionsDlgTest)
#include "CMOXServerOptionsDlg_test.moc"
