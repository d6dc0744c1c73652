#pragma once

// What the owners of stored settings reset at sign-out.
class UserDefaultProtocol {
public:
    virtual ~UserDefaultProtocol() = default;
    // Forgets a per-user value held in memory, so the next read goes to the store of whoever is signed in then.
    virtual void resetUserCache() = 0;
};
