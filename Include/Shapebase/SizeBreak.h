/*
 * Wraps a break category number as a small value type that is compared by that number alone.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace QorSystem {

// The break category of a size, from extra small to extra large.
class SizeBreak
{
public:
    enum Category { XSmall = 0, Small = 1, Medium = 2, Large = 3, XLarge = 4 };

    // Implicit on purpose of use: a plain int or Category converts, so comparing with Large tests
    // the stored number against 3. The number is kept as given, with no range check.
    SizeBreak(int category = Medium) : m_category(category) {}

    int category() const { return m_category; }
    QString toString() const;
    QColor color() const;
    bool operator==(SizeBreak const& other) const { return m_category == other.m_category; }
    bool operator!=(SizeBreak const& other) const { return m_category != other.m_category; }

    static QList<SizeBreak> all();

    // Static objects of the class's own type; initialisers of statics in other source files cannot
    // rely on them being constructed yet.
    static const SizeBreak xsmall;
    static const SizeBreak small;
    static const SizeBreak medium;
    static const SizeBreak large;
    static const SizeBreak xlarge;

private:
    int m_category;
};

} // namespace QorSystem
