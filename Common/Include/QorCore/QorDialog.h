#pragma once

#include <QDialog>
#include <QString>

#include <boost/function.hpp>

namespace QorSystem {

// Base of every dialog: refuses to accept while an input is invalid or out of range, and
// can be run by code instead of a person (the exec hook).
class QorDialog : public QDialog
{
    Q_OBJECT
public:
    // Runs in place of the modal loop: fills fields, calls accept() or reject() so that the
    // validation runs, and answers result().
    typedef boost::function<int(QDialog&)> ExecHook;

    explicit QorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QorDialog() override;

    // The first enabled and shown line edit, in focus order, whose validator finds its text invalid or
    // out of range, with the message to show; null when every input is fine.
    virtual QWidget* doValidateInputs(QString& message);

    // Restores the inputs, by object name, that the last accept of this dialog class kept.
    void loadPreviousState();

    // With a hook set, exec() calls it and answers what it answers.
    static void setExecHook(ExecHook const& hook);
    static ExecHook const& execHook();

    int exec() override;

public slots:
    // Focuses the first bad input and warns, staying open; else keeps the inputs and closes.
    void accept() override;

private:
    QString stateGroup() const;
    void saveState();
};

} // namespace QorSystem
