// The devserver's states for the electronic signature tests (New, and
// Approved, which needs a signature) and the step that answers the
// signature dialog.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/run/CMOXElectronicSignatureDlg.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"

namespace tmoxqtest {

constexpr uint32_t kSignedState = 5;

struct SignatureStates {
    SignatureStates() {
        const std::string file = dir.write("states", "state 1 - New\nstate 5 signature Approved\n");
        ::setenv("TMOX_DEVSERVER_STATES", file.c_str(), 1);
    }
    ~SignatureStates() { ::unsetenv("TMOX_DEVSERVER_STATES"); }
    tmoxtest::TempDir dir;
};

// One Sign press as user (where the dialog asks for the name) with this
// password, or Cancel (a null password).
inline Step SignAs(const char* user, const char* password) {
    return On<CMOXElectronicSignatureDlg>([user, password](CMOXElectronicSignatureDlg& d) {
        if (!password) return d.reject();
        if (!d.m_editUsername->isHidden()) d.m_editUsername->setText(user);
        d.m_editPassword->setText(password);
        d.m_editReason->setPlainText("reviewed");
        d.m_buttonOk->click();
    });
}

// The same as ann.
inline Step Sign(const char* password) { return SignAs("ann", password); }

}  // namespace tmoxqtest
