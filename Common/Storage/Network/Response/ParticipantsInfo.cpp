#include "Common/Storage/Network/Response/ParticipantsInfo.h"

void ParticipantsInfo::jsonDidDecode() {
    controlledTimeTimer = ConnectionTimer::make();
    controlledTimeTimer->start(double(controlledTime));
}
