#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"

namespace tess {
namespace {

std::optional<AppOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
  args.insert(args.begin(), "tessellon");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseOptions(int(argv.size()), argv.data(), error);
}

TEST(AppOptions, NumbersOutsideTheirRangeAreRefused) {
  const std::vector<std::vector<std::string>> bad = {
      {"--dt", "inf"},         {"--dt", "nan"},          {"--dt", "0"},
      {"--dt", "-0.01"},       {"--dt", "2"},            {"--dt", "1e-9"},
      {"--dt", "0.01x"},       {"--dt", ""},             {"--dt"},
      {"--after", "inf"},      {"--after", "-1"},        {"--after", "1e9"},
      {"--size", "99999999999x720"}, {"--size", "1280x720junk"}, {"--size", "1280"},
      {"--size", "10x10"},     {"--size", "x"},          {"--frobnicate"},
      {"--size", "16384x16384"}, {"--size", "8193x720"}, {"--size", "1280x8193"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(parse(args, &error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

TEST(AppOptions, GoodValuesAreTaken) {
  auto o = parse({"--headless", "--dt", "0.02", "--after", "2.5", "--size", "640x480",
                  "--data-dir", "/tmp/x", "--scene", "Demo"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_FLOAT_EQ(o->dt, 0.02f);
  EXPECT_FLOAT_EQ(o->after, 2.5f);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 480);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->scene, "Demo");
  for (const char* dt : {"0.0001", "1"}) EXPECT_TRUE(parse({"--dt", dt})) << dt;
}

}  // namespace
}  // namespace tess
