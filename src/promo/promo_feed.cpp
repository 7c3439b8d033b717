#include "promo/promo_feed.h"

#include <pugixml.hpp>

#include <set>


namespace brindova {

std::optional<PromoFeed> PromoFeed::parse(const std::string& xml) {
    pugi::xml_document doc;
    // No entities, no DOCTYPE: a feed is a flat list of texts.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype)) return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    if (!root) return std::nullopt;
    PromoFeed feed;
    std::set<std::string> repeated;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (!feed.texts_.emplace(child.name(), child.text().get()).second) repeated.insert(child.name());
    }
    // An element said twice says nothing: the promotion it drives stays hidden or empty.
    for (const std::string& name : repeated) feed.texts_.erase(name);
    return feed;
}

std::string PromoFeed::text(const std::string& element) const {
    auto it = texts_.find(element);
    return it == texts_.end() ? std::string() : it->second;
}

}  // namespace brindova
