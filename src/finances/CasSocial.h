#pragma once

#include "shared/socialcases/SocialCase.h"

namespace finances {

using shared::CasSocial;
using shared::filterCasSociaux;
using shared::shortResume;
using shared::totalValeur;

} // namespace finances
