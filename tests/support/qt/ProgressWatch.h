// Watches the progress dialogs a run shows, for the life of the object: from
// the event loop, which a run lets through after each label change and each
// transfer message, it keeps every new label text and the largest bar
// maximum seen; and, each time the label or the bar changed, the bar's value
// and what counted() answered then (a count of the requests the devserver
// had received, say).
#pragma once

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "gui/framework/dialogs/CVRProgressDlg.h"

namespace tmoxqtest {

struct ProgressWatch {
    explicit ProgressWatch(std::function<int()> counted = {}) : counted(std::move(counted)) {
        QObject::connect(&timer, &QTimer::timeout, [this]() { Sample(); });
        timer.start(0);
    }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    void Sample() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = dynamic_cast<CVRProgressDlg*>(widget);
            if (!progress || !progress->isVisible()) continue;
            const bool newLabel = labels.isEmpty() || labels.back() != progress->labelText();
            if (newLabel) labels << progress->labelText();
            if (progress->maximum() > maximum) maximum = progress->maximum();
            if (!newLabel && !steps.isEmpty() && steps.back().value == progress->value()) continue;
            steps << Step{progress->labelText(), progress->value(), counted ? counted() : 0};
        }
    }
    // What counted() answered when the label first showed text (-1: never).
    int CountedAt(const QString& text) const {
        for (const Step& step : steps)
            if (step.label == text) return step.counted;
        return -1;
    }
    // The largest value the bar showed (-1: none).
    int LargestValue() const {
        int largest = -1;
        for (const Step& step : steps)
            if (step.value > largest) largest = step.value;
        return largest;
    }

    struct Step {
        QString label;
        int value;
        int counted;
    };
    std::function<int()> counted;
    QTimer timer;
    QStringList labels;
    QList<Step> steps;
    int maximum = 0;
};

}  // namespace tmoxqtest
