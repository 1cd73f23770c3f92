/*
 * Turns the court number into an ambience name, publishes it to the shared variable and then
 * brings the saved name into line.
 */
#include "feedback/court_ambience.h"

#include "core/constants/data_keys.h"
#include "platform/app/engine.h"
#include "platform/storage/persistent_store.h"

namespace hoopcraft {

void CourtAmbience::OnActivate() {
  HandleCurrentZoneChanged(currentZone->Value());
  UntilDeactivated(currentZone->Observe([this](int32_t zone) { HandleCurrentZoneChanged(zone); }));
}

void CourtAmbience::HandleCurrentZoneChanged(int32_t zone) {
  // Courts count from 1: with two entries, courts 1 and 2 read [0] and [1], while 0 and 3 fall
  // back to "default".
  const bool known = zone >= 1 && static_cast<size_t>(zone) <= zoneAmbiences.size();
  const std::string ambience = known ? zoneAmbiences[static_cast<size_t>(zone - 1)] : "default";
  selectedCourtName->SetValue(ambience);
  auto& store = *GetEngine().Service<platform::PersistentStore>();
  const std::string& key = Constants::DataKeys::SelectedCourtName;
  // Written only when missing or different, so reactivating on the same court saves nothing.
  if (!store.HasKey(key) || store.LoadString(key, "") != ambience) store.SaveString(key, ambience);
}

}  // namespace hoopcraft
