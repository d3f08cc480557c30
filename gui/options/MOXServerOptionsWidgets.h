// The Server Options dialog's page makers, shared by the files that build
// its pages: texts translated in the dialog's context, widgets named for
// accessibility, captions, spacers and the tab pages.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QSpacerItem>
#include <QString>
#include <QTabWidget>
#include <QWidget>

namespace moxserveroptions {

inline QString Tr(const char* text) { return QCoreApplication::translate("ServerOptions", text); }

// The widget with its object name and its accessible name and description.
template <class T>
T* NameWidget(T* widget, const char* objectName, const QString& name, const QString& description) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
    return widget;
}
// The same with the name and description translated.
template <class T>
T* Named(T* widget, const char* objectName, const char* name, const char* description) {
    return NameWidget(widget, objectName, Tr(name), Tr(description));
}

// A caption (translated), for buddy when given, aligned right when asked.
inline QLabel* Caption(QWidget* parent, const char* objectName, const char* text, QWidget* buddy = nullptr,
                       bool right = false) {
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    if (buddy) label->setBuddy(buddy);
    if (right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A caption aligned right, beside its field.
inline QLabel* RightCaption(QWidget* parent, const char* objectName, const char* text, QWidget* buddy) {
    return Caption(parent, objectName, text, buddy, true);
}

inline QSpacerItem* HSpacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }
inline QSpacerItem* VSpacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

// A new page of the tabs, with its object name and translated title.
inline QWidget* Page(QTabWidget* tabs, const char* objectName, const char* title) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(objectName));
    tabs->addTab(page, Tr(title));
    return page;
}

}  // namespace moxserveroptions
