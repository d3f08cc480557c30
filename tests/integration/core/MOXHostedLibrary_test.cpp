// The desktop classes' hosted variants against their desktop behaviour, with
// the switch off and on: which dialogs remember their layout, the settings
// the document writes, dialogs centred in their screen.
#include <QtTest>
#include <memory>
#include <typeinfo>

#include "foundation/files/CZQRegistry.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "integration/core/CConnectionContext.h"
#include "records/CMOXBranch.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// The switch on for one scope.
struct Hosted {
    explicit Hosted(bool on) { MOXSetHostedLibrary(on); }
    ~Hosted() { MOXSetHostedLibrary(false); }
};

std::unique_ptr<CMOXDialogConfiguration> LayoutOf(CMOXClientDoc& doc, MOXDialogType type) {
    CMOXDialog dialog(&doc, type);
    return std::unique_ptr<CMOXDialogConfiguration>(
        doc.GetDialogConfigurationManager().BuildConfigurationObjForDialog(&dialog));
}

}  // namespace

class MOXHostedLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void whichDialogsRememberTheirLayout_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hostedHasOne");
        QTest::addColumn<bool>("hostedSizeOnly");
        QTest::newRow("Get: its own") << int(kMOXDialogType_Get) << true << false;
        QTest::newRow("File history: size only") << int(kMOXDialogType_FileHistoryDlg) << true << true;
        QTest::newRow("Branch properties: none") << int(kMOXDialogType_BranchProperties) << false << false;
    }
    void whichDialogsRememberTheirLayout() {
        QFETCH(int, type);
        QFETCH(bool, hostedHasOne);
        QFETCH(bool, hostedSizeOnly);
        CMOXClientDoc doc;
        const auto desktop = LayoutOf(doc, MOXDialogType(type));
        QVERIFY(desktop);
        Hosted hosted(true);
        const auto inHost = LayoutOf(doc, MOXDialogType(type));
        QCOMPARE(bool(inHost), hostedHasOne);
        if (inHost && hostedSizeOnly) QVERIFY(dynamic_cast<CMOXDialogConfiguration_SizeOnly*>(inHost.get()));
        if (inHost && !hostedSizeOnly) QCOMPARE(typeid(*inHost).name(), typeid(*desktop).name());
    }

    void theHostsProgramPathIsNotWritten() {
        for (const bool on : {false, true}) {
            QVERIFY(tmoxqtest::WriteClientSettings("ApplicationDirectoryPath:\"/opt/tavrin\"\n"));
            Hosted hosted(on);
            CMOXClientDoc doc;
            QVERIFY(doc.SetSavedOptions(nullptr));
            CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
            store.Init();
            CZQString value;
            QVERIFY(store.GetProperty("ApplicationDirectoryPath", value, 0));
            // The desktop writes its own program's path; the host's stays out.
            QCOMPARE(value == CZQString("\"/opt/tavrin\""), on);
        }
    }

    // A branch's repository tree is read at once, never queued for a
    // background query that a host would have to wait for.
    void repositoryTreesAreReadAtOnce() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Demo"}), server.error().c_str());
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        const bool save = true;
        const CZQString address("127.0.0.1"), user("ann"), password("pw"), key;
        const long port = server.port();
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &user, &password, &address, &port,
                                                        &key));
        Hosted hosted(true);
        CConnectionContext context(CZQString("Eclipse"), false);
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        CMOXBranchRepoFileModelManager& models = context.ClientCache()->GetModelManager();
        QVERIFY(models.GetBranchTreeModel());
        models.RefreshBranchesRepositories(CZQString("Demo"), CZQString("Demo"));
        const QModelIndex index = models.GetBranchTreeModel()->FindIndexForBranch(CZQString("Demo"), CZQString("Demo"));
        auto* item = static_cast<CMOXBranchTreeModelItem*>(index.data(Qt::UserRole).value<void*>());
        QVERIFY(item && item->GetBranch());
        QVERIFY(!(item->GetBranch()->m_flags & CMOXBranch::kFlagLoading));
        QVERIFY(item->GetTopmostRepoTreeModelItem());
        context.Disconnect(true);
    }

    void dialogsAreCentredInTheirScreen() {
        QVERIFY(!CMOXDialog::IsCentredInScreen());
        {
            Hosted hosted(true);
            QVERIFY(MOXIsHostedLibrary());
            QVERIFY(CMOXDialog::IsCentredInScreen());
        }
        QVERIFY(!MOXIsHostedLibrary());
        QVERIFY(!CMOXDialog::IsCentredInScreen());
    }
};

TMOX_QTEST_CLASS(MOXHostedLibraryTest)
#include "MOXHostedLibrary_test.moc"
