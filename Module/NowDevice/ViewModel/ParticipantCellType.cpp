/*
 * Builds the rows of the controlling list and gives each its height, view identifier and equality.
 * Both section titles share one height and one view, so only the kind tells them apart.
 */
#include "Module/NowDevice/ViewModel/ParticipantCellType.h"

ParticipantCellType ParticipantCellType::participant(ParticipantsInfo info) {
    ParticipantCellType row(Kind::participant);
    row.info_ = std::move(info);
    return row;
}

double ParticipantCellType::height() const {
    switch (kind_) {
    case Kind::participant:
        return 60;
    case Kind::inner:
    case Kind::outer:
        return 22;
    case Kind::footer:
        return 17;
    }
    // Reached only by a value outside the enumeration, as the switch covers the four kinds.
    return 0;
}

std::string_view ParticipantCellType::identifier() const {
    switch (kind_) {
    case Kind::participant:
        return "Controller_User_Cell_View";
    case Kind::inner:
    case Kind::outer:
        return "Controller_Category_Section_View";
    case Kind::footer:
        return "Controller_Category_Footer_View";
    }
    return {};
}

bool operator==(const ParticipantCellType& a, const ParticipantCellType& b) {
    if (a.kind_ != b.kind_)
        return false;
    if (a.kind_ != ParticipantCellType::Kind::participant)
        return true;
    // A controller row without info equals nothing, not even itself.
    return a.info_ && b.info_ && a.info_->clientId == b.info_->clientId;
}
