// The automation commands' shared helpers and the input commands, which live in their own
// unit (automation_input.cpp); the command table is in automation.cpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tess {
class Automation;
class Object;
class Runtime;
}  // namespace tess

namespace tess::detail::commands {

using Words = std::vector<std::string>;  // the command's own word first

inline constexpr int kMaxPointer = 9;  // ten fingers

std::string error(const std::string& what);
std::string ok();
const std::string& word(const Words& a, std::size_t i);
// The pointer id word at `i`, 0 when it is left out.
std::optional<int> pointerWord(const Words& a, std::size_t i);
// The first active UI element with that object name.
Object* findUI(Runtime& rt, const std::string& name);

std::string press(Automation& au, const Words& a);
std::string down(Automation& au, const Words& a);
std::string up(Automation& au, const Words& a);
std::string tap(Automation& au, const Words& a);
std::string tapdown(Automation& au, const Words& a);
std::string tapup(Automation& au, const Words& a);
std::string pointer(Automation& au, const Words& a);
std::string key(Automation& au, const Words& a);
std::string keydown(Automation& au, const Words& a);
std::string keyup(Automation& au, const Words& a);
std::string wheel(Automation& au, const Words& a);
std::string rightdrag(Automation& au, const Words& a);

}  // namespace tess::detail::commands
