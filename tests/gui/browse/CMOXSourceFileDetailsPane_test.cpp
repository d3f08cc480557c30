// The file details pane: each tab filled only when shown and once per
// selection, the no-file and several-file pages with only the current tab
// enabled, the Info texts, tab enabling by flags, the preview's messages
// and warning, and the Check Out and Sharing tabs and the History tab end
// to end through the devserver. A picture of the pane with a preview is
// written to the build folder's screenshots.
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/WaitingSpinnerWidget.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/CMOXViewGraphicPane.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/panes/customfields/CMOXSetCustomFieldValuesPane.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDetailsDlg.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestShareFile.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using Pane = CMOXSourceFileDetailsPane;

// A source view that answers from its own list of selected files.
class StubSourceView : public CMOXSourceView {
public:
    // The view has no parent, so its owner, here the Setup or the test, decides when it ends.
    explicit StubSourceView(CMOXClientDoc* doc) : CMOXSourceView(nullptr, doc) {}

    // The caller gets a clone of the first file, or null when there is none, while m_files keeps
    // owning the original. The returned count covers the whole selection, which is what tells no
    // file, one file and several files apart.
    int GetNumberSelectedFiles(CMOXFileListObj*& first) const override {
        first = m_files.empty() ? nullptr : m_files.front()->Clone();
        return int(m_files.size());
    }
    // The caller's list is emptied first, so results of an earlier call do not pile up, and then
    // filled with clones. The flags are ignored: whatever is asked for, the answer is the whole of
    // m_files.
    bool GetActiveFileSelections(CMOXFileList& list, bool, bool*, bool, bool*) const override {
        list.EmptyListAndDeleteContents();
        for (const auto& file : m_files) list.AddMOXFileListObjToList(file->Clone(), false, false);
        return !m_files.empty();
    }
    // Null stands for no current repository, which is what the tests that never set one run with.
    CMOXFileListObj* GetCurrentRepositoryFromFileView() const override {
        return m_repository ? m_repository->Clone() : nullptr;
    }
    CZQString GetCurrentBranchName() const override { return "Alpha"; }
    CZQString GetCurrentSelectedFileStatusText() const override { return m_status; }
    CMOXCommonBranchRepoFileViewController* GetController() const override { return m_controller; }

    // Tests fill these fields directly and then notify the pane. The defaults describe a view with
    // nothing selected, no repository and no controller.
    std::vector<std::unique_ptr<CMOXFileListObj>> m_files;
    std::unique_ptr<CMOXFileListObj> m_repository;
    CZQString m_status = "current";
    CMOXCommonBranchRepoFileViewController* m_controller = nullptr;
};

// The holder, folder and computer are filled in whatever the flags say, so a file with flags 0
// still names ann. Tests can therefore tell what the pane takes from the flags from what it takes
// from the texts. The caller owns the result.
CMOXFileListObj* MakeFile(const char* name, uint32_t flags) {
    auto* file = new CMOXFileListObj;
    file->m_repositoryPath = "Alpha/art";
    file->m_name = name;
    file->m_flags = flags;
    file->m_size = 1048576;
    file->m_version = "1.4";
    file->m_checkedOutBy = "ann";
    file->m_checkoutLocation = "/home/ann/art";
    file->m_checkoutComputer = "desk";
    return file;
}

// An empty workDir makes a repository without a working directory, which the preview reports with
// a message of its own. The caller owns the result.
CMOXFileListObj* MakeRepository(const QString& workDir) {
    auto* repository = new CMOXFileListObj;
    repository->m_flags = CMOXFileListObj::kFlagRepository;
    repository->m_repositoryPath = "Alpha/art";
    repository->m_name = "art";
    // A repository record carries its working directory in its check-out location.
    repository->m_checkoutLocation = CZQStringFromQString(workDir);
    return repository;
}

// Draws a checkerboard of 20-pixel squares and returns its path, or a null string if the write
// fails, so callers check for an empty result. Pixel (0, 0) sums to 0 and stays light; pixel (20,
// 0) sums to 1 and turns blue.
QString WritePicture(const QString& folder, const char* name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(230, 230, 240));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((x / 20 + y / 20) % 2) image.setPixel(x, y, qRgb(60, 110, 180));
    const QString path = QDir(folder).filePath(QString::fromUtf8(name));
    return QImageWriter(path, "png").write(image) ? path : QString();
}

// Bundles a document, a stub view and a pane wired together. The order of the members matters: the
// pane is built last, from the address of the view and the document, and is destroyed first.
struct Setup {
    // Without an argument the setup uses its own unconnected document; with one it uses the
    // caller's, for example one logged in to a devserver, which then has to outlive the setup.
    explicit Setup(CMOXClientDoc* document = nullptr) : doc(document ? document : &ownDoc), view(doc) {}
    // Select the files and let the pane follow.
    void Select(std::initializer_list<CMOXFileListObj*> files) {
        // The setup takes ownership of the new files and deletes those of the previous selection,
        // so a pointer passed to an earlier Select must not be used after the next one.
        view.m_files.clear();
        for (CMOXFileListObj* file : files) view.m_files.emplace_back(file);
        // The slot is called directly, so the pane has reacted by the time Select returns and
        // tests can check at once what does not come from the worker.
        pane.slotFileListSelectionChanged();
    }
    int Page(Pane::Tab tab) const { return pane.GetTabStack(tab)->currentIndex(); }
    // QTabWidget signals a change only when the index differs, so showing the tab that is already
    // current does nothing.
    void Show(Pane::Tab tab) { pane.GetTabWidget()->setCurrentIndex(tab); }
    CMOXClientDoc ownDoc;
    CMOXClientDoc* doc;
    StubSourceView view;
    Pane pane{nullptr, &view, doc};
};

}  // namespace

// Tests without a server check the pane against the stub's answers. Those with one start their own
// devserver and share no state with the rest.
class CMOXSourceFileDetailsPaneTest : public QObject {
    Q_OBJECT

private slots:
    // Done before any test handles a picture. If it fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(FIQT_Register(true)); }

    void thePaneIsBuiltOnceBothPointersAreGiven() {
        CMOXClientDoc doc;
        StubSourceView view(&doc);
        // The pane is given its view and its document in separate calls. A null argument leaves
        // the pointer from the earlier call in place, since the second call passes no view and the
        // tabs still get built.
        Pane pane(nullptr, nullptr, nullptr);
        QVERIFY(!pane.GetTabWidget());
        // The selection can change before the tabs exist, so the slot has to cope with a pane that
        // has no tab widget yet.
        pane.slotFileListSelectionChanged();  // nothing to do yet
        pane.InitializeCtrls(&view, nullptr);
        QVERIFY(!pane.GetTabWidget());
        pane.InitializeCtrls(nullptr, &doc);
        QVERIFY(pane.GetTabWidget());
        const QStringList tabs = {"Info", "History", "Check Out", "Sharing", "Custom Fields", "Local Preview"};
        // The position of a tab is its Pane::Tab value, which the other tests rely on when they
        // use the enum as a tab index. With no selection made yet, each tab starts on the stale
        // page.
        for (int tab = 0; tab < Pane::kTabCount; ++tab) {
            QCOMPARE(pane.GetTabWidget()->tabText(tab), tabs[tab]);
            QCOMPARE(pane.GetTabStack(Pane::Tab(tab))->currentIndex(), int(Pane::kPageStale));
        }
        QCOMPARE(pane.GetInfoForm()->m_labelLockedBy->text(), QStringLiteral("Checked out by:"));
        QVERIFY(pane.GetInfoForm()->m_editShareStatus->isReadOnly());
        pane.ShowErrorView("The server is not available.");
        // The error label takes the place of the whole tab widget, not of a single tab's page.
        // Going back also clears its text, so an old error is not left behind.
        QCOMPARE(pane.currentWidget(), static_cast<QWidget*>(pane.GetErrorLabel()));
        pane.ShowLastViewAndHideError();
        QCOMPARE(pane.currentWidget(), static_cast<QWidget*>(pane.GetTabWidget()));
        QVERIFY(pane.GetErrorLabel()->text().isEmpty());
    }

    void eachTabIsFilledOnlyWhenShown() {
        QTemporaryDir dir;
        Setup setup;
        setup.view.m_repository.reset(MakeRepository(dir.path()));
        QVERIFY(!WritePicture(dir.path(), "logo.png", QSize(80, 60)).isEmpty());
        // Both flags are set so that the Check Out and Sharing tabs apply to this file; the
        // picture written above lets the preview reach its content page.
        setup.Select({MakeFile("logo.png", CMOXFileListObj::kFlagCheckedOut | CMOXFileListObj::kFlagShared)});
        // Only the current tab (Info) is filled.
        const struct {
            Pane::Tab tab;
            int page;
        } rows[] = {
            {Pane::kTabCheckOut, Pane::kPageContent},       // no connection: empty trees
            {Pane::kTabCustomFields, Pane::kPageMessage},   // no fields to show
            {Pane::kTabLocalPreview, Pane::kPageContent},
            {Pane::kTabInfo, Pane::kPageContent},
        };
        QCOMPARE(setup.Page(Pane::kTabInfo), int(Pane::kPageContent));
        for (int tab = Pane::kTabHistory; tab < Pane::kTabCount; ++tab)
            QCOMPARE(setup.Page(Pane::Tab(tab)), int(Pane::kPageStale));
        for (const auto& row : rows) {
            setup.Show(row.tab);
            QCOMPARE(setup.Page(row.tab), row.page);
        }
        // Check Out and Sharing are filled together.
        QCOMPARE(setup.Page(Pane::kTabSharing), int(Pane::kPageContent));
        QCOMPARE(setup.Page(Pane::kTabHistory), int(Pane::kPageStale));
        QCOMPARE(setup.pane.GetCheckOutTree()->topLevelItemCount(), 0);
        // A filled tab is not filled again; a new selection makes all stale.
        setup.pane.GetInfoForm()->m_editBranch->setText("kept");
        setup.Show(Pane::kTabLocalPreview);
        setup.Show(Pane::kTabInfo);
        QCOMPARE(setup.pane.GetInfoForm()->m_editBranch->text(), QStringLiteral("kept"));
        setup.Select({MakeFile("logo.png", 0)});
        // Info is the current tab, so the new selection refills it at once and the marker is gone.
        // The other tabs, though filled before, go back to stale and wait until they are shown.
        QCOMPARE(setup.pane.GetInfoForm()->m_editBranch->text(), QStringLiteral("Alpha"));
        for (int tab = Pane::kTabHistory; tab < Pane::kTabCount; ++tab)
            QCOMPARE(setup.Page(Pane::Tab(tab)), int(Pane::kPageStale));
    }

    // The server's definitions laid out with the tab's margin, also when
    // new definitions lay them out again.
    void customFieldsAreLaidOutWithTheTabsMargin() {
        // The server is declared before the document and the setup, so it is destroyed after them
        // and is still there while they shut down.
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QTemporaryDir dir;
        QVERIFY(server.Start({"--user", "ann:pw", "--line", "mainline Alpha", "--line", "repo Alpha/art"}));
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        Setup setup(&doc);
        setup.view.m_repository.reset(MakeRepository(dir.path()));
        setup.Select({MakeFile("logo.png", 0)});
        setup.Show(Pane::kTabCustomFields);
        QCOMPARE(setup.Page(Pane::kTabCustomFields), int(Pane::kPageContent));
        // The margin belongs to the tab, not to the fields, so it must be put back each time the
        // fields are laid out.
        const QMargins five(5, 5, 5, 5);
        QVERIFY(setup.pane.GetCustomFieldsPane()->layout());
        QCOMPARE(setup.pane.GetCustomFieldsPane()->layout()->contentsMargins(), five);
        CMOXCustomFieldList fields;
        // Sent through the view's signal, as in use, so this also covers the pane's connection to
        // the view. The list is empty, yet a layout with the same margin must still come out of
        // it.
        emit setup.view.signalCustomFieldDefinitionsChanged(&fields);
        QVERIFY(setup.pane.GetCustomFieldsPane()->layout());
        QCOMPARE(setup.pane.GetCustomFieldsPane()->layout()->contentsMargins(), five);
    }

    void noFileOrSeveralFilesLeaveOnlyTheCurrentTab() {
        const struct {
            int files;
            int page;
            const char* text;
        } rows[] = {
            {0, Pane::kPageNoFiles, "No files are selected."},
            {2, Pane::kPageMultipleFiles, "Multiple files are selected."},
            {3, Pane::kPageMultipleFiles, "Multiple files are selected."},
        };
        for (const auto& row : rows) {
            Setup setup;
            // A tab other than the first is made current, so a pane that simply kept the first tab
            // enabled would fail.
            setup.Show(Pane::kTabSharing);
            setup.view.m_files.clear();
            for (int at = 0; at < row.files; ++at) setup.view.m_files.emplace_back(MakeFile("a.txt", 0));
            setup.pane.slotFileListSelectionChanged();
            for (int tab = 0; tab < Pane::kTabCount; ++tab) {
                QStackedWidget* stack = setup.pane.GetTabStack(Pane::Tab(tab));
                // The message stands in each tab's own stack, including the disabled ones. This
                // check comes before the cast below, which relies on that page being a label.
                QCOMPARE(stack->currentIndex(), row.page);
                QCOMPARE(static_cast<QLabel*>(stack->currentWidget())->text(), QString::fromUtf8(row.text));
                QCOMPARE(setup.pane.GetTabWidget()->isTabEnabled(tab), tab == Pane::kTabSharing);
            }
        }
    }

    // The flags decide the wording and the tabs. Flags 0 still shows ann as the holder, because
    // the name comes from the record; the exclusive flag adds ", exclusively", and the base flag
    // on top of the shared one adds ", base file".
    void infoShowsTheFileListsData() {
        const struct {
            uint32_t flags;
            const char* lockedBy;
            const char* share;
            bool checkOutTab;
            bool sharingTab;
        } rows[] = {
            {0, "ann", "Not shared", false, false},
            {CMOXFileListObj::kFlagCheckedOut | CMOXFileListObj::kFlagExclusiveCheckout, "ann, exclusively",
             "Not shared", true, false},
            {CMOXFileListObj::kFlagShared, "ann", "Shared", false, true},
            {CMOXFileListObj::kFlagShared | CMOXFileListObj::kFlagShareBase, "ann", "Shared, base file", false, true},
        };
        for (const auto& row : rows) {
            Setup setup;
            // plan.txt is not a picture and the setup has no server behind it, so the preview,
            // history and custom field tabs stay disabled whichever flags the row has.
            setup.Select({MakeFile("plan.txt", row.flags)});
            const Ui_FileDetailPropertiesPane& form = *setup.pane.GetInfoForm();
            QCOMPARE(form.m_editFile->text(), QStringLiteral("Alpha/art/plan.txt"));
            QCOMPARE(form.m_editSize->text(), QStringLiteral("1048576 bytes"));
            QCOMPARE(form.m_editVersion->text(), QStringLiteral("1.4"));
            QCOMPARE(form.m_editStatus->text(), QStringLiteral("current"));
            QCOMPARE(form.m_editLockedBy->text(), QString::fromUtf8(row.lockedBy));
            QCOMPARE(form.m_editCheckOutComputer->text(), QStringLiteral("desk"));
            QCOMPARE(form.m_editShareStatus->text(), QString::fromUtf8(row.share));
            QTabWidget* tabs = setup.pane.GetTabWidget();
            QVERIFY(tabs->isTabEnabled(Pane::kTabInfo));
            QVERIFY(!tabs->isTabEnabled(Pane::kTabHistory));  // no security list: no history
            QCOMPARE(tabs->isTabEnabled(Pane::kTabCheckOut), row.checkOutTab);
            QCOMPARE(tabs->isTabEnabled(Pane::kTabSharing), row.sharingTab);
            QVERIFY(!tabs->isTabEnabled(Pane::kTabCustomFields));
            QVERIFY(!tabs->isTabEnabled(Pane::kTabLocalPreview));  // not an image
        }
        // A file that is not checked out disables Check Out even when current.
        Setup setup;
        // Check Out is current before the file is selected. With no file or several files the
        // current tab stays enabled, but for a single file the flags decide, so here it is
        // disabled.
        setup.Show(Pane::kTabCheckOut);
        setup.Select({MakeFile("plan.txt", 0)});
        QVERIFY(!setup.pane.GetTabWidget()->isTabEnabled(Pane::kTabCheckOut));
    }

    // The holder, folder, computer and version the server reports, each
    // holding a right-to-left override and a line feed, show escaped.
    void infoShowsOutsideNamesEscaped() {
        Setup setup;
        CMOXFileListObj* file = MakeFile("plan.txt", CMOXFileListObj::kFlagCheckedOut);
        // The bytes E2 80 AE are the UTF-8 form of U+202E, which would make the text after it
        // display from right to left and so pass for another name.
        file->m_checkedOutBy = "an\xE2\x80\xAEn\n";
        file->m_checkoutLocation = "/home/\xE2\x80\xAE\n/art";
        file->m_checkoutComputer = "de\xE2\x80\xAEsk\n";
        // The literal is split because a hex escape takes as many hex digits as follow it: written
        // in one piece, the 4 would become part of the escape instead of the version number.
        file->m_version = "1.\xE2\x80\xAE" "4";
        setup.Select({file});
        const Ui_FileDetailPropertiesPane& form = *setup.pane.GetInfoForm();
        const struct {
            QLineEdit* field;
            const char* shown;
        } rows[] = {
            {form.m_editLockedBy, "an\\u{202E}n\\x0A"},
            {form.m_editCheckOutLocation, "/home/\\u{202E}\\x0A/art"},
            {form.m_editCheckOutComputer, "de\\u{202E}sk\\x0A"},
            {form.m_editVersion, "1.\\u{202E}4"},
        };
        for (const auto& row : rows) QCOMPARE(row.field->text(), QString::fromUtf8(row.shown));
    }

    void thePreviewSaysWhyItShowsNothing() {
        QTemporaryDir dir;
        QVERIFY(!WritePicture(dir.path(), "logo.png", QSize(80, 60)).isEmpty());
        QFile broken(dir.filePath("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
        // Closed before the pane reads it, so the bytes are on disk and the file fails for its
        // content, not for being empty.
        broken.close();
        const struct {
            const char* name;
            const char* status;
            bool workDir;
            int page;
            const char* message;
            bool warning;
        } rows[] = {
            {"notes.txt", "current", true, Pane::kPageMessage,
             "Unable to show preview of selected file because it is not a graphical file.", false},
            {"logo.png", "missing", true, Pane::kPageMessage,
             "Unable to show preview of selected file because it does not exist locally.", false},
            {"logo.png", "current", false, Pane::kPageMessage,
             "Unable to show preview of selected file because there is no working directory set for this repository.",
             false},
            {"gone.png", "current", true, Pane::kPageMessage, "Error loading image: File not found.", false},
            {"broken.png", "modified", true, Pane::kPageMessage,
             "Error loading image: Invalid image format for graphical file viewer.", true},
            {"logo.png", "current", true, Pane::kPageContent, "Unable to show preview of selected file.", false},
            {"logo.png", "modified", true, Pane::kPageContent, "Unable to show preview of selected file.", true},
        };
        for (const auto& row : rows) {
            Setup setup;
            setup.view.m_status = row.status;
            setup.view.m_repository.reset(MakeRepository(row.workDir ? dir.path() : QString()));
            // The preview is made current first, so that selecting the file fills it straight
            // away. The selection is still empty at this point.
            setup.Show(Pane::kTabLocalPreview);
            setup.Select({MakeFile(row.name, 0)});
            QCOMPARE(setup.Page(Pane::kTabLocalPreview), row.page);
            QCOMPARE(setup.pane.GetPreviewMessageLabel()->text(), QString::fromUtf8(row.message));
            // The warning goes with a modified file and does not depend on the picture loading:
            // broken.png shows it beside the error, while a current logo.png loads without it.
            QCOMPARE(!setup.pane.GetPreviewWarningLabel()->isHidden(), row.warning);
            if (row.page == Pane::kPageContent) {
                QVERIFY(setup.pane.GetImagePane()->m_fitOnResize);
                // The pane keeps the picture at its own 80 by 60 pixels; fitting it to the window
                // is left to the display.
                QCOMPARE(setup.pane.GetImagePane()->GetImage().size(), QSize(80, 60));
            }
        }
    }

    void aPictureOfThePaneWithAPreview() {
        QTemporaryDir dir;
        QVERIFY(!WritePicture(dir.path(), "logo.png", QSize(240, 160)).isEmpty());
        Setup setup;
        setup.view.m_status = "modified";
        setup.view.m_repository.reset(MakeRepository(dir.path()));
        setup.pane.resize(640, 300);
        setup.pane.show();
        // The window must be on screen before the tab is filled, so that the picture is fitted to
        // the pane's real size.
        QVERIFY(QTest::qWaitForWindowExposed(&setup.pane));
        setup.Show(Pane::kTabLocalPreview);
        setup.Select({MakeFile("logo.png", CMOXFileListObj::kFlagCheckedOut)});
        QCOMPARE(setup.Page(Pane::kTabLocalPreview), int(Pane::kPageContent));
        // Lets pending layout and paint events run, so that the grab shows the finished preview.
        QCoreApplication::processEvents();
        const QImage shot = setup.pane.grab().toImage();
        const QString shots = QString::fromStdString(tmoxtest::TmoxBuildDir()) + QStringLiteral("/screenshots");
        QVERIFY(QDir().mkpath(shots));
        QVERIFY(shot.save(shots + QStringLiteral("/file-details-pane.png")));
        // The preview's blue squares are in the picture.
        int blue = 0;
        // Every fourth pixel in both directions is sampled for the exact blue. At original size a
        // 20-pixel square gives 5 by 5, or 25 hits, so more than 50 takes over two squares' worth,
        // which stray pixels would not reach.
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                if (shot.pixel(x, y) == qRgb(60, 110, 180)) ++blue;
        QVERIFY(blue > 50);
    }

    // The devserver holds Alpha/art/logo.png checked out by ann (exclusive,
    // with a comment on two lines) and by bob, and shared into Alpha/web.
    void checkOutsAndSharesComeFromTheServer() {
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QTemporaryDir dir;
        // Bob's check-out is scripted into the server, while ann's and the share are made below by
        // real requests, so her comment goes through the protocol before the pane shows it.
        QVERIFY(server.Start({"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Alpha", "--line",
                              "repo Alpha/art", "--line", "repo Alpha/web", "--line",
                              "file Alpha/art/logo.png binary 1 1700000000 PNGDATA", "--line",
                              "file Alpha/art/logo.png binary 2 1700000100 PNGDATA2", "--line",
                              "checkout bob Alpha Alpha/art/logo.png shared /home/bob/art", "--line",
                              "workdir ann Alpha Alpha/art " + dir.path().toStdString()}));
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXRequestCheckoutFileResp* checkout = nullptr;
        QCOMPARE(doc.Comms()->CheckoutFile("Alpha", "Alpha/art/logo.png", kEOLUnix, "",
                                           CZQStringFromQString(dir.filePath("logo.png")), kFileDateCurrent,
                                           false, "", false, "first line\r\nsecond line\n", checkout),
                 uint8_t(0));
        // The response is handed over through the reference parameter and belongs to this test.
        // Nothing in it is needed, as the pane asks the server itself.
        delete checkout;
        CMOXRequestShareFile share;
        share.m_sourceRepository = "Alpha/art";
        share.m_destinationRepository = "Alpha/web";
        share.m_branch = "Alpha";
        share.m_files.AddStringToList("logo.png");
        CZQString text;
        QCOMPARE(doc.Comms()->ExchangeForText(share, false, text), uint8_t(0));
        // The connection used for the preparation is closed here, so the panes below do not start
        // out on one that the test left open.
        doc.Comms()->ServerDisconnect(true);

        // The same shared file is seen from both ends. From Alpha/art, where the base file is,
        // both files are listed and the base row is hidden; from Alpha/web the base is named and
        // just the file itself is listed. Both check-outs were made on the Alpha/art file, so
        // Alpha/web has none.
        const struct {
            const char* repository;
            int checkouts;
            bool baseRowShown;
            const char* base;
            QStringList shares;
        } rows[] = {
            {"Alpha/art", 2, false, "", {"Alpha/art/logo.png", "Alpha/web/logo.png"}},  // the base: every file
            {"Alpha/web", 0, true, "Alpha/art/logo.png", {"Alpha/web/logo.png"}},
        };
        for (const auto& row : rows) {
            Setup setup(&doc);
            setup.Show(Pane::kTabCheckOut);
            CMOXFileListObj* file = MakeFile("logo.png", CMOXFileListObj::kFlagCheckedOut | CMOXFileListObj::kFlagShared);
            file->m_repositoryPath = row.repository;
            // One selection with Check Out current fills Sharing as well, which is why both pages
            // are checked before Sharing is shown.
            setup.Select({file});
            QCOMPARE(setup.Page(Pane::kTabCheckOut), int(Pane::kPageContent));
            QCOMPARE(setup.Page(Pane::kTabSharing), int(Pane::kPageContent));
            CMOXTreeWidget* checkouts = setup.pane.GetCheckOutTree();
            QCOMPARE(checkouts->topLevelItemCount(), row.checkouts);
            QStringList users, comments, exclusive;
            for (int at = 0; at < checkouts->topLevelItemCount(); ++at) {
                users << checkouts->topLevelItem(at)->text(0);
                exclusive << checkouts->topLevelItem(at)->text(5);
                comments << checkouts->topLevelItem(at)->text(6);
            }
            if (row.checkouts) {
                QCOMPARE(users, QStringList({"ann", "bob"}));
                // The carriage return and the line feed each turn into a space, which gives the
                // two spaces between the lines, and the line feed at the end leaves nothing
                // behind. Bob's check-out has no comment.
                QCOMPARE(comments, QStringList({"first line  second line", ""}));  // on one line
                QCOMPARE(exclusive, QStringList({"No", "No"}));
            }
            setup.Show(Pane::kTabSharing);
            // The label and the field share a parent widget that is hidden as a whole. isHidden
            // reads that setting even though the pane itself is never shown.
            QCOMPARE(!setup.pane.GetSharedBaseLabel()->parentWidget()->isHidden(), row.baseRowShown);
            QCOMPARE(setup.pane.GetSharedBaseEdit()->text(), QString::fromUtf8(row.base));
            QStringList shares;
            for (int at = 0; at < setup.pane.GetShareTree()->topLevelItemCount(); ++at)
                shares << setup.pane.GetShareTree()->topLevelItem(at)->text(0);
            QCOMPARE(shares, row.shares);
        }
    }

    // The history of the selected file comes from the worker; a second file
    // selected meanwhile puts the tab back on its spinner until its own
    // history arrives.
    void theHistoryTabWaitsForTheNewestQuery() {
        tmoxtest::DevServer server;
        CMOXClientDoc doc;
        QVERIFY(server.Start({"--user", "ann:pw", "--line", "mainline Alpha", "--line", "repo Alpha/art", "--line",
                              "file Alpha/art/logo.png binary 1 1700000000 ONE", "--line",
                              "file Alpha/art/logo.png binary 2 1700000100 TWO", "--line",
                              "file Alpha/art/icon.png binary 1 1700000200 ICON"}));
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        // The worker has its own connection details, so they are updated once the document points
        // at the server and before any history is asked for.
        doc.AsyncCommsManager()->UpdateAsyncCommsConnectionInfo();
        QCOMPARE(doc.ClientCache()->InitialServerConnect(true, doc.GetUserOptions(), 0, CZQString()), uint8_t(0));
        // The tree and the controller are declared before the setup, so they outlive the pane,
        // which reaches the controller through the stub view.
        CMOXTreeView branches(nullptr, false);
        CMOXBranchViewController controller(&doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>(), &branches);
        // The branch has to be selected before the first history query; the history pane is later
        // checked to name it.
        QVERIFY(controller.SetSelectedBranch("Alpha", "Alpha", true, false));
        Setup setup(&doc);
        setup.view.m_controller = &controller;
        setup.view.m_repository.reset(MakeRepository(QString()));
        // History is made current before any file is selected, so each Select below starts a query
        // right away.
        setup.Show(Pane::kTabHistory);
        const struct {
            const char* name;
            uint32_t events;
        } rows[] = {{"logo.png", 2}, {"icon.png", 1}};
        for (const auto& row : rows) {
            setup.Select({MakeFile(row.name, 0)});
            // Checked right after Select, before the event loop runs again. In the second round
            // the tab was showing the history of logo.png, so this proves that the old content is
            // put away as soon as the selection changes.
            QCOMPARE(setup.Page(Pane::kTabHistory), int(Pane::kPageStale));
            QVERIFY(setup.pane.GetHistorySpinner()->isSpinning());
            // The wait runs the event loop, which lets the worker's answer arrive, for up to ten
            // seconds.
            QTRY_COMPARE_WITH_TIMEOUT(setup.Page(Pane::kTabHistory), int(Pane::kPageContent), 10000);
            QVERIFY(!setup.pane.GetHistorySpinner()->isSpinning());
            // The tab's file history pane shows the fetched history.
            CMOXFileHistoryPane* history = setup.pane.GetFileHistoryPane();
            const CMOXFileListObj* item = history->GetEventsModel()->GetItem();
            // The item is compared as well as the counts, so a late answer for the file selected
            // before would not pass.
            QVERIFY(item && item->m_name == row.name);
            QCOMPARE(ToQString(history->GetBranchText()), QStringLiteral("Alpha"));
            const CMOXFileHistory* response = history->GetEventsModel()->GetRootHistoryResponseData();
            QVERIFY(response && response->GetEventList());
            // The server was given two versions of logo.png and one of icon.png, and the history
            // has one event for each version.
            QCOMPARE(response->GetEventList()->GetCount(), row.events);
            QCOMPARE(history->m_treeviewDetails->model()->rowCount(), int(row.events));
        }

        // A change made from the history refreshes it with the same event
        // selected and current.
        setup.Select({MakeFile("logo.png", 0)});
        QTRY_COMPARE_WITH_TIMEOUT(setup.Page(Pane::kTabHistory), int(Pane::kPageContent), 10000);
        QTreeView* events = setup.pane.GetFileHistoryPane()->m_treeviewDetails;
        QCOMPARE(events->model()->rowCount(), 2);
        // The second row is chosen because a refresh that simply fell back to the first row would
        // otherwise go unnoticed.
        const QModelIndex older = events->model()->index(1, 0);
        events->selectionModel()->setCurrentIndex(older, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        // Kept as text, because the refresh reloads the model and an index taken before it must
        // not be used afterwards.
        const QString chosen = older.sibling(1, 1).data().toString();
        emit setup.pane.GetFileHistoryPane()->signalChangeMade();
        QCOMPARE(setup.pane.GetTabWidget()->currentIndex(), int(Pane::kTabHistory));
        QTRY_COMPARE_WITH_TIMEOUT(setup.Page(Pane::kTabHistory), int(Pane::kPageContent), 10000);
        QCOMPARE(events->model()->rowCount(), 2);
        // Read afresh after the refresh. Selection and current row are checked separately, as Qt
        // keeps them apart, and the saved text shows that row 1 is still the same event.
        const QModelIndexList selected = events->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().row(), 1);
        QCOMPARE(events->selectionModel()->currentIndex().row(), 1);
        QCOMPARE(selected.front().sibling(1, 1).data().toString(), chosen);

        // Return and Enter in the history list open the current event's
        // details: the list takes them itself, as the view around it has no
        // default button to give them to.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QString shownVersion;
            tmoxqtest::Driver answer({tmoxqtest::On<CMOXHistoryDetailsDlg>([&](CMOXHistoryDetailsDlg& dialog) {
                // The version is read while the dialog is open and compared after it has closed.
                // Rejecting the dialog ends its modal loop, so that keyClick can return.
                shownVersion = dialog.m_peditVersion->text();
                dialog.reject();
            })});
            answer.Run([&] { QTest::keyClick(events, key); });
            QVERIFY2(answer.Done(), "no event details opened");
            // The first column of the list holds the version, so this proves that the details
            // belong to the selected event and not to the newest one.
            QCOMPARE(shownVersion, selected.front().data().toString());
        }

        // New custom field definitions become the history's custom columns.
        CMOXCustomFieldList fields;
        auto* field = new CMOXCustomTextField;
        field->SetDBRecordID(8);
        field->SetName("Reviewer");
        fields.AddCustomField(field);
        emit setup.view.signalCustomFieldDefinitionsChanged(&fields);
        // Custom columns follow the built-in ones. Columns count from 0, so with one custom field
        // the count is premade + 1 and its header is at index premade.
        const int premade = CMOXHistoryEventsModel::kPremadeColumnCount;
        QCOMPARE(events->model()->columnCount(), premade + 1);
        QCOMPARE(events->model()->headerData(premade, Qt::Horizontal).toString(), QStringLiteral("Reviewer"));
    }
};

// As the test class is declared in this .cpp, the generated .moc has to be included after it.
TMOX_QTEST_CLASS(CMOXSourceFileDetailsPaneTest)
#include "CMOXSourceFileDetailsPane_test.moc"
