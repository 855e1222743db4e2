#pragma once

namespace QorSystem {

// A typed record of a feature of a piece (curve, dart, pleat, seam, text ...).
class ShapeInfo
{
public:
    virtual ~ShapeInfo();
    // The information type id, the viewer registry's key.
    virtual int typeId() const = 0;
};

// Gives an information type T its id N.
template <typename T, int N>
class ShapeInfoHelper : public ShapeInfo
{
public:
    static constexpr int kTypeId = N;
    static int staticTypeId() { return N; }
    int typeId() const override { return N; }
};

} // namespace QorSystem
