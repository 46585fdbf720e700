#pragma once

namespace core {

// Lets the C library keep the memory it gets back and hand it out again, rather than return it to
// the system after every large block and fault it in anew for the next one. Called once at start,
// before anything is allocated in earnest; a no-op where the C library offers no such setting.
void keepFreedMemoryForReuse();

} // namespace core
