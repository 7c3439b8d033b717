/*
 * Parses XML on the web by passing the bytes to a JavaScript function, reading its JSON answer and
 * rebuilding that as a root element with a single level of children.
 */
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include <pugixml.hpp>

// The document as JSON: [rootName, [childName, childText], ...], or nothing where it is not XML.
EM_JS(char*, br_parse_xml, (const void* bytes, int length), { return Module.br.parseXml(bytes, length); });

namespace pugi {

xml_parse_result xml_document::load_buffer(const void* contents, std::size_t size, unsigned int /*options*/) {
    // Cleared first, so a failed load leaves the document empty instead of still holding the
    // previous one.
    root_.reset();
    char* raw = br_parse_xml(contents, static_cast<int>(size));
    if (raw == nullptr) return {};
    // With exceptions off, malformed JSON gives a discarded value, which the is_array() test below
    // rejects.
    const nlohmann::json doc = nlohmann::json::parse(raw, nullptr, false);
    std::free(raw);
    if (!doc.is_array() || doc.size() < 2) return {};
    auto root = std::make_shared<xml_data>();
    root->type = node_element;
    root->name = doc[0].get<std::string>();
    root->text = doc[1].get<std::string>();
    for (std::size_t i = 2; i < doc.size(); ++i) {
        auto child = std::make_shared<xml_data>();
        child->type = node_element;
        child->name = doc[i][0].get<std::string>();
        child->text = doc[i][1].get<std::string>();
        root->children.push_back(std::move(child));
    }
    root_ = std::move(root);
    return xml_parse_result{true};
}

}  // namespace pugi
