#pragma once

#include <QDialog>

#include "gui/framework/dialogs/CMOXDialog.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// CGenericListSelectDlg: a caption, a list of texts and OK and Cancel; the
// caller sets the title, icon and caption, fills the list and reads the
// current entry after OK. Only its size is remembered.
class Ui_GenericListSelect {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QLabel* m_labelSelect = nullptr;
    QListWidget* m_listSelect = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

namespace Ui {
class GenericListSelect : public Ui_GenericListSelect {};
}  // namespace Ui

class CGenericListSelectDlg : public CMOXDialog, public Ui::GenericListSelect {
    Q_OBJECT

public:
    // name is not used: callers set the window title.
    CGenericListSelectDlg(CMOXClientDoc* doc, QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);
    ~CGenericListSelectDlg() override;
};
