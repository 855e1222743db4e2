/*
 * Puts the codec names into a combo box once; a box that already has items is left alone.
 */
#include "EncodingChoice.h"

#include <QComboBox>
#include <QTextCodec>

namespace QorSystem {
namespace Import {

void fillEncodings(QComboBox* choice)
{
    if (choice->count() > 0)
        return;
    for (QByteArray const& codec : QTextCodec::availableCodecs())
        choice->addItem(QString::fromLatin1(codec));
}

} // namespace Import
} // namespace QorSystem
