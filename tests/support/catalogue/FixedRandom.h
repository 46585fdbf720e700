#pragma once

namespace catalogue {

// The stand-in names the files it stores, the demo's photos and minutes among them, from random
// bytes, and some pages show those names. Once this is called, the random bytes come from a fixed
// sequence, started again at each restartRandomBytes(), so that each run of the stand-in names its
// files alike. Call it before anything asks for random bytes.
void fixRandomBytes();
void restartRandomBytes();

} // namespace catalogue
