#pragma once

#include <QStringList>
#include <QWidget>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {
namespace Import {

// The options panel of the frame and measurement-chart imports: with two or more frame sets
// it lists their names so that the user picks the set the file is read into; otherwise it
// shows nothing and the first set is used.
class FrameOptionsWidget : public QWidget
{
    Q_OBJECT
public:
    FrameOptionsWidget();
    ~FrameOptionsWidget() override;

    // Shows the names (trimmed) with the first current; fewer than two leave the panel hidden.
    // The list is cleared first, so that a second filling does not offer rows past the sets.
    void setFrameName(QStringList names);

    // The chosen row: the list's current row, 0 until it is shown; -1 when no row is current.
    short chosenRow() const { return m_row; }
    // Makes a row current, as a click on it would (ours, for the host and tests).
    void chooseRow(int row);

private slots:
    void on_listSet_currentRowChanged(int currentRow);

private:
    class FrameOptionsUi;
    short m_row;
    boost::scoped_ptr<FrameOptionsUi> m_ui;
};

} // namespace Import
} // namespace QorSystem
