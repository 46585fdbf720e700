#pragma once

#include "shared/board/BoardMemberApi.h"

namespace youth {

// One member of the youth bureau, as the bureau list reads it.
using MembreComite = shared::BoardMember;

} // namespace youth

// The youth bureau's endpoints, below YULMARO/.
namespace youth::api {

// The bureau's list (liste_des_membre_bureau.php), deletion (supprimeBureau.php?id=) and entry
// (EnregistreBureauDovuduz.php, multipart; kept by its `status` text), as the shared board pages use
// them. Its reading takes a member's id from ID_BUREAU.
const shared::BoardMemberRoutes& bureauRoutes();

} // namespace youth::api
