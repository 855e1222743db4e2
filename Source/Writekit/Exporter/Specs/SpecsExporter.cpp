/*
 * Supplies the shared frame writer with the one thing particular to specs: how to list a set's
 * specs.
 */
#include "SpecsExporter.h"

#include "Exporter/FrameText.h"

#include <QorConjoin/FrameSet.h>

namespace QorSystem {

namespace {
QList<BaseFrame*> elementsOf(FrameSet const& set)
{
    // The list needs base pointers, and a QList of FrameSpec pointers would not convert as a
    // whole.
    QList<BaseFrame*> elements;
    for (FrameSpec* element : set.specs())
        elements.append(element);
    return elements;
}
} // namespace

void SpecsExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const&,
                                  QString const& setName)
{
    FrameText::writeNamedValues(document, device, setName, "SpecsExporter", &elementsOf);
}

} // namespace QorSystem
