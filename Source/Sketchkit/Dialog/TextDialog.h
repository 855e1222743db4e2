#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/TextInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Text Info": a piece text with its letter size, angle, horizontal and vertical alignment,
// whether it runs along a segment and whether its direction is reversed. Values the info
// marks as differing show no choice and come back marked. The list under "text_list"
// offers texts to insert; its "Edit..." entry opens the main window's editor of the list.
class TextDialog : public QorDialog
{
    Q_OBJECT
public:
    TextDialog(TextInfo const& info, QWidget* parent = nullptr);
    ~TextDialog() override;

    QString text() const;
    int letterSize() const;
    // TextInfo::kNoAngle while the field is disabled or empty.
    double angle() const;
    Qt::Alignment alignment() const;
    // 1 while the box is disabled, else its check state.
    int segmentAlign() const;
    bool reverse() const;

private slots:
    void on_selectText_currentIndexChanged(int index);
    void on_selectAlignment_currentIndexChanged(int index);
    void on_checkSegAlign_clicked();

private:
    class TextUi;
    boost::scoped_ptr<TextUi> ui;
};

} // namespace QorSystem
