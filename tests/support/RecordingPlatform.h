#pragma once
// The real system for end-to-end tests: commands really run, files are really
// touched, and the dialogs are answered by the test and recorded instead of
// shown.
#include "platform/SystemPlatform.h"

#include <deque>
#include <string>
#include <vector>

namespace ozo::testing {

class RecordingPlatform : public SystemPlatform {
public:
    using SystemPlatform::SystemPlatform;

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;                                   // No when empty
    std::deque<std::optional<std::string>> dialogResults;       // chosen paths; cancel when empty
    bool ended = false;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override
    {
        questions.push_back(text);
        if (answers.empty())
            return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> openFileDialog(const FileDialogRequest&) override
    {
        if (dialogResults.empty())
            return std::nullopt;
        auto result = dialogResults.front();
        dialogResults.pop_front();
        return result;
    }
    void endProgram() override { ended = true; }
};

} // namespace ozo::testing
