#pragma once

#include <functional>
#include <memory>

class LoginItem;

// Turns launching the program at login on and off and tells whether it is on, through the platform's login
// item. Every outcome is also handed to the stored `autoStart` setting, which mirrors the last known state.
class SetStartupItemHelper final {
public:
    using Completion = std::function<void(bool)>;
    // Writes the stored `autoStart` setting.
    using AutoStartStore = std::function<void(bool)>;

    static SetStartupItemHelper& shared();
    // The program hands over the platform's login item and the setting's writer, on the main thread.
    static void configureShared(std::shared_ptr<LoginItem> loginItem, AutoStartStore storeAutoStart);

    SetStartupItemHelper(std::shared_ptr<LoginItem> loginItem, AutoStartStore storeAutoStart);

    // Both run on the calling thread and call the completion exactly once before they return.
    void setAutoStartUsingServiceManagement(bool enable, const Completion& completion);
    void checkAutoStartStatusUsingServiceManagement(const Completion& completion);

private:
    std::shared_ptr<LoginItem> loginItem_;
    AutoStartStore storeAutoStart_;
};
