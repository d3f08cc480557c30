// Two event filters that report what happens to the widgets they watch and
// never consume an event, so the widget still gets it:
// CVREnterKeyEvent emits signalEnterKeyPressed() for a key press of Return
// or Enter (the keypad's too); CVRFocusEvent emits signalFocusIn() and
// signalFocusOut() as a watched widget gains or loses the focus.
#pragma once

#include <QObject>

class CVREnterKeyEvent : public QObject {
    Q_OBJECT

public:
    explicit CVREnterKeyEvent(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void signalEnterKeyPressed();
};

class CVRFocusEvent : public QObject {
    Q_OBJECT

public:
    explicit CVRFocusEvent(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void signalFocusIn();
    void signalFocusOut();
};
