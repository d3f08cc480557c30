// A status bar's message beside its fixed fields (login, selection, working
// directory): while the bar shows a message that the fields leave too
// little room for, they give way one by one, in the order given, until the
// message shows whole; they come back once the message is gone or the bar
// is wide enough again.
#pragma once

#include <QWidget>
#include <initializer_list>

class QStatusBar;

// The fields are permanent widgets of the bar; the bar owns what watches it.
void MOXGiveStatusMessageRoom(QStatusBar* bar, std::initializer_list<QWidget*> fieldsInTheOrderTheyGiveWay);
