#include "Engine/Http.h"

namespace ke
{
// Replaced by the libcurl transport.
std::unique_ptr<HttpTransport> makeCurlTransport(size_t)
{
    return nullptr;
}
} // namespace ke
