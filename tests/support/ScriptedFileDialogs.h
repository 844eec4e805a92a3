#pragma once

// File dialogs for tests: every dialog FileMan opens is recorded, and its
// answer is given by the test, either queued before the dialog opens (the
// dialog then answers at once) or later through answer()/cancel(). The same
// for the question about replacing a file. The script outlives the FileMan it
// was given to, so a test can answer after the FileMan is gone.

#include "librarian/FileMan.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace karvex::test
{

class FileDialogScript : public std::enable_shared_from_this<FileDialogScript>
{
public:
    using Answer = std::function<void (bool, const juce::String&)>;

    // What the dialogs were asked.
    std::vector<FileMan::DialogRequest> requests;
    std::vector<juce::File> questions;

    /** Answers the next dialog as soon as it opens. */
    void willChoose (const juce::String& path)   { queuedChoices.emplace_back (true, path); }
    void willCancel()                            { queuedChoices.emplace_back (false, juce::String()); }
    void willReply (bool replace)                { queuedReplies.push_back (replace); }

    /** Answers the oldest dialog still open; false when none is. */
    bool choose (const juce::String& path)   { return answerOldest (true, path); }
    bool cancel()                            { return answerOldest (false, {}); }

    bool reply (bool replace)
    {
        if (openQuestions.empty())
            return false;

        auto answer = std::move (openQuestions.front());
        openQuestions.pop_front();
        answer (replace);
        return true;
    }

    size_t dialogsOpen() const noexcept     { return openDialogs.size(); }
    size_t questionsOpen() const noexcept   { return openQuestions.size(); }

    FileMan::Dialogs makeDialogs()
    {
        FileMan::Dialogs d;
        d.chooser = std::make_unique<Chooser> (shared_from_this());
        d.question = std::make_unique<Question> (shared_from_this());
        return d;
    }

private:
    struct Chooser : FileMan::Chooser
    {
        explicit Chooser (std::shared_ptr<FileDialogScript> s) : script (std::move (s)) {}

        void open (const FileMan::DialogRequest& request, Answer answer) override
        {
            script->requests.push_back (request);

            if (script->queuedChoices.empty())
            {
                script->openDialogs.push_back (std::move (answer));
                return;
            }

            const auto choice = script->queuedChoices.front();
            script->queuedChoices.pop_front();
            answer (choice.first, choice.second);
        }

        std::shared_ptr<FileDialogScript> script;
    };

    struct Question : FileMan::ReplaceQuestion
    {
        explicit Question (std::shared_ptr<FileDialogScript> s) : script (std::move (s)) {}

        void ask (const juce::File& file, std::function<void (bool)> answer) override
        {
            script->questions.push_back (file);

            if (script->queuedReplies.empty())
            {
                script->openQuestions.push_back (std::move (answer));
                return;
            }

            const auto replace = script->queuedReplies.front();
            script->queuedReplies.pop_front();
            answer (replace);
        }

        std::shared_ptr<FileDialogScript> script;
    };

    bool answerOldest (bool confirmed, const juce::String& path)
    {
        if (openDialogs.empty())
            return false;

        auto answer = std::move (openDialogs.front());
        openDialogs.pop_front();
        answer (confirmed, path);
        return true;
    }

    std::deque<std::pair<bool, juce::String>> queuedChoices;
    std::deque<bool> queuedReplies;
    std::deque<Answer> openDialogs;
    std::deque<std::function<void (bool)>> openQuestions;
};

/** A FileMan on a script of its own. */
inline std::shared_ptr<FileDialogScript> scriptDialogsOf (FileMan& fileMan)
{
    auto script = std::make_shared<FileDialogScript>();
    fileMan.setDialogs (script->makeDialogs());
    return script;
}

} // namespace karvex::test
