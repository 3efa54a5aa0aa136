// BuildShelf: the build scene's saved builds: the save panel, saving, opening a listed
// build (and rebuilding it at the next start), the list and deletion with its question.
#pragma once

#include <string>

namespace tess {

class GameManager;

class BuildShelf {
 public:
  explicit BuildShelf(GameManager& gm) : gm_(gm) {}

  void toggleSaveMenu();
  void save();
  void closeSaveMenu();
  void open();          // LoadScene: the pressed entry's build, at the next start
  void rebuildAsked();  // at start: the build "loadscene" names, if any
  void showList();
  void askDelete();
  void closeDelete();
  void deleteAsked();

  const std::string& buildToOpen() const { return toOpen_; }
  const std::string& buildToDelete() const { return toDelete_; }

 private:
  void loadBricks();

  GameManager& gm_;
  std::string toOpen_, toDelete_;
};

}  // namespace tess
