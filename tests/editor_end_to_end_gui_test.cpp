// From typing to pixels: a user types a new radius and a new frame line
// thickness, the redraw delay expires, and the preview shows the seal where the
// geometry puts it.
#include "editor/preview_window.h"
#include "support/editor_fixture.h"

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace morvi {
namespace {

using testing_support::EditorFixture;

class EndToEndTest : public EditorFixture {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        EditorFixture::SetUp();
        window->show();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Ink along the row through the centre, from the right edge inwards, as a
    // string of '#' and '.' for columns centre..width-1.
    static QString rightHalfOfCentreRow(const QImage& image) {
        QString row;
        const int y = image.height() / 2;
        for (int x = image.width() / 2; x < image.width(); ++x)
            row += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? '.' : '#';
        return row;
    }
    // The outermost ink column right of the centre on the centre row.
    static int outerInk(const QImage& image) {
        const QString row = rightHalfOfCentreRow(image);
        return image.width() / 2 + static_cast<int>(row.lastIndexOf('#'));
    }
    // How many ink pixels run inwards from the outermost one.
    static int outerRun(const QImage& image) {
        const QString row = rightHalfOfCentreRow(image);
        int run = 0;
        for (auto i = row.lastIndexOf('#'); i >= 0 && row[i] == '#'; --i) ++run;
        return run;
    }
};

TEST_F(EndToEndTest, TypedRadiusAndFrameLineReachThePreviewAfterTheDelay) {
    QTest::mouseClick(control<QToolButton>("SpeedButton35"), Qt::LeftButton);
    PreviewWindow& preview = window->previewWindow();
    const QImage before = preview.image().copy();
    // 140 pixels span 40 mm: the 19 mm circle's edge lies 66.5 pixels out.
    EXPECT_NEAR(outerInk(before), 70 + 66, 1);
    EXPECT_LE(outerRun(before), 2); // the 0.4 mm outer line: 1.4 pixels

    QSignalSpy rendered(&preview, &PreviewWindow::rendered);
    field("Edit6")->selectAll();
    QTest::keyClicks(field("Edit6"), QStringLiteral("15"));
    field("Edit1")->selectAll();
    QTest::keyClicks(field("Edit1"), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(state->radius, 15);
    EXPECT_DOUBLE_EQ(state->frameLine1, 2);
    EXPECT_EQ(rendered.count(), 0); // not before the delay
    ASSERT_TRUE(rendered.wait(2000));
    const QImage after = preview.image();
    // 15 mm: 52.5 pixels out; the 2 mm line: 7 pixels of ink inwards from there.
    EXPECT_NEAR(outerInk(after), 70 + 52, 1);
    EXPECT_NEAR(outerRun(after), 7, 1);
    EXPECT_NE(after, before);
}

} // namespace
} // namespace morvi
