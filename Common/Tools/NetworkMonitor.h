#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/NetworkPathMonitor.h"

#include <atomic>
#include <memory>
#include <optional>

class NotificationCenter;

// The process-wide connectivity monitor: keeps whether the machine is connected and over which kind of
// interface, and posts "connectivityStatusChanged" ({"old": bool, "new": bool}) on its own queue for every new
// path the system reports, even one that changes neither value (only the interfaces). A path equal to the last
// one is no update. Observers that touch the interface hop to the main queue themselves.
class NetworkMonitor final {
public:
    static constexpr const char connectivityStatusChanged[] = "connectivityStatusChanged";

    // The order that decides which type a path using several interfaces reports.
    static constexpr NetworkInterfaceType kInterfaceTypeOrder[] = {
        NetworkInterfaceType::other, NetworkInterfaceType::wifi, NetworkInterfaceType::cellular,
        NetworkInterfaceType::loopback, NetworkInterfaceType::wiredEthernet};

    // The shared instance, made on first use with the path monitor given to useSharedPathMonitor.
    static NetworkMonitor& shared();
    // The program hands over the platform's path monitor before anything uses the shared instance. Without
    // one the shared instance never hears from the system and reads as not connected.
    static void useSharedPathMonitor(std::shared_ptr<NetworkPathMonitor> monitor);

    explicit NetworkMonitor(std::shared_ptr<NetworkPathMonitor> monitor);
    NetworkMonitor(std::shared_ptr<NetworkPathMonitor> monitor, NotificationCenter& center);
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    // Starts watching on the monitor's queue, for the life of the instance.
    void startMonitoring();

    // Both may be read from any thread; each is one indivisible value, the pair is not.
    [[nodiscard]] bool isConnected() const { return isConnected_.load(); }
    [[nodiscard]] NetworkInterfaceType currentConnectionType() const { return currentConnectionType_.load(); }

    // The queue "NetworkConnectivityMonitor" on which updates arrive and the notification is posted.
    [[nodiscard]] DispatchQueue& queue() { return queue_; }

private:
    struct Life;
    void pathUpdate(const NetworkPath& path);

    DispatchQueue queue_{"NetworkConnectivityMonitor"};
    std::shared_ptr<NetworkPathMonitor> monitor_;
    NotificationCenter& center_;
    std::atomic<bool> isConnected_{false};
    std::atomic<NetworkInterfaceType> currentConnectionType_{NetworkInterfaceType::other};
    // Touched on the queue only.
    std::optional<NetworkPath> lastPath_;
    // Held weakly by the path handler, so an update arriving after destruction does nothing.
    std::shared_ptr<Life> life_;
};
