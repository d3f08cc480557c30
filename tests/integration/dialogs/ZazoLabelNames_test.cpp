// The label boxes of the host check-in, add and get dialogs on a server
// holding a label whose name carries a right-to-left override and a line
// feed: the box lists it escaped, a stored choice of it is found by its
// bytes, and what is copied out for the operation is the label's own bytes;
// a label made with "<New label>" is listed by its shown form and copied
// out by its bytes.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "integration/dialogs/CZazoAddFilesDlg.h"
#include "integration/dialogs/CZazoCheckInDlg.h"
#include "integration/dialogs/CZazoGetFilesDlg.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckinOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXEventOptions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using namespace zazotest;

namespace {

// The bytes E2 80 AE are U+202E in UTF-8, and 0A is the line feed, which makes 11 bytes in all.
// Each hex escape ends where the next letter is no hex digit, here at the i and the r.
const char kHostile[] = "ev\xE2\x80\xAEil\x0Arel";
// The backslashes are doubled so that the server's seed line carries the escapes as text and stays
// one line. The label is later looked up by the bytes of kHostile, so this spelling and that one
// must be changed together.
const char kSeedName[] = "ev\\xE2\\x80\\xAEil\\x0Arel";
// The override shows as its code point and the line feed as its byte value. This form has 19
// characters against the 11 bytes of the name, so a copy of the wrong one fails the byte
// comparison.
const char kShown[] = "ev\\u{202E}il\\x0Arel";
// Names typed into the create label dialog, and how they show.
const char kTyped[] = "made\xE2\x80\xAElabel";
const char kTypedShown[] = "made\\u{202E}label";
// The add row needs a name of its own, because the check-in row has by then made kTyped on the
// same server.
const char kTypedToo[] = "also\xE2\x80\xAElabel";
const char kTypedTooShown[] = "also\\u{202E}label";

// Taking the length from the string and going through no QString keeps the comparison on raw
// bytes, with no decoding in between.
QByteArray Bytes(const CZQString& text) { return QByteArray(text.GetSafeStringPtr(), int(text.GetLength())); }

struct Paths : CZQStringList {
    Paths() { AddStringToList(CZQString("/work/a.c")); }
};

// What the box showed and held when OK was pressed.
struct Seen {
    // Filled before a choice is made, so a label made in the same row is not in it.
    QStringList listed;
    // Read after the click on OK. In the made rows it must then show the typed name and no longer
    // "<New label>".
    QString current;
    bool chosen = false;
};

// Looks at the box, then chooses: the seeded label by its bytes, "<New
// label>", or (stored) leaves the entry the dialog chose.
enum Choice { kSeeded, kMade, kStored };
void Choose(QCheckBox* check, QComboBox* combo, Choice choice, Seen& seen) {
    // The get dialog's steps pass null here, since they choose a label without such a check box.
    if (check) check->setChecked(true);
    for (int i = 0; i < combo->count(); ++i) seen.listed << combo->itemText(i);
    // The name is searched by its bytes. A search for kHostile as item text would miss, because
    // the items carry the escaped form.
    if (choice == kSeeded) combo->setCurrentIndex(FindShownName(*combo, kHostile));
    // A missing entry gives -1, which leaves the box with no current entry and so leaves chosen
    // false.
    if (choice == kMade) combo->setCurrentIndex(combo->findText(QStringLiteral("<New label>")));
    // With kStored neither branch above ran, so this tells whether the dialog itself had an entry
    // current.
    seen.chosen = combo->currentIndex() >= 0;
}

// The step keeps the pointer and not a copy of the text, so the name must outlive the driver's
// run. The rows point at constant arrays, which do.
tmoxqtest::Step TypeNewLabel(const char* name) {
    return tmoxqtest::On<CMOXCreateLabelDlg>([name](CMOXCreateLabelDlg& d) {
        d.m_editName->setText(QString::fromUtf8(name));
        d.m_buttonOK->click();
    });
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. The tests share one server and one connection, so labels made by the first
// test are still there for the second.
class ZazoLabelNamesTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;
    // Declared after the server, so it is destroyed before the server even if cleanupTestCase did
    // not reset it.
    std::unique_ptr<CConnectionContext> m_context;

private slots:
    void initTestCase() {
        // All three labels are on version 1 of the one file. A and REL have plain names, which
        // show unchanged, and serve for comparison with the escaped one.
        QVERIFY2(m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                 "file Main/a.c text 1 1000 alpha", "--line",
                                 std::string("label ") + kSeedName + " Main/a.c 1", "--line",
                                 "label A Main/a.c 1", "--line", "label REL Main/a.c 1"}),
                 m_server.error().c_str());
        // The login has to be stored before the context connects, since Connect is handed no user
        // or password here.
        SaveLogin(m_server, "ann", "pw");
        m_context.reset(new CConnectionContext(CZQString("Eclipse"), true));
        QCOMPARE(int(m_context->Connect(nullptr, false, false)), 0);
    }
    void cleanupTestCase() {
        m_context->Disconnect(true);
        m_context.reset();
    }

    // Each dialog with the seeded label chosen, stored in the set before,
    // or made with "<New label>": listed escaped, the entry current shown
    // escaped, and the set given the label's own bytes.
    void labelBoxesShowAndCopyTheName() {
        enum Dialog { kCheckIn, kAdd, kGet };
        // The rows run in order against one server, so the list grows with the labels made on the
        // way. The listing check therefore asks only that the seeded label is contained.
        const struct Row {
            const char* name;
            Dialog dialog;
            Choice choice;
            const char* label;  // the bytes copied out
            const char* shown;  // the current entry's text
        } rows[] = {
            {"check-in, chosen", kCheckIn, kSeeded, kHostile, kShown},
            {"check-in, stored", kCheckIn, kStored, kHostile, kShown},
            {"check-in, made", kCheckIn, kMade, kTyped, kTypedShown},
            {"add, chosen", kAdd, kSeeded, kHostile, kShown},
            {"add, made", kAdd, kMade, kTypedToo, kTypedTooShown},
            {"get, chosen", kGet, kSeeded, kHostile, kShown},
            {"get, stored", kGet, kStored, kHostile, kShown},
        };
        CMOXClientDoc* doc = &m_context->GetDocument();
        for (const Row& row : rows) {
            Seen seen;
            // Starts at a value other than the expected 1, so the check below fails if the prompt
            // never sets it.
            int result = -1;
            bool copied = false;
            CZQString copiedLabel;
            if (row.dialog == kCheckIn) {
                CZazoCheckinOptions options{CMOXDialogDefaults()};
                // The raw bytes are stored before the dialog opens, so the dialog has to find the
                // matching entry itself.
                if (row.choice == kStored) options.GetCheckInOptions()->m_label = kHostile;
                // The steps are given to the driver before the prompt runs, because the prompt
                // returns only once its dialog has been answered. The second step answers the
                // dialog for making a label.
                tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckInDlg>([&](CZazoCheckInDlg& d) {
                                              Choose(d.m_checkLabel, d.m_comboLabel, row.choice, seen);
                                              d.m_buttonOK->click();
                                              seen.current = d.m_comboLabel->currentText();
                                          }),
                                          TypeNewLabel(row.label)});
                driver.Run([&] {
                    copied = CZazoCheckInDlg::PromptForOptions(nullptr, *m_context, 0, CZQString("Main"),
                                                               CZQString("Main"), Paths(), result, &options, true,
                                                               nullptr);
                });
                copiedLabel = options.GetCheckInOptions()->m_label;
            } else if (row.dialog == kAdd) {
                CZazoAddOptions options{CMOXDialogDefaults()};
                tmoxqtest::Driver driver({tmoxqtest::On<CZazoAddFilesDlg>([&](CZazoAddFilesDlg& d) {
                                              d.m_checkCheckInChangelist->setChecked(false);
                                              Choose(d.m_checkLabel, d.m_comboLabel, row.choice, seen);
                                              d.m_buttonOK->click();
                                              seen.current = d.m_comboLabel->currentText();
                                          }),
                                          TypeNewLabel(row.label)});
                driver.Run([&] {
                    copied = CZazoAddFilesDlg::PromptForOptions(nullptr, doc, 0, CZQString("Main"), CZQString("Main"),
                                                                CZQString("Main"), Paths(), result, &options);
                });
                copiedLabel = options.GetAddOptions()->m_label;
            } else {
                CZazoGetOptions options{CMOXDialogDefaults()};
                // A stored choice takes two fields, the kind of get and the label's name.
                if (row.choice == kStored) {
                    options.GetGetOptions()->m_getBy = CMOXGetEventOptions::kGetByLabel;
                    options.GetGetOptions()->m_label = kHostile;
                }
                CZQStringList files;
                files.AddStringToList(CZQString("Main/a.c"));
                tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([&](CZazoGetFilesDlg& d) {
                    // This is set in the stored row as well. The test after this one leaves the
                    // box as the dialog opened it.
                    d.m_comboGetByType->setCurrentIndex(2);
                    Choose(nullptr, d.m_comboLabel, row.choice, seen);
                    d.m_buttonOK->click();
                    seen.current = d.m_comboLabel->currentText();
                })});
                driver.Run([&] {
                    copied = CZazoGetFilesDlg::PromptForOptions(nullptr, doc, 0, CZQString("Main"), CZQString("Main"),
                                                                files, result, &options, true);
                });
                copiedLabel = options.GetGetOptions()->m_label;
            }
            // Checked first, so that an entry that was not found is reported as that and not as a
            // wrong label. A failed check leaves the whole method, and the remaining rows do not
            // run.
            QVERIFY2(seen.chosen, row.name);
            QVERIFY2(copied && result == 1, row.name);
            QVERIFY2(seen.listed.contains(QString::fromUtf8(kShown)),
                     qPrintable(QString(row.name) + ": " + seen.listed.join("|")));
            QVERIFY2(seen.current == QString::fromUtf8(row.shown), qPrintable(QString(row.name) + ": " + seen.current));
            // This compares with the name's own bytes, so a dialog that copied the item's text
            // would fail: the escaped form differs for each label used here.
            QVERIFY2(Bytes(copiedLabel) == QByteArray(row.label), qPrintable(QString(row.name) + ": " + Bytes(copiedLabel)));
        }
        // Each label made is on the server by its bytes.
        CMOXEnhancedLabelList* labels = nullptr;
        bool pending = false;
        QCOMPARE(int(doc->Comms()->GetEnhancedLabelList(labels, pending, "Main", "Main", CZQString())), 0);
        // Owning the list frees it even when a check below returns early. The entries are deleted
        // by the explicit call at the end.
        std::unique_ptr<CMOXEnhancedLabelList> owned(labels);
        QVERIFY(labels && labels->FindMOXLabelByName(CZQString(kTyped), false));
        QVERIFY(labels->FindMOXLabelByName(CZQString(kTypedToo), false));
        QVERIFY(labels->FindMOXLabelByName(CZQString(kHostile), false));
        labels->EmptyListAndDeleteContents();
    }

    // A get set stored with a label the server holds chooses that entry:
    // every label, the one current before too, is still listed once.
    void getChoosesTheStoredLabelsEntry() {
        const QString shown = QString::fromUtf8(kShown);
        for (const char* stored : {"A", "REL", kHostile}) {
            CZazoGetOptions options{CMOXDialogDefaults()};
            options.GetGetOptions()->m_getBy = CMOXGetEventOptions::kGetByLabel;
            options.GetGetOptions()->m_label = stored;
            CZQStringList files;
            files.AddStringToList(CZQString("Main/a.c"));
            QStringList listed;
            QString current;
            tmoxqtest::Driver driver({tmoxqtest::On<CZazoGetFilesDlg>([&](CZazoGetFilesDlg& d) {
                // Nothing in the dialog is touched before OK, so both the current entry and the
                // label copied out come from the stored set.
                for (int i = 0; i < d.m_comboLabel->count(); ++i) listed << d.m_comboLabel->itemText(i);
                current = d.m_comboLabel->currentText();
                d.m_buttonOK->click();
            })});
            int result = -1;
            driver.Run([&] {
                CZazoGetFilesDlg::PromptForOptions(nullptr, &m_context->GetDocument(), 0, CZQString("Main"),
                                                   CZQString("Main"), files, result, &options, true);
            });
            // This compares addresses, not text. It works because the loop's list holds the very
            // pointer of kHostile.
            const QString name = stored == kHostile ? shown : QString(stored);
            QCOMPARE(current, name);
            // With REL stored, for example, A, REL and the escaped name must each appear once. An
            // entry added for the stored label beside the server's own would give 2.
            for (const QString& label : {QString("A"), QString("REL"), shown})
                QVERIFY2(listed.count(label) == 1, qPrintable(name + ": " + listed.join("|")));
            QVERIFY(Bytes(options.GetGetOptions()->m_label) == QByteArray(stored));
        }
    }
};

TMOX_QTEST_CLASS(ZazoLabelNamesTest)
#include "ZazoLabelNames_test.moc"
