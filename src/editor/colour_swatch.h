#pragma once
// A colour swatch: a panel that shows a colour as its background and writes its
// caption in the complement of that colour, so a black swatch has a white
// caption. A click asks for a new colour (clicked()).
#include "platform/colour.h"

#include <QLabel>

namespace morvi {

class ColourSwatch : public QLabel {
    Q_OBJECT
  public:
    ColourSwatch(const QString& name, const QString& caption, QWidget* parent = nullptr);

    void setColour(TColor colour);
    TColor colour() const { return colour_; }
    TColor captionColour() const { return complementColour(colour_); }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    TColor colour_ = 0;
};

} // namespace morvi
