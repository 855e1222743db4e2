#pragma once

#include <QAbstractButton>
#include <QButtonGroup>

#include <initializer_list>

namespace QorSystem {

// Makes the buttons one choice, owned by the parent. Sibling radio buttons alone do not
// exclude each other when the parent also holds a nested group of radio buttons: a click on
// the chosen one would clear it.
inline QButtonGroup* makeExclusive(std::initializer_list<QAbstractButton*> buttons, QObject* parent)
{
    QButtonGroup* group = new QButtonGroup(parent);
    for (QAbstractButton* button : buttons)
        group->addButton(button);
    return group;
}

} // namespace QorSystem
