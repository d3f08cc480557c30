// The operations a host starts on a context that has lost its connection
// object: the connect refuses, and each operation ends with the status of a
// context that connected nothing (as the host is told it), crashing nowhere.
#include <QtTest>
#include <functional>

#include "integration/core/CConnectionContext.h"
#include "integration/options/CZazoAddOptions.h"
#include "integration/options/CZazoCheckoutOptions.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/support/ZazoOperationsSupport.h"
#include "records/CMOXDialogDefaults.h"
#include "support/qt/QtTestMain.h"

using zazotest::TestAdapter;

namespace {

// A host's context whose connection object is gone.
class ContextWithoutComms : public CConnectionContext {
public:
    ContextWithoutComms() : CConnectionContext(CZQString("Eclipse"), true) {}
    // Comms() is virtual, so whatever asks the context for its connection object through it gets
    // null, while the rest of the context behaves as an ordinary one.
    CMOXComms* Comms() override { return nullptr; }
};

using Operation = std::function<uint8_t(TestAdapter&, CConnectionContext&, const CZQStringList&)>;

}  // namespace

// addColumn, newRow and QFETCH carry an Operation inside a QVariant, which needs the type declared
// to Qt's meta-type system. The macro has to stand at global scope, so it comes after the unnamed
// namespace closes and before the first column that uses the type.
Q_DECLARE_METATYPE(Operation)

class ZazoWithoutConnectionObjectTest : public QObject {
    Q_OBJECT

private slots:
    // g_sessionLoginConfig outlives a data row, and Qt Test calls init before each one, so every
    // operation starts from a reset login config.
    void init() { g_sessionLoginConfig.Reset(); }

    // Each row wraps one adapter call in the same signature, so a single body can check them all.
    // Whatever an operation needs beyond adapter, context and paths is built inside its lambda.
    void eachOperationEndsNotConnected_data() {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("get files") << Operation(
            [](TestAdapter& adapter, CConnectionContext& context, const CZQStringList& paths) {
                // Braces, because CZazoGetOptions options(CZQString()) would declare a function.
                CZazoGetOptions options{CZQString()};
                return adapter.GetFiles(&context, nullptr, options, paths, CZQString());
            });
        QTest::newRow("get one file")
            << Operation([](TestAdapter& adapter, CConnectionContext& context, const CZQStringList& paths) {
                   CZazoGetOptions options{CZQString()};
                   return adapter.GetHistoricalFile(&context, nullptr, *paths.GetStringAt(1), CZQString(),
                                                    options, CZQString());
               });
        QTest::newRow("check out") << Operation([](TestAdapter& adapter, CConnectionContext& context,
                                                   const CZQStringList& paths) {
            CZazoCheckoutOptions options{CZQString()};
            return adapter.CheckoutFiles(&context, nullptr, options, paths, false, nullptr, nullptr, nullptr);
        });
        QTest::newRow("status") << Operation(
            [](TestAdapter& adapter, CConnectionContext& context, const CZQStringList& paths) {
                // One word for each of the two paths the test body passes; a third path there
                // needs a larger array here.
                int64_t words[2] = {-1, -1};
                return adapter.QueryFileStatus(&context, nullptr, paths, words, false);
            });
        QTest::newRow("add") << Operation([](TestAdapter& adapter, CConnectionContext& context,
                                             const CZQStringList& paths) {
            CMOXDialogDefaults defaults;
            CZazoAddOptions options(defaults);
            return adapter.AddFiles(&context, nullptr, options, CZQString("Main"), paths, nullptr, nullptr);
        });
    }
    void eachOperationEndsNotConnected() {
        QFETCH(Operation, operation);
        ContextWithoutComms context;
        TestAdapter adapter;
        CZQStringList paths;
        zazotest::FillList(paths, {"/tmp/work/a.txt", "/tmp/work/b.txt"});
        const uint8_t status = operation(adapter, context, paths);
        QCOMPARE(int(status), int(kCmdStatusClientFailure));
        // The status has to agree in both places: what the call returned, and what the context
        // last reported to its host.
        QCOMPARE(int(context.GetLastReported().status), int(kCmdStatusClientFailure));
    }
};

TMOX_QTEST_CLASS(ZazoWithoutConnectionObjectTest)
#include "ZazoWithoutConnectionObject_test.moc"
