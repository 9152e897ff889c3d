#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's diagnostic log: plain lines, no levels or timestamps. The recent lines (at least
// the last 10,000) are kept so tests and scenario files can look for them; lines can also be
// echoed to stderr.
class Logbook {
public:
    void Write(std::string line);
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    void Clear() { lines_.clear(); }
    // Lines written since the log was made, cleared ones included: a mark that survives Clear.
    std::size_t writtenCount() const { return written_; }
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;
    std::size_t written_ = 0;
    bool echo_ = false;
};

}  // namespace engine
