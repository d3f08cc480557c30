// The client's message and question boxes. CVRMessageBox shows a text, the
// exclamation picture and up to seven buttons of fixed kinds and returns the
// id of the pressed one (when it is closed or Escape is pressed, its escape
// button's id, else 0, like MBOK). The free functions build and run a standard box in one call.
// Every text is shown as plain text: outside texts (server errors, file
// names) never turn into markup.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPixmap>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"

class CZQStringList;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

extern const int g_ciMBButtonSpacing;   // 10
extern const int g_ciMBButtonHeight;    // 25
extern const int g_ciMBMaxTextWidth;    // 600

extern const char* const kMOXProductName;  // "Tavrin MOX"

class CVRMessageBox : public QDialog {
    Q_OBJECT

public:
    enum ButtonId : int32_t {
        MBNone = -1,
        MBOK = 0,
        MBCancel = 1,
        MBYes = 2,
        MBNo = 3,
        MBAbort = 4,
        MBRetry = 5,
        MBIgnore = 6,
        MBIgnoreAll = 7,
        MBYesAll = 8,
        MBNoAll = 9,
        MBReplace = 10,
        MBReplaceAll = 11,
        MBDelete = 12,
        MBDeleteAll = 13,
        MBSkip = 14,
        MBSkipAll = 15,
        MBDifferences = 16,
        MBMerge = 17,
        MBMergeAll = 18,
        MBOverwrite = 19,
    };
    static constexpr int kSlots = 7;

    // The buttons are named from right to left; defaultIndex 1 to 7 makes the
    // button of that argument the default (any other value: none).
    CVRMessageBox(const CZQString& text, QWidget* parent, QPixmap* windowIcon, ButtonId b1, ButtonId b2 = MBNone,
                  ButtonId b3 = MBNone, ButtonId b4 = MBNone, ButtonId b5 = MBNone, ButtonId b6 = MBNone,
                  ButtonId b7 = MBNone, int defaultIndex = 1, const CZQString& title = CZQString(kMOXProductName));
    // A box with the text alone.
    CVRMessageBox(const CZQString& text, QWidget* parent, QPixmap* windowIcon);
    ~CVRMessageBox() override;

    virtual void UpdateText(const CZQString& text);
    virtual CZQString text();
    // Connects the first button showing the id; false when none does.
    virtual bool ConnectButtonToSlot(ButtonId id, const char* signal, QObject* receiver, const char* slot,
                                     bool disconnectOwn);
    virtual void SetButtonText(ButtonId id, const CZQString& caption);
    // Escape (or closing the box) answers as this button does; ignored when
    // the box shows no such button.
    void SetEscapeButton(ButtonId id);

    QString ButtonTextById(int id) const;
    int GetNumButtons() const;
    void PrepForDisplay();
    // The button of a slot 1 to 7, or null.
    QPushButton* ButtonAt(int slot) const;

public slots:
    int exec() override;
    void reject() override;
    void show();
    void slotButton1();
    void slotButton2();
    void slotButton3();
    void slotButton4();
    void slotButton5();
    void slotButton6();
    void slotButton7();

private:
    void Build(const CZQString& text, QPixmap* windowIcon);
    void EndWithSlot(int slot);

    QVBoxLayout* m_mainLayout = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    ButtonId m_ids[kSlots + 1] = {MBNone, MBNone, MBNone, MBNone, MBNone, MBNone, MBNone, MBNone};  // 1-based
    QPushButton* m_buttons[kSlots + 1] = {};
    ButtonId m_escape = MBNone;
    CVRChangeCursor m_cursor;
    QHBoxLayout* m_textRow = nullptr;
};

void VRErrorMessageBox(uint8_t status, QWidget* parent, QPixmap* windowIcon);
void VRCriticalErrorMessageBox(const CZQString& text, QWidget* parent, QPixmap* windowIcon);
// The text of a failure: prefix, then errorText, or the status's own text
// ending in "." when there is none.
CZQString VRErrorText(uint8_t status, const CZQString& prefix, const CZQString* errorText);
// Silent for 0 and 76 (cancelled); returns the status. Shows VRErrorText.
uint8_t VRMessageIfErrorBox(uint8_t status, const CZQString& prefix, QWidget* parent, QPixmap* windowIcon = nullptr,
                            const CZQString* errorText = nullptr);
void VRMessageBox(const CZQString& text, QWidget* parent, QMessageBox::Icon icon, QPixmap* windowIcon = nullptr,
                  const CZQString& title = CZQString(kMOXProductName));
// 0, 1 or 2: the Yes, No and Cancel buttons with the callers' captions.
int VRAskBox(const CZQString& text, QWidget* parent, QMessageBox::Icon icon, const char* caption0,
             const char* caption1, const char* caption2, const CZQString& title, int defaultButton, int escapeButton,
             QPixmap* windowIcon = nullptr, QPixmap* iconPixmap = nullptr);
bool VRMessageBoxYesNo(const CZQString& text, QWidget* parent, bool defaultYes,
                       const CZQString& title = CZQString(kMOXProductName),
                       QMessageBox::Icon icon = QMessageBox::Question);
int VRMessageBoxYesNoCancel(const CZQString& text, QWidget* parent, int defaultButton,
                            const CZQString& title = CZQString(kMOXProductName));
bool VRMessageBoxYesNoList(QWidget* parent, const CZQString& message, const CZQStringList& items,
                           const CZQString& question, const QPixmap& picture, bool defaultYes,
                           const CZQString& title = CZQString(kMOXProductName));
