/*
 * Guards a vector with a reader-writer lock: changes take it exclusively, and reads share it and
 * return copies, so no reference to an element leaves the class. Each call is atomic on its own,
 * but a sequence such as isEmpty followed by removeFirst is not.
 */
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

// An array shared between threads, with the read and write rules of SafeDictionary.
template <class Element>
class SafeArray final {
public:
    SafeArray() = default;
    SafeArray(const SafeArray&) = delete;
    SafeArray& operator=(const SafeArray&) = delete;

    void append(Element element) {
        std::unique_lock lock(mutex_);
        array_.push_back(std::move(element));
    }
    // Does nothing on an empty array. Otherwise the remaining elements all move down one place, so
    // the cost grows with the length.
    void removeFirst() {
        std::unique_lock lock(mutex_);
        if (!array_.empty())
            array_.erase(array_.begin());
    }
    void removeAll() {
        std::unique_lock lock(mutex_);
        array_.clear();
    }
    // The predicate runs while the exclusive lock is held, so it must not call this array: the
    // lock is not re-entrant.
    void removeAll(const std::function<bool(const Element&)>& predicate) {
        std::unique_lock lock(mutex_);
        std::erase_if(array_, predicate);
    }
    // Stores the element at the index only when the index lies inside the array and an element is given.
    void replace(size_t index, std::optional<Element> element) {
        // The bounds check and the write share one lock, so the array cannot shrink between them.
        std::unique_lock lock(mutex_);
        if (element && index < array_.size())
            array_[index] = std::move(*element);
    }

    [[nodiscard]] bool isEmpty() const {
        std::shared_lock lock(mutex_);
        return array_.empty();
    }
    [[nodiscard]] size_t count() const {
        std::shared_lock lock(mutex_);
        return array_.size();
    }
    // The predicate runs under the shared lock and must not call this array either.
    [[nodiscard]] size_t count(const std::function<bool(const Element&)>& predicate) const {
        std::shared_lock lock(mutex_);
        size_t n = 0;
        for (const auto& element : array_)
            n += predicate(element) ? 1 : 0;
        return n;
    }
    // An index past the end gives an empty optional, so callers need no prior count.
    [[nodiscard]] std::optional<Element> element(size_t index) const {
        std::shared_lock lock(mutex_);
        return index < array_.size() ? std::optional<Element>(array_[index]) : std::nullopt;
    }
    // Lets a caller walk the elements without holding the lock; later changes do not reach the
    // copy.
    [[nodiscard]] std::vector<Element> snapshot() const {
        std::shared_lock lock(mutex_);
        return array_;
    }

private:
    // Mutable so that the const reads can lock it.
    mutable std::shared_mutex mutex_;
    std::vector<Element> array_;
};
