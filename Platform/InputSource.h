#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The keyboard input sources (layouts and input methods) the user has enabled, and the one in use.
class InputSource {
public:
    struct Source {
        std::string identifier;
        friend bool operator==(const Source&, const Source&) = default;
    };

    virtual ~InputSource() = default;

    // The source in use; none when the desktop does not say.
    [[nodiscard]] virtual std::optional<Source> current() = 0;
    [[nodiscard]] virtual std::vector<Source> enabled() = 0;
    virtual void select(const Source& source) = 0;

    // The service the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<InputSource> shared();
    static void setShared(std::shared_ptr<InputSource> service);
};
