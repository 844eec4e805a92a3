// The operating system's own dialogs behind FileMan. Both return at once and
// answer from JUCE's message loop; nothing here runs a modal loop.
#include "librarian/FileMan.h"

namespace karvex
{

namespace
{
    class SystemChooser final : public FileMan::Chooser
    {
    public:
        void open (const FileMan::DialogRequest& request,
                   std::function<void (bool, const juce::String&)> answer) override
        {
            // A newer dialog replaces an older one that is still open; the
            // older one's answer is then never given.
            chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.patterns, true);

            chooser->launchAsync (request.flags, [answer = std::move (answer)] (const juce::FileChooser& fc)
            {
                // Everything is taken from the chooser before the answer, which
                // may open the next dialog and so delete this one.
                const auto results = fc.getResults();

                if (results.isEmpty())
                    answer (false, {});
                else
                    answer (true, results.getReference (0).getFullPathName());
            });
        }

    private:
        std::unique_ptr<juce::FileChooser> chooser;
    };

    class SystemReplaceQuestion final : public FileMan::ReplaceQuestion
    {
    public:
        void ask (const juce::File& file, std::function<void (bool)> answer) override
        {
            const auto options = juce::MessageBoxOptions()
                                     .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                     .withTitle ("Replace File")
                                     .withMessage ("\"" + file.getFileName() + "\" already exists.\nDo you want to replace it?")
                                     .withButton ("Replace")
                                     .withButton ("Cancel");

            // The first button answers 1, the last 0 (also when the box is
            // closed some other way).
            juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int button) { answer (button == 1); });
        }
    };
}

FileMan::Dialogs FileMan::makeSystemDialogs()
{
    Dialogs d;
    d.chooser = std::make_unique<SystemChooser>();
    d.question = std::make_unique<SystemReplaceQuestion>();
    return d;
}

} // namespace karvex
