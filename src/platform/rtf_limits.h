#pragma once
// Numbers shared by the RTF reader and writer.
#include <QtGlobal>

namespace morvi {

// Font sizes in whole points, as a Windows rich-text control keeps them.
constexpr int kRtfMaxSizePt = 1638;
// The size of text with no \fs, or with \fs0 or below: 12 pt, RTF's own \fs24.
constexpr int kRtfDefaultHalfPoints = 24;

// Limits on untrusted documents. The parameter file holds no text blob longer than
// kRtfMaxBytes; a design has 50 rings and centre lines of at most 1000 characters,
// so kRtfMaxElements (characters plus paragraph breaks) leaves ample room.
constexpr qsizetype kRtfMaxBytes = 15'000'000;
constexpr qsizetype kRtfMaxElements = 1'000'000;
constexpr int kRtfMaxDepth = 1000;    // nested groups
constexpr int kRtfMaxFonts = 10000;   // further font-table entries are ignored
constexpr int kRtfMaxColours = 10000; // further colour-table entries are ignored

} // namespace morvi
