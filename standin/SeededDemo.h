#pragma once

namespace standin {

// Tests only. While on, a demo kept in memory (no database file, no media folder given) is seeded once
// in the process, and every later server of the same hashing cost starts from a copy of it, its
// database and media files alike, instead of seeding again: seeding takes seconds under the
// sanitizers, and a table of cases starts a stand-in per row. Off at first.
void reuseSeededDemo(bool reuse);

} // namespace standin
