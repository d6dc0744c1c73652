#pragma once

#include "Platform/Promise.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Replies of a scripted service call: each call records its argument and waits until the test settles it, oldest
// first; settling drains the main loop so the caller's continuations have run.
template <class T> struct Pending {
    std::deque<Resolver<T>> resolvers;
    std::vector<std::string> arguments;
    Promise<T> push(std::string argument) {
        arguments.push_back(std::move(argument));
        auto [promise, resolver] = Promise<T>::pending();
        resolvers.push_back(resolver);
        return promise;
    }
    void fulfill(T value) {
        ASSERT_FALSE(resolvers.empty());
        auto r = resolvers.front();
        resolvers.pop_front();
        r.fulfill(std::move(value));
        testLoop().drain();
    }
    void reject(const Error& error) {
        ASSERT_FALSE(resolvers.empty());
        auto r = resolvers.front();
        resolvers.pop_front();
        r.reject(error);
        testLoop().drain();
    }
};
