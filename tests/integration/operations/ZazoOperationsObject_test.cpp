// The operations object itself: Uninitialize goes through the adapter's
// slot for closing a context, and the Microsoft-interface subclass holds the
// hosted runtime while it lives and deletes the objects it owns.
#include <QPointer>
#include <QtTest>

#include "integration/core/CConnectionContext.h"
#include "integration/core/QtInitCapsule.h"
#include "integration/operations/CCommandAndControl_zazo.h"
#include "support/qt/QtTestMain.h"

namespace {

// An adapter that counts the contexts it closes.
class CountingAdapter : public CCommandAndControl_zazo {
public:
    uint8_t UnInitializeContext(CConnectionContext*& context) override {
        ++closed;
        return CCommandAndControl_zazo::UnInitializeContext(context);
    }
    int closed = 0;
};

class OwningMsscci : public CCommandAndControl_msscci {
public:
    void Own(QObject* first, QObject* second) {
        m_ownedFirst = first;
        m_ownedSecond = second;
    }
};

}  // namespace

class ZazoOperationsObjectTest : public QObject {
    Q_OBJECT

private slots:
    void uninitializeClosesTheContextThroughItsSlot() {
        CountingAdapter adapter;
        void* made = nullptr;
        QCOMPARE(int(adapter.InitializeContext(&made, CZQString("Test Host"), false)), 0);
        auto* context = static_cast<CConnectionContext*>(made);
        QVERIFY(context);
        QCOMPARE(int(adapter.Uninitialize(context)), 0);
        QCOMPARE(adapter.closed, 1);
        QVERIFY(!context);
        // Nothing to close is no error.
        QCOMPARE(int(adapter.Uninitialize(context)), 0);
        QCOMPARE(adapter.closed, 2);
    }

    void msscciHoldsTheRuntimeAndFreesWhatItOwns() {
        const int before = QtInitCapsule::IconUses();
        QPointer<QObject> first = new QObject, second = new QObject;
        {
            OwningMsscci adapter;
            QCOMPARE(QtInitCapsule::IconUses(), before + 1);
            QVERIFY(QtInitCapsule::SharedApplication());
            adapter.Own(first, second);
        }
        QCOMPARE(QtInitCapsule::IconUses(), before);
        QVERIFY(!first);
        QVERIFY(!second);
        // Without owned objects too.
        { CCommandAndControl_msscci plain; }
        QCOMPARE(QtInitCapsule::IconUses(), before);
    }
};

TMOX_QTEST_CLASS(ZazoOperationsObjectTest)
#include "ZazoOperationsObject_test.moc"
