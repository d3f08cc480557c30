// The document's parts: every cache manager makes one of each installed
// kind, in the order installed, with itself as the part's manager; it clears
// them at logout in that order and frees them in the reverse order; a kind
// installed twice keeps its first maker, and installing the client's parts
// again changes nothing. The client's own kinds are there, and the branch
// tree the document reads is the models' manager.
#include <QtTest>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "gui/app/MOXDocumentParts.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXDocumentParts.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/panes/shelves/CMOXShelvesController.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "support/qt/QtTestMain.h"

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A part that writes what happens to it, with its number and whether it
// belongs to the manager it was made for.
template <int N>
class Recorder : public CMOXCachePart {
public:
    explicit Recorder(CMOXClientCacheManager* cache) : m_cache(cache) { Log().push_back("made " + Name()); }
    ~Recorder() override { Log().push_back("freed " + Name()); }
    void ClearForLogout() override { Log().push_back("cleared " + Name()); }
    CMOXClientCacheManager* Cache() const { return m_cache; }

private:
    static std::string Name() { return std::to_string(N); }
    CMOXClientCacheManager* m_cache;
};

template <int N>
void InstallRecorder() {
    CMOXDocumentParts::AddCachePart(typeid(Recorder<N>), [](CMOXClientDoc*, CMOXClientCacheManager* cache) {
        return std::make_unique<Recorder<N>>(cache);
    });
}

}  // namespace

class MOXDocumentPartsTest : public QObject {
    Q_OBJECT

private slots:
    void partsMadeInOrderClearedAtLogoutFreedInReverse() {
        InstallRecorder<1>();
        InstallRecorder<2>();
        // Installed again: the first maker stays, nothing is made twice.
        CMOXDocumentParts::AddCachePart(typeid(Recorder<1>), [](CMOXClientDoc*, CMOXClientCacheManager*) {
            Log().push_back("second maker");
            return std::unique_ptr<CMOXCachePart>();
        });
        Log().clear();
        {
            CMOXClientDoc first(true);
            CMOXClientDoc second(true);
            QCOMPARE(Log(), (std::vector<std::string>{"made 1", "made 2", "made 1", "made 2"}));
            for (CMOXClientDoc* doc : {&first, &second}) {
                QCOMPARE(doc->ClientCache()->Part<Recorder<1>>().Cache(), doc->ClientCache());
                QCOMPARE(doc->ClientCache()->Part<Recorder<2>>().Cache(), doc->ClientCache());
            }
            QVERIFY(&first.ClientCache()->Part<Recorder<2>>() != &second.ClientCache()->Part<Recorder<2>>());
            Log().clear();
            first.ClientCache()->LogoutAndClearCache();
            QCOMPARE(Log(), (std::vector<std::string>{"cleared 1", "cleared 2"}));
            Log().clear();
        }
        QCOMPARE(Log(), (std::vector<std::string>{"freed 2", "freed 1", "freed 2", "freed 1"}));
    }

    void theClientsPartsBelongToEachDocument() {
        const size_t kinds = CMOXDocumentParts::CacheParts().size();
        MOXInstallDocumentParts();
        QCOMPARE(CMOXDocumentParts::CacheParts().size(), kinds);
        CMOXClientDoc first(true);
        CMOXClientDoc second(true);
        for (CMOXClientDoc* doc : {&first, &second}) {
            CMOXClientCacheManager* cache = doc->ClientCache();
            CMOXBranchRepoFileModelManager& models = cache->Part<CMOXBranchRepoFileModelManager>();
            QCOMPARE(models.GetDocument(), doc);
            QCOMPARE(cache->BranchStructure(), static_cast<CMOXBranchStructure*>(&models));
            QCOMPARE(cache->Part<CMOXShelvesController>().GetCacheManager(), cache);
            QCOMPARE(cache->Part<CMOXCodeReviewHistoryController>().GetCacheManager(), cache);
            QVERIFY(cache->Part<CMOXCodeReviewListController>().GetModel().rowCount() == 0);
        }
        QVERIFY(&first.ClientCache()->Part<CMOXShelvesController>() !=
                &second.ClientCache()->Part<CMOXShelvesController>());
        QVERIFY(MOXOpeners::Installed<CMOXCheckOutForEditOpener>() && MOXOpeners::Installed<CMOXGetForEditOpener>() &&
                MOXOpeners::Installed<CMOXInternalTextOpener>() && MOXOpeners::Installed<CMOXAnnotateResultsMaker>() &&
                MOXOpeners::Installed<CMOXItemViewMaker>() && MOXOpeners::Installed<CMOXWorkingFolderOpener>());
    }
};

TMOX_QTEST_CLASS(MOXDocumentPartsTest)
#include "MOXDocumentParts_test.moc"
