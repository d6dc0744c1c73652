/*
 * Makes a promise from a main-queue timer, whose closure holds the resolver and so keeps the
 * promise from being abandoned.
 */
#include "Platform/Promise.h"

Promise<Void> after(double seconds) {
    auto promiseAndResolver = Promise<Void>::pending();
    auto promise = promiseAndResolver.first;
    auto resolver = promiseAndResolver.second;
    DispatchQueue::main().asyncAfter(seconds, [resolver] { resolver.fulfill(Void{}); });
    return promise;
}
