#pragma once

namespace QorSystem {
namespace Import {

// The wait cursor of an import. The processors lift it before a warning box and may set
// it again; whatever they leave, the import ends with the cursor as it found it.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(WaitCursor const&) = delete;
    WaitCursor& operator=(WaitCursor const&) = delete;

private:
    bool m_set;
};

} // namespace Import
} // namespace QorSystem
