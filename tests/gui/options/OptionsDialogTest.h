// Shared by the options dialogs' tests.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include "support/qt/ModalSteps.h"

namespace optionstest {

// Clicks OK of a shown dialog and returns the texts of the boxes it showed;
// accepted tells whether it closed with OK.
template <class Dialog>
QStringList ClickOk(Dialog& dialog, bool& accepted) {
    tmoxqtest::Driver driver({});
    int result = -1;
    const QStringList shown = driver.Run([&] {
        QTimer::singleShot(0, &dialog, [&] {
            dialog.m_buttonOK->click();
            if (dialog.isVisible()) dialog.reject();
        });
        result = dialog.exec();
    });
    accepted = result == QDialog::Accepted;
    return shown;
}

}  // namespace optionstest
