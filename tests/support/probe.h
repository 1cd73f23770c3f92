/*
 * A component for tests that turns the engine's calls into text. Probes sharing one journal append
 * to it in the order they are called, so a test can compare the order across several objects as a
 * single list.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::testing {

// Records every lifecycle callback as "<label>.<Callback>" into a shared journal.
class Probe : public platform::ComponentOf<Probe> {
 public:
  Probe(std::vector<std::string>* journal, std::string label)
      : _journal(journal), _label(std::move(label)) {}

  void OnLoad() override { Note("OnLoad"); }
  void OnActivate() override { Note("OnActivate"); }
  void OnStart() override { Note("OnStart"); }
  void OnUpdate() override { Note("OnUpdate"); }
  void OnDeactivate() override { Note("OnDeactivate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnAppPause(bool paused) override { Note(paused ? "OnAppPause(true)" : "OnAppPause(false)"); }
  void OnAppQuit() override { Note("OnAppQuit"); }

  const std::string& Label() const { return _label; }
  // Changes later entries only; those already in the journal keep the old label.
  void SetLabel(std::string label) { _label = std::move(label); }

 private:
  void Note(const char* callback) { _journal->push_back(_label + "." + callback); }

  // Not owned: it must outlive the probe, whose OnDestroy still writes to it.
  std::vector<std::string>* _journal;
  std::string _label;
};

}  // namespace hoopcraft::testing
