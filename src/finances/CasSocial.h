#pragma once

#include "core/pages/SocialCase.h"

namespace finances {

using core::pages::CasSocial;
using core::pages::filterCasSociaux;
using core::pages::shortResume;
using core::pages::totalValeur;

} // namespace finances
