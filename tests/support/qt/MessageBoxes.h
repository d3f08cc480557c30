// The message boxes a piece of code shows, each recorded and closed.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace tmoxqtest {

// The texts (trimmed) of the message boxes shown while run runs.
inline QStringList MessagesDuring(const std::function<void()>& run) {
    QStringList texts;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&]() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text().trimmed();
            box->accept();
        }
    });
    answer.start();
    run();
    return texts;
}

}  // namespace tmoxqtest
