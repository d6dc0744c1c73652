#include "Module/Room/HomePushActions.h"

HomePushActions& HomePushActions::shared() {
    static HomePushActions actions;
    return actions;
}
