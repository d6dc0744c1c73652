/*
 * Grades a connection by delay and loss together, so the worse figure decides the level.
 */
#include "Module/ControlDevice/View/StateDetail/ConnectStateLevel.h"

#include "Module/ControlDevice/Model/ControlStateInfoModel.h"

ConnectStateLevel connectStateLevel(double delayMs, double lossPercent) {
    if (delayMs < 100 && lossPercent < 5)
        return ConnectStateLevel::high;
    // Exactly 150 ms still passes here, but 50 ms with 10 % loss drops to low.
    if (delayMs <= 150 && lossPercent < 10)
        return ConnectStateLevel::mid;
    return ConnectStateLevel::low;
}

ConnectStateLevel connectStateLevel(const ControlStateInfoModel* model) {
    return model ? connectStateLevel(model->currentDelayNum, model->lostRate) : ConnectStateLevel::high;
}
