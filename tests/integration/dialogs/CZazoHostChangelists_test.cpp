// The host check-out and remove dialogs against the devserver: ann's
// pending changelists of the branch are listed once by name however often
// the changelist box is toggled, and the one chosen comes back in the
// option set.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/dialogs/CZazoCheckoutFilesDlg.h"
#include "integration/dialogs/CZazoRemoveFilesReposDlg.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "records/CMOXDialogDefaults.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

QStringList Entries(const QComboBox* combo) {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
}

// Toggles the box a few times, picks "Zeta" and presses OK; the entries
// seen and Zeta's id.
void PickZeta(QCheckBox* box, QComboBox* combo, QPushButton* ok, QStringList& seen, uint& zeta) {
    for (int i = 0; i < 4; ++i) box->setChecked(!box->isChecked());
    box->setChecked(true);
    seen = Entries(combo);
    const int row = combo->findText("Zeta");
    zeta = row >= 0 ? combo->itemData(row).toUInt() : 0;
    combo->setCurrentIndex(row);
    ok->click();
}

}  // namespace

class CZazoHostChangelistsTest : public QObject {
    Q_OBJECT

    tmoxtest::DevServer m_server;
    bool m_started = false;

private slots:
    void initTestCase() {
        m_started = m_server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                    "file Main/a.txt text 1 0 a\\n", "--line",
                                    "changelist Main Main ann pending 1000 Zeta", "--line",
                                    "changelist Main Main ann pending 1001 Alpha", "--line",
                                    "changelist Main Main ann committed 1002 Done"});
        QVERIFY2(m_started, m_server.error().c_str());
    }

    void checkoutListsAndKeepsTheChoice() {
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, m_server));
        CZazoCheckoutOptions options{CMOXDialogDefaults()};
        CZQStringList files;
        files.AddStringToList(CZQString("Main/a.txt"));
        QStringList seen;
        uint zeta = 0;
        int result = -1;
        tmoxqtest::Driver driver({tmoxqtest::On<CZazoCheckoutFilesDlg>([&](CZazoCheckoutFilesDlg& d) {
            PickZeta(d.m_checkCheckInChangelist, d.m_comboChangelistName, d.m_buttonOK, seen, zeta);
        })});
        bool accepted = false;
        const QStringList boxes = driver.Run([&] {
            accepted = CZazoCheckoutFilesDlg::PromptForOptions(nullptr, &doc, 0, CZQString("Main"), files, result,
                                                               &options, true, CZQString("Main"));
        });
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join("|")));
        QVERIFY(accepted);
        QCOMPARE(seen, (QStringList{"<New changelist>", "Alpha", "Zeta"}));
        QVERIFY(zeta != 0);
        QCOMPARE(uint(options.GetChangelistID()), zeta);
        QVERIFY(options.GetUseChangelist());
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
        QVERIFY(driver.Done());
        QVERIFY(accepted);
        QCOMPARE(seen, (QStringList{"<New changelist>", "Alpha", "Zeta"}));
        QCOMPARE(uint(options.GetChangelistID()), zeta);
    }
};

TMOX_QTEST_CLASS(CZazoHostChangelistsTest)
#include "CZazoHostChangelists_test.moc"
