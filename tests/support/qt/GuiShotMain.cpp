// tmox-gui-shot: the desktop client exactly as it starts, which, once it has
// logged in and shows a source view, selects a repository (and a row of its
// file list) and triggers one main-window command, so that the window the
// command opens can be pictured. scripts/screenshot runs it in the client's
// place when TMOX_SCREENSHOT_ACTION is set.
//
//   tmox-gui-shot --action NAME [--repository PATH] [--select FILE]
//                 [--changelist NAME] [--pane-button BUTTON] [--page TITLE]
//                 [--changelist-list FILTER] [--changelist-action 1]
//
// NAME is the command's member name (actionGet, ...), which is its QAction's
// object name. With --changelist, the command is one that shows a
// changelists pane offering the committed lists (the Changelists dialog's):
// the pane then lists the user's committed changelists, selects the one
// named and clicks its button of that object name (--changelist-list names
// another of the pane's lists, such as "My Pending"; --changelist-action 1
// selects the changelist's first action instead of its row). Without
// --changelist,
// --pane-button clicks the shown, enabled button of that object name in the
// window the command opened (the shelves window's Create Shelf, say), after
// selecting the row of that first-column text in a tree of that window when
// --pane-row names one.
// --page first shows the page of that title in the opened dialog's page list
// (an options dialog's) or the tab of that title of its tab widget (or of a
// tab widget of the main window, for a command that opens no dialog, such as
// the file details pane's), before any --pane-button.
// --choose COMBO=TEXT then makes TEXT current in the shown combo box of
// that object name in the window the command opened (a subject drop-down,
// say), before any --pane-button. The
// program exits 3 when a step cannot be
// done (the reason on standard error); otherwise it runs until it is ended.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/app/CMOXStartup.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/widgets/CVRTabViewByListView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"

namespace {

struct Request {
    QString action;
    QString repository = QStringLiteral("Demo");
    QString select;
    QString changelist;
    QString paneButton;
    QString paneRow;
    QString changelistList = QStringLiteral("My Committed");
    bool changelistAction = false;
    QString page;
    QString choose;  // combo object name "=" entry text
};

[[noreturn]] void Fail(const QString& why) {
    std::fprintf(stderr, "tmox-gui-shot: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(3);
}

CMOXDocWindow* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CMOXDocWindow*>(widget)) return window;
    return nullptr;
}

// The row of the file list whose cell reads name.
QModelIndex FileRow(QAbstractItemView& list, const QString& name) {
    QAbstractItemModel* model = list.model();
    for (int r = 0; model && r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data(Qt::DisplayRole).toString() == name) return model->index(r, 0);
    return {};
}

// One step of the drive, polled: wait for the logged-in window and its source
// view, select the repository, then the file, then trigger the command once.
class Driver : public QObject {
public:
    explicit Driver(Request request) : m_request(std::move(request)) {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start();
        m_clock.start();
    }

private:
    enum Stage { Login, Repository, File, Trigger, Changelist, Page, Choose, Button, Done };

    Stage AfterPage() const {
        return !m_request.choose.isEmpty() ? Choose : !m_request.paneButton.isEmpty() ? Button : Done;
    }

    // The entry of the shown combo box named before the "=".
    void ChooseStep() {
        const int equals = m_request.choose.indexOf(QLatin1Char('='));
        const QString name = m_request.choose.left(equals), text = m_request.choose.mid(equals + 1);
        QComboBox* combo = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* candidate = qobject_cast<QComboBox*>(widget))
                if (candidate->objectName() == name && candidate->isVisible()) combo = candidate;
        const int at = combo ? combo->findText(text) : -1;
        if (at < 0) return Note(QStringLiteral("waiting for the entry ") + text + " of " + name);
        m_stage = m_request.paneButton.isEmpty() ? Done : Button;
        if (m_stage == Done) m_timer.stop();
        QTimer::singleShot(0, combo, [combo, at] { combo->setCurrentIndex(at); });
    }

    // The changelists pane the command showed: the user's committed
    // changelists, the one named selected, then its button clicked.
    void ChangelistStep() {
        const QString committed = m_request.changelistList;
        // The shown pane that offers the committed lists (the changelists
        // dialog's; the main window's own lists pending ones only).
        CMOXChangelistsPane* pane = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* candidate = qobject_cast<CMOXChangelistsPane*>(widget))
                if (candidate->isVisible() && candidate->m_comboFilterChangelistsBy->findText(committed) >= 0)
                    pane = candidate;
        if (!pane) return Note(QStringLiteral("waiting for a changelists pane that lists ") + committed);
        if (pane->m_comboFilterChangelistsBy->currentText() != committed) {
            const int at = pane->m_comboFilterChangelistsBy->findText(committed);
            pane->m_comboFilterChangelistsBy->setCurrentIndex(at);
            emit pane->m_comboFilterChangelistsBy->activated(at);
            return;
        }
        CMOXTreeWidget* tree = pane->GetTreeWidget();
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; tree && i < tree->topLevelItemCount() && !row; ++i)
            if (tree->topLevelItem(i)->text(0) == m_request.changelist) row = tree->topLevelItem(i);
        if (!row) return Note(QStringLiteral("waiting for the changelist ") + m_request.changelist);
        tree->clearSelection();
        if (m_request.changelistAction && row->childCount() == 0)
            Fail(QStringLiteral("the changelist has no action: ") + m_request.changelist);
        (m_request.changelistAction ? row->child(0) : row)->setSelected(true);
        pane->slotUpdateButtonEnables();
        auto* button = pane->findChild<QPushButton*>(m_request.paneButton);
        if (!button) Fail(QStringLiteral("the changelists pane has no button ") + m_request.paneButton);
        if (!button->isEnabled()) return Note(QStringLiteral("waiting for ") + m_request.paneButton);
        m_stage = Done;
        m_timer.stop();
        QTimer::singleShot(0, button, [button] { button->click(); });
    }

    // A shown button of the window the command opened, clicked once enabled.
    void ButtonStep() {
        QPushButton* button = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* candidate = qobject_cast<QPushButton*>(widget))
                if (candidate->objectName() == m_request.paneButton && candidate->isVisible()) button = candidate;
        if (button && !m_request.paneRow.isEmpty())
            for (QTreeWidget* tree : button->window()->findChildren<QTreeWidget*>())
                for (QTreeWidgetItem* row : tree->findItems(m_request.paneRow, Qt::MatchExactly | Qt::MatchRecursive))
                    if (!row->isSelected()) row->setSelected(true);
        // Trees over a model of their own (the code review list, say): the
        // row of that text at any depth, its parents expanded.
        if (button && !m_request.paneRow.isEmpty())
            for (QTreeView* tree : button->window()->findChildren<QTreeView*>()) {
                if (qobject_cast<QTreeWidget*>(tree) || !tree->model() || !tree->selectionModel()) continue;
                QAbstractItemModel* model = tree->model();
                const QModelIndexList found =
                    model->match(model->index(0, 0, tree->rootIndex()), Qt::DisplayRole, m_request.paneRow, 1,
                                 Qt::MatchExactly | Qt::MatchRecursive);
                if (found.isEmpty() || tree->selectionModel()->isSelected(found.first())) continue;
                for (QModelIndex up = found.first().parent(); up.isValid(); up = up.parent()) tree->expand(up);
                tree->selectionModel()->select(found.first(),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
        if (!button || !button->isEnabled()) return Note(QStringLiteral("waiting for ") + m_request.paneButton);
        m_stage = Done;
        m_timer.stop();
        QTimer::singleShot(0, button, [button] { button->click(); });
    }

    // The page of the shown dialog's page list.
    void PageStep() {
        CVRTabViewByListView* pages = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* candidate = qobject_cast<CVRTabViewByListView*>(widget))
                if (candidate->isVisible()) pages = candidate;
        if (!pages) {
            // Or the tab of that title in a shown dialog's tab widget (in the
            // main window's, such as the file details pane's, when the
            // command opened no dialog).
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* tabs = qobject_cast<QTabWidget*>(widget);
                if (!tabs || !tabs->isVisible()) continue;
                if (!tabs->window()->isModal() && (QApplication::activeModalWidget() || !MainWindow() ||
                                                   tabs->window() != MainWindow()))
                    continue;
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->tabText(i).remove(QLatin1Char('&')) != m_request.page) continue;
                    tabs->setCurrentIndex(i);
                    m_stage = AfterPage();
                    if (m_stage == Done) m_timer.stop();
                    return;
                }
            }
            return Note(QStringLiteral("waiting for a page list"));
        }
        pages->SetCurrentPage(m_request.page.toUtf8().constData());
        QString shown;
        if (!pages->GetSelectedListViewText(shown) || shown != m_request.page)
            Fail(QStringLiteral("no page ") + m_request.page);
        m_stage = AfterPage();
        if (m_stage == Done) m_timer.stop();
    }

    void Step() {
        if (m_stage == Done) return;
        if (m_stage == Changelist || m_stage == Page || m_stage == Choose || m_stage == Button) {
            if (m_clock.elapsed() > 60000) Fail(QStringLiteral("timed out ") + m_lastNote);
            if (m_stage == Changelist)
                ChangelistStep();
            else if (m_stage == Page)
                PageStep();
            else if (m_stage == Choose)
                ChooseStep();
            else
                ButtonStep();
            return;
        }
        if (m_clock.elapsed() > 60000) Fail(QStringLiteral("timed out ") + m_lastNote);
        CMOXDocWindow* window = MainWindow();
        if (!window || !window->IsLoggedIn() || QApplication::activeModalWidget()) return Note("waiting for login");
        CMOXSourceView* view = window->GetActiveSourceViewWindow();
        if (!view) view = dynamic_cast<CMOXSourceView*>(window->GetAnySourceView());
        if (!view) return Note("waiting for a source view");
        switch (m_stage) {
            case Login:
                view->SetDefaultRepositorySelection(CZQStringFromQString(m_request.repository), true);
                m_stage = Repository;
                return;
            case Repository:
                if (ToQString(view->GetCurrentRepositoryProjectPath()) != m_request.repository)
                    return Note(QStringLiteral("waiting for repository ") + m_request.repository + ", at " +
                                ToQString(view->GetCurrentRepositoryProjectPath()));
                if (m_request.select.isEmpty()) {
                    // The repository commands follow the repository tree's
                    // focus; a virtual X server activates no window by itself.
                    QApplication::setActiveWindow(view->window());
                    view->SetFocusToRepo();
                    m_stage = Trigger;
                } else {
                    m_stage = File;
                }
                return;
            case File: {
                QAbstractItemView* list = view->m_pFileListView->GetDetailsView();
                const QModelIndex row = FileRow(*list, m_request.select);
                if (!row.isValid()) return Note(QStringLiteral("waiting for the row ") + m_request.select);
                // The file commands follow the list's focus; a virtual X server
                // without a window manager activates no window by itself (the
                // view's own: the main window, or in the top-level mode the
                // view's window beside the menu window).
                QApplication::setActiveWindow(view->window());
                view->SetFocusToFiles();
                list->setFocus();
                list->setCurrentIndex(row);
                list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                if (view->GetNumberSelectedFiles() == 1) m_stage = Trigger;
                return;
            }
            case Trigger: {
                auto* action = window->findChild<QAction*>(m_request.action);
                if (!action) Fail(QStringLiteral("no command named ") + m_request.action);
                // Its enabling follows the selection and the focus a moment later.
                if (!action->isEnabled())
                    return Note(QStringLiteral("waiting for the command ") + m_request.action + " to be enabled");
                m_stage = !m_request.changelist.isEmpty() ? Changelist
                          : !m_request.page.isEmpty()       ? Page
                                                            : AfterPage();
                if (m_stage == Done) m_timer.stop();
                // The command's dialog runs its own event loop: trigger it
                // outside this timer's slot.
                QTimer::singleShot(0, action, [this, action] {
                    Note(QStringLiteral("triggered ") + m_request.action);
                    action->trigger();
                });
                return;
            }
            case Changelist:
            case Page:
            case Choose:
            case Button:
            case Done:
                return;
        }
    }

    // What the drive waits for, told on standard error when it changes (the
    // screenshot script shows it when no window appears).
    void Note(const QString& what) {
        if (what == m_lastNote) return;
        m_lastNote = what;
        std::fprintf(stderr, "tmox-gui-shot: %s\n", what.toLocal8Bit().constData());
        std::fflush(stderr);
    }

    Request m_request;
    QString m_lastNote;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Stage m_stage = Login;
};

}  // namespace

int main(int argc, char** argv) {
    Request request;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (!std::strcmp(argv[i], "--action"))
            request.action = value;
        else if (!std::strcmp(argv[i], "--repository"))
            request.repository = value;
        else if (!std::strcmp(argv[i], "--select"))
            request.select = value;
        else if (!std::strcmp(argv[i], "--changelist"))
            request.changelist = value;
        else if (!std::strcmp(argv[i], "--pane-button"))
            request.paneButton = value;
        else if (!std::strcmp(argv[i], "--pane-row"))
            request.paneRow = value;
        else if (!std::strcmp(argv[i], "--changelist-list"))
            request.changelistList = value;
        else if (!std::strcmp(argv[i], "--changelist-action"))
            request.changelistAction = value == QLatin1String("1");
        else if (!std::strcmp(argv[i], "--page"))
            request.page = value;
        else if (!std::strcmp(argv[i], "--choose"))
            request.choose = value;
        else {
            std::fprintf(stderr,
                         "usage: tmox-gui-shot --action NAME [--repository PATH] [--select FILE] "
                         "[--changelist NAME --pane-button BUTTON [--changelist-list FILTER] "
                         "[--changelist-action 1]]\n");
            return 2;
        }
    }
    if (request.action.isEmpty()) {
        std::fprintf(stderr, "usage: tmox-gui-shot --action NAME [--repository PATH] [--select FILE]\n");
        return 2;
    }
    VRQt_EnableHighDPI();
    int appArgc = 1;
    CMOXApplication app(appArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin MOX Client"));
    Driver driver(request);
    return MOXRunDesktopClient(app);
}
