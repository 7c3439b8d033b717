/*
 * Reads JSON straight from the caller's text with one position that moves forward as values are
 * taken. The caller drives it: next looks at the coming value without taking it, the typed readers
 * take it, and member or item steps through what is open, so each value must be read or skipped
 * before the next step. A stack of flags, one for each open object or array, tells whether a comma
 * is due. Every failure ends in refuse, which throws with the place reached.
 */
#include "platform/json_reader.h"

#include <charconv>
#include <cstdint>

#include "platform/library.h"

namespace brindova {

namespace {

// Deeper than any library file goes by far; a damaged one stops here, not at the end of the stack.
constexpr std::size_t kMaxDepth = 256;

bool digit(char c) { return c >= '0' && c <= '9'; }

// A character of a text that stands for itself: printable and plain ASCII.
bool plain(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80; }

// The length of the one UTF-8 character that `s` starts with, or 0 where it starts with none: a stray
// continuation byte, a cut sequence, an overlong form, a surrogate or a code past U+10FFFF.
std::size_t utf8Length(std::string_view s) {
    // Past the end this gives 0, which lies below every allowed range, so a sequence cut off by
    // the end of the text fails the same checks as a wrong byte.
    const auto byte = [&s](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0U; };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    // Four leads narrow the second byte: after E0 and F0 lower values would be overlong forms,
    // after ED higher ones would be surrogates, and after F4 higher ones would pass U+10FFFF. The
    // leads C0 and C1 are refused above, as they could only begin overlong forms.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

// A character as a message shows it: itself where it is printable, its code otherwise.
std::string shown(char c) {
    // Unsigned, so that a byte of 0x80 or more does not become a negative index into kHex.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F) return std::string("'") + c + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("byte 0x") + kHex[code >> 4] + kHex[code & 0xF];
}

}  // namespace

JsonReader::JsonReader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

void JsonReader::invalid(const std::string& what) const { refuse("not valid JSON: " + what); }

// Line and column are counted from the start of the text only when an error is raised, so ordinary
// reading pays nothing for them. The column counts bytes: a character of three bytes moves it by
// three.
void JsonReader::refuse(const std::string& what) const {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    throw ArtError(file_ + ": " + what + " at line " + std::to_string(line) + ", column " +
                   std::to_string(column));
}

void JsonReader::space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) ++at_;
}

char JsonReader::peek() {
    space();
    if (at_ >= text_.size()) invalid("the text ends early");
    return text_[at_];
}

void JsonReader::expect(char c) {
    const char here = peek();
    if (here != c) invalid(std::string("expected '") + c + "', not " + shown(here));
    ++at_;
}

// Skips white space but leaves the value itself unread, so the position is then on its first
// character; number and boolean rely on that. Only this character is judged here, and the reader
// of the value checks the rest.
JsonReader::Kind JsonReader::next() {
    const char c = peek();
    switch (c) {
        case '{': return Kind::Object;
        case '[': return Kind::Array;
        case '"': return Kind::String;
        case 't':
        case 'f': return Kind::Bool;
        case 'n': return Kind::Null;
        default:
            if (c == '-' || digit(c)) return Kind::Number;
            invalid("no value starts with " + shown(c));
    }
}

void JsonReader::open(char c) {
    expect(c);
    // 256 levels may be open at once and the next one is refused. This also bounds the recursion
    // in skip.
    if (first_.size() >= kMaxDepth) invalid("nested too deeply");
    first_.push_back(true);
}

void JsonReader::openObject() { open('{'); }
void JsonReader::openArray() { open('['); }

// The closing bracket is accepted before any comma is looked for, so an empty list ends at once.
// In "[1,]" the comma is taken and true returned, and reading the value then fails on the bracket.
// A comma before the first item fails in the same way.
bool JsonReader::another(char close) {
    if (peek() == close) {
        ++at_;
        first_.pop_back();
        return false;
    }
    if (!first_.back()) expect(',');
    first_.back() = false;
    return true;
}

bool JsonReader::member(std::string& key) {
    if (!another('}')) return false;
    if (peek() != '"') invalid("expected a member's name");
    key = string();
    expect(':');
    return true;
}

bool JsonReader::item() { return another(']'); }

unsigned JsonReader::hex4() {
    unsigned code = 0;
    // The position moves with each digit, so an error points at the character that is not one. The
    // end of the text reads as a zero byte and fails too.
    for (int i = 0; i < 4; ++i, ++at_) {
        const char c = at_ < text_.size() ? text_[at_] : '\0';
        code <<= 4;
        if (digit(c)) code |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
        else invalid("a \\u escape needs four hex digits");
    }
    return code;
}

// Puts the code's low six bits in the last byte, the next six in the one before, and the rest in
// the lead: 0xE9 becomes C3 A9. The caller has already joined or refused surrogates.
void JsonReader::utf8(unsigned code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string JsonReader::string() {
    expect('"');
    std::string out;
    for (;;) {
        // The plain run up to the next quote, escape or end, in one piece.
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\\' && plain(text_[at_])) ++at_;
        out.append(text_.substr(from, at_ - from));
        if (at_ >= text_.size()) invalid("a text is not closed");
        // Bytes above ASCII are checked one character at a time and copied unchanged, so the
        // result is valid UTF-8 whenever the string is returned.
        if (static_cast<unsigned char>(text_[at_]) >= 0x80) {
            const std::size_t length = utf8Length(text_.substr(at_));
            if (length == 0) invalid("a text that is not UTF-8");
            out.append(text_.substr(at_, length));
            at_ += length;
            continue;
        }
        const char c = text_[at_++];
        if (c == '"') return out;
        if (c != '\\') {
            // Steps back so that the message gives the place of the control character and not of
            // the one after it.
            --at_;
            invalid("a control character in a text");
        }
        const char e = at_ < text_.size() ? text_[at_++] : '\0';
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = hex4();
                if (code >= 0xDC00 && code <= 0xDFFF) invalid("a \\u escape of a lone low surrogate");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (text_.substr(at_, 2) != "\\u") invalid("a high surrogate with no low one after it");
                    at_ += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) invalid("a high surrogate with no low one after it");
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200,
                    // which is 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                utf8(code, out);
                break;
            }
            // Steps back onto the unknown letter, or onto the backslash where the text ends right
            // after it.
            default: --at_; invalid("an unknown escape in a text");
        }
    }
}

// Checks the JSON form while gathering the digits, then takes a short exact way for common numbers
// and leaves the others to from_chars. For 12.50 the mantissa is 1250 and the exponent -2, so the
// result is 1250 / 100.
double JsonReader::number() {
    if (next() != Kind::Number) invalid("expected a number");
    const std::size_t from = at_;
    auto here = [this] { return at_ < text_.size() ? text_[at_] : '\0'; };
    // The digits as one whole number and a power of ten, while they fit exactly.
    // The exponent is wide enough for the digits of any text held in memory.
    std::uint64_t mantissa = 0;
    int digits = 0;
    std::int64_t exponent = 0;
    auto take = [&](bool fraction) {
        // Zeros right after the point only shift the exponent, so 0.001 uses one digit and not
        // four.
        if (mantissa == 0 && here() == '0' && fraction) {
            --exponent;
        } else if (digits < 19) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(here() - '0');
            if (mantissa != 0) ++digits;
            if (fraction) --exponent;
        } else {
            // The value 99 is above every limit tested below, so once a digit has been dropped
            // from the mantissa neither shortcut can be taken.
            digits = 99;  // more than exactness allows: read by the library below
            if (!fraction) ++exponent;
        }
        ++at_;
    };
    const bool negative = here() == '-';
    if (negative) ++at_;
    // A leading zero stands alone: of "01" only the 0 is read, and the 1 is left for whatever is
    // read next to refuse.
    if (here() == '0') {
        ++at_;
    } else if (digit(here())) {
        while (digit(here())) take(false);
    } else {
        invalid("a number needs digits");
    }
    // Tells how the number was written, not its value: 1.0 and 1e2 both clear it. Numbers passed
    // over by skip set it as well, so it must be asked right after the number it concerns.
    whole_ = true;
    if (here() == '.') {
        whole_ = false;
        ++at_;
        if (!digit(here())) invalid("a number's fraction needs digits");
        while (digit(here())) take(true);
    }
    if (here() == 'e' || here() == 'E') {
        whole_ = false;
        ++at_;
        bool down = false;
        if (here() == '+' || here() == '-') down = text_[at_++] == '-';
        if (!digit(here())) invalid("a number's exponent needs digits");
        std::int64_t power = 0;
        while (digit(here())) {
            // Stops growing after six digits so that a long exponent cannot overflow; the
            // remaining digits are still read past. The capped value only helps choose the way,
            // since from_chars reads the text again.
            if (power < 100000) power = power * 10 + (here() - '0');
            ++at_;
        }
        exponent += down ? -power : power;
    }
    // Up to 15 digits and ten to at most the 22nd: both exact doubles, so one multiplication or division
    // rounds as the full reading does.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Zero needs no scaling whatever its exponent, and it keeps its sign: -0 stays negative zero.
    if (mantissa == 0 && digits < 99) return negative ? -0.0 : 0.0;
    if (digits <= 15 && exponent >= -22 && exponent <= 22) {
        const double m = static_cast<double>(mantissa);
        const double v = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
        return negative ? -v : v;
    }
    double value = 0;
    const char* first = text_.data() + from;
    const auto [end, error] = std::from_chars(first, text_.data() + at_, value);
    // Refuses a number too large for a double, such as 1e400, and requires the library to have
    // used exactly the characters scanned above.
    if (error != std::errc() || end != text_.data() + at_) invalid("a number out of range");
    return value;
}

void JsonReader::literal(std::string_view word) {
    space();
    if (text_.substr(at_, word.size()) != word) invalid("expected " + std::string(word));
    at_ += word.size();
}

bool JsonReader::boolean() {
    if (next() != Kind::Bool) invalid("expected true or false");
    const bool yes = text_[at_] == 't';
    literal(yes ? "true" : "false");
    return yes;
}

// Reads the value with the same functions as a caller would and drops the result, so damaged JSON
// is refused even in parts nobody asked for.
void JsonReader::skip() {
    switch (next()) {
        case Kind::Object:
            openObject();
            for (std::string key; member(key);) skip();
            break;
        case Kind::Array:
            openArray();
            while (item()) skip();
            break;
        case Kind::String: string(); break;
        case Kind::Number: number(); break;
        case Kind::Bool: boolean(); break;
        case Kind::Null: literal("null"); break;
    }
}

// To be called once the outermost value is read; without it, text following that value would go
// unnoticed.
void JsonReader::finish() {
    space();
    if (at_ < text_.size()) invalid("more after the end of the text");
}

}  // namespace brindova
