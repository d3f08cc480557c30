// The closing row of a dialog (OK and Cancel, Close, Help beside them): its
// push buttons named for tests and screen readers, the row that pushes them
// to the right, and the OK/Cancel pair settled as every dialog settles it.
#pragma once

#include <initializer_list>

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// A push button of the row with the parent's ownership. A null object name
// and empty accessible texts are left unset, as Qt leaves them.
QPushButton* MOXRowButton(QWidget* parent, const QString& text, const char* objectName = nullptr,
                          const QString& accessibleName = QString(), const QString& description = QString());

// What stands between the row's leading and trailing buttons: the designer's
// 40 by 20 expanding spacer, or a bare stretch (no width of its own).
enum class MOXRowSpace { kSpacer, kStretch };

// The row, left to right: the leading widgets (buttons, a note), the space,
// the trailing buttons. The caller adds it to the dialog's layout.
QHBoxLayout* MOXButtonRow(std::initializer_list<QPushButton*> trailing, MOXRowSpace space = MOXRowSpace::kSpacer,
                          std::initializer_list<QWidget*> leading = {});

// The OK and Cancel of a question answered by radio buttons: OK (Alt+O) the
// default, Cancel (Alt+C), both taking the focus by Tab and click, after a
// stretch. The caller adds the row to the dialog's layout.
QHBoxLayout* MOXQuestionButtonRow(QWidget* parent, const QString& okText, const QString& cancelText,
                                  QPushButton*& ok, QPushButton*& cancel);

// The OK/Cancel pair once the dialog is built: the usable minimum sizes, the
// platform's order (SwapQtOkCancelButtonsOnMac: Cancel before OK), OK accepts
// and Cancel rejects the dialog (its own accept and reject where it overrides
// them).
void MOXSettleOkCancel(QDialog* dialog, QPushButton* ok, QPushButton* cancel);
