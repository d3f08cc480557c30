/*
 * Puts a question either to the test hook, while one is set, or to a message box over the parent.
 * The three Ask overloads all end in AskBox, which makes that choice, while Warn and Inform check
 * for the hook themselves and otherwise open boxes of their own. The hook is one object shared by
 * all callers, so setting it redirects the questions already coded everywhere that goes through
 * here.
 */
#include "gui/run/CMOXDesktopPrompt.h"

#include <utility>

namespace {

using Button = CVRMessageBox::ButtonId;

// The hook is built on the first call, so it exists however early SetHook runs, and handing out a
// reference lets the same function serve for setting and reading it.
CMOXPromptHook& PromptHook() {
    static CMOXPromptHook hook;
    return hook;
}

// An id without a case of its own reads "OK", so a further button for Warn needs its case here.
const char* Caption(Button button) {
    switch (button) {
        case CVRMessageBox::MBSkip: return "&Skip";
        case CVRMessageBox::MBSkipAll: return "Skip &All";
        case CVRMessageBox::MBCancel: return "Cancel";
        case CVRMessageBox::MBOverwrite: return "&Overwrite";
        default: return "OK";
    }
}

// The position of Cancel among the buttons, -1 when it is not offered.
int CancelIndex(const std::vector<Button>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == CVRMessageBox::MBCancel) return static_cast<int>(i);
    return -1;
}

}  // namespace

void CMOXDesktopPrompt::SetHook(CMOXPromptHook hook) { PromptHook() = std::move(hook); }

bool CMOXDesktopPrompt::HookSet() { return static_cast<bool>(PromptHook()); }

int CMOXDesktopPrompt::Ask(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                           const CZQString& title) {
    return Ask(parent, text, buttons, {}, title);
}

int CMOXDesktopPrompt::Ask(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                           const std::vector<const char*>& captions, const CZQString& title) {
    return AskBox(parent, text, buttons, captions, title, 1, nullptr);
}

int CMOXDesktopPrompt::Ask(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                           int defaultIndex, QPixmap* windowIcon) {
    return AskBox(parent, text, buttons, {}, CZQString(kMOXProductName), defaultIndex, windowIcon);
}

int CMOXDesktopPrompt::Warn(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                            QPixmap* windowIcon, int escapeIndex) {
    int answer = CVRMessageBox::MBCancel;
    if (HookSet()) {
        answer = Ask(parent, text, buttons);
    } else {
        // The box has three captions; a slot without a button stays null, and a fourth button
        // would not be shown.
        const char* captions[3] = {nullptr, nullptr, nullptr};
        for (size_t i = 0; i < buttons.size() && i < 3; ++i) captions[i] = Caption(buttons[i]);
        // Cancel, where it is offered, answers Escape unless told otherwise.
        if (escapeIndex < 0) escapeIndex = CancelIndex(buttons);
        const int index = VRAskBox(text, parent, QMessageBox::Warning, captions[0], captions[1], captions[2],
                                   CZQString(kMOXProductName), 0, escapeIndex, windowIcon);
        // The box reports a position and the hook an id. With {Skip, Skip All, Cancel}, position 1
        // becomes MBSkipAll; a position outside the list leaves the answer at Cancel.
        if (index >= 0 && static_cast<size_t>(index) < buttons.size()) answer = buttons[static_cast<size_t>(index)];
    }
    // A hook that answers MBOK to {Skip, Skip All} gets Cancel back, so callers must expect Cancel
    // even where they did not offer it.
    bool offered = false;
    for (Button b : buttons) offered = offered || b == answer;
    return offered ? answer : static_cast<int>(CVRMessageBox::MBCancel);
}

void CMOXDesktopPrompt::Inform(QWidget* parent, const CZQString& text) {
    const CZQString title(kMOXProductName);
    if (HookSet()) {
        PromptHook()(text, {CVRMessageBox::MBOK}, title);
        return;
    }
    VRMessageBox(text, parent, QMessageBox::Information, nullptr, title);
}

int CMOXDesktopPrompt::AskBox(QWidget* parent, const CZQString& text, const std::vector<Button>& buttons,
                              const std::vector<const char*>& captions, const CZQString& title, int defaultIndex,
                              QPixmap* windowIcon) {
    // The hook learns nothing of the parent, the captions, the default index or the icon.
    if (PromptHook()) return PromptHook()(text, buttons, title);
    Button b[CVRMessageBox::kSlots];
    // The box takes a fixed row of buttons, so the slots after the last one asked for are filled
    // with MBNone.
    for (int i = 0; i < CVRMessageBox::kSlots; ++i)
        b[i] = i < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(i)] : CVRMessageBox::MBNone;
    CVRMessageBox box(text, parent, windowIcon, b[0], b[1], b[2], b[3], b[4], b[5], b[6], defaultIndex, title);
    // Captions pair with buttons by position; a null or absent one keeps the button's standard
    // text.
    for (size_t i = 0; i < buttons.size() && i < captions.size(); ++i)
        if (captions[i]) box.SetButtonText(buttons[i], CZQString(captions[i]));
    box.SetEscapeButton(CVRMessageBox::MBCancel);
    return box.exec();
}
