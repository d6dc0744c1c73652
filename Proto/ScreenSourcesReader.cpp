#include "Proto/ScreenSourcesReader.h"

#include "Proto/VexoPb.h"

ScreenSourcesReader::Selection ScreenSourcesReader::select(const VexoPb_ScreenSources& sources) {
    Selection selection;
    if (sources.screens().empty()) {
        return selection;
    }
    for (int i = 0; i < sources.screens_size(); ++i) {
        if (sources.screens(i).id() == sources.current_screen_id()) {
            selection.current = static_cast<std::size_t>(i);
            return selection;
        }
    }
    selection.current = 0;
    selection.askSwitch = true;
    return selection;
}

vexo_pb::ScreenType ScreenSourcesReader::screenType(const VexoPb_Screen& screen) {
    return vexo_pb::ScreenType_IsValid(screen.screen_type()) ? screen.screen_type() : vexo_pb::ScreenType_Physics;
}

PixelSize ScreenSourcesReader::currentResolution(const VexoPb_Screen& screen) {
    if (!screen.has_current_resolution()) {
        return {};
    }
    return {screen.current_resolution().width(), screen.current_resolution().height()};
}

PixelSize ScreenSourcesReader::initResolution(const VexoPb_Screen& screen) {
    if (!screen.has_init_resolution()) {
        return {};
    }
    return {screen.init_resolution().width(), screen.init_resolution().height()};
}
