// The branch properties form as it is built, before any branch is loaded
// (no document: nothing is loaded and exec shows nothing): the tabs and
// pages, every inherit/override selector with its two entries, a second
// retranslation keeping a selector's choice, and the selector helpers.
#include <QComboBox>
#include <QLayout>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>
#include <utility>

#include "gui/operations/MOXPropertiesBranchDlg.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

// Checks the branch properties form with a null document, so what is asserted comes from the
// form's own setup and its static helpers, not from a loaded branch. The first slot reads the
// freshly built widgets, the second calls retranslateUi again after two choices were changed, and
// the data-driven pair runs the write helper and then the read helper on a bare combo box. Each
// slot builds its own widgets, so the slots share no state and can run in any order.
class CMOXPropertiesBranchDlgTest : public QObject {
    Q_OBJECT

private slots:
    void formAfterSetup() {
        CMOXPropertiesBranchDlg dialog(nullptr, CZQString("Demo"), CZQString("Dev"), nullptr, true);
        QVERIFY(!dialog.PropertiesLoaded());
        // Starts at -1 so that the 0 compared below, which is QDialog::Rejected, must have been
        // returned by exec.
        int result = -1;
        tmoxqtest::Driver({}).Run([&] { result = dialog.exec(); });  // a dialog that shows is named and ended
        QCOMPARE(result, 0);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Info"));
        QStringList tabs, pages;
        for (int i = 0; i < dialog.m_ptab->count(); ++i) tabs << dialog.m_ptab->tabText(i);
        for (int i = 0; i < dialog.m_tabwidgetServerOptions->count(); ++i)
            pages << dialog.m_tabwidgetServerOptions->tabText(i);
        QCOMPARE(tabs, QStringList() << "General" << "Security" << "Template" << "Options" << "History" << "Index");
        QCOMPARE(pages, QStringList() << "General " << "Comments" << "Changelists" << "File Names/Extensions"
                                      << "Compliance");
        QCOMPARE(dialog.m_ptab->currentWidget(), dialog.m_tabpageGeneral);
        QCOMPARE(dialog.m_stackIndexDetails->currentWidget(), dialog.pageIndexingOff);
        QCOMPARE(dialog.progressBarInProgress->value(), 53);
        const std::pair<QWidget*, const char*> indexPages[] = {{dialog.pageIndexingOff, "gridLayout_7"},
                                                          {dialog.pageIndexingInProgress, "gridLayout_8"},
                                                          {dialog.pageIndexingComplete, "gridLayout_9"},
                                                          {dialog.pageNotIndexed, "gridLayout_11"}};
        for (const auto& page : indexPages) QCOMPARE(page.first->layout()->objectName(), QString::fromLatin1(page.second));
        QCOMPARE(dialog.m_spinMaxFileSize->value(), 2000);
        QCOMPARE(dialog.m_spinDeltaMaxFileSize->value(), 15);
        QCOMPARE(dialog.m_spinMaxFileSize->suffix(), QStringLiteral("MB"));
        QVERIFY(!dialog.m_comboOwnSecurityInitial->isEnabled());
        // The fixed size makes a selector added to or dropped from Selectors() fail here, and the
        // "IO" name ending catches a combo box of another role that slipped into the list.
        const QList<QComboBox*> selectors = dialog.Selectors();
        QCOMPARE(selectors.size(), 30);
        for (QComboBox* selector : selectors) {
            QVERIFY2(selector->objectName().endsWith("IO"), qPrintable(selector->objectName()));
            QCOMPARE(selector->count(), 2);
            QCOMPARE(selector->itemText(0), QStringLiteral("Inherit"));
            QCOMPARE(selector->itemText(1), QStringLiteral("Override"));
            QCOMPARE(selector->currentIndex(), 0);
            QVERIFY(!selector->isEditable());
        }
    }

    // A retranslation clears each selector and fills it with its two
    // entries, "Inherit" first (the form's texts, before any value is
    // loaded).
    void retranslatingRefillsTheSelectors() {
        CMOXPropertiesBranchDlg dialog(nullptr, CZQString("Demo"), CZQString("Demo"), nullptr, true);
        // Two selectors are moved to "Override" first, so their index 0 after the call can come
        // only from the refill and not from the state the form was built in.
        dialog.m_comboChangelistsIO->setCurrentIndex(1);
        dialog.m_comboESigCertAndTestimonyIO->setCurrentIndex(1);
        dialog.retranslateUi(&dialog);
        for (QComboBox* selector : dialog.Selectors()) {
            QCOMPARE(selector->count(), 2);
            QCOMPARE(selector->itemText(0), QStringLiteral("Inherit"));
            QCOMPARE(selector->itemText(1), QStringLiteral("Override"));
            QCOMPARE(selector->currentIndex(), 0);
        }
    }

    void selectorHelpers_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("overridden");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("readsOverride");
        QTest::newRow("override") << QStringList{"Inherit", "Override"} << true << 1 << true;
        QTest::newRow("inherit") << QStringList{"Inherit", "Override"} << false << 0 << false;
        // Found by exact text: with no such entry nothing is current, and no
        // current item reads like the missing entry's index (-1).
        QTest::newRow("no override entry") << QStringList{"Inherit"} << true << -1 << true;
        // Lower-case entries match neither text: writing "Inherit" leaves index -1, and the read
        // then compares -1 with the -1 of its own search and gives true, although false was
        // written.
        QTest::newRow("texts compared exactly") << QStringList{"inherit", "override"} << false << -1 << true;
    }

    void selectorHelpers() {
        QFETCH(QStringList, items);
        QFETCH(bool, overridden);
        QFETCH(int, current);
        QFETCH(bool, readsOverride);
        QComboBox selector;
        // Filling an empty combo box makes index 0 current, so the rows that expect -1 show that
        // SetIOCombo clears the selection when its text is missing instead of leaving it alone.
        selector.addItems(items);
        CMOXPropertiesBranchDlg::SetIOCombo(overridden, &selector);
        QCOMPARE(selector.currentIndex(), current);
        QCOMPARE(CMOXPropertiesBranchDlg::IsIOComboSetToOverride(&selector), readsOverride);
        // Both helpers accept a null selector, and the read then gives false, unlike a selector
        // with no current item, which can read as true.
        CMOXPropertiesBranchDlg::SetIOCombo(true, nullptr);
        QVERIFY(!CMOXPropertiesBranchDlg::IsIOComboSetToOverride(nullptr));
    }
};

TMOX_QTEST_CLASS(CMOXPropertiesBranchDlgTest)
#include "CMOXPropertiesBranchDlg_test.moc"
