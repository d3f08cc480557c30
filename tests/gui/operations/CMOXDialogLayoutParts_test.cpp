// Saved layouts of the dialogs on declared parts: for every dialog kind the
// layout its type makes reads a saved text and writes it back byte for
// byte, and a text of another shape leaves the dialog as it was; a text of
// an earlier version is read into today's form.
#include <QtTest>
#include <functional>
#include <memory>

#include "gui/admin/login/CMOXAvailableServersDlg.h"
#include "gui/admin/login/CMOXCloakedRepositoriesDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXAddToShelfDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/operations/CMOXLabelDiffDlg.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/operations/CMOXSelectLabelFileListDlg.h"
#include "gui/operations/CMOXUnshelveFilesDlg.h"
#include "gui/operations/CMOXVoidCheckoutDlg.h"
#include "gui/operations/CVRCheckoutFilesDlg.h"
#include "gui/operations/CVRGetFilesDlg.h"
#include "gui/operations/CVRRemoveFilesReposDlg.h"
#include "gui/panes/shelves/CMOXShelfDiffDlg.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXShelf.h"
#include "support/qt/QtTestMain.h"

namespace {

// The get dialog's form (its controls are filled by the dialogs built on it).
class GetForm : public CVRGetFilesDlg {
public:
    GetForm() : CVRGetFilesDlg(nullptr, nullptr) {}
    void InitializeCtrls() override { CVRGetFilesDlg::InitializeCtrls(); }
};

// A document without a server, and an empty shelf, for the dialogs that
// want one.
CMOXClientDoc& Doc() {
    static CMOXClientDoc doc;
    return doc;
}
CMOXShelf& Shelf() {
    static CMOXShelf shelf;
    return shelf;
}

struct Kind {
    const char* name;
    std::function<CMOXDialog*()> make;
    // A layout of the dialog's shape; null: the dialog's own, sized 900,700.
    const char* saved;
    // One segment too many; null: the saved text with one more (its last
    // segment may end without "|").
    const char* otherShape;
    // The sections' and boxes' states can be swapped ("|0|" and "|1|").
    bool flips = true;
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
    {"available servers",
     []() -> CMOXDialog* {
         // Its scan runs while it is built: asked on loopback only, where no
         // answer counts, and not waited for.
         CLSDiscoveryTarget quiet;
         quiet.ipv4Address = CZQString("127.0.0.1");
         quiet.waitMilliseconds = quiet.passMilliseconds = quiet.idleMilliseconds = 1;
         CMOXAvailableServersDlg::SetDiscoveryTarget(quiet);
         CMOXAvailableServersDlg::SetLookupBudget(0);
         return new CMOXAvailableServersDlg(nullptr, nullptr, nullptr);
     },
     nullptr, nullptr},
    {"cloaked repositories",
     []() -> CMOXDialog* { return new CMOXCloakedRepositoriesDlg(nullptr, nullptr, nullptr); }, nullptr,
     nullptr},
    {"label differences",
     []() -> CMOXDialog* { return new CMOXLabelDiffDlg(nullptr, nullptr, 1, "A", 2, "B", "Main"); }, nullptr,
     nullptr},
    {"diff and merge",
     []() -> CMOXDialog* {
         return new CMOXAdvancedDiffDlg(nullptr, "Main", "Main/a.txt", CZQString(), false, CZQString(), false,
                                        kMOXFileTypeText, CZQString(), nullptr);
     },
     nullptr, nullptr},
    {"check in",
     []() -> CMOXDialog* { return new CMOXCheckInDlg(nullptr, &Doc(), "Main", nullptr, false, "Main"); },
     "1|900,700|1|0|0|1|", "1|900,700|1|0|0|1|0|"},
    {"remove",
     []() -> CMOXDialog* {
         return new CVRRemoveFilesReposDlg(nullptr, nullptr, "Main", "Main", CVRRemoveFilesReposDlg::kRemoveFiles, true,
                                           false, false);
     },
     "0|900,700|1|", "0|900,700|1|1|"},
    {"rename", []() -> CMOXDialog* { return new CMOXRenameDlg(nullptr, nullptr, "Demo", "Demo/src", true); },
     "0|900,700|1|", "0|900,700|1|1|"},
    {"add to shelf",
     []() -> CMOXDialog* { return new CMOXAddToShelfDlg(nullptr, nullptr, "Main", Shelf(), nullptr); },
     nullptr, nullptr, false},
    {"unshelve",
     []() -> CMOXDialog* { return new CMOXUnshelveFilesDlg(nullptr, &Doc(), &Shelf(), &Shelf().m_files); },
     nullptr, nullptr},
    // The files list keeps its columns and sort beside the size.
    {"void check out", []() -> CMOXDialog* { return new CMOXVoidCheckoutDlg(nullptr, "Main", "Main", nullptr); },
     "0|900,700|0,260;1,70;2,120;3,90;Sort0,0;|", "0|900,700|0,260;1,70;2,120;3,90;Sort0,0;|1|", false},
    {"select labelled files",
     []() -> CMOXDialog* {
         static CMOXEnhancedLabelFileList picked;
         return new CMOXSelectLabelFileListDlg(nullptr, nullptr, nullptr, picked, 0);
     },
     "0|900,700|0,260;1,70;2,120;3,90;Sort0,0;|", "0|900,700|0,260;1,70;2,120;3,90;Sort0,0;|1|", false},
    {"shelf differences",
     []() -> CMOXDialog* {
         static const CMOXShelfFile file;
         return new CMOXShelfDiffDlg(nullptr, &Doc(), Shelf(), file);
     },
     nullptr, nullptr},
};

// A text of an earlier version and what the dialog writes once it is read.
struct Earlier {
    const char* name;
    std::function<CMOXDialog*()> make;
    const char* saved;
    const char* written;
};

const Earlier kEarlier[] = {
    // Version 0 of check in kept the advanced section's state second too.
    {"check in 0",
     []() -> CMOXDialog* { return new CMOXCheckInDlg(nullptr, &Doc(), "Main", nullptr, false, "Main"); },
     "0|900,700|1|1|0|0|", "1|900,700|1|0|0|1|"},
    {"unshelve 0",
     []() -> CMOXDialog* { return new CMOXUnshelveFilesDlg(nullptr, &Doc(), &Shelf(), &Shelf().m_files); },
     "0|900,700|", "1|900,700|0|0"},
};

// The text with its first segment after the version (the size) made
// 900,700; a dialog of fixed height keeps its height.
QString Sized(const QString& text, const CMOXDialog& dialog) {
    QStringList pieces = text.split('|');
    if (pieces.size() > 1)
        pieces[1] = dialog.IsFixedHeight() ? QStringLiteral("900,%1").arg(dialog.height())
                                           : QStringLiteral("900,700");
    return pieces.join('|');
}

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
            const QString saved = kind.saved ? QString::fromLatin1(kind.saved)
                                             : Sized(ToQString(layout->BuildCurrentConfiguration()), *dialog);
            const QString otherShape = kind.otherShape ? QString::fromLatin1(kind.otherShape)
                                                       : saved + (saved.endsWith('|') ? "1|" : "|1|");
            QVERIFY2(saved.contains(QRegularExpression("^[0-9]\\|900,")), qPrintable(saved));
            QVERIFY2(layout->RestoreConfigurationFromRegistryString(CZQStringFromQString(saved)), kind.name);
            QCOMPARE(ToQString(layout->BuildCurrentConfiguration()), saved);
            // The other sections' states, then a text of another shape: nothing changes.
            QString flipped = saved;
            if (kind.flips) flipped.replace("|0|", "|x|").replace("|1|", "|0|").replace("|x|", "|1|");
            flipped.replace("900,700", "840,660");
            QVERIFY2(layout->RestoreConfigurationFromRegistryString(CZQStringFromQString(flipped)),
                     kind.name);
            const QString built = ToQString(layout->BuildCurrentConfiguration());
            QCOMPARE(built, flipped);
            QVERIFY2(layout->RestoreConfigurationFromRegistryString(CZQStringFromQString(otherShape)),
                     kind.name);
            QCOMPARE(ToQString(layout->BuildCurrentConfiguration()), built);
            QVERIFY2(!layout->RestoreConfigurationFromRegistryString(CZQString()), kind.name);
        }
    }

    void earlierVersionsAreReadIntoTodaysForm() {
        for (const Earlier& row : kEarlier) {
            std::unique_ptr<CMOXDialog> dialog(row.make());
            dialog->ensurePolished();
            std::unique_ptr<CMOXDialogConfiguration> layout(
                CMOXDialogConfigurationManager::BuildConfigurationObjForDialog(dialog.get()));
            QVERIFY2(layout, row.name);
            QVERIFY2(layout->RestoreConfigurationFromRegistryString(CZQString(row.saved)), row.name);
            QCOMPARE(Sized(ToQString(layout->BuildCurrentConfiguration()), *dialog),
                     Sized(QString::fromLatin1(row.written), *dialog));
        }
    }
};

TMOX_QTEST_CLASS(CMOXDialogLayoutPartsTest)
#include "CMOXDialogLayoutParts_test.moc"
