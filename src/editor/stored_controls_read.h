#pragma once
// Collects the control rows of a design to be saved from the window's named
// controls as they stand: the text each edit field or combo box shows, the
// ticks, the pressed buttons, the spin edits' values, the colour swatches'
// colours and caption colours, the track bars' and up-downs' positions. A row
// whose control the window lacks, and the panels that only contain other
// controls, keep what the record holds; so do the fields that rewrite their
// text (the record, made by recordFromState, holds the canonical text of their
// value, which such a field shows once the user's editing ends). The star field
// ('Вид "Звёзды"') is stored as the star table's character of the record's
// shown ring, not as the stand-in glyph the window shows for it.
#include "model/param_record.h"

class QWidget;

namespace morvi {

void readStoredControls(const QWidget& window, ParameterRecord& record);

} // namespace morvi
