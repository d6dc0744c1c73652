/*
 * Turns the model's map of figures into an ordered list of rows. The key table fixes the order,
 * and each value is looked up by its localized title, not by its key. The rows hold copies of the
 * values, so later changes to the model show only after the list is built again.
 */
#include "Module/ControlDevice/View/StateDetail/ControlStateInfoCellModel.h"

#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Resources/LocalizedTable.h"

#include <array>
#include <string_view>

std::vector<ControlStateInfoCellModel> controlStateInfoRows(const ControlStateInfoModel& model) {
    static constexpr std::array<std::string_view, 12> kTitleKeys{"Control.RemoteInfo.frameLatency",
                                                                 "Control.RemoteInfo.frame",
                                                                 "Control.RemoteInfo.bandWidth",
                                                                 "Control.RemoteInfo.packageLost",
                                                                 "Control.RemoteInfo.EncryptionChannel",
                                                                 "Control.RemoteInfo.terminalIP",
                                                                 "Control.RemoteInfo.clientIp",
                                                                 "Control.RemoteInfo.clientVersion",
                                                                 "Control.RemoteInfo.clientSystem",
                                                                 "Control.RemoteInfo.encoderDecoder",
                                                                 "Control.RemoteInfo.codec",
                                                                 "Control.RemoteInfo.capture"};
    // Resolved once before the loop, for comparison with each row's title.
    const std::string lossTitle = LocalizedTable::text("Control.RemoteInfo.packageLost");
    const std::string systemTitle = LocalizedTable::text("Control.RemoteInfo.clientSystem");
    std::vector<ControlStateInfoCellModel> rows;
    for (std::string_view key : kTitleKeys) {
        ControlStateInfoCellModel row;
        row.title = LocalizedTable::text(key);
        // The map must be keyed by the same localized text as the table returns here; an entry
        // stored under another language's title is not found and its row shows empty.
        const auto found = model.detailInfo.find(row.title);
        row.value =
            std::make_shared<Observable<std::string>>(found == model.detailInfo.end() ? std::string() : found->second);
        // Worked out before the row is moved into the list, since its title may not be read after
        // that.
        const bool separatorFollows = row.title == lossTitle || row.title == systemTitle;
        rows.push_back(std::move(row));
        // With loss as the fourth key its separator lands at index 4; the client system then sits
        // at 9 and its separator at 10, which makes fourteen rows.
        if (separatorFollows) {
            ControlStateInfoCellModel line;
            line.isLine = true;
            rows.push_back(std::move(line));
        }
    }
    return rows;
}
