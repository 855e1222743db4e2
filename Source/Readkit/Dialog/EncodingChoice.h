#pragma once

class QComboBox;

namespace QorSystem {
namespace Import {

// Fills an options panel's encoding choice with the names of the available text codecs the
// first time it is asked for. Listing the codecs loads every converter's tables (megabytes),
// so a panel that nobody opens does not do it.
void fillEncodings(QComboBox* choice);

} // namespace Import
} // namespace QorSystem
