// CVRQFormBuilder: builds widget trees from form files read at run time (the
// issue tracker's user-interface package). The exact class names
// "CVRQTabWidget", and "QTextEdit", "CVRQWYSIWYGEditor", "CVRQtTinyMCEEditor"
// and "CZQQtTinyMCEEditor" become the client's tab widget and rich text edit
// (CMOXQTextEdit, without a client document); every other name, a different
// letter case included, is left to Qt's form builder. Properties and layouts
// are applied by Qt's loader as usual. The forms come from the server, so the
// builder loads no Designer plug-ins: its plug-in path stays empty. A layout
// of a class Qt does not know becomes a vertical box layout (Qt's loader
// would go on with none and crash).
#pragma once

#include <QFormBuilder>

class CVRQFormBuilder : public QFormBuilder {
public:
    CVRQFormBuilder();
    ~CVRQFormBuilder() override = default;

protected:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;
    QLayout* createLayout(const QString& className, QObject* parent, const QString& name) override;
};
