// Counts of solutions that can pass 64 bits, and their decimal digits.
//
// Two full sets and more make figures of billions of solutions, and a sum of
// counts (the parts of a search, the fixed solutions of a group) can pass 64
// bits before it is divided or checked; such counts are added in 128 bits (a
// compiler extension of GCC and Clang, the project's compilers), and the
// standard library neither prints nor converts them.
//
//   toDecimal(Count128{1} << 64)  // "18446744073709551616"
#pragma once

#include <string>

namespace soma {

__extension__ using Count128 = unsigned __int128;

// The decimal digits of a count.
std::string toDecimal(Count128 count);

}  // namespace soma
