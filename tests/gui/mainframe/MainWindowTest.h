// What the main window's tests share: the client settings file of the
// temporary HOME, and an answerer for the modal dialogs and message boxes
// the main window opens while it works.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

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

// While it lives, every message box that opens is recorded (its text) and
// closed, and every other modal dialog goes to the handler (which must
// close it, or it is rejected).
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QDialog*)> dialogs = {}) : m_dialogs(std::move(dialogs)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { Answer(); });
        m_timer.start();
    }
    const QStringList& messages() const { return m_messages; }
    int dialogsSeen() const { return m_seen; }

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_messages << box->text();
            box->accept();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) return;
        ++m_seen;
        if (m_dialogs) m_dialogs(dialog);
        if (dialog->isVisible()) dialog->reject();
    }

    std::function<void(QDialog*)> m_dialogs;
    QTimer m_timer;
    QStringList m_messages;
    int m_seen = 0;
};

}  // namespace mainwintest
