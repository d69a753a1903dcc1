#pragma once
// The names of the files the program keeps in its private temporary folder
// (editor/temp_folder.h). Names are appended to the folder directly.
#include <QString>

namespace morvi {

inline const QString kNewSealFile =
    QStringLiteral("morvinew"); // start-up state as a parameter file
inline const QString kTransferFile =
    QStringLiteral("morvitemp"); // a picture or rich text in transit
// The undo snapshot number n (1-based): "morviundo<n>.bmp".
QString undoFileName(int n);

} // namespace morvi
