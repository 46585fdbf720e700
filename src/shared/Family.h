#pragma once

namespace shared {

// Which family a shared page serves: the local church's pages and the youth organisation's differ
// in a few looks and rules, which each page names where it takes the family.
enum class Family {
    Local,
    Youth,
};

} // namespace shared
