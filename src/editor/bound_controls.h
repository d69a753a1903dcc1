#pragma once
// Check boxes, track bars and colour swatches made from their rows of the
// model's table of control bindings: named after the row, showing the row's
// value, and writing it back through the row when the user changes them.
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
// runs `afterClick` (by default showr). The tick shown at first is the flag's.
QCheckBox* makeCheckBox(ControlId id, const QString& caption, EditorContext& context,
                        QWidget* parent, std::function<void()> afterClick = {});

// A horizontal track bar over the row's range whose position is the row's
// value; a change stores it and arms the redraw.
QSlider* makeTrackBar(ControlId id, EditorContext& context, QWidget* parent);

// A colour swatch named after the row, showing the row's colour. Its click
// asks the colour dialog; on OK the colour is stored and shown, then showr.
ColourSwatch* makeColourSwatch(ControlId id, const QString& caption, EditorContext& context,
                               QWidget* parent);

} // namespace morvi
