#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// A web view as the page host uses it. The web engine stays behind this interface, in one implementation file,
// so the program can load it only when a page is first shown.
class WebPageHost {
public:
    struct Callbacks {
        // A main-frame navigation to a web address is about to start; false refuses it.
        std::function<bool(const std::string& url)> decideNavigation;
        std::function<void()> provisionalStarted;
        // A load failed before showing anything of its own: the web view then holds whatever it showed before,
        // and pageIsEmpty says whether that is nothing.
        std::function<void(bool pageIsEmpty)> provisionalFailed;
        std::function<void()> finished;
        std::function<void(double progress)> progressChanged;
        std::function<void(const std::string& title)> titleChanged;
        std::function<void(bool canGoBack)> canGoBackChanged;
        // The page's prompt(): its frame's origin, the text and the default text; the answer is the prompt's
        // result, nothing for null. Answered before returning.
        std::function<std::optional<std::string>(const std::string& origin, const std::string& text,
                                                 const std::string& defaultText)>
            prompt;
        // A prompt() of a text named by `answerPromptsLater`: the page's script waits while the program runs on,
        // until `answer` is called (at most once; nothing for null). An answer after the page went finds nothing.
        std::function<void(const std::string& origin, const std::string& text, const std::string& defaultText,
                           std::function<void(const std::optional<std::string>& answer)> answer)>
            waitingPrompt;
    };
    using ScriptResult = std::function<void(const std::optional<std::string>& text)>;

    virtual ~WebPageHost() = default;

    [[nodiscard]] virtual QWidget* view() const = 0;
    Callbacks callbacks;

    // Ignores every cache; fails after the time-out.
    virtual void load(const std::string& url, double timeoutSeconds) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    [[nodiscard]] virtual bool canGoBack() const = 0;
    // The script's result when it is a text.
    virtual void evaluate(const std::string& script, ScriptResult result) = 0;
    // Shows nothing any more, stops and hears nothing more from the page.
    virtual void release() = 0;
    // prompt() calls with these texts go to `Callbacks::waitingPrompt`. Called before the first load.
    virtual void answerPromptsLater(const std::vector<std::string>& texts) = 0;

    // The web engine's host; the application name is added to the engine's user agent.
    [[nodiscard]] static std::unique_ptr<WebPageHost> make(QWidget* parent, const std::string& applicationName);
};
