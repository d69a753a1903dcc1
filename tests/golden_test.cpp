// Every sample design rendered at several sizes, final and preview, compared
// pixel by pixel with the images kept in tests/data/golden. The renderer must
// keep drawing exactly these pixels, however its code changes.
//
// To write the images anew (only when a change of the drawing is intended):
//   MORVI_UPDATE_GOLDEN=1 build/tests/golden_test
// writes every image into tests/data/golden of the source tree. A mismatch
// leaves the rendered image next to the test as <name>.actual.png.
#include "platform/raster.h"
#include "render/renderer.h"

#include "support/gui_test_environment.h"
#include "support/sample_designs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <memory>
#include <string>

using namespace morvi;
using namespace morvi::testing_support;

namespace {

struct GoldenCase {
    const char* design;
    bool final;
    int width;
    int height;
};

std::string caseName(const GoldenCase& c) {
    return std::string(c.design) + (c.final ? "_final_" : "_preview_") + std::to_string(c.width) +
           "x" + std::to_string(c.height);
}

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    for (const SampleDesign& d : sampleDesigns()) {
        cases.push_back({d.name, false, 140, 140});
        cases.push_back({d.name, false, 400, 400});
        cases.push_back({d.name, true, 400, 400});
        cases.push_back({d.name, true, 1000, 1000});
    }
    for (const char* big : {"plain", "picture_frame", "text_circle", "five_centre_pictures"})
        cases.push_back({big, true, 2800, 2800});
    // Targets that are not square centre the seal field.
    cases.push_back({"default", false, 300, 200});
    cases.push_back({"text_hexagon_split", true, 500, 700});
    return cases;
}

SealState (*builderOf(const char* name))() {
    for (const SampleDesign& d : sampleDesigns())
        if (std::string(d.name) == name) return d.build;
    return nullptr;
}

QImage render(const GoldenCase& c) {
    const auto build = builderOf(c.design);
    if (build == nullptr) return QImage();
    auto design = makeDesign(build);
    QImage target(c.width, c.height, c.final ? raster::kFinalBitmapFormat : QImage::Format_RGB32);
    Renderer(*design).drawSeal(target, c.final);
    return target.convertToFormat(QImage::Format_RGB32);
}

QString goldenPath(const std::string& name) {
    return QStringLiteral(MORVI_TEST_DATA "/golden/") + QString::fromStdString(name) +
           QStringLiteral(".png");
}

// Compares with the kept image; a mismatch leaves the rendered one beside the test.
void expectSamePixels(const QImage& actual, const std::string& name) {
    const QImage kept = QImage(goldenPath(name)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(kept.isNull()) << "no golden image " << goldenPath(name).toStdString();
    ASSERT_EQ(kept.size(), actual.size());
    int64_t differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* k = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x)
            if (a[x] != k[x]) {
                if (differing++ == 0) first = QPoint(x, y);
            }
    }
    if (differing > 0) actual.save(QString::fromStdString(name + ".actual.png"), "PNG");
    EXPECT_EQ(differing, 0) << name << ": first difference at " << first.x() << "," << first.y();
}

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, SamePixelsAsTheKeptImage) {
    const GoldenCase& c = GetParam();
    const std::string name = caseName(c);
    const QImage actual = render(c);
    ASSERT_FALSE(actual.isNull()) << "unknown design " << c.design;

    if (!qEnvironmentVariableIsEmpty("MORVI_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(MORVI_TEST_DATA "/golden"));
        ASSERT_TRUE(actual.save(goldenPath(name), "PNG", 9)) << name;
        return;
    }

    expectSamePixels(actual, name);
}

INSTANTIATE_TEST_SUITE_P(SampleDesigns, Golden, testing::ValuesIn(goldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return caseName(info.param);
                         });

// The preview window keeps one renderer for the design it shows: whatever one
// preview leaves in its working state and caches, the next design's preview is
// drawn with exactly the kept pixels, in either order of the designs.
TEST(GoldenOneRenderer, EveryPreviewInTurnDrawsTheKeptPixels) {
    std::vector<GoldenCase> previews;
    for (const GoldenCase& c : goldenCases())
        if (!c.final) previews.push_back(c);
    auto design = std::make_unique<SealState>();
    auto renderer = std::make_unique<Renderer>(*design);
    for (const bool reversed : {false, true}) {
        if (reversed) std::reverse(previews.begin(), previews.end());
        for (const GoldenCase& c : previews) {
            *design = builderOf(c.design)();
            QImage target(c.width, c.height, QImage::Format_RGB32);
            renderer->drawSeal(target, false);
            expectSamePixels(target, caseName(c));
        }
    }
}

} // namespace
