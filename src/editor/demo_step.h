#pragma once
// What one step of the demonstration recorder or player came to.

namespace morvi {

enum class DemoStep {
    Going,  // the mode goes on
    Paused, // the player met a pause record
    Over,   // the mode has ended as it should (F2, end of file, Esc)
    Failed, // a file error ended the mode; the error says which
};

} // namespace morvi
