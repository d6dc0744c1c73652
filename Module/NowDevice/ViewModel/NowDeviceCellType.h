#pragma once

#include "Common/Storage/Network/Response/ParticipantsInfo.h"

#include <optional>
#include <string_view>
#include <vector>

// The rows of the device page's sections. Two values are the same row kind when their identifiers match; the
// controller a row carries does not count.
class NowDeviceCellType final {
public:
    enum class Kind {
        controlledDesc,
        controlledSubDesc,
        wallPaperHeader,
        wallPaper,
        padding16,
        padding24,
        padding32,
        padding30,
        controlledTotal,
        quickStartHeader,
        quickStartApp,
        quickEmptyApp,
        wakeOnLanHeader,
        wakeOnLanSingle,
        wakeOnLanFail,
    };

    NowDeviceCellType(Kind kind) : kind_(kind) {} // NOLINT(google-explicit-constructor): rows are named by kind
    NowDeviceCellType(Kind kind, ParticipantsInfo info) : kind_(kind), info_(std::move(info)) {}

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] const std::optional<ParticipantsInfo>& info() const { return info_; }
    [[nodiscard]] std::string_view identifier() const;

    friend bool operator==(const NowDeviceCellType& a, const NowDeviceCellType& b) {
        return a.identifier() == b.identifier();
    }

private:
    Kind kind_;
    std::optional<ParticipantsInfo> info_;
};

struct NowDeviceCellData {
    NowDeviceCellType category = NowDeviceCellType::Kind::padding16;
    bool isExpandOf = false;
    std::vector<NowDeviceCellType> childrens;
};
