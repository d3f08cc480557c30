// CMOXRuleListWidget: the check-box list of rules in the search and filter
// editors. Space switches the current rule on or off; Return or Enter
// switches an unchecked rule on and, on a rule already on, asks for its
// editor (signalRuleItemActivated). Both keys are consumed.
#pragma once

#include <QListWidget>

class CMOXRuleListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit CMOXRuleListWidget(QWidget* parent = nullptr) : QListWidget(parent) {}

signals:
    void signalRuleItemActivated(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
