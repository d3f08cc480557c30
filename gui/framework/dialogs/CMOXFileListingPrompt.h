// CMOXFileListingPrompt: asks the user to confirm an action after listing
// the files or repositories it will change, sorted by their text. Cancel is
// the default button, so Return alone never confirms. The caller may replace
// the message, the question and both captions (empty keeps the form's).
// exec gives Accepted when the user confirmed. Its size is remembered.
#pragma once

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXClientDoc;
class CZQStringList;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;

class Ui_CMOXFileListingPrompt {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelPrompt1 = nullptr;
    QListWidget* m_listFiles = nullptr;
    QLabel* m_labelPrompt2 = nullptr;
    QPushButton* m_buttonConfirm = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

class CMOXFileListingPrompt : public CMOXDialog {
    Q_OBJECT

public:
    CMOXFileListingPrompt(QWidget* parent, CMOXClientDoc* doc, const CZQStringList& files,
                          const CZQString& message = CZQString(), const CZQString& question = CZQString(),
                          const CZQString& confirmCaption = CZQString(), const CZQString& cancelCaption = CZQString());

    Ui_CMOXFileListingPrompt ui;
};
