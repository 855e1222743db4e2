#pragma once

#include <QString>
#include <QValidator>

#include <utility>

namespace QorSystem {

// Base of the dialogs' numeric validators. Besides Qt's acceptance test it answers whether
// a text is valid and within the validator's range, which QorDialog checks before accepting.
class QorValidatorBase : public QValidator
{
    Q_OBJECT
public:
    // The smallest value a "strictly positive" length field accepts, in centimetres.
    static constexpr double kTinyNonNull = 1e-6;

    explicit QorValidatorBase(QObject* parent = nullptr);
    ~QorValidatorBase() override;

    // (valid, in range) for the text.
    virtual std::pair<bool, bool> validAndInRange(QString const& text) const = 0;
    // The lower and upper bound, formatted for the user.
    virtual std::pair<QString, QString> valueRangeStr() const = 0;
    // The lower and upper bound.
    virtual std::pair<double, double> valueRange() const = 0;

    // Whether an empty field counts as valid (false when made).
    bool allowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool allow) { m_allowEmpty = allow; }

protected:
    bool m_allowEmpty;
};

} // namespace QorSystem
