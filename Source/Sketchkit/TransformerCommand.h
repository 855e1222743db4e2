#pragma once

#include <QorCore/AssertionError.h>
#include <Shapebase/DocumentPat.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/InteractiveTransformer.h>

#include <QUndoStack>

namespace QorSystem {

// Ends a live transformation of a scene's selection and pushes its command, when it gives
// one, on the undo stack of the scene's document.
inline void pushTransformation(InteractiveTransformer& transformer, DocumentScene& scene)
{
    QUndoCommand* command = transformer.end(0, 0.0);
    if (!command)
        return;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(scene.document());
    QOR_CHECK_TEXT(document, "a scene without a pattern document");
    document->undoStack()->push(command);
}

} // namespace QorSystem
