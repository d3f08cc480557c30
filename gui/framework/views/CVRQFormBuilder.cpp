#include "gui/framework/views/CVRQFormBuilder.h"

#include "gui/framework/views/CMOXQTextEdit.h"
#include "gui/framework/widgets/CVRQTabWidget.h"

CVRQFormBuilder::CVRQFormBuilder() { clearPluginPaths(); }

QWidget* CVRQFormBuilder::createWidget(const QString& className, QWidget* parent, const QString& name) {
    static const QStringList kTextEdits = {QStringLiteral("CVRQWYSIWYGEditor"), QStringLiteral("QTextEdit"),
                                           QStringLiteral("CVRQtTinyMCEEditor"), QStringLiteral("CZQQtTinyMCEEditor")};
    QWidget* widget = nullptr;
    if (className == QLatin1String("CVRQTabWidget"))
        widget = new CVRQTabWidget(parent);
    else if (kTextEdits.contains(className))
        widget = new CMOXQTextEdit(parent, nullptr);
    else
        return QFormBuilder::createWidget(className, parent, name);
    widget->setObjectName(name);
    return widget;
}

QLayout* CVRQFormBuilder::createLayout(const QString& className, QObject* parent, const QString& name) {
    if (QLayout* layout = QFormBuilder::createLayout(className, parent, name)) return layout;
    // Qt's loader goes on with a layout it could not make and crashes on it.
    return QFormBuilder::createLayout(QStringLiteral("QVBoxLayout"), parent, name);
}
