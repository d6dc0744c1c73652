#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DeviceDetailResponse.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The device details pop-up's rows as the service sends them, and the table's row rules. Main thread.
class ComputerDetailViewModel final : public std::enable_shared_from_this<ComputerDetailViewModel> {
public:
    struct Services {
        std::function<Promise<DataResponse<DeviceDetailResponse>>(const std::string& deviceID)> deviceDetail;
        std::function<void(const std::string& line)> logError;
    };
    [[nodiscard]] static Services programServices();
    // Height of a text wrapped within a width, no height limit.
    using MeasureHeight = std::function<double(const std::string& text, double width)>;

    explicit ComputerDetailViewModel(Services services = programServices());

    std::function<void()> dataFinishHandler;
    std::function<void(const Error&)> errorHandler;
    std::vector<std::vector<std::string>> detailData;

    // Starts from no rows; a reply replaces them, whichever of two requests answers last.
    void reloadData(const std::string& deviceID);

    [[nodiscard]] size_t numberOfRows() const { return detailData.size(); }
    [[nodiscard]] bool isLastRow(size_t row) const { return row + 1 == detailData.size(); }
    // 0 past the end or for a row without texts.
    [[nodiscard]] double heightOfRow(size_t row, double tableWidth, const MeasureHeight& measure) const;
    // A row whose value is `text` in a table `width` wide: the value column is the width less 86.
    [[nodiscard]] static double rowHeight(const std::string& text, double width, const MeasureHeight& measure);

private:
    Services services_;
};
