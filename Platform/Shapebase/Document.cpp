/*
 * Hands the parent to QObject and defines the destructor.
 */
#include <Shapebase/Document.h>

namespace QorSystem {

Document::Document(QObject* parent) : QObject(parent) {}

Document::~Document() {}

} // namespace QorSystem
