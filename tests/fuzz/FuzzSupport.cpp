#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport
{
void fail (const char* what)
{
    std::fprintf (stderr, "fuzz target: %s\n", what);
    std::abort();
}
} // namespace fuzzsupport
