// A player who never stops: random presses of every button of every scene, holds, taps on
// bricks and on the ground, keys, time jumps, scene loads and app restarts, all through the
// automation commands, over a real SQLite store. After every step it checks what must always
// hold; the same seed plays the same game.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/automation.h"
#include "engine/runtime.h"
#include "play_area.h"

namespace tess {

class Monkey {
 public:
  struct Rules {
    // How far a brick's bottom may lie below the plate's surface.
    float plateTolerance = play_area::kBelowSurfaceTolerance;
    // Known faults (test_monkey_cases.cpp): a brick pushed down by another brick spawned or
    // dropped into it sinks into the plate, at times through it, and may freeze there; a held
    // arrow walks a brick through the fence, off the board, and it falls. Unless strict, such
    // bricks are counted and the first of each is noted instead of failing the run. Make them
    // strict once bricks stay on the plate and inside the fences.
    bool strictPlate = true;
    bool strictFence = true;
    // A brick frozen where physics left it stands wholly inside the fences; unless strict,
    // one reaching into a fence is counted and noted instead.
    bool strictRest = true;
  };
  // Plays with `dataDir` as the app's data folder: its store file (made when missing),
  // screenshots.
  Monkey(std::uint32_t seed, std::string dataDir, Rules rules);

  // One random action (a few automation commands).
  void step();
  // "" while everything holds, else what broke.
  std::string check();
  // Opens every listed build in a fresh build scene and compares it with its text; "" or
  // what failed.
  std::string openEveryListedBuild();

  // The last commands run, oldest first, one per line.
  std::string trail() const;

  struct Counts {
    long steps = 0;
    unsigned long long frames = 0;  // of the runtimes before this one
    long restarts = 0;
    long buildsOpened = 0;
    std::size_t mostBricks = 0;
    std::map<std::string, long> actions;
    std::map<std::string, long> stepsIn;  // by the scene the step began in
    std::map<std::string, long> buttons;  // "Scene/name" of every button shown: times pressed
    std::map<std::string, long> errors;   // error answers, by command word
    struct Noted {
      long steps = 0;     // steps after which it was seen
      std::string first;  // the first sighting
    };
    Noted sunk;           // a brick sunk into the plate
    Noted offBoard;       // a brick through a fence
    Noted frozenInFence;  // a brick frozen reaching into a fence
  };
  const Counts& counts() const { return counts_; }
  unsigned long long framesRun() const { return counts_.frames + rt_->frameCount(); }

 private:
  void startApp();
  std::string run(const std::string& line);
  void runFrames(int n);
  int pick(int below);
  float uniform(float lo, float hi);
  // The actions.
  void pressButton(bool hold);
  void tapWorld(bool hold);
  void tapScreen();
  void pressKey();
  void jumpTime();
  void loadScene();
  void createBrick();
  void moveBrick();
  std::vector<Object*> buttons() const;
  std::vector<Object*> bricks() const;
  void pointerAt(Vec2 at, bool down);

  std::mt19937 random_;
  std::uint32_t seed_;
  std::string dataDir_;
  Rules rules_;
  bool trace_;  // every command, its answer and the bricks after it, on standard error
  std::unique_ptr<Runtime> rt_;
  std::shared_ptr<const GameContent> content_;
  std::unique_ptr<Automation> automation_;
  std::deque<std::string> trail_;
  std::map<std::string, std::string> loadable_;     // build name -> the text found loadable
  std::map<const Object*, Handle> movedByPhysics_;  // bricks seen as free bodies
  Counts counts_;
};

}  // namespace tess
