// The one emulated adapter.
#include "platform/host/adapter/adapter_state.h"

namespace host {

AdapterState adapterState;

}  // namespace host
