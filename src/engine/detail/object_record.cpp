/*
 * Turns scene objects into JSON records with a fixed set of keys, so a reader finds every key on
 * every object. What an object lacks, be it a parent, material, body or text, is written as null
 * rather than left out. The list form wraps the same records in one outer object.
 */
#include "engine/detail/object_record.h"

#include "engine/detail/json.h"
#include "engine/material.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace tess {
namespace {

void writeVec(JsonWriter& w, Vec3 v) { w.beginArray().value(v.x).value(v.y).value(v.z).endArray(); }

}  // namespace

void writeObjectRecord(JsonWriter& w, const Object& o) {
  w.beginObject();
  w.key("name").value(o.name());
  w.key("tag").value(o.tag());
  w.key("active").value(o.activeInHierarchy());
  w.key("parent");
  if (o.parent())
    w.value(o.parent()->name());
  else
    w.null();
  w.key("position");
  writeVec(w, o.position());
  w.key("euler");
  writeVec(w, o.euler());
  w.key("scale");
  writeVec(w, o.localScale());
  // Material and colour both need a renderer that has a material; without one, neither is asked
  // for and both keys become null.
  const Renderer* r = o.get<Renderer>();
  w.key("material");
  if (r && r->sharedMaterial())
    w.value(r->materialName());
  else
    w.null();
  w.key("colour");
  if (r && r->sharedMaterial()) {
    Color c = r->color();
    w.beginArray().value(c.r).value(c.g).value(c.b).value(c.a).endArray();
  } else {
    w.null();
  }
  w.key("kinematic");
  if (const Body* b = o.get<Body>())
    w.value(b->kinematic());
  else
    w.null();
  w.key("text");
  if (const Text* t = o.get<Text>())
    w.value(t->text);
  else
    w.null();
  w.endObject();
}

// Each pointer is dereferenced, so the list must hold no nulls; an empty list gives
// {"objects":[]}.
std::string objectRecords(const std::vector<Object*>& list) {
  JsonWriter w;
  w.beginObject().key("objects").beginArray();
  for (Object* o : list) writeObjectRecord(w, *o);
  w.endArray().endObject();
  return w.str();
}

}  // namespace tess
