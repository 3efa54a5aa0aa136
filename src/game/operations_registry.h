// The public operations of every game component, by name: what buttons bind and what the
// automation mode's `call TYPE.OPERATION` reaches. Registered once at start-up.
#pragma once

namespace tess {

class Operations;

void registerGameOperations(Operations& ops);

}  // namespace tess
