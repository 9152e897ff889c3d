#pragma once
#include <map>
#include <string>

namespace adnet {

// What a load asks the network for. The only content is a set of key/value extras ("npa" = "1").
class AdRequest {
public:
    class Builder {
    public:
        // A later value for the same key replaces the earlier one.
        Builder& AddExtra(std::string key, std::string value);
        AdRequest Build() const;

    private:
        std::map<std::string, std::string> extras_;
    };

    const std::map<std::string, std::string>& extras() const { return extras_; }

private:
    std::map<std::string, std::string> extras_;
};

}  // namespace adnet
