#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "Platform/Error.h"

// The value of a promise that carries none.
struct Void {
    friend bool operator==(Void, Void) { return true; }
};

template <class T>
class Promise;
template <class T>
class Resolver;

namespace promise_detail {

template <class T>
using Result = std::variant<T, Error>;

template <class T>
struct IsPromise : std::false_type {};
template <class T>
struct IsPromise<Promise<T>> : std::true_type {
    using Value = T;
};

template <class T>
struct State {
    using Waiter = std::function<void(const Result<T>&)>;

    std::mutex mutex;
    std::optional<Result<T>> result;
    std::vector<Waiter> waiters;

    bool settle(Result<T> value) {
        std::vector<Waiter> ready;
        {
            std::lock_guard lock(mutex);
            if (result)
                return false;
            result = std::move(value);
            ready.swap(waiters);
        }
        // The result never changes once set, so it is read without the lock from here on.
        for (auto& waiter : ready)
            waiter(*result);
        return true;
    }

    void whenSettled(Waiter waiter) {
        {
            std::lock_guard lock(mutex);
            if (!result) {
                waiters.push_back(std::move(waiter));
                return;
            }
        }
        waiter(*result);
    }
};

// Shared by every copy of a resolver; when the last copy goes, a still-pending promise is rejected so nothing
// waits on it for ever.
template <class T>
struct Seal {
    explicit Seal(std::shared_ptr<State<T>> s) : state(std::move(s)) {}
    ~Seal() { state->settle(PromiseError::make(PromiseError::abandoned)); }
    std::shared_ptr<State<T>> state;
};

// Lets a body that is move-only live inside a std::function.
template <class F>
auto share(F&& f) {
    return std::make_shared<std::decay_t<F>>(std::forward<F>(f));
}

} // namespace promise_detail

template <class T>
class Resolver {
public:
    void fulfill(T value) const { seal_->state->settle(std::move(value)); }
    void reject(Error error) const { seal_->state->settle(std::move(error)); }
    void resolve(promise_detail::Result<T> result) const { seal_->state->settle(std::move(result)); }

private:
    friend class Promise<T>;
    explicit Resolver(std::shared_ptr<promise_detail::Seal<T>> seal) : seal_(std::move(seal)) {}
    std::shared_ptr<promise_detail::Seal<T>> seal_;
};

// A result that arrives later. It settles once; continuations run on the main queue unless another is named,
// always after the call that attached them has returned.
template <class T>
class [[nodiscard]] Promise {
public:
    using Value = T;
    using Result = promise_detail::Result<T>;

    static std::pair<Promise, Resolver<T>> pending() {
        Promise promise;
        Resolver<T> resolver(std::make_shared<promise_detail::Seal<T>>(promise.state_));
        return {promise, resolver};
    }

    // Runs the body at once with the resolver of the new promise.
    explicit Promise(const std::function<void(Resolver<T>)>& body) : Promise() {
        body(Resolver<T>(std::make_shared<promise_detail::Seal<T>>(state_)));
    }

    static Promise fulfilled(T value) {
        Promise promise;
        promise.state_->settle(std::move(value));
        return promise;
    }
    static Promise rejected(Error error) {
        Promise promise;
        promise.state_->settle(std::move(error));
        return promise;
    }

    [[nodiscard]] bool isPending() const { return !snapshot(); }
    [[nodiscard]] bool isFulfilled() const {
        auto r = snapshot();
        return r && r->index() == 0;
    }
    [[nodiscard]] bool isRejected() const {
        auto r = snapshot();
        return r && r->index() == 1;
    }
    [[nodiscard]] std::optional<T> value() const {
        auto r = snapshot();
        return r && r->index() == 0 ? std::optional<T>(std::get<0>(*r)) : std::nullopt;
    }
    [[nodiscard]] std::optional<Error> error() const {
        auto r = snapshot();
        return r && r->index() == 1 ? std::optional<Error>(std::get<1>(*r)) : std::nullopt;
    }

    // Calls the handler with the result on the queue once settled.
    void observe(std::function<void(const Result&)> handler, DispatchQueue& on = DispatchQueue::main()) const {
        DispatchQueue* queue = &on;
        state_->whenSettled([handler = std::move(handler), queue](const Result& r) {
            queue->async([handler, r] { handler(r); });
        });
    }
    // Settles the resolver with this promise's result, on whatever thread this one settles.
    void pipe(const Resolver<T>& resolver) const {
        state_->whenSettled([resolver](const Result& r) { resolver.resolve(r); });
    }

    // The body gets the value and returns the next promise, or a plain value.
    template <class F>
    auto then(F&& body, DispatchQueue& on = DispatchQueue::main()) const {
        using R = std::invoke_result_t<F&, const T&>;
        if constexpr (promise_detail::IsPromise<R>::value) {
            using U = typename promise_detail::IsPromise<R>::Value;
            auto nextAndResolver = Promise<U>::pending();
            auto next = nextAndResolver.first;
            auto resolver = nextAndResolver.second;
            auto fn = promise_detail::share(std::forward<F>(body));
            observe(
                [fn, resolver](const Result& r) {
                    if (r.index() == 1)
                        resolver.reject(std::get<1>(r));
                    else
                        (*fn)(std::get<0>(r)).pipe(resolver);
                },
                on);
            return next;
        } else {
            return map(std::forward<F>(body), on);
        }
    }

    // The body turns the value into another value; a body returning nothing gives Promise<Void>.
    template <class F>
    auto map(F&& body, DispatchQueue& on = DispatchQueue::main()) const {
        using R = std::invoke_result_t<F&, const T&>;
        using U = std::conditional_t<std::is_void_v<R>, Void, R>;
        auto nextAndResolver = Promise<U>::pending();
        auto next = nextAndResolver.first;
        auto resolver = nextAndResolver.second;
        auto fn = promise_detail::share(std::forward<F>(body));
        observe(
            [fn, resolver](const Result& r) {
                if (r.index() == 1) {
                    resolver.reject(std::get<1>(r));
                } else if constexpr (std::is_void_v<R>) {
                    (*fn)(std::get<0>(r));
                    resolver.fulfill(Void{});
                } else {
                    resolver.fulfill((*fn)(std::get<0>(r)));
                }
            },
            on);
        return next;
    }

    template <class F>
    Promise<Void> done(F&& body, DispatchQueue& on = DispatchQueue::main()) const {
        return map(std::forward<F>(body), on);
    }

    // Runs the handler on a rejection. The returned promise fulfils once the chain has finished either way.
    template <class F>
    Promise<Void> catchError(F&& handler, DispatchQueue& on = DispatchQueue::main()) const {
        auto nextAndResolver = Promise<Void>::pending();
        auto next = nextAndResolver.first;
        auto resolver = nextAndResolver.second;
        auto fn = promise_detail::share(std::forward<F>(handler));
        observe(
            [fn, resolver](const Result& r) {
                if (r.index() == 1)
                    (*fn)(std::get<1>(r));
                resolver.fulfill(Void{});
            },
            on);
        return next;
    }

    // Turns a rejection into a value or a new promise of the same type.
    template <class F>
    Promise recover(F&& body, DispatchQueue& on = DispatchQueue::main()) const {
        using R = std::invoke_result_t<F&, const Error&>;
        auto nextAndResolver = pending();
        auto next = nextAndResolver.first;
        auto resolver = nextAndResolver.second;
        auto fn = promise_detail::share(std::forward<F>(body));
        observe(
            [fn, resolver](const Result& r) {
                if (r.index() == 0) {
                    resolver.fulfill(std::get<0>(r));
                } else if constexpr (promise_detail::IsPromise<R>::value) {
                    (*fn)(std::get<1>(r)).pipe(resolver);
                } else {
                    resolver.fulfill((*fn)(std::get<1>(r)));
                }
            },
            on);
        return next;
    }

    // Runs the body once the promise settles, either way, and passes the result on.
    template <class F>
    Promise ensure(F&& body, DispatchQueue& on = DispatchQueue::main()) const {
        auto nextAndResolver = pending();
        auto next = nextAndResolver.first;
        auto resolver = nextAndResolver.second;
        auto fn = promise_detail::share(std::forward<F>(body));
        observe(
            [fn, resolver](const Result& r) {
                (*fn)();
                resolver.resolve(r);
            },
            on);
        return next;
    }

    // Rejects with PromiseError::timedOut unless settled within the time.
    Promise timeout(double seconds) const {
        auto nextAndResolver = pending();
        auto next = nextAndResolver.first;
        auto resolver = nextAndResolver.second;
        pipe(resolver);
        DispatchQueue::main().asyncAfter(seconds,
                                         [resolver] { resolver.reject(PromiseError::make(PromiseError::timedOut)); });
        return next;
    }

    Promise<Void> asVoid() const {
        return map([](const T&) {});
    }

private:
    Promise() : state_(std::make_shared<promise_detail::State<T>>()) {}

    std::optional<Result> snapshot() const {
        std::lock_guard lock(state_->mutex);
        return state_->result;
    }

    std::shared_ptr<promise_detail::State<T>> state_;
};

// Fulfils with every value, in order, once all fulfil; rejects with the first rejection.
template <class T>
Promise<std::vector<T>> when(const std::vector<Promise<T>>& promises) {
    auto nextAndResolver = Promise<std::vector<T>>::pending();
    auto next = nextAndResolver.first;
    auto resolver = nextAndResolver.second;
    if (promises.empty()) {
        resolver.fulfill({});
        return next;
    }
    struct Gather {
        std::mutex mutex;
        std::vector<std::optional<T>> values;
        size_t remaining;
    };
    auto gather = std::make_shared<Gather>();
    gather->values.resize(promises.size());
    gather->remaining = promises.size();
    for (size_t i = 0; i < promises.size(); ++i) {
        promises[i].observe(
            [gather, resolver, i](const typename Promise<T>::Result& r) {
                if (r.index() == 1) {
                    resolver.reject(std::get<1>(r));
                    return;
                }
                std::vector<T> all;
                {
                    std::lock_guard lock(gather->mutex);
                    gather->values[i] = std::get<0>(r);
                    if (--gather->remaining != 0)
                        return;
                    for (auto& v : gather->values)
                        all.push_back(std::move(*v));
                }
                resolver.fulfill(std::move(all));
            },
            DispatchQueue::main());
    }
    return next;
}

// The heterogeneous form: fulfils with a tuple of the values.
template <class... Ts>
    requires(sizeof...(Ts) >= 2)
Promise<std::tuple<Ts...>> when(const Promise<Ts>&... promises) {
    auto nextAndResolver = Promise<std::tuple<Ts...>>::pending();
    auto next = nextAndResolver.first;
    auto resolver = nextAndResolver.second;
    struct Gather {
        std::mutex mutex;
        std::tuple<std::optional<Ts>...> values;
        size_t remaining = sizeof...(Ts);
    };
    auto gather = std::make_shared<Gather>();
    auto attach = [&]<size_t I, class P>(const P& promise) {
        promise.observe([gather, resolver](const typename P::Result& r) {
            if (r.index() == 1) {
                resolver.reject(std::get<1>(r));
                return;
            }
            std::unique_lock lock(gather->mutex);
            std::get<I>(gather->values) = std::get<0>(r);
            if (--gather->remaining != 0)
                return;
            auto all = std::apply([](auto&... v) { return std::tuple<Ts...>(std::move(*v)...); }, gather->values);
            lock.unlock();
            resolver.fulfill(std::move(all));
        });
    };
    [&]<size_t... I>(std::index_sequence<I...>) {
        (attach.template operator()<I>(promises), ...);
    }(std::index_sequence_for<Ts...>{});
    return next;
}

// Settles like the first of the promises to settle.
template <class T>
Promise<T> race(const std::vector<Promise<T>>& promises) {
    auto nextAndResolver = Promise<T>::pending();
    auto next = nextAndResolver.first;
    auto resolver = nextAndResolver.second;
    for (const auto& promise : promises)
        promise.pipe(resolver);
    return next;
}

// Fulfils after the delay, on the dispatch clock.
Promise<Void> after(double seconds);

// Runs the body, and after a failure waits the delay on the main queue and runs it again, unless the condition
// refuses the error or maxAttempts runs (the first included) are used up; then passes the last failure on.
template <class F>
auto retry(int maxAttempts, double delay, std::function<bool(const Error&)> condition, F body)
    -> std::invoke_result_t<F&> {
    using P = std::invoke_result_t<F&>;
    static_assert(promise_detail::IsPromise<P>::value, "retry's body returns a promise");
    using T = typename P::Value;
    auto nextAndResolver = P::pending();
    auto next = nextAndResolver.first;
    auto resolver = nextAndResolver.second;

    struct Retrier : std::enable_shared_from_this<Retrier> {
        int maxAttempts;
        double delay;
        std::function<bool(const Error&)> condition;
        F body;
        Resolver<T> resolver;

        Retrier(int m, double d, std::function<bool(const Error&)> c, F b, Resolver<T> r)
            : maxAttempts(m), delay(d), condition(std::move(c)), body(std::move(b)), resolver(std::move(r)) {}

        void attempt(int number) {
            auto self = this->shared_from_this();
            body().observe([self, number](const typename P::Result& r) {
                if (r.index() == 0) {
                    self->resolver.fulfill(std::get<0>(r));
                    return;
                }
                const Error& error = std::get<1>(r);
                if (number >= self->maxAttempts || (self->condition && !self->condition(error))) {
                    self->resolver.reject(error);
                    return;
                }
                DispatchQueue::main().asyncAfter(self->delay, [self, number] { self->attempt(number + 1); });
            });
        }
    };
    auto retrier = std::make_shared<Retrier>(maxAttempts, delay, std::move(condition), std::move(body), resolver);
    retrier->attempt(1);
    return next;
}
