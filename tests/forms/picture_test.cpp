/*
 * Checks that a picture with several PNG renders draws from the right one for a pixel ratio, and
 * that icons built on it do the same. Renders writes one-coloured files into a temporary folder, a
 * picture is made over them, and the colour of a drawn pixel tells which file was used. The list
 * of decoded widths is the second witness; it grows with drawing, so each expectation on it
 * depends on the draws made before it in the same test. The natural size is 8 by 8 throughout,
 * which makes the wanted device width 8 times the ratio.
 */
#include "forms/picture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <utility>

namespace quillon::test {
namespace {

// A folder of renders, each of its own colour, so that a drawn pixel names the render it came
// from: 8 pixels red, 16 green, 24 blue; and files whose names are no width or no PNG.
class Renders {
 public:
  // Widths 8, 16 and 24 match the natural width of 8 at ratios 1, 2 and 3, while ratios 1.5 and 4
  // find no exact render.
  Renders() {
    render(8, Qt::red);
    render(16, Qt::green);
    render(24, Qt::blue);
    // A width of 0 gives a 4 by 4 image under the name passed in. Both files hold real PNG data,
    // so only their names can rule them out.
    render(0, Qt::black, QStringLiteral("notes.png"));
    render(0, Qt::black, QStringLiteral("40.txt"));
  }
  QString path() const { return folder_.path(); }

 private:
  void render(int width, QColor colour, const QString& name = QString()) {
    QImage image(width > 0 ? width : 4, width > 0 ? width : 4, QImage::Format_ARGB32);
    image.fill(colour);
    const QString file = name.isEmpty() ? QStringLiteral("%1.png").arg(width) : name;
    // The format is named because the suffix of "40.txt" would not give Qt one. The assertion
    // needs a function returning void, so it could not stand in the constructor; a failure leaves
    // this call only.
    ASSERT_TRUE(image.save(folder_.filePath(file), "png"));
  }
  // Deletes the folder with the object, so a Renders must outlive every draw that may still have
  // to decode a file.
  QTemporaryDir folder_;
};

// Reads in device pixels, whatever the pixmap's ratio: a pixmap of 16 pixels at ratio 2 is sampled
// at (8, 8). The centre keeps clear of edges that scaling might blend.
QColor middleColour(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(ScaledPicture, ListsItsRendersAndDecodesNoneUntilAsked) {
  Renders renders;
  const ScaledPicture picture(renders.path(), QSize(8, 8));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.naturalSize(), QSize(8, 8));
  EXPECT_EQ(picture.renderWidths(), QList<int>({8, 16, 24}))
      << "notes.png and 40.txt are no renders";
  EXPECT_TRUE(picture.decodedRenders().isEmpty());
  EXPECT_TRUE(ScaledPicture(renders.path() + QStringLiteral("/missing"), QSize(8, 8)).isNull());
}

// One ratio with the device width, render width and colour expected for it. The name becomes part
// of the test's name, so it must be unique and use only letters, digits and underscores.
struct RatioCase {
  const char* name;
  qreal ratio;
  int deviceWidth;
  int render;
  QColor colour;
};

class ScaledPictureAtRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(ScaledPictureAtRatio, DrawsFromTheRenderThatKeepsTheDetail) {
  const RatioCase& row = GetParam();
  Renders renders;
  const ScaledPicture picture(renders.path(), QSize(8, 8));
  const QPixmap drawn = picture.pixmap(row.ratio);
  // The size counts device pixels: at ratio 1.5 it is 12, and 12 / 1.5 gives back the natural 8.
  EXPECT_EQ(drawn.size(), QSize(row.deviceWidth, row.deviceWidth));
  EXPECT_EQ(drawn.devicePixelRatio(), row.ratio) << "so that it draws at the natural size";
  EXPECT_EQ(middleColour(drawn), row.colour);
  EXPECT_EQ(picture.decodedRenders(), QList<int>({row.render})) << "only the render used";
}

// Ratio 1.5 wants 12 pixels, which no file has, so the next wider render, 16, is expected. Ratio 4
// wants 32, more than the widest has, so 24 must do.
INSTANTIATE_TEST_SUITE_P(
    Ratios, ScaledPictureAtRatio,
    ::testing::Values(RatioCase{"ratio_1_takes_its_own_render", 1.0, 8, 8, Qt::red},
                      RatioCase{"ratio_2_takes_its_own_render", 2.0, 16, 16, Qt::green},
                      RatioCase{"ratio_1_5_scales_the_wider_render_down", 1.5, 12, 16, Qt::green},
                      RatioCase{"ratio_3_takes_its_own_render", 3.0, 24, 24, Qt::blue},
                      RatioCase{"ratio_4_scales_the_widest_up", 4.0, 32, 24, Qt::blue}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ScaledPicture, CopiesShareWhatWasDecoded) {
  Renders renders;
  const ScaledPicture picture(renders.path(), QSize(8, 8));
  const ScaledPicture copy = picture;  // NOLINT(performance-unnecessary-copy-initialization)
  // Called only for its decoding. The draw goes through the copy and the check through the
  // original, so it passes only if both see one record.
  copy.pixmap(2.0);
  EXPECT_EQ(picture.decodedRenders(), QList<int>({16}));
}

TEST(ScaledIcon, OffersItsSizesAndDrawsEachAtThePixelRatioAskedFor) {
  Renders renders;
  const ScaledPicture picture(renders.path(), QSize(8, 8));
  // Offered sizes are logical and need no render of their own: 12 is listed although no file is 12
  // wide.
  const QIcon icon = scaledIcon(picture, {8, 12});
  EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(8, 8), QSize(12, 12)}));
  EXPECT_TRUE(picture.decodedRenders().isEmpty()) << "offering sizes decodes nothing";

  const QPixmap sharp = icon.pixmap(QSize(8, 8), 2.0);
  EXPECT_EQ(sharp.size(), QSize(16, 16));
  EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
  EXPECT_EQ(middleColour(sharp), QColor(Qt::green));
  EXPECT_EQ(middleColour(icon.pixmap(QSize(8, 8), 1.0)), QColor(Qt::red));
  // The widths come in ascending order, though 16 was decoded before 8.
  EXPECT_EQ(picture.decodedRenders(), QList<int>({8, 16}));
}

// Painted (as a style paints an icon into a rectangle), an icon fills the rectangle from the
// render of its width in the painter's device pixels, and nothing around it; the empty icon
// paints nothing.
TEST(ScaledIcon, PaintsItsRectangleAtThePaintersPixelRatio) {
  Renders renders;
  // The picture is a temporary that ends with this statement, so the icon must itself keep what it
  // later draws from.
  const QIcon icon = scaledIcon(ScaledPicture(renders.path(), QSize(8, 8)), {8});
  const QColor none(Qt::transparent);
  for (const auto& [ratio, colour] :
       {std::pair{1.0, QColor(Qt::red)}, std::pair{2.0, QColor(Qt::green)},
        std::pair{3.0, QColor(Qt::blue)}}) {
    SCOPED_TRACE(ratio);
    const int scale = static_cast<int>(ratio);
    for (const QIcon& painted : {icon, emptyIcon()}) {
      QImage canvas(16 * scale, 16 * scale, QImage::Format_ARGB32_Premultiplied);
      canvas.fill(Qt::transparent);
      // Set before the painter is created, so that the painter works in logical units: the canvas
      // is 16 by 16 to it at every ratio.
      canvas.setDevicePixelRatio(ratio);
      QPainter painter(&canvas);
      painted.paint(&painter, QRect(4, 4, 8, 8));
      painter.end();
      const QColor inside = painted.availableSizes().isEmpty() ? none : colour;
      // The rectangle covers logical 4 up to but not including 12. At scale 2 that is pixels 8 to
      // 23, so 8 and 23 are checked as inside, 7 and 24 as outside.
      EXPECT_EQ(canvas.pixelColor(4 * scale, 4 * scale), inside);
      EXPECT_EQ(canvas.pixelColor(12 * scale - 1, 12 * scale - 1), inside);
      EXPECT_EQ(canvas.pixelColor(4 * scale - 1, 4 * scale - 1), none);
      EXPECT_EQ(canvas.pixelColor(12 * scale, 12 * scale), none);
    }
  }
  EXPECT_FALSE(emptyIcon().isNull()) << "a window given it would take the application's icon";
}

TEST(ScaledPicture, TakesRendersNamedOneByOne) {
  Renders renders;
  // The key is the render's width. Leaving out 8 forces ratio 1 to scale a wider file down.
  const ScaledPicture picture(QMap<int, QString>{{16, renders.path() + QStringLiteral("/16.png")},
                                                 {24, renders.path() + QStringLiteral("/24.png")}},
                              QSize(8, 8));
  EXPECT_EQ(picture.renderWidths(), QList<int>({16, 24}));
  EXPECT_EQ(middleColour(picture.pixmap(1.0)), QColor(Qt::green)) << "16 scaled down to 8";
  EXPECT_EQ(middleColour(picture.pixmap(3.0)), QColor(Qt::blue));
  EXPECT_TRUE(ScaledPicture(QMap<int, QString>(), QSize(8, 8)).isNull());
}

}  // namespace
}  // namespace quillon::test
