// CMOXDesktopPrompt: the one way the desktop operations ask the user a
// question with buttons. Every question of the get, check-out and check-in
// runs (and of the file dialogs around them) goes through Ask, so a test
// answers them all through one hook instead of message boxes.
#pragma once

#include <functional>
#include <vector>

#include "foundation/text/CZQString.h"
#include "gui/framework/dialogs/CVRMessageBox.h"

class QPixmap;
class QWidget;

// Answers a question instead of a message box: the text, the buttons (first
// the default) and the title; returns the id of the button pressed, or
// CVRMessageBox::MBOK for a box closed without one.
using CMOXPromptHook = std::function<int(const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                                         const CZQString& title)>;

class CMOXDesktopPrompt {
public:
    // The hook answers every question while it is set (an empty one
    // restores the message boxes).
    static void SetHook(CMOXPromptHook hook);
    static bool HookSet();

    // One question: the hook's answer, else a CVRMessageBox over parent, in
    // which Cancel, where it is offered, answers Escape.
    static int Ask(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                   const CZQString& title = CZQString(kMOXProductName));
    // As Ask, each button showing its caption (the hook still sees the ids).
    static int Ask(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                   const std::vector<const char*>& captions, const CZQString& title);
    // As Ask with the window icon, the button at defaultIndex (from 1) the
    // default one.
    static int Ask(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                   int defaultIndex, QPixmap* windowIcon);
    // A warning box with the captions "OK", "&Skip", "Skip &All",
    // "&Overwrite" and "Cancel" (through the hook while it is set), the
    // window icon when given, and the button at escapeIndex (from 0; -1:
    // Cancel where it is offered) answering Escape; a box closed, or an
    // answer not offered, is Cancel.
    static int Warn(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                    QPixmap* windowIcon = nullptr, int escapeIndex = -1);
    // A message with OK in an information box titled with the product's
    // name (through the hook while it is set, as a question with OK only).
    static void Inform(QWidget* parent, const CZQString& text);

private:
    static int AskBox(QWidget* parent, const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& buttons,
                      const std::vector<const char*>& captions, const CZQString& title, int defaultIndex,
                      QPixmap* windowIcon);
};
