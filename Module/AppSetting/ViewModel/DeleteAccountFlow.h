#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class DeleteAccountViewModel;
class Error;

// The requests of account deletion and what their answers do: a verification code by e-mail, then the deletion,
// which ends in the ordinary sign-out once the user has read the success alert. The window side is reached
// through the presenter.
class DeleteAccountFlow final : public std::enable_shared_from_this<DeleteAccountFlow> {
public:
    struct Presenter {
        // The deletion window's modal session: lifted while a request runs, restored by each reply.
        std::function<void()> endModalSession;
        std::function<void()> resumeModalSession;
        // An alert on the deletion window with one button; `done` runs once it is pressed.
        std::function<void(const std::string& message, const std::string& informativeText, const std::string& button,
                           std::function<void()> done)>
            showAlert;
        std::function<void()> closeWindow;
        std::function<void()> logout;
    };
    using EmailSource = std::function<std::optional<std::string>()>;

    // The e-mail of the signed-in user by default.
    explicit DeleteAccountFlow(Presenter presenter, EmailSource email = {});

    // Sets the model's callbacks; they hold the flow weakly and the model through the flow's own reference.
    void attach(const std::shared_ptr<DeleteAccountViewModel>& viewModel);

    void sendEmailCode(const std::shared_ptr<DeleteAccountViewModel>& viewModel);
    void deleteAccount(const std::string& code, const std::shared_ptr<DeleteAccountViewModel>& viewModel);

private:
    void showErrorAlert(const Error& error);

    Presenter presenter_;
    EmailSource email_;
};
