#pragma once

#include <QLabel>
#include <QLineEdit>

namespace QorSystem {

// The value rows the two seam dialogs share: one value (side 2's row hidden, the label column
// keeping the width of its longer text) or a value per side.
namespace SeamValueRows {
inline void showOne(QLabel* label1, QLabel* label2, QLineEdit* edit2, QString const& text)
{
    if (label1->minimumWidth() == 0)
        label1->setMinimumWidth(label1->sizeHint().width());
    label1->setText(text);
    label2->hide();
    edit2->hide();
}

inline void showTwo(QLabel* label1, QLabel* label2, QLineEdit* edit2, QString const& text)
{
    label1->setText(text);
    label2->show();
    edit2->show();
}
} // namespace SeamValueRows

} // namespace QorSystem
