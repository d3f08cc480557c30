// The capsule in a host that is itself a Qt program (this test program has
// its own QApplication): the host's application is borrowed, never owned,
// never deleted, also when an init asks to own it; the program icons stay
// loaded until the last use of all capsules ends. The hosts without a Qt
// application are played by integration_hostless_capsule.
#include <QApplication>
#include <QtTest>

#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "integration/core/QtInitCapsule.h"
#include "support/qt/QtTestMain.h"

class QtInitCapsuleTest : public QObject {
    Q_OBJECT

private slots:
    void borrowsTheHostsApplication() {
        QCoreApplication* host = QCoreApplication::instance();
        QPointer<QCoreApplication> watch(host);
        MOXUnloadAllResources();
        {
            QtInitCapsule capsule;
            QVERIFY(!capsule.isinit());
            capsule.init(false);
            QVERIFY(capsule.isinit());
            QCOMPARE(QtInitCapsule::SharedApplication(), host);
            QVERIFY(!QtInitCapsule::LibraryMadeApplication());
            QVERIFY(!capsule.IsOwner());
            QCOMPARE(capsule.UseCount(), 1);
            QVERIFY(g_ppixmapConnect);
            // Dialogs of a hosted library are centred in their screen.
            QVERIFY(CMOXDialog::IsCentredInScreen());
            // Asking to own the host's application changes nothing.
            capsule.init(true);
            QVERIFY(!capsule.IsOwner());
            QVERIFY(capsule.LastInitFlag());
            QCOMPARE(capsule.UseCount(), 2);
            capsule.uninit();
            capsule.uninit();
            QCOMPARE(capsule.UseCount(), 0);
            QVERIFY(watch);
            QVERIFY(capsule.isinit());
        }
        // Its destruction forgets the application and leaves it alive.
        QVERIFY(watch);
        QCOMPARE(QtInitCapsule::SharedApplication(), nullptr);
    }

    void iconsStayUntilTheLastUse() {
        MOXUnloadAllResources();
        QtInitCapsule outer, nested;
        outer.init(false);
        QVERIFY(g_ppixmapConnect);
        nested.init(false);
        QCOMPARE(QtInitCapsule::IconUses(), 2);
        // The nested use ends while the outer one still shows dialogs.
        nested.uninit();
        QVERIFY(g_ppixmapConnect);
        outer.uninit();
        QCOMPARE(QtInitCapsule::IconUses(), 0);
        QVERIFY(!g_ppixmapConnect);
        MOXLoadAllResources();
    }
};

TMOX_QTEST_CLASS(QtInitCapsuleTest)
#include "QtInitCapsule_test.moc"
