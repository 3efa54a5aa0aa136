// The open and delete buttons of a saved-builds list entry: each forwards its button's
// click to the build scene's GameManager, which reads the build's name from the entry.
#pragma once

#include "engine/object.h"

namespace tess {

class Operations;

struct SceneButtonFields {};

class SceneButtonLoad : public EditorComponent<SceneButtonLoad, SceneButtonFields> {
 public:
  static constexpr std::string_view kTypeName = "SceneButtonLoad";
  void onCreate() override;
  void TaskOnClick();
};

class SceneButtonDelete : public EditorComponent<SceneButtonDelete, SceneButtonFields> {
 public:
  static constexpr std::string_view kTypeName = "SceneButtonDelete";
  void onCreate() override;
  void TaskOnClick();
};

// Scrolls the saved-builds list by whole entries: the content panel moves, the entries keep
// the places the list gave them.
struct SavedListScrollFields {
  Handle content;   // the list's content panel
  float step = 60;  // one entry
  int visible = 5;  // entries the viewport shows at once
};

class SavedListScroll : public EditorComponent<SavedListScroll, SavedListScrollFields> {
 public:
  static constexpr std::string_view kTypeName = "SavedListScroll";
  void ScrollUp();
  void ScrollDown();

 private:
  void scrollTo(int row);
  int row_ = 0;
};

// The confirmation's question names the build the player asked to delete.
struct DeleteQuestionFields {};

class DeleteQuestion : public EditorComponent<DeleteQuestion, DeleteQuestionFields> {
 public:
  static constexpr std::string_view kTypeName = "DeleteQuestion";
  void onUpdate() override;
};

// GameManager's saved-build operations and the components above, for buttons and `call`.
void registerSavesOperations(Operations& ops);

}  // namespace tess
