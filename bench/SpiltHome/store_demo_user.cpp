// Signs the demo account in for the program as a finished sign-in would leave it: the token in the keychain and the
// user record in the settings. Used to start the program straight into the home window (start-up timing, screen
// shots). Usage: store_demo_user [--clear]
#include "Common/Common/AppInfo.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/FilePathUtils.h"
#include "Platform/Keychain.h"
#include "Platform/Preferences.h"
#include "Platform/linux/LinuxKeychain.h"

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    FilePathUtils::setProgramFolderName(AppInfo::bundleIdentifier());
    Keychain::setShared(std::make_shared<LinuxKeychain>());
    auto& user = UserManager::shared();
    if (argc > 1 && std::strcmp(argv[1], "--clear") == 0) {
        user.clearSignedInUser();
    } else {
        user.userID.set(std::string("10001"));
        user.token.set(std::string("demo-token"));
        user.email.set(std::string("demo@example.com"));
        user.nickName.set(std::string("Demo User"));
    }
    if (auto preferences = Preferences::standard())
        preferences->synchronize();
    return 0;
}
