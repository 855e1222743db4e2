#pragma once

namespace QorSystem {

// A size index counted from 0; -1 means "no size".
struct t_0_Based
{
    t_0_Based(int index = -1) : value(static_cast<short>(index)) {}
    bool ValidIndex() const { return value >= 0; }
    short value;
};

// A size index counted from 1; 0 means "no size".
struct t_1_Based
{
    t_1_Based(int index = 0) : value(static_cast<short>(index)) {}
    t_1_Based(t_0_Based index) : value(static_cast<short>(index.value + 1)) {}
    bool ValidIndex() const { return value >= 1; }
    t_0_Based zeroBased() const { return t_0_Based(value - 1); }
    short value;
};

// The handle of one size of a grading: its number, its break and its position.
struct NumberBreakIndex
{
    short number = 0;
    int sizeBreak = 0;
    t_0_Based index;
};

// How a group is copied; every mode copies deeply.
enum DbCopy { DbCopyStructure = 0, DbCopyAll = 1 };

// Whether a distance is measured on the current shape or on a graded one.
enum class SizeParam { k_Ignore_Gradation = 0, k_Current_Size = 1 };

// Transformations of CDbGroupObject::applyTransform.
enum TransformType {
    TransformNone = 0,
    // Moves by the second point minus the first.
    TransformTranslation = 1,
    // Turns about the first point by the second point's x, in degrees.
    TransformRotation = 2,
    // Mirrors about the line through the two points.
    TransformSymmetry = 3
};

} // namespace QorSystem
