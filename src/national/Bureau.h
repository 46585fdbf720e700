#pragma once

namespace national::api {

// The two national bureaus: the association's and its youth organisation's.
enum class Bureau { Ulmaro, Yulmaro };

} // namespace national::api
