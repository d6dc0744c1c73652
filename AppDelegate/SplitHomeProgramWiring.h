#pragma once

#include "AppDelegate/AppDelegateServices.h"

#include <memory>

class AppDelegate;

// The home window's place in the running program.
class SplitHomeProgramWiring final {
public:
    SplitHomeProgramWiring() = delete;

    // The home window for a signed-in user and the account's devices for the tray menu.
    static void installServices(AppDelegateServices& services);
    // Once the delegate exists: what pushes make the program do, which devices have control windows, where the
    // new-features sheet is shown, this computer's record, sleep and wake, and the sign-out after the service
    // agreed.
    static void connect(const std::shared_ptr<AppDelegate>& delegate);
};
