/*
 * Exercises the Safe containers and ReadWriteLock: single-thread tests cover values, removal and
 * edge indexes, while two tests use threads to look for lost writes and for readers that block
 * each other. An absent key or a bad index shows up as nullopt rather than as an error.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Common/Helper/ReadWriteLock.h"
#include "Common/Helper/SafeArray.h"
#include "Common/Helper/SafeDictionary.h"
#include "Common/Helper/SafeVariable.h"

TEST(SafeDictionary, WriteThenReadOnTheSameThreadSeesTheWrite) {
    SafeDictionary<uint64_t, std::string> pending;
    EXPECT_EQ(pending.get(1), std::nullopt);
    pending.set(1, "a");
    EXPECT_EQ(pending.get(1), "a");
    pending.set(2, "b");
    EXPECT_EQ(pending.count(), 2u);
    pending.set(1, std::nullopt); // an absent value removes the entry
    EXPECT_EQ(pending.count(), 1u);
    pending.removeValue(99);
    EXPECT_EQ(pending.count(), 1u);
}

TEST(SafeDictionary, KeysAndValuesAreSnapshots) {
    SafeDictionary<int, int> d;
    d.set(1, 10);
    auto keys = d.keys();
    auto values = d.values();
    d.set(2, 20);
    d.removeAll();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(values, std::vector<int>{10});
    EXPECT_TRUE(d.isEmpty());
}

TEST(SafeDictionary, ForEachBodyMayWriteWithoutChangingTheWalk) {
    SafeDictionary<int, int> d;
    for (int i = 0; i < 4; ++i)
        d.set(i, i);
    int visited = 0;
    d.forEach([&](const int& key, const int&) {
        ++visited;
        // Writing to the dictionary from inside the body must neither block nor extend the walk:
        // keys 100 to 103 are added, yet only the 4 original entries are visited.
        d.set(key + 100, 0);
        EXPECT_TRUE(d.get(key).has_value());
    });
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(d.count(), 8u);
}

TEST(SafeDictionary, ModifyReadsChangesAndWrites) {
    SafeDictionary<std::string, int> d;
    d.modify("n", [](std::optional<int>& v) { v = v.value_or(0) + 1; });
    d.modify("n", [](std::optional<int>& v) { v = v.value_or(0) + 1; });
    EXPECT_EQ(d.get("n"), 2);
}

TEST(SafeDictionary, ConcurrentWritersLoseNothing) {
    SafeDictionary<int, int> d;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&d, t] {
            for (int i = 0; i < 500; ++i) {
                // Each thread has its own key range, such as 1000 to 1499 for t = 1, so 4 * 500
                // distinct keys must remain.
                d.set(t * 1000 + i, i);
                (void)d.get(t * 1000 + i / 2);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(d.count(), 2000u);
}

TEST(SafeArray, OutOfRangeOperationsAreHarmless) {
    SafeArray<int> a;
    a.removeFirst();
    EXPECT_TRUE(a.isEmpty());
    a.append(1);
    a.append(2);
    a.append(3);
    EXPECT_EQ(a.element(a.count()), std::nullopt);
    // Index 3 is one past the end, and an absent value does not remove an element here, unlike in
    // SafeDictionary::set.
    a.replace(3, 9);
    a.replace(0, std::nullopt);
    EXPECT_EQ(a.snapshot(), (std::vector<int>{1, 2, 3}));
    a.replace(1, 5);
    a.removeFirst();
    EXPECT_EQ(a.snapshot(), (std::vector<int>{5, 3}));
    EXPECT_EQ(a.count([](const int& v) { return v > 4; }), 1u);
    a.removeAll([](const int& v) { return v == 5; });
    EXPECT_EQ(a.element(0), 3);
}

TEST(SafeVariable, GetReturnsACopyOfTheLastSet) {
    SafeVariable<int> allowance(5);
    EXPECT_EQ(allowance.get(), 5);
    allowance.set(4);
    EXPECT_EQ(allowance.get(), 4);
}

TEST(ReadWriteLock, ReadersShareAndWritersExclude) {
    auto first = ReadWriteLock::read();
    std::atomic<bool> secondReader{false};
    std::thread reader([&] {
        auto lock = ReadWriteLock::read();
        secondReader = true;
    });
    // Joined while first is still held: if readers shut each other out, this would hang.
    reader.join();
    EXPECT_TRUE(secondReader);
    // The read lock has to go before the same thread asks for the write lock, which waits for
    // readers to leave.
    first.unlock();
    auto writer = ReadWriteLock::write();
    EXPECT_TRUE(writer.owns_lock());
}
