// What the login dialogs' tests share: the saved connections in the
// temporary HOME's settings file, and a runner that answers the message
// boxes and file choosers a dialog opens while it runs.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "foundation/files/CZQRegistry.h"
#include "protocol/VRConnectionInfo.h"
#include "support/qt/QtTestMain.h"

namespace logintest {

struct Saved {
    const char* name;
    const char* address;
    uint16_t port;
    const char* key;
};

inline std::string SettingsPath() { return std::string(tmoxqtest::TempHomePath()) + "/.corvane/vrmoxclient.conf"; }

// Replaces the saved connections of the settings file with these.
inline void SaveConnections(const std::vector<Saved>& saved) {
    std::remove(SettingsPath().c_str());
    CVRConnectionInfoList list(true);
    for (const Saved& s : saved)
        list.Add(new CVRConnectionInfo(CZQString(s.name), CZQString(s.address), s.port, CZQString(s.key), 0, 0, 0),
                 true, true);
}

// The names of the stored connections in order, "name@address:port".
inline QStringList StoredConnections() {
    CVRConnectionInfoList list(false);
    QStringList out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CVRConnectionInfo* c = list.GetAt(i);
        out << QString::fromUtf8(c->m_name.GetSafeStringPtr()) + "@" + c->m_address.GetSafeStringPtr() + ":" +
                   QString::number(c->m_port);
    }
    return out;
}

inline CZQString StoredKey(uint32_t position) {
    CVRConnectionInfoList list(false);
    const CVRConnectionInfo* c = list.GetAt(position);
    return c ? c->m_publicKey : CZQString();
}

// Runs the dialog; once it shows, act runs. Message boxes that appear are
// recorded (text) and closed; each file chooser takes the next of files (an
// empty one cancels). The dialog is rejected when act leaves it open.
inline int RunWith(QDialog& dialog, const std::function<void()>& act, QStringList* messages = nullptr,
                   QStringList files = {}) {
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (messages) *messages << box->text().trimmed();
            box->accept();
        } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            const QString file = files.isEmpty() ? QString() : files.takeFirst();
            if (file.isEmpty()) {
                chooser->reject();
            } else {
                chooser->selectFile(file);
                static_cast<QDialog*>(chooser)->accept();
            }
        }
    });
    QTimer::singleShot(0, &dialog, [&]() {
        QTRY_VERIFY(dialog.isVisible());
        answer.start();
        act();
        if (dialog.isVisible()) dialog.reject();
    });
    const int result = dialog.exec();
    answer.stop();
    return result;
}

}  // namespace logintest
