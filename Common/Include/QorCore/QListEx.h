#pragma once

#include <QList>

// The list template of the core's headers: a QList that crosses library boundaries.
template <typename T>
class QListEx : public QList<T>
{
public:
    QListEx() {}
    QListEx(QList<T> const& other) : QList<T>(other) {}
    QListEx(std::initializer_list<T> args) : QList<T>(args) {}
};
