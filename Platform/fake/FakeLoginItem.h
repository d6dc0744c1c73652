#pragma once

#include "Platform/LoginItem.h"

// A login item whose state and failures the test sets.
class FakeLoginItem final : public LoginItem {
public:
    std::optional<Error> registerItem() override {
        ++registerCalls;
        if (failure)
            return failure;
        state = Status::enabled;
        return std::nullopt;
    }
    std::optional<Error> unregisterItem() override {
        ++unregisterCalls;
        if (failure)
            return failure;
        state = Status::notRegistered;
        return std::nullopt;
    }
    Status status() const override { return state; }

    Status state = Status::notRegistered;
    // Set to make the next changes fail with it.
    std::optional<Error> failure;
    int registerCalls = 0;
    int unregisterCalls = 0;
};
