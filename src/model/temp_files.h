#pragma once
// The temporary folder and the names of the files the program keeps there.
// Names are appended to the folder directly.
#include <QString>

namespace morvi {

// The system's temporary folder with a trailing separator.
QString tempDir();

inline const QString kNewSealFile =
    QStringLiteral("morvinew"); // start-up state as a parameter file
inline const QString kTransferFile =
    QStringLiteral("morvitemp"); // a picture or rich text in transit
inline const QString kWordPicture =
    QStringLiteral("wordtemp.bmp"); // picture for the word processor
// The undo snapshot number n (1-based): "morviundo<n>.bmp".
QString undoFileName(int n);

} // namespace morvi
