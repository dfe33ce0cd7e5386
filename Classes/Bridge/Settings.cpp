/*
 * Creates the shared settings, defaults included, on the first call.
 */
#include "Classes/Bridge/Settings.h"

namespace kelvadore
{

Settings& settings()
{
    static Settings instance;
    return instance;
}

} // namespace kelvadore
