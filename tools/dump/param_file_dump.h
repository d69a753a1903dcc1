#pragma once
// A parameter-file record as readable JSON, for developers: every row in file
// order with its field names; pictures as width, height and bits per pixel;
// rich texts as their plain paragraphs plus runs of equally formatted text.
#include "model/param_record.h"

#include <QByteArray>

namespace morvi {

// UTF-8 JSON, indented, keys in file order.
QByteArray parameterRecordToJson(const ParameterRecord& record);

} // namespace morvi
