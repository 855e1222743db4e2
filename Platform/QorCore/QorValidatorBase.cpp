/*
 * Base for the input validators; empty input is not allowed at first.
 */
#include <QorCore/QorValidatorBase.h>

namespace QorSystem {

QorValidatorBase::QorValidatorBase(QObject* parent) : QValidator(parent), m_allowEmpty(false) {}

QorValidatorBase::~QorValidatorBase() {}

} // namespace QorSystem
