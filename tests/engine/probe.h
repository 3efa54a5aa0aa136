// A component that records the hooks it hears, for engine tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace tess {

struct ProbeLog {
  std::vector<std::string> events;
  bool has(const std::string& e) const {
    for (auto& x : events)
      if (x == e) return true;
    return false;
  }
  int count(const std::string& e) const {
    int n = 0;
    for (auto& x : events) n += x == e;
    return n;
  }
};

// Writes "label:event" strings into a log it shares with the test, so "p:destroy" can still be
// read after the component is gone. The two update hooks only bump counters and leave no trace in
// the log.
class Probe : public Component {
 public:
  TESS_COMPONENT(Probe)
  explicit Probe(std::shared_ptr<ProbeLog> log, std::string label = "p")
      : log(std::move(log)), label(std::move(label)) {}
  std::unique_ptr<Component> clone() const override {
    // The copy writes to the same log under the same label, so its events cannot be told from the
    // source's; its counters and contacts start empty.
    return std::make_unique<Probe>(log, label);  // editor values only
  }
  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onUpdate() override { ++updates; }
  void onFixedUpdate() override { ++fixedUpdates; }
  void onContactStart(const Contact& c) override {
    // Stored by value, so tests can inspect the contact after the hook has returned.
    contacts.push_back(c);
    note("contact");
  }
  void onPress() override { note("press"); }
  void onRelease() override { note("release"); }
  void onDestroy() override { note("destroy"); }

  void note(const std::string& what) { log->events.push_back(label + ":" + what); }

  std::shared_ptr<ProbeLog> log;
  std::string label;
  // Run-time state that a copy must not carry.
  int updates = 0;
  int fixedUpdates = 0;
  std::vector<Contact> contacts;
};

}  // namespace tess
