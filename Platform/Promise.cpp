#include "Platform/Promise.h"

Promise<Void> after(double seconds) {
    auto [promise, resolver] = Promise<Void>::pending();
    DispatchQueue::main().asyncAfter(seconds, [resolver] { resolver.fulfill(Void{}); });
    return promise;
}
