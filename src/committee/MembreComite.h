#pragma once

#include "shared/board/BoardMember.h"

#include <QJsonObject>

namespace committee {

// One member of the local church's committee, as the committee list reads it (id ID_COMITE_LOCAL).
struct MembreComite : shared::BoardMember {
    MembreComite() = default;
    MembreComite(const shared::BoardMember& membre) : shared::BoardMember(membre) {}

    // How the committee list names the id and what it prints while reading a member.
    static const shared::BoardMemberReading& reading();
    // A present name, post or photo that is not a text throws core::DecodeError.
    static MembreComite fromJson(const QJsonObject& json);
};

} // namespace committee
