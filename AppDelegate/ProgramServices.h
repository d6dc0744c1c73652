#pragma once

#include "AppDelegate/AppDelegateServices.h"

#include <filesystem>
#include <memory>

class AppDelegate;
class HTTPClient;

// The services of the running program that need no interface toolkit: the engine through its bridge, the service
// API, the analytics, feedback and upload libraries, the local crash reporter, the key-value stores, starting
// programs and the will-terminate signal. The interface layer adds windows, menus and the status item.
class ProgramServices final {
public:
    ProgramServices() = delete;

    // `programPath` is the running executable; `delegate` is asked for later, once it exists (the feedback
    // library's data source).
    [[nodiscard]] static AppDelegateServices make(const std::filesystem::path& programPath,
                                                  std::function<std::shared_ptr<AppDelegate>()> delegate);

    // Points the request layer at the signed-in user record, and the foundation's shared services (connectivity,
    // launch at login, language record, online parameters) at their platform back-ends and the service.
    static void installFoundation(const std::filesystem::path& programPath);
    // Part of installFoundation(): the rooms' and home connections' events go to the event entry, and localized
    // texts are looked up in the chosen language's folder first.
    static void installAnalyticsSinks();
    static void installLanguageLookup();
    // Part of installFoundation(): launch at login goes through the desktop's autostart entry for this program.
    static void installLoginItem(const std::filesystem::path& programPath);

    // The program's one HTTP client (one multi handle, one connection pool, one TLS session cache), and handing
    // it to the service API, the analytics library, the upload library and the feedback library; the event
    // library gets it when it is set up. Each keeps its own plug-ins and time-outs.
    [[nodiscard]] static std::shared_ptr<HTTPClient> httpClient();
    static void shareHTTPClient();
    // At the start: the shared client opens a connection to the service for the launch's update check, which the
    // first window waits for; the service's other requests of the launch go out once the check is written.
    static void prepareServiceConnection();
    // At the program's end: the shared client's workers end, what is still under way completes as cancelled, and
    // no handshake runs while the process takes itself apart.
    static void stopHTTPClient();
};
