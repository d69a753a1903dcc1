#pragma once
// The parameter file (.m80): its bytes (param_codec.h), files on disk
// (param_file_io.h) and the bridge to the seal state (param_bridge.h).
#include "model/param_bridge.h"
#include "model/param_codec.h"
#include "model/param_file_io.h"
