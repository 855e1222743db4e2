#pragma once

namespace QorSystem {

// Gives the process a private runtime folder when the session has none (headless runs),
// so Qt does not warn about it on every start.
void ensureRuntimeDir();

} // namespace QorSystem
