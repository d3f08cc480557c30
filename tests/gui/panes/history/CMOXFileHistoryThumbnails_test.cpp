// The file history pane's thumbnails: a history whose versions carry
// thumbnails not yet downloaded, shown as the thumbnail list; drawing the
// list asks for the versions it shows after the drawing (the request is
// queued), and the server's pictures come back into the rows. A request
// still waiting when the pane is cleared or loads its history again asks
// the server for nothing, and reads none of the rows it knew.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QListView>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>

#include "comms/CMOXItemValues.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "protocol/CMOXRequestGetThumbnails.h"
#include "records/CMOXEvent.h"
#include "records/CVRThumbnailList.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "HistoryServer.h"

namespace {

using Model = CMOXHistoryEventsModel;

// A small picture of one colour as PNG bytes, in a file of folder.
std::string PngFile(const tmoxtest::TempDir& folder, const char* name) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return folder.write(name, std::string(bytes.constData(), size_t(bytes.size())));
}

// The file's history as the server gives it, with every version's
// thumbnail marked as not downloaded yet (as a history read in the
// background hands it to the pane).
std::unique_ptr<CMOXFileHistory> HistoryWithThumbnailsToFetch(HistoryServer& server) {
    CMOXFileHistoryQuery query;
    query.mainline = "Main";
    query.branch = "Main";
    query.repositoryPath = server.file->m_repositoryPath;
    query.fileName = server.file->m_name;
    std::unique_ptr<CMOXFileHistory> history;
    if (!MOXGetFileHistory(*server.doc.Comms(), query, history).Ok() || !history) return nullptr;
    history->m_thumbnails.reset(new CVRThumbnailList());
    for (int version = 1; version <= 3; ++version) {
        auto* marker = new CVRThumbnail();
        marker->m_width = marker->m_height = 0xFFFFFFFFu;
        history->m_thumbnails->AddThumbnailToList(marker);
    }
    return history;
}

// The top-level rows whose thumbnail still waits for the server.
int Waiting(const Model& model) {
    int waiting = 0;
    for (int row = 0; model.GetRootItem() && row < model.GetRootItem()->childCount(); ++row)
        if (model.GetRootItem()->child(row)->NeedsDownload()) ++waiting;
    return waiting;
}

}  // namespace

class CMOXFileHistoryThumbnailsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    void queuedRequestsAskOnlyForRowsStillShown() {
        enum Then { kNothing, kClear, kReload };
        const struct {
            const char* name;
            Then then;
        } rows[] = {
            {"delivered", kNothing},
            {"cleared before delivery", kClear},
            {"loaded again before delivery", kReload},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir pictures;
            const std::string png = PngFile(pictures, "v2.png");
            tmoxtest::RequestRecord record;
            HistoryServer server("", {"file Main/a.txt text 1 86400 one\\n", "file Main/a.txt text 2 172800 two\\n",
                                      "file Main/a.txt text 3 259200 three\\n",
                                      "thumbnail Main/a.txt 2 4 3 " + png},
                                 CZQString("a.txt"), {"record=" + record.Path()});
            QVERIFY2(server.ok, server.error().c_str());
            std::unique_ptr<CMOXFileHistory> history = HistoryWithThumbnailsToFetch(server);
            QVERIFY2(history, row.name);
            CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
            QVERIFY2(pane.SetItemToHistory("Main", false, server.repository, server.file, history.release()),
                     row.name);
            Model& model = *pane.GetEventsModel();
            QVERIFY2(Waiting(model) == 3, row.name);
            pane.resize(900, 600);
            pane.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pane));
            QVERIFY2(!pane.m_buttonThumbnails->isHidden(), row.name);
            QTest::mouseClick(pane.m_buttonThumbnails, Qt::LeftButton);
            QVERIFY2(pane.m_buttonThumbnails->isChecked(), row.name);

            // Drawing the list asks; the request waits in the event queue.
            int asked = 0;
            const QMetaObject::Connection counting =
                connect(&model, &Model::signalNeedToDownloadThumbnails, this, [&] { ++asked; });
            pane.m_listviewThumbnails->doItemsLayout();
            pane.m_listviewThumbnails->viewport()->repaint();
            disconnect(counting);
            QVERIFY2(asked > 0, row.name);
            QVERIFY2(record.All(CMOXRequestGetThumbnails::kType).empty(), row.name);
            if (row.then == kClear) pane.ClearItemToHistory();
            if (row.then == kReload) QVERIFY2(pane.GetHistoryToPane(false, nullptr), row.name);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();

            if (row.then == kNothing) {
                QTRY_VERIFY2(Waiting(model) == 0, row.name);
                QVERIFY2(!model.GetThumbnailImageForVersion(2).isNull(), row.name);
                QVERIFY2(model.GetThumbnailImageForVersion(3).isNull(), row.name);
                QVERIFY2(record.All(CMOXRequestGetThumbnails::kType).size() == 1, row.name);
            } else {
                QVERIFY2(record.All(CMOXRequestGetThumbnails::kType).empty(), row.name);
            }
        }
    }
};

TMOX_QTEST_CLASS(CMOXFileHistoryThumbnailsTest)
#include "CMOXFileHistoryThumbnails_test.moc"
