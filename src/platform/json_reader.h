#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindova {

// A JSON text read in one pass, value by value, by code that knows what it expects: the symbol library's
// reading (library.cpp), which so builds no document of a whole file and reads the game's library at the
// start in a fraction of the time. A text that is not JSON is an ArtError naming the file, the line and
// the column.
//
//     reader.openObject();
//     for (std::string key; reader.member(key);)
//         if (key == "frames") frames = reader.number(); else reader.skip();
class JsonReader {
public:
    enum class Kind { Object, Array, String, Number, Bool, Null };

    // `file` names the text in messages. The reader reads `text` where it lies, so it must outlive the
    // reader: a temporary string does not build one.
    JsonReader(std::string_view text, std::string file);
    JsonReader(const char* text, std::string file) : JsonReader(std::string_view(text), std::move(file)) {}
    JsonReader(std::string&& text, std::string file) = delete;

    // The kind of the value that comes next.
    [[nodiscard]] Kind next();
    void openObject();
    // The next member's key into `key`, its value next; false at the object's end.
    bool member(std::string& key);
    void openArray();
    // Whether another item comes (next to read); false at the array's end.
    bool item();
    std::string string();
    double number();
    // Whether the number just read was written without a fraction or an exponent.
    [[nodiscard]] bool whole() const { return whole_; }
    bool boolean();
    // The next value, whatever it holds, read past.
    void skip();
    // Nothing but white space after the text's one value.
    void finish();
    // An ArtError for what the reader's user finds wrong where the reading is: it names the file, the
    // line and the column.
    [[noreturn]] void refuse(const std::string& what) const;

private:
    [[noreturn]] void invalid(const std::string& what) const;
    void space();
    char peek();
    void expect(char c);
    void open(char c);
    // Past the comma before the next member or item of what is open, true; or past `close`, false.
    bool another(char close);
    void literal(std::string_view word);
    void utf8(unsigned code, std::string& out);
    unsigned hex4();

    std::string_view text_;
    std::string file_;
    std::size_t at_ = 0;
    bool whole_ = false;
    // Per object or array still open: whether its next member or item is its first.
    std::vector<bool> first_;
};

}  // namespace brindova
