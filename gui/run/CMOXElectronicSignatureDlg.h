// CMOXElectronicSignatureDlg: the signature a workflow state demands before
// an operation sets it. The user's name (when the mainline asks for it), the
// password and a reason are validated by the server:
//
//   Sign -> a reason when the mainline requires one -> connect
//     -> the validation request (the value the last reply returned, so the
//        server links the attempts)
//     -> 0: the signature kept, accepted; 185: the error shown, stays open;
//        any other: the error shown, rejected (the logged-off flag then
//        tells the caller that the server ended the session).
//
// MOXObtainSignatureForState runs it for the operations that set a state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "comms/CMOXResult.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"

class CElectronicSignature;
class CMOXProgressDlg;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

extern const char* const kMOXSignatureReasonRequiredText;
extern const char* const kMOXSignatureErrorPrefix;

class CMOXElectronicSignatureDlg : public CMOXDialog {
    Q_OBJECT

public:
    static constexpr int kNameLimit = 128;
    static constexpr int kReasonLimit = 255;

    CMOXElectronicSignatureDlg(CMOXClientDoc* doc, QWidget* parent, const CZQString& mainline);
    ~CMOXElectronicSignatureDlg() override;

    int exec() override;
    void accept() override;
    void InitializeCtrls();

    // The signature, handed over to the caller (null when none is held).
    CElectronicSignature* TakeSignature();
    bool WasLoggedOut() const { return m_loggedOut; }
    uint32_t GetReturnedValue() const { return m_returnedValue; }
    // How the last OK ended when it gave no signature, with its text.
    const CMOXResult& GetFailure() const { return m_failure; }

    QLabel* m_labelUsername = nullptr;
    QLineEdit* m_editUsername = nullptr;
    QLabel* m_labelPassword = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QLabel* m_labelReason = nullptr;
    QTextEdit* m_editReason = nullptr;
    QLabel* m_labelCertAndTestimony = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonCancel = nullptr;

public slots:
    void slotReasonTextChanged();

private:
    void BuildForm();

    CZQString m_mainline;
    bool m_reasonRequired = false;
    uint32_t m_returnedValue = 0;
    bool m_loggedOut = false;
    CMOXResult m_failure;
    std::unique_ptr<CElectronicSignature> m_signature;
    bool m_initialized = false;
};

// The signature step of an operation that sets stateId (0: none) in a
// mainline: nothing when the cached state needs no signature; otherwise the
// progress dialog shown and the signature dialog over it. 0 with signature
// set (or left empty), 185 when not signed, 17 when the server ended the
// session meanwhile (the dialog told either; failureText, when given,
// receives the text it showed).
uint8_t MOXObtainSignatureForState(CMOXClientDoc* doc, CMOXProgressDlg* progress, QWidget* parent,
                                   const CZQString& mainline, uint32_t stateId,
                                   std::unique_ptr<CElectronicSignature>& signature,
                                   CZQString* failureText = nullptr);
