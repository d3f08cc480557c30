// Saved layouts of the dialogs on declared parts: for every dialog kind the
// layout its type makes reads a saved text and writes it back byte for
// byte, and a text of another shape leaves the dialog as it was.
#include <QtTest>
#include <functional>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/operations/CVRCheckoutFilesDlg.h"
#include "gui/operations/CVRGetFilesDlg.h"
#include "support/qt/QtTestMain.h"

namespace {

// The get dialog's form (its controls are filled by the dialogs built on it).
class GetForm : public CVRGetFilesDlg {
public:
    GetForm() : CVRGetFilesDlg(nullptr, nullptr) {}
    void InitializeCtrls() override { CVRGetFilesDlg::InitializeCtrls(); }
};

struct Kind {
    const char* name;
    std::function<CMOXDialog*()> make;
    const char* saved;       // a layout of the dialog's shape
    const char* otherShape;  // one segment too many
};

const Kind kKinds[] = {
    {"size only", []() -> CMOXDialog* { return new CMOXDialog(nullptr, kMOXDialogType_FileHistoryDlg); },
     "0|900,700|", "0|900,700|1|"},
    {"get", []() -> CMOXDialog* { return new GetForm(); }, "0|900,700|0|1|", "0|900,700|0|1|1|"},
    {"check out", []() -> CMOXDialog* { return new CVRCheckoutFilesDlg(nullptr, nullptr); }, "0|900,700|1|0|",
     "0|900,700|1|0|0|"},
    {"create repository",
     []() -> CMOXDialog* {
         return new CMOXCreateRepositoryDlg(nullptr, "Main", "Main/src", CZQString(), nullptr);
     },
     "0|900,700|1|", "0|900,700|1|1|"},
    {"move",
     []() -> CMOXDialog* { return new CMOXMoveDlg(nullptr, nullptr, "Main", nullptr, CZQString(), nullptr); },
     "0|900,700|0|", "0|900,700|0|0|"},
};

}  // namespace

class CMOXDialogLayoutPartsTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindWritesBackWhatItRead() {
        for (const Kind& kind : kKinds) {
            std::unique_ptr<CMOXDialog> dialog(kind.make());
            dialog->ensurePolished();
            std::unique_ptr<CMOXDialogConfiguration> layout(
                CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(dialog.get()));
            QVERIFY2(layout, kind.name);
            QVERIFY2(layout->RestoreConfigurationFromRegistryString(CZQString(kind.saved)), kind.name);
            QCOMPARE(ToQString(layout->BuildCurrentConfiguration()), QString::fromLatin1(kind.saved));
            // The other sections' states, then a text of another shape: nothing changes.
            QString flipped = QString::fromLatin1(kind.saved);
            flipped.replace("|0|", "|x|").replace("|1|", "|0|").replace("|x|", "|1|");
            flipped.replace("900,700", "840,660");
            QVERIFY2(layout->RestoreConfigurationFromRegistryString(CZQStringFromQString(flipped)),
                     kind.name);
            const QString built = ToQString(layout->BuildCurrentConfiguration());
            QCOMPARE(built, flipped);
            QVERIFY2(layout->RestoreConfigurationFromRegistryString(CZQString(kind.otherShape)), kind.name);
            QCOMPARE(ToQString(layout->BuildCurrentConfiguration()), built);
            QVERIFY2(!layout->RestoreConfigurationFromRegistryString(CZQString()), kind.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXDialogLayoutPartsTest)
#include "CMOXDialogLayoutParts_test.moc"
