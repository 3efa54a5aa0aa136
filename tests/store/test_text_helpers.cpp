/*
 * Checks the helpers that turn values into JSON text, read JSON string literals, split a command
 * line into words and parse numbers. The tests mostly walk a table of inputs with expected
 * results, and each builds its own writer or result, so they share no state and can run in any
 * order. The helpers meet in two places: a string the writer produces is read back by the literal
 * parser, and quoted command words accept the same kind of escapes as JSON strings. Refusals are
 * checked as closely as successes, including what a failed call leaves behind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/detail/command_line.h"
#include "engine/detail/json.h"
#include "engine/detail/number_reader.h"

namespace tess {
namespace {

using namespace std::string_literals;

// --- JsonWriter ---

TEST(JsonWriter, PlacesCommasAndNests) {
  JsonWriter w;
  w.beginObject();
  w.key("name").value("a");
  // Calls chain on one writer, so comma placement has to follow its nesting state: no comma before
  // the first element, one before each later one, null and an empty object included.
  w.key("list").beginArray().value(1).value(2.5).value(true).null().beginObject().endObject();
  w.endArray();
  w.key("empty").beginArray().endArray();
  w.key("nested").beginObject().key("x").value(-3).key("y").value(false).endObject();
  w.endObject();
  EXPECT_EQ(w.str(),
            R"({"name":"a","list":[1,2.5,true,null,{}],"empty":[],"nested":{"x":-3,"y":false}})");
}

TEST(JsonWriter, TopLevelArrayOfObjects) {
  JsonWriter w;
  w.beginArray();
  for (int i = 0; i < 3; ++i) w.beginObject().key("i").value(i).endObject();
  w.endArray();
  EXPECT_EQ(w.str(), R"([{"i":0},{"i":1},{"i":2}])");
}

TEST(JsonWriter, EscapesStrings) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},           {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\dir", R"("C:\\dir")"},       {"a/b", R"("a/b")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"}, {"\x01\x1f", R"("\u0001\u001f")"},
      {"a\0b"s, R"("a\u0000b")"},        {"\x7f", "\"\x7f\""},
      {"été ☃ 😀", R"("été ☃ 😀")"},
  };
  for (const Case& c : cases) {
    JsonWriter w;
    w.value(c.text);
    EXPECT_EQ(w.str(), c.json);
    // Keys must be escaped exactly as values are, so the same text is written again in key
    // position.
    JsonWriter asKey;
    asKey.beginObject().key(c.text).value(0).endObject();
    EXPECT_EQ(asKey.str(), "{" + c.json + ":0}");
  }
}

// Answers must stay valid UTF-8 whatever bytes a command or a stored text holds: each broken
// sequence (its maximal well-formed start) becomes one U+FFFD, well-formed text passes.
TEST(JsonWriter, ReplacesBytesThatAreNotUtf8) {
  struct Case {
    std::string text;
    std::string json;
  };
  // A raw string, so this is the six characters of the escape, not the replacement character
  // itself.
  const std::string r = R"(\ufffd)";
  const Case cases[] = {
      {"\xff", r},
      {"a\xc3", "a" + r},                   // cut short at the end
      {"\xc3(", r + "("},                   // a lead without its follower
      {"\xc0\xaf", r + r},                  // overlong lead bytes
      {"\xe0\x80\xaf", r + r + r},          // overlong three-byte form
      {"\xed\xa0\x80", r + r + r},          // a surrogate
      {"\xf4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xe2\x98x", r + "x"},               // two of three bytes
      {"\xf0\x9f\x98\x80 \xe2\x98\x83 \xc3\xa9", "\"\xf0\x9f\x98\x80 \xe2\x98\x83 \xc3\xa9\""},
      {"\x80\x80", r + r},  // followers alone
  };
  for (const Case& c : cases) {
    JsonWriter w;
    w.value(c.text);
    const std::string expected = c.json.front() == '"' ? c.json : "\"" + c.json + "\"";
    EXPECT_EQ(w.str(), expected);
  }
}

TEST(JsonWriter, FloatsUseTheShortestTextThatRoundTrips) {
  // The sum is a float, so the digits must be the shortest that identify that float. Widened to
  // double first, it would need a longer text.
  EXPECT_EQ(JsonWriter().value(0.38307112f + -0.32f).str(), "0.06307113");
  EXPECT_EQ(JsonWriter().value(0.1f).str(), "0.1");
  EXPECT_EQ(JsonWriter().value(6.44f).str(), "6.44");
  EXPECT_EQ(JsonWriter().value(-12.49693f).str(), "-12.49693");
  EXPECT_EQ(JsonWriter().value(0.1).str(), "0.1");
  EXPECT_EQ(JsonWriter().value(90.0f).str(), "90");

  // The extremes of the range and awkward values: 16777217 is 2^24 + 1, which a float cannot hold,
  // so the literal is already rounded to 16777216 before it is written.
  const float floats[] = {0.06307113f,
                          1.0f / 3.0f,
                          -0.52186f - -12.49693f,
                          1e-30f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          16777217.0f,
                          -0.0f};
  for (float f : floats) {
    const std::string text = JsonWriter().value(f).str();
    float back = std::strtof(text.c_str(), nullptr);
    // Compares bits because -0.0f == 0.0f, so an ordinary comparison would miss a lost minus sign.
    EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
  }
  const double doubles[] = {1.0 / 3.0, 1e300, -2.5e-300, 0.06307113};
  for (double d : doubles) {
    const std::string text = JsonWriter().value(d).str();
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
  }
}

TEST(JsonWriter, WritesIntsExactlyAndNonFiniteAsNull) {
  EXPECT_EQ(JsonWriter().value(INT_MIN).str(), "-2147483648");
  JsonWriter w;
  w.beginArray()
      .value(std::numeric_limits<float>::quiet_NaN())
      .value(std::numeric_limits<float>::infinity())
      .value(-std::numeric_limits<double>::infinity())
      .value(std::nan(""))
      .endArray();
  EXPECT_EQ(w.str(), "[null,null,null,null]");
}

// --- parseJsonString ---

TEST(ParseJsonString, DecodesLiterals) {
  struct Case {
    std::string literal;
    std::string decoded;
    // Bytes of the input used, both quotes included and anything after the closing quote left out:
    // "a" rest gives 3, and "été" gives 7 because each é takes two bytes.
    size_t consumed;
  };
  const Case cases[] = {
      {R"("abc")", "abc", 5},           {R"("")", "", 2},
      {R"("a" rest)", "a", 3},          {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t", 18},
      {R"("\u00e9\u20AC")", "é€", 14},  {R"("\u0041\u0000")", "A\0"s, 14},
      {R"("\uD83D\uDE00!")", "😀!", 15}, {R"("été")", "été", 7},
  };
  for (const Case& c : cases) {
    size_t consumed = 0;
    std::optional<std::string> decoded = parseJsonString(c.literal, &consumed);
    ASSERT_TRUE(decoded) << c.literal;
    EXPECT_EQ(*decoded, c.decoded) << c.literal;
    EXPECT_EQ(consumed, c.consumed) << c.literal;
  }
}

TEST(ParseJsonString, RejectsMalformedLiterals) {
  const std::string bad[] = {
      "",
      "abc",
      R"("abc)",
      R"("abc\")",
      R"("\)",
      R"("\x")",
      R"("\u12")",
      R"("\u12g4")",
      R"("\u+123")",
      R"("\uD83D")",
      R"("\uD83D\u0041")",
      R"("\uDE00")",
      "\"a\nb\"",
  };
  for (const std::string& literal : bad) {
    // The starting value 99 shows that a refused literal leaves the count untouched.
    size_t consumed = 99;
    EXPECT_EQ(parseJsonString(literal, &consumed), std::nullopt) << literal;
    EXPECT_EQ(consumed, 99u) << literal;
  }
}

TEST(ParseJsonString, ReadsBackWhatTheWriterWrites) {
  std::string everything;
  // Stops at 127 because a lone higher byte is not UTF-8: the writer would replace it and the text
  // would not read back equal. The multi-byte characters are added whole instead.
  for (int c = 0; c < 128; ++c) everything += static_cast<char>(c);
  everything += "été ☃ 😀";
  JsonWriter w;
  w.value(everything);
  size_t consumed = 0;
  EXPECT_EQ(parseJsonString(w.str(), &consumed), everything);
  EXPECT_EQ(consumed, w.str().size());
}

// --- splitCommandLine ---

TEST(SplitCommandLine, SplitsWords) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  // A # outside quotes starts a comment even when it touches a word, so brick#2 yields brick. A
  // quote opens a quoted word just at the start of a word; inside ab"c it is an ordinary
  // character. An empty quoted word still counts as a word.
  const Case cases[] = {
      {"", {}},
      {" \t \r\n", {}},
      {"# only a comment", {}},
      {"   # indented comment \"unclosed", {}},
      {"press PanelPause", {"press", "PanelPause"}},
      {"  advance   0.5\t\tframes  ", {"advance", "0.5", "frames"}},
      {R"(setting get "Build 1" text)", {"setting", "get", "Build 1", "text"}},
      {R"(setting set k "a \"quoted\" word" # why)", {"setting", "set", "k", R"(a "quoted" word)"}},
      {R"(say "#not a comment")", {"say", "#not a comment"}},
      {R"(say "x"# comment)", {"say", "x"}},
      {R"(say "" "")", {"say", "", ""}},
      {R"(say "\u00e9t\u00e9\t")", {"say", "été\t"}},
      {"tap brick#2", {"tap", "brick"}},
      {R"(key ab"c)", {"key", "ab\"c"}},
      {"log", {"log"}},
  };
  for (const Case& c : cases) {
    CommandLine result = splitCommandLine(c.line);
    EXPECT_EQ(result.error, "") << c.line;
    EXPECT_EQ(result.words, c.words) << c.line;
  }
}

TEST(SplitCommandLine, ReportsBadQuotedWords) {
  // In the last row the closing quote is followed directly by a letter, which is refused rather
  // than joined into one word.
  const std::string bad[] = {
      R"(setting get "Build 1)",
      R"(setting get "Build 1\")",
      R"(say "bad \q escape")",
      R"(say "a"b)",
  };
  for (const std::string& line : bad) {
    CommandLine result = splitCommandLine(line);
    EXPECT_NE(result.error, "") << line;
    // Words read before the bad one are dropped too, so a caller cannot act on half a command.
    EXPECT_TRUE(result.words.empty()) << line;
  }
  // Columns count from 1 and point at the opening quote: x is column 1, the space 2, the quote 3.
  EXPECT_EQ(splitCommandLine(R"(x "open)").error,
            "unterminated or malformed quoted word at column 3");
}

// --- The number reader ---

TEST(NumberReader, TakesOnlyWholeFiniteNumbersInsideTheBounds) {
  struct Case {
    const char* text;
    std::optional<double> number;  // readNumber(text, -1000, 1000)
    std::optional<int> integer;    // readInt(text, -1000, 1000)
  };
  // Empty braces mean refused. Both bounds are inclusive, so 1000 passes and 1000.5 does not. The
  // integer reader judges the spelling as well as the value: 1e3 is a number equal to 1000 yet no
  // integer, while 007 is plain decimal 7.
  const Case cases[] = {
      {"0", 0, 0},        {"-7", -7, -7},     {"1000", 1000, 1000},
      {"0.25", 0.25, {}}, {"1e3", 1000, {}},  {"-0", 0, 0},
      {"007", 7, 7},      {"1000.5", {}, {}}, {"1001", {}, {}},
      {"1e400", {}, {}},  {"inf", {}, {}},    {"-inf", {}, {}},
      {"nan", {}, {}},    {"0x10", {}, {}},   {"+1", {}, {}},
      {" 1", {}, {}},     {"1 ", {}, {}},     {"1,5", {}, {}},
      {"", {}, {}},       {"-", {}, {}},      {"99999999999999999999", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readNumber(c.text, -1000, 1000), c.number) << '"' << c.text << '"';
    EXPECT_EQ(readInt(c.text, -1000, 1000), c.integer) << '"' << c.text << '"';
  }
  // With the full int range as bounds, both limits are accepted and one past the top is refused
  // instead of wrapping around.
  EXPECT_EQ(readInt("2147483647", INT_MIN, INT_MAX), INT_MAX);
  EXPECT_EQ(readInt("-2147483648", INT_MIN, INT_MAX), INT_MIN);
  EXPECT_EQ(readInt("2147483648", INT_MIN, INT_MAX), std::nullopt);
}

}  // namespace
}  // namespace tess
