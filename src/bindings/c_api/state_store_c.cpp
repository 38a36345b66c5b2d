// Exports of the chart-state store.
#include "bindings/c_api/c_boundary.hpp"
#include "bindings/c_api/quon.h"
#include "bindings/utils/state_storage.hpp"

using namespace zq;
using c_api::guarded;

// The type behind the opaque store handle; the states live inside it and go when it is deleted.
struct StateStorage {
  state::StateStorage value;
};

extern "C" {

StateStorage* quon_state_storage_create(void) {
  return guarded<StateStorage*>(nullptr, [] { return new StateStorage; });
}

void quon_state_storage_free(StateStorage* store) { delete store; }

bool quon_state_storage_save(StateStorage* store, const char* key, const char* state_json) {
  if (store == nullptr || key == nullptr || state_json == nullptr) return false;
  return guarded(false, [&] {
    auto state = state::chart_state_from_json(c_api::text_in(state_json));
    // The text is parsed before the store is touched, so a refused text leaves a state already
    // saved under this key as it was.
    if (!state) return false;
    store->value.insert(c_api::text_in(key), std::move(*state));
    return true;
  });
}

char* quon_state_storage_load(StateStorage* store, const char* key) {
  if (store == nullptr || key == nullptr) return nullptr;
  return guarded<char*>(nullptr, [&]() -> char* {
    // The pointer refers to a state the store still owns. It is turned into text at once and does
    // not outlive this call.
    const state::ChartState* s = store->value.find(c_api::text_in(key));
    return s == nullptr ? nullptr : c_api::text_out(state::chart_state_write_json(*s));
  });
}

}  // extern "C"
