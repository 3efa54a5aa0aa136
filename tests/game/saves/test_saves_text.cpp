// The stored build text and the build list: numbers, records, damaged texts, list edits.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <random>

#include "game/bricks/brick_names.h"
#include "game/saves/build_text.h"

namespace tess::saves {
namespace {

// Eight header numbers come first, the sky's four colour parts and then the ground's. Each '>'
// then starts a record of eleven pieces: name, three for position, three for angles, four for
// colour. The numbers must stay in the form formatNumber writes, because one test expects this
// text back character for character.
constexpr const char* kExample =
    "0.1333333_0.1333333_0.1333333_0.003921569_1_1_1_1"
    ">T(Clone)_-0.2_0.5_-12.81693_0_90_0_1_0_0_1"
    ">T-0_-0.2_2.5_-12.81693_0_90_0_1_0_0_1";

struct Written {
  float value;
  const char* text;
};

TEST(BuildNumbers, AreWrittenWithSevenSignificantDigitsInTheGeneralForm) {
  // Seven digits decide both the rounding and the form. 1234567 fits and stays plain, while
  // 12345678 needs an eighth digit and becomes 1.234568E+07. 359.99997 rounds up to 360 and drops
  // its trailing zeros. On the small side 0.0001 stays plain and 0.00001 turns to 1E-05. Negative
  // zero loses its sign.
  const Written cases[] = {
      {0.5f, "0.5"},
      {90, "90"},
      {1, "1"},
      {0, "0"},
      {-0.f, "0"},
      {-12.81693f, "-12.81693"},
      {34 / 255.f, "0.1333333"},
      {1 / 255.f, "0.003921569"},
      {0.00001f, "1E-05"},
      {-0.00001f, "-1E-05"},
      {0.0001f, "0.0001"},
      {1234567, "1234567"},
      {15000000, "1.5E+07"},
      {12345678, "1.234568E+07"},
      {0.06307113f, "0.06307113"},
      {359.99997f, "360"},
      {3e38f, "3E+38"},
      {1e-30f, "1E-30"},
  };
  for (const Written& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(BuildNumbers, NonFiniteValuesAreNeverWritten) {
  for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(formatNumber(v), std::invalid_argument);
    // appendRecord must throw before it touches the text. Half a record left behind would run into
    // whatever is appended next.
    std::string text = "header";
    EXPECT_THROW(appendRecord(text, {"Round Brick 2x2(Clone)", {v, 0, 0}, {0, 0, 0}, {}}),
                 std::invalid_argument);
    EXPECT_EQ(text, "header");
  }
}

// An empty value means that parseNumber must refuse the text.
struct Read {
  const char* text;
  std::optional<float> value;
};

TEST(BuildNumbers, AreReadWithEitherDecimalSeparatorAndOnlyAsFiniteFloats) {
  // A comma counts as a decimal separator, so a number may hold one separator of either kind:
  // "1,234.5" is refused rather than read as some other value. Blanks are accepted around a number
  // but not inside it. Too small a number becomes zero, but too large a one is refused, since it
  // would turn into infinity.
  const Read cases[] = {
      {"0.5", 0.5f},
      {"0,5", 0.5f},  // a comma-locale device's own builds
      {"-12,81693", -12.81693f},
      {" 0.5\t", 0.5f},
      {"+1", 1.f},
      {"-0", -0.f},
      {"1E-05", 0.00001f},
      {"1e-05", 0.00001f},
      {"1,5E+07", 15000000.f},
      {".5", 0.5f},
      {"5.", 5.f},
      {"\xE2\x88\x92"
       "2.5",
       -2.5f},         // U+2212 minus
      {"1E-50", 0.f},  // below a float's range: zero, as a float rounds it
      {"", std::nullopt},
      {" ", std::nullopt},
      {"NaN", std::nullopt},
      {"nan", std::nullopt},
      {"Infinity", std::nullopt},
      {"-Infinity", std::nullopt},
      {"inf", std::nullopt},
      {"\xE2\x88\x9E", std::nullopt},  // the infinity sign
      {"1E+39", std::nullopt},         // overflows a float
      {"1E+400", std::nullopt},        // overflows a double too
      {"1,234.5", std::nullopt},       // the writer never groups digits
      {"1.2.3", std::nullopt},
      {"0x10", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"5 5", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const Read& c : cases) {
    auto v = parseNumber(c.text);
    // This has to stop the test on a mismatch, because both optionals are dereferenced below once
    // v holds a value.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (v) {
      EXPECT_EQ(*v, *c.value) << c.text;
    }
  }
}

TEST(BuildNumbers, RoundTripToTheSevenDigitsWritten) {
  const float values[] = {0.5f,       -0.2f,    -12.81693f, 12.29507f, 0.06307113f, 1 / 255.f,
                          34 / 255.f, 0.00001f, 359.99f,    90,        270,         -1234.567f,
                          1e-20f,     3.3e38f,  0.644f * 7, -9.54f,    1.5f,        7e-6f};
  for (float v : values) {
    const std::string text = formatNumber(v);
    auto back = parseNumber(text);
    ASSERT_TRUE(back) << text;
    // Rounding to seven significant digits moves a value by at most 5e-7 of itself, the worst case
    // being a leading digit of 1. Reading the text back into a float adds up to about 6e-8.
    // Together that is 5.6e-7, just under the bound.
    EXPECT_LE(std::fabs(*back - v), std::fabs(v) * 6e-7f) << text;
    // A float is guaranteed to carry six decimal digits through text and back, not seven, so this
    // holds for the values listed and need not hold for every float added to them.
    EXPECT_EQ(formatNumber(*back), text) << "a second save changes nothing";
  }
}

// A process locale that writes decimals with a comma (and groups with a point) must not
// reach the build text.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character's code is the group size, here three, and it repeats: a stream using this locale
  // would print 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(BuildNumbers, IgnoreTheProcessLocale) {
  // The new locale takes ownership of the facet, so nothing here deletes it. The C library keeps
  // its own numeric setting, which is switched separately below.
  const std::locale before =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const char* cLocale = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that the first one returned.
  const std::string savedC = cLocale ? cLocale : "C";
  // setlocale returns null for a locale that is not installed, so the loop stops at the first one
  // that takes effect. If none does, the C++ locale set above still brings the comma.
  for (const char* comma : {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, comma)) break;
  EXPECT_EQ(formatNumber(0.5f), "0.5");
  EXPECT_EQ(formatNumber(1234567.f), "1234567");
  EXPECT_EQ(parseNumber("0.5"), 0.5f);
  EXPECT_EQ(parse(kExample).bricks.size(), 2u);
  // Both settings belong to the whole process and would leak into later tests. The checks above
  // are EXPECTs, not ASSERTs, so a failed one still reaches these two lines.
  std::setlocale(LC_NUMERIC, savedC.c_str());
  std::locale::global(before);
}

TEST(BuildText, ReadsTheDocumentedExampleAndWritesItBackToTheCharacter) {
  const ParsedBuild b = parse(kExample);
  ASSERT_TRUE(b.complete()) << b.error;
  const float sky = 34 / 255.f;
  // The text holds 34/255 as 0.1333333, about 3e-8 short of the true quotient, hence a tolerance
  // here where the ground's whole numbers compare exactly.
  EXPECT_TRUE(b.sky->near({sky, sky, sky, 1 / 255.f}, 1e-7f));
  EXPECT_EQ(*b.ground, (Color{1, 1, 1, 1}));
  ASSERT_EQ(b.bricks.size(), 2u);
  EXPECT_EQ(b.bricks[0].name, "T(Clone)");
  EXPECT_EQ(b.bricks[1].name, "T-0");
  // Both endings, "(Clone)" and a dash with a number, must lead back to the same template name.
  for (const BrickRecord& r : b.bricks) EXPECT_EQ(templateNameOf(r.name), "T");
  EXPECT_EQ(b.bricks[0].position, Vec3(-0.2f, 0.5f, -12.81693f));
  EXPECT_EQ(b.bricks[1].position, Vec3(-0.2f, 2.5f, -12.81693f));
  EXPECT_EQ(b.bricks[0].angles, Vec3(0, 90, 0));
  EXPECT_EQ(b.bricks[0].color, (Color{1, 0, 0, 1}));

  std::string text = headerText(*b.sky, *b.ground);
  for (const BrickRecord& r : b.bricks) appendRecord(text, r);
  EXPECT_EQ(text, kExample);
}

TEST(BuildText, ACommaLocaleBuildReadsTheSameAsItsPointTwin) {
  std::string comma = kExample;
  // Swapping every point is harmless to the structure: in the example points occur only inside
  // numbers, and the pieces are divided by '_' and '>'.
  for (char& c : comma)
    if (c == '.') c = ',';
  const ParsedBuild a = parse(kExample), b = parse(comma);
  ASSERT_TRUE(b.complete()) << b.error;
  ASSERT_EQ(b.bricks.size(), a.bricks.size());
  EXPECT_EQ(*b.sky, *a.sky);
  for (std::size_t i = 0; i < a.bricks.size(); ++i) {
    EXPECT_EQ(b.bricks[i].position, a.bricks[i].position);
    EXPECT_EQ(b.bricks[i].color, a.bricks[i].color);
  }
}

TEST(BuildText, RoundTripsBricksWithNegativeCoordinatesTinyAnglesAndThemeAlpha) {
  const Color sky{152 / 255.f, 215 / 255.f, 250 / 255.f, 1 / 255.f};
  const Color ground{0.2f, 0.4f, 0.1f, 1};
  const std::vector<BrickRecord> bricks = {
      {"Round Brick 2x2(Clone)", {-0.2f, 0, -12.81693f}, {0, 90, 0}, {1, 0, 0, 1}},
      {"Round Brick 2x2-17",
       {-12.436f, 2.3184f, 0.06307113f},
       {0.00001f, 359.9999f, 1e-5f},
       {0.5f, 0.25f, 0.125f, 1}},
      {"Round Brick 1x1.327(Clone)",
       {12.68f, 0.7728f, 0.06307113f},
       {0, 270, 0},
       {0, 0, 0, 1 / 255.f}},
      {"Character Figure(Clone)", {-9.54f, 1.5f, 11.97507f}, {0, 180, 0}, {0.98f, 0.8f, 0.2f, 1}},
  };
  std::string text = headerText(sky, ground);
  for (const BrickRecord& r : bricks) appendRecord(text, r);
  // 152/255 is 0.59607843, but the nearest float is about 0.59607846, so its seventh digit rounds
  // up and the text says 0.5960785.
  EXPECT_EQ(text.substr(0, text.find('>')),
            "0.5960785_0.8431373_0.9803922_0.003921569_0.2_0.4_0.1_1");
  EXPECT_NE(text.find("_-0.2_0_-12.81693_0_90_0_"), std::string::npos);
  EXPECT_NE(text.find("_1E-05_359.9999_1E-05_"), std::string::npos);

  const ParsedBuild b = parse(text);
  ASSERT_TRUE(b.complete()) << b.error;
  ASSERT_EQ(b.bricks.size(), bricks.size());
  auto near = [](Vec3 a, Vec3 e) {
    // The tolerance is relative for each axis, so a coordinate or angle of exactly 0 must come
    // back as exactly 0.
    return glm::all(glm::lessThanEqual(glm::abs(a - e), glm::abs(e) * 6e-7f));
  };
  EXPECT_TRUE(b.sky->near(sky, 1e-7f));
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    EXPECT_EQ(b.bricks[i].name, bricks[i].name);
    EXPECT_TRUE(near(b.bricks[i].position, bricks[i].position)) << i;
    EXPECT_TRUE(near(b.bricks[i].angles, bricks[i].angles)) << i;
    EXPECT_TRUE(b.bricks[i].color.near(bricks[i].color, 1e-7f)) << i;
  }
}

TEST(BuildText, AnEmptyBuildIsTheHeaderAlone) {
  const std::string text = headerText({0, 0, 0, 1}, {1, 1, 1, 1});
  EXPECT_EQ(text, "0_0_0_1_1_1_1_1");
  const ParsedBuild b = parse(text);
  EXPECT_TRUE(b.complete());
  EXPECT_TRUE(b.sky && b.ground);
  EXPECT_TRUE(b.bricks.empty());
}

TEST(BuildText, NamesThatWouldShiftOrSplitARecordAreRefused) {
  // '_' divides the pieces of a record and '>' starts a new one. "Round_Brick" would be read as
  // two pieces and push every later value one place along.
  for (const char* name : {"Round_Brick(Clone)", "Round>Brick", ">"}) {
    std::string text = "h";
    EXPECT_THROW(appendRecord(text, {name, {}, {}, {}}), std::invalid_argument) << name;
    EXPECT_EQ(text, "h");
  }
}

struct Damaged {
  const char* what;
  std::string text;
  bool sky, ground;
  std::size_t bricks;  // read before the fault
};

TEST(BuildText, ADamagedTextReadsUpToItsFirstFaultAndNoFurther) {
  const std::string head = "1_1_1_1_0.5_0.5_0.5_1";
  const std::string good = ">Round Brick 2x2(Clone)_1_2_3_0_90_0_1_0_0_1";
  // The sky and the ground are each kept or dropped whole, so a bad ground still leaves the sky,
  // but a header of seven values yields neither. Where a good record follows the fault, it must
  // not be counted: reading stops there instead of skipping ahead.
  const Damaged cases[] = {
      {"no text at all", "", false, false, 0},
      {"a short header", "1_1_1_1_1_1_1", false, false, 0},
      {"a sky that is no number", "x_1_1_1_1_1_1_1" + good, false, false, 0},
      {"a ground at NaN", "1_1_1_1_NaN_1_1_1" + good, true, false, 0},
      {"a short record", head + good + ">Round Brick 2x2-1_1_2_3", true, true, 1},
      {"an infinite value", head + good + ">Round Brick 2x2-1_1_2_3_0_0_0_1_1_1_Infinity" + good,
       true, true, 1},
      {"an overflowing value", head + ">Round Brick 2x2-1_1E+39_2_3_0_0_0_1_1_1_1" + good, true,
       true, 0},
      {"an empty record", head + good + ">" + good, true, true, 1},
  };
  for (const Damaged& c : cases) {
    const ParsedBuild b = parse(c.text);
    EXPECT_FALSE(b.complete()) << c.what;
    EXPECT_EQ(b.sky.has_value(), c.sky) << c.what;
    EXPECT_EQ(b.ground.has_value(), c.ground) << c.what;
    EXPECT_EQ(b.bricks.size(), c.bricks) << c.what;
  }
  // Pieces beyond the eight header values and the eleven record pieces are ignored.
  const ParsedBuild extra = parse(head + "_7_8" + good + "_extra_9");
  EXPECT_TRUE(extra.complete()) << extra.error;
  EXPECT_EQ(extra.bricks.size(), 1u);
}

TEST(BuildList, ShowsNamesLongerThanThreeCharactersInSavingOrder) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(listedBuilds(""), Names{});
  EXPECT_EQ(listedBuilds("-Build 1-Build 2"), (Names{"Build 1", "Build 2"}));
  EXPECT_EQ(listedBuilds("-Build 1-Build 10"), (Names{"Build 1", "Build 10"}));
  // Cut at the dashes, this gives two empty pieces, "abc", "Build 3" and "x". Three characters are
  // still too few, so "abc" is left out as well.
  EXPECT_EQ(listedBuilds("--abc-Build 3-x-"), Names{"Build 3"});
}

TEST(BuildList, DeletingRemovesEveryEqualEntryWithItsDashAndNothingElse) {
  struct Case {
    const char* list;
    const char* name;
    const char* result;
  };
  // Entries match whole, not by their beginning: removing "Build 1" must not turn "Build 10" into
  // a stray "0". An empty name matches nothing and leaves the list as it was.
  const Case cases[] = {
      {"-Build 1-Build 2-Build 3", "Build 2", "-Build 1-Build 3"},
      {"-Build 1-Build 10", "Build 1", "-Build 10"},
      {"-Build 1-Build 10-Build 2", "Build 1", "-Build 10-Build 2"},
      {"-Build 1", "Build 1", ""},
      {"-Build 1-Build 2-Build 1", "Build 1", "-Build 2"},
      {"-Build 1-Build 2", "", "-Build 1-Build 2"},
      {"-Build 1-Build 2", "Build 3", "-Build 1-Build 2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withoutBuild(c.list, c.name), c.result) << c.list << " less " << c.name;
}

TEST(BuildList, BuildNamesCarryPlainDecimalNumbers) {
  EXPECT_EQ(buildName(1), "Build 1");
  EXPECT_EQ(buildName(10), "Build 10");
  EXPECT_EQ(buildNumber("Build 7"), 7);
  EXPECT_EQ(buildNumber("Build 123"), 123);
  // A number counts only in the form buildName writes, so a leading zero, a sign, a second space
  // or trailing text is refused, as is a value too large for an int.
  for (const char* other :
       {"Build ", "Build 07", "Build -1", "Build 1x", "build 1", "Build  1", "Build 99999999999"})
    EXPECT_EQ(buildNumber(other), std::nullopt) << other;
}

}  // namespace
}  // namespace tess::saves

namespace tess::saves {
namespace {

// Damaged texts of every kind (bytes flipped, cut, doubled) read without harm: whatever is
// read holds finite numbers only, and what reads whole writes back to a text that reads the same.
TEST(BuildText, MangledTextsNeverYieldNonFiniteValues) {
  // The fixed seed repeats the same sequence of random numbers on every run, so a failing text can
  // be met again.
  std::mt19937 random(7);
  // The U+2212 minus sits here as three separate bytes that are picked one at a time, so broken
  // UTF-8 sequences turn up too.
  const std::string alphabet = "0123456789.,-+eE_>() NaInfity\xE2\x88\x92";
  std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string text = kExample;
    const int edits = 1 + round % 6;
    for (int e = 0; e < edits; ++e) {
      // The range includes the end of the text, so an insert can append and an emptied text still
      // has a valid position. Overwriting a byte therefore needs its own bounds check. The range
      // is rebuilt for each edit because the length changes.
      std::uniform_int_distribution<std::size_t> at(0, text.size());
      const std::size_t i = at(random);
      const char c = alphabet[std::size_t(pick(random))];
      switch (random() % 4) {
        case 0:
          if (i < text.size()) text[i] = c;
          break;
        case 1:
          text.insert(i, 1, c);
          break;
        case 2:
          text.erase(i, 1 + random() % 3);
          break;
        default:
          text.resize(i);
      }
    }
    const ParsedBuild b = parse(text);
    // One test of the sum covers all four parts: a NaN or an infinity in any of them leaves the
    // sum non-finite.
    auto finite = [](const Color& c) { return std::isfinite(c.r + c.g + c.b + c.a); };
    ASSERT_TRUE(!b.sky || finite(*b.sky)) << text;
    ASSERT_TRUE(!b.ground || finite(*b.ground)) << text;
    for (const BrickRecord& r : b.bricks) {
      ASSERT_TRUE(std::isfinite(r.position.x + r.position.y + r.position.z + r.angles.x +
                                r.angles.y + r.angles.z))
          << text;
      ASSERT_TRUE(finite(r.color)) << text;
    }
    // A partial read may lack the sky or the ground, which are dereferenced next.
    if (!b.complete()) continue;
    std::string again = headerText(*b.sky, *b.ground);
    for (const BrickRecord& r : b.bricks) appendRecord(again, r);
    // The brick counts are compared, not the texts, because a mangled number may hold more digits
    // than the writer keeps.
    const ParsedBuild c = parse(again);
    ASSERT_TRUE(c.complete()) << again;
    ASSERT_EQ(c.bricks.size(), b.bricks.size()) << again;
  }
}

}  // namespace
}  // namespace tess::saves
