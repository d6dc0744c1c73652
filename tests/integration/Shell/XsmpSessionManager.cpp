/*
 * Runs the manager side of XSMP for one client at a time, on one thread that polls libICE's
 * sockets. The constructor opens the listeners, publishes the first local address and starts the
 * thread. From then on a client's connection is accepted in the poll loop, and its messages reach
 * the static callbacks through IceProcessMessages on that same thread. The test's thread shares
 * only atomics with it: it leaves a command in pending_ and reads the result flags. The destructor
 * must stop and join the thread before it touches the connection.
 */
#include "tests/integration/Shell/XsmpSessionManager.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>
#include <vector>

// Last: libICE defines Bool, Status, True and False as macros.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

// libICE's transport layer: a transport named here opens no listener. Nothing of the test listens beyond this
// computer's own sockets.
extern "C" void _IceTransNoListen(const char* protocol);

// Holds no lock: once the thread runs, the handles belong to it until the destructor has joined
// it. sms is a session carried over ice, so it is cleaned up first, and both go back to null
// together.
struct XsmpSessionManager::State {
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    IceConn ice = nullptr;
    SmsConn sms = nullptr;
    std::thread thread;
};

struct XsmpCallbacks {
    static XsmpSessionManager& of(SmPointer data) { return *static_cast<XsmpSessionManager*>(data); }

    static Status registerClient(SmsConn sms, SmPointer data, char* previousId) {
        // The previous id is handed over to this callback to free. It is not looked up, so a
        // client that offers one still gets a new id.
        std::free(previousId);
        char* id = SmsGenerateClientID(sms);
        char fallback[] = "1velkor-test-client";
        SmsRegisterClientReply(sms, id ? id : fallback);
        std::free(id);
        of(data).registered_.store(true);
        return 1;
    }
    static void interactRequest(SmsConn sms, SmPointer, int) { SmsInteract(sms); }
    static void interactDone(SmsConn, SmPointer, Bool) {}
    static void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    static void saveYourselfPhase2Request(SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }
    static void saveYourselfDone(SmsConn, SmPointer data, Bool success) {
        // The result is stored before saveDone_, so a test that has seen saveDone() true reads the
        // matching saveSucceeded().
        of(data).saveSucceeded_.store(success != 0);
        of(data).saveDone_.store(true);
    }
    static void closeConnection(SmsConn sms, SmPointer data, int count, char** reasons) {
        SmFreeReasons(count, reasons);
        auto& manager = of(data);
        // Fetched before SmsCleanUp, which frees sms but leaves the ICE connection open.
        IceConn ice = SmsGetIceConnection(sms);
        SmsCleanUp(sms);
        // Without this, IceCloseConnection could start a shutdown negotiation with the client
        // instead of closing at once.
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
        manager.state_->sms = nullptr;
        manager.state_->ice = nullptr;
        manager.closed_.store(true);
    }
    static void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
        // The callback owns both the array and its elements. Nothing is kept, which is why
        // getProperties answers with a count of zero.
        for (int i = 0; i < count; ++i)
            SmFreeProperty(properties[i]);
        std::free(properties);
    }
    static void deleteProperties(SmsConn, SmPointer, int count, char** names) {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }
    static void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }

    static Status newClient(SmsConn sms, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char**) {
        auto& manager = of(data);
        // One session at a time: returning 0 refuses another while sms is set.
        if (manager.state_->sms)
            return 0;
        // From here on run() can send commands. The mask names the callback slots filled in below,
        // and data carries the manager back to them.
        manager.state_->sms = sms;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
                SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
                SmsGetPropertiesProcMask;
        callbacks->register_client = {registerClient, data};
        callbacks->interact_request = {interactRequest, data};
        callbacks->interact_done = {interactDone, data};
        callbacks->save_yourself_request = {saveYourselfRequest, data};
        callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, data};
        callbacks->save_yourself_done = {saveYourselfDone, data};
        callbacks->close_connection = {closeConnection, data};
        callbacks->set_properties = {setProperties, data};
        callbacks->delete_properties = {deleteProperties, data};
        callbacks->get_properties = {getProperties, data};
        return 1;
    }

    // Only the local socket listens, and the client is this user's own program.
    static Bool anyLocalHost(char*) { return True; }
    // The defaults end the process on a broken connection.
    static void ignoreIOError(IceConn) {}
    static void ignoreError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
};

XsmpSessionManager::XsmpSessionManager() : state_(std::make_unique<State>()) {
    IceSetIOErrorHandler(XsmpCallbacks::ignoreIOError);
    IceSetErrorHandler(XsmpCallbacks::ignoreError);
    // Must come before IceListenForConnections, which opens the listeners.
    for (const char* transport : {"tcp", "inet", "inet6"})
        _IceTransNoListen(transport);
    char error[256] = {};
    if (!SmsInitialize("Velkor tests", "1.0", XsmpCallbacks::newClient, this, XsmpCallbacks::anyLocalHost, sizeof error,
                       error))
        return;
    if (!IceListenForConnections(&state_->listenCount, &state_->listeners, sizeof error, error))
        return;
    for (int i = 0; i < state_->listenCount; ++i) {
        IceSetHostBasedAuthProc(state_->listeners[i], XsmpCallbacks::anyLocalHost);
        char* address = IceGetListenConnectionString(state_->listeners[i]);
        // Takes the first local address: "unix/host:/tmp/x" matches on its first 5 characters,
        // while "tcp/host:4000" matches neither prefix.
        if (address && (std::strncmp(address, "local/", 6) == 0 || std::strncmp(address, "unix/", 5) == 0) &&
            address_.empty())
            address_ = address;
        std::free(address);
    }
    // Started last, when the listeners and address_ are final. With no address there is no thread,
    // hence the joinable() check in the destructor.
    if (!address_.empty())
        state_->thread = std::thread([this] { run(); });
}

XsmpSessionManager::~XsmpSessionManager() {
    stop_.store(true);
    if (state_->thread.joinable())
        state_->thread.join();
    if (state_->sms)
        SmsCleanUp(state_->sms);
    if (state_->ice) {
        IceSetShutdownNegotiation(state_->ice, False);
        IceCloseConnection(state_->ice);
    }
    if (state_->listeners)
        IceFreeListenObjs(state_->listenCount, state_->listeners);
}

void XsmpSessionManager::run() {
    while (!stop_.load()) {
        // exchange takes a command once. pending_ holds a single value, so a later request
        // replaces one not yet taken, and one taken while no session exists is dropped; wait for
        // clientRegistered() before asking.
        if (const int command = pending_.exchange(kNone); command != kNone && state_->sms) {
            if (command == kSave)
                SmsSaveYourself(state_->sms, SmSaveBoth, True, SmInteractStyleAny, False);
            else
                SmsDie(state_->sms);
            IceFlush(state_->ice);
        }
        std::vector<pollfd> watched;
        // Listeners fill the first listenCount entries, so watched[i] belongs to listeners[i], and
        // the client's connection, if there is one, is last.
        for (int i = 0; i < state_->listenCount; ++i)
            watched.push_back({IceGetListenConnectionNumber(state_->listeners[i]), POLLIN, 0});
        if (state_->ice)
            watched.push_back({IceConnectionNumber(state_->ice), POLLIN, 0});
        // The 20 ms timeout bounds how long a command or stop_ waits on an idle socket.
        if (::poll(watched.data(), watched.size(), 20) <= 0)
            continue;
        for (int i = 0; i < state_->listenCount; ++i) {
            if (!(watched[i].revents & POLLIN) || state_->ice)
                continue;
            IceAcceptStatus status{};
            IceConn ice = IceAcceptConnection(state_->listeners[i], &status);
            if (ice && status == IceAcceptSuccess)
                state_->ice = ice;
        }
        // A connection accepted just above was not polled in this round: the last entry is then a
        // listener, the descriptors differ, and it is read next time. Any event counts, so a
        // hang-up also reaches IceProcessMessages.
        if (state_->ice && watched.back().fd == IceConnectionNumber(state_->ice) && (watched.back().revents != 0)) {
            // An orderly close has already run closeConnection and cleared both handles; only a
            // broken connection is cleaned up here.
            if (IceProcessMessages(state_->ice, nullptr, nullptr) == IceProcessMessagesIOError) {
                if (state_->sms)
                    SmsCleanUp(state_->sms);
                IceSetShutdownNegotiation(state_->ice, False);
                IceCloseConnection(state_->ice);
                state_->ice = nullptr;
                state_->sms = nullptr;
                closed_.store(true);
            }
        }
    }
}
