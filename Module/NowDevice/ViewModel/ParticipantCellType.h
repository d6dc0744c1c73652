#pragma once

#include "Common/Storage/Network/Response/ParticipantsInfo.h"

#include <optional>
#include <string_view>

// One row of the controlling list: a controller, a section title (`inner`: control, `outer`: assistance) or the
// separator between the two sections.
class ParticipantCellType final {
public:
    enum class Kind { participant, inner, outer, footer };

    [[nodiscard]] static ParticipantCellType participant(ParticipantsInfo info);
    [[nodiscard]] static ParticipantCellType inner() { return ParticipantCellType(Kind::inner); }
    [[nodiscard]] static ParticipantCellType outer() { return ParticipantCellType(Kind::outer); }
    [[nodiscard]] static ParticipantCellType footer() { return ParticipantCellType(Kind::footer); }

    [[nodiscard]] Kind kind() const { return kind_; }
    // The controller of a `participant` row; nothing for the others.
    [[nodiscard]] const std::optional<ParticipantsInfo>& info() const { return info_; }
    [[nodiscard]] double height() const;
    // The reuse identifier of the row's view.
    [[nodiscard]] std::string_view identifier() const;

    // Controller rows are equal by client id; the others by kind.
    friend bool operator==(const ParticipantCellType& a, const ParticipantCellType& b);

private:
    explicit ParticipantCellType(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::optional<ParticipantsInfo> info_;
};
