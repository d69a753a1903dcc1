#pragma once
// A stand-in for the windows as the renderer sees them: a preview window that
// can be shown or hidden, and a status bar that records what it was handed.
#include "render/renderer.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace morvi::testing_support {

class RecordingHost : public RenderHost {
  public:
    bool visible = true;
    bool keepTexts = true; // benchmarks only count
    std::vector<QString> statuses;
    int64_t statusCount = 0;

    bool previewVisible() const override { return visible; }
    void showStatus(const QString& text) override {
        ++statusCount;
        if (keepTexts) statuses.push_back(text);
    }
};

} // namespace morvi::testing_support
