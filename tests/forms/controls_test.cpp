/*
 * Checks the geometry, clicks and drawing of the form controls against exact pixels. The panel
 * test works on a whole form made by the application, while the label, image and bevel tests build
 * a bare control and need no form. Sizes are compared with the control's own font metrics rather
 * than fixed numbers, and drawing is checked by rendering into a QImage and reading single pixels.
 */
#include "forms/controls.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "tests/forms/fixture.h"
#include "tests/forms/testform.h"

namespace quillon::test {
namespace {

TEST_F(FormsTest, ABottomPanelFollowsTheBottomEdgeAtFullWidth) {
  application().createForm(TestForm);
  TTestForm& form = *TestForm;
  form.resize(600, 300);
  form.show();
  QCoreApplication::processEvents();
  // The panel keeps its height of 41 and moves with the form: its top is at 300 - 41 = 259 here
  // and at 150 - 41 = 109 after the second resize.
  EXPECT_EQ(form.panel()->geometry(), QRect(0, 300 - 41, 600, 41));
  EXPECT_EQ(form.edit1()->pos(), QPoint(96, 64)) << "the other controls keep their place";
  form.resize(300, 150);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.panel()->geometry(), QRect(0, 150 - 41, 300, 41));
}

TEST(TLabel, SizesItselfToItsTextOnOneLine) {
  QWidget parent;
  TLabel label(&parent);
  label.setText(QStringLiteral("/a/rather/long/path with blanks/and more of it.txt"));
  EXPECT_EQ(label.size(), label.sizeHint());
  EXPECT_EQ(label.height(), label.fontMetrics().height());
  // Read as rich text this would measure one bold letter; the width of the whole string, tags
  // included, shows that no markup is interpreted.
  label.setText(QStringLiteral("<b>x</b>"));
  EXPECT_EQ(label.size(), label.sizeHint());
  EXPECT_EQ(label.width(), label.fontMetrics().horizontalAdvance(QStringLiteral("<b>x</b>")))
      << "shown as plain text";
}

TEST(TLabel, WithWordWrapKeepsItsWidthAndGrowsInHeight) {
  QWidget parent;
  TLabel label(&parent);
  label.resize(130, 13);
  label.setWordWrap(true);
  label.setText(QStringLiteral("https://example.org/ a web address with words to wrap"));
  EXPECT_EQ(label.width(), 130);
  EXPECT_GT(label.height(), label.fontMetrics().height());
}

// A word wider than a wrapped label widens it to the word: the word is the run between ASCII
// white space; other spaces (a no-break space) belong to the word.
struct WideWordCase {
  const char* name;
  const char16_t* text;
  const char16_t* widest;
};

class TLabelWideWord : public ::testing::TestWithParam<WideWordCase> {};

TEST_P(TLabelWideWord, WidensTheWrappedLabelToTheWord) {
  QWidget parent;
  TLabel label(&parent);
  // Narrower than the word on purpose, so that the final width can come only from the widest word
  // plus the margin of 3 on either side.
  label.resize(10, 13);
  label.setMargin(3);
  label.setWordWrap(true);
  label.setText(QString::fromUtf16(GetParam().text));
  EXPECT_EQ(label.width(),
            label.fontMetrics().horizontalAdvance(QString::fromUtf16(GetParam().widest)) + 2 * 3);
}

// The last two rows hold spaces outside ASCII: they must not split, so the measured run is longer
// than Unbreakable alone.
INSTANTIATE_TEST_SUITE_P(
    Separators, TLabelWideWord,
    ::testing::Values(
        WideWordCase{"blanks", u"a Unbreakable b", u"Unbreakable"},
        WideWordCase{"runs_and_ends", u"  a   Unbreakable   b  ", u"Unbreakable"},
        WideWordCase{"tab_and_newline", u"a\tUnbreakable\nb", u"Unbreakable"},
        WideWordCase{"return_feeds_and_vertical_tab", u"a\rUnbreakable\f\vb", u"Unbreakable"},
        WideWordCase{"no_break_space_joins", u"ab\u00a0Unbreakable b", u"ab\u00a0Unbreakable"},
        WideWordCase{"other_spaces_join", u"a\u2003Unbreakable\u3000b c",
                     u"a\u2003Unbreakable\u3000b"}),
    [](const ::testing::TestParamInfo<WideWordCase>& row) { return std::string(row.param.name); });

TEST(TLabel, AClickIsAPressAndAReleaseOverTheLabelAndADoubleClickCountsOnce) {
  QWidget parent;
  TLabel label(&parent);
  label.setText(QStringLiteral("https://example.org/"));
  parent.show();
  QSignalSpy clicks(&label, &TLabel::clicked);
  QTest::mouseClick(&label, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
  // The release lies 20 pixels beyond the right edge, so the press that began inside gives no
  // click.
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() + 20, 2));
  EXPECT_EQ(clicks.count(), 1) << "released outside";
  // As the window system delivers a double-click (QTest::mouseDClick sends the double-click event
  // alone): press, release, double-click, release.
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(2, 2));
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(2, 2),
                          QPointF(label.mapToGlobal(QPoint(2, 2))), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
  // The first press and release have raised the count from 1 to 2; this event and the release
  // after it must leave it there.
  QApplication::sendEvent(&label, &doubleClick);
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(clicks.count(), 2) << "the second press of a double-click is no click";
}

TEST(TImage, DrawsItsPictureAtNaturalSizeAtTheTopLeftEvenWhenStretched) {
  QTemporaryDir renders;
  QImage picture(8, 8, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(renders.filePath(QStringLiteral("8.png")), "png"));
  TImage image;
  image.resize(41, 41);
  // The picture is given as a folder, whose render is named after its size: 8.png for the 8 pixels
  // set next.
  image.setPicture(renders.path());
  image.setPictureSize(QSize(8, 8));
  image.setStretch(true);
  image.setTransparent(true);
  QImage canvas(41, 41, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  // DrawChildren alone leaves out the window background, so pixels the image does not draw keep
  // alpha 0. The picture covers 0 to 7 both ways, which makes (8, 8) the first pixel outside it.
  image.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(7, 7), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(8, 8).alpha(), 0);
  EXPECT_EQ(canvas.pixelColor(40, 40).alpha(), 0);
}

TEST(TPanel, DrawsALoweredOuterAndARaisedInnerBevel) {
  TPanel panel;
  panel.resize(20, 20);
  panel.setBevelOuter(TPanel::bvLowered);
  panel.setBevelInner(TPanel::bvRaised);
  QImage canvas(20, 20, QImage::Format_ARGB32);
  panel.render(&canvas);
  const QColor light = panel.palette().color(QPalette::Light);
  const QColor dark = panel.palette().color(QPalette::Dark);
  // Each bevel is one pixel wide: rows 0 and 19 belong to the outer one, rows 1 and 18 to the
  // inner. Lowered is dark above and light below, raised the reverse. Column 5 stays clear of the
  // corners.
  EXPECT_EQ(canvas.pixelColor(5, 0).rgb(), dark.rgb());
  EXPECT_EQ(canvas.pixelColor(5, 19).rgb(), light.rgb());
  EXPECT_EQ(canvas.pixelColor(5, 1).rgb(), light.rgb());
  EXPECT_EQ(canvas.pixelColor(5, 18).rgb(), dark.rgb());
  EXPECT_EQ(canvas.pixelColor(10, 10).rgb(), panel.palette().color(panel.backgroundRole()).rgb());
}

}  // namespace
}  // namespace quillon::test
