// CMOXActivityLog: the main window's activity log pane, a text view that
// reports when it gains or loses the keyboard focus (the command set follows
// the focus).
#pragma once

#include <QTextEdit>

class CMOXActivityLog : public QTextEdit {
    Q_OBJECT

public:
    explicit CMOXActivityLog(QWidget* parent = nullptr) : QTextEdit(parent) {}

signals:
    void signalGainedFocus();
    void signalLostFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
