// Shared by the options dialogs' tests.
#pragma once

#include <QDialog>
#include <QStringList>

#include "support/qt/ModalSteps.h"

namespace optionstest {

// Clicks OK of a shown dialog and returns the texts of the boxes it showed;
// accepted tells whether it closed with OK.
template <class Dialog>
QStringList ClickOk(Dialog& dialog, bool& accepted) {
    QStringList shown;
    const int result = tmoxqtest::ExecWith(
        dialog,
        [&] {
            dialog.m_buttonOK->click();
            if (dialog.isVisible()) dialog.reject();
        },
        {}, &shown);
    accepted = result == QDialog::Accepted;
    return shown;
}

}  // namespace optionstest
