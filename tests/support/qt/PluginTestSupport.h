// What the plug-in tests share: a folder of description files, a main window
// whose default plug-in folder is the test's own, and the error log's lines.
#pragma once

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/plugins/CMOXGuiPlugin.h"

namespace plugintest {

class Fixture {
public:
    Fixture() {
        QDir(m_dir.path()).mkpath(QStringLiteral("plugins"));
        QDir(m_dir.path()).mkpath(QStringLiteral("user"));
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQStringFromQString(PluginsFolder()));
        m_window = std::make_unique<CMOXDocWindow>();
    }
    ~Fixture() {
        m_plugins.clear();
        m_window.reset();
        CMOXDocWindow::SetDefaultPluginPathForTests(CZQString());
    }

    QString PluginsFolder() const { return m_dir.path() + QStringLiteral("/plugins"); }
    QString UserFolder() const { return m_dir.path() + QStringLiteral("/user"); }
    CMOXDocWindow& Window() { return *m_window; }
    QMenuBar* Bar() { return qobject_cast<QMenuBar*>(m_window->menuWidget()); }

    // Writes a file below the user folder (mode given) and returns its path.
    QString Write(const QString& name, const QByteArray& text, mode_t mode = 0644) {
        const QString path = UserFolder() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        file.close();
        ::chmod(path.toUtf8().constData(), mode);
        return path;
    }
    // A description "Tavrin-Plugin" version 1.0 around the body.
    static QByteArray Description(const QByteArray& body, const QByteArray& version = "1.0") {
        return "<?xml version=\"1.0\"?>\n<Tavrin-Plugin version=\"" + version + "\">\n" + body +
               "\n</Tavrin-Plugin>\n";
    }
    // Loads a description (written as plug.xml unless named) into a plug-in
    // that the fixture keeps until it ends.
    CMOXGuiPlugin& Load(const QByteArray& text, const QString& name = QStringLiteral("plug.xml")) {
        const QString path = Write(name, text);
        m_plugins.push_back(std::make_unique<CMOXGuiPlugin>(m_window.get(), CZQStringFromQString(path)));
        return *m_plugins.back();
    }
    CMOXGuiPlugin& LoadBody(const QByteArray& body) { return Load(Description(body)); }

    // The lines of the error log at the given place (the plug-ins folder's
    // by default), each without its time stamp.
    QStringList LogLines(const QString& logPath = QString()) const {
        QFile file(logPath.isEmpty() ? PluginsFolder() + QStringLiteral("/MOXPluginErrorLog.txt") : logPath);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int cut = line.indexOf(QStringLiteral(" - "));
            lines << (cut < 0 ? line : line.mid(cut + 3));
        }
        return lines;
    }
    // "PATH - Error parsing <tag>: text." as a line of the log reads after the time.
    QString Line(const QString& tag, const QString& text, const QString& name = QStringLiteral("plug.xml")) const {
        return UserFolder() + QLatin1Char('/') + name + QStringLiteral(" - Error parsing ") +
               (tag.isEmpty() ? QStringLiteral("XML") : QLatin1Char('<') + tag + QLatin1Char('>')) +
               QStringLiteral(": ") + text + QLatin1Char('.');
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CMOXDocWindow> m_window;
    std::vector<std::unique_ptr<CMOXGuiPlugin>> m_plugins;
};

// The entry of the menu bar or menu whose text is given (mnemonics kept).
inline QAction* Entry(const QWidget* holder, const QString& text) {
    for (QAction* a : holder->actions())
        if (a->text() == text) return a;
    return nullptr;
}

inline QStringList Texts(const QWidget* holder) {
    QStringList texts;
    for (QAction* a : holder->actions()) texts << (a->isSeparator() ? QStringLiteral("--") : a->text());
    return texts;
}

}  // namespace plugintest
