#pragma once

#include <string>

namespace engine {

// Hands a URL that UrlOpener has checked (http or https, a host, no spaces or control characters)
// to the platform's browser without waiting for it; false when that could not be started.
bool OpenWithSystem(const std::string& url);

}  // namespace engine
