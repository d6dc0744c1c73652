#pragma once

// The home window as the running program makes it: the application delegate with the home window's services and
// wiring, signed in as the demo account, on a private X server against DevService.

#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"
#include "Platform/Keychain.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

#include <QCoreApplication>
#include <QEvent>

class SpiltHomeProgramUnderXvfbTest : public HomeDesktopUnderXvfbTest {
protected:
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Windows that earlier tests closed are gone, as the program's event loop would have deleted them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Keychain::setShared(std::make_shared<FakeKeychain>());
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::shared().userID.set("10001");
        UserManager::shared().token.set("demo-token");
        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        AppDelegate::setShared(nullptr);
        delegate = std::make_shared<AppDelegate>(shell, services);
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
        SplitHomeProgramWiring::connect(delegate);
    }
    void TearDown() override {
        HomeDesktopUnderXvfbTest::TearDown();
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
    }
    void closeWindows() override {
        if (auto* root = home())
            root->closeHomeConnection();
        if (delegate)
            delegate->windowController.reset();
    }

    [[nodiscard]] SplitHomeShellWindowController* home() const {
        return delegate ? dynamic_cast<SplitHomeShellWindowController*>(delegate->windowController.get()) : nullptr;
    }
};
