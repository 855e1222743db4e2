#pragma once

#include <QtGlobal>

namespace QorSystem {

// Walks a chain of objects of the older database (groups of a plan, points of a contour,
// contours or lines of a group). The concrete iterators fill the five fields when they are
// built and supply the two stepping operations; the template hands out the objects and stops.
// The objects walked are not owned.
template <typename T>
class IteratorQORSt
{
public:
    virtual ~IteratorQORSt() {}

    // Hands out the current object and steps; false, with `object` untouched, once the walk
    // has nothing left.
    bool next(T*& object)
    {
        if (!mCurrent || mAtEnd)
            return false;
        object = mCurrent;
        if (currentIsAtTheEnd()) {
            mAtEnd = true;
            return true;
        }
        mCurrent = mSteppingMode == 0 ? nextAfter(mCurrent) : nextByState();
        if (!mCurrent || mCurrent == mStop)
            mAtEnd = true;
        return true;
    }

    // The object that follows `object` in the chain, or null at the end of the chain.
    virtual T* nextAfter(T* object) = 0;
    // The next object by the concrete iterator's own state.
    virtual T* nextByState() = 0;
    // Whether the current object is the last one of the range (and not the stop object).
    virtual bool currentIsAtTheEnd() { return mCurrent == mLast && mCurrent != mStop; }

protected:
    IteratorQORSt() : mCurrent(nullptr), mAtEnd(false), mStop(nullptr), mLast(nullptr), mSteppingMode(0) {}

    T* mCurrent;
    bool mAtEnd;
    // Stepping onto it ends the walk; it is never handed out.
    T* mStop;
    // Handed out last, without stepping past it.
    T* mLast;
    // 0 steps with nextAfter, any other value with nextByState.
    quint32 mSteppingMode;
};

} // namespace QorSystem
