#include "Module/NowDevice/ViewModel/NowDeviceCellType.h"

std::string_view NowDeviceCellType::identifier() const {
    switch (kind_) {
    case Kind::controlledDesc:
        return "controlledDesc";
    case Kind::controlledSubDesc:
        return "controlledSubDesc";
    case Kind::wallPaperHeader:
        // The header row is registered under the name of an empty header.
        return "emptyHeader";
    case Kind::wallPaper:
        return "wallPaper";
    case Kind::padding16:
        return "padding16";
    case Kind::padding24:
        return "padding24";
    case Kind::padding32:
        return "padding32";
    case Kind::padding30:
        return "padding30";
    case Kind::controlledTotal:
        return "controlledTotal";
    case Kind::quickStartHeader:
        return "quickStartHeader";
    case Kind::quickStartApp:
        return "quickStartApp";
    case Kind::quickEmptyApp:
        return "quickEmptyApp";
    case Kind::wakeOnLanHeader:
        return "wakeOnLanHeader";
    case Kind::wakeOnLanSingle:
        return "wakeOnLanSingle";
    case Kind::wakeOnLanFail:
        return "wakeOnLanFail";
    }
    return {};
}
