// CMOXGraphicOptionPrompt: lets the user pick one of several operations,
// each a row with an icon, a text and the caller's data (Qt::UserRole), and
// offers the box "Always perform this action" so that the caller can skip
// the question next time. The first option added is selected; Cancel is the
// default button. The prompt stores nothing and never ticks the box: the
// caller reads the choice and the box (ui.m_checkAlwaysPerform) after an
// accepted answer. Its size is remembered.
#pragma once

#include <QVariant>

#include "gui/framework/dialogs/CMOXDialog.h"

class CMOXClientDoc;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPixmap;
class QPushButton;

class Ui_GraphicOptionPrompt {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QGridLayout* gridLayout = nullptr;
    QLabel* m_labelIcon = nullptr;
    QLabel* m_labelMessage = nullptr;
    QListWidget* m_listwidgetGraphicOption = nullptr;
    QCheckBox* m_checkAlwaysPerform = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* m_buttonOK = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

class CMOXGraphicOptionPrompt : public CMOXDialog {
    Q_OBJECT

public:
    CMOXGraphicOptionPrompt(QWidget* parent, CMOXClientDoc* doc);

    // An empty text adds nothing; null data stores none.
    void AddOption(QPixmap* pixmap, const QString& text, const QVariant& data);
    // The box's visibility, whether it can be ticked, and the text after
    // "Always perform this action".
    void ShowAlwaysPerformAction(bool show, bool enable, const CZQString& suffix);
    // A row outside the list changes nothing.
    void SetSelectedOption(int row);
    // -1 when none is selected.
    int GetSelectedOptionIndex() const;
    // Left alone when none is selected.
    void GetSelectedOptionData(QVariant& data) const;
    void GetSelectedOptionText(CZQString& text) const;

    Ui_GraphicOptionPrompt ui;
};
