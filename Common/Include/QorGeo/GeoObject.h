#pragma once

namespace QorSystem {

// Base of the geometry types.
class GeoObject
{
public:
    virtual ~GeoObject() {}
};

} // namespace QorSystem
