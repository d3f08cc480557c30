/*
 * Builds the closing row of a dialog in steps: buttons are created under a parent, laid out left
 * to right around a flexible gap, and finally wired to the dialog's accept and reject.
 * MOXQuestionButtonRow lays out its pair through MOXButtonRow but connects no clicks, so its
 * caller still has to, for instance with MOXSettleOkCancel.
 */
#include "gui/framework/dialogs/MOXDialogButtonRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QSpacerItem>

#include "gui/framework/dialogs/VRQtUtils.h"

QPushButton* MOXRowButton(QWidget* parent, const QString& text, const char* objectName,
                          const QString& accessibleName, const QString& description) {
    auto* button = new QPushButton(text, parent);
    if (objectName) button->setObjectName(QString::fromLatin1(objectName));
    if (!accessibleName.isEmpty()) button->setAccessibleName(accessibleName);
    if (!description.isEmpty()) button->setAccessibleDescription(description);
    return button;
}

QHBoxLayout* MOXButtonRow(std::initializer_list<QPushButton*> trailing, MOXRowSpace space,
                          std::initializer_list<QWidget*> leading) {
    auto* row = new QHBoxLayout();
    for (QWidget* widget : leading) row->addWidget(widget);
    // The spacer prefers 40 pixels between the two groups, while the stretch may shrink to
    // nothing.
    if (space == MOXRowSpace::kSpacer)
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    else
        row->addStretch(1);
    for (QPushButton* button : trailing) row->addWidget(button);
    return row;
}

QHBoxLayout* MOXQuestionButtonRow(QWidget* parent, const QString& okText, const QString& cancelText,
                                  QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(okText, parent);
    // Set after the text, because a later setText replaces the shortcut.
    ok->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel = new QPushButton(cancelText, parent);
    cancel->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
    // Set explicitly, since a button's default focus policy depends on the style.
    for (QPushButton* button : {ok, cancel}) button->setFocusPolicy(Qt::StrongFocus);
    return MOXButtonRow({ok, cancel}, MOXRowSpace::kStretch);
}

void MOXSettleOkCancel(QDialog* dialog, QPushButton* ok, QPushButton* cancel) {
    SetQtMacSizeFix(ok);
    SetQtMacSizeFix(cancel);
    SwapQtOkCancelButtonsOnMac(ok, cancel);
    // Call this once per dialog: a second call would connect each click twice.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}
