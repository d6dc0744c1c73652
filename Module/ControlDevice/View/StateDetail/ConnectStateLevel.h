#pragma once

class ControlStateInfoModel;

// The signal icon's level: good, fair or poor.
enum class ConnectStateLevel { high, mid, low };

// High below 100 ms and below 5 % loss; mid up to 150 ms and below 10 %; low otherwise.
[[nodiscard]] ConnectStateLevel connectStateLevel(double delayMs, double lossPercent);
// High without a model.
[[nodiscard]] ConnectStateLevel connectStateLevel(const ControlStateInfoModel* model);
