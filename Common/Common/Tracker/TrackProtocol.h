#pragma once

#include "Pindle/Base/AnyValue.h"

#include <string>

// An event of the program's analytics vocabulary: its name (the case's name) and its parameters (the case's
// values under their labels), and sending it to the analytics library.
class TrackProtocol {
public:
    virtual ~TrackProtocol() = default;

    [[nodiscard]] virtual std::string eventName() const = 0;
    [[nodiscard]] virtual Pindle::AnyValue::Map eventParams() const = 0;

    // Creates the analytics event and pushes it; on the main thread.
    void track() const;

    // Starts the analytics library for the program at launch, on the main thread: the application key, no
    // automatic page views, log level 4 and the launch event; then the public parameters as the provider of every
    // event's extra parameters and the program log (debug level) as the library log.
    static void setupPindle();
};
