// CGenericFilesCommentsDlg: the small reusable dialog that shows a branch and
// a list of items and asks for a comment before an operation, with one
// optional check box for the caller's own choice. The caller sets the title
// and texts and reads the comment and the check box afterwards; the dialog's
// one rule is that OK is refused while the comment (stripped of white space)
// is shorter than the minimum the mainline's options set for the kind of
// operation its type stands for. Only its size is remembered.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/document/CMOXClientCacheManager.h"

class CMOXClientDoc;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class Ui_GenericFilesComments {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QGridLayout* gridLayoutFields = nullptr;
    QLabel* m_labelBranch = nullptr;
    QLineEdit* m_peditBranch = nullptr;
    QLabel* m_labelFiles = nullptr;
    QLineEdit* m_peditFiles = nullptr;
    QLabel* m_labelComments = nullptr;
    QTextEdit* m_peditComments = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QCheckBox* m_pcheckboxOption = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class GenericFilesComments : public Ui_GenericFilesComments {};
}  // namespace Ui

class CGenericFilesCommentsDlg : public CMOXDialog, public Ui::GenericFilesComments {
    Q_OBJECT

public:
    // The operation whose minimum comment length OK enforces: 1 and 2
    // restore, 3 and 4 remove, 5 branch actions, 6 label, 7 add, 8 move,
    // 9 rename; 0 and any other value check in.
    enum eDlgType : int32_t { kDlgTypeCheckIn = 0 };

    // name is not used.
    CGenericFilesCommentsDlg(const CZQString& mainline, CMOXClientDoc* doc, eDlgType type, QWidget* parent,
                             const char* name = nullptr, bool modal = true,
                             Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    ~CGenericFilesCommentsDlg() override;

    void SetCommentsText(const CZQString& text);
    // The comment box's plain text, as typed.
    void GetCommentsText(CZQString& text) const;
    // Gives the check box its text and states, and shows it.
    void SetOptionalCheckbox(const CZQString& text, bool enabled, bool checked);
    void HideOptionalCheckbox();
    bool GetOptionalCheckboxIsChecked() const;

    // The comment rule's operation of a dialog type.
    static VerifyCommentLengthOption CommentOptionOfType(int32_t type);

public slots:
    // Without a document accepts at once; otherwise only when the stripped
    // comment passes the mainline's rule (the refusal is shown there).
    void accept() override;

private:
    CZQString m_mainline;
    eDlgType m_type;
};
