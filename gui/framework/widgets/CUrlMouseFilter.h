// CUrlMouseFilter: installed as the event filter of a widget (a label that
// shows a web address, say), it turns a mouse-button press on that widget
// into signalURLClicked() and swallows the press; every other event passes.
#pragma once

#include <QObject>

class CUrlMouseFilter : public QObject {
    Q_OBJECT

public:
    explicit CUrlMouseFilter(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void signalURLClicked();
};
