/*
 * Stands in for the user interface so that document code can run without windows. Each callback
 * writes to the log first and only then takes its answer from the front of the matching queue, so
 * a question without a scripted answer is recorded too. A test fills the queues before acting and
 * reads the records afterwards.
 */
#pragma once

#include "DocShell.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

// Installs itself for its lifetime: records every text and busy-cursor change in one log, and answers
// questions from scripts (Cancel and no choice once a script runs out).
class RecordingDocShell : public DocShell {
public:
    RecordingDocShell() { SetDocShell(this); }
    // Leaves no shell installed rather than restoring an earlier one, so lifetimes must not
    // overlap.
    ~RecordingDocShell() override { SetDocShell(nullptr); }
    RecordingDocShell(const RecordingDocShell&) = delete;
    RecordingDocShell& operator=(const RecordingDocShell&) = delete;

    void ShowMessage(const std::string& text) override
    {
        messages.push_back(text);
        log.push_back("message:" + text);
    }
    Answer AskYesNoCancel(const std::string& text) override
    {
        questions.push_back(text);
        log.push_back("ask:" + text);
        return Pop(answers, Answer::Cancel);
    }
    void BeginBusy() override { log.push_back("busy+"); }
    void EndBusy() override { log.push_back("busy-"); }
    std::optional<int> ChooseStart(const std::vector<std::string>& recentPaths) override
    {
        // Holds only the latest offer; an earlier one is overwritten.
        offeredRecent = recentPaths;
        log.push_back("start");
        return Pop(startChoices, std::optional<int>());
    }
    std::optional<std::string> ChooseOpenPath() override
    {
        log.push_back("open?");
        return Pop(openPaths, std::optional<std::string>());
    }
    std::optional<std::string> ChooseSavePath(const std::string& suggestedName) override
    {
        log.push_back("save?" + suggestedName);
        return Pop(savePaths, std::optional<std::string>());
    }

    // Shows the order across all kinds of event, told apart by prefixes such as "ask:" and
    // "busy+".
    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> offeredRecent;
    std::deque<Answer> answers;
    std::deque<std::optional<int>> startChoices;
    // An empty optional in a queue scripts a cancelled choice in the middle of a sequence.
    std::deque<std::optional<std::string>> openPaths;
    std::deque<std::optional<std::string>> savePaths;

private:
    // The fallback has its own type D, so it need only convert to T.
    template <class T, class D>
    static T Pop(std::deque<T>& queue, const D& otherwise)
    {
        if (queue.empty())
            return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
