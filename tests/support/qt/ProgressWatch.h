// Watches the progress dialogs a run shows, for the life of the object: from
// the event loop, which a run lets through after each label change and each
// transfer message, it keeps every new label text and the largest bar
// maximum seen.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "gui/framework/dialogs/CVRProgressDlg.h"

namespace tmoxqtest {

struct ProgressWatch {
    ProgressWatch() {
        QObject::connect(&timer, &QTimer::timeout, [this]() { Sample(); });
        timer.start(0);
    }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    void Sample() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = dynamic_cast<CVRProgressDlg*>(widget);
            if (!progress || !progress->isVisible()) continue;
            if (labels.isEmpty() || labels.back() != progress->labelText()) labels << progress->labelText();
            if (progress->maximum() > maximum) maximum = progress->maximum();
        }
    }

    QTimer timer;
    QStringList labels;
    int maximum = 0;
};

}  // namespace tmoxqtest
