#pragma once
#include <string_view>

namespace engine {

class Logbook;

// True for http:// and https:// links with something after the scheme and no control characters.
bool IsOpenableLink(std::string_view url);
// Opens the link in the system's browser (xdg-open, started directly with an argument vector,
// never through a shell). Other links log one line and open nothing.
bool OpenLink(std::string_view url, Logbook& log);

}  // namespace engine
