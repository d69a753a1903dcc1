// The signals' code comes from moc; this unit makes the header part of the
// model library.
#include "model/design_events.h"
