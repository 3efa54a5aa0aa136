// The JSON record of one scene object, as the automation mode's dump, find and tagged give it.
#pragma once

#include <string>
#include <vector>

namespace tess {

class JsonWriter;
class Object;

void writeObjectRecord(JsonWriter& w, const Object& o);
// {"objects":[record, ...]}
std::string objectRecords(const std::vector<Object*>& list);

}  // namespace tess
