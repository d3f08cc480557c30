// Answers the file-operation engines' questions from a list (Cancel once it
// is used up) and keeps every question's text and buttons, for the life of
// the object.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "gui/run/CMOXDesktopPrompt.h"

namespace tmoxqtest {

struct PromptScript {
    explicit PromptScript(std::deque<int> answers = {}) : answers(std::move(answers)) {
        CMOXDesktopPrompt::SetHook(
            [this](const CZQString& text, const std::vector<CVRMessageBox::ButtonId>& offered, const CZQString&) {
                asked.push_back(text.GetSafeStringPtr());
                buttons.push_back(offered);
                if (this->answers.empty()) return static_cast<int>(CVRMessageBox::MBCancel);
                const int answer = this->answers.front();
                this->answers.pop_front();
                return answer;
            });
    }
    ~PromptScript() { CMOXDesktopPrompt::SetHook({}); }
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;
    std::deque<int> answers;
    std::vector<std::string> asked;
    std::vector<std::vector<CVRMessageBox::ButtonId>> buttons;
};

}  // namespace tmoxqtest
