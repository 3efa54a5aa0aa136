// The automation mode: one command per line in, one line of JSON out. Tests, benchmarks
// and scripts drive the game headless through it (the README lists the commands).
#pragma once

#include <string>

namespace tess {

class Runtime;
class Object;

class Automation {
 public:
  Automation(Runtime& rt, float frameTime) : rt_(rt), dt_(frameTime) {}
  // The answer to one line, or "" for a blank or comment line.
  std::string execute(const std::string& line);
  // One object as the JSON record that dump, find and tagged use.
  std::string record(const Object& o) const;
  void runFrames(int n);

 private:
  Runtime& rt_;
  float dt_;
};

}  // namespace tess
