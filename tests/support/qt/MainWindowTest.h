// What the main window's tests share: the client settings file of the
// temporary HOME, and an answerer for the modal dialogs and message boxes
// the main window opens while it works.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

#include "foundation/text/CZQString.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/VRConnectionInfo.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace mainwintest {

inline QString SettingsPath() { return QDir::homePath() + QStringLiteral("/.corvane/vrmoxclient.conf"); }

// Replaces the client settings file with these lines.
inline void WriteSettings(const QStringList& lines) {
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.corvane"));
    QFile file(SettingsPath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& line : lines) file.write((line + QStringLiteral("\n")).toUtf8());
}

inline QStringList ReadSettings() {
    QFile file(SettingsPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The settings file with one saved connection "devserver" to the loopback
// port (and any extra lines), and, when userName is given, the saved login
// to it.
inline void SaveServer(uint16_t port, const char* userName = nullptr, const char* password = nullptr,
                       bool saveLogon = true, const QStringList& extra = {}) {
    WriteSettings(QStringList{QStringLiteral("IsDockedUIMode:true")} + extra);
    CVRConnectionInfoList list(true);
    list.Add(new CVRConnectionInfo(CZQString("devserver"), CZQString("127.0.0.1"), port, CZQString(), 0, 0, 0), true,
             true);
    if (!userName) return;
    const CZQString user(userName), secret(password), address("127.0.0.1");
    const long savedPort = port;
    const bool no = false;
    CMOXClientDoc::SetSavedConnectionConfig(&saveLogon, &no, &no, &user, &secret, &address, &savedPort, nullptr);
}

// Settings lines of a saved layout of the "devserver" connection whose only
// window is of a kind that is not reopened: after login no document window
// opens (without a layout a plain source view would).
inline QStringList NoWindowsReopened() {
    return {QStringLiteral("Serv-devserver-OpenWindows:1"), QStringLiteral("Serv-devserver-Win0-Type:")};
}

// A devserver with the user demo (password demo), one mainline, no client
// upgrade, and the extra arguments.
inline bool StartServer(tmoxtest::DevServer& server, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--user", "demo:demo", "--line", "mainline Demo", "--fault", "upgrade=none"};
    args.insert(args.end(), extra.begin(), extra.end());
    return server.Start(args);
}

// StartServer's devserver (with the extra arguments) with demo's login saved
// for it, so that a window made next logs in as demo.
inline bool StartServerForDemo(tmoxtest::DevServer& server, std::vector<std::string> extra = {}) {
    if (!StartServer(server, std::move(extra))) return false;
    SaveServer(server.port(), "demo", "demo");
    return true;
}

// The requests a devserver started with "--fault record=PATH" has read, by type.
inline int RecordedRequests(const QString& path, int type) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    int count = 0;
    const QByteArray prefix = QByteArray::number(type) + " ";
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix)) ++count;
    return count;
}

// While it lives, every message box that opens is recorded (its text) and
// closed as by Escape (a question's escape answer) or, with answerYes, by its
// "&Yes" button, and every other modal dialog goes to the handler (which
// must close it, or it is rejected): the modal driver, answering so.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QDialog*)> dialogs = {}, bool answerYes = false)
        : m_dialogs(std::move(dialogs)), m_answerYes(answerYes) {
        m_driver.Otherwise([this](QWidget* modal) { return Answer(modal); });
        m_driver.Start();
    }
    const QStringList& messages() const { return m_messages; }
    // The icon of each message box, in the order of messages().
    const QList<QMessageBox::Icon>& icons() const { return m_icons; }
    int dialogsSeen() const { return m_seen; }

private:
    bool Answer(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_messages << box->text().trimmed();
            m_icons << box->icon();
            for (QAbstractButton* button : box->buttons()) {
                if (m_answerYes && button->text() == QStringLiteral("&Yes")) {
                    button->click();
                    return true;
                }
            }
            box->reject();
            return true;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) return false;
        ++m_seen;
        if (m_dialogs) m_dialogs(dialog);
        if (dialog->isVisible()) dialog->reject();
        return true;
    }

    std::function<void(QDialog*)> m_dialogs;
    bool m_answerYes;
    QStringList m_messages;
    QList<QMessageBox::Icon> m_icons;
    int m_seen = 0;
    tmoxqtest::Driver m_driver{{}};
};

// The file list's row of the name selected, with the focus in the list.
inline bool SelectFile(CMOXSourceView& view, const QString& name) {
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

// Selects the file list's rows of the names, with the focus in the list.
inline bool SelectFiles(CMOXSourceView& view, const QStringList& names) {
    QAbstractItemView* list = view.m_pFileListView->GetDetailsView();
    QAbstractItemModel* model = list->model();
    if (!QTest::qWaitFor(
            [&] {
                int found = 0;
                for (int r = 0; r < model->rowCount(); ++r)
                    for (int c = 0; c < model->columnCount(); ++c)
                        if (names.contains(model->index(r, c).data(Qt::DisplayRole).toString())) ++found;
                return found >= names.size();
            },
            20000))
        return false;
    QList<QModelIndex> rows;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (names.contains(model->index(r, c).data(Qt::DisplayRole).toString()) &&
                !rows.contains(model->index(r, 0)))
                rows << model->index(r, 0);
    view.SetFocusToFiles();
    list->setFocus();
    list->selectionModel()->clearSelection();
    list->setCurrentIndex(rows.first());
    for (const QModelIndex& row : rows)
        list->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return QTest::qWaitFor([&] { return view.GetNumberSelectedFiles() == names.size(); }, 5000);
}

// The window, made after SaveServer with demo's login, logged in and shown,
// with a new source view of branch Demo whose repository tree has
// repository selected; the view, or null when any step fails.
inline CMOXSourceView* LogInWithSourceViewAt(CMOXDocWindow& window, const char* repository) {
    {
        ModalAnswerer login;
        if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
    }
    window.GetSourceViewDefaults().defaultBranch = "Demo";
    window.show();
    CMOXSourceView* view = window.ViewMOXSource(false, false);
    if (!view) return nullptr;
    view->SetDefaultRepositorySelection(CZQString(repository), true);
    const QString wanted = QString::fromUtf8(repository);
    return QTest::qWaitFor([&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == wanted; }, 20000)
               ? view
               : nullptr;
}

}  // namespace mainwintest
