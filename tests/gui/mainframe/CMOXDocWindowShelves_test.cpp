// The main window's shelf commands through the devserver, from where the
// user starts: Shelve Files over the source view's selection (selected
// files, or the focused repository tree's repository), the dialog answered,
// the server's shelves after it.
#include <sys/stat.h>
#include <utime.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <ctime>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "records/CMOXShelf.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "MainWindowTest.h"

namespace {

// The file list's row of the name selected, with the focus in the list.
bool SelectFile(CMOXSourceView& view, const QString& name) {
    QAbstractItemView* list = view.m_pFileListView->GetDetailsView();
    if (!QTest::qWaitFor([&] { return list->model()->rowCount() > 0; }, 20000)) return false;
    QAbstractItemModel* model = list->model();
    QModelIndex row;
    for (int r = 0; r < model->rowCount() && !row.isValid(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data(Qt::DisplayRole).toString() == name) row = model->index(r, 0);
    if (!row.isValid()) return false;
    view.SetFocusToFiles();
    list->setFocus();
    list->selectionModel()->clearSelection();
    list->setCurrentIndex(row);
    list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return QTest::qWaitFor([&] { return view.GetNumberSelectedFiles() == 1; }, 5000);
}

// The names in the shelf of that name on Demo, sorted and joined by ",";
// "<none>" when there is no such shelf.
QString ShelvedNames(CMOXDocWindow& window, const char* shelfName) {
    CMOXShelfList* shelves = nullptr;
    window.Comms()->GetShelfList("Demo", CZQString(), false, true, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName(shelfName) : nullptr;
    if (!shelf) return QStringLiteral("<none>");
    QStringList names;
    for (uint32_t i = 1; i <= shelf->m_files.GetCount(); ++i)
        names << ToQString(shelf->m_files.FetchMOXShelfFileAt(i)->m_fileName);
    names.sort();
    return names.join(",");
}

// Appends to a got file and dates it later, so that it counts as modified.
bool Edit(const std::string& path) {
    if (chmod(path.c_str(), 0644) != 0) return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::Append)) return false;
    file.write("changed\n");
    file.close();
    const utimbuf later{std::time(nullptr) + 100, std::time(nullptr) + 100};
    return utime(path.c_str(), &later) == 0;
}

// The member counts of the recorded bundles whose members are of that type,
// in the order sent (a bundle's line is followed by its members' lines).
QList<int> BundleSizes(const std::string& path, int memberType) {
    QFile file(QString::fromStdString(path));
    QList<int> sizes;
    if (!file.open(QIODevice::ReadOnly)) return sizes;
    const QByteArray member = QByteArray::number(memberType) + " ";
    int current = -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("1601 ")) {
            if (current > 0) sizes << current;
            current = 0;
        } else if (current >= 0 && line.startsWith(member)) {
            ++current;
        } else {
            if (current > 0) sizes << current;
            current = -1;
        }
    }
    if (current > 0) sizes << current;
    return sizes;
}

}  // namespace

class CMOXDocWindowShelvesTest : public QObject {
    Q_OBJECT

private slots:
    // Shelve Files on one selected file shelves it into a new shelf; on the
    // focused repository tree, the repository's 32 modified files go in two
    // bundles; Cancel shelves nothing.
    void shelveFilesFromTheSelection() {
        tmoxtest::TempDir work;
        tmoxtest::TempDir records;
        const std::string record = records.file("requests");
        tmoxtest::DevServer server;
        std::vector<std::string> args{"--fault", "record=" + record, "--line", "workdir demo Demo Demo " + work.path()};
        QStringList all;
        for (int i = 0; i < 32; ++i) {
            const std::string name = QString::asprintf("f%02d.txt", i).toStdString();
            args.insert(args.end(), {"--line", "file Demo/" + name + " text 1 0 " + name});
            all << QString::fromStdString(name);
        }
        QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
        const std::vector<std::string> login{"-z127.0.0.1:" + std::to_string(server.port()), "-ydemo:demo"};
        std::vector<std::string> get{"get", "/", "-pDemo", "-bDemo"};
        get.insert(get.end(), login.begin(), login.end());
        QCOMPARE(tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, "\n").exitCode, 0);
        for (const QString& name : all) QVERIFY(Edit(work.file(name.toStdString())));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QAction* shelve = window.GetActions().actionShelveFile->m_pMenuAction;
        const char* name = "One";
        bool cancel = false;
        QStringList opened, files;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            opened << QString::fromUtf8(dialog->metaObject()->className());
            auto* shelveDialog = qobject_cast<CMOXShelveFilesDlg*>(dialog);
            if (!shelveDialog) return;
            files << shelveDialog->m_editFiles->text();
            if (cancel) {
                shelveDialog->m_buttonCancel->click();
                return;
            }
            shelveDialog->m_paneShelfDetails->m_editName->setText(QString::fromUtf8(name));
            shelveDialog->m_buttonOK->click();
        });

        window.activateWindow();
        QVERIFY(SelectFile(*view, QStringLiteral("f05.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(shelve->isEnabled(), 5000);
        shelve->trigger();
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        QCOMPARE(opened, QStringList{"CMOXShelveFilesDlg"});
        QCOMPARE(files, QStringList{"Demo/f05.txt"});
        QCOMPARE(ShelvedNames(window, "One"), QStringLiteral("f05.txt"));
        QVERIFY(window.IsRefreshAllowed());

        // Cancel: nothing is made.
        cancel = true;
        name = "Never";
        QVERIFY(SelectFile(*view, QStringLiteral("f06.txt")));
        shelve->trigger();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(ShelvedNames(window, "Never"), QStringLiteral("<none>"));

        // The repository: every file, in bundles of at most 31.
        cancel = false;
        name = "All";
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(shelve->isEnabled(), 5000);
        shelve->trigger();
        QCOMPARE(opened.size(), 3);
        QCOMPARE(files.last(), QStringLiteral("Demo"));
        QCOMPARE(ShelvedNames(window, "All"), all.join(","));
        QCOMPARE(BundleSizes(record, 1789), (QList<int>{31, 1}));
        QCOMPARE(answers.messages(), QStringList());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowShelvesTest)
#include "CMOXDocWindowShelves_test.moc"
