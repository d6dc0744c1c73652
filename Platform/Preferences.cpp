/*
 * Builds the typed reads on the virtual value() and holds the process-wide store. That store is
 * made on the first call of standard(), by the factory or else in memory, and kept until
 * setStandard replaces it. gMutex guards both the store and the factory.
 */
#include "Platform/Preferences.h"

#include "Platform/DiagnosticLog.h"
#include "Platform/MemoryPreferences.h"

#include <mutex>
#include <utility>

namespace {

std::mutex gMutex;
std::shared_ptr<Preferences> gStandard;
Preferences::Factory gFactory;

// The getter's pointer leads into the local value, so the result is copied out before that value
// goes. Kinds are not converted: an integer 1 read as a real gives nothing.
template <class T, class Getter> std::optional<T> typed(const Preferences& store, std::string_view key, Getter getter) {
    auto value = store.value(key);
    if (!value)
        return std::nullopt;
    if (const auto* typedValue = getter(*value))
        return *typedValue;
    return std::nullopt;
}

} // namespace

std::optional<std::string> Preferences::string(std::string_view key) const {
    return typed<std::string>(*this, key, [](const PreferenceValue& v) { return v.text(); });
}

std::optional<bool> Preferences::boolean(std::string_view key) const {
    return typed<bool>(*this, key, [](const PreferenceValue& v) { return v.boolean(); });
}

std::optional<std::int64_t> Preferences::integer(std::string_view key) const {
    return typed<std::int64_t>(*this, key, [](const PreferenceValue& v) { return v.integer(); });
}

std::optional<double> Preferences::real(std::string_view key) const {
    return typed<double>(*this, key, [](const PreferenceValue& v) { return v.real(); });
}

std::optional<PreferenceValue::Data> Preferences::data(std::string_view key) const {
    return typed<PreferenceValue::Data>(*this, key, [](const PreferenceValue& v) { return v.data(); });
}

std::optional<std::vector<std::string>> Preferences::stringArray(std::string_view key) const {
    // Kept in a local because the array pointer below leads into it.
    auto value = this->value(key);
    const auto* array = value ? value->array() : nullptr;
    if (!array)
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(array->size());
    for (const auto& element : *array) {
        const auto* text = element.text();
        // One element of another kind drops the whole result, while an empty array gives an empty
        // vector.
        if (!text)
            return std::nullopt;
        texts.push_back(*text);
    }
    return texts;
}

std::shared_ptr<Preferences> Preferences::standard() {
    // Held while the factory runs, so racing first callers get one store. The factory must not
    // call standard() or the setters, as this mutex is not recursive.
    std::lock_guard lock(gMutex);
    if (gStandard)
        return gStandard;
    if (gFactory) {
        gStandard = gFactory();
    } else {
        diagnosticLog(DiagnosticLevel::error, "no preferences store installed: settings are kept in memory only");
        gStandard = std::make_shared<MemoryPreferences>();
    }
    return gStandard;
}

void Preferences::setStandard(std::shared_ptr<Preferences> preferences) {
    std::shared_ptr<Preferences> previous;
    {
        std::lock_guard lock(gMutex);
        previous = std::exchange(gStandard, std::move(preferences));
    }
    // Released outside the lock: a file store writes what is pending as it goes.
    previous.reset();
}

void Preferences::setStandardFactory(Factory factory) {
    std::lock_guard lock(gMutex);
    // A store already made stays in use; the new factory is asked only once gStandard is empty.
    gFactory = std::move(factory);
}
