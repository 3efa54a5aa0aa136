// The save panel's editor references on GameManager: the panel, its save button, the list
// it fills and the delete confirmation. Kept in one aggregate so a copy takes them whole.
#pragma once

#include "engine/object.h"

namespace tess {

struct SavedBuildFields {
  Handle PanelSaveMenu;      // the save panel
  Handle buttonSave;         // its save button; pressable once per opening
  Handle scrollViewContent;  // the list's content panel; entries are its children
  Handle PanelDelete;        // the delete confirmation
};

}  // namespace tess
