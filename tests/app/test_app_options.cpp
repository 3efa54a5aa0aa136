/*
 * Runs the command-line parser on argument lists it must refuse or accept, through a helper that
 * builds argv as main would get it. It also holds the documents to the parser: the manual page's
 * options section and the README's block must equal the text the program generates. A change to
 * that text therefore needs the same change in both documents.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"

namespace tess {
namespace {

// args is a copy, so its strings are writable buffers for argv. The program's name goes in before
// the pointers are taken, because growing the vector afterwards could leave them dangling.
std::optional<AppOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
  args.insert(args.begin(), "tessellon");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseOptions(int(argv.size()), argv.data(), error);
}

TEST(AppOptions, NumbersOutsideTheirRangeAreRefused) {
  // The lines cover values that are not finite, out of range, malformed, empty or missing, and an
  // unknown option; 99999999999 does not fit a 32-bit int.
  const std::vector<std::vector<std::string>> bad = {
      {"--dt", "inf"},
      {"--dt", "nan"},
      {"--dt", "0"},
      {"--dt", "-0.01"},
      {"--dt", "2"},
      {"--dt", "1e-9"},
      {"--dt", "0.01x"},
      {"--dt", ""},
      {"--dt"},
      {"--after", "inf"},
      {"--after", "-1"},
      {"--after", "1e9"},
      {"--size", "99999999999x720"},
      {"--size", "1280x720junk"},
      {"--size", "1280"},
      {"--size", "10x10"},
      {"--size", "x"},
      {"--frobnicate"},
  };
  for (const auto& args : bad) {
    // Fresh for each line, so a message left by the line before cannot satisfy the second check.
    std::string error;
    EXPECT_FALSE(parse(args, &error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

TEST(AppOptions, GoodValuesAreTaken) {
  auto o = parse({"--headless", "--dt", "0.02", "--after", "2.5", "--size", "640x480", "--data-dir",
                  "/tmp/x", "--scene", "Demo"});
  // Stops the test here on a refusal, since the lines below read through the optional.
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_FLOAT_EQ(o->dt, 0.02f);
  EXPECT_FLOAT_EQ(o->after, 2.5f);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 480);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->scene, "Demo");
  // These two pass where 1e-9 and 2 are refused above, so the limits lie at or beyond them.
  for (const char* dt : {"0.0001", "1"}) EXPECT_TRUE(parse({"--dt", dt})) << dt;
}

// A file that cannot be opened gives an empty string, so the searches below fail on it.
std::string fileText(const std::string& relative) {
  std::ifstream in(std::string(TESS_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The manual page and the README show the options the table parses, word for word.
TEST(AppOptions, TheManualPageAndTheReadmeListTheTablesOptions) {
  const std::string man = fileText("packaging/tessellon.6");
  const auto from = man.find(".SH OPTIONS\n");
  ASSERT_NE(from, std::string::npos);
  const auto start = from + std::string(".SH OPTIONS\n").size();
  // The section runs from after its heading to the next .SH. Were it the last one, npos - start
  // would still cover the remaining length and substr would take the rest.
  EXPECT_EQ(man.substr(start, man.find(".SH ", start) - start), manPageOptions())
      << "packaging/tessellon.6's OPTIONS section should read:\n"
      << manPageOptions();
  EXPECT_NE(fileText("README.md").find("```\n" + usage() + "```\n"), std::string::npos)
      << "README.md's block of the binary's options should read:\n"
      << usage();
}

TEST(AppOptions, EveryListedOptionParses) {
  const std::vector<std::vector<std::string>> lines = {{"--headless"},
                                                       {"--data-dir", "/tmp/x"},
                                                       {"--dt", "0.02"},
                                                       {"--scene", "Demo"},
                                                       {"--script", "s.txt"},
                                                       {"--open-build", "Build 3"},
                                                       {"--screenshot", "a.png"},
                                                       {"--after", "0"},
                                                       {"--size", "640x480"},
                                                       {"--notifications"},
                                                       {"--export", "Build 3", "b.glb"},
                                                       {"--help"},
                                                       {"-h"}};
  for (const auto& args : lines) {
    std::string error;
    EXPECT_TRUE(parse(args, &error)) << args[0] << ": " << error;
    // The two leading spaces look for the option as the usage text indents it; -h is only parsed,
    // not looked up.
    if (args[0] != "-h") {
      EXPECT_NE(usage().find("  " + args[0]), std::string::npos) << args[0];
    }
  }
  std::string error;
  // The messages are compared word for word: one argument where two are needed, no value, and an
  // empty value.
  EXPECT_FALSE(parse({"--export", "Build 3"}, &error));
  EXPECT_EQ(error, "--export needs a saved build's name and a file");
  EXPECT_FALSE(parse({"--scene"}, &error));
  EXPECT_EQ(error, "--scene needs a value");
  EXPECT_FALSE(parse({"--open-build", ""}, &error));
  EXPECT_EQ(error, "--open-build needs the name of a saved build");
}

}  // namespace
}  // namespace tess
