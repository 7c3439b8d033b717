#pragma once

#include <map>
#include <optional>
#include <string>

namespace brindova {

// A promotion feed from the cross-promotion server: the texts of the root element's children.
// Downloaded, so untrusted: a document that is not well-formed is no feed, and an element that stands
// twice reads as missing.
class PromoFeed {
public:
    static std::optional<PromoFeed> parse(const std::string& xml);

    // The text of an element, or empty where it is missing.
    [[nodiscard]] std::string text(const std::string& element) const;
    // Whether the element says exactly "Yes".
    [[nodiscard]] bool says(const std::string& element) const { return text(element) == "Yes"; }

private:
    std::map<std::string, std::string> texts_;
};

}  // namespace brindova
