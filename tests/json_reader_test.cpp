#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/json_reader.h"
#include "platform/library.h"

namespace brindova::testing {
namespace {

double readNumber(const std::string& text, bool* whole = nullptr) {
    JsonReader in(text, "n.json");
    const double v = in.number();
    if (whole != nullptr) *whole = in.whole();
    in.finish();
    return v;
}

// The message of the error that reading `text` whole gives; read as JSON, it fails the test.
std::string errorOf(const std::string& text) {
    try {
        JsonReader in(text, "broken.json");
        in.skip();
        in.finish();
        ADD_FAILURE() << "read as JSON: " << text;
        return {};
    } catch (const ArtError& e) {
        return e.what();
    }
}

// The quick reading of short numbers must round as the full one does, and long ones go to the full one.
TEST(JsonReader, NumbersReadAsTheStandardLibraryReadsThem) {
    for (const char* text : {"0", "-0", "7", "-12", "12.25", "0.1", "0.005", "-0.3", "1e3", "1E-3", "2.5e+2", "123456789012345",
                             "1234567890123456", "9007199254740993", "123456789012345678901234", "3.141592653589793",
                             "0.30000000000000004", "-1.5e-10", "1e22", "1e23", "4.9e-324", "2.2250738585072014e-308",
                             "1.7976931348623157e308", "0.000000000000000000000000123", "100000000000000000000000.5"}) {
        EXPECT_EQ(readNumber(text), std::strtod(text, nullptr)) << text;
    }
    bool whole = false;
    readNumber("120", &whole);
    EXPECT_TRUE(whole);
    for (const char* text : {"1.0", "1e2", "1E0"}) {
        readNumber(text, &whole);
        EXPECT_FALSE(whole) << text;
    }
}

TEST(JsonReader, TextsWithEscapes) {
    JsonReader in(R"( ["a\"b\\c\/d", "\n\t\r\b\f", "\u00e9\u20ac", "\ud83d\ude00", "plain é"] )", "t.json");
    in.openArray();
    std::string got;
    while (in.item()) got += in.string() + "|";
    in.finish();
    EXPECT_EQ(got, "a\"b\\c/d|\n\t\r\b\f|\xC3\xA9\xE2\x82\xAC|\xF0\x9F\x98\x80|plain \xC3\xA9|");
}

// Every UTF-8 character stands for itself, up to the last code point; nesting goes as deep as the limit.
TEST(JsonReader, TextsInUtf8AndDeepNestingWithinTheLimit) {
    const std::string characters = "\x7F \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xED\x9F\xBF \xEE\x80\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF";
    const std::string quoted = "\"" + characters + "\"";
    JsonReader text(quoted, "u.json");
    EXPECT_EQ(text.string(), characters);
    text.finish();
    const std::string deep = std::string(256, '[') + std::string(256, ']');
    JsonReader nested(deep, "deep.json");
    nested.skip();
    nested.finish();
    // A very long number reads in one pass, whatever its length.
    EXPECT_EQ(readNumber("1" + std::string(100000, '0') + "e-100000"), 1.0);
    EXPECT_EQ(readNumber("0." + std::string(100000, '0') + "1e100001"), 1.0);
}

TEST(JsonReader, SkipsWhatItIsNotAskedFor) {
    JsonReader in(R"({"skipped": {"a": [1, 2.5, {"b": null}, [], {}], "t": true, "f": false, "s": "x,]}"}, "kept": 3})", "s.json");
    in.openObject();
    double kept = 0;
    for (std::string key; in.member(key);)
        if (key == "kept") kept = in.number();
        else in.skip();
    in.finish();
    EXPECT_EQ(kept, 3);
}

// Each text is not JSON: the message names the file, says so and tells where.
TEST(JsonReader, TextsThatAreNotJsonAreClearErrors) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    for (const std::string& text :
         {std::string(R"({"a": 1,})"), std::string("[1 2]"), std::string(R"("\x")"), std::string("01"), std::string(R"({"a" 1})"),
          std::string(R"("\ud800")"), std::string(R"("\udc00")"), std::string("tru"), std::string("-"), std::string("1."),
          std::string("1e"), std::string(R"("abc)"), std::string("\"a\nb\""), std::string("{"), std::string(""), std::string("[,1]"),
          std::string("{1: 2}"), std::string("1e999"), std::string("nul"), deep,
          // Texts that are not UTF-8: a stray continuation byte, a cut sequence, overlong forms, an encoded
          // surrogate, a code past U+10FFFF, bytes that never begin a character.
          std::string("\"\x80\""), std::string("\"\xC3\""), std::string("\"\xC3("), std::string("\"\xC0\xAF\""),
          std::string("\"\xE0\x80\xAF\""), std::string("\"\xED\xA0\x80\""), std::string("\"\xF4\x90\x80\x80\""),
          std::string("\"\xF8\x88\x80\x80\x80\""), std::string("\"\xFF\""),
          // NUL bytes, inside a text and between values; a value after the one value; a lone high surrogate
          // at the very end.
          std::string("\"a\0b\"", 5), std::string("[1,\0 2]", 7), std::string("{} {}"), std::string("\"\\ud800"),
          std::string("\"\\ud800\\u0041\""), std::string("\"\\u12\"")}) {
        const std::string what = errorOf(text);
        EXPECT_NE(what.find("broken.json: not valid JSON: "), std::string::npos) << what;
        EXPECT_NE(what.find(" at line "), std::string::npos) << what;
    }
    // Where it is, and a byte that cannot be shown by its code, so that the message stays one plain line.
    EXPECT_NE(errorOf("{\n  \"a\": x\n}").find("line 2, column 8"), std::string::npos);
    EXPECT_NE(errorOf("[1\x01]").find("not byte 0x01 at line 1, column 3"), std::string::npos);
}

}  // namespace
}  // namespace brindova::testing
