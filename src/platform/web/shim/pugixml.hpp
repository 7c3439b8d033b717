#pragma once

// The part of pugixml's interface the promotion feeds use, for the web build, where no pugixml library
// is at hand: the browser's DOMParser reads the document (platform/web/xml.cpp). A DOCTYPE is dropped
// unread, as pugixml drops it without parse_doctype, so no entity declared in a feed is ever expanded.
// The tree holds the document element and its children with their text: all a feed is.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pugi {

enum xml_node_type { node_null, node_document, node_element, node_pcdata, node_cdata, node_comment, node_pi, node_declaration, node_doctype };

const unsigned int parse_doctype = 0x0400;
const unsigned int parse_default = 0x0001 | 0x0002 | 0x0004 | 0x0010 | 0x0020 | 0x0040;

struct xml_data {
    xml_node_type type = node_null;
    std::string name;
    std::string text;
    std::vector<std::shared_ptr<xml_data>> children;
};

class xml_text {
public:
    explicit xml_text(const xml_data* d) : d_(d) {}
    [[nodiscard]] const char* get() const { return d_ != nullptr ? d_->text.c_str() : ""; }

private:
    const xml_data* d_;
};

class xml_node {
public:
    xml_node() = default;
    explicit xml_node(const xml_data* d) : d_(d) {}
    explicit operator bool() const { return d_ != nullptr; }
    [[nodiscard]] xml_node_type type() const { return d_ != nullptr ? d_->type : node_null; }
    [[nodiscard]] const char* name() const { return d_ != nullptr ? d_->name.c_str() : ""; }
    [[nodiscard]] xml_text text() const { return xml_text(d_); }

    class iterator {
    public:
        iterator(const std::vector<std::shared_ptr<xml_data>>* v, std::size_t i) : v_(v), i_(i) {}
        xml_node operator*() const { return xml_node((*v_)[i_].get()); }
        iterator& operator++() { ++i_; return *this; }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }

    private:
        const std::vector<std::shared_ptr<xml_data>>* v_;
        std::size_t i_;
    };
    struct range {
        iterator b, e;
        [[nodiscard]] iterator begin() const { return b; }
        [[nodiscard]] iterator end() const { return e; }
    };
    [[nodiscard]] range children() const {
        static const std::vector<std::shared_ptr<xml_data>> none;
        const auto* v = d_ != nullptr ? &d_->children : &none;
        return range{iterator(v, 0), iterator(v, v->size())};
    }

protected:
    const xml_data* d_ = nullptr;
};

struct xml_parse_result {
    bool ok = false;
    explicit operator bool() const { return ok; }
};

class xml_document : public xml_node {
public:
    xml_parse_result load_buffer(const void* contents, std::size_t size, unsigned int options = parse_default);
    [[nodiscard]] xml_node document_element() const { return xml_node(root_.get()); }

private:
    std::shared_ptr<xml_data> root_;
};

}  // namespace pugi
