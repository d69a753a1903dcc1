#pragma once
// The signals a write can raise instead of failing: SIGXFSZ for a file that
// would grow beyond the process's file-size limit, SIGPIPE for a pipe whose
// reader has gone. Left as the system starts a program, either ends it, with
// the design and the temporary folder lost and a file cut short left behind.
// Ignored, the write fails with EFBIG or EPIPE, which every writer reports
// with the system's reason (systemReason) and cleans up after.

namespace morvi {

// Ignores both signals for the whole process. Called once at start-up, before
// anything is written; calling it again changes nothing.
void ignoreWriteSignals();

// Calls ignoreWriteSignals when it is made: the first member of an object
// that must not write before the signals are ignored.
struct WriteSignalsIgnored {
    WriteSignalsIgnored() { ignoreWriteSignals(); }
};

} // namespace morvi
