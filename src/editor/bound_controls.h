#pragma once
// Check boxes, track bars and colour swatches made from their rows of the
// model's table of control bindings: named after the row, showing the row's
// value, writing it back through the row when the user changes them and then
// doing what the row declares follows (arming the redraw, or nothing).
#include "model/control_bindings.h"

#include <QString>
#include <functional>

class QCheckBox;
class QSlider;
class QWidget;

namespace morvi {

struct EditorContext;
class ColourSwatch;

// A check box whose click handler stores its tick in the row's flag, then
// runs the row's follow-up; a row with a handler of its own (CheckBox1Click,
// ...) runs `ownHandler` instead, which the page must give it. The tick shown
// at first is the flag's.
QCheckBox* makeCheckBox(ControlId id, const QString& caption, EditorContext& context,
                        QWidget* parent, std::function<void()> ownHandler = {});

// A horizontal track bar over the row's range whose position is the row's
// value; a change stores it and runs the row's follow-up.
QSlider* makeTrackBar(ControlId id, EditorContext& context, QWidget* parent);

// A colour swatch named after the row, showing the row's colour. Its click
// asks the colour dialog; on OK the colour is stored and shown, then the row's
// follow-up runs.
ColourSwatch* makeColourSwatch(ControlId id, const QString& caption, EditorContext& context,
                               QWidget* parent);

} // namespace morvi
